/*
 * Shows a rich text in a panel window and edits it after the first left click. Window messages
 * become calls on the editing engine, and the engine calls back into the same object to
 * invalidate, scroll, capture the mouse and get a drawing surface. The engine counts in text units
 * and Windows in pixels, so values are multiplied or divided by mapping_.scale on the way across.
 * One timer both blinks the caret and drives auto-scroll; StartCaretTimer is called again whenever
 * focus or mouse selection changes. Showing or hiding the scroll bar can re-enter through OnSize,
 * so layout, selection and scroll range are always brought up to date in that order.
 */
#include "framework/textpanel/TextPanel.h"

#include "base/graphics/BitmapHolder.h"
#include "base/graphics/DrawStyles.h"
#include "base/graphics/GdiPlusDraw.h"
#include "framework/textpanel/res/TextPanelResource.h"
#include "base/textlayout/TextObject.h"

#include "classlib/Module.h"

#include <algorithm>

// Supplies the run-time class that DYNAMIC_DOWNCAST in IsBlinkTick tests against.
IMPLEMENT_DYNAMIC(CQVTextPanel, CQVPanel)

BEGIN_MESSAGE_MAP(CQVTextPanel, CQVPanel)
    ON_WM_CHAR()
    ON_WM_TIMER()
    ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
END_MESSAGE_MAP()

namespace {

// Any lets one row serve both shift states. The movement rows then receive the state as extend, so
// Shift+Left selects where Left only moves.
enum class ShiftRule : uint8_t { Any, Without, With };

// A row with a null action still counts as found: the key is consumed and goes no further.
struct KeyBinding {
    UINT key;
    bool ctrl;
    ShiftRule shift;
    void (*action)(CQVEditEngine& engine, bool extend);  // null: handled by doing nothing
};

// The first matching row wins, so rows for one key must not overlap in ctrl and shift. A
// combination without a row, such as Ctrl+Up or Ctrl+Shift+C, is left to the framework.
const KeyBinding kKeyTable[] = {
    {VK_BACK, false, ShiftRule::Any, [](CQVEditEngine& e, bool) { e.DeleteBackward(); }},
    {VK_BACK, true, ShiftRule::Without, nullptr},
    {VK_DELETE, false, ShiftRule::Without, [](CQVEditEngine& e, bool) { e.DeleteForward(); }},
    {VK_DELETE, false, ShiftRule::With, [](CQVEditEngine& e, bool) { e.Cut(); }},
    {VK_DELETE, true, ShiftRule::Without, nullptr},
    {VK_INSERT, false, ShiftRule::With, [](CQVEditEngine& e, bool) { e.Paste(); }},
    {VK_INSERT, true, ShiftRule::Without, [](CQVEditEngine& e, bool) { e.Copy(); }},
    {VK_LEFT, false, ShiftRule::Any, [](CQVEditEngine& e, bool x) { e.MoveLeft(x); }},
    {VK_LEFT, true, ShiftRule::Any, [](CQVEditEngine& e, bool x) { e.MoveWordLeft(x); }},
    {VK_RIGHT, false, ShiftRule::Any, [](CQVEditEngine& e, bool x) { e.MoveRight(x); }},
    {VK_RIGHT, true, ShiftRule::Any, [](CQVEditEngine& e, bool x) { e.MoveWordRight(x); }},
    {VK_UP, false, ShiftRule::Any, [](CQVEditEngine& e, bool x) { e.MoveUp(x); }},
    {VK_DOWN, false, ShiftRule::Any, [](CQVEditEngine& e, bool x) { e.MoveDown(x); }},
    {VK_HOME, false, ShiftRule::Any, [](CQVEditEngine& e, bool x) { e.MoveLineStart(x); }},
    {VK_HOME, true, ShiftRule::Any, [](CQVEditEngine& e, bool x) { e.MoveTextStart(x); }},
    {VK_END, false, ShiftRule::Any, [](CQVEditEngine& e, bool x) { e.MoveLineEnd(x); }},
    {VK_END, true, ShiftRule::Any, [](CQVEditEngine& e, bool x) { e.MoveTextEnd(x); }},
    {'C', true, ShiftRule::Without, [](CQVEditEngine& e, bool) { e.Copy(); }},
    {'A', true, ShiftRule::Without, [](CQVEditEngine& e, bool) { e.SelectAll(); }},
    {'V', true, ShiftRule::Without, [](CQVEditEngine& e, bool) { e.Paste(); }},
    {'X', true, ShiftRule::Without, [](CQVEditEngine& e, bool) { e.Cut(); }},
};

const KeyBinding* FindKeyBinding(UINT key, bool ctrl, bool shift)
{
    for (const KeyBinding& binding : kKeyTable) {
        if (binding.key != key || binding.ctrl != ctrl)
            continue;
        // For Shift+Delete the Without row gives false == true and is passed over; the With row
        // gives true == true and yields Cut.
        if (binding.shift == ShiftRule::Any || (binding.shift == ShiftRule::With) == shift)
            return &binding;
    }
    return nullptr;
}

// Ignores the modifiers, so true only means that some combination is bound: 'C' passes here
// although plain C has no row. IsTableKey has to confirm the match.
bool AnyBindingOf(UINT key)
{
    for (const KeyBinding& binding : kKeyTable) {
        if (binding.key == key)
            return true;
    }
    return false;
}

// The cursor made from the image of resource 926; the system's text cursor
// when the program lacks it. It lives as long as the window class.
HCURSOR LoadTextCursor()
{
    if (HCURSOR cursor = AfxLoadCursorImage(IDC_QV_TEXT_PANEL))
        return cursor;
    return ::LoadCursorW(nullptr, IDC_IBEAM);
}

void RegisterTextPanelClass()
{
    WNDCLASSW wc{};
    // Without CS_DBLCLKS Windows would send a second plain press instead of a double-click
    // message, and OnLButtonDblClk would not be reached.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = LoadTextCursor();
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = CQVTextPanel::kClassName;
    AfxRegisterClass(&wc);
}

}  // namespace

