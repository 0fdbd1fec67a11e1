/*
 * Supplies the application, main frame, document and view that the framework tests run, and
 * records what is asked of them. The document creates a recording print interface and the view
 * looks it up through GetPrintIFace, so the view's page calls and the interface's own callbacks
 * land in one m_calls list in the order they happen. PrepareDevice has to run before PrintPage,
 * because the block on the page is sized from the area stored there. The application answers its
 * hooks from vectors that the test fills.
 */
#include "AppTestSupport.h"

#include "framework/SplashScreen.h"

#include "classlib/AfxRes.h"
#include "classlib/DC.h"
#include "classlib/Print.h"

#include "base/graphics/GdiPlusDraw.h"

IMPLEMENT_DYNCREATE(CFwTestMainFrame, CQVMainFrame)
IMPLEMENT_DYNCREATE(CFwPreviewDoc, CQVDocument)
IMPLEMENT_DYNCREATE(CFwPreviewView, CQVView)

// ---- CFwRecordingPrintIFace ----

void CFwRecordingPrintIFace::Record(const std::string& call, int nPage)
{
    // A negative page, the default, stores the bare name; Record("PrintPage", 2) stores "PrintPage
    // 2", the form PrintedPages parses.
    m_calls.push_back(nPage < 0 ? call : call + " " + std::to_string(nPage));
}

void CFwRecordingPrintIFace::BeginPrinting(CPrintInfo* pInfo)
{
    Record("BeginPrinting");
    m_bDCAtBegin = pInfo->m_pPD->m_pd.hDC != nullptr;
    pInfo->SetMaxPage(m_nPages);
}

void CFwRecordingPrintIFace::PrepareDevice(CDC* pDC, CPrintInfo*)
{
    Record("PrepareDevice");
    m_devicePage = CSize(pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
}

void CFwRecordingPrintIFace::PrepareDC(CDC*, CPrintInfo* pInfo)
{
    Record("PrepareDC", static_cast<int>(pInfo->m_nCurPage));
}

bool CFwRecordingPrintIFace::UpdateScale(CDC*, CPrintInfo* pInfo)
{
    Record("UpdateScale", static_cast<int>(pInfo->m_nCurPage));
    // With m_declined holding only 2, pages 1 and 3 get true and page 2 gets false.
    return m_declined.count(pInfo->m_nCurPage) == 0;
}

void CFwRecordingPrintIFace::EndPrinting(CDC*, CPrintInfo*)
{
    Record("EndPrinting");
}

std::vector<UINT> CFwRecordingPrintIFace::PrintedPages() const
{
    std::vector<UINT> pages;
    for (const std::string& call : m_calls) {
        // rfind from position 0 matches only at the start, so "PreparePrintPage 2" is passed over.
        // The prefix is 10 characters long, so "PrintPage 12" leaves "12" to convert.
        if (call.rfind("PrintPage ", 0) == 0)
            pages.push_back(static_cast<UINT>(std::stoul(call.substr(10))));
    }
    return pages;
}

// ---- CFwPreviewDoc, CFwPreviewView ----

void CFwPreviewDoc::CreatePrintIFace()
{
    if (s_bWithPrintIFace)
        m_pPrintIFace = std::make_unique<CFwRecordingPrintIFace>();
}

CFwRecordingPrintIFace* CFwPreviewView::Recorder()
{
    // Null when there is no print interface or one of another type, so the three drawing methods
    // test the result.
    return dynamic_cast<CFwRecordingPrintIFace*>(GetPrintIFace());
}

BOOL CFwPreviewView::OnPreparePrinting(CPrintInfo* pInfo)
{
    if (m_bRefusePrinting || !CQVView::OnPreparePrinting(pInfo))
        return FALSE;
    // Runs after the base class has succeeded, so its preparation cannot overwrite what the test
    // sets in pInfo.
    if (m_afterPrepare)
        m_afterPrepare(pInfo);
    return TRUE;
}

void CFwPreviewView::PreparePrintPage(IQVGraphics& graphics, int nPage)
{
    m_nLastDpi = graphics.GetDpi();
    auto* pDraw = dynamic_cast<CQVGdiPlusDraw*>(&graphics);
    m_bLastPreview = pDraw && pDraw->IsPreview();
    if (CFwRecordingPrintIFace* pRecorder = Recorder())
        pRecorder->Record("PreparePrintPage", nPage);
}

void CFwPreviewView::PrintPage(IQVGraphics& graphics, int nPage)
{
    CFwRecordingPrintIFace* pRecorder = Recorder();
    if (!pRecorder) {
        // The block's size comes from the recorder, so without one the page is only noted and
        // nothing is drawn.
        m_unrecorded.push_back(static_cast<UINT>(nPage));
        return;
    }
    pRecorder->Record("PrintPage", nPage);
    const CSize page = pRecorder->m_devicePage;
    CQVBrush black;
    black.foreground = QVColor::FromRgb(0, 0, 0);
    graphics.BeginPath();
    // The arguments are left, top, width and height: an 800 x 1200 area gives a 400 x 300 block at
    // (200, 300), ending at (600, 600).
    graphics.AddRectangle(page.cx / 4.0, page.cy / 4.0, page.cx / 2.0, page.cy / 4.0);
    graphics.FillPath(black);
}

void CFwPreviewView::EndPrintPage()
{
    if (CFwRecordingPrintIFace* pRecorder = Recorder())
        pRecorder->Record("EndPrintPage");
}

CFwTestApp::CFwTestApp() : CQVBaseApplication(L"FrameworkAppTest")
{
    m_pszExeName = _wcsdup(L"FrameworkAppTest");
    SetRegistryBase(L"FwSettings");
}

void CFwTestApp::AddDocTemplates()
{
    m_template = new CMultiDocTemplate(IDR_TEST_APP_DOCTYPE, RUNTIME_CLASS(CFwPreviewDoc),
                                       RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CFwPreviewView));
    AddDocTemplate(m_template);
}

