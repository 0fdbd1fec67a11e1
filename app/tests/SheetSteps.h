#pragma once
// The steps of tests that drive the document properties sheet from a script
// thread as a user would, and the fixture that opens it on a document of
// the running application.

#include "DocWindowFixture.h"

#include "app/DocProperties.h"

#include "framework/dialogs/tests/DialogDriver.h"
#include "base/graphics/GdiPlusDraw.h"
#include "classlib/AfxRes.h"
#include "document/model/TemplateManager.h"
#include "framework/controls/PictureControls.h"

#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>


inline constexpr wchar_t kSheetCaption[] = L"Document Properties";
inline constexpr int kApplyButton = 0x3021;  // the system sheet's Apply

inline CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// Runs a modal dialog or sheet captioned caption through doModal while
// script drives it from the dialog's thread; the dialog's result.
inline INT_PTR RunScripted(const wchar_t* caption, const std::function<INT_PTR()>& doModal,
                           const std::function<void(DWORD, HWND)>& script)
{
    CDialogScript driver([&](DWORD thread) {
        if (HWND window = WaitForThreadWindow(thread, DialogTitled(caption)))
            script(thread, window);
    });
    const INT_PTR result = doModal();
    driver.Finish();
    PumpPending();
    return result;
}

// The rows of a list box.
inline std::vector<std::wstring> ListBoxTexts(HWND list)
{
    std::vector<std::wstring> texts;
    const int count = int(::SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        std::wstring text(size_t(std::max<LRESULT>(0, ::SendMessageW(list, LB_GETTEXTLEN, i, 0))), L'\0');
        ::SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        texts.push_back(text.c_str());
    }
    return texts;
}

inline HWND CurrentPage(HWND sheet)
{
    return reinterpret_cast<HWND>(::SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

inline int CurrentPageIndex(HWND sheet)
{
    return int(::SendMessageW(PropSheet_GetTabControl(sheet), TCM_GETCURSEL, 0, 0));
}

// A click on the tab of page index, posted: leaving a page may show a message.
inline void ClickTab(HWND sheet, int index)
{
    HWND tabs = PropSheet_GetTabControl(sheet);
    RECT rect = {};
    ::SendMessageW(tabs, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect));
    const LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    ::PostMessageW(tabs, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::PostMessageW(tabs, WM_LBUTTONUP, 0, at);
}

// The page index shown, after a tab click has been handled.
inline HWND ShowPage(DWORD, HWND sheet, int index)
{
    ClickTab(sheet, index);
    WaitFor([&] { return CurrentPageIndex(sheet) == index; }, std::chrono::seconds(60));
    return CurrentPage(sheet);
}

inline HWND Control(HWND page, int id)
{
    return ::GetDlgItem(page, id);
}

inline bool IsChecked(HWND page, int id)
{
    return ::SendMessageW(Control(page, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// A click on a button, box or radio of the page; posted, so that the page
// may open a dialog of its own.
inline void Click(HWND page, int id)
{
    ::PostMessageW(Control(page, id), BM_CLICK, 0, 0);
}

// A click whose handling is over when this returns.
inline void ClickNow(HWND page, int id)
{
    ::SendMessageW(Control(page, id), BM_CLICK, 0, 0);
}

inline void Type(HWND page, int id, const std::wstring& text)
{
    ::SendMessageW(Control(page, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

inline std::wstring Text(HWND page, int id)
{
    return WindowText(Control(page, id));
}

inline HWND FocusOf(DWORD thread)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    return ::GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

// A pick in the drop-down list, with the notification the list sends.
inline void PickRow(HWND page, int id, int row)
{
    HWND combo = Control(page, id);
    ::SendMessageW(combo, CB_SETCURSEL, row, 0);
    ::SendMessageW(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

// The preview of a page painted into a bitmap of the control's size.
struct PreviewPixels {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;
    COLORREF At(int x, int y) const { return pixels[size_t(y) * width + x]; }
    // The box around every pixel of colour.
    RECT Extent(COLORREF colour) const
    {
        return ExtentWhere([colour](COLORREF pixel) { return pixel == colour; });
    }
    // The box around every pixel that matches.
    RECT ExtentWhere(const std::function<bool(COLORREF)>& matches) const
    {
        RECT box = {width, height, -1, -1};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (matches(At(x, y))) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box;
    }
};

inline bool IsDark(COLORREF colour)
{
    return GetRValue(colour) < 100 && GetGValue(colour) < 100 && GetBValue(colour) < 100;
}

// What paint draws on a bitmap of width x height filled with background.
inline PreviewPixels PaintPixels(int width, int height, const std::function<void(IQVGraphics&)>& paint,
                                 COLORREF background = RGB(255, 255, 255))
{
    PreviewPixels result;
    result.width = width;
    result.height = height;
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    const RECT all = {0, 0, width, height};
    HBRUSH fill = ::CreateSolidBrush(background);
    ::FillRect(memory, &all, fill);
    ::DeleteObject(fill);
    {
        CQVGdiPlusDraw graphics;
        if (graphics.ConstructOnPaintDC(memory) == 0)
            paint(graphics);
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            result.pixels.push_back(::GetPixel(memory, x, y));
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    return result;
}

// What callback paints for control, in a bitmap of the control's size.
inline PreviewPixels PaintPreview(CQVImageControl& control, CQVImageControlImp::DrawCallback callback, void* data,
                                  COLORREF background = RGB(255, 255, 255))
{
    CQVImageControlImpWin* imp = control.GetImp();
    const SIZE size = imp->GetClientSize();
    return PaintPixels(
        size.cx, size.cy, [&](IQVGraphics& graphics) { callback(&graphics, imp, data); }, background);
}

class DocPropertiesTest : public DocWindowTest {
protected:
    void SetUp() override
    {
        CKavTemplateManager::Instance().RemoveAll();
        DocWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        m_window = Open();
        ASSERT_NE(nullptr, m_window.doc);
        ASSERT_NE(nullptr, m_window.frame);
        m_window.doc->SetModifiedFlag(FALSE);
    }
    void TearDown() override
    {
        DocWindowTest::TearDown();
        CKavTemplateManager::Instance().RemoveAll();
    }

    CKavDocProperties& Properties() { return m_window.doc->GetProperties(); }

    // The command as the menu sends it, with script acting on the sheet it opens.
    bool RunCommand(UINT command, const std::function<void(DWORD, HWND)>& script)
    {
        bool found = false;
        CDialogScript driver([&](DWORD thread) {
            HWND sheet = WaitForThreadWindow(thread, DialogTitled(kSheetCaption));
            found = sheet != nullptr;
            if (sheet)
                script(thread, sheet);
        });
        m_window.view->SendMessage(WM_COMMAND, command);
        driver.Finish();
        PumpPending();
        return found && driver.ScriptEnded();
    }

    // The sheet made here on page, so that its page size can be read after it closed.
    INT_PTR RunSheet(CDocProperties& sheet, int page, const std::function<void(DWORD, HWND)>& script)
    {
        sheet.SetActivePage(page);
        return RunScripted(kSheetCaption, [&] { return sheet.DoModal(); }, script);
    }

    void UseCustomSize(const std::wstring& width, const std::wstring& height, int32_t orientation)
    {
        Properties().SetPageSizeKind(kPageSizeCustom);
        Properties().SetCustomWidthText(width);
        Properties().SetCustomHeightText(height);
        Properties().SetOrientation(orientation);
    }

    Window m_window;
};
