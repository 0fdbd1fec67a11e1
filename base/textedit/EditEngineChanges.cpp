// The changes CQVEditEngine makes to its text: typing, deleting, the typing
// format, character and paragraph formats, and the clipboard.

#include "base/textedit/EditEngine.h"

#include "base/io/QVFile.h"
#include "base/richtext/FontSizes.h"
#include "base/rtf/RtfReader.h"
#include "base/rtf/TextClipboard.h"
#include "base/textlayout/TextObject.h"
#include "base/win/ClipboardSession.h"

#include <algorithm>
#include <string>
#include <vector>

// ---- formats ----

void CQVEditEngine::QueryFormats()
{
    if (!text_)
        return;
    // Both formats are read together for the current selection. The state becomes kFormatQueried
    // whatever it was, so a pending typing format ends here unless the caller restores it, as
    // ApplyParaFormat does.
    charFormat_ = text_->GetCharFormatOfRange(start_.pos, end_.pos, charMask_);
    charFormatState_ = kFormatQueried;
    paraFormat_ = text_->GetParaFormatOfRange(start_.pos, end_.pos, paraMask_);
    paraFormatValid_ = true;
}

// The format is read on the first request and then kept until the cache is invalidated. While a
// typing format is pending it is the answer instead, together with charMask_ as the last query
// left it; typingMask_ has its own getter.
TextCharFormat CQVEditEngine::GetSelectionCharFormat(uint32_t& mask)
{
    if (charFormatState_ == kFormatTyping) {
        mask = charMask_;
        return typingFormat_;
    }
    if (charFormatState_ == kFormatUnknown && text_) {
        charFormat_ = text_->GetCharFormatOfRange(start_.pos, end_.pos, charMask_);
        charFormatState_ = kFormatQueried;
    }
    mask = charMask_;
    return charFormat_;
}

TextParaFormat CQVEditEngine::GetSelectionParaFormat(uint32_t& mask)
{
    if (!paraFormatValid_ && text_) {
        paraFormat_ = text_->GetParaFormatOfRange(start_.pos, end_.pos, paraMask_);
        paraFormatValid_ = true;
    }
    mask = paraMask_;
    return paraFormat_;
}

// The paragraph format is dropped in any case. A pending typing format is not a cached value that
// could be read again, so the function returns before touching it.
void CQVEditEngine::InvalidateFormatCache()
{
    paraFormatValid_ = false;
    if (charFormatState_ == kFormatTyping)
        return;
    charFormatState_ = kFormatUnknown;
    linesValid_ = false;
}

// The first change starts from the format at the caret and later ones add to it, so bold followed
// by a colour leaves both pending. typingMask_ collects just the attributes that were set, which
// lets ApplyTypingFormat leave the others as the text has them.
void CQVEditEngine::SetTypingFormat(const TextCharFormatChange& change)
{
    if (charFormatState_ != kFormatTyping) {
        uint32_t mask = 0;
        // This has to run before the state changes: in the kFormatTyping state
        // GetSelectionCharFormat would hand back typingFormat_ itself, with what an earlier
        // pending format left in it.
        typingFormat_ = GetSelectionCharFormat(mask);
        charFormatState_ = kFormatTyping;
        typingMask_ = 0;
    }
    TextCharFormat& f = typingFormat_;
    if (change.mask & kCharMaskWholeStyle) {
        f.style = change.style;
        typingMask_ |= kCharMaskWholeStyle;
    }
    if (const uint32_t bits = change.mask & kCharMaskStyleBits) {
        // The named bits are cleared and then taken from the change, the others stay: a style of 6
        // with bits 2 and a change.style of 0 becomes 4.
        f.style = uint8_t((f.style & ~bits) | (change.style & bits));
        typingMask_ |= bits;
    }
    if (change.mask & kCharMaskSize) {
        f.size = uint16_t(change.size);
        typingMask_ |= kCharMaskSize;
    }
    // The step is worked out now, from the pending size, and recorded as a plain size. Growing
    // twice therefore moves two steps, and the typed characters get the resulting size instead of
    // a step from their own.
    if (change.mask & kCharMaskStepSize) {
        f.size = uint16_t(change.grow ? GetNextFontSize(f.size) : GetPrevFontSize(f.size));
        typingMask_ |= kCharMaskSize;
    }
    if (change.mask & kCharMaskColor) {
        f.color = change.color;
        typingMask_ |= kCharMaskColor;
    }
    if (change.mask & kCharMaskFont) {
        f.font = change.font;
        typingMask_ |= kCharMaskFont;
    }
    if (change.mask & kCharMaskPosition) {
        // A position above kTextSubscript is out of range and falls back to kTextNormal.
        f.position = change.position > kTextSubscript ? uint8_t(kTextNormal) : change.position;
        typingMask_ |= kCharMaskPosition;
    }
    if (change.mask & kCharMaskSpacing) {
        f.spacing = change.spacing;
        typingMask_ |= kCharMaskSpacing;
    }
}

