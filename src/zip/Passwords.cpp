// The one password rule of the extraction driver, for every encrypted
// method.
#include "zip/EntryData.h"

#include "archive/AbExcept.h"
#include "platform/CodePage.h"
#include "platform/Text.h"

namespace orvik {

namespace {

// The password as given (ANSI text), else the same text in UTF-8, which is
// what current tools on Linux and macOS encrypt with.
bool AcceptsEitherEncoding(const TAbPasswordCheck& accepts, const std::string& password) {
    if (accepts(password))
        return true;
    const std::string utf8 = ToUtf8(AnsiToUnicode(password));
    return utf8 != password && accepts(utf8);
}

}  // namespace

void FindPassword(TAbZipArchive& archive, const TAbPasswordCheck& accepts) {
    int asked = 0;
    // Answers from the need-password event; an empty one while retrying is an
    // abort, but for an archive without a password it means there is none.
    auto ask = [&archive, &asked] {
        if (!archive.OnNeedPassword || asked >= archive.PasswordRetries)
            throw EAbZipInvalidPassword();
        std::string answer = archive.Password;
        archive.OnNeedPassword(answer);
        ++asked;
        if (!answer.empty())
            archive.Password = answer;
        return !answer.empty();
    };
    if (archive.Password.empty() && !ask())
        throw EAbZipInvalidPassword();
    while (!AcceptsEitherEncoding(accepts, archive.Password)) {
        if (!ask())
            throw EAbUserAbort();
    }
}

}  // namespace orvik
