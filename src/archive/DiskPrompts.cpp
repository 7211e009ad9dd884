#include "archive/DiskPrompts.h"

#include "archive/AbConst.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"

namespace orvik {

namespace {

// An OK/Cancel question that stops the program's other windows; true for OK.
bool AskOkCancel(const std::u16string& text, int32_t captionCode) {
    return ShowMessageBox(text, ArchiveMessageText(captionCode), kMbOkCancel | kMbTaskModal) == kIdOk;
}

}  // namespace

bool AskForLastDisk() { return AskOkCancel(ArchiveMessageText(AbLastDiskRequest), AbDiskRequest); }

bool AskForDisk(uint16_t diskNumber) {
    return AskOkCancel(Format(ArchiveMessageText(AbDiskNumRequest), {diskNumber}), AbDiskRequest);
}

bool AskForImage(int32_t imageNumber) {
    return AskOkCancel(Format(ArchiveMessageText(AbImageNumRequest), {imageNumber}), AbImageRequest);
}

}  // namespace orvik
