#include "platform/ReplacementFile.h"

#include "platform/win32/Wide.h"

#include <windows.h>

namespace orvik::detail {

// No sharing: nobody else opens the file before it is complete.
TFileHandle CreatePrivateFile(const std::u16string& name) {
    return reinterpret_cast<TFileHandle>(
        CreateFileW(Wide(name), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr));
}

// Zero times leave the file's times as they are.
bool SetFinalMode(TFileHandle handle, uint32_t) {
    FILE_BASIC_INFO info{};
    info.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    return SetFileInformationByHandle(reinterpret_cast<HANDLE>(handle), FileBasicInfo, &info, sizeof info) != 0;
}

}  // namespace orvik::detail
