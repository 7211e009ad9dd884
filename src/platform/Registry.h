// Reading per-user registry values. On POSIX the values come from a text file
// in the registry-export format (REGEDIT4, "Windows Registry Editor Version
// 5.00" or Wine's user.reg) named by the environment variable ORVIK_REGISTRY.
#pragma once

#include <cstdint>
#include <string>

namespace orvik {

// Opens HKEY_CURRENT_USER\<key> without creating it and reads a text value.
// Text and expandable-text values are taken up to their first NUL, not
// expanded. A missing key or value reads as empty; any other value type
// raises ERegistryException "Invalid data type for '<valueName>'".
std::u16string ReadCurrentUserString(const std::u16string& key, const std::u16string& valueName);

// Writing, for a program's own entries: HKEY_CURRENT_USER\<key> is made
// with its missing parents. On POSIX the values are appended to the
// ORVIK_REGISTRY file (made when missing), which is then UTF-8. False when
// the value cannot be written.
bool WriteCurrentUserString(const std::u16string& key, const std::u16string& valueName, const std::u16string& text);
bool WriteCurrentUserDword(const std::u16string& key, const std::u16string& valueName, uint32_t value);
// Removes HKEY_CURRENT_USER\<key> with its values (it has no subkeys);
// true when it is gone, also when it was never there.
bool DeleteCurrentUserKey(const std::u16string& key);

}  // namespace orvik
