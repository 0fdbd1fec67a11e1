#pragma once
// CQVEditEngine: the editing logic over one laid-out rich text, apart from
// any window: the selection with its lines and anchor, caret moves, typing,
// deleting, formatting, the clipboard, mouse selection, scrolling the caret
// into view and painting the selection and the caret. What needs a window
// (invalidating, scrolling, the capture, a drawing surface) is left to the
// pure virtual operations, which the text panel implements.
//
// Positions run from 0 to the text length. Each is kept with its line,
// because the end of a wrapped line and the start of the next line are the
// same position.

#include "base/graphics/Color.h"
#include "base/graphics/Geometry.h"
#include "base/richtext/TextFormats.h"
#include "base/textlayout/TextViewMapping.h"

#include <windows.h>

#include <utility>
#include <vector>

class CQVTextObject;
class IQVGraphics;

struct TextCaretPos {
    int pos = 0;
    int line = 0;

    friend bool operator==(const TextCaretPos&, const TextCaretPos&) = default;
};

class CQVEditEngine {
public:
    // Drawing colours.
    static QVColor SelectionColor() { return QVColor::FromArgb(255, 182, 232, 252); }
    static QVColor CaretColor() { return QVColor::FromArgb(255, 32, 32, 32); }

    CQVEditEngine();
    virtual ~CQVEditEngine() = default;
    CQVEditEngine(const CQVEditEngine&) = delete;
    CQVEditEngine& operator=(const CQVEditEngine&) = delete;

    // ---- editing mode ----

    // Editing on; a text other than the current one is attached first.
    virtual void BeginEdit(CQVTextObject* text);
    // Editing off; the text is dropped.
    virtual void EndEdit();

    // ---- the window side ----

    // Fills a device rectangle of the background (and what lies under the text).
    virtual void PaintBackground(IQVGraphics& graphics, const RECT& deviceRect) = 0;
    virtual void OnMouseMoveHook(double x, double y) = 0;
    // A surface on the window, released with ReleaseGraphics.
    virtual IQVGraphics* CreateGraphics() = 0;
    virtual void ReleaseGraphics(IQVGraphics* graphics) = 0;
    // textRect null: everything.
    virtual void InvalidateAndUpdate(const DoubleRect* textRect) = 0;
    // Makes the text's frame the window's area.
    virtual void FitFrameToWindow(int reserved, bool relayout) = 0;
    // last -1: the last line.
    virtual void InvalidateLines(int first, int last) = 0;
    virtual void InvalidateAll() = 0;
    // In text units, relative to the frame, the scroll position already taken off.
    virtual void InvalidateTextRect(const DoubleRect& rect) = 0;
    virtual void InvalidateDeviceRect(const RECT& rect) = 0;
    // Paints what is invalid now.
    virtual void UpdateWindow() = 0;
    // Text units. Sets what differs, invalidates everything and, with
    // update, paints.
    virtual void ScrollTo(double x, double y, bool update);
    virtual double GetScrollY() = 0;
    virtual double GetScrollX() = 0;
    virtual void SetScrollY(double y) = 0;
    virtual void SetScrollX(double x) = 0;
    // content null: the text's content bounds. Both sizes go to SetScrollRanges in device units.
    virtual void UpdateScrollRanges(const DoubleRect* content);
    virtual void SetScrollRanges(SIZE frame, SIZE content) = 0;
    virtual void GetScrollBars(bool& horizontal, bool& vertical) = 0;
    virtual void CaptureMouse() = 0;
    virtual void ReleaseMouse() = 0;
    // Device rectangles of [from, to) (one caret-wide rectangle for an
    // empty range), the scroll position taken off.
    virtual void GetSelectionRects(std::vector<RECT>& rects, const TextCaretPos& from, const TextCaretPos& to);
    void GetSelectionRects(std::vector<RECT>& rects) { GetSelectionRects(rects, start_, end_); }
    virtual void InvalidateSelection();
    virtual void InvalidateRects(const std::vector<RECT>& rects);
    // The clipboard's owner; null: no clipboard.
    virtual HWND GetOwnerWindow() = 0;
    virtual QVColor GetBackColor();
    virtual void SuspendCaret();
    virtual void ResumeCaret();
    // Called before every change of the text.
    virtual void BeginChange();
    // Called after every change of the text: [start, oldEnd) became
    // newLength characters. Lays the touched lines out again, repaints them
    // and leaves the caret after the new text.
    virtual void OnTextReplaced(int start, int startLine, const TextCaretPos& oldEnd, int newLength);

    // ---- text and selection ----

    // Ends editing first; the selection goes to the start.
    void AttachText(CQVTextObject* text);
    CQVTextObject* GetTextObject() const { return text_; }
    bool IsEditing() const { return editing_; }
    bool IsReadOnly() const;

    // end -1: the text's end. Both are clamped; show scrolls it into view.
    void SetSelection(int start, int end, bool show = true);
    void SelectAll();
    const TextCaretPos& GetSelectionStart() const { return start_; }
    const TextCaretPos& GetSelectionEnd() const { return end_; }
    const TextCaretPos& GetAnchor() const { return anchor_; }
    bool IsSelectionEmpty() const { return start_.pos == end_.pos; }
    // The end that moves when the selection is extended.
    TextCaretPos GetActiveEnd() const { return anchor_.pos == start_.pos ? end_ : start_; }

