// The traditional PKWARE zip cipher: three keys set from the password, a
// 12-byte encryption header in front of the data, one key-stream byte per
// data byte.
#pragma once

#include "platform/Stream.h"

#include <cstdint>
#include <functional>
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

// Asked for another password after a failed check; may replace it.
using TAbZDecoderNeedPasswordEvent = std::function<void(std::string& password)>;

// The cipher as the legacy decoder uses it: checks the header itself,
// asking for other passwords up to the retry count.
class TAbZDecoder {
public:
    TAbZDecoder(std::string password, uint32_t checkWord, TStream* source);

    // True when a password verified; raises EAbZipInvalidPassword otherwise.
    // The source then stands right after the header.
    bool CheckEncryptionHeader();
    void DecipherBlock(void* buffer, int32_t count);

    TAbZDecoderNeedPasswordEvent OnNeedPassword;
    uint8_t PasswordRetries = 3;
    const std::string& Password() const { return password_; }

private:
    TAbZipDecryptEngine engine_;
    uint8_t header_[kAbZipEncryptionHeaderSize] = {};
    uint32_t checkWord_;
    std::string password_;
    TStream* source_;
};

}  // namespace orvik
