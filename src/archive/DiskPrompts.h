// The questions for the disks and images of a spanned set as message boxes,
// for the programs that have a user to ask (the archives themselves ask
// nobody). Each is true when the user answers OK.
#pragma once

#include <cstdint>

namespace orvik {

bool AskForLastDisk();
// The disk as shown, from 1.
bool AskForDisk(uint16_t diskNumber);
bool AskForImage(int32_t imageNumber);

// Installs the three questions as the archive's request handlers (a zip
// archive's, which this layer does not see).
template <class TArchive>
void AskTheUserForDisks(TArchive& archive) {
    archive.OnRequestLastDisk = [](TArchive&, bool& abort) { abort = !AskForLastDisk(); };
    archive.OnRequestNthDisk = [](TArchive&, uint16_t disk, bool& abort) { abort = !AskForDisk(disk); };
    archive.OnRequestImage = [](TArchive&, int32_t image, bool& abort) { abort = !AskForImage(image); };
}

}  // namespace orvik
