// The installer's program entry: the window and the framework's message
// loop, or a silent install when the command line asks for one.
#include "installer/SetupRun.h"
#include "platform/CommandLine.h"
#include "platform/DllSearch.h"
#include "platform/FileSystem.h"
#include "ui/Application.h"
#include "ui/Backend.h"

int main(int argc, char** argv) {
    // Before anything loads a DLL: installers run from Downloads folders,
    // where a planted DLL next to the program must not be picked up.
    orvik::HardenDllSearch();
    orvik::TApplication application;
    application.Initialize();
    application.SetMainFormOnTaskBar(true);
    application.SetTitle(u"Orvik Packer");
    return orvik::installer::RunSetup(application, orvik::CommandLineArguments(argc, argv),
                                      orvik::ExecutableFileName());
}
