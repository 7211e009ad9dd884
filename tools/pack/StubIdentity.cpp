/*
 * Builds what Setup.exe tells Explorer about itself. IdentityOf reads the title and version from
 * the package's script and the file name from the output path. IdentityProblems checks in advance
 * that the version parses and that any icon reads. IdentifiedStub then rewrites a copy of the
 * stub's resources: it replaces or adds the version resource, optionally swaps the first icon
 * group's pictures for the new icon's, and adds a resource section built from the list.
 */
#include "pack/StubIdentity.h"

#include "pack/FileBytes.h"
#include "pack/IconFile.h"
#include "pack/LittleEndian.h"
#include "pack/PackError.h"
#include "pack/PeImage.h"
#include "pack/ResourceTable.h"
#include "pack/ShownPath.h"
#include "pack/VersionResource.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/StringList.h"
#include "platform/Text.h"

#include <algorithm>

namespace orvik::pack {

namespace {

// Packages have always carried "version=" in their first section; a
// package without one is version 1.
constexpr const char16_t* kDefaultVersion = u"1";

// The installer takes the last "Title=" line; the version is the last
// "version=" line before the file list.
void ReadScriptIdentity(const TPackage& package, std::u16string& title, std::u16string& version) {
    TStringList script;
    script.SetTextFromBytes(package.scriptBytes);
    // Stays "1" when no version line comes before the file section.
    version = kDefaultVersion;
    bool inFileSection = false;
    for (const std::u16string& raw : script.Lines()) {
        const std::u16string line = Trim(raw);
        inFileSection = inFileSection || line.starts_with(u"[FILES]");
        // Matching ignores ASCII case. Title= is taken anywhere, with the last line winning, and
        // its value is not trimmed; version= counts only before the first [FILES] line.
        if (SameTextAscii(line.substr(0, 6), u"Title="))
            title = line.substr(6);
        else if (!inFileSection && SameTextAscii(line.substr(0, 8), u"version="))
            version = Trim(line.substr(8));
    }
}

std::optional<TIconFile> ReadIcon(const std::u16string& path) {
    try {
        return ParseIconFile(ReadFileBytes(path));
    } catch (const Exception&) {
        return std::nullopt;
    }
}

TVersionResource VersionOf(const TSetupIdentity& identity) {
    // A version that does not parse gives all-zero numbers here.
    const TVersionNumbers numbers = ParseVersionNumbers(identity.version).value_or(TVersionNumbers{});
    const TIdentityOptions& options = identity.options;
    // The default description needs a title; with neither a description nor a title,
    // FileDescription is empty and StringFileInfo leaves it out.
    const std::u16string description =
        options.description.empty() && !identity.title.empty() ? identity.title + u" Setup" : options.description;
    return {numbers,
            numbers,
            {{u"CompanyName", options.company},
             {u"FileDescription", description},
             {u"FileVersion", identity.version},
             {u"LegalCopyright", options.copyright},
             {u"OriginalFilename", identity.fileName},
             {u"ProductName", identity.title},
             {u"ProductVersion", identity.version}}};
}

bool IsType(const TResource& resource, uint16_t type) { return resource.type.text.empty() && resource.type.id == type; }

void SetVersion(std::vector<TResource>& resources, const TSetupIdentity& identity) {
    // Only the first version resource is rewritten; a stub without one gets a new one named 1 in
    // kVersionLanguage.
    auto version = std::find_if(resources.begin(), resources.end(), [](auto& r) { return IsType(r, kRtVersion); });
    if (version == resources.end())
        version = resources.insert(resources.end(), TResource{{u"", kRtVersion}, {u"", 1}, kVersionLanguage});
    version->data = VersionResourceBytes(VersionOf(identity));
}

// Explorer shows the first icon group; its pictures give way to the new ones.
void SetIcon(const TPeImage& image, std::vector<TResource>& resources, const TIconFile& icon) {
    auto group = std::find_if(resources.begin(), resources.end(), [](auto& r) { return IsType(r, kRtGroupIcon); });
    if (group == resources.end())
        group = resources.insert(resources.end(),
                                 TResource{{u"", kRtGroupIcon}, {u"APPICON", 0}, kVersionLanguage, 0, 0, 0, ""});
    const std::string old = ResourceBytes(image, *group);
    std::vector<uint16_t> oldPictures;
    // The old group's data is a 6-byte header followed by 14-byte entries, each naming its
    // picture's id at offset 12; for example, 34 bytes give two ids, read from offsets 18 and 32.
    for (size_t at = 6; at + 14 <= old.size(); at += 14)
        oldPictures.push_back(uint16_t(GetLe(old, at + 12, 2)));
    TResource newGroup = *group;
    // The old group leaves the list and returns at its end with new data; only its pictures with
    // numeric names are removed.
    resources.erase(group);
    std::erase_if(resources, [&](const TResource& r) {
        return IsType(r, kRtIcon) && r.name.text.empty() &&
               std::find(oldPictures.begin(), oldPictures.end(), r.name.id) != oldPictures.end();
    });
    // New picture ids start above every numeric icon id that is left, so none clash; for example,
    // remaining ids 1, 2 and 5 give 6, 7 and so on.
    uint16_t firstId = 1;
    for (const TResource& r : resources)
        if (IsType(r, kRtIcon) && r.name.text.empty())
            firstId = std::max<uint16_t>(firstId, r.name.id + 1);
    for (size_t i = 0; i < icon.pictures.size(); ++i)
        resources.push_back(
            {{u"", kRtIcon}, {u"", uint16_t(firstId + i)}, newGroup.language, 0, 0, 0, icon.pictures[i]});
    // The group's entries are numbered from firstId, matching the pictures just added.
    newGroup.data = icon.GroupBytes(firstId);
    resources.push_back(newGroup);
}

}  // namespace

TSetupIdentity IdentityOf(const TPackage& package, const TIdentityOptions& options, const std::u16string& output) {
    // Without a separator, find_last_of gives npos and npos + 1 wraps to 0, so the whole output
    // becomes the name; "out/Setup.exe" gives "Setup.exe".
    TSetupIdentity identity{{}, {}, options, output.substr(output.find_last_of(u"\\/") + 1)};
    ReadScriptIdentity(package, identity.title, identity.version);
    return identity;
}

std::vector<std::u16string> IdentityProblems(const TPackage& package, const TIdentityOptions& options) {
    std::vector<std::u16string> problems;
    const TSetupIdentity identity = IdentityOf(package, options, u"");
    if (!ParseVersionNumbers(identity.version))
        problems.push_back(u"setup.ini's version \"" + identity.version +
                           u"\" does not start with numbers such as 2.1 or 2.1.0.7 (each at most 65535), which "
                           u"Setup.exe's version information needs");
    if (!options.icon.empty() && !ReadIcon(options.icon))
        problems.push_back(u"The icon " + ShownPath(options.icon) + u" is not a readable icon file (.ico)");
    return problems;
}

std::string IdentifiedStub(std::string stub, const TSetupIdentity& identity, std::vector<std::u16string>& warnings) {
    TPeImage image(std::move(stub));
    std::vector<TResource> resources = ReadResources(image);
    if (resources.empty()) {
        warnings.push_back(u"The stub has no resources, so Setup.exe carries no version information or icon");
        return image.Bytes();
    }
    // Changing a signed stub would break its signature, so packing stops here.
    if (image.IsSigned())
        throw EPackError(u"The stub is signed; its resources cannot be changed (sign Setup.exe instead)");
    SetVersion(resources, identity);
    if (!identity.options.icon.empty())
        SetIcon(image, resources, *ReadIcon(identity.options.icon));
    // The rebuilt resources go into a new section placed at the image's next free RVA.
    image.AddResourceSection(BuildResourceSection(std::move(resources), image.NextSectionRva()));
    return image.Bytes();
}

}  // namespace orvik::pack
