/*
 * Reads and writes string and DWORD values under HKEY_CURRENT_USER. Reads open the key through
 * TKey, which closes it on every exit; writes go through WriteValue, which creates the key when it
 * is missing. Missing keys and values read as an empty string.
 */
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
    // A failed open leaves key_ null, which the reader treats as a missing key.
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
    // The first query asks only for the size in bytes; a missing key or value, or an empty one,
    // reads as an empty string.
    if (opened.Get() == nullptr ||
        RegQueryValueExW(opened.Get(), Wide(valueName), nullptr, &type, nullptr, &size) != ERROR_SUCCESS || size == 0)
        return u"";
    // Room for a final NUL that the stored data may lack.
    std::vector<char16_t> data(size / sizeof(char16_t) + 2, u'\0');
    // If the value grew since the size query this call fails and the result is empty.
    if (RegQueryValueExW(opened.Get(), Wide(valueName), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) !=
        ERROR_SUCCESS)
        return u"";
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        throw ERegistryException(Format(u"Invalid data type for '%s'", {valueName}));
    // The string ends at the first NUL, and REG_EXPAND_SZ text comes back as stored, unexpanded.
    return data.data();
}

namespace {

bool WriteValue(const std::u16string& key, const std::u16string& valueName, DWORD type, const void* data, DWORD size) {
    HKEY created = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, Wide(key), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &created, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const bool written =
        RegSetValueExW(created, Wide(valueName), 0, type, static_cast<const BYTE*>(data), size) == ERROR_SUCCESS;
    RegCloseKey(created);
    return written;
}

}  // namespace

bool WriteCurrentUserString(const std::u16string& key, const std::u16string& valueName, const std::u16string& text) {
    // The size is in bytes and counts the final NUL: "abc" gives 8.
    return WriteValue(key, valueName, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
}

bool WriteCurrentUserDword(const std::u16string& key, const std::u16string& valueName, uint32_t value) {
    const DWORD data = value;
    return WriteValue(key, valueName, REG_DWORD, &data, sizeof data);
}

bool DeleteCurrentUserKey(const std::u16string& key) {
    const LSTATUS status = RegDeleteKeyW(HKEY_CURRENT_USER, Wide(key));
    // A key that is already gone counts as deleted.
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

}  // namespace orvik
