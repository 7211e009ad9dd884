#include "ui/CompactPath.h"

#include "ui/Backend.h"
#include "ui/Label.h"

#include <vector>

namespace orvik {

namespace {

constexpr char16_t kEllipsis[] = u"...";

// Where the parts of the path meet: its backslashes, but for the two that
// start a UNC path ("\\server" is one part).
std::vector<size_t> PartEnds(const std::u16string& path) {
    std::vector<size_t> ends;
    for (size_t at = path.find(u'\\', path.starts_with(u"\\\\") ? 2 : 0); at != std::u16string::npos;
         at = path.find(u'\\', at + 1))
        ends.push_back(at);
    return ends;
}

// The name cut short with "..." at its end, a character pair kept whole.
std::u16string NameCutToWidth(std::u16string name, int width, const TTextWidth& textWidth) {
    while (!name.empty() && textWidth(name + kEllipsis) > width) {
        name.pop_back();
        if (!name.empty() && name.back() >= 0xD800 && name.back() <= 0xDBFF)
            name.pop_back();
    }
    return name + kEllipsis;
}

}  // namespace

std::u16string CompactPath(const std::u16string& path, int width, const TTextWidth& textWidth) {
    if (textWidth(path) <= width)
        return path;
    const std::vector<size_t> ends = PartEnds(path);
    const size_t inner = ends.size() > 0 ? ends.size() - 1 : 0;  // parts between the first and the name
    for (size_t dropped = 1; dropped <= inner; ++dropped) {
        const size_t first = 1 + (inner - dropped) / 2;
        std::u16string head = path.substr(0, ends[first - 1]);
        // A path shortened before (...\Tools\x.dll) keeps its one "...".
        if (head != kEllipsis)
            head += u"\\...";
        std::u16string shorter = head + path.substr(ends[first + dropped - 1]);
        if (textWidth(shorter) <= width)
            return shorter;
    }
    const std::u16string name = ends.empty() ? path : path.substr(ends.back() + 1);
    if (!ends.empty()) {
        std::u16string nameOnly = kEllipsis + (u"\\" + name);
        if (textWidth(nameOnly) <= width)
            return nameOnly;
    }
    return NameCutToWidth(name, width, textWidth);
}

std::u16string CompactPathFor(const TLabel& label, const std::u16string& path) {
    TBackend* backend = CurrentBackendOrNull();
    if (!backend || !backend->MeasureText(path, label.Font(), false, 0))
        return path;
    return CompactPath(path, label.Width(), [&](const std::u16string& text) {
        return backend->MeasureText(text, label.Font(), false, 0)->Width;
    });
}

}  // namespace orvik
