// Control wrappers on real windows: owner-drawn list and combo boxes painting
// through reflection, the check list box, the bitmap button, and the list
// and tree views' item data, label editing and hit-testing.

#include "WindowTestSupport.h"

#include "classlib/CommonControls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Each colour differs clearly from the others, so a single pixel tells which item or bitmap was
// painted.
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kGreen = RGB(0, 255, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kGrey = RGB(128, 128, 128);
// The first control's id. Tests with several controls add small offsets to it, and the message
// maps below use the same numbers.
const UINT IDC_CTRL = 100;

// The client area of a window as it paints itself (WM_PRINTCLIENT) into a
// memory bitmap.
class CPrintedClient {
public:
    explicit CPrintedClient(HWND hWnd)
    {
        RECT rc;
        ::GetClientRect(hWnd, &rc);
        HDC hdcScreen = ::GetDC(nullptr);
        m_hdc = ::CreateCompatibleDC(hdcScreen);
        // Made compatible with the screen and not with the memory DC, which starts out holding a
        // monochrome bitmap and would lose the colours.
        m_hBitmap = ::CreateCompatibleBitmap(hdcScreen, rc.right, rc.bottom);
        ::ReleaseDC(nullptr, hdcScreen);
        // The previous bitmap is kept because the destructor must select it back: a bitmap cannot
        // be deleted while it is selected into a DC.
        m_hOld = ::SelectObject(m_hdc, m_hBitmap);
        ::SendMessageW(hWnd, WM_PRINTCLIENT, (WPARAM)m_hdc, PRF_CLIENT | PRF_ERASEBKGND);
    }
    ~CPrintedClient()
    {
        ::SelectObject(m_hdc, m_hOld);
        ::DeleteObject(m_hBitmap);
        ::DeleteDC(m_hdc);
    }
    COLORREF Pixel(int x, int y) const { return ::GetPixel(m_hdc, x, y); }

private:
    HDC m_hdc;
    HBITMAP m_hBitmap;
    HGDIOBJ m_hOld;
};

// Items are colours (item data); each paints its rectangle in its colour.
template <class TBase>
class CColorItems : public TBase {
public:
    int measured = 0;
    int drawn = 0;
    std::vector<COLORREF> deleted;
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override
    {
        ++drawn;
        // An item id of -1 means there is no item to draw, as for a combo box without a selection.
        // The call is still counted, but the item data must not be used as a colour.
        if ((int)lpDIS->itemID < 0)
            return;
        HBRUSH hBrush = ::CreateSolidBrush((COLORREF)lpDIS->itemData);
        ::FillRect(lpDIS->hDC, &lpDIS->rcItem, hBrush);
        ::DeleteObject(hBrush);
    }
    void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override
    {
        ++measured;
        // The list box test computes its sample points from this height of 20.
        lpMIS->itemHeight = 20;
    }
    int CompareItem(LPCOMPAREITEMSTRUCT lpCIS) override
    {
        // By blue, then green, then red.
        auto key = [](ULONG_PTR c) { return (GetBValue(c) << 16) | (GetGValue(c) << 8) | GetRValue(c); };
        // The key puts blue in the highest byte, so red is 255, green 65280 and blue 16711680, and
        // they sort in that order.
        unsigned a = key(lpCIS->itemData1), b = key(lpCIS->itemData2);
        // A sorting control expects a negative, zero or positive answer; the keys are compared
        // instead of subtracted because they are unsigned.
        return a < b ? -1 : a > b ? 1 : 0;
    }
    // Called for each item the control discards, so the vector records which data was released and
    // in what order.
    void DeleteItem(LPDELETEITEMSTRUCT lpDIS) override { deleted.push_back((COLORREF)lpDIS->itemData); }
};

struct ParentWindow {
    CWnd wnd;
    ParentWindow()
    {
        // A constructor cannot use ASSERT, which returns a value-less result, so a failed creation
        // is only recorded here.
        EXPECT_TRUE(CreateTopLevel(wnd, WS_OVERLAPPEDWINDOW, 400, 300));
        wnd.ShowWindow(SW_SHOW);
    }
    ~ParentWindow() { wnd.DestroyWindow(); }
};

}  // namespace

