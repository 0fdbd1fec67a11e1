// Dialog data exchange and validation.

#include "classlib/DataExchange.h"

#include "classlib/AfxRes.h"
#include "classlib/Exceptions.h"
#include "classlib/ThreadState.h"
#include "classlib/Time.h"
#include "classlib/WinApp.h"
#include "classlib/Wnd.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cwchar>
#include <cwctype>

// ---- CWnd::UpdateData ----

void CWnd::DoDataExchange(CDataExchange*) {}

// Runs the dialog's exchange in one direction: TRUE copies controls to members, FALSE members to
// controls. It returns TRUE only if every step went through. A failure while saving is not rolled
// back, so members assigned before the failing field keep their new values.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    // Writing the controls makes them notify; the dialog's handlers must not
    // take that for the user's editing.
    AFX_THREAD_STATE* state = AfxGetThreadState();
    // Kept so that a nested UpdateData, perhaps for another window, puts the outer lockout back
    // instead of clearing it.
    HWND hWndOldLockout = state->m_hLockoutNotifyWindow;
    state->m_hLockoutNotifyWindow = m_hWnd;
    BOOL bOK = FALSE;
    try {
        // A failing field leaves this call by exception, so the fields after it are not processed
        // and bOK stays FALSE.
        DoDataExchange(&dx);
        bOK = TRUE;
    } catch (CUserException* e) {
        e->Delete();    // the user has been told already
    } catch (CException* e) {
        // Takes the failures that have shown no message yet. The CUserException handler has to
        // come first, or its exceptions would land here and be reported a second time.
        e->ReportError(MB_ICONEXCLAMATION);
        e->Delete();
    }
    // Reached after success and after either handler, because both swallow the exception.
    state->m_hLockoutNotifyWindow = hWndOldLockout;
    return bOK;
}

// ---- CDataExchange ----

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND hWndCtrl = ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), nIDC);
    // A missing control means the exchange code and the dialog template disagree; no user input
    // can cure that, so it is not reported through Fail.
    if (!hWndCtrl)
        AfxThrowNotSupportedException();
    // Recorded only once the control is found. Fail and DDV_MaxChars rely on it, so a validation
    // call must directly follow the exchange of its own field.
    m_idLastControl = nIDC;
    m_bEditLastControl = FALSE;
    return hWndCtrl;
}

// The flag is set after PrepareCtrl because that call clears it.
HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND hWndCtrl = PrepareCtrl(nIDC);
    m_bEditLastControl = TRUE;
    return hWndCtrl;
}

