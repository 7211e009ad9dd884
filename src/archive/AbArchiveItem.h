// The format-neutral archive item. Its values sit behind virtual accessors
// so that a format's item can keep them in its own header record.
#pragma once

#include <cstdint>
#include <string>

namespace orvik {

enum class TAbItemChange : uint8_t {
    icUnchanged = 1,
    icAdded = 2,
    icDeleted = 3,
    icRefreshed = 4,
    icMoved = 5,
    icReplaced = 6,
};

class TAbArchiveItem {
public:
    TAbArchiveItem() = default;
    virtual ~TAbArchiveItem() = default;
    TAbArchiveItem(const TAbArchiveItem&) = delete;
    TAbArchiveItem& operator=(const TAbArchiveItem&) = delete;

    // Next item of the same hash chain; maintained by TAbArchiveList only.
    TAbArchiveItem* HashNext = nullptr;
    TAbItemChange PendingChange = TAbItemChange::icUnchanged;
    // The item's file on disk; for a loaded zip item, the stored name with
    // "\" separators.
    std::u16string LocalPath;
    bool IsFolder = false;
    bool Marked = false;

    void SetIsFolder(bool value) { IsFolder = value; }

    // Accessors in slot order.
    virtual int64_t GetPackedSize() const { return packedSize_; }
    virtual uint32_t GetCrc() const { return crc_; }
    virtual uint32_t GetHostAttributes() const { return hostAttributes_; }
    virtual std::u16string GetStoredName() const { return storedName_; }
    virtual bool GetIsEncrypted() const { return isEncrypted_; }
    virtual uint16_t GetDosDate() const { return dosDate_; }
    virtual uint16_t GetDosTime() const { return dosTime_; }
    virtual int64_t GetUnpackedSize() const { return unpackedSize_; }
    virtual void SetPackedSize(int64_t value) { packedSize_ = value; }
    virtual void SetCrc(uint32_t value) { crc_ = value; }
    virtual void SetHostAttributes(uint32_t value) { hostAttributes_ = value; }
    virtual void SetStoredName(const std::u16string& value) { storedName_ = value; }
    virtual void SetIsEncrypted(bool value) { isEncrypted_ = value; }
    virtual void SetDosDate(uint16_t value) { dosDate_ = value; }
    virtual void SetDosTime(uint16_t value) { dosTime_ = value; }
    // Raises EAbFileTooLarge above 4294967295 and keeps the old value.
    virtual void SetUnpackedSize(int64_t value);

protected:
    int64_t packedSize_ = 0;
    uint32_t crc_ = 0;
    uint32_t hostAttributes_ = 0;
    std::u16string storedName_;
    bool isEncrypted_ = false;
    uint16_t dosTime_ = 0;
    uint16_t dosDate_ = 0;
    int64_t unpackedSize_ = 0;
};

}  // namespace orvik
