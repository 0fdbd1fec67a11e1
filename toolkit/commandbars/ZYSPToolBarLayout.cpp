// The toolbar's sizes and layout: button and row sizes, wrapping into rows,
// the width search, the bar's size in each mode and the placing of buttons.

#include "ZYSPToolBar.h"

#include "toolkit/commandbars/ZYSPCustomizeButton.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"
#include "toolkit/commandbars/ZYSPVisualManager.h"
#include "toolkit/docking/ZYSPGlobalData.h"

#include "classlib/ControlBar.h"
#include "classlib/FrameWnd.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

namespace {

// Stands for "no limit" as a wrap width or row height, ends the width search in SizeToolBar, and
// is the least length CalcSize gives a stretched bar.
constexpr int kNoWrap = 32767;
// WrapButtons, CalcBarSize and AdjustLocations all add this gap between rows, and
// GetButtonDisplayRect paints a wrapped separator in it, so they must go on sharing one value.
constexpr int kRowGap = 5;

// The measuring DC with the toolkit font of the orientation selected: the
// layout only measures, and a bar's own DC is dear right after its moves.
class CBarFontDC : public CDC {
public:
    explicit CBarFontDC(BOOL horizontal)
    {
        // The DC is borrowed: attaching gives the CDC methods access to it, and the destructor has
        // to detach it again, or the CDC base would delete it.
        Attach(ZYSPMeasuringDC());
        m_old = ::SelectObject(GetSafeHdc(), horizontal ? zyspGlobalData.regularFont.GetSafeHandle()
                                                        : zyspGlobalData.verticalFont.GetSafeHandle());
    }
    ~CBarFontDC()
    {
        ::SelectObject(GetSafeHdc(), m_old);
        // Comes after the old font is back, because GetSafeHdc returns null once the DC is
        // detached.
        Detach();
    }
    // A copy would restore the font and detach a second time.
    CBarFontDC(const CBarFontDC&) = delete;
    CBarFontDC& operator=(const CBarFontDC&) = delete;

private:
    HGDIOBJ m_old = nullptr;
};

bool IsSeparator(const CZYSPToolbarButton* button)
{
    return (button->m_nStyle & TBBS_SEPARATOR) != 0;
}

// The insets of borders, margins and gripper: how much the window is larger
// than its client area.
CSize InsideInsets(const CZYSPControlBar& bar, BOOL horizontal)
{
    // CalcInsideRect shrinks the empty rectangle, so its extents turn negative by the inset. With
    // 3 pixels taken on the left and 3 on the right, the width is -6 and the result 6.
    CRect inside(0, 0, 0, 0);
    bar.CalcInsideRect(inside, horizontal);
    return CSize(-inside.Width(), -inside.Height());
}

} // namespace

CSize CZYSPToolBar::GetButtonSize() const
{
    // A locked bar uses its own member sizes, other bars the static ones shared by all toolbars;
    // the large icon flag picks between the current and the plain size within each pair.
    CSize size = m_bLocked ? (m_bLargeIconsAreEnbaled ? m_sizeCurButtonLocked : m_sizeButtonLocked)
                           : (m_bLargeIconsAreEnbaled ? s_sizeCurButton : s_sizeButton);
    if (AllowButtonExtraSize())
        size += CZYSPVisualManager::GetInstance()->GetButtonExtraSize();
    return size;
}

CSize CZYSPToolBar::GetImageSize() const
{
    if (m_bLocked)
        return m_bLargeIconsAreEnbaled ? m_sizeCurImageLocked : m_sizeImageLocked;
    return m_bLargeIconsAreEnbaled ? s_sizeCurImage : s_sizeImage;
}

