/*
 * Keeps a document window's caption in step with its document's name and window number.
 * OnUpdateFrameTitle refreshes this window first, then passes the update to the main frame.
 */
#include "framework/BaseFrame.h"

#include "framework/Document.h"

#include "classlib/MDIFrameWnd.h"

#include <cwchar>

IMPLEMENT_DYNCREATE(CQVBaseFrame, CQVWinFrame)

CString FrameCaption(const CString& docName, UINT nWindow)
{
    CString text = docName.Left(CQVBaseFrame::kMaxCaptionChars);
    if (nWindow > 0) {
        wchar_t number[16];
        std::swprintf(number, 16, L":%d", static_cast<int>(nWindow));
        // The number gets only the room the name leaves: after 513 characters, ":12" is cut to
        // ":1".
        text += CString(number).Left(CQVBaseFrame::kMaxCaptionChars - text.GetLength());
    }
    return text;
}

void CQVBaseFrame::UpdateTitle()
{
    CString name;
    if (auto* pDoc = DYNAMIC_DOWNCAST(CQVDocument, GetActiveDocument()))
        name = pDoc->GetDocName(this);
    const CString text = FrameCaption(name, m_nWindow);
    CString current;
    GetWindowText(current);
    // An unchanged caption is not set again.
    if (current != text)
        SetWindowText(text.GetString());
}

void CQVBaseFrame::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    UpdateTitle();
    if (CMDIFrameWnd* pMainFrame = GetMDIFrame())
        pMainFrame->OnUpdateFrameTitle(bAddToTitle);
}
