/*
 * Turns a stream of RTF bytes into plain text plus a list of formatting runs. Read drives a loop
 * in which NextToken classifies the input into one shared token and HandleToken acts on it,
 * sending bytes through OnText and control words through OnControl. Formatting words only alter
 * the current state and mark it changed; the next appended character then opens a run with that
 * state. Groups save the state lazily and restore it when they close. Destinations such as the
 * font table pull tokens themselves up to their closing brace, so the main loop resumes after
 * them.
 */
#include "base/rtf/RtfReader.h"

#include "base/io/QVFile.h"
#include "base/rtf/RtfControlWords.h"
#include "base/text/TextEncoding.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

// Parameters saturate here instead of overflowing.
constexpr int64_t kParameterLimit = 0x7FFFFFFF;
// Bytes asked of the input at a time.
constexpr size_t kReadChunk = 8192;

// A type of its own, so that Read can tell excessive nesting from other exceptions.
struct RtfTooDeep : std::runtime_error {
    RtfTooDeep() : std::runtime_error("RTF groups nested too deeply") {}
};

// Takes an int because GetChar returns -1 at the end of input, which is no letter and so ends a
// control word.
bool IsLetter(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Answers -1 for anything that is not a hex digit, including the -1 that marks the end of input.
int HexValue(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void SetFlag(uint32_t& flags, uint32_t flag, bool on)
{
    flags = on ? (flags | flag) : (flags & ~flag);
}

}  // namespace

// The pointer leads into the font map and is valid until the next Read clears it.
const RtfReadFont* RtfReader::FindFont(int number) const
{
    const auto it = fonts_.find(number);
    return it == fonts_.end() ? nullptr : &it->second;
}

// Leaves color untouched when the index has no entry. A colour table entry without components uses
// up an index but stores nothing, so such an index also answers false.
bool RtfReader::FindColor(int index, COLORREF& color) const
{
    const auto it = colors_.find(index);
    if (it == colors_.end())
        return false;
    color = it->second;
    return true;
}

// Resets everything a previous Read left behind, including input state such as the pushed-back
// byte, so that one input cannot leak into the next.
void RtfReader::Clear()
{
    fonts_.clear();
    colors_.clear();
    runs_.clear();
    groups_.clear();
    text_.clear();
    state_ = RtfCharState();
    changed_ = false;
    unicodeSkip_ = 1;
    skipRemaining_ = 0;
    leadByte_ = -1;
    pushedBack_ = -1;
    buffer_.clear();
    bufferPos_ = 0;
    inputEnded_ = false;
    token_ = Token();
}

// Exceptions end here and become a result code. Text and runs gathered before a failure stay in
// the reader, so the caller has to look at the result.
int RtfReader::Read(CQVFile& input)
{
    Clear();
    input_ = &input;
    int result = kRtfReadOk;
    try {
        for (NextToken(); token_.kind != kEnd; NextToken())
            HandleToken();
    } catch (const RtfTooDeep&) {
        result = kRtfReadTooDeep;
    } catch (...) {
        result = kRtfReadFailed;
    }
    input_ = nullptr;
    buffer_.clear();
    return result;
}

// Next input byte, or -1 at the end. A pushed-back byte comes first; there is room for just one,
// and -1 in that slot means it is empty, so pushing back the end of input does no harm.
int RtfReader::GetChar()
{
    if (pushedBack_ >= 0) {
        const int c = pushedBack_;
        pushedBack_ = -1;
        return c;
    }
    if (bufferPos_ >= buffer_.size()) {
        if (inputEnded_)
            return -1;
        buffer_.resize(kReadChunk);
        const int n = input_->Read(buffer_.data(), int(kReadChunk));
        // A read of zero or fewer bytes empties the buffer and counts as the end; inputEnded_ then
        // keeps the input from being asked again.
        buffer_.resize(n > 0 ? size_t(n) : 0);
        bufferPos_ = 0;
        if (buffer_.empty()) {
            inputEnded_ = true;
            return -1;
        }
    }
    return buffer_[bufferPos_++];
}

void RtfReader::NextToken()
{
    // Starts as kEnd so that the early returns below, at the end of input or after a lone final
    // backslash, report the end.
    token_.kind = kEnd;
    token_.major = token_.minor = 0;
    token_.parameter = kNoParameter;
    token_.hasParameter = false;
    token_.textLength = 0;
    token_.text[0] = 0;

    const int c = GetChar();
    if (c < 0)
        return;
    token_.text[0] = char(c);
    token_.text[1] = 0;
    token_.textLength = 1;
    // A raw tab byte becomes the same token as the tab control word, so both take one path in
    // OnControl.
    if (c == '\t') {
        token_.kind = kControl;
        token_.major = kRtfSpecialChar;
        token_.minor = kRtfTab;
    } else if (c == '{' || c == '}') {
        token_.kind = kGroup;
        token_.major = c == '{' ? kGroupBegin : kGroupEnd;
    } else if (c != '\\') {
        token_.kind = kText;
        token_.major = c;
    } else {
        const int next = GetChar();
        if (next < 0)
            return;
        if (IsLetter(next)) {
            ReadControlWord(next);
        } else if (next == '\'') {
            const int high = GetChar();
            const int highValue = HexValue(high);
            if (highValue < 0) {
                // The byte that is not a hex digit may be a brace or a backslash; it is pushed
                // back so that it is read as a token of its own.
                pushedBack_ = high;
                token_.kind = kUnknownWord;
                return;
            }
            const int low = GetChar();
            const int lowValue = HexValue(low);
            if (lowValue < 0) {
                pushedBack_ = low;
                token_.kind = kUnknownWord;
                return;
            }
            // An escaped byte becomes ordinary text: \'e9 gives 14 * 16 + 9 = 233, which OnText
            // decodes with the font's code page.
            token_.kind = kText;
            token_.major = highValue * 16 + lowValue;
        } else if (next == ':' || next == '{' || next == '}' || next == '\\') {
            // Escaped braces and backslashes are text here and so do not open or close groups.
            token_.kind = kText;
            token_.major = next;
        } else {
            const char symbol = char(next);
            token_.text[0] = symbol;
            if (const RtfControlWord* row = FindRtfControlWord(&symbol, 1)) {
                token_.kind = kControl;
                token_.major = row->major;
                token_.minor = row->minor;
            } else {
                token_.kind = kUnknownWord;
            }
        }
    }
}

// Reads letters, an optional sign and number, and the delimiter. In "\fs24 x" the word is fs, the
// parameter 24, and the space is swallowed.
void RtfReader::ReadControlWord(int first)
{
    int length = 0;
    int c = first;
    // Longer words are cut to the buffer but read to their end.
    while (IsLetter(c)) {
        if (length < kTokenTextSize - 1)
            token_.text[length++] = char(c);
        c = GetChar();
    }
    token_.text[length] = 0;
    token_.textLength = length;

    bool negative = false;
    if (c == '-') {
        negative = true;
        c = GetChar();
    }
    if (c >= '0' && c <= '9') {
        int64_t value = 0;
        while (c >= '0' && c <= '9') {
            // Limiting after each digit keeps the product within int64_t however many digits
            // follow, and the result fits an int with either sign.
            value = std::min<int64_t>(value * 10 + (c - '0'), kParameterLimit);
            c = GetChar();
        }
        token_.parameter = int(negative ? -value : value);
        token_.hasParameter = true;
    }
    // One space belongs to the control word and is dropped; any other byte starts the next token.
    if (c != ' ')
        pushedBack_ = c;

    if (const RtfControlWord* row = FindRtfControlWord(token_.text, length)) {
        token_.kind = kControl;
        token_.major = row->major;
        token_.minor = row->minor;
    } else {
        token_.kind = kUnknownWord;
    }
}

void RtfReader::HandleToken()
{
    switch (token_.kind) {
    case kGroup:
        // A brace or control word between the two bytes of a character drops the waiting lead
        // byte, so it cannot pair with unrelated text.
        leadByte_ = -1;
        if (token_.major == kGroupBegin)
            PushGroup();
        else
            PopGroup();
        break;
    case kText:
        // Line breaks in the source are only layout; a new line in the text comes from the par
        // control word.
        if (token_.major != '\r' && token_.major != '\n')
            OnText(static_cast<unsigned char>(token_.major));
        break;
    case kControl:
        leadByte_ = -1;
        OnControl();
        break;
    default:
        break;
    }
}

// Falls back to 1252 when the font is not in the table or its charset yields no code page.
unsigned RtfReader::CodePageOfFont(int number) const
{
    const RtfReadFont* font = FindFont(number);
    if (!font)
        return 1252;
    const int codePage = CharsetToCodePage(font->charset);
    return codePage > 0 ? unsigned(codePage) : 1252;
}

void RtfReader::OnText(unsigned char byte)
{
    if (byte == 0)
        return;
    if (skipRemaining_ > 0) {
        --skipRemaining_;
        return;
    }
    const unsigned codePage = CodePageOfFont(state_.font);
    char bytes[2];
    int count = 0;
    if (leadByte_ >= 0) {
        bytes[count++] = char(leadByte_);
        leadByte_ = -1;
    } else if (IsDBCSLeadByteEx(codePage, byte)) {
        // Double-byte code pages give one character for two bytes.
        leadByte_ = byte;
        return;
    }
    bytes[count++] = char(byte);
    wchar_t wide[4] = {};
    // Converts one or two bytes at once; a failed conversion returns 0 and appends nothing.
    const int n = MultiByteToWideChar(codePage, 0, bytes, count, wide, 4);
    for (int i = 0; i < n; ++i)
        AppendChar(wide[i]);
}

// Opens a run only when a character arrives, so several formatting words in a row make one run.
// For "a\b bc\b0 d" the text is "abcd" with runs of length 2 and 1, and "a" lies before the first
// run.
void RtfReader::AppendChar(wchar_t c)
{
    if (changed_) {
        RtfCharState run = state_;
        run.length = 1;
        runs_.push_back(run);
        changed_ = false;
    } else if (!runs_.empty()) {
        ++runs_.back().length;
    }
    text_ += c;
}

// Pushes an empty slot; the state is copied into it only if the group changes the formatting. The
// limit is checked before the slot is added.
void RtfReader::PushGroup()
{
    if (int(groups_.size()) >= kRtfMaxGroupDepth)
        throw RtfTooDeep();
    groups_.emplace_back();
}

void RtfReader::PopGroup()
{
    // A pending \u fallback does not reach past its group.
    skipRemaining_ = 0;
    if (groups_.empty())
        return;  // an unmatched "}"
    // Copied out because pop_back destroys the slot.
    const std::optional<RtfCharState> saved = groups_.back();
    groups_.pop_back();
    // Without a saved state, or with an equal one, the current run simply continues past the
    // brace. In "{\b x}y" the states differ, so y starts a new run.
    if (saved && !saved->SameFormat(state_)) {
        state_ = *saved;
        MarkChanged();
    }
}

// Only the first change in a group stores the state; later ones must not overwrite it, or closing
// the group would restore a half-changed state.
void RtfReader::SaveStateForGroup()
{
    if (!groups_.empty() && !groups_.back())
        groups_.back() = state_;
}

// Starts inside a group already pushed, hence depth 1. Inner groups are only counted here, not
// pushed, and the final brace goes through PopGroup so that the stack stays level with the input.
void RtfReader::SkipGroup()
{
    int depth = 1;
    for (NextToken(); token_.kind != kEnd; NextToken()) {
        if (token_.kind != kGroup)
            continue;
        if (token_.major == kGroupBegin) {
            ++depth;
        } else if (--depth == 0) {
            PopGroup();
            return;
        }
    }
}

void RtfReader::OnControl()
{
    const int parameter = token_.parameter;
    const bool has = token_.hasParameter;
    switch (token_.major) {
    case kRtfDefaultFont:
        if (has)
            state_.font = parameter;
        break;
    case kRtfDestination:
        switch (token_.minor) {
        case kRtfPict:
        case kRtfInfo:
        case kRtfStyleSheet:
            SkipGroup();
            break;
        case kRtfFontTbl:
            ReadFontTable();
            break;
        case kRtfColorTbl:
            ReadColorTable();
            break;
        default:
            break;
        }
        break;
    case kRtfSpecialChar:
        switch (token_.minor) {
        case kRtfOptDest:
            SkipGroup();
            break;
        case kRtfPar:
            AppendChar(L'\n');
            break;
        case kRtfTab:
            AppendChar(L'\t');
            break;
        case kRtfNoBrkSpace:
            // Dropping it would join the words on either side.
            AppendChar(L'\u00a0');
            break;
        case kRtfUnicodeSkip:
            // A skip of 0 means that no fallback follows the Unicode characters.
            if (has)
                unicodeSkip_ = std::clamp(parameter, 0, 0xFFFF);
            break;
        // The cast to 16 bits brings negative parameters back into range: -3913 becomes 65536 -
        // 3913 = 61623.
        case kRtfUnicode:
            if (has) {
                // RTF writes code units above 32767 as negative numbers.
                const wchar_t c = wchar_t(static_cast<uint16_t>(parameter));
                if (c != 0)
                    AppendChar(c);
                // Set even when the character was zero and not appended, since its fallback still
                // follows in the input.
                skipRemaining_ = unicodeSkip_;
            }
            break;
        case kRtfLQuote:
        case kRtfRQuote:
        case kRtfLDblQuote:
        case kRtfRDblQuote: {
            static const unsigned char kQuoteBytes[] = {146, 148, 145, 147};  // rquote, rdblquote, lquote, ldblquote
            // The table follows the order of the minors from kRtfRQuote on: kRtfLQuote is 43 - 41
            // = 2 and picks 145. Changing either order means changing both.
            const char byte = char(kQuoteBytes[token_.minor - kRtfRQuote]);
            wchar_t wide[2] = {};
            if (CodePageToChar(static_cast<unsigned char>(byte), wide, CodePageOfFont(state_.font)) == 1)
                AppendChar(wide[0]);
            break;
        }
        default:
            break;
        }
        break;
    case kRtfCharAttr:
        OnCharAttribute();
        break;
    default:
        break;
    }
}

void RtfReader::OnCharAttribute()
{
    // Must come before any change below, so that the group's slot receives the state from before
    // it.
    SaveStateForGroup();
    const int parameter = token_.parameter;
    const bool has = token_.hasParameter;
    // A toggle without a parameter switches on, and only an explicit 0 switches off: \b and \b1
    // set bold, \b0 clears it.
    const bool on = !has || parameter != 0;
    uint32_t& flags = state_.flags;
    switch (token_.minor) {
    case kRtfPlain:
        flags = 0;
        break;
    case kRtfBold: SetFlag(flags, kRtfAttrBold, on); break;
    case kRtfItalic: SetFlag(flags, kRtfAttrItalic, on); break;
    case kRtfStrikeThru: SetFlag(flags, kRtfAttrStrikeOut, on); break;
    case kRtfOutline: SetFlag(flags, kRtfAttrOutline, on); break;
    case kRtfShadow: SetFlag(flags, kRtfAttrShadow, on); break;
    case kRtfSmallCaps: SetFlag(flags, kRtfAttrSmallCaps, on); break;
    case kRtfAllCaps: SetFlag(flags, kRtfAttrAllCaps, on); break;
    case kRtfInvisible: SetFlag(flags, kRtfAttrHidden, on); break;
    case kRtfUnderline: SetFlag(flags, kRtfAttrUnderline, on); break;
    case kRtfWUnderline: SetFlag(flags, kRtfAttrWordUnderline, on); break;
    case kRtfNoUnderline:
        flags &= ~(kRtfAttrUnderline | kRtfAttrWordUnderline);
        break;
    case kRtfFontNum:
        if (has) {
            state_.font = parameter;
            state_.given |= kRtfGivenFont;
        }
        break;
    case kRtfFontSize:
        if (has) {
            // RTF counts font sizes in half points, so \fs24 gives 12 points; an odd value such as
            // 25 rounds down to 12 as well.
            state_.size = std::clamp(parameter / 2, kRtfMinFontSize, kRtfMaxFontSize);
            state_.given |= kRtfGivenSize;
        }
        break;
    case kRtfSuperScript:  // \up0 raises nothing
    case kRtfSuperScrShrink:
        // Superscript and subscript exclude each other, so the opposite flag is cleared before
        // this one is set.
        flags &= ~kRtfAttrSubscript;
        SetFlag(flags, kRtfAttrSuperscript, on);
        break;
    case kRtfSubScript:
    case kRtfSubScrShrink:
        flags &= ~kRtfAttrSuperscript;
        SetFlag(flags, kRtfAttrSubscript, on);
        break;
    case kRtfNoSuperSub:
        flags &= ~(kRtfAttrSuperscript | kRtfAttrSubscript);
        break;
    case kRtfForeColor:
        if (has) {
            // Keeps the index, not the colour itself; FindColor resolves it later.
            state_.color = parameter;
            state_.given |= kRtfGivenColor;
        }
        break;
    default:
        break;
    }
    MarkChanged();
}