// Ends the exchange by throwing, so it does not return to its caller. Callers show their message
// first, since UpdateData drops the exception silently.
void CDataExchange::Fail()
{
    // Focus moves only when the user's input is being read; an id of 0 means no control has been
    // prepared yet.
    if (m_bSaveAndValidate && m_idLastControl != 0) {
        HWND hWndLastControl = ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), m_idLastControl);
        ::SetFocus(hWndLastControl);
        // Selecting the whole text lets the user type over the rejected value.
        if (m_bEditLastControl)
            ::SendMessageW(hWndLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

namespace {

CString WindowText(HWND hWnd)
{
    CString text;
    // The reported length can exceed the real one, so ReleaseBuffer below is called without a
    // length and measures up to the terminating null.
    int nLen = ::GetWindowTextLengthW(hWnd);
    ::GetWindowTextW(hWnd, text.GetBuffer(nLen + 1), nLen + 1);
    text.ReleaseBuffer();
    return text;
}

// Sets the text only when it differs, so an unchanged field does not flicker
// or lose its selection.
void SetWindowTextIfChanged(HWND hWnd, LPCWSTR lpszNew)
{
    if (WindowText(hWnd) != lpszNew)
        ::SetWindowTextW(hWnd, lpszNew);
}

// Marked noreturn so that callers can go on to use the parsed value without an else branch.
[[noreturn]] void FailWithPrompt(CDataExchange* pDX, UINT nIDPrompt)
{
    AfxMessageBox(nIDPrompt, MB_ICONEXCLAMATION);
    pDX->Fail();
}

// Only blanks may follow the number.
bool OnlyBlanksFrom(const wchar_t* p)
{
    while (*p && iswspace(*p))
        ++p;
    return *p == 0;
}

// A whole decimal integer (with an optional sign) within [minVal, maxVal].
bool ParseInteger(const CString& text, long long minVal, long long maxVal, long long& value)
{
    const wchar_t* p = text.GetString();
    while (*p && iswspace(*p))
        ++p;
    // An empty or blank field is an error, not zero.
    if (!*p)
        return false;
    wchar_t* end = nullptr;
    // wcstoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    long long n = wcstoll(p, &end, 10);
    // In turn: no digits, too big for long long, trailing text, out of range. "12 " passes,
    // "12abc" and "1.5" stop at the first odd character and fail, and "300" fails for a BYTE
    // because it exceeds 255.
    if (end == p || errno == ERANGE || !OnlyBlanksFrom(end) || n < minVal || n > maxVal)
        return false;
    value = n;
    return true;
}

// Accepts a real number followed by nothing but blanks; value is written only on success.
bool ParseReal(const CString& text, double maxMagnitude, double& value)
{
    const wchar_t* p = text.GetString();
    while (*p && iswspace(*p))
        ++p;
    if (!*p)
        return false;
    wchar_t* end = nullptr;
    double d = wcstod(p, &end);
    // wcstod also reads "inf" and "nan" and returns infinity on overflow; isfinite rejects them
    // all. The magnitude test matters for float: "1e39" is a valid double but exceeds FLT_MAX, and
    // the later cast could not represent it.
    if (end == p || !OnlyBlanksFrom(end) || !std::isfinite(d) || std::fabs(d) > maxMagnitude)
        return false;
    value = d;
    return true;
}

// One integer field of any width: the parse prompt names what was expected.
template <typename T>
void ExchangeInteger(CDataExchange* pDX, int nIDC, T& value, long long minVal, long long maxVal, UINT nIDPrompt)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        long long n = 0;
        // On bad input this does not come back, so value keeps its former content.
        if (!ParseInteger(WindowText(hWndCtrl), minVal, maxVal, n))
            FailWithPrompt(pDX, nIDPrompt);
        // The cast loses nothing because the callers pass bounds that fit T.
        value = static_cast<T>(n);
    } else {
        CString text;
        // Widening to long long lets one format serve every type used here, so a DWORD of
        // 4294967295 does not print as -1.
        text.Format(L"%lld", static_cast<long long>(value));
        SetWindowTextIfChanged(hWndCtrl, text.GetString());
    }
}

// The same scheme for float and double; nDigits is the number of significant digits shown.
template <typename T>
void ExchangeReal(CDataExchange* pDX, int nIDC, T& value, double maxMagnitude, int nDigits)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        double d = 0;
        if (!ParseReal(WindowText(hWndCtrl), maxMagnitude, d))
            FailWithPrompt(pDX, AFX_IDP_PARSE_REAL);
        value = static_cast<T>(d);
    } else {
        CString text;
        // Showing only the digits the type can guarantee hides conversion noise: 0.1f prints as
        // 0.1. Digits beyond that are lost on a round trip, so the float 1234567 shows as
        // 1.23457e+06 and is read back as 1234570.
        text.Format(L"%.*g", nDigits, static_cast<double>(value));
        SetWindowTextIfChanged(hWndCtrl, text.GetString());
    }
}

// A value outside its range: the prompt shows the bounds as texts.
void FailRange(CDataExchange* pDX, const CString& minText, const CString& maxText, UINT nIDPrompt)
{
    if (!pDX->m_bSaveAndValidate)
        return;     // initial data out of range is the program's business
    CString prompt;
    AfxFormatString2(prompt, nIDPrompt, minText.GetString(), maxText.GetString());
    // The prompt's id is passed as the help context as well.
    AfxMessageBox(prompt.GetString(), MB_ICONEXCLAMATION, nIDPrompt);
    pDX->Fail();
}

