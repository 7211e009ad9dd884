#include "installer/Shorthand.h"

#include "platform/Text.h"

namespace orvik::installer {

namespace {
struct TShorthand {
    std::u16string_view prefix;
    std::u16string TIdeFolders::*folder;  // null: the system folder
};

// Tested in this order; the first prefix that starts the text wins.
const TShorthand kShorthands[] = {
    {u"$INCLUDES_USER$\\", &TIdeFolders::UserIncludes},
    {u"$INCLUDE$\\", &TIdeFolders::Includes},
    {u"$COMPILER$\\", &TIdeFolders::Compiler},
    {u"$PLUGIN$\\", &TIdeFolders::Plugin},
    {u"$IDE$\\", &TIdeFolders::Ide},
    {u"$PLUGIN_MCP$\\", &TIdeFolders::PluginMcp},
    {u"$LIBRARY_USER$\\", &TIdeFolders::LibraryUser},
    // No backslash: the rest keeps its own, next to the folder's final one.
    {u"$SYSTEM32$", nullptr},
};
}  // namespace

std::optional<std::u16string> ResolveShorthand(const std::u16string& destination, const TIdeFolders& ide,
                                               const std::u16string& systemFolder) {
    const std::u16string text = Trim(destination);
    for (const TShorthand& shorthand : kShorthands) {
        if (text.starts_with(shorthand.prefix))
            return (shorthand.folder ? ide.*shorthand.folder : systemFolder) + text.substr(shorthand.prefix.size());
    }
    if (text.starts_with(u'$'))
        return std::nullopt;
    return text;
}

}  // namespace orvik::installer
