/*
 * Encrypts test entry data with the traditional ZIP stream cipher. A private cipher class seeds
 * three 32-bit keys from the password and updates them after each byte with that plaintext byte,
 * so each output byte depends on everything before it. ZipCryptoEncrypt runs one fresh cipher over
 * the 12-byte header and then the data in a single pass.
 */
#include "tests/support/zip_crypto.h"

namespace orvik::test {

namespace {

// One CRC-32 step, bit by bit (independent of the table under test).
uint32_t CrcStep(uint32_t crc, uint8_t byte) {
    crc ^= byte;
    // 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the reflected
    // polynomial is XORed in without a branch.
    for (int bit = 0; bit < 8; ++bit)
        crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    return crc;
}

class TCipher {
public:
    explicit TCipher(const std::string& password) {
        for (char c : password)
            Update(static_cast<uint8_t>(c));
    }
    uint8_t Encrypt(uint8_t plain) {
        const uint32_t temp = (keys_[2] & 0xFFFF) | 2;
        const auto cipher = static_cast<uint8_t>(plain ^ ((temp * (temp ^ 1)) >> 8));
        Update(plain);
        return cipher;
    }

private:
    void Update(uint8_t plain) {
        keys_[0] = CrcStep(keys_[0], plain);
        keys_[1] = (keys_[1] + (keys_[0] & 0xFF)) * 134775813 + 1;
        keys_[2] = CrcStep(keys_[2], static_cast<uint8_t>(keys_[1] >> 24));
    }
    uint32_t keys_[3] = {0x12345678, 0x23456789, 0x34567890};
};

}  // namespace

std::string ZipCryptoEncrypt(const std::string& password, uint8_t checkByte, const std::string& plain) {
    TCipher cipher(password);
    std::string out;
    const std::string header =
        std::string("\x11\x22\x33\x44\x55\x66\x77\x88\x99\xAA\xBB") + static_cast<char>(checkByte);
    for (char c : header + plain)
        out.push_back(static_cast<char>(cipher.Encrypt(static_cast<uint8_t>(c))));
    return out;
}

}  // namespace orvik::test
