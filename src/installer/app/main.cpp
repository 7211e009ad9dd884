// The installer's program entry: one window and the framework's message loop.
#include "installer/frmPluginInstall.h"
#include "platform/DllSearch.h"
#include "ui/Application.h"
#include "ui/Backend.h"

int main() {
    // Before anything loads a DLL: installers run from Downloads folders,
    // where a planted DLL next to the program must not be picked up.
    orvik::HardenDllSearch();
    orvik::TApplication application;
    application.Initialize();
    application.SetMainFormOnTaskBar(true);
    application.SetTitle(u"Orvik Packer");
    // An error while the window is made or run is reported, never a silent
    // end of the program.
    try {
        application.CreateForm<orvik::installer::TFormSetup>();
        application.Run();
    } catch (...) {
        application.HandleException(nullptr);
        return 1;
    }
    return 0;
}
