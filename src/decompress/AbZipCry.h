// The traditional PKWARE zip cipher: three keys set from the password, a
// 12-byte encryption header in front of the data, one key-stream byte per
// data byte.
#pragma once

#include "platform/Stream.h"

#include <cstdint>
#include <string>

namespace orvik {

constexpr int32_t kAbZipEncryptionHeaderSize = 12;

// The cipher's keys. Every byte must be decrypted once, in order: the keys
// advance with each plain byte.
class TAbZipDecryptEngine {
public:
    // Decrypts the header with the password's keys; true (and ready) when
    // its last byte equals the top byte of the check word.
    bool VerifyHeader(const uint8_t* header, const std::string& passphrase, uint32_t checkWord);
    // Decrypts the header in place with the keys as they stand and checks
    // it as VerifyHeader does; an empty password is allowed here.
    bool AcceptHeader(uint8_t* header, uint32_t checkWord);
    void Decode(void* buffer, int32_t count);
    void LoadKeysFromPassword(const std::string& passphrase);
    bool Ready() const { return ready_; }

private:
    uint8_t DecryptByte(uint8_t encrypted);
    void UpdateKeys(uint8_t plain);
    void DecryptBlock(uint8_t* buffer, int32_t count);

    uint32_t keys_[3] = {0, 0, 0};
    bool ready_ = false;
};

// The cipher as the legacy decoder uses it, over the entry's data.
class TAbZDecoder {
public:
    // The source stands at the entry's 12-byte encryption header.
    TAbZDecoder(uint32_t checkWord, TStream* source);

    // Checks the header with the password; when it verifies the decoder is
    // ready and the source stands right after the header. Each try reads the
    // header afresh.
    bool TryPassword(const std::string& password);
    void DecipherBlock(void* buffer, int32_t count);

private:
    TAbZipDecryptEngine engine_;
    uint8_t header_[kAbZipEncryptionHeaderSize] = {};
    uint32_t checkWord_;
    TStream* source_;
    int64_t headerStart_;
};

}  // namespace orvik
