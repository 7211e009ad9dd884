// File-name mask matching: "*" and "?" wildcards, a-z folded to A-Z only.
#include "archive/AbUtils.h"

#include "platform/Text.h"

namespace orvik {

bool MatchesFileMask(std::u16string_view fileName, std::u16string_view mask) {
    const std::u16string name = AsciiUpperCase(fileName);
    const std::u16string pattern = AsciiUpperCase(mask);
    const std::u16string patternPath = PathPartOf(pattern);
    // The path part of the mask has to match the path part of the name only when the mask has one,
    // so "*.TXT" matches "DOCS\A.TXT" on the name alone.
    if (!patternPath.empty() && !MatchPattern(PathPartOf(name), 1, patternPath, 1))
        return false;
    return MatchPattern(NamePartOf(name), 1, NamePartOf(pattern), 1);
}

bool MatchPattern(std::u16string_view text, int t, std::u16string_view pattern, int p) {
    // An empty text matches only an empty pattern, so not even "*" matches an empty name part.
    if (text.empty())
        return pattern.empty();
    if (p == 1 && (pattern == u"*.*" || pattern == u"*"))
        return true;
    const int textLength = static_cast<int>(text.size());
    const int patternLength = static_cast<int>(pattern.size());
    if (pattern.empty())
        return t == textLength + 1;
    for (;;) {
        if (t > textLength && p > patternLength)
            return true;
        if (p > patternLength)
            return false;
        const char16_t wanted = pattern[p - 1];
        if (wanted == u'*') {
            // A trailing "*" takes the rest of the text.
            if (p == patternLength)
                return true;
            // Every split from k = t up to textLength + 1 is tried recursively, so "A*C" against
            // "ABBC" lets the "*" take "BB".
            for (int k = t;; ++k) {
                if (MatchPattern(text, k, pattern, p + 1))
                    return true;
                if (k > textLength)
                    return false;
            }
        }
        if (t <= textLength && (wanted == u'?' || wanted == text[t - 1])) {
            ++t;
            ++p;
            continue;
        }
        return false;
    }
}

}  // namespace orvik
