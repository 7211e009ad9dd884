/*
 * Shows a message dialog through the current backend, picking the caption and icon by the type's
 * position in TMsgDlgType, and returns mrOk whatever the backend answers.
 */
#include "ui/Dialogs.h"

#include "platform/MessageBox.h"
#include "ui/Backend.h"

namespace orvik {

int MessageDlg(const std::u16string& text, TMsgDlgType type) {
    struct TKind {
        const char16_t* caption;
        uint32_t icon;
    };
    static constexpr TKind kinds[] = {
        {u"Error", kMbIconError}, {u"Warning", kMbIconWarning}, {u"Information", kMbIconInformation}};
    const TKind& kind = kinds[type];
    CurrentBackend().ShowDialog({dkMessageDlg, text, kind.caption, kMbOk | kind.icon});
    return mrOk;
}

}  // namespace orvik