CQVTextPanel::CQVTextPanel() = default;

// Defined here because the header only forward-declares CQVBitmapHolder, and deleting hint_ needs
// the complete type.
CQVTextPanel::~CQVTextPanel()
{
    hint_.reset();
}

BOOL CQVTextPanel::Create(DWORD style, const RECT& rect, CWnd* pParent, UINT id)
{
    static bool registered = false;
    if (!registered) {
        RegisterTextPanelClass();
        registered = true;
    }
    return CreatePanel(kClassName, style, rect, pParent, id);
}

// The picture is loaded aside and moved in only on success, so a failed load keeps the former
// hint. Nothing is invalidated: a new hint appears with the next paint.
bool CQVTextPanel::SetHintBitmap(UINT resourceId)
{
    auto hint = std::make_unique<CQVBitmapHolder>();
    if (!hint->LoadFromResource(resourceId))
        return false;
    hint_ = std::move(hint);
    return true;
}

bool CQVTextPanel::ShowsHint() const
{
    // A panel without a text object counts as empty and shows its hint too.
    const CQVTextObject* text = GetTextObject();
    return hint_ && hint_->IsValid() && !IsEditing() && (!text || text->GetLength() == 0);
}

void CQVTextPanel::EnterEditing()
{
    if (CQVTextObject* text = GetTextObject())
        BeginEdit(text);
}

void CQVTextPanel::RefreshText()
{
    CQVTextObject* text = GetTextObject();
    if (!text)
        return;
    // Layout comes first because the later steps depend on line positions. The selection is then
    // refitted to a text that may have become shorter, and the range is set before the caret is
    // brought into view, since ScrollTo does nothing without a bar and cannot pass the bar's
    // range.
    text->Relayout();
    RefitSelection();
    UpdateScrollRanges(nullptr);
    EnsureCaretVisible();
    InvalidateAll();
    UpdateWindow();
}