TEST(OwnerDrawnControls, ListBoxMeasuresSortsPaintsAndDeletesThroughReflection)
{
    ParentWindow parent;
    CColorItems<CListBox> list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LBS_OWNERDRAWVARIABLE | LBS_SORT | LBS_NOINTEGRALHEIGHT,
                            CRect(10, 10, 110, 110), &parent.wnd, IDC_CTRL));
    // Without LBS_HASSTRINGS the item is its data.
    for (COLORREF c : {kBlue, kRed, kGreen})
        list.AddString(reinterpret_cast<LPCWSTR>((ULONG_PTR)c));
    // The variable-height style asks for a height per item, hence one call for each string added.
    EXPECT_EQ(3, list.measured);
    // The colours were added as blue, red, green; this order can only come from CompareItem.
    const COLORREF sorted[] = {kRed, kGreen, kBlue};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sorted[i], (COLORREF)list.GetItemData(i)) << i;
        EXPECT_EQ(20, list.GetItemHeight(i));
    }
    CPrintedClient printed(list.m_hWnd);
    EXPECT_GT(list.drawn, 0);
    // Samples the middle of each 20-pixel row: y is 10, 30 and 50.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(sorted[i], printed.Pixel(50, i * 20 + 10)) << i;

    // Index 0 is red after sorting, so red must be the one entry reported as deleted.
    list.DeleteString(0);
    EXPECT_EQ(std::vector<COLORREF>({kRed}), list.deleted);
    list.ResetContent();    // the rest, in the control's order
    // Skips the red entry recorded by DeleteString. The rest are sorted because the order in which
    // ResetContent discards items is not part of the check.
    std::vector<COLORREF> rest(list.deleted.begin() + 1, list.deleted.end());
    std::sort(rest.begin(), rest.end());
    EXPECT_EQ(std::vector<COLORREF>({kGreen, kBlue}), rest);
}

TEST(OwnerDrawnControls, ComboBoxPaintsItsSelectionThroughReflection)
{
    ParentWindow parent;
    CColorItems<CComboBox> combo;
    // For a drop-down combo box the rectangle's height includes the opened list, so 200 is not the
    // height of the closed control.
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, CRect(10, 10, 150, 200),
                             &parent.wnd, IDC_CTRL));
    EXPECT_GT(combo.measured, 0);   // asked while the combo was being created
    for (COLORREF c : {kRed, kGreen, kBlue})
        combo.AddString(reinterpret_cast<LPCWSTR>((ULONG_PTR)c));
    // The combo box has no sort style, so the items keep the order of adding and index 1 is green.
    combo.SetCurSel(1);
    EXPECT_EQ(kGreen, (COLORREF)combo.GetItemData(combo.GetCurSel()));
    // Cleared so that the count below covers only the painting requested by the capture.
    combo.drawn = 0;
    CPrintedClient printed(combo.m_hWnd);
    EXPECT_GT(combo.drawn, 0);
    EXPECT_EQ(kGreen, printed.Pixel(20, 10));
}

