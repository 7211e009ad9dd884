// A read-only stream that decrypts traditionally encrypted zip data as it
// reads it from another stream.
#pragma once

#include "decompress/AbZipCry.h"
#include "platform/Stream.h"

#include <cstdint>
#include <string>

namespace orvik {

class TAbDfDecryptStream : public TStream {
public:
    // The source stands at the 12-byte encryption header; it is not owned.
    TAbDfDecryptStream(TStream* source, uint32_t checkWord, std::string passphrase);

    // Reads and verifies the header. On failure the source is put back at
    // the header, so that another password can be tried on a new stream.
    bool CheckHeader();
    bool Ready() const { return ready_; }

    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    // Passed through to the source; the keys do not follow.
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;

private:
    TStream* source_;
    uint32_t checkWord_;
    std::string passphrase_;
    TAbZipDecryptEngine engine_;
    bool ready_ = false;
};

}  // namespace orvik