void CQVTextPanel::StartCaretTimer()
{
    // A mouse selection keeps the timer wanted even without the focus, since auto-scroll depends
    // on it.
    const bool wanted = m_hWnd && IsEditing() && (::GetFocus() == m_hWnd || IsMouseSelecting());
    const UINT period = IsMouseSelecting() ? kCaretTimerPeriod : kBlinkPeriod;
    // A timer already running at the right period is left alone, because setting it again would
    // restart its countdown. A press during blinking asks for 50 instead of 500, so the old timer
    // is stopped and a new one set.
    if (wanted && timerId_ && timerPeriod_ == period)
        return;
    StopCaretTimer();
    if (!wanted)
        return;
    timerId_ = ::SetTimer(m_hWnd, kCaretTimerId, period, nullptr);
    timerPeriod_ = period;
}

bool CQVTextPanel::IsBlinkTick(const MSG& msg)
{
    if (msg.message != WM_TIMER || msg.wParam != kCaretTimerId || !msg.hwnd)
        return false;
    // Other windows may use the same timer id, so the window must also be a CQVTextPanel.
    // FromHandlePermanent makes no temporary object for a foreign handle. At the auto-scroll
    // period the answer is false, as such a tick can change the selection.
    const auto* panel = DYNAMIC_DOWNCAST(CQVTextPanel, CWnd::FromHandlePermanent(msg.hwnd));
    return panel && panel->GetCaretTimerPeriod() == kBlinkPeriod;
}

void CQVTextPanel::StopCaretTimer()
{
    if (timerId_ && m_hWnd)
        ::KillTimer(m_hWnd, timerId_);
    // Cleared even when the window is gone, so that a later StartCaretTimer does not take the old
    // timer for a running one.
    timerId_ = 0;
    timerPeriod_ = 0;
}

// ---- editing mode ----

void CQVTextPanel::BeginEdit(CQVTextObject* text)
{
    // The engine goes first, because StartCaretTimer asks IsEditing().
    CQVEditEngine::BeginEdit(text);
    // Editing may begin while another window has the focus; the caret then stays away until
    // OnSetFocus.
    SetCaretAway(m_hWnd && ::GetFocus() != m_hWnd);
    StartCaretTimer();
}

void CQVTextPanel::OnSetFocus()
{
    SetCaretAway(false);
    StartCaretTimer();
}

void CQVTextPanel::OnKillFocus()
{
    // Another window (another report's, a dialog) has the keys now: no caret
    // blinks here.
    SetCaretAway(true);
    // Despite its name, this call stops the timer once the focus has gone, unless a mouse
    // selection still needs it.
    StartCaretTimer();
}

void CQVTextPanel::EndEdit()
{
    StopCaretTimer();
    // The invalidation comes before the base call, which drops the text and selection it is worked
    // out from.
    InvalidateSelection();
    const CQVTextObject* text = GetTextObject();
    // An empty text gets its hint back once editing has ended, so the whole client must be painted
    // again.
    if (hint_ && (!text || text->GetLength() == 0))
        InvalidateAll();
    CQVEditEngine::EndEdit();
}

// ---- keys and characters ----

bool CQVTextPanel::IsTableKey(UINT key, bool ctrl, bool shift)
{
    return FindKeyBinding(key, ctrl, shift) != nullptr;
}

bool CQVTextPanel::OnKeyCommand(UINT key, bool ctrl, bool shift)
{
    if (!IsEditing() || !GetTextObject())
        return false;
    const KeyBinding* binding = FindKeyBinding(key, ctrl, shift);
    if (!binding)
        return false;
    // shift serves twice: it helped to choose the row and now tells a movement whether to extend
    // the selection.
    if (binding->action)
        binding->action(*this, shift);
    return true;
}

bool CQVTextPanel::OnKeyDown(const PanelKeyInfo& key)
{
    return OnKeyCommand(key.nKey, key.bCtrl, key.bShift);
}

BOOL CQVTextPanel::PreTranslateMessage(MSG* pMsg)
{
    // The key table's keys go to the panel before the frame's accelerators
    // can take them (Ctrl+Left and Ctrl+Right also move between sections).
    // Modifiers are read only for a key the table has: most keys typed are not.
    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd && IsEditing() && GetTextObject() &&
        AnyBindingOf(UINT(pMsg->wParam))) {
        const PanelKeyInfo key = KeyInfo(UINT(pMsg->wParam));
        if (IsTableKey(key.nKey, key.bCtrl, key.bShift)) {
            ::DispatchMessageW(pMsg);
            // The message was dispatched directly and TRUE ends its handling, so TranslateMessage
            // never sees it. Otherwise Backspace would also arrive in OnChar as character 8.
            return TRUE;
        }
    }
    return CQVPanel::PreTranslateMessage(pMsg);
}