// Both bounds are inclusive. Comparing as long long keeps signed and unsigned callers from
// wrapping around.
void CheckIntegerRange(CDataExchange* pDX, long long value, long long minVal, long long maxVal)
{
    if (value >= minVal && value <= maxVal)
        return;
    CString minText, maxText;
    minText.Format(L"%lld", minVal);
    maxText.Format(L"%lld", maxVal);
    FailRange(pDX, minText, maxText, AFX_IDP_PARSE_INT_RANGE);
}

void CheckRealRange(CDataExchange* pDX, double value, double minVal, double maxVal, int nDigits)
{
    // NaN fails both comparisons and so counts as out of range.
    if (value >= minVal && value <= maxVal)
        return;
    CString minText, maxText;
    minText.Format(L"%.*g", nDigits, minVal);
    maxText.Format(L"%.*g", nDigits, maxVal);
    FailRange(pDX, minText, maxText, AFX_IDP_PARSE_REAL_RANGE);
}

bool IsComboBox(HWND hWnd)
{
    // "ComboBox" fits easily; a longer class name is cut off and simply does not match.
    wchar_t className[16];
    return ::GetClassNameW(hWnd, className, 16) && lstrcmpiW(className, L"ComboBox") == 0;
}

// The selected item of a list box or combo box through its messages.
struct ListMessages {
    // The initialisers below are positional, so the order here must match both tables.
    UINT getCurSel, setCurSel, getTextLen, getText, selectString, findStringExact, err;
};
const ListMessages kListBox{LB_GETCURSEL, LB_SETCURSEL, LB_GETTEXTLEN, LB_GETTEXT, LB_SELECTSTRING,
                            LB_FINDSTRINGEXACT, (UINT)LB_ERR};
// ExchangeString recognises a combo box by this object's address, so pass the object itself, not a
// copy.
const ListMessages kComboBox{CB_GETCURSEL, CB_SETCURSEL, CB_GETLBTEXTLEN, CB_GETLBTEXT, CB_SELECTSTRING,
                             CB_FINDSTRINGEXACT, (UINT)CB_ERR};

// -1 means no selection in both directions: it is what the control returns, and setting it clears
// the selection.
void ExchangeIndex(CDataExchange* pDX, int nIDC, int& index, const ListMessages& m)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = (int)::SendMessageW(hWndCtrl, m.getCurSel, 0, 0);
    else
        ::SendMessageW(hWndCtrl, m.setCurSel, (WPARAM)index, 0);
}

// Returns an empty string when nothing is selected or the control reports an error.
CString SelectedItemText(HWND hWndCtrl, const ListMessages& m)
{
    CString value;
    int nIndex = (int)::SendMessageW(hWndCtrl, m.getCurSel, 0, 0);
    if (nIndex < 0)
        return value;
    int nLen = (int)::SendMessageW(hWndCtrl, m.getTextLen, (WPARAM)nIndex, 0);
    if (nLen < 0)
        return value;
    ::SendMessageW(hWndCtrl, m.getText, (WPARAM)nIndex, (LPARAM)value.GetBuffer(nLen + 1));
    value.ReleaseBuffer(nLen);
    return value;
}

// exact affects loading only, choosing between a whole-string and a prefix search. Saving gives
// the same result either way.
void ExchangeString(CDataExchange* pDX, int nIDC, CString& value, const ListMessages& m, bool exact)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    const bool combo = &m == &kComboBox;
    // The low two bits hold the combo box kind. The simple and drop-down kinds have an edit field;
    // the drop-down list does not.
    const bool comboHasEdit = combo && (::GetWindowLongPtrW(hWndCtrl, GWL_STYLE) & 3) != CBS_DROPDOWNLIST;
    if (pDX->m_bSaveAndValidate) {
        // An edit field may hold text that is in no list item, so its own text is read, not the
        // selection.
        value = comboHasEdit ? WindowText(hWndCtrl) : SelectedItemText(hWndCtrl, m);
        return;
    }
    LRESULT found;
    if (exact) {
        // Starting at -1 searches the whole list from the top. This message only finds the item,
        // hence the separate setCurSel.
        found = ::SendMessageW(hWndCtrl, m.findStringExact, (WPARAM)-1, (LPARAM)value.GetString());
        // err is an unsigned 32-bit value. Going through int turns it back into -1 before
        // widening; a direct cast to a 64-bit LRESULT would give 4294967295 and never match.
        if (found != (LRESULT)(int)m.err)
            ::SendMessageW(hWndCtrl, m.setCurSel, (WPARAM)found, 0);
    } else {
        // Finds and selects in one message, matching by prefix: "ab" may select "abc".
        found = ::SendMessageW(hWndCtrl, m.selectString, (WPARAM)-1, (LPARAM)value.GetString());
    }
    if (found == (LRESULT)(int)m.err) {
        // Unlisted text still goes into an edit field. Without one, the selection is cleared so
        // that an earlier item does not pass for the value.
        if (comboHasEdit)
            SetWindowTextIfChanged(hWndCtrl, value.GetString());
        else
            ::SendMessageW(hWndCtrl, m.setCurSel, (WPARAM)-1, 0);
    }
}

}  // namespace