namespace {

class CCheckParent : public CWnd {
public:
    std::vector<int> changes;   // index of the caret item at each CLBN_CHKCHANGE

protected:
    afx_msg void OnCheckChange()
    {
        // The notification carries no item index, so the handler asks the list for its caret item,
        // which a click or the space bar acts on.
        changes.push_back((int)::SendMessageW(::GetDlgItem(m_hWnd, IDC_CTRL), LB_GETCARETINDEX, 0, 0));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCheckParent, CWnd)
    ON_CONTROL(CLBN_CHKCHANGE, IDC_CTRL, OnCheckChange)
END_MESSAGE_MAP()

void Click(CWnd& wnd, CPoint pt)
{
    // Both messages are sent, not posted, so the list has handled the click and notified the
    // parent when this function returns.
    wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    wnd.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
}

}  // namespace

TEST(CheckListBox, ClickOnACheckBoxTogglesItAndTellsTheParent)
{
    CCheckParent parent;
    ASSERT_TRUE(CreateTopLevel(parent, WS_OVERLAPPEDWINDOW, 300, 300));
    parent.ShowWindow(SW_SHOW);
    CCheckListBox list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | WS_BORDER | LBS_NOTIFY, CRect(10, 10, 210, 210), &parent, IDC_CTRL));
    for (const wchar_t* s : {L"first", L"second", L"third"})
        list.AddString(s);
    // Set before any checking, so the comparison near the end shows that toggling and style
    // changes leave it alone.
    list.SetItemData(1, 77);
    list.Enable(2, FALSE);

    // The centre of the item's check area: half the check width in from the left, half way down
    // the row.
    auto checkPoint = [&](int nIndex) {
        RECT rc;
        list.GetItemRect(nIndex, &rc);
        return CPoint(rc.left + list.GetCheckAreaWidth() / 2, (rc.top + rc.bottom) / 2);
    };
    // Thirty pixels beyond the check area, so the click lands on the row but outside its box.
    auto textPoint = [&](int nIndex) {
        RECT rc;
        list.GetItemRect(nIndex, &rc);
        return CPoint(rc.left + list.GetCheckAreaWidth() + 30, (rc.top + rc.bottom) / 2);
    };

    Click(list, checkPoint(1));
    EXPECT_EQ(1, list.GetCheck(1));
    EXPECT_EQ(std::vector<int>({1}), parent.changes);
    Click(list, textPoint(0));      // selects, does not check
    EXPECT_EQ(0, list.GetCheck(0));
    EXPECT_EQ(0, list.GetCurSel());
    EXPECT_EQ(1u, parent.changes.size());
    // The second click on the box clears it again and brings the parent's count from one to two.
    Click(list, checkPoint(1));
    EXPECT_EQ(0, list.GetCheck(1));
    EXPECT_EQ(2u, parent.changes.size());
    Click(list, checkPoint(2));     // disabled item
    EXPECT_EQ(0, list.GetCheck(2));
    EXPECT_EQ(2u, parent.changes.size());
    // The space bar checks the caret item.
    list.SetCurSel(0);
    // Selecting item 0 also moved the caret there, so the space bar checks that item and sends the
    // third notification.
    list.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(1, list.GetCheck(0));
    EXPECT_EQ(3u, parent.changes.size());

    // Three-state boxes cycle through the indeterminate state.
    list.SetCheckStyle(BS_AUTO3STATE);
    // Item 1 starts unchecked, so the clicks take it through 1 and 2, and the third one back to 0.
    Click(list, checkPoint(1));
    Click(list, checkPoint(1));
    EXPECT_EQ(2, list.GetCheck(1));
    Click(list, checkPoint(1));
    EXPECT_EQ(0, list.GetCheck(1));

    // The caller's item data is kept beside the check state.
    EXPECT_EQ(77u, list.GetItemData(1));
    // The check box is drawn before the text: a checked box has dark pixels.
    list.SetCheck(1, 1);
    CPrintedClient printed(list.m_hWnd);
    RECT rc;
    list.GetItemRect(1, &rc);
    // Counts pixels in the check area whose red part is below 64, which picks out the dark strokes
    // from a light background.
    int dark = 0;
    for (int x = rc.left; x < rc.left + list.GetCheckAreaWidth(); ++x)
        for (int y = rc.top; y < rc.bottom; ++y)
            dark += GetRValue(printed.Pixel(x, y)) < 64;
    EXPECT_GT(dark, 4);
    parent.DestroyWindow();
}

TEST(BitmapButton, DrawsTheBitmapOfItsState)
{
    ParentWindow parent;
    CBitmapButton button;
    ASSERT_TRUE(button.Create(L"", WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 50, 40), &parent.wnd, IDC_CTRL));
    struct Image {
        CBitmap* bitmap;
        COLORREF color;
    };
    // One colour per state bitmap, so the pixel read later names the bitmap the button chose.
    const Image images[] = {{&button.m_bitmap, kRed}, {&button.m_bitmapSel, kGreen},
                            {&button.m_bitmapFocus, kBlue}, {&button.m_bitmapDisabled, kGrey}};
    for (const Image& image : images) {
        // A window DC is used because a bitmap made compatible with a fresh memory DC would be
        // monochrome.
        CClientDC dc(&parent.wnd);
        ASSERT_TRUE(image.bitmap->CreateCompatibleBitmap(&dc, 40, 30));
        HDC hdcMem = ::CreateCompatibleDC(dc.GetSafeHdc());
        // A bitmap can be selected into only one DC at a time, so it has to be deselected below
        // before the button can draw it.
        HGDIOBJ hOld = ::SelectObject(hdcMem, image.bitmap->GetSafeHandle());
        HBRUSH hBrush = ::CreateSolidBrush(image.color);
        RECT rc{0, 0, 40, 30};
        ::FillRect(hdcMem, &rc, hBrush);
        ::DeleteObject(hBrush);
        ::SelectObject(hdcMem, hOld);
        ::DeleteDC(hdcMem);
    }
    button.SizeToContent();
    RECT rc;
    button.GetClientRect(&rc);
    EXPECT_EQ(40, rc.right);
    EXPECT_EQ(30, rc.bottom);

    struct State {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*apply)(CBitmapButton&);
        COLORREF expected;
    };
    // The rows run in order on the same button, so each undoes what the last one left: "focused"
    // first releases the pressed state from "down", and "disabled" first takes the focus away.
    const State states[] = {
        {"up", [](CBitmapButton& b) { ::SetFocus(nullptr); b.SetState(FALSE); }, kRed},
        {"down", [](CBitmapButton& b) { b.SetState(TRUE); }, kGreen},
        {"focused", [](CBitmapButton& b) { b.SetState(FALSE); b.SetFocus(); }, kBlue},
        {"disabled", [](CBitmapButton& b) { ::SetFocus(nullptr); b.EnableWindow(FALSE); }, kGrey},
    };
    for (const State& s : states) {
        s.apply(button);
        CPrintedClient printed(button.m_hWnd);
        // The point (20, 15) is the centre of the 40 by 30 image.
        EXPECT_EQ(s.expected, printed.Pixel(20, 15)) << s.name;
    }
}

