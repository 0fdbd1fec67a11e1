#include "base/rtf/RtfReader.h"

#include "base/rtf/RtfControlWords.h"

#include <algorithm>

// The font and colour tables at the head of an RTF document.

namespace {

constexpr int kFontNameLimit = 1023;

}  // namespace

void RtfReader::ReadFontTable()
{
    for (;;) {
        NextToken();
        if (token_.kind == kEnd)
            return;
        if (token_.kind == kGroup && token_.major == kGroupBegin) {
            if (!ReadFontEntry(true))
                return;
        } else if (token_.kind == kControl && token_.major == kRtfCharAttr && token_.minor == kRtfFontNum) {
            if (!ReadFontEntry(false))
                return;
        } else if (token_.kind == kText && (token_.major == '\r' || token_.major == '\n' || token_.major == ' ')) {
            continue;  // line breaks between entries
        } else {
            // Ends the table; the token is read as any other.
            HandleToken();
            return;
        }
    }
}

bool RtfReader::ReadFontEntry(bool braced)
{
    int number = -1;
    RtfReadFont font;
    int depth = 0;  // groups open inside the entry
    bool named = false;
    bool groupClosed = false;  // the entry's own "}", or for an entry without braces the table's
    // An entry without braces starts at the \f just read.
    for (bool first = !braced;; first = false) {
        if (!first)
            NextToken();
        if (token_.kind == kEnd)
            break;
        if (token_.kind == kGroup) {
            if (token_.major == kGroupBegin) {
                ++depth;
                continue;
            }
            if (depth == 0) {
                groupClosed = true;
                break;
            }
            --depth;
            continue;
        }
        if (token_.kind == kControl && token_.major == kRtfSpecialChar && token_.minor == kRtfOptDest) {
            // {\*\panose ...} and the like: passed over whole.
            if (depth > 0) {
                SkipNested(1);
                --depth;
            }
            continue;
        }
        if (depth > 0)
            continue;
        if (token_.kind == kControl) {
            if (token_.major == kRtfCharAttr && token_.minor == kRtfFontNum && number < 0 && token_.hasParameter)
                number = token_.parameter;
            else if (token_.major == kRtfFontFamily)
                font.family = uint8_t(token_.minor);
            else if (token_.major == kRtfPosAttr && token_.minor == kRtfFontCharSet && token_.hasParameter)
                font.charset = uint8_t(std::clamp(token_.parameter, 0, 255));
        } else if (token_.kind == kText) {
            const int byte = token_.major;
            if (byte == ';') {
                named = true;
                break;
            }
            if (byte != '\r' && byte != '\n' && byte != 0 && int(font.name.size()) < kFontNameLimit)
                font.name += char(byte);
        }
    }
    // After the name, the rest of a braced entry (alternate names and all).
    if (named && braced)
        SkipNested(depth + 1);
    const bool tableClosed = groupClosed && !braced;

    while (!font.name.empty() && font.name.back() == ' ')
        font.name.pop_back();
    if (font.name.empty()) {
        // An entry without a name ends the table; its remaining entries are
        // passed over rather than read as text.
        if (tableClosed)
            PopGroup();
        else
            SkipGroup();
        return false;
    }
    if (number >= 0 && !fonts_.count(number))
        fonts_.emplace(number, font);
    if (tableClosed) {
        PopGroup();
        return false;
    }
    return token_.kind != kEnd;
}

void RtfReader::SkipNested(int depth)
{
    for (NextToken(); token_.kind != kEnd; NextToken()) {
        if (token_.kind == kGroup && (depth += token_.major == kGroupBegin ? 1 : -1) == 0)
            return;
    }
}

void RtfReader::ReadColorTable()
{
    int index = 0;
    int depth = 0;
    int components[3] = {0, 0, 0};
    bool any = false;
    for (NextToken(); token_.kind != kEnd; NextToken()) {
        if (token_.kind == kGroup) {
            if (token_.major == kGroupBegin) {
                ++depth;
            } else if (depth > 0) {
                --depth;
            } else {
                PopGroup();
                return;
            }
        } else if (depth > 0) {
            continue;
        } else if (token_.kind == kControl && token_.major == kRtfColorName && token_.hasParameter) {
            components[token_.minor] = std::clamp(token_.parameter, 0, 255);
            any = true;
        } else if (token_.kind == kText && token_.major == ';') {
            if (any)
                colors_[index] = RGB(components[0], components[1], components[2]);
            ++index;
            components[0] = components[1] = components[2] = 0;
            any = false;
        }
    }
}