// Runs after the characters are in the text, because it formats the range [start, start + count)
// that they now occupy.
void CQVEditEngine::ApplyTypingFormat(int start, int count, int charset)
{
    if (charset < 0 && charFormatState_ == kFormatUnknown) {
        uint32_t mask = 0;
        GetSelectionCharFormat(mask);
    }
    // Otherwise the new characters keep the format of the run before them.
    if (charFormatState_ != kFormatTyping)
        return;
    // No charset (-1) is stored as 0; the cast alone would turn it into 255.
    typingFormat_.charset = uint8_t(charset < 0 ? 0 : charset);
    if (typingMask_ == 0)
        return;
    TextCharFormatChange change;
    change.start = start;
    change.end = start + count;
    // All the fields below are filled in, but the mask names just what was set while the format
    // was pending.
    change.mask = typingMask_;
    change.style = typingFormat_.style;
    change.charset = typingFormat_.charset;
    change.size = int16_t(typingFormat_.size);
    change.font = typingFormat_.font;
    change.color = typingFormat_.color;
    change.spacing = typingFormat_.spacing;
    change.position = typingFormat_.position;
    text_->ApplyCharFormat(change);
}

// The layout comes first, because the selection's lines and the content size are taken from it.
// QueryFormats then reads the new formats, and the repaint comes last so that it shows the
// finished state.
void CQVEditEngine::RefreshAfterFormat()
{
    text_->EnsureLayout();
    RefitSelection();
    UpdateScrollRanges(nullptr);
    QueryFormats();
    InvalidateAll();
    UpdateWindow();
}

// On an empty selection nothing in the text changes: the format waits for the next typed
// character, and that counts as success. A range is formatted at once, without the change hooks,
// since the characters stay the same.
bool CQVEditEngine::ApplyCharFormat(const TextCharFormatChange& change)
{
    if (IsReadOnly())
        return false;
    if (IsSelectionEmpty()) {
        SetTypingFormat(change);
        return true;
    }
    // The range is the selection's; what the caller put into start and end is overwritten.
    TextCharFormatChange ranged = change;
    ranged.start = start_.pos;
    ranged.end = end_.pos;
    text_->ApplyCharFormat(ranged);
    RefreshAfterFormat();
    return true;
}

// An empty selection needs no special case here: the caret's paragraph takes the format.
bool CQVEditEngine::ApplyParaFormat(const TextParaFormatChange& change)
{
    if (IsReadOnly())
        return false;
    TextParaFormatChange ranged = change;
    ranged.start = start_.pos;
    ranged.end = end_.pos;
    text_->ApplyParaFormat(ranged);
    // A pending typing format survives: only the text's layout changed.
    const bool typing = charFormatState_ == kFormatTyping;
    // Saved before RefreshAfterFormat, whose QueryFormats sets the state to kFormatQueried.
    // QueryFormats does not write typingMask_, so that needs no copy.
    const TextCharFormat pending = typingFormat_;
    RefreshAfterFormat();
    if (typing) {
        typingFormat_ = pending;
        charFormatState_ = kFormatTyping;
    }
    return true;
}

// ---- changes of the text ----

void CQVEditEngine::BeginChange()
{
}

// Callers pass start_ and end_ themselves as from and to, so nothing before OnTextReplaced may
// move the selection. text_ is used unchecked: each caller has tested IsReadOnly first, which must
// therefore also hold when no text is attached.
void CQVEditEngine::ReplaceBracketed(const TextCaretPos& from, const TextCaretPos& to, const wchar_t* chars,
                                     int count, int charset, bool typingFormat)
{
    BeginChange();
    SuspendCaret();
    text_->ReplaceRange(chars, count, from.pos, to.pos);
    // The format goes on before OnTextReplaced, so that the relayout there measures the new
    // characters in their final format.
    if (typingFormat)
        ApplyTypingFormat(from.pos, count, charset);
    ResumeCaret();
    OnTextReplaced(from.pos, from.line, to, count);
}

