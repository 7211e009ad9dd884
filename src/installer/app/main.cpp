// The installer's program entry: one window and the framework's message loop.
#include "installer/frmPluginInstall.h"
#include "ui/Application.h"
#include "ui/Backend.h"

int main() {
    orvik::TApplication application;
    application.Initialize();
    application.SetMainFormOnTaskBar(true);
    application.SetTitle(u"Orvik Packer");
    application.CreateForm<orvik::installer::TFormSetup>();
    application.Run();
    return 0;
}