    // A point in the text's layout units (relative to its frame) to a
    // position and its line. With afterMark clear, a point beyond a line's
    // line feed gives the position before it. Needs a text.
    std::pair<int, int> PositionFromPoint(double x, double y, bool afterMark) const;

    bool CanCut() const;
    bool CanPaste() const;

    // ---- formats ----

    TextCharFormat GetSelectionCharFormat(uint32_t& mask);
    TextParaFormat GetSelectionParaFormat(uint32_t& mask);
    // True while a format set on the caret waits for the next typed character.
    bool HasTypingFormat() const { return charFormatState_ == kFormatTyping; }
    uint32_t GetTypingMask() const { return typingMask_; }
    void InvalidateFormatCache();
    bool ApplyCharFormat(const TextCharFormatChange& change);
    bool ApplyParaFormat(const TextParaFormatChange& change);

    // ---- changes ----

    void OnChar(wchar_t character);
    // charset -1: none given.
    void InsertText(const wchar_t* chars, int count, int charset = -1);
    void DeleteForward();
    void DeleteBackward();
    bool DeleteSelection();
    bool Copy();
    bool Cut();
    bool Paste();
    bool PasteRtf();
    bool PasteUnicode();
    bool PasteAnsi();

    // ---- caret moves; extend moves the active end and keeps the anchor ----

    void MoveLeft(bool extend);
    void MoveRight(bool extend);
    void MoveUp(bool extend);
    void MoveDown(bool extend);
    void MoveLineStart(bool extend);
    void MoveLineEnd(bool extend);
    void MoveTextStart(bool extend);
    void MoveTextEnd(bool extend);
    void MoveWordLeft(bool extend);
    void MoveWordRight(bool extend);

    // ---- mouse; points in text units with the scroll position added ----

    void OnMouseDown(double x, double y);
    void OnMouseMove(double x, double y);
    void OnMouseUp();
    void SelectWordAtCaret();
    bool IsMouseSelecting() const { return mouseSelecting_; }

    // ---- painting ----

    void Paint(const TextViewMapping& mapping, const DoubleRect* clip);
    void PaintSelectionOrCaret(const TextCaretPos& from, const TextCaretPos& to, IQVGraphics& graphics);
    void DrawSelection(const std::vector<RECT>& rects, IQVGraphics& graphics);
    // Drawn where the text is drawn: in content coordinates, without the scroll position.
    void DrawCaret(IQVGraphics& graphics);
    void OnBlinkTick();
    bool IsCaretHidden() const { return caretHidden_; }
    // Only the window with the keyboard focus shows a caret: away, the
    // caret is neither drawn nor blinks (the selection stays).
    void SetCaretAway(bool away);
    bool IsCaretAway() const { return caretAway_; }
    bool IsCaretSuspended() const { return caretSuspended_; }
    void EnsureCaretVisible();

    const TextViewMapping& GetMapping() const { return mapping_; }

protected:
    // The selection becomes [from, to); an empty one moves the anchor there.
    void SetSelectionRaw(const TextCaretPos& from, const TextCaretPos& to, bool scroll);
    // oldFrom and oldTo null: no old selection to repaint.
    void UpdateSelection(const TextCaretPos* oldFrom, const TextCaretPos* oldTo, bool repaintCurrent, bool scroll);
    // The selection becomes the range between the anchor and point.
    void ExtendTo(const TextCaretPos& point, bool scroll);
    // After the text or its layout changed from outside: the selection kept
    // inside the text and its lines recomputed.
    void RefitSelection();
    // A point of the mouse (text units, scroll added) to a position.
    TextCaretPos HitTest(double x, double y, bool afterMark) const;
    TextCaretPos PosWithLine(int pos, bool inclusive) const;

    TextViewMapping mapping_;  // the screen's scale, no offsets

private:
    enum FormatState { kFormatUnknown, kFormatQueried, kFormatTyping };

    void ResetState();
    void QueryFormats();
    void SetTypingFormat(const TextCharFormatChange& change);
    void ApplyTypingFormat(int start, int count, int charset);
    // Replaces [from, to) of the text by count characters, bracketed by the hooks.
    void ReplaceBracketed(const TextCaretPos& from, const TextCaretPos& to, const wchar_t* chars, int count,
                          int charset, bool typingFormat);
    void CollapseTo(const TextCaretPos& p);
    // The device rectangle of the caret at p, scrollY taken off.
    RECT CaretRect(const TextCaretPos& p, double scrollY) const;
    // Repaints after a format change that kept the text.
    void RefreshAfterFormat();
    int TextLength() const;
    int PrevWordStartOf(int pos) const;
    int NextWordEndOf(int pos) const;

    bool caretSuspended_ = false;
    TextCaretPos start_;
    TextCaretPos end_;
    TextCaretPos prevStart_;
    TextCaretPos prevEnd_;
    TextCaretPos anchor_;
    bool caretHidden_ = false;
    bool caretAway_ = false;
    bool linesValid_ = true;
    bool mouseSelecting_ = false;
    uint32_t charMask_ = 0;
    uint32_t typingMask_ = 0;
    uint32_t paraMask_ = 0;
    TextCharFormat typingFormat_;
    // Copies, not pointers into the runs: a format change replaces the runs.
    TextCharFormat charFormat_;
    TextParaFormat paraFormat_;
    FormatState charFormatState_ = kFormatUnknown;
    bool paraFormatValid_ = false;
    CQVTextObject* text_ = nullptr;  // not owned
    bool editing_ = false;
};