void CQVEditEngine::OnChar(wchar_t character)
{
    if (IsReadOnly())
        return;
    // Control characters (Ctrl+Backspace sends 127) are not text.
    if ((character < 32 && character != L'\r' && character != L'\t') || character == 127)
        return;
    // Reading the format now, while the selection still fits the text, also spares
    // ApplyTypingFormat the query after the replacement.
    if (character < 256 && charFormatState_ == kFormatUnknown) {
        uint32_t mask = 0;
        GetSelectionCharFormat(mask);
    }
    // Converted after the filter above, which would refuse a line feed (10) as a control
    // character.
    if (character == L'\r')
        character = L'\n';
    ReplaceBracketed(start_, end_, &character, 1, -1, true);
}

// A count of 0 over a selection deletes it; over an empty selection it does nothing and calls no
// hook. Unlike OnChar this does not filter control characters, so the paste functions remove
// carriage returns beforehand.
void CQVEditEngine::InsertText(const wchar_t* chars, int count, int charset)
{
    if (IsReadOnly() || count < 0 || (count == 0 && IsSelectionEmpty()))
        return;
    ReplaceBracketed(start_, end_, chars, count, charset, true);
}

void CQVEditEngine::DeleteForward()
{
    if (IsReadOnly())
        return;
    if (!IsSelectionEmpty()) {
        DeleteSelection();
        return;
    }
    if (end_.pos >= TextLength())
        return;
    // The caret stays and the end moves one on: at 2 the range is [2, 3), reported to
    // OnTextReplaced as 2, 3 and 0.
    ReplaceBracketed(start_, PosWithLine(end_.pos + 1, true), nullptr, 0, -1, false);
}

void CQVEditEngine::DeleteBackward()
{
    if (IsReadOnly())
        return;
    if (!IsSelectionEmpty()) {
        DeleteSelection();
        return;
    }
    if (start_.pos <= 0)
        return;
    // The new start gets its own line, which may be the one above: in "abc\nde" a backspace at 4
    // removes the line feed at 3 and joins the lines. OnTextReplaced needs that line to find where
    // repainting begins.
    ReplaceBracketed(PosWithLine(start_.pos - 1, false), start_, nullptr, 0, -1, false);
}

bool CQVEditEngine::DeleteSelection()
{
    if (IsReadOnly() || IsSelectionEmpty())
        return false;
    ReplaceBracketed(start_, end_, nullptr, 0, -1, false);
    return true;
}

void CQVEditEngine::OnTextReplaced(int start, int startLine, const TextCaretPos& oldEnd, int newLength)
{
    if (!text_)
        return;
    DoubleRect oldArea, newArea, area;
    text_->RelayoutAfterReplace(start, oldEnd.pos, newLength, oldArea, newArea);
    // The old area is included so that what was drawn there before the change is painted over when
    // the text shrinks.
    area.Union(oldArea, newArea);
    // The relayout takes the whole paragraph, but only the lines from the one
    // before the edit on can change: a line's break depends on its own words
    // and the first word after it.
    const TextLines& lines = text_->GetLines();
    const int firstChanged = std::min(startLine, lines.LineOfPos(start, false)) - 1;
    if (firstChanged > 0 && firstChanged < lines.GetCount())
        area.top = std::max(area.top, lines[firstChanged].y);

    prevStart_ = start_;
    prevEnd_ = end_;
    // One line for both ends, so the caret is drawn where it stands.
    const TextCaretPos caret = PosWithLine(start + newLength, false);
    // oldEnd may be a reference to end_, so it must not be read from here on.
    start_ = end_ = anchor_ = caret;
    linesValid_ = true;

    // One device pixel in text units, 0.5 at a scale of 2. The area loses the scroll position and
    // grows by one pixel at the sides and two above and below: at scale 1 and a scroll position of
    // 30, 40 to 80 becomes 8 to 52.
    const double pixel = 1 / mapping_.scale;
    area.left -= GetScrollX() + pixel;
    area.right -= GetScrollX() - pixel;
    area.top -= GetScrollY() + 2 * pixel;
    area.bottom -= GetScrollY() - 2 * pixel;
    InvalidateTextRect(area);

    // The scroll ranges must know the new content height before UpdateSelection scrolls the caret
    // into view.
    UpdateScrollRanges(nullptr);
    UpdateSelection(nullptr, nullptr, false, true);
    UpdateWindow();
}

// ---- the clipboard ----

bool CQVEditEngine::CanCut() const
{
    return !IsReadOnly() && !IsSelectionEmpty();
}