// With text labels drawn, the height comes from m_nMaxBtnHeight, so CalcMaxTextHeight must have
// run and its result been stored there before rows are measured or placed.
int CZYSPToolBar::GetRowHeight() const
{
    int height = 0;
    if (m_bDrawTextLabels)
        height = m_nMaxBtnHeight;
    else if (m_bMenuMode)
        height = s_sizeMenuButton.cy > 0 ? s_sizeMenuButton.cy : s_sizeButton.cy;
    else
        height = GetButtonSize().cy;
    // A row is at least as high as a line of the font in use, even when the buttons are smaller.
    const int textHeight = IsHorizontal() ? zyspGlobalData.textHeightHorizontal : zyspGlobalData.textHeightVertical;
    return std::max(height, textHeight);
}

int CZYSPToolBar::GetColumnWidth() const
{
    if (m_bMenuMode)
        return s_sizeMenuButton.cx > 0 ? s_sizeMenuButton.cx : s_sizeButton.cx;
    return GetButtonSize().cx;
}

// Returns the tallest button with text below and, as a side effect, decides m_bDrawTextLabels. The
// callers store the result in m_nMaxBtnHeight, which GetRowHeight then reads. Bars without labels,
// vertical bars and bars without a window give 0 and leave the flag off.
int CZYSPToolBar::CalcMaxTextHeight()
{
    m_bDrawTextLabels = FALSE;
    if (!m_bTextLabels || !IsHorizontal() || !m_hWnd)
        return 0;
    CBarFontDC dc(TRUE);
    const CSize cell(GetColumnWidth(), GetButtonSize().cy);
    int tallest = 0;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos;) {
        auto* button = static_cast<CZYSPToolbarButton*>(m_Buttons.GetNext(pos));
        if (!button->m_bTextBelow)
            continue;
        // An empty label is filled in before the measurement, so that the height already includes
        // the text.
        if (button->m_strText.IsEmpty())
            SetDefaultButtonText(button);
        tallest = std::max<int>(tallest, button->OnCalculateSize(&dc, cell, TRUE).cy);
    }
    // The flag is set only when the labels really need more room: with a button height of 22, a
    // tallest button of 35 sets it and one of 20 does not, though 20 is still returned.
    if (tallest > GetButtonSize().cy)
        m_bDrawTextLabels = TRUE;
    return tallest;
}

// Breaks the buttons into rows greedily and returns the row count. The result lives in m_bWrap,
// set on the last button of a row, which CalcBarSize and AdjustLocations read afterwards. Three
// buttons 40 wide with a maxLength of 100 and no chevron: the third would reach 120, so the second
// gets the flag, x restarts at 0 and 2 is returned.
int CZYSPToolBar::WrapButtons(int maxLength, int maxHeight)
{
    const BOOL horizontal = IsHorizontal();
    CBarFontDC dc(horizontal);
    // A floating bar may grow downwards freely, so the height limit is lifted.
    if (IsFloating())
        maxHeight = kNoWrap;

    const CSize cell(GetColumnWidth(), GetRowHeight());
    // A docked horizontal bar keeps room for the chevron at its end, which makes the usable row
    // shorter than maxLength.
    if (m_pCustomizeBtn && horizontal && !IsFloating())
        maxLength -= m_pCustomizeBtn->OnCalculateSize(&dc, cell, TRUE).cx;
    int rows = 0;
    int x = 0;
    int y = 0;
    CZYSPToolbarButton* previous = nullptr;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos;) {
        auto* button = static_cast<CZYSPToolbarButton*>(m_Buttons.GetNext(pos));
        // Cleared before the chevron test, so that the chevron carries no flag from an earlier
        // pass either.
        button->m_bWrap = FALSE;
        if (button == m_pCustomizeBtn)
            break;
        CSize size = button->OnCalculateSize(&dc, cell, horizontal);
        // A separator that would open a row takes no space.
        if (IsSeparator(button) && x == 0)
            size = CSize(0, 0);
        // A separator does not cause a break itself: it stays at the end of the row, and the next
        // button breaks after it, which puts the flag on the separator. The test for previous
        // keeps the first button in the first row however narrow the bar is.
        if (x + size.cx > maxLength && y + size.cy < maxHeight && !IsSeparator(button) && previous) {
            previous->m_bWrap = TRUE;
            y += size.cy + kRowGap;
            x = 0;
            ++rows;
        }
        x += size.cx;
        previous = button;
    }
    return rows + 1;
}

