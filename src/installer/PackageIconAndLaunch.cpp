// The package's picture on every panel, and "Start Application...".
#include "installer/Global.h"
#include "installer/PackageIcon.h"
#include "installer/PathText.h"
#include "installer/frmPluginInstall.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/Shell.h"
#include "ui/Dialogs.h"

namespace orvik::installer {

void AddFileIcon(const std::u16string& path, TImageList& list) {
    const TIcon icon(GetShellFileInfo(path, kShgfiIcon).Icon);
    if (!icon.Empty())
        list.AddIcon(icon);
}

void ConvertTo32BitImageList(TImageList* list) {
    if (list == nullptr)
        return;
    TImageList saved(nullptr);
    saved.Assign(*list);
    saved.SetShareImages(false);
    const uint32_t flags = kIlcColor32 | (list->Masked() ? kIlcMask : 0);
    list->SetHandle(TImageList::CreateHandle(list->Width(), list->Height(), flags, 0, list->AllocBy()));
    if (!list->HandleAllocated())
        throw EInvalidOperation(u"Invalid ImageList");
    list->AddImages(saved);
}

void TFormSetup::ShowPackageIcon(int index) {
    ConvertTo32BitImageList(imgLst32Plugin_32);
    // A plugin executable without an icon leaves the pictures empty.
    if (index < imgLst32Plugin_32->Count())
        imgApp->SetPicture(TPicture::FromIcon(imgLst32Plugin_32->GetIcon(index)));
    ImageInstalling->SetPicture(imgApp->Picture());
    ImageComplete->SetPicture(imgApp->Picture());
}

void TFormSetup::ShowKindOrPluginIcon() {
    const int kindIcon = KindIconIndex(static_cast<int>(core_.Script().Kind));
    if (kindIcon >= 0)
        ShowPackageIcon(kindIcon);
    else
        ShowPluginExecutableIcon();
}

// The shell gives a program's own icon only to a file named like a program,
// so the unpacked file is renamed for the query and back afterwards. Only a
// file of the extraction folder itself is ever renamed.
void TFormSetup::ShowPluginExecutableIcon() {
    const int index = FirstExeDestination(core_.Kalvex().Targets);
    if (index < 0 || !IsDirectlyInFolder(core_.SourceFiles()[index], TempFolder))
        return;
    const std::u16string& source = core_.SourceFiles()[index];
    const std::u16string exeName = ExeNameFor(source);
    MoveFileTo(source, exeName);
    AddFileIcon(exeName, *imgLst32Plugin_32);
    MoveFileTo(exeName, source);
    ShowPackageIcon(kPluginIconIndex);
}

// Starts the chosen IDE only from its registry folder, by full path: never
// a program that happens to lie beside the installer.
void TFormSetup::btnStartApplicationClick(TObject*) {
    const TIdeChoice ide = IdeChoice();
    if (ide.AnyChecked()) {
        const std::u16string& folder = ide.NimbraChecked ? core_.Nimbra().Ide : core_.Kalvex().Ide;
        const std::u16string program = folder + (ide.NimbraChecked ? u"NimbraIDE.exe" : u"KalvexIDE.exe");
        if (IsFullPath(folder) && FileExists(program)) {
            Hide();
            ShellOpen(WithCurrentDrive(program), u"", u"");
        } else {
            MessageDlg(u"Unable to locate IDE.exe !\r\nAt " + program, mtError);
        }
    }
    Close();
}

}  // namespace orvik::installer