namespace {

// Accepts every label edit and remembers the text.
class CLabelParent : public CWnd {
public:
    CString lastListLabel;
    CString lastTreeLabel;

protected:
    afx_msg void OnListEndLabel(NMHDR* pNMHDR, LRESULT* pResult)
    {
        auto* pInfo = reinterpret_cast<NMLVDISPINFOW*>(pNMHDR);
        // A cancelled edit arrives with a null text, which is recorded as an empty string. The
        // result then is FALSE; for a real text it is TRUE, which tells the control to keep the
        // new label.
        lastListLabel = pInfo->item.pszText ? pInfo->item.pszText : L"";
        *pResult = pInfo->item.pszText != nullptr;
    }
    afx_msg void OnTreeEndLabel(NMHDR* pNMHDR, LRESULT* pResult)
    {
        auto* pInfo = reinterpret_cast<NMTVDISPINFOW*>(pNMHDR);
        // The tree uses the same convention: null means cancelled, and a nonzero result accepts
        // the text.
        lastTreeLabel = pInfo->item.pszText ? pInfo->item.pszText : L"";
        *pResult = pInfo->item.pszText != nullptr;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLabelParent, CWnd)
    ON_NOTIFY(LVN_ENDLABELEDITW, IDC_CTRL, OnListEndLabel)
    ON_NOTIFY(TVN_ENDLABELEDITW, IDC_CTRL + 1, OnTreeEndLabel)
END_MESSAGE_MAP()

}  // namespace

TEST(ListCtrl, KeepsItemDataEditsLabelsAndHitTests)
{
    CLabelParent parent;
    ASSERT_TRUE(CreateTopLevel(parent, WS_OVERLAPPEDWINDOW, 400, 300));
    parent.ShowWindow(SW_SHOW);
    CListCtrl list;
    // LVS_EDITLABELS is what allows EditLabel below, and the report style provides the second
    // column.
    ASSERT_TRUE(list.Create(WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_EDITLABELS | LVS_SHOWSELALWAYS,
                            CRect(0, 0, 300, 200), &parent, IDC_CTRL));
    EXPECT_EQ(0, list.InsertColumn(0, L"Name", LVCFMT_LEFT, 120));
    EXPECT_EQ(1, list.InsertColumn(1, L"Size", LVCFMT_RIGHT, 80));
    const wchar_t* names[] = {L"alpha", L"beta", L"gamma"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(i, list.InsertItem(i, names[i]));
        // The data differs from the index, so a mix-up of the two would show.
        EXPECT_TRUE(list.SetItemData(i, 1000 + i));
        EXPECT_TRUE(list.SetItemText(i, 1, CString(L"size ") + names[i]));
    }
    EXPECT_EQ(3, list.GetItemCount());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(DWORD_PTR(1000 + i), list.GetItemData(i));
        EXPECT_EQ(CString(names[i]), list.GetItemText(i, 0));
        EXPECT_EQ(CString(L"size ") + names[i], list.GetItemText(i, 1));
    }
    // A long text comes back whole.
    CString longText(L'x', 1000);
    list.SetItemText(2, 1, longText);
    EXPECT_EQ(longText, list.GetItemText(2, 1));

    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    // Item 1 stays unselected between the two, so the walk has to skip it and not just count on.
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    std::vector<int> selected;
    // The position becomes null after the last selected item, which ends the loop.
    for (POSITION pos = list.GetFirstSelectedItemPosition(); pos;)
        selected.push_back(list.GetNextSelectedItem(pos));
    EXPECT_EQ(std::vector<int>({0, 2}), selected);
    EXPECT_EQ(2u, list.GetSelectedCount());

