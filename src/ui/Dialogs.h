// The framework's message dialog.
#pragma once

#include <string>

namespace orvik {

enum TMsgDlgType { mtError, mtWarning, mtInformation };
constexpr int mrOk = 1;

// Shows the text with the type's icon, the type's caption ("Error",
// "Warning", "Information") and one "OK" button, over the active form; waits
// for the answer and returns mrOk.
int MessageDlg(const std::u16string& text, TMsgDlgType type);

}  // namespace orvik
