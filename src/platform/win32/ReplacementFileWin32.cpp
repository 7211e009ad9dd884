#include "platform/ReplacementFile.h"

#include "platform/FileSystem.h"
#include "platform/win32/Wide.h"

#include <windows.h>

namespace orvik::detail {

// No sharing: nobody else opens the file before it is complete.
TFileHandle CreatePrivateFile(const std::u16string& name) {
    return reinterpret_cast<TFileHandle>(
        CreateFileW(Wide(name), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr));
}

// One call for the time and the attributes; zero times stay as they are.
bool SetFinalMode(TFileHandle handle, const TFileFinish& finish) {
    constexpr uint32_t kSettable = faReadOnly | faHidden | faSysFile | faArchive;
    FILE_BASIC_INFO info{};
    info.LastWriteTime.QuadPart = finish.WriteTime.value_or(0);
    info.FileAttributes = (finish.Attributes & kSettable) != 0 ? finish.Attributes & kSettable : FILE_ATTRIBUTE_NORMAL;
    return SetFileInformationByHandle(reinterpret_cast<HANDLE>(handle), FileBasicInfo, &info, sizeof info) != 0;
}

}  // namespace orvik::detail