    RECT rc;
    ASSERT_TRUE(list.GetItemRect(1, &rc, LVIR_LABEL));
    UINT flags = 0;
    // Aims at the centre of the label, so the hit does not depend on the font or the row height.
    EXPECT_EQ(1, list.HitTest(CPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2), &flags));
    EXPECT_TRUE(flags & LVHT_ONITEM);
    // Inside the control but below its three rows, where there is no item to hit.
    EXPECT_EQ(-1, list.HitTest(CPoint(150, 190)));

    // The list must have the focus before label editing can begin.
    list.SetFocus();
    CEdit* pEdit = list.EditLabel(1);
    ASSERT_NE(nullptr, pEdit);
    EXPECT_EQ(pEdit->m_hWnd, list.GetEditControl()->m_hWnd);
    pEdit->SetWindowText(L"renamed");
    // Return ends the edit and accepts it. The parent's handler receives the text and returns
    // TRUE, and only then does the item take the new label.
    pEdit->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    PumpPending();
    EXPECT_EQ(CString(L"renamed"), parent.lastListLabel);
    EXPECT_EQ(CString(L"renamed"), list.GetItemText(1, 0));
    EXPECT_EQ(DWORD_PTR(1001), list.GetItemData(1));
    parent.DestroyWindow();
}

TEST(TreeCtrl, KeepsItemDataEditsLabelsAndHitTests)
{
    CLabelParent parent;
    ASSERT_TRUE(CreateTopLevel(parent, WS_OVERLAPPEDWINDOW, 400, 300));
    parent.ShowWindow(SW_SHOW);
    CTreeCtrl tree;
    // The id is one above the list's, to match the parent's map entry for the tree notification.
    ASSERT_TRUE(tree.Create(WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS,
                            CRect(0, 0, 300, 200), &parent, IDC_CTRL + 1));
    HTREEITEM hRoot = tree.InsertItem(L"root");
    HTREEITEM hFirst = tree.InsertItem(L"first", hRoot);
    HTREEITEM hSecond = tree.InsertItem(L"second", hRoot);
    // The two numbers are the normal and the selected image index, read back further down.
    HTREEITEM hGrand = tree.InsertItem(L"grandchild", 1, 2, hFirst);
    ASSERT_TRUE(hRoot && hFirst && hSecond && hGrand);
    EXPECT_TRUE(tree.SetItemData(hFirst, 11));
    EXPECT_TRUE(tree.SetItemData(hSecond, 22));
    EXPECT_EQ(4u, tree.GetCount());
    EXPECT_EQ(hRoot, tree.GetRootItem());
    EXPECT_EQ(hFirst, tree.GetChildItem(hRoot));
    EXPECT_EQ(hSecond, tree.GetNextSiblingItem(hFirst));
    EXPECT_EQ(hFirst, tree.GetPrevSiblingItem(hSecond));
    EXPECT_EQ(hFirst, tree.GetParentItem(hGrand));
    EXPECT_TRUE(tree.ItemHasChildren(hFirst));
    EXPECT_EQ(DWORD_PTR(11), tree.GetItemData(hFirst));
    EXPECT_EQ(DWORD_PTR(22), tree.GetItemData(hSecond));
    int nImage = 0, nSelected = 0;
    EXPECT_TRUE(tree.GetItemImage(hGrand, nImage, nSelected));
    EXPECT_EQ(1, nImage);
    EXPECT_EQ(2, nSelected);

    // The children have no rectangle while their parent is collapsed, so the root is expanded
    // before GetItemRect.
    tree.Expand(hRoot, TVE_EXPAND);
    EXPECT_TRUE(tree.SelectItem(hSecond));
    EXPECT_EQ(hSecond, tree.GetSelectedItem());
    RECT rc;
    // TRUE asks for the text part only, so the centre of the rectangle lies on the label and the
    // hit test can report exactly that.
    ASSERT_TRUE(tree.GetItemRect(hSecond, &rc, TRUE));
    UINT flags = 0;
    EXPECT_EQ(hSecond, tree.HitTest(CPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2), &flags));
    EXPECT_TRUE(flags & TVHT_ONITEMLABEL);
    EXPECT_EQ(nullptr, tree.HitTest(CPoint(150, 190)));

    tree.SetFocus();
    CEdit* pEdit = tree.EditLabel(hSecond);
    ASSERT_NE(nullptr, pEdit);
    EXPECT_EQ(pEdit->m_hWnd, tree.GetEditControl()->m_hWnd);
    pEdit->SetWindowText(L"renamed");
    // FALSE means do not cancel, so the text is kept. The parent is notified during the call, and
    // the checks below need no message pumping.
    EXPECT_TRUE(tree.EndEditLabelNow(FALSE));
    EXPECT_EQ(CString(L"renamed"), parent.lastTreeLabel);
    EXPECT_EQ(CString(L"renamed"), tree.GetItemText(hSecond));
    EXPECT_EQ(DWORD_PTR(22), tree.GetItemData(hSecond));
    parent.DestroyWindow();
}

