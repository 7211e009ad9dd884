#include "installer/SetupScript.h"

#include "installer/Global.h"
#include "installer/PathText.h"
#include "installer/Shorthand.h"
#include "platform/Text.h"

namespace orvik::installer {

namespace {

// A file line's key is a name at least as long as "FILE_1.PKG".
constexpr size_t kShortestKey = 10;

class TScriptReader {
public:
    TScriptReader(TIdeChoice& ide, const TScriptFiles& files) : ide_(ide), files_(files) {}

    void Read(const std::u16string& line) {
        if (line.starts_with(u"Title="))
            PackageTitle = ReplaceAll(line, u"Title=", u"");
        ReadInstallTo(line);
        ReadInstallType(line);
        if (line.starts_with(u"[FILES]"))
            inFileSection_ = true;
        if (inFileSection_)
            ReadFileLine(line);
    }

    std::u16string Caption() const { return kindWords_ + u" - Install"; }

private:
    void ReadInstallTo(const std::u16string& line) {
        if (line.starts_with(u"InstallTo=0")) {
            ide_.NimbraChecked = false;
            ide_.NimbraEnabled = false;
            if (ide_.KalvexEnabled)
                ide_.CheckKalvex();
        }
        if (line.starts_with(u"InstallTo=1")) {
            ide_.KalvexChecked = false;
            ide_.KalvexEnabled = false;
            if (ide_.NimbraEnabled)
                ide_.CheckNimbra();
        }
        if (line.starts_with(u"InstallTo=2")) {
            if (ide_.KalvexEnabled)
                ide_.CheckKalvex();
            else if (ide_.NimbraEnabled)
                ide_.CheckNimbra();
        }
    }

    void ReadInstallType(const std::u16string& line) {
        constexpr const char16_t* kKindWords[] = {u"Plugin Setup", u"Library Setup", u"Support Files Setup",
                                                  u"User Includes Setup"};
        for (int kind = 0; kind < 4; ++kind) {
            if (line.starts_with(u"InstallType=" + IntToStr(kind))) {
                kindWords_ = kKindWords[kind];
                InstallKind = kind;
            }
        }
    }

    void ReadFileLine(const std::u16string& line) {
        const size_t equals = line.find(u'=');
        if (equals == std::u16string::npos || equals < kShortestKey)
            return;
        const std::u16string key = line.substr(0, equals);
        const TIdePaths paths = ResolveShorthand(line.substr(equals + 1));
        if (line.find(u".mcpXXX") != std::u16string::npos) {
            DescriptorSource = TempFolder + key;
            PackageId = ReplaceAll(FileNameOf(paths.Kalvex), u".mcpXXX", u"");
            return;
        }
        files_.SourceFiles.Add(TempFolder + key);
        files_.NimbraTargets.Add(paths.Nimbra);
        files_.KalvexTargets.Add(paths.Kalvex);
    }

    TIdeChoice& ide_;
    const TScriptFiles& files_;
    std::u16string kindWords_ = u"Plugin Setup";
    bool inFileSection_ = false;
};

}  // namespace

std::u16string ReadSetupScript(const TStringList& scriptLines, TIdeChoice& ide, const TScriptFiles& files) {
    PackageTitle.clear();
    PackageId.clear();
    DescriptorSource.clear();
    InstallKind = 0;
    TScriptReader reader(ide, files);
    for (const std::u16string& line : scriptLines.Lines())
        reader.Read(Trim(line));
    return reader.Caption();
}

std::u16string ScriptCountError(const TScriptFiles& files) {
    if (files.NimbraTargets.Count() == 0)
        return u"FILE COUNT ERROR\r\n1";
    if (files.NimbraTargets.Count() != files.SourceFiles.Count())
        return u"FILE COUNT ERROR\r\n2";
    return {};
}

}  // namespace orvik::installer
