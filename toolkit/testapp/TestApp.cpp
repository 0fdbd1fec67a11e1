/*
 * Runs the toolkit's frames, bars, popup menus and print preview in a small document application.
 * CreateMainWindow registers two document templates and loads the MDI frame, whose OnCreate docks
 * the bars; NewDocument needs those templates, while CreateSdiFrame builds its frame and document
 * without them. The format and stack bars are added by separate calls once the main frame has its
 * window. DoMessageBox can record prompts instead of showing them and then takes its replies from
 * the queue behind TkTestAppAnswers.
 */
#include "TestApp.h"
#include "TestAppAnswers.h"

#include "toolkit/appbuttons/QVColorMenuButton.h"
#include "toolkit/appbuttons/QVComboBoxButtons.h"
#include "toolkit/commandbars/ZYSPCommandManager.h"
#include "toolkit/commandbars/ZYSPWinXPVisualManager.h"
#include "toolkit/frames/ZYSPPrintPreviewView.h"
#include "toolkit/menus/ZYSPPopupMenu.h"

#include "classlib/DC.h"
#include "classlib/Print.h"

#include <memory>

IMPLEMENT_DYNCREATE(CTkAppDoc, CDocument)
IMPLEMENT_DYNCREATE(CTkAppView, CView)
IMPLEMENT_DYNCREATE(CTkAppChildFrame, CZYSPMDIChildWnd)
IMPLEMENT_DYNCREATE(CTkAppMainFrame, CZYSPMDIFrameWnd)
IMPLEMENT_DYNCREATE(CTkAppSdiFrame, CZYSPFrameWnd)

BEGIN_MESSAGE_MAP(CTkAppChildFrame, CZYSPMDIChildWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTkAppView, CView)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnToolkitPrintPreview)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTkAppMainFrame, CZYSPMDIFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(ID_TKAPP_COUNT, OnCount)
    ON_COMMAND(ID_TKAPP_THEME_LOOK, OnThemeLook)
    ON_REGISTERED_MESSAGE(ZYSTOOLBAR_RESETMENU, OnResetMenu)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTkAppSdiFrame, CZYSPFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

void CTkAppView::OnDraw(CDC* dc)
{
    CRect rect;
    GetClientRect(&rect);
    dc->FillSolidRect(&rect, RGB(255, 255, 255));
}

BOOL CTkAppView::OnPreparePrinting(CPrintInfo* info)
{
    info->SetMaxPage(3);
    return DoPreparePrinting(info);
}

void CTkAppView::OnToolkitPrintPreview()
{
    // On the heap because the preview is still open when DoPrintPreview returns and goes on using
    // the state; only a failed start leaves it to be deleted here.
    auto* state = new CPrintPreviewState;
    if (!DoPrintPreview(AFX_IDD_PREVIEW_TOOLBAR, this, RUNTIME_CLASS(CZYSPPrintPreviewView), state)) {
        AfxMessageBox(AFX_IDP_COMMAND_FAILURE);
        delete state;
    }
}

namespace {

// Both frames hold the test toolbar docked at the top: 0, or -1 when it
// cannot be made.
template <class Frame>
int DockTestToolBar(Frame& frame, CZYSPToolBar& bar, UINT id)
{
    if (!bar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, id) || !bar.LoadToolBar(IDR_TKAPP_TOOLBAR))
        return -1;
    // Both the bar and the frame must allow docking before DockControlBar can place the bar.
    bar.EnableDocking(CBRS_ALIGN_ANY);
    frame.EnableDocking(CBRS_ALIGN_ANY);
    frame.DockControlBar(&bar);
    return 0;
}

} // namespace

int CTkAppChildFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    // The base class does its part first; -1 from here or from a failed bar makes Windows destroy
    // the new window.
    if (CZYSPMDIChildWnd::OnCreate(lpcs) == -1)
        return -1;
    return DockTestToolBar(*this, m_wndToolBar, kToolBarId);
}

int CTkAppMainFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CZYSPMDIFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    // The menu bar takes the frame's menu and the first row.
    auto* app = dynamic_cast<CTkTestApp*>(AfxGetApp());
    // An application object of another class counts as wanting the menu bar; only a CTkTestApp
    // with m_withMenuBar cleared skips it.
    if (!app || app->m_withMenuBar) {
        if (!m_wndMenuBar.Create(this))
            return -1;
        m_wndMenuBar.EnableDocking(CBRS_ALIGN_ANY);
        EnableDocking(CBRS_ALIGN_ANY);
        DockControlBar(&m_wndMenuBar);
    }
    return DockTestToolBar(*this, m_wndToolBar, AFX_IDW_TOOLBAR);
}

void CTkAppMainFrame::OnThemeLook()
{
    CZYSPVisualManager* active = CZYSPVisualManager::GetActive();
    // With no active manager themed is false, so the command selects the XP class; null is passed
    // only when that look is already active.
    const bool themed = active && active->IsKindOf(RUNTIME_CLASS(CZYSPWinXPVisualManager));
    CZYSPVisualManager::SetDefaultManager(themed ? nullptr : RUNTIME_CLASS(CZYSPWinXPVisualManager));
}

int CTkAppSdiFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CZYSPFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    if (!m_wndMenuBar.Create(this))
        return -1;
    m_wndMenuBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndMenuBar);
    return DockTestToolBar(*this, m_wndToolBar, AFX_IDW_TOOLBAR);
}