TEST(SmallControls, PositionsAndRangesGoThroughTheirMessages)
{
    ParentWindow parent;
    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_VISIBLE, CRect(0, 0, 200, 20), &parent.wnd, IDC_CTRL));
    progress.SetRange32(0, 1000);
    progress.SetStep(125);
    // Two steps of 125 from the lower limit of 0 give 250.
    progress.StepIt();
    progress.StepIt();
    EXPECT_EQ(250, progress.GetPos());
    // Starting values outside the range, so a GetRange that wrote nothing would be noticed.
    int lo = -1, hi = -1;
    progress.GetRange(lo, hi);
    EXPECT_EQ(0, lo);
    EXPECT_EQ(1000, hi);

    CEdit buddy;
    ASSERT_TRUE(buddy.Create(WS_VISIBLE | WS_BORDER, CRect(0, 30, 60, 50), &parent.wnd, IDC_CTRL + 1));
    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT, CRect(60, 30, 80, 50), &parent.wnd,
                            IDC_CTRL + 2));
    spin.SetBuddy(&buddy);
    // The range comes before the position because the control limits a position to its range, and
    // its default range does not reach 128.
    spin.SetRange32(0, 255);
    spin.SetPos(128);
    EXPECT_EQ(128, spin.GetPos());
    EXPECT_EQ(buddy.m_hWnd, spin.GetBuddy()->m_hWnd);
    CString text;
    buddy.GetWindowText(text);
    // UDS_SETBUDDYINT makes the spin button write its position into the buddy as text.
    EXPECT_EQ(CString(L"128"), text);

    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_VISIBLE, CRect(0, 60, 200, 90), &parent.wnd, IDC_CTRL + 3));
    // Set before the position, for 15 has to lie between the limits.
    slider.SetRange(10, 20);
    slider.SetPos(15);
    EXPECT_EQ(10, slider.GetRangeMin());
    EXPECT_EQ(20, slider.GetRangeMax());
    EXPECT_EQ(15, slider.GetPos());

    CTabCtrl tab;
    ASSERT_TRUE(tab.Create(WS_VISIBLE, CRect(0, 100, 200, 180), &parent.wnd, IDC_CTRL + 4));
    EXPECT_EQ(0, tab.InsertItem(0, L"One"));
    EXPECT_EQ(1, tab.InsertItem(1, L"Two"));
    EXPECT_EQ(2, tab.GetItemCount());
    tab.SetCurSel(1);
    EXPECT_EQ(1, tab.GetCurSel());
    RECT rcItem;
    ASSERT_TRUE(tab.GetItemRect(1, &rcItem));
    TCHITTESTINFO hit{};
    // The centre of the second tab's header, in the tab control's client coordinates, which the
    // hit test expects.
    hit.pt = CPoint((rcItem.left + rcItem.right) / 2, (rcItem.top + rcItem.bottom) / 2);
    EXPECT_EQ(1, tab.HitTest(&hit));

    // Templates may name the rich edit class once its library is loaded.
    ASSERT_TRUE(AfxInitRichEdit2());
    // A plain CWnd is enough: creation succeeds only if the window class has been registered.
    CWnd rich;
    EXPECT_TRUE(rich.CreateEx(0, L"RichEdit20W", L"", WS_CHILD | WS_VISIBLE, CRect(0, 190, 200, 220), &parent.wnd,
                              IDC_CTRL + 5));
}
