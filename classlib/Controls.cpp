// The standard controls: the members that are more than one message, and the
// owner-drawn items reflected back to their control.

#include "classlib/Controls.h"

#include <richedit.h>

// Each line names the direct base, so a run-time type check on a CBitmapButton also matches
// CButton and CWnd.
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CBitmapButton, CButton)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

void AfxInitCommonControls()
{
    // The local static runs the lambda on the first call and keeps its result, so later calls do
    // nothing, even after a failed registration.
    static const BOOL registered = [] {
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_BAR_CLASSES |
                                                 ICC_TAB_CLASSES | ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS};
        return ::InitCommonControlsEx(&icc);
    }();
    (void)registered;
}

BOOL AfxInitRichEdit2()
{
    // The module handle is kept and not freed here, because windows of the library's classes need
    // its code. A failed load is kept too, so later calls return FALSE without trying again.
    static const HMODULE hRichEdit = ::LoadLibraryW(L"riched20.dll");
    return hRichEdit != nullptr;
}

namespace {

// An owner-drawn item message from the parent, given to the list or combo
// box's virtual handler.
template <class TControl>
BOOL ReflectOwnerDrawn(TControl* pCtrl, UINT message, LPARAM lParam, LRESULT* pResult)
{
    // The return value says whether the message was handled, while *pResult carries the answer to
    // the message itself. The calls are virtual, so a derived control's override runs.
    switch (message) {
    case WM_DRAWITEM:
        pCtrl->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        *pResult = TRUE;
        return TRUE;
    case WM_MEASUREITEM:
        pCtrl->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        *pResult = TRUE;
        return TRUE;
    // Here the result is the sort order itself, negative, zero or positive, and not a plain TRUE.
    case WM_COMPAREITEM:
        *pResult = pCtrl->CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
        return TRUE;
    case WM_DELETEITEM:
        pCtrl->DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
        *pResult = TRUE;
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

// ---- Buttons ----

void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // A derived class's reflection entries come first.
    if (CWnd::OnChildNotify(message, wParam, lParam, pResult))
        return TRUE;
    if (message != WM_DRAWITEM)
        return FALSE;
    // For a CBitmapButton this virtual call reaches the code that picks and copies an image.
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    *pResult = TRUE;
    return TRUE;
}

BOOL CBitmapButton::LoadBitmaps(LPCWSTR lpszBitmapResource, LPCWSTR lpszBitmapResourceSel,
                                LPCWSTR lpszBitmapResourceFocus, LPCWSTR lpszBitmapResourceDisabled)
{
    // The old images go first, so if the up image then fails to load, the button does not get its
    // former set back.
    m_bitmap.DeleteObject();
    m_bitmapSel.DeleteObject();
    m_bitmapFocus.DeleteObject();
    m_bitmapDisabled.DeleteObject();
    if (!m_bitmap.LoadBitmap(lpszBitmapResource))
        return FALSE;   // the up image is required
    // The others are optional: drawing falls back to the up image.
    BOOL bAllLoaded = TRUE;
    // A null name means the image is not wanted and does not count as a failure. A name that fails
    // to load makes the result FALSE but keeps the images that did load.
    if (lpszBitmapResourceSel && !m_bitmapSel.LoadBitmap(lpszBitmapResourceSel))
        bAllLoaded = FALSE;
    if (lpszBitmapResourceFocus && !m_bitmapFocus.LoadBitmap(lpszBitmapResourceFocus))
        bAllLoaded = FALSE;
    if (lpszBitmapResourceDisabled && !m_bitmapDisabled.LoadBitmap(lpszBitmapResourceDisabled))
        bAllLoaded = FALSE;
    return bAllLoaded;
}

BOOL CBitmapButton::LoadBitmaps(UINT nIDBitmapResource, UINT nIDBitmapResourceSel, UINT nIDBitmapResourceFocus,
                                UINT nIDBitmapResourceDisabled)
{
    // ID 0 becomes a null name, which the other overload skips for the three optional images.
    auto name = [](UINT nID) { return nID ? MAKEINTRESOURCEW(nID) : nullptr; };
    return LoadBitmaps(name(nIDBitmapResource), name(nIDBitmapResourceSel), name(nIDBitmapResourceFocus),
                       name(nIDBitmapResourceDisabled));
}

BOOL CBitmapButton::AutoLoad(UINT nID, CWnd* pParent)
{
    // Once this succeeds the control stays subclassed, even if a later step returns FALSE.
    if (!SubclassDlgItem(nID, pParent))
        return FALSE;
    CString buttonName;
    GetWindowText(buttonName);
    if (buttonName.IsEmpty())
        return FALSE;
    // A button text of OK asks for OKU and OKD, and both must load. Null is passed for the other
    // two so that their absence cannot make this call fail.
    if (!LoadBitmaps((buttonName + L"U").GetString(), (buttonName + L"D").GetString(), nullptr, nullptr))
        return FALSE;
    // Focus and disabled images are optional here.
    m_bitmapFocus.LoadBitmap((buttonName + L"F").GetString());
    m_bitmapDisabled.LoadBitmap((buttonName + L"X").GetString());
    SizeToContent();
    return TRUE;
}

void CBitmapButton::SizeToContent()
{
    BITMAP bm{};
    if (!m_bitmap.GetSafeHandle() || !m_bitmap.GetBitmap(&bm))
        return;
    // The position -1, -1 is ignored because of SWP_NOMOVE; only the size changes.
    SetWindowPos(nullptr, -1, -1, bm.bmWidth, bm.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

void CBitmapButton::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    const CBitmap* pBitmap = &m_bitmap;
    UINT state = lpDIS->itemState;
    // Pressed wins over focused, and focused over disabled. Each test also asks for the image, so
    // a pressed and focused button without a down image goes on to the focused one.
    if ((state & ODS_SELECTED) && m_bitmapSel.GetSafeHandle())
        pBitmap = &m_bitmapSel;
    else if ((state & ODS_FOCUS) && m_bitmapFocus.GetSafeHandle())
        pBitmap = &m_bitmapFocus;
    else if ((state & ODS_DISABLED) && m_bitmapDisabled.GetSafeHandle())
        pBitmap = &m_bitmapDisabled;
    if (!pBitmap->GetSafeHandle())
        return;
    HDC hdcMem = ::CreateCompatibleDC(lpDIS->hDC);
    // The old bitmap is kept so that it can go back in before the memory DC is deleted; the
    // button's image is then no longer selected anywhere by this code.
    HGDIOBJ hOld = ::SelectObject(hdcMem, pBitmap->GetSafeHandle());
    const RECT& rc = lpDIS->rcItem;
    ::BitBlt(lpDIS->hDC, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, hdcMem, 0, 0, SRCCOPY);
    ::SelectObject(hdcMem, hOld);
    ::DeleteDC(hdcMem);
}

// ---- Edit ----

int CEdit::GetLine(int nIndex, LPWSTR lpszBuffer, int nMaxLength) const
{
    // This check has to come before the write below, which needs room for at least one character.
    if (nMaxLength <= 0)
        return 0;
    // EM_GETLINE reads the buffer size from the buffer's first word.
    *reinterpret_cast<WORD*>(lpszBuffer) = (WORD)nMaxLength;
    // The result is the number of characters copied; the control adds no terminating null.
    return (int)SendMessage(EM_GETLINE, nIndex, (LPARAM)lpszBuffer);
}

CPoint CEdit::PosFromChar(UINT nChar) const
{
    DWORD pos = (DWORD)SendMessage(EM_POSFROMCHAR, nChar);
    // The casts to short keep the sign: for a character scrolled out above the top, a high word of
    // 0xFFF6 becomes -10 and not 65526.
    return CPoint((short)LOWORD(pos), (short)HIWORD(pos));
}

// ---- List box ----

void CListBox::GetText(int nIndex, CString& rString) const
{
    rString.Empty();
    // A bad index gives LB_ERR, which is -1, and the caller then gets an empty string.
    int nLen = GetTextLen(nIndex);
    if (nLen < 0)
        return;
    // The extra character is for the terminating null: a text of 5 characters needs a buffer of 6.
    GetText(nIndex, rString.GetBuffer(nLen + 1));
    rString.ReleaseBuffer(nLen);
}

UINT CListBox::ItemFromPoint(CPoint pt, BOOL& bOutside) const
{
    DWORD dw = (DWORD)SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y));
    // The high word is nonzero when the point lies outside the client area; the low word then
    // still names the nearest item.
    bOutside = HIWORD(dw) != 0;
    return LOWORD(dw);
}

void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
int CListBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
void CListBox::DeleteItem(LPDELETEITEMSTRUCT) {}
// -1 leaves the key to the list box's default action.
int CListBox::VKeyToItem(UINT, UINT) { return -1; }
int CListBox::CharToItem(UINT, UINT) { return -1; }

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (CWnd::OnChildNotify(message, wParam, lParam, pResult))
        return TRUE;
    if (message == WM_VKEYTOITEM || message == WM_CHARTOITEM) {
        // The low word holds the key and the high word the caret position.
        UINT nKey = LOWORD(wParam), nIndex = HIWORD(wParam);
        *pResult = message == WM_VKEYTOITEM ? VKeyToItem(nKey, nIndex) : CharToItem(nKey, nIndex);
        return TRUE;
    }
    return ReflectOwnerDrawn(this, message, lParam, pResult);
}

// ---- Combo box ----

void CComboBox::GetLBText(int nIndex, CString& rString) const
{
    rString.Empty();
    int nLen = GetLBTextLen(nIndex);
    if (nLen < 0)
        return;
    // The pointer argument picks the one-message overload, so this is not a recursive call.
    GetLBText(nIndex, rString.GetBuffer(nLen + 1));
    rString.ReleaseBuffer(nLen);
}

void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
int CComboBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
void CComboBox::DeleteItem(LPDELETEITEMSTRUCT) {}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (CWnd::OnChildNotify(message, wParam, lParam, pResult))
        return TRUE;
    return ReflectOwnerDrawn(this, message, lParam, pResult);
}

// ---- Scroll bar ----

BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask)
{
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    lpScrollInfo->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo);
}

int CScrollBar::GetScrollLimit()
{
    SCROLLINFO info{};
    if (!GetScrollInfo(&info, SIF_RANGE | SIF_PAGE))
        return 0;
    int nMax = info.nMax;
    // The last page starts before the maximum: with nMax 100 and nPage 10 the limit is 100 - 9 =
    // 91. A page of 0 or 1 takes nothing off.
    if (info.nPage > 1)
        nMax -= (int)info.nPage - 1;
    return nMax;
}