BOOL CTkAppMainFrame::CreateFormatBar()
{
    if (!m_wndFormatBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, kFormatBarId) ||
        !m_wndFormatBar.LoadToolBar(IDR_TKAPP_FORMATBAR))
        return FALSE;
    // ReplaceButton picks its target by command id, so the toolbar resource has to be loaded
    // first.
    m_wndFormatBar.ReplaceButton(kQVFontNameCommand, CQVFontNameComboBoxButton(kQVFontNameCommand), TRUE);
    m_wndFormatBar.ReplaceButton(kQVFontSizeCommand, CQVFontSizeComboBoxButton(kQVFontSizeCommand), TRUE);
    CColorMenuButton colour(kQVTextColorCommand, L"");
    colour.EnableOtherButton(L"More Color...", TRUE, TRUE);
    colour.SetMenuOnly(TRUE);
    m_wndFormatBar.ReplaceButton(kQVTextColorCommand, colour, TRUE);
    // The font menu buttons show the combos' images.
    CZYSPCommandManager* images = GetCommandManager();
    // Docking at a side swaps the combos for buttons with these other command ids, so the images
    // are registered under both.
    images->SetCommandImage(kQVFontNameMenuCommand, images->GetCommandImage(kQVFontNameCommand));
    images->SetCommandImage(kQVFontSizeMenuCommand, images->GetCommandImage(kQVFontSizeCommand));
    m_wndFormatBar.EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndFormatBar);
    RecalcLayout();
    return TRUE;
}

BOOL CTkAppMainFrame::CreateStackBar()
{
    if (!m_wndStackBar.Create(L"Pages", this, CRect(0, 0, 180, 320), kStackBarId,
                              WS_CHILD | WS_VISIBLE | CBRS_LEFT, ZYSP_CBRS_RESIZE, nullptr))
        return FALSE;
    // CWinApp and CZYSPWorkspace are separate bases of CTkTestApp, so a dynamic_cast is needed to
    // cross from one to the other; with an application that is no workspace, no saved state is
    // loaded.
    auto* workspace = dynamic_cast<CZYSPWorkspace*>(AfxGetApp());
    if (workspace)
        m_wndStackBar.LoadState(workspace->GetRegSectionPath());
    RecalcLayout();
    return TRUE;
}

BOOL CTkAppMainFrame::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // Here wParam holds the notification and code the new alignment, not a control id and a
    // notification code. The window check skips the swap while the format bar has not been
    // created.
    if (wParam == ZYSM_TOLBARCHANGEALIGN && header && header->idFrom == kFormatBarId &&
        m_wndFormatBar.GetSafeHwnd())
        ReplaceFontButtonsForAlignment(m_wndFormatBar, header->code);
    return CZYSPMDIFrameWnd::OnNotify(wParam, lParam, result);
}

std::deque<int>& TkTestAppAnswers()
{
    // Made on the first call and shared by the whole program, so unused answers stay queued for
    // later prompts.
    static std::deque<int> answers;
    return answers;
}

int CTkTestApp::DoMessageBox(LPCWSTR prompt, UINT type, UINT helpId)
{
    if (!m_recordPrompts)
        return CWinApp::DoMessageBox(prompt, type, helpId);
    m_prompts.push_back(prompt);
    m_promptTypes.push_back(type);
    std::deque<int>& answers = TkTestAppAnswers();
    // Answers are used up in order: with IDNO and IDYES queued, three boxes return IDNO, IDYES and
    // then IDOK.
    if (answers.empty())
        return IDOK;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

BOOL CTkTestApp::CreateMainWindow()
{
    ZYSPInstallPopupMenus();
    m_template = new CMultiDocTemplate(IDR_TKAPP_DOCTYPE, RUNTIME_CLASS(CTkAppDoc), RUNTIME_CLASS(CTkAppChildFrame),
                                       RUNTIME_CLASS(CTkAppView));
    AddDocTemplate(m_template);
    m_noteTemplate = new CMultiDocTemplate(IDR_TKAPP_NOTETYPE, RUNTIME_CLASS(CTkAppDoc),
                                           RUNTIME_CLASS(CTkAppChildFrame), RUNTIME_CLASS(CTkAppView));
    AddDocTemplate(m_noteTemplate);
    auto* frame = new CTkAppMainFrame;
    if (!frame->LoadFrame(IDR_TKAPP_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
        return FALSE;   // the frame deleted itself with its window
    m_pMainWnd = frame;
    return TRUE;
}

CTkAppSdiFrame* CTkTestApp::CreateSdiFrame()
{
    auto document = std::make_unique<CTkAppDoc>();
    // Kept while the frame is made: a view that goes with a failed frame
    // must not take the document with it.
    document->m_bAutoDelete = FALSE;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CTkAppView);
    context.m_pCurrentDoc = document.get();
    auto* frame = new CTkAppSdiFrame;
    if (!frame->LoadFrame(IDR_TKAPP_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
        return nullptr;   // the frame deleted itself with its window
    // Ownership changes hands here: auto-delete goes on, then the unique_ptr lets go, so one owner
    // remains and closing the last view deletes the document.
    document->m_bAutoDelete = TRUE;
    CTkAppDoc* shown = document.release();   // the view owns it from here
    frame->InitialUpdateFrame(shown, TRUE);
    return frame;
}

CTkAppChildFrame* CTkTestApp::NewDocument(bool note)
{
    CMultiDocTemplate* docTemplate = note ? m_noteTemplate : m_template;
    // A null path makes a new, untitled document; before CreateMainWindow the templates are null
    // and so is the result.
    CDocument* document = docTemplate ? docTemplate->OpenDocumentFile(nullptr) : nullptr;
    if (!document)
        return nullptr;
    POSITION pos = document->GetFirstViewPosition();
    CView* view = pos ? document->GetNextView(pos) : nullptr;
    return view ? DYNAMIC_DOWNCAST(CTkAppChildFrame, view->GetParentFrame()) : nullptr;
}
