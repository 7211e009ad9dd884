#include "ui/CompactPath.h"

#include "ui/Backend.h"
#include "ui/Label.h"

#include <vector>

namespace orvik {

namespace {

constexpr char16_t kEllipsis[] = u"...";

// The parts between backslashes; a UNC path's "\\server" is one part.
std::vector<std::u16string> PathParts(const std::u16string& path) {
    std::vector<std::u16string> parts;
    size_t start = 0;
    for (size_t end = path.find(u'\\', path.starts_with(u"\\\\") ? 2 : 0); end != std::u16string::npos;
         end = path.find(u'\\', start)) {
        parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    parts.push_back(path.substr(start));
    return parts;
}

std::u16string Joined(const std::vector<std::u16string>& parts, size_t first, size_t last) {
    std::u16string text;
    for (size_t i = first; i < last; ++i)
        text += (i == first ? u"" : u"\\") + parts[i];
    return text;
}

// The parts [first, last) replaced by one "..."; a path shortened before
// ("...\Tools\x.dll") keeps its one "...".
std::u16string WithoutParts(const std::vector<std::u16string>& parts, size_t first, size_t last) {
    std::u16string head = Joined(parts, 0, first);
    if (head != kEllipsis)
        head += std::u16string(u"\\") + kEllipsis;
    return head + u"\\" + Joined(parts, last, parts.size());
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
    const std::vector<std::u16string> parts = PathParts(path);
    const size_t count = parts.size();
    for (size_t dropped = 1; count >= 3 && dropped <= count - 2; ++dropped) {
        const size_t first = 1 + (count - 2 - dropped) / 2;
        std::u16string shorter = WithoutParts(parts, first, first + dropped);
        if (textWidth(shorter) <= width)
            return shorter;
    }
    if (count > 1) {
        std::u16string nameOnly = std::u16string(kEllipsis) + u"\\" + parts.back();
        if (textWidth(nameOnly) <= width)
            return nameOnly;
    }
    return NameCutToWidth(parts.back(), width, textWidth);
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
