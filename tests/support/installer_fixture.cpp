/*
 * Sets up registry values and environment variables that each test puts back. On Windows the
 * values go into the current user's real registry under a test key, which is deleted on
 * construction and destruction. Elsewhere they are kept in a map and the whole .reg file is
 * rewritten after each change, with an environment variable pointing at that file. The variable's
 * earlier value, or its absence, is restored when the object is destroyed.
 */
#include "tests/support/installer_fixture.h"

#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "tests/support/whole_file.h"

#include <cstdlib>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#endif

namespace orvik::test {

namespace {

std::string GetEnv(const char* name, bool& present) {
    const char* value = std::getenv(name);
    // Presence is kept apart from the value, so an unset variable and an empty one restore
    // differently.
    present = value != nullptr;
    return present ? value : "";
}

void PutEnv(const std::string& name, const std::string& value) {
#ifdef _WIN32
    _putenv_s(name.c_str(), value.c_str());
#else
    ::setenv(name.c_str(), value.c_str(), 1);
#endif
}

void RestoreEnv(const std::string& name, bool hadValue, const std::string& value) {
#ifdef _WIN32
    // With _putenv_s an empty value removes the variable, which is how an absent variable is
    // restored here.
    _putenv_s(name.c_str(), hadValue ? value.c_str() : "");
#else
    if (hadValue)
        ::setenv(name.c_str(), value.c_str(), 1);
    else
        ::unsetenv(name.c_str());
#endif
}

std::string IdeKey(const std::string& ide) { return "Software\\Feldane\\" + ide + "IDE\\Install"; }

#ifdef _WIN32
void SetValue(const std::string& ide, const std::string& name, DWORD type, const void* data, DWORD size) {
    HKEY key;
    const std::string key8 = IdeKey(ide);
    // The key is widened one char at a time, which maps ASCII text unchanged.
    const std::wstring path(key8.begin(), key8.end());
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != 0)
        throw std::runtime_error("cannot create the test registry key");
    const std::wstring valueName(name.begin(), name.end());
    RegSetValueExW(key, valueName.c_str(), 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
}

// Removes the whole test key tree, so values from an earlier test cannot leak into the next.
void RemoveFeldaneKey() { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Feldane"); }
#else
// Quotes a text for a .reg file: backslashes and quotes are escaped.
std::string RegText(const std::string& text) {
    // Example: the text a"b\c becomes "a\"b\\c", with quotes around it.
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}
#endif

}  // namespace

#ifdef _WIN32
TTestRegistry::TTestRegistry(const TScratchFolder&) { RemoveFeldaneKey(); }

TTestRegistry::~TTestRegistry() { RemoveFeldaneKey(); }

void TTestRegistry::SetText(const std::string& ide, const std::string& name, const std::u16string& text) {
    // The byte size includes the terminating null: "ab" is 3 units, so 6 bytes.
    SetValue(ide, name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
}

void TTestRegistry::SetDword(const std::string& ide, const std::string& name, uint32_t value) {
    SetValue(ide, name, REG_DWORD, &value, sizeof value);
}
#else
TTestRegistry::TTestRegistry(const TScratchFolder& scratch) : file_(scratch.Host("registry.reg")) {
    previous_ = GetEnv("ORVIK_REGISTRY", hadPrevious_);
    // The file is written before the variable names it, so it exists, with no keys, from the
    // start.
    Save();
    PutEnv("ORVIK_REGISTRY", file_.string());
}

TTestRegistry::~TTestRegistry() { RestoreEnv("ORVIK_REGISTRY", hadPrevious_, previous_); }

void TTestRegistry::SetText(const std::string& ide, const std::string& name, const std::u16string& text) {
    // Text values are stored as UTF-8 and quoted for the file.
    keys_[IdeKey(ide)][name] = RegText(ToUtf8(text));
    Save();
}

void TTestRegistry::SetDword(const std::string& ide, const std::string& name, uint32_t value) {
    char data[32];
    // Eight lowercase hex digits, so 255 becomes dword:000000ff.
    std::snprintf(data, sizeof data, "dword:%08x", value);
    keys_[IdeKey(ide)][name] = data;
    Save();
}

// Both maps are ordered, so keys and value names come out sorted, with CRLF line ends throughout.
void TTestRegistry::Save() const {
    std::string text = "Windows Registry Editor Version 5.00\r\n\r\n";
    for (const auto& [key, values] : keys_) {
        text += "[HKEY_CURRENT_USER\\" + key + "]\r\n";
        for (const auto& [name, data] : values)
            text += RegText(name) + "=" + data + "\r\n";
        text += "\r\n";
    }
    WriteWholeFile(file_, text);
}
#endif

TScopedEnv::TScopedEnv(const char* name, const std::string& value) : name_(name) {
    // The old value is read before it is overwritten, so the destructor can put it back.
    previous_ = GetEnv(name, hadPrevious_);
    PutEnv(name, value);
}

TScopedEnv::~TScopedEnv() { RestoreEnv(name_, hadPrevious_, previous_); }

}  // namespace orvik::test