// Settles the row breaks for a given width or height and leaves them in the buttons' m_bWrap
// flags. Both searches work by trial: WrapButtons rewrites the flags, and CalcBarSize measures
// what they give. So the flags hold the last trial until the final WrapButtons call.
void CZYSPToolBar::SizeToolBar(int length, BOOL lengthIsHeight)
{
    int width = kNoWrap;
    if (lengthIsHeight) {
        WrapButtons(kNoWrap);
        // If a single row is already as high as the wanted height, there is nothing to search and
        // width stays at kNoWrap, which means one row.
        if (CalcBarSize(FALSE).cy < length) {
            // The step is at least 1, since a zero button width would keep the loop from
            // advancing.
            const int step = std::max<int>(1, GetButtonSize().cx);
            // Starts at the narrowest wrap, which gives the most rows, and widens by one button at
            // a time, so the first layout that fits the height is the narrowest one tried.
            for (int wrap = 0; wrap <= kNoWrap; wrap += step) {
                WrapButtons(wrap);
                const CSize size = CalcBarSize(FALSE);
                if (size.cy <= length) {
                    width = size.cx;
                    break;
                }
            }
        }
    } else {
        // One row needs no search: every width that keeps the buttons in one
        // row lays them out alike (a docked bar's layout, asked for often).
        const int rowsAtLength = WrapButtons(length);
        // Looks for the smallest width that still gives as many rows as length, so the bar has no
        // needless space at its right. Three buttons 40 wide, length 100, no chevron: 2 rows at
        // 100 and 3 at 0, and the search ends at 80, since 79 already gives 3.
        if (rowsAtLength > 1 && length > 0) {
            // Width 0 gives the most rows. If length gives as many, there is no boundary to search
            // for, but this probe has changed the flags, so they are set for length again.
            if (WrapButtons(0) == rowsAtLength) {
                WrapButtons(length);
            } else {
                // Invariant: wrapping at upper gives the row count of length,
                // wrapping at lower does not.
                int lower = 0;
                int upper = length;
                for (;;) {
                    const int middle = (lower + upper) / 2;
                    // Here upper is lower + 1, the smallest width with the wanted row count. The
                    // last probe may have been on the lower side, so the flags are made again
                    // before CalcBarSize reads them.
                    if (middle == lower) {
                        WrapButtons(upper);
                        break;
                    }
                    if (WrapButtons(middle) == rowsAtLength)
                        upper = middle;
                    else
                        lower = middle;
                }
            }
        }
        width = CalcBarSize(FALSE).cx;
    }
    WrapButtons(width);
}

// Measures the client size for the row breaks now in the buttons, without changing them, so
// WrapButtons has to run first where the breaks may be out of date. An empty bar is as large as
// one button. With a row height of 22, two rows of such buttons give 22 + 5 + 22 = 49.
CSize CZYSPToolBar::CalcBarSize(BOOL vertical)
{
    if (m_Buttons.IsEmpty())
        return GetButtonSize();

    CBarFontDC dc(!vertical);
    CSize size(GetColumnWidth(), GetRowHeight());
    // With labels on, the buttons are measured against the plain button height, and each height is
    // then replaced by the common m_nMaxBtnHeight.
    const CSize cell(GetColumnWidth(), m_bDrawTextLabels ? GetButtonSize().cy : GetRowHeight());
    // The one pixel in front of the first button matches the start position in AdjustLocations.
    int x = vertical ? 0 : 1;
    int y = vertical ? 1 : 0;
    bool rowStart = true;
    const BOOL floating = IsFloating();
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos;) {
        auto* button = static_cast<CZYSPToolbarButton*>(m_Buttons.GetNext(pos));
        // A floating bar shows no chevron, so its width is left out.
        if (floating && button == m_pCustomizeBtn)
            break;
        CSize buttonSize = button->OnCalculateSize(&dc, cell, !vertical);
        if (m_bDrawTextLabels)
            buttonSize.cy = m_nMaxBtnHeight;
        // A vertical bar is one column: the m_bWrap flags play no part in its size.
        if (vertical) {
            size.cx = std::max<LONG>(size.cx, x + buttonSize.cx);
            y += buttonSize.cy;
            size.cy = std::max<LONG>(size.cy, y);
            continue;
        }
        // A separator that ends a row is drawn in the gap below it, so it adds nothing to the
        // row's width.
        if (IsSeparator(button) && (rowStart || button->m_bWrap))
            buttonSize = CSize(0, 0);
        x += buttonSize.cx;
        size.cx = std::max<LONG>(size.cx, x);
        size.cy = std::max<LONG>(size.cy, y + buttonSize.cy);
        rowStart = false;
        if (button->m_bWrap) {
            y += GetRowHeight() + kRowGap;
            x = 1;
            rowStart = true;
        }
    }
    return size;
}

