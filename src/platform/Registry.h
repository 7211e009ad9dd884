// Reading per-user registry values. On POSIX the values come from a text file
// in the registry-export format (REGEDIT4, "Windows Registry Editor Version
// 5.00" or Wine's user.reg) named by the environment variable ORVIK_REGISTRY.
#pragma once

#include <string>

namespace orvik {

// Opens HKEY_CURRENT_USER\<key> without creating it and reads a text value.
// Text and expandable-text values are taken up to their first NUL, not
// expanded. A missing key or value reads as empty; any other value type
// raises ERegistryException "Invalid data type for '<valueName>'".
std::u16string ReadCurrentUserString(const std::u16string& key, const std::u16string& valueName);

}  // namespace orvik