void CQVTextPanel::OnChar(UINT nChar, UINT, UINT)
{
    if (IsEditing() && GetTextObject())
        CQVEditEngine::OnChar(wchar_t(nChar));
    Default();
}

LRESULT CQVTextPanel::OnGetTextLength(WPARAM, LPARAM)
{
    const CQVTextObject* text = GetTextObject();
    return text ? text->GetLength() : 0;
}

// ---- timer ----

void CQVTextPanel::OnTimer(UINT_PTR nIDEvent)
{
    // The caret toggles only at the blink period; at 50 ms it would flicker. AutoScroll checks for
    // itself whether a mouse selection is under way.
    if (nIDEvent == kCaretTimerId && timerPeriod_ == kBlinkPeriod)
        OnBlinkTick();
    AutoScroll();
}

void CQVTextPanel::AutoScroll()
{
    CQVTextObject* text = GetTextObject();
    if (!text || !IsMouseSelecting() || !(GetStyle() & WS_VSCROLL))
        return;
    POINT cursor;
    if (!::GetCursorPos(&cursor) || !::ScreenToClient(m_hWnd, &cursor))
        return;
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    // With the cursor inside the client, ordinary mouse moves extend the selection.
    if (client.PtInRect(cursor))
        return;

    const double scale = mapping_.scale;
    SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    ::GetScrollInfo(m_hWnd, SB_VERT, &info);
    // The bar counts in pixels, so the result is divided by the scale: a range of 1000 and a page
    // of 300 at scale 2 give 350 text units.
    const double largest = std::max(0, info.nMax - int(info.nPage)) / scale;
    const double current = GetScrollY();
    double target = current;
    // Each tick scrolls by half the cursor's distance from the edge, so 40 pixels outside moves
    // 20. The halving is in whole pixels: a distance of 1 gives 0 and does not scroll.
    if (cursor.y < client.top)
        target = std::max(0.0, current - ((client.top - cursor.y) / 2) / scale);
    else if (cursor.y >= client.bottom)
        target = std::min(largest, current + ((cursor.y - client.bottom) / 2) / scale);
    // Also taken when the cursor is only to the left or right of the client, which leaves target
    // unchanged.
    if (target == current)
        return;

    // Kept before the selection changes, to know later which lines had the old highlight.
    const TextCaretPos oldActive = GetActiveEnd();
    // The hit test uses the position about to be scrolled to, because the bar has not moved yet.
    // ScrollTo is then told not to update, so that the scrolled text and the new selection are
    // painted together.
    const TextCaretPos hit = HitTest(cursor.x / scale, cursor.y / scale + target, true);
    ScrollTo(0, target, false);
    const TextCaretPos anchor = GetAnchor();
    if (hit.pos < anchor.pos)
        SetSelectionRaw(hit, anchor, false);
    else
        SetSelectionRaw(anchor, hit, false);
    InvalidateLines(std::min(oldActive.line, hit.line), std::max(oldActive.line, hit.line));
    UpdateWindow();
}

// ---- mouse ----

void CQVTextPanel::ClientToText(CPoint point, double& x, double& y)
{
    x = point.x / mapping_.scale;
    // GetScrollY is already in text units. At scale 1.5, a click at pixel 30 with the bar at 60
    // gives 20 + 40 = 60.
    y = point.y / mapping_.scale + GetScrollY();
}

bool CQVTextPanel::OnLButtonDown(CPoint point)
{
    ::SetCapture(m_hWnd);
    ::SetFocus(m_hWnd);
    if (listener_)
        listener_->OnTextPanelActivated(listenerValue_);
    if (!IsEditing()) {
        // Asked before EnterEditing, since ShowsHint is false once editing has begun.
        const bool hinted = ShowsHint();
        EnterEditing();
        if (hinted)
            InvalidateAll();
    }
    double x = 0, y = 0;
    ClientToText(point, x, y);
    OnMouseDown(x, y);
    // The press may have started a mouse selection, which needs the faster timer.
    StartCaretTimer();
    return true;
}