// Computes the window size for a layout mode: choose a wrap length, break the rows, measure, then
// add the insets. It also leaves m_nMaxBtnHeight, the row flags and the chevron's collapsed state
// behind for later calls, so it is more than a query.
CSize CZYSPToolBar::CalcSize(DWORD mode, int length)
{
    // The chevron is measured at its full size first; whether it can collapse is decided further
    // down.
    CCustomizeButton* chevron = GetChevron();
    if (chevron)
        chevron->SetCollapsed(FALSE);
    m_nMaxBtnHeight = CalcMaxTextHeight();
    const BOOL horizontal = (mode & LM_HORZ) != 0;

    // A fixed bar keeps the row breaks its buttons already have. For the others the first matching
    // mode wins: last used width, horizontal dock, vertical dock, an explicit length, then the
    // last used width of a floating bar. A length of -1 means that none was given.
    if (!(m_dwStyle & CBRS_SIZE_FIXED)) {
        int wrap = horizontal ? kNoWrap : 0;
        BOOL byHeight = FALSE;
        if (m_dwStyle & CBRS_SIZE_DYNAMIC) {
            if (mode & LM_MRUWIDTH) {
                wrap = m_nMRUWidth;
            } else if (mode & LM_HORZDOCK) {
                wrap = kNoWrap;
            } else if (mode & LM_VERTDOCK) {
                wrap = 0;
            } else if (length != -1) {
                const CSize insets = InsideInsets(*this, horizontal);
                byHeight = (mode & LM_LENGTHY) != 0;
                // length is a window length, while SizeToolBar works with the client area, so the
                // insets come off here and go back on after measuring.
                wrap = length - (byHeight ? insets.cy : insets.cx);
            } else if (IsFloating()) {
                wrap = m_nMRUWidth;
            }
        }
        SizeToolBar(wrap, byHeight);
    }

    CSize size = CalcBarSize(!horizontal);
    // A chevron with no hidden buttons and no customize command has nothing to offer, so it
    // collapses, and the bar is measured again because its size may have changed.
    if (chevron && chevron->GetHiddenButtons().IsEmpty() && chevron->GetCustomizeCommand() < 1) {
        chevron->SetCollapsed(TRUE);
        size = CalcBarSize(!horizontal);
    }
    // Stored before the insets are added, because this width goes back into SizeToolBar as a
    // client width.
    if ((mode & LM_COMMIT) && IsFloating() && (m_dwStyle & CBRS_SIZE_DYNAMIC) && horizontal)
        m_nMRUWidth = size.cx;

    size += InsideInsets(*this, horizontal);
    if (mode & LM_STRETCH) {
        if (horizontal)
            size.cx = std::max<LONG>(size.cx, kNoWrap);
        else
            size.cy = std::max<LONG>(size.cy, kNoWrap);
    }
    RebuildMnemonics();
    return size;
}