// A yes means that a form is on offer; the paste can still fail when its data is empty or cannot
// be read.
bool CQVEditEngine::CanPaste() const
{
    return !IsReadOnly() && (ClipboardHasFormat(GetRtfClipboardFormat()) || ClipboardHasFormat(CF_UNICODETEXT) ||
                             ClipboardHasFormat(CF_TEXT));
}

bool CQVEditEngine::Copy()
{
    // Tested before the clipboard is opened, so that copying nothing leaves its contents alone.
    if (!text_ || IsSelectionEmpty())
        return false;
    HWND owner = GetOwnerWindow();
    ClipboardSession clipboard;
    if (!owner || !clipboard.Open(owner))
        return false;
    // All three forms or a failure: a copy that lost its formatting is not reported as done.
    bool copied = clipboard.Empty();
    copied = copied && CopyTextAsRtf(clipboard, *text_, start_.pos, end_.pos);
    copied = copied && CopyTextAsUnicode(clipboard, *text_, start_.pos, end_.pos);
    copied = copied && CopyTextAsAnsi(clipboard, *text_, start_.pos, end_.pos);
    // Close stands first so that it runs even when a form could not be copied.
    return clipboard.Close() && copied;
}

// Read-only is tested before Copy, so a refused cut does not replace the clipboard's contents.
// Nothing is deleted unless the copy succeeded in all its forms.
bool CQVEditEngine::Cut()
{
    if (IsReadOnly() || !Copy())
        return false;
    return DeleteSelection();
}

// A form that is absent or fails passes the turn to the next, from the richest to the plainest.
bool CQVEditEngine::Paste()
{
    if (IsReadOnly())
        return false;
    return PasteRtf() || PasteUnicode() || PasteAnsi();
}

bool CQVEditEngine::PasteRtf()
{
    const UINT format = GetRtfClipboardFormat();
    if (IsReadOnly() || !ClipboardHasFormat(format))
        return false;
    // The data is copied out in a scope of its own, so that the session is over before the RTF is
    // read and the text changed.
    std::vector<char> bytes;
    {
        ClipboardSession clipboard;
        if (!clipboard.Open(GetOwnerWindow()))
            return false;
        bytes.resize(clipboard.GetDataSize(format));
        if (bytes.empty() || !clipboard.GetData(format, bytes.data(), bytes.size()))
            return false;
    }
    // Read once before the change begins, so that RTF that cannot be read
    // opens no change it would not close.
    {
        RtfReader reader;
        CQVMemFile input(bytes.data(), int(bytes.size()));
        if (reader.Read(input) != kRtfReadOk)
            return false;
    }
    // Copies, because OnTextReplaced moves start_ and end_ while it still holds the old range.
    const TextCaretPos from = start_, to = end_;
    BeginChange();
    SuspendCaret();
    const RtfInsertResult inserted = InsertRtf(bytes.data(), bytes.size(), *text_, from.pos, to.pos);
    ResumeCaret();
    // If the insertion fails after all, the range is reported with its old length, so the change
    // that was begun is still closed.
    OnTextReplaced(from.pos, from.line, to, inserted.read ? inserted.length : to.pos - from.pos);
    return inserted.read && inserted.length != 0;
}

bool CQVEditEngine::PasteUnicode()
{
    if (IsReadOnly() || !ClipboardHasFormat(CF_UNICODETEXT))
        return false;
    std::wstring text;
    {
        ClipboardSession clipboard;
        if (!clipboard.Open(GetOwnerWindow()) || !clipboard.GetUnicodeText(text))
            return false;
    }
    // The text keeps a bare line feed for a line end, so "wi\r\nde" goes in as "wi\nde". If
    // nothing is left, false lets Paste try the next form.
    RemoveCarriageReturns(text);
    if (text.empty())
        return false;
    InsertText(text.data(), int(text.size()));
    return true;
}

bool CQVEditEngine::PasteAnsi()
{
    if (IsReadOnly() || !ClipboardHasFormat(CF_TEXT))
        return false;
    std::wstring text;
    // Stays -1, none given, unless GetAnsiText sets it. InsertText hands it on to
    // ApplyTypingFormat, which uses it when a typing format is pending.
    int charset = -1;
    {
        ClipboardSession clipboard;
        if (!clipboard.Open(GetOwnerWindow()) || !clipboard.GetAnsiText(text, &charset))
            return false;
    }
    RemoveCarriageReturns(text);
    if (text.empty())
        return false;
    InsertText(text.data(), int(text.size()), charset);
    return true;
}