CFrameWnd* CFwTestApp::CreateMainFrame()
{
    // Without a splash screen at this moment, m_splashAtMainFrame keeps its former value, 0 at
    // first.
    if (CQVSplashScreen* splash = CQVSplashScreen::GetSplashScreen())
        m_splashAtMainFrame = splash->GetBitmapId();
    auto* frame = new CFwTestMainFrame;   // deletes itself with its window
    if (!frame->LoadFrame(IDR_TEST_APP_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
        return nullptr;
    return frame;
}

BOOL CFwTestApp::GetDocumentTypeInfo(int index, DocumentTypeInfo& info)
{
    if (index < 0 || static_cast<size_t>(index) >= m_types.size())
        return FALSE;
    info = m_types[static_cast<size_t>(index)];
    return TRUE;
}

BOOL CFwTestApp::GetStatusPaneInfo(int index, UINT& id, UINT& style, int& width)
{
    // An index outside m_panes leaves id, style and width untouched.
    if (index < 0 || static_cast<size_t>(index) >= m_panes.size())
        return FALSE;
    id = m_panes[static_cast<size_t>(index)].first;
    style = index == 1 ? 0x08000000 : 0;   // SBPS_STRETCH
    width = static_cast<int>(m_panes[static_cast<size_t>(index)].second);
    return TRUE;
}

BOOL CFwTestApp::OnDDECommand(LPWSTR command)
{
    m_ddeCommands.push_back(command);
    // Every command is recorded, but only one starting with exactly these six characters is
    // accepted: [open("a")] gives TRUE, [print("a")] FALSE.
    return wcsncmp(command, L"[open(", 6) == 0;
}

void DeleteTestAppKey()
{
    ::RegDeleteTreeW(HKEY_CURRENT_USER, CFwTestApp::kRegistryKey);
}