// Passes no length and no LM_COMMIT, so a floating dynamic bar is laid out at m_nMRUWidth and that
// width stays as it is.
CSize CZYSPToolBar::CalcFixedLayout(BOOL stretch, BOOL horizontal)
{
    return CalcSize((stretch ? LM_STRETCH : 0) | (horizontal ? LM_HORZ : 0), -1);
}

// Takes a window length but returns the client size, without the insets. The measured length is
// remembered only when the bar has no dock bar as parent.
CSize CZYSPToolBar::StretchBar(int length, BOOL vertical)
{
    m_nMaxBtnHeight = CalcMaxTextHeight();
    const CSize insets = InsideInsets(*this, !vertical);
    WrapButtons(length - (vertical ? insets.cy : insets.cx));
    const CSize size = CalcBarSize(vertical);
    if (!m_pParentDockBar)
        m_nMRUWidth = vertical ? size.cy : size.cx;
    return size;
}

// Turns the row flags into button rectangles, and decides which buttons are hidden. It doesn't
// break rows itself: m_bWrap and m_nMaxBtnHeight must already be up to date. Without a window or
// buttons it does nothing.
void CZYSPToolBar::AdjustLocations()
{
    if (m_Buttons.IsEmpty() || !m_hWnd)
        return;
    const BOOL horizontal = IsHorizontal();
    CBarFontDC dc(horizontal);
    CRect client;
    GetClientRect(&client);
    const int start = horizontal ? client.left + 1 : client.top + 1;
    int along = start;              // x of a horizontal bar, y of a vertical one
    int rowTop = client.top;
    const CSize cell(GetColumnWidth(), GetRowHeight());
    const bool centreRows = horizontal && IsFloating() && m_bTextLabels;

    // A docked bar hides what passes its end in the chevron.
    CCustomizeButton* chevron = IsFloating() || s_bCustomizeMode ? nullptr : GetChevron();
    CSize chevronSize(0, 0);
    if (chevron) {
        // The hidden list is built afresh in each pass; entries left from the last one would make
        // every following button count as hidden.
        chevron->GetHiddenButtons().RemoveAll();
        const BOOL wasCollapsed = chevron->IsCollapsed();
        // Room is reserved for the full chevron, whatever state it is in; the state itself is put
        // back afterwards.
        chevron->SetCollapsed(FALSE);
        chevronSize = chevron->OnCalculateSize(
            &dc, horizontal ? CSize(GetColumnWidth(), client.Height()) : CSize(client.Width(), GetRowHeight()),
            horizontal);
        chevron->SetCollapsed(wasCollapsed);
    }
    const int clientEnd = horizontal ? client.right : client.bottom;

    bool rowStart = true;
    bool afterSeparator = false;
    POSITION rowFirst = m_Buttons.GetHeadPosition();
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos;) {
        POSITION current = pos;
        auto* button = static_cast<CZYSPToolbarButton*>(m_Buttons.GetNext(pos));
        if (button == m_pCustomizeBtn)
            break;
        const bool separator = IsSeparator(button);
        CSize size = button->OnCalculateSize(&dc, cell, horizontal);
        if (horizontal && button->m_bTextBelow)
            size.cy = GetRowHeight();

        // Separators at the start of a row or right after another separator are hidden, so a run
        // of them shows as one.
        bool hidden = separator && (rowStart || afterSeparator);
        if (chevron && !hidden) {
            // The last button before the chevron may use the chevron's room as long as nothing is
            // hidden. With the client ending at 200 and a chevron 12 wide, that button may end at
            // 195, while an earlier one must end by 188.
            const bool nextIsChevron = pos && m_Buttons.GetAt(pos) == m_pCustomizeBtn;
            const bool reserve = !(nextIsChevron && chevron->GetHiddenButtons().IsEmpty());
            const int farEdge = along + (horizontal ? size.cx : size.cy);
            const int limit = clientEnd - (reserve ? (horizontal ? chevronSize.cx : chevronSize.cy) : 0);
            // Once one button is hidden, the later ones follow even if they would fit, so the
            // visible buttons stay an unbroken run from the start.
            if (!chevron->GetHiddenButtons().IsEmpty() || farEdge > limit) {
                hidden = true;
                chevron->GetHiddenButtons().AddTail(button);
            }
        }
        CRect rect;
        // A hidden button gets an empty rectangle at the current position, and along doesn't move
        // on.
        if (hidden)
            rect = horizontal ? CRect(along, rowTop, along, rowTop) : CRect(client.left, along, client.left, along);
        else if (horizontal)
            rect = CRect(along, rowTop, along + size.cx, rowTop + size.cy);
        else
            rect = CRect(client.left, along, client.left + size.cx, along + size.cy);
        if (!hidden)
            along += horizontal ? size.cx : size.cy;
        // OnShow is called on a change only, not in every layout pass.
        if ((button->m_bHidden != FALSE) != hidden) {
            button->m_bHidden = hidden;
            button->OnShow(!hidden);
        }
        button->SetRect(rect);
        afterSeparator = separator;
        if (!hidden)
            rowStart = false;

        // A row ends at a wrap flag, at the end of the list or in front of the chevron.
        const bool rowEnds = button->m_bWrap || !pos || m_Buttons.GetAt(pos) == m_pCustomizeBtn;
        if (!horizontal || !rowEnds)
            continue;
        if (centreRows) {
            // Half of the space left in the row. With the client's right edge at 200, start at 1
            // and buttons 120 wide in all, the shift is (200 - 120 - 1) / 2 = 39.
            const int shift = (client.right - (along - start) - start) / 2;
            if (shift > 0) {
                for (POSITION rowPos = rowFirst; rowPos;) {
                    POSITION at = rowPos;
                    auto* rowButton = static_cast<CZYSPToolbarButton*>(m_Buttons.GetNext(rowPos));
                    CRect moved = rowButton->Rect();
                    moved.OffsetRect(shift, 0);
                    rowButton->SetRect(moved);
                    // The current button is the last of its row, and the ones after it have not
                    // been placed yet.
                    if (at == current)
                        break;
                }
            }
        }
        along = start;
        rowTop += GetRowHeight() + kRowGap;
        rowStart = true;
        afterSeparator = false;
        rowFirst = pos;
    }
    // Must follow the loop, because the chevron's visibility depends on the hidden list just
    // built.
    PlaceChevron(client, horizontal);
    UpdateTooltips();
}

