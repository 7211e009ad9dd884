// Icons, bitmaps, image lists and the shell's file icons of the Win32
// backend.
#include "platform/Exceptions.h"
#include "ui/win32/WideText.h"
#include "ui/win32/Win32BackendImpl.h"

#include <commctrl.h>
#include <shellapi.h>

namespace orvik {

namespace {

// These casts reinterpret the opaque handle bits as Win32 handles and back; they transfer no
// ownership.
HICON Icon(TIconHandle icon) { return reinterpret_cast<HICON>(icon); }
TIconHandle Handle(HICON icon) { return reinterpret_cast<TIconHandle>(icon); }
HIMAGELIST List(TImageListHandle list) { return reinterpret_cast<HIMAGELIST>(list); }

// Marked noreturn, so code after the null checks in the loaders may take the handle as valid.
[[noreturn]] void ResourceNotFound(const std::u16string& name) { throw Exception(u"Resource " + name + u" not found"); }

}  // namespace

// The name is looked up among the executable's own resources, at size by size pixels; a missing
// resource throws instead of returning a null handle.
TIconHandle TWin32Backend::LoadResourceIcon(const std::u16string& name, int size) {
    HANDLE icon = LoadImageW(GetModuleHandleW(nullptr), Wide(name), IMAGE_ICON, size, size, LR_DEFAULTCOLOR);
    if (!icon)
        ResourceNotFound(name);
    return Handle(static_cast<HICON>(icon));
}

// The copy is a separate icon that the caller must pass to DestroyIcon.
TIconHandle TWin32Backend::CopyIcon(TIconHandle icon) { return Handle(::CopyIcon(Icon(icon))); }

void TWin32Backend::DestroyIcon(TIconHandle icon) { ::DestroyIcon(Icon(icon)); }

// GetIconInfo creates bitmaps the caller owns, so both are deleted before returning. Example: a
// monochrome 32 by 32 icon has only a 32 by 64 mask, giving a size of 32 by 32. A failed
// GetIconInfo gives an empty size.
TSize TWin32Backend::IconSize(TIconHandle icon) {
    ICONINFO info{};
    if (!GetIconInfo(Icon(icon), &info))
        return {};
    BITMAP bitmap{};
    // Without a colour bitmap the mask holds the AND and the XOR halves.
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    TSize size{bitmap.bmWidth, info.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2};
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return size;
}

// flags are passed to SHGetFileInfoW unchanged, so they choose which fields are filled; failure
// gives an empty result.
TShellFileInfo TWin32Backend::ShellFileInfo(const std::u16string& path, uint32_t flags) {
    SHFILEINFOW info{};
    if (!SHGetFileInfoW(Wide(path), 0, &info, sizeof info, flags))
        return {};
    return TShellFileInfo{Handle(info.hIcon), info.iIcon, info.dwAttributes, FromWide(info.szDisplayName),
                          FromWide(info.szTypeName)};
}

// Width and height 0 load the bitmap at its own size; the real size is read back through
// GetObjectW into the out parameter.
TBitmapHandle TWin32Backend::LoadResourceBitmap(const std::u16string& name, TSize& size) {
    HANDLE bitmap = LoadImageW(GetModuleHandleW(nullptr), Wide(name), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    if (!bitmap)
        ResourceNotFound(name);
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    size = {info.bmWidth, info.bmHeight};
    return reinterpret_cast<TBitmapHandle>(bitmap);
}

void TWin32Backend::DestroyBitmap(TBitmapHandle bitmap) { DeleteObject(reinterpret_cast<HBITMAP>(bitmap)); }

// The handle is null when ImageList_Create fails.
TImageListHandle TWin32Backend::CreateImageList(int width, int height, uint32_t flags, int initial, int grow) {
    return reinterpret_cast<TImageListHandle>(ImageList_Create(width, height, flags, initial, grow));
}

void TWin32Backend::DestroyImageList(TImageListHandle list) { ImageList_Destroy(List(list)); }

int TWin32Backend::ImageListCount(TImageListHandle list) { return ImageList_GetImageCount(List(list)); }

// Index -1 appends; the result is the new image's index, or -1 on failure.
int TWin32Backend::ImageListAddIcon(TImageListHandle list, TIconHandle icon) {
    return ImageList_ReplaceIcon(List(list), -1, Icon(icon));
}

// ImageList_GetIcon creates a new icon that the caller must destroy.
TIconHandle TWin32Backend::ImageListGetIcon(TImageListHandle list, int index) {
    return Handle(ImageList_GetIcon(List(list), index, ILD_NORMAL));
}

// Reads the bits per pixel of the list's image bitmap through image 0; an empty list, where
// GetImageInfo fails, gives 0.
int TWin32Backend::ImageListColorDepth(TImageListHandle list) {
    IMAGEINFO info{};
    if (!ImageList_GetImageInfo(List(list), 0, &info))
        return 0;
    BITMAP bitmap{};
    GetObjectW(info.hbmImage, sizeof bitmap, &bitmap);
    return bitmap.bmBitsPixel;
}

}  // namespace orvik
