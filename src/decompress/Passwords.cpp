/*
 * Gets a password through the archive's OnNeedPassword callback, where an empty answer means abort
 * and keeps the stored password. RequirePassword asks only when no password is stored, and throws
 * if none is stored afterwards.
 */
#include "decompress/AbUnzPrc.h"

#include "archive/AbExcept.h"

namespace orvik {

void AskForPassword(TAbZipArchive& archive, bool& abort) {
    abort = false;
    if (!archive.OnNeedPassword)
        return;
    std::string password = archive.Password;
    archive.OnNeedPassword(password);
    if (password.empty())
        abort = true;
    else
        archive.Password = password;
}

void RequirePassword(TAbZipArchive& archive, int& passwordsAsked, bool& abort) {
    abort = false;
    if (archive.Password.empty()) {
        AskForPassword(archive, abort);
        ++passwordsAsked;
    }
    if (archive.Password.empty())
        throw EAbZipInvalidPassword();
}

}  // namespace orvik