// Shows the chevron at the far end of a docked bar, or hides it with an empty rectangle when the
// bar floats, is being customized, or the chevron has neither hidden buttons nor a customize
// command.
void CZYSPToolBar::PlaceChevron(const CRect& client, BOOL horizontal)
{
    CCustomizeButton* chevron = GetChevron();
    if (!chevron)
        return;
    const bool idle = chevron->GetHiddenButtons().IsEmpty() && chevron->GetCustomizeCommand() < 1;
    if (IsFloating() || s_bCustomizeMode || idle) {
        chevron->GetHiddenButtons().RemoveAll();
        if (!chevron->m_bHidden) {
            chevron->m_bHidden = TRUE;
            chevron->OnShow(FALSE);
        }
        chevron->SetRect(CRect(0, 0, 0, 0));
        return;
    }
    CBarFontDC dc(horizontal);
    const BOOL wasCollapsed = chevron->IsCollapsed();
    chevron->SetCollapsed(FALSE);
    const CSize size = chevron->OnCalculateSize(
        &dc, horizontal ? CSize(GetColumnWidth(), client.Height()) : CSize(client.Width(), GetRowHeight()),
        horizontal);
    chevron->SetCollapsed(wasCollapsed);
    // The chevron sits one pixel inside the far end and covers the full thickness of the bar.
    if (horizontal)
        chevron->SetRect(CRect(client.right - 1 - size.cx, client.top, client.right - 1, client.bottom));
    else
        chevron->SetRect(CRect(client.left, client.bottom - 1 - size.cy, client.right, client.bottom - 1));
    if (chevron->m_bHidden) {
        chevron->m_bHidden = FALSE;
        chevron->OnShow(TRUE);
    }
}

