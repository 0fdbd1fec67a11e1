/*
 * Paints the About box background: the button-face colour over the whole client area, then the
 * picture at its own size in the top left corner.
 */
#include "app/KavAboutBox.h"

#include "resources/ShellDialogs.h"

#include "classlib/DC.h"

BEGIN_MESSAGE_MAP(CKavAboutBox, CQVAboutDialog)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CKavAboutBox::CKavAboutBox(CWnd* parent) : CQVAboutDialog(IDD_ABOUT, parent)
{
}

BOOL CKavAboutBox::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    ::FillRect(dc->GetSafeHdc(), &client, ::GetSysColorBrush(COLOR_BTNFACE));
    // Loaded anew for each erase and deleted below; if loading fails, the plain colour remains.
    auto picture = static_cast<HBITMAP>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDB_ABOUT_BACKGROUND),
                                                     IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!picture)
        return TRUE;
    BITMAP size = {};
    ::GetObjectW(picture, sizeof(size), &size);
    HDC memory = ::CreateCompatibleDC(dc->GetSafeHdc());
    // The previous bitmap must go back before clean-up, because GDI cannot delete a selected one.
    HGDIOBJ old = ::SelectObject(memory, picture);
    ::BitBlt(dc->GetSafeHdc(), 0, 0, size.bmWidth, size.bmHeight, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::DeleteObject(picture);
    return TRUE;
}
