/*
 * Turns each unpacking report into what the presenter sees by copying the counts and adding the
 * package's title and caption, which are read once from setup.ini and then kept.
 */
#include "installer/UnpackProgress.h"

#include "installer/Global.h"
#include "installer/SetupScript.h"
#include "platform/FileSystem.h"
#include "platform/StringList.h"

namespace orvik::installer {

namespace {

// The names once setup.ini is there; until then they stay empty.
bool ReadNames(TUnpackProgress& progress) {
    if (!FileExists(SetupIniPath))
        return false;
    TStringList lines;
    lines.LoadFromFile(SetupIniPath);
    const TSetupScript script = ReadSetupScript(lines);
    progress.Title = script.Title;
    progress.Caption = script.Caption();
    return true;
}

}  // namespace

TUnpackWatch WatchUnpack(TSetupPresenter& presenter) {
    // The names and the flag are kept between reports in the mutable lambda. The presenter is held
    // by reference and must outlive the watch.
    return [&presenter, names = TUnpackProgress{}, namesRead = false](const TUnpackProgress& counts) mutable {
        if (!namesRead && counts.Done > 0)
            namesRead = ReadNames(names);
        TUnpackProgress progress = counts;
        progress.Title = names.Title;
        progress.Caption = names.Caption;
        return presenter.ContinueUnpack(progress);
    };
}

}  // namespace orvik::installer
