/*
 * Turns the script's lines into a `TSetupScript` and derives values from it. `ReadSetupScript`
 * trims each line and passes it to `TScriptReader`. The reader tests every line against every
 * statement kind, and a "[FILES]" line switches it into the file list for good. The finished value
 * then gives the caption, sets the IDE buttons through `ApplyInstallTo`, and yields index-aligned
 * source and target lists. `ScriptCountError` checks those lists.
 */
#include "installer/SetupScript.h"

#include "installer/PathText.h"
#include "installer/Shorthand.h"
#include "platform/Text.h"

namespace orvik::installer {

namespace {

// A file line's key is a name at least as long as "FILE_1.PKG".
constexpr size_t kShortestKey = 10;

// Indexed by `TInstallKind`, so the order here must follow the enum's order.
constexpr const char16_t* kKindWords[] = {u"Plugin Setup", u"Library Setup", u"Support Files Setup",
                                          u"User Includes Setup"};

class TScriptReader {
public:
    // The statements are not exclusive of each other: InstallTo and InstallType lines count
    // anywhere, also after "[FILES]", while the identity lines stop counting there.
    void Read(const std::u16string& line, int lineNumber) {
        if (line.starts_with(u"Title="))
            script_.Title = ReplaceAll(line, u"Title=", u"");
        ReadInstallTo(line);
        ReadInstallType(line);
        ReadIdentity(line);
        // The section flag is set before the file-line read, so the "[FILES]" line itself also
        // reaches `ReadFileLine`; with no "=" after ten characters, it is passed over.
        if (line.starts_with(u"[FILES]"))
            inFileSection_ = true;
        if (inFileSection_)
            ReadFileLine(line, lineNumber);
    }

    TSetupScript Take() { return std::move(script_); }

private:
    void ReadInstallTo(const std::u16string& line) {
        constexpr TInstallTo kRules[] = {TInstallTo::itKalvexOnly, TInstallTo::itNimbraOnly, TInstallTo::itKalvexFirst};
        // These are prefix matches, so "InstallTo=2x" counts as rule 2. A line matches at most one
        // rule, and a value outside 0 to 2 adds nothing.
        for (int rule = 0; rule < 3; ++rule) {
            if (line.starts_with(u"InstallTo=" + IntToStr(rule)))
                script_.InstallTo.push_back(kRules[rule]);
        }
    }

    void ReadInstallType(const std::u16string& line) {
        for (int kind = 0; kind < 4; ++kind) {
            // Each match overwrites `Kind`, so the last InstallType line wins; only 0 to 3 are
            // taken, which keeps `Caption`'s index in range.
            if (line.starts_with(u"InstallType=" + IntToStr(kind)))
                script_.Kind = static_cast<TInstallKind>(kind);
        }
    }

    // Lines that older installers pass over; the last of each counts.
    void ReadIdentity(const std::u16string& line) {
        if (inFileSection_)
            return;
        // "AppId=" is matched case-sensitively and may leave an empty value, while "version=" is
        // matched in any ASCII case. A blank version is passed over, so the default "1" stays.
        if (line.starts_with(u"AppId="))
            script_.AppId = Trim(line.substr(6));
        else if (SameTextAscii(line.substr(0, 8), u"version=") && !Trim(line.substr(8)).empty())
            script_.Version = Trim(line.substr(8));
    }

    void ReadFileLine(const std::u16string& line, int lineNumber) {
        const size_t equals = line.find(u'=');
        // The "=" must sit at offset 10 or later: "FILE_1.PKG=x" has it at 10 and is read, but
        // "A=B" is passed over.
        if (equals == std::u16string::npos || equals < kShortestKey)
            return;
        TScriptFileLine file{lineNumber, line.substr(0, equals), Trim(line.substr(equals + 1)),
                             line.find(u".mcpXXX") != std::u16string::npos};
        // Resolving with empty IDE folders only tests whether the shorthand is known; no resolved
        // target is kept.
        file.UnknownShorthand = !ResolveShorthand(file.Destination, {}, {});
        if (file.IsDescriptor) {
            // A later descriptor line overwrites both values, so the last one names the package.
            script_.DescriptorKey = file.Key;
            script_.PackageId = DescriptorPackageId(file.Destination);
        }
        script_.FileLines.push_back(std::move(file));
    }

    TSetupScript script_;
    bool inFileSection_ = false;
};

}  // namespace

std::u16string TSetupScript::Caption() const {
    // For example, `ikLibrary` (1) gives "Library Setup - Install".
    return kKindWords[static_cast<int>(Kind)] + std::u16string(u" - Install");
}

void TSetupScript::ApplyInstallTo(TIdeChoice& ide) const {
    // Each rule first disables the IDE it excludes, then checks Kalvex when the rule allows it and
    // it is enabled, or else Nimbra. For example, rule 0 with Kalvex not installed disables Nimbra
    // and checks nothing, which `CheckInstallable` then refuses.
    for (TInstallTo rule : InstallTo) {
        if (rule == TInstallTo::itKalvexOnly) {
            ide.NimbraChecked = false;
            ide.NimbraEnabled = false;
        } else if (rule == TInstallTo::itNimbraOnly) {
            ide.KalvexChecked = false;
            ide.KalvexEnabled = false;
        }
        if (rule != TInstallTo::itNimbraOnly && ide.KalvexEnabled)
            ide.CheckKalvex();
        else if (rule != TInstallTo::itKalvexOnly && ide.NimbraEnabled)
            ide.CheckNimbra();
    }
}

TStringList TSetupScript::Sources(const std::u16string& extractionFolder) const {
    TStringList sources;
    for (const TScriptFileLine& file : FileLines) {
        // Descriptors are skipped here and in `Targets` alike, so entry i of both lists stands for
        // the same file line.
        if (!file.IsDescriptor)
            sources.Add(extractionFolder + file.Key);
    }
    return sources;
}

TStringList TSetupScript::Targets(const TIdeFolders& ide, const std::u16string& systemFolder) const {
    TStringList targets;
    for (const TScriptFileLine& file : FileLines) {
        if (!file.IsDescriptor)
            targets.Add(ResolveShorthand(file.Destination, ide, systemFolder).value_or(u""));
    }
    return targets;
}

TSetupScript ReadSetupScript(const TStringList& scriptLines) {
    TScriptReader reader;
    for (int i = 0; i < scriptLines.Count(); ++i)
        reader.Read(Trim(scriptLines[i]), i + 1);
    return reader.Take();
}

// Every IDE folder is empty or ends in "\", so the file name does not
// depend on the IDE.
std::u16string DescriptorPackageId(const std::u16string& destination) {
    // For example, a destination that resolves to "...\Plugins\MyPack.mcpXXX" gives "MyPack".
    return ReplaceAll(FileNameOf(ResolveShorthand(destination, {}, {}).value_or(u"")), u".mcpXXX", u"");
}

std::u16string ScriptCountError(const TScriptFiles& files) {
    // An empty list is tested first, so a script with no package file reports error 1, not error
    // 2.
    if (files.NimbraTargets.Count() == 0)
        return u"FILE COUNT ERROR\r\n1";
    if (files.NimbraTargets.Count() != files.SourceFiles.Count())
        return u"FILE COUNT ERROR\r\n2";
    return {};
}

}  // namespace orvik::installer
