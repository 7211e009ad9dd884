/*
 * Implements the traditional zip cipher. Three 32-bit keys are reset and then fed each password
 * byte. Each encrypted byte is XORed with a byte derived from the third key, and the decrypted
 * byte advances all three keys. A password is judged by decrypting the 12-byte header and
 * comparing its last byte with the top byte of the check word. TAbZDecoder rereads the header from
 * the source for each try, and Decode asserts that a header was accepted first.
 */
#include "decompress/AbZipCry.h"

#include "decompress/AbDfBase.h"
#include "platform/Exceptions.h"

#include <algorithm>

namespace orvik {

namespace {
constexpr uint32_t kInitialKeys[3] = {0x12345678, 0x23456789, 0x34567890};
constexpr uint32_t kKeyMultiplier = 134775813;
}  // namespace

void TAbZipDecryptEngine::LoadKeysFromPassword(const std::string& passphrase) {
    keys_[0] = kInitialKeys[0];
    keys_[1] = kInitialKeys[1];
    keys_[2] = kInitialKeys[2];
    // New keys invalidate any earlier accepted header until AcceptHeader succeeds again.
    ready_ = false;
    for (char c : passphrase)
        UpdateKeys(static_cast<uint8_t>(c));
}

void TAbZipDecryptEngine::UpdateKeys(uint8_t plain) {
    keys_[0] = UpdateCrc32Byte(plain, keys_[0]);
    keys_[1] = (keys_[1] + (keys_[0] & 0xFF)) * kKeyMultiplier + 1;
    keys_[2] = UpdateCrc32Byte(static_cast<uint8_t>(keys_[1] >> 24), keys_[2]);
}

uint8_t TAbZipDecryptEngine::DecryptByte(uint8_t encrypted) {
    const uint32_t temp = (keys_[2] & 0xFFFF) | 2;
    // temp always has bit 1 set; the key-stream byte is bits 8-15 of temp * (temp ^ 1).
    const uint8_t plain = encrypted ^ static_cast<uint8_t>((temp * (temp ^ 1)) >> 8);
    UpdateKeys(plain);
    return plain;
}

void TAbZipDecryptEngine::DecryptBlock(uint8_t* buffer, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        buffer[i] = DecryptByte(buffer[i]);
}

bool TAbZipDecryptEngine::AcceptHeader(uint8_t* header, uint32_t checkWord) {
    DecryptBlock(header, kAbZipEncryptionHeaderSize);
    ready_ = header[kAbZipEncryptionHeaderSize - 1] == static_cast<uint8_t>(checkWord >> 24);
    return ready_;
}

bool TAbZipDecryptEngine::VerifyHeader(const uint8_t* header, const std::string& passphrase, uint32_t checkWord) {
    ORVIK_ASSERT(!passphrase.empty(), u"TAbZipDecryptEngine.VerifyHeader: need a passphrase");
    LoadKeysFromPassword(passphrase);
    // A copy is decrypted so the caller's header stays encrypted for a later try with another
    // password.
    uint8_t copy[kAbZipEncryptionHeaderSize];
    std::copy(header, header + kAbZipEncryptionHeaderSize, copy);
    return AcceptHeader(copy, checkWord);
}

void TAbZipDecryptEngine::Decode(void* buffer, int32_t count) {
    ORVIK_ASSERT(ready_, u"TAbZipDecryptEngine.Decode: must successfully call VerifyHeader first");
    DecryptBlock(static_cast<uint8_t*>(buffer), count);
}

TAbZDecoder::TAbZDecoder(uint32_t checkWord, TStream* source)
    : checkWord_(checkWord), source_(source), headerStart_(source->Position()) {}

bool TAbZDecoder::TryPassword(const std::string& password) {
    engine_.LoadKeysFromPassword(password);
    // Seeking back first lets a failed try be followed by another on the same header bytes.
    source_->Seek(headerStart_, TSeekOrigin::soBeginning);
    source_->ReadBuffer(header_, kAbZipEncryptionHeaderSize);
    return engine_.AcceptHeader(header_, checkWord_);
}

void TAbZDecoder::DecipherBlock(void* buffer, int32_t count) { engine_.Decode(buffer, count); }

}  // namespace orvik
