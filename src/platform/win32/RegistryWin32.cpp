#include "platform/Registry.h"

#include "platform/Exceptions.h"
#include "platform/Text.h"
#include "platform/win32/Wide.h"

#include <windows.h>

#include <vector>

namespace orvik {

namespace {

// Closes the key on every way out.
class TKey {
public:
    explicit TKey(const std::u16string& path) {
        if (RegOpenKeyExW(HKEY_CURRENT_USER, Wide(path), 0, KEY_ALL_ACCESS, &key_) != ERROR_SUCCESS)
            key_ = nullptr;
    }
    ~TKey() {
        if (key_ != nullptr)
            RegCloseKey(key_);
    }
    TKey(const TKey&) = delete;
    TKey& operator=(const TKey&) = delete;
    HKEY Get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

}  // namespace

std::u16string ReadCurrentUserString(const std::u16string& key, const std::u16string& valueName) {
    const TKey opened(key);
    DWORD type = 0;
    DWORD size = 0;
    if (opened.Get() == nullptr ||
        RegQueryValueExW(opened.Get(), Wide(valueName), nullptr, &type, nullptr, &size) != ERROR_SUCCESS || size == 0)
        return u"";
    // Room for a final NUL that the stored data may lack.
    std::vector<char16_t> data(size / sizeof(char16_t) + 2, u'\0');
    if (RegQueryValueExW(opened.Get(), Wide(valueName), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) !=
        ERROR_SUCCESS)
        return u"";
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        throw ERegistryException(Format(u"Invalid data type for '%s'", {valueName}));
    return data.data();
}

}  // namespace orvik
