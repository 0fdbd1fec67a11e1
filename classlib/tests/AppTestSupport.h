#pragma once
// Ending a test's application: its documents close without asking and its
// main window goes, leaving nothing for the next test.

#include "classlib/tests/WindowTestSupport.h"

#include "classlib/DocTemplate.h"
#include "classlib/Document.h"
#include "classlib/WinApp.h"

inline void CloseTestApplication(CWinApp& app)
{
    for (POSITION pos = app.GetFirstDocTemplatePosition(); pos;) {
        CDocTemplate* docTemplate = app.GetNextDocTemplate(pos);
        for (POSITION docPos = docTemplate->GetFirstDocPosition(); docPos;)
            docTemplate->GetNextDoc(docPos)->SetModifiedFlag(FALSE);
    }
    app.CloseAllDocuments(FALSE);
    if (app.m_pMainWnd && app.m_pMainWnd->m_hWnd)
        app.m_pMainWnd->DestroyWindow();
    PumpPending();
    // The main window's end posted the quit message: it must not end a later test.
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}