bool CQVTextPanel::OnLButtonUp(CPoint point)
{
    double x = 0, y = 0;
    ClientToText(point, x, y);
    OnMouseUp();
    // Released only if this window holds the capture, so another window's capture is left alone.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    StartCaretTimer();
    return true;
}

bool CQVTextPanel::OnLButtonDblClk(CPoint /*point*/)
{
    // The point is not needed: the first press of the double click has already placed the caret.
    if (IsEditing())
        SelectWordAtCaret();
    return true;
}

// Takes the focus but, unlike the left button, starts no editing and leaves the selection as it
// is.
bool CQVTextPanel::OnRButtonDown(CPoint /*point*/)
{
    ::SetFocus(m_hWnd);
    return false;
}

bool CQVTextPanel::OnMouseMove(CPoint point)
{
    double x = 0, y = 0;
    ClientToText(point, x, y);
    CQVEditEngine::OnMouseMove(x, y);
    return true;
}

void CQVTextPanel::OnSize()
{
    // Counted before the early return: SetScrollRanges compares the count to notice a size message
    // handled inside its own ShowScrollBar call.
    ++sizeCount_;
    if (!GetTextObject())
        return;
    FitFrameToWindow(0, true);
    RefitSelection();
    UpdateScrollRanges(nullptr);
}

// ---- the engine's window side ----

IQVGraphics* CQVTextPanel::CreateGraphics()
{
    auto graphics = std::make_unique<CQVGdiPlusDraw>();
    // Nonzero means failure, and the unique_ptr then frees the object. On success the caller owns
    // it and gives it back through ReleaseGraphics.
    if (graphics->ConstructOnWindow(m_hWnd) != 0)
        return nullptr;
    return graphics.release();
}

void CQVTextPanel::ReleaseGraphics(IQVGraphics* graphics)
{
    delete graphics;
}

namespace {

// A rectangle in text units (relative to the frame) to device pixels.
RECT TextToDevice(const CQVTextObject& text, const TextViewMapping& mapping, DoubleRect rect)
{
    rect.Normalize();
    text.ToFrame(rect.left, rect.top);
    text.ToFrame(rect.right, rect.bottom);
    return RECT{mapping.ToDeviceX(rect.left), mapping.ToDeviceY(rect.top), mapping.ToDeviceX(rect.right),
                mapping.ToDeviceY(rect.bottom)};
}

}  // namespace

// A null rectangle, or no text to convert it with, repaints the whole client. The painting is done
// before the call returns.
void CQVTextPanel::InvalidateAndUpdate(const DoubleRect* textRect)
{
    const CQVTextObject* text = GetTextObject();
    if (!textRect || !text) {
        InvalidateClient(nullptr);
    } else {
        const RECT rect = TextToDevice(*text, mapping_, *textRect);
        InvalidateClient(&rect);
    }
    ::UpdateWindow(m_hWnd);
}

void CQVTextPanel::FitFrameToWindow(int /*reserved*/, bool relayout)
{
    CQVTextObject* text = GetTextObject();
    if (!text || !m_hWnd)
        return;
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    // Leaves a margin of one pixel on each side. A client one pixel wide would turn inside out,
    // with left 1 and right 0, so it is used whole.
    if (client.Width() > 1 && client.Height() > 1)
        client.DeflateRect(1, 1);
    const double scale = mapping_.scale;
    text->SetFrameRect(client.left / scale, client.top / scale, client.right / scale, client.bottom / scale);
    if (relayout)
        text->EnsureLayout();
}