// ---- DDX_Text ----

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = WindowText(hWndCtrl);
    else
        SetWindowTextIfChanged(hWndCtrl, value.GetString());
}

// Treats the byte as a number from 0 to 255, not as a character.
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value)
{
    ExchangeInteger(pDX, nIDC, value, 0, 255, AFX_IDP_PARSE_BYTE);
}

void DDX_Text(CDataExchange* pDX, int nIDC, short& value)
{
    ExchangeInteger(pDX, nIDC, value, SHRT_MIN, SHRT_MAX, AFX_IDP_PARSE_INT);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    ExchangeInteger(pDX, nIDC, value, INT_MIN, INT_MAX, AFX_IDP_PARSE_INT);
}

// Parsing is signed, so "-1" fails the lower bound instead of wrapping to 4294967295.
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    ExchangeInteger(pDX, nIDC, value, 0, UINT_MAX, AFX_IDP_PARSE_UINT);
}

void DDX_Text(CDataExchange* pDX, int nIDC, long& value)
{
    ExchangeInteger(pDX, nIDC, value, LONG_MIN, LONG_MAX, AFX_IDP_PARSE_INT);
}

void DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value)
{
    ExchangeInteger(pDX, nIDC, value, 0, ULONG_MAX, AFX_IDP_PARSE_UINT);
}

void DDX_Text(CDataExchange* pDX, int nIDC, float& value)
{
    ExchangeReal(pDX, nIDC, value, FLT_MAX, FLT_DIG);
}

void DDX_Text(CDataExchange* pDX, int nIDC, double& value)
{
    ExchangeReal(pDX, nIDC, value, DBL_MAX, DBL_DIG);
}

// ---- Buttons ----

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    // The check state is copied as it is: 0 unchecked, 1 checked, 2 indeterminate for a
    // three-state box.
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = (int)::SendMessageW(hWndCtrl, BM_GETCHECK, 0, 0);
    else
        ::SendMessageW(hWndCtrl, BM_SETCHECK, (WPARAM)value, 0);
}

// Maps a radio group to the zero-based position of its checked button, or -1 for none. nIDC must
// be the first button of the group. On load a value of 1 checks the second button and unchecks the
// rest, and -1 unchecks them all.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = -1;
    int iButton = 0;
    // The group runs from nIDC to the next control with WS_GROUP.
    do {
        // Other controls inside the group, such as a label, are passed over without using up an
        // index.
        if (::SendMessageW(hWndCtrl, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
            if (pDX->m_bSaveAndValidate) {
                if (::SendMessageW(hWndCtrl, BM_GETCHECK, 0, 0) != BST_UNCHECKED)
                    value = iButton;
            } else {
                ::SendMessageW(hWndCtrl, BM_SETCHECK, iButton == value ? BST_CHECKED : BST_UNCHECKED, 0);
            }
            ++iButton;
        }
        // Stepping comes before the WS_GROUP test because the first button normally carries that
        // style itself; testing it first would end the loop at once. A null handle means the last
        // sibling has been passed.
        hWndCtrl = ::GetWindow(hWndCtrl, GW_HWNDNEXT);
    } while (hWndCtrl && !(::GetWindowLongPtrW(hWndCtrl, GWL_STYLE) & WS_GROUP));
}

