// What a step of the installer did, for whoever presents it: the exit code
// it stands for, the log's line, and the box the window shows for it. The
// steps themselves show nothing; the window turns an outcome into its box
// and panel, the silent run into its exit code.
#pragma once

#include "installer/SetupExit.h"

#include <cstdint>
#include <string>

namespace orvik::installer {

enum class TBoxKind {
    bkNone,
    bkErrorDialog,  // the framework's error dialog, captioned "Error"
    bkMessageBox,   // a plain message box with its own caption and "OK"
    bkErrorReport,  // the default report of an unexpected error
};

struct TSetupOutcome {
    TSetupExit Exit = TSetupExit::seInstalled;
    std::u16string LogText;
    TBoxKind Box = TBoxKind::bkNone;
    std::u16string BoxText;
    const char16_t* BoxCaption = u"";  // a plain message box's only

    bool Failed() const { return Exit != TSetupExit::seInstalled; }
};

// Where the install run stands: about to write its Number-th of Count files.
struct TFileStep {
    int Number;
    int Count;
};

// How far the payload's unpacking is: Done of Count entries, and Percent of
// the next one, of Size bytes in all; the package's title and window caption
// once setup.ini is unpacked (empty before).
struct TUnpackProgress {
    int Done = 0;
    int Count = 0;
    int Percent = 0;
    int64_t Size = 0;
    std::u16string Title;
    std::u16string Caption;
};

// The window or the silent run, as the steps see them.
class TSetupPresenter {
public:
    virtual ~TSetupPresenter() = default;
    // A problem the step can carry on after (its outcome says what a stop
    // would mean); false stops the step with that outcome.
    virtual bool ContinueAfter(const TSetupOutcome& problem) = 0;
    // The payload is unpacking; false cancels the unpack.
    virtual bool ContinueUnpack(const TUnpackProgress& progress) = 0;
    // The install run is about to write `destination`.
    virtual void ShowProgress(const std::u16string& destination, TFileStep step) = 0;
    // The user asked to stop the install run; it stops after the current file.
    virtual bool CancelRequested() const { return false; }
};

}  // namespace orvik::installer