void CQVTextPanel::InvalidateLines(int first, int last)
{
    const CQVTextObject* text = GetTextObject();
    if (!text || text->GetLines().IsEmpty())
        return;
    const TextLines& lines = text->GetLines();
    const int count = lines.GetCount();
    first = std::clamp(first, 0, count - 1);
    // A negative or too large last means the final line, and a last before first is raised to
    // first. With five lines, (2, -1) becomes 2 to 4 and (3, 1) becomes 3 to 3.
    last = last < 0 || last >= count ? count - 1 : std::max(last, first);
    const double scroll = GetScrollY();
    // Line positions count from the top of the text, so the scroll position is taken off. The
    // zeros for x are placeholders: the band is widened to the full client below.
    DoubleRect band{0, lines[first].y - scroll, 0, lines[last].Bottom() - scroll};
    RECT rect = TextToDevice(*text, mapping_, band);
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    rect.left = client.left;
    rect.right = client.right;
    InvalidateClient(&rect);
}

void CQVTextPanel::InvalidateClient(const RECT* rect)
{
    // Without a window a null handle would invalidate every window on the desktop.
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, rect, TRUE);
}

void CQVTextPanel::InvalidateAll()
{
    InvalidateClient(nullptr);
}

// The rectangle must already have the scroll position taken off; unlike InvalidateLines, nothing
// here subtracts it.
void CQVTextPanel::InvalidateTextRect(const DoubleRect& rect)
{
    const CQVTextObject* text = GetTextObject();
    if (!text) {
        InvalidateAll();
        return;
    }
    const RECT device = TextToDevice(*text, mapping_, rect);
    InvalidateClient(&device);
}

void CQVTextPanel::InvalidateDeviceRect(const RECT& rect)
{
    InvalidateClient(&rect);
}

void CQVTextPanel::UpdateWindow()
{
    ::UpdateWindow(m_hWnd);
}

double CQVTextPanel::GetScrollY()
{
    return GetScrollPos() / mapping_.scale;
}

void CQVTextPanel::SetScrollY(double y)
{
    // The bar holds whole pixels, so GetScrollY may afterwards return a slightly different value
    // than y.
    SetScrollPos(TextViewMapping::Round(y * mapping_.scale));
}

void CQVTextPanel::ScrollTo(double /*x*/, double y, bool update)
{
    // Setting the bar redraws it, however little changed: a position the
    // bar already has, or one it would clamp back to it, is not set.
    if (!(GetStyle() & WS_VSCROLL))
        return;
    SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
    if (::GetScrollInfo(m_hWnd, SB_VERT, &info)) {
        // The last position the bar accepts: range 0 to 1000 with page 300 gives 701. A request
        // for 900 while the bar is at 701 clamps to 701 and returns without redrawing.
        const int largest = std::max(info.nMin, info.nMax - std::max(int(info.nPage) - 1, 0));
        if (std::clamp(TextViewMapping::Round(y * mapping_.scale), info.nMin, largest) == info.nPos)
            return;
    }
    const int old = GetScrollPos();
    SetScrollY(y);
    // The bar keeps the position inside its range: scroll by what it took.
    const int d = GetScrollPos() - old;
    if (d == 0)
        return;
    ::ScrollWindowEx(m_hWnd, 0, -d, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
    // Moving down shifts the picture up and uncovers rows at the bottom, which SW_INVALIDATE
    // marks. The top d rows are marked here in addition.
    if (d > 0) {
        CRect client;
        ::GetClientRect(m_hWnd, &client);
        client.bottom = client.top + d;
        InvalidateClient(&client);
    }
    if (update)
        ::UpdateWindow(m_hWnd);
}

void CQVTextPanel::SetScrollRanges(SIZE frame, SIZE content)
{
    const int sizes = sizeCount_;
    const bool shown = (GetStyle() & WS_VSCROLL) != 0;
    // Most keystrokes leave the range as it is; the range this panel set
    // last is known without asking the bar, which takes a while under Wine.
    if (shown && content.cy > frame.cy && rangeSet_.window == m_hWnd && rangeSet_.content == content.cy
        && rangeSet_.page == frame.cy)
        return;
    // Forgotten until the new range is in place, so no outdated record survives an early return. A
    // nested call through OnSize may fill it in meanwhile.
    rangeSet_ = {};
    SCROLLINFO old{sizeof(old), SIF_ALL, 0, 0, 0, 0, 0};
    if (shown)
        ::GetScrollInfo(m_hWnd, SB_VERT, &old);
    const bool wanted = content.cy > frame.cy;
    if (wanted != shown) {
        // Drawing and hit testing still read the position of a hidden bar, so it must go back to 0
        // or the text would stay shifted.
        if (!wanted)
            ::SetScrollPos(m_hWnd, SB_VERT, 0, FALSE);
        ::ShowScrollBar(m_hWnd, SB_VERT, wanted);
        // The bar changed the client's width: the size handler has laid the
        // text out again and set the range from the new layout.
        if (sizeCount_ != sizes)
            return;
    }
    if (wanted) {
        // The bar is not drawn again for a range it has.
        const bool same = shown && old.nMin == 0 && old.nMax == content.cy && old.nPage == UINT(frame.cy);
        if (!same) {
            SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE, 0, int(content.cy), UINT(frame.cy), 0, 0};
            ::SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
        }
        // Remembered only if the bar is really there, as the shortcut above relies on it.
        if (GetStyle() & WS_VSCROLL)
            rangeSet_ = {m_hWnd, int(content.cy), int(frame.cy)};
        if (same)
            return;
        // Repaints when the bar has just appeared or the shorter content moved the position. With
        // page 300 and content cut from 1000 to 800, an old position of 650 is beyond 500 and is
        // pulled back.
        if (!shown || (old.nPage == UINT(frame.cy) && old.nPos > content.cy - frame.cy))
            InvalidateAll();
    } else if (old.nMax >= int(old.nPage) && shown) {
        // The position was reset to 0 without a relayout from OnSize, so the picture on screen may
        // still be at the old offset.
        InvalidateAll();
    }
}

