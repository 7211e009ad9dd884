// Names of the program's own resources (resources/Orvik.rc).
#pragma once

namespace orvik {

inline constexpr char16_t kAppIconResource[] = u"APPICON";
inline constexpr char16_t kBannerResource[] = u"BANNER";             // 164 x 314, 256 colours
inline constexpr char16_t kLibraryIconResource[] = u"KIND_LIBRARY";  // 32 x 32
inline constexpr char16_t kDocumentIconResource[] = u"KIND_DOCUMENT";
inline constexpr char16_t kIncludeIconResource[] = u"KIND_INCLUDE";

}  // namespace orvik
