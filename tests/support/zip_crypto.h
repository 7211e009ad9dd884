// Traditional PKWARE encryption for hand-made test entries: the 12-byte
// header (11 filler bytes and the check byte) followed by the data.
#pragma once

#include <cstdint>
#include <string>

namespace orvik::test {

std::string ZipCryptoEncrypt(const std::string& password, uint8_t checkByte, const std::string& plain);

}  // namespace orvik::test