// ---- Lists ----

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) { ExchangeIndex(pDX, nIDC, index, kListBox); }
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) { ExchangeIndex(pDX, nIDC, index, kComboBox); }
void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value) { ExchangeString(pDX, nIDC, value, kListBox, false); }
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) { ExchangeString(pDX, nIDC, value, kComboBox, false); }
void DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    ExchangeString(pDX, nIDC, value, kListBox, true);
}
void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    ExchangeString(pDX, nIDC, value, kComboBox, true);
}

// ---- Positions ----

void DDX_Scroll(CDataExchange* pDX, int nIDC, int& value)
{
    // The control's range must be set before loading, since the position is clamped to it. The
    // same holds for the slider below.
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = ::GetScrollPos(hWndCtrl, SB_CTL);
    else
        ::SetScrollPos(hWndCtrl, SB_CTL, value, TRUE);
}

void DDX_Slider(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = (int)::SendMessageW(hWndCtrl, TBM_GETPOS, 0, 0);
    else
        ::SendMessageW(hWndCtrl, TBM_SETPOS, TRUE, value);
}

void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, CTime& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    SYSTEMTIME st{};
    if (pDX->m_bSaveAndValidate) {
        // With its check box cleared the control reports no date, and value is then left as it
        // was.
        if (::SendMessageW(hWndCtrl, DTM_GETSYSTEMTIME, 0, (LPARAM)&st) == GDT_VALID)
            value = CTime(st);
    } else if (value.GetAsSystemTime(st)) {
        ::SendMessageW(hWndCtrl, DTM_SETSYSTEMTIME, GDT_VALID, (LPARAM)&st);
    }
}

// Attaches rControl to the dialog's control, whichever way the exchange runs. Later exchanges
// return at once and leave the last prepared control unchanged, so a validation call placed after
// this one would refer to an earlier field.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (rControl.m_hWnd)
        return;
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(hWndCtrl))
        AfxThrowNotSupportedException();
}

// ---- Validation ----

void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal)
{
    CheckIntegerRange(pDX, value, minVal, maxVal);
}

void DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal)
{
    CheckIntegerRange(pDX, value, minVal, maxVal);
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    CheckIntegerRange(pDX, value, minVal, maxVal);
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
    CheckIntegerRange(pDX, value, minVal, maxVal);
}

void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal)
{
    CheckIntegerRange(pDX, value, minVal, maxVal);
}

void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal)
{
    CheckIntegerRange(pDX, value, minVal, maxVal);
}

void DDV_MinMaxSlider(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal)
{
    CheckIntegerRange(pDX, value, minVal, maxVal);
}

// Widening float to double is exact, so the comparison is unaffected; FLT_DIG only shapes the
// bounds shown in the message.
void DDV_MinMaxFloat(CDataExchange* pDX, float value, float minVal, float maxVal)
{
    CheckRealRange(pDX, value, minVal, maxVal, FLT_DIG);
}

void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minVal, double maxVal)
{
    CheckRealRange(pDX, value, minVal, maxVal, DBL_DIG);
}

// While saving, rejects text longer than nChars. While loading, it sets the limit in the control
// instead, so that typing stops there.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    if (pDX->m_bSaveAndValidate) {
        if (value.GetLength() <= nChars)
            return;
        CString count, prompt;
        count.Format(L"%d", nChars);
        AfxFormatString1(prompt, AFX_IDP_PARSE_STRING_SIZE, count.GetString());
        AfxMessageBox(prompt.GetString(), MB_ICONEXCLAMATION, AFX_IDP_PARSE_STRING_SIZE);
        pDX->Fail();
    }
    // Only fields exchanged through PrepareEditCtrl get a limit. DDX_Text on a combo box
    // qualifies, which is why the class is checked, but DDX_CBString does not.
    if (pDX->m_idLastControl != 0 && pDX->m_bEditLastControl) {
        HWND hWndLastControl = ::GetDlgItem(pDX->m_pDlgWnd->GetSafeHwnd(), pDX->m_idLastControl);
        ::SendMessageW(hWndLastControl, IsComboBox(hWndLastControl) ? CB_LIMITTEXT : EM_LIMITTEXT, (WPARAM)nChars, 0);
    }
}