void CQVTextPanel::GetScrollBars(bool& horizontal, bool& vertical)
{
    const DWORD style = m_hWnd ? GetStyle() : 0;
    horizontal = (style & WS_HSCROLL) != 0;
    vertical = (style & WS_VSCROLL) != 0;
}

void CQVTextPanel::CaptureMouse()
{
    ::SetCapture(m_hWnd);
}

void CQVTextPanel::ReleaseMouse()
{
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

// ---- painting ----

void CQVTextPanel::PaintBackground(IQVGraphics& graphics, const RECT& deviceRect)
{
    CQVBrush brush;
    brush.foreground = GetBackColor();
    graphics.BeginPath();
    graphics.AddRectangle(deviceRect.left, deviceRect.top, deviceRect.right - deviceRect.left,
                          deviceRect.bottom - deviceRect.top);
    graphics.ClosePath();
    graphics.FillPath(brush);
    // The order matters: the fill would cover the hint and the highlight, and the highlight must
    // lie under the text that OnDraw paints afterwards.
    if (ShowsHint())
        graphics.DrawImage(0, 0, *hint_);
    if (IsEditing() && GetTextObject() && !IsSelectionEmpty())
        PaintSelectionOrCaret(GetSelectionStart(), GetSelectionEnd(), graphics);
}

void CQVTextPanel::OnDraw(IQVGraphics& graphics, const CRect& rcClient, HRGN hUpdate)
{
    CRect rect = rcClient;
    RECT box;
    // Narrows painting to the bounding box of the update region; without a region, or with an
    // empty one, the whole client is painted.
    if (hUpdate && ::GetRgnBox(hUpdate, &box) != NULLREGION)
        rect.IntersectRect(rcClient, &box);
    graphics.SaveTransform();
    // Painted before the translation, because rect is in client pixels and the hint must stay in
    // the corner.
    PaintBackground(graphics, rect);
    const int scroll = GetScrollPos();
    graphics.Translate(0, -scroll);
    if (CQVTextObject* text = GetTextObject()) {
        TextViewMapping mapping(&graphics, 0, 0);
        // The rectangle moves by the same amount as the drawing, in the other direction: client
        // rows 0 to 100 at scroll 250 are text rows 250 to 350. FromDevice then turns pixels into
        // text units.
        DoubleRect repaint{double(rect.left), double(rect.top + scroll), double(rect.right),
                           double(rect.bottom + scroll)};
        repaint.Normalize();
        repaint = mapping.FromDevice(repaint);
        if (IsEditing())
            CQVEditEngine::Paint(mapping, &repaint);
        else
            text->Draw(mapping, &repaint);
    }
    graphics.RestoreTransform();
}