// Null when there is no customize button or when it is of another class, so callers have to test
// the result.
CCustomizeButton* CZYSPToolBar::GetChevron() const
{
    return DYNAMIC_DOWNCAST(CCustomizeButton, m_pCustomizeBtn);
}

// Adds, changes or removes the chevron. The button list and m_pCustomizeBtn refer to the same
// object, and the toolbar deletes it on removal. Returns FALSE only when there was nothing to
// remove.
BOOL CZYSPToolBar::EnableCustomizeButton(BOOL enable, int command, LPCWSTR label)
{
    if (!enable) {
        if (!m_pCustomizeBtn)
            return FALSE;
        CZYSPToolbarButton* chevron = m_pCustomizeBtn;
        // The member is cleared and the list entry removed before the delete, so neither is left
        // pointing to a dead button.
        m_pCustomizeBtn = nullptr;
        m_Buttons.RemoveAt(m_Buttons.Find(chevron));
        delete chevron;
    } else if (CCustomizeButton* chevron = GetChevron()) {
        // The new settings are copied into the existing button, which keeps its place in the list
        // and leaves pointers to it valid.
        CCustomizeButton replacement(command, label);
        replacement.OnChangeParentWnd(this);
        chevron->CopyFrom(replacement);
    } else {
        auto* created = new CCustomizeButton(command, label);
        // It has to be last: the layout loops stop at the chevron, so a button behind it would not
        // be laid out.
        m_Buttons.AddTail(created);
        m_pCustomizeBtn = created;
        created->OnChangeParentWnd(this);
    }
    if (m_hWnd)
        AdjustButtonLayout();
    return TRUE;
}

void CZYSPToolBar::UpdateTextBelowFlags()
{
    const BOOL below = m_bTextLabels && IsHorizontal();
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos;) {
        auto* button = static_cast<CZYSPToolbarButton*>(m_Buttons.GetNext(pos));
        if (!IsSeparator(button))
            button->m_bTextBelow = below;
    }
}

// Finds the band that holds this bar by comparing child windows. Returns -1 when the parent is no
// rebar or no band has this window.
int CZYSPToolBar::FindRebarBand() const
{
    CWnd* parent = GetParent();
    if (!parent)
        return -1;
    wchar_t className[64] = {};
    ::GetClassNameW(parent->m_hWnd, className, 64);
    if (lstrcmpiW(className, REBARCLASSNAMEW) != 0)
        return -1;
    const int count = static_cast<int>(parent->SendMessage(RB_GETBANDCOUNT));
    for (int band = 0; band < count; ++band) {
        REBARBANDINFOW info = {};
        // The control uses the size to tell the structure's version, so it is set before the
        // message is sent.
        info.cbSize = sizeof(info);
        info.fMask = RBBIM_CHILD;
        if (parent->SendMessage(RB_GETBANDINFOW, band, reinterpret_cast<LPARAM>(&info)) && info.hwndChild == m_hWnd)
            return band;
    }
    return -1;
}

// Gives the band the size of the current layout as its minimum. It doesn't break rows, and it
// reads m_nMaxBtnHeight, which the caller has to refresh first.
void CZYSPToolBar::AdjustRebarBand()
{
    const int band = FindRebarBand();
    if (band < 0)
        return;
    const BOOL horizontal = IsHorizontal();
    const CSize size = CalcBarSize(!horizontal) + InsideInsets(*this, horizontal);
    REBARBANDINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = RBBIM_CHILDSIZE | RBBIM_SIZE;
    info.cxMinChild = static_cast<UINT>(std::max<LONG>(size.cx, 0));
    info.cyMinChild = static_cast<UINT>(std::max<LONG>(size.cy, m_nMaxBtnHeight));
    info.cx = static_cast<UINT>(s_sizeButton.cx);
    GetParent()->SendMessage(RB_SETBANDINFOW, band, reinterpret_cast<LPARAM>(&info));
}

