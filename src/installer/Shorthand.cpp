#include "installer/Shorthand.h"

#include "installer/Global.h"
#include "installer/SetupExit.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"

namespace orvik::installer {

namespace {
struct TShorthand {
    std::u16string_view prefix;
    const std::u16string& nimbraFolder;
    const std::u16string& kalvexFolder;
};

// Tested in this order; the first prefix that starts the text wins.
const TShorthand kShorthands[] = {
    {u"$INCLUDES_USER$\\", NimbraUserIncludesFolder, KalvexUserIncludesFolder},
    {u"$INCLUDE$\\", NimbraIncludesFolder, KalvexIncludesFolder},
    {u"$COMPILER$\\", NimbraCompilerFolder, KalvexCompilerFolder},
    {u"$PLUGIN$\\", NimbraPluginFolder, KalvexPluginFolder},
    {u"$IDE$\\", NimbraIdeFolder, KalvexIdeFolder},
    {u"$PLUGIN_MCP$\\", NimbraPluginMcpFolder, KalvexPluginMcpFolder},
    {u"$LIBRARY_USER$\\", NimbraLibraryUserFolder, KalvexLibraryUserFolder},
    // No backslash: the rest keeps its own, next to the folder's final one.
    {u"$SYSTEM32$", SystemFolder, SystemFolder},
};
}  // namespace

TIdePaths ResolveShorthand(const std::u16string& destination) {
    const std::u16string text = Trim(destination);
    for (const TShorthand& shorthand : kShorthands) {
        if (text.starts_with(shorthand.prefix)) {
            const std::u16string rest = text.substr(shorthand.prefix.size());
            return {shorthand.nimbraFolder + rest, shorthand.kalvexFolder + rest};
        }
    }
    if (text.starts_with(u'$')) {
        StopIfSilent(TSetupExit::seUnknownShorthand, u"Unknown shorthand in " + text);
        ShowMessageBox(u"Unknown shorthand please report", u"ERROR", kMbOk);
        return {};
    }
    return {text, text};
}

}  // namespace orvik::installer