// Runs the whole layout in order: text flags, size, button places, repaint. Each step reads what
// the one before it left, so the order matters. A bar in a rebar sets its band; any other bar
// resizes its own window.
void CZYSPToolBar::AdjustButtonLayout()
{
    if (!m_hWnd)
        return;
    const BOOL horizontal = IsHorizontal();
    // Comes first because CalcMaxTextHeight measures only the buttons whose text is below.
    UpdateTextBelowFlags();

    bool resized = false;   // or set in a rebar band: repainted in any case
    if (FindRebarBand() >= 0) {
        resized = true;
        m_nMaxBtnHeight = CalcMaxTextHeight();
        AdjustRebarBand();
    } else {
        const BOOL stretch = m_pParentDockBar == nullptr;
        CSize size = CalcFixedLayout(stretch, horizontal);
        if (stretch) {
            if (CWnd* parent = GetParent()) {
                CRect parentClient;
                parent->GetClientRect(&parentClient);
                // A reference into size: the stretched length from CalcFixedLayout is replaced by
                // the parent's real client length, then capped by m_nMaxLen unless that is 0.
                LONG& length = horizontal ? size.cx : size.cy;
                length = horizontal ? parentClient.Width() : parentClient.Height();
                if (m_nMaxLen != 0)
                    length = std::min<LONG>(length, m_nMaxLen);
            }
        }
        if (!s_bCustomizeMode) {
            const CSize minSize = GetMinSize();
            size.cx = std::max(size.cx, minSize.cx);
            size.cy = std::max(size.cy, minSize.cy);
        }
        CRect window;
        GetWindowRect(&window);
        resized = window.Size() != size;
        if (resized) {
            CWnd::SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            UpdateDesiredRect();
        }
        if (s_bCustomizeMode)
            SetDesiredSize(size.cx, size.cy);
        // The frame's layout reads the bar's size only: a bar that kept it
        // leaves the layout as it was (a start restoring its bars laid the
        // whole frame out again for each).
        if (resized || s_bCustomizeMode)
            if (CFrameWnd* frame = GetDockSiteFrame())
                frame->RecalcLayout();
    }

    // The old rectangles are kept to see whether AdjustLocations moves anything. They are matched
    // by list position, so the list must not change in between.
    std::vector<CRect> placed;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos;)
        placed.push_back(static_cast<CZYSPToolbarButton*>(m_Buttons.GetNext(pos))->Rect());
    AdjustLocations();
    // During a frame layout pass, a bar that kept its size and all its button places needs no
    // repaint. Outside such a pass it is repainted regardless.
    if (m_bFrameLayoutPass && !resized && !s_bCustomizeMode) {
        bool moved = false;
        size_t at = 0;
        for (POSITION pos = m_Buttons.GetHeadPosition(); pos && !moved; ++at)
            moved = static_cast<CZYSPToolbarButton*>(m_Buttons.GetNext(pos))->Rect() != placed[at];
        if (!moved)
            return;
    }
    Invalidate();
    UpdateWindow();
}

// Returns the index in the whole list, counting separators and hidden buttons; DoPaint counts the
// same way when it compares with m_iHighlighted. A separator or empty space gives -1.
int CZYSPToolBar::HitTest(CPoint point)
{
    int index = 0;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos; ++index) {
        auto* button = static_cast<CZYSPToolbarButton*>(m_Buttons.GetNext(pos));
        if (!button->m_bHidden && button->Rect().PtInRect(point))
            return IsSeparator(button) ? -1 : index;
    }
    return -1;
}

void CZYSPToolBar::GetButtonDisplayRect(const CZYSPToolbarButton* button, CRect& rect, BOOL horizontal) const
{
    rect = button->Rect();
    // A separator that ends a row becomes a line across the whole client width in the gap below:
    // with its bottom at 23, it covers 23 to 28.
    if (horizontal && IsSeparator(button) && button->m_bWrap) {
        CRect client;
        GetClientRect(&client);
        rect = CRect(client.left, rect.bottom, client.right, rect.bottom + kRowGap);
    }
}
