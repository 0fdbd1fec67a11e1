/*
 * Builds a report's window from the outside in and then passes calls between the document and the
 * panes. Creation runs from Create through OnCreate to OnCreateClient, which links the document
 * and calls CreatePanes; that finds the view, makes the panes as its children and splits the space
 * among them. Panes report the focus through SetFocusIndex, and RestorePaneFocus uses the recorded
 * index to give it back. The pane pointers are null before CreatePanes and after DestroyPanes, so
 * the methods that forward to a pane test them first.
 */
#include "app/KavDocFrame.h"

#include "app/KavTemplatesWnd.h"
#include "app/KavTextWnd.h"
#include "app/KavView.h"
#include "resources/DocumentWindow.h"

#include "document/model/Section.h"
#include "reportdoc/KavDocument.h"
#include "framework/BaseApplication.h"
#include "framework/PrintPreviewView.h"

#include "classlib/CreateContext.h"
#include "classlib/MDIFrameWnd.h"

IMPLEMENT_DYNCREATE(CKavDocFrame, CQVSplitFrame)

BEGIN_MESSAGE_MAP(CKavDocFrame, CQVSplitFrame)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SETFOCUS()
    ON_WM_MDIACTIVATE()
    ON_WM_GETMINMAXINFO()
    ON_COMMAND(ID_TOGGLE_SECTIONS_TREE, OnToggleSectionsTree)
    ON_UPDATE_COMMAND_UI(ID_TOGGLE_SECTIONS_TREE, OnUpdateAlwaysEnabled)
END_MESSAGE_MAP()

namespace {

// Child, visible, clipping its siblings; with the window edge.
constexpr DWORD kPaneStyle = 0x54000000;
constexpr DWORD kPaneExStyle = WS_EX_WINDOWEDGE;
// TVS_SHOWSELALWAYS keeps the selected section marked while the focus is in another pane.
constexpr DWORD kTreeStyle =
    WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS | TVS_SHOWSELALWAYS;

}  // namespace

// ---- Pane slots ----

LRESULT CKavPaneWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Reported before the base class handles the message. Until SetFocusManager has been called
    // there is no manager, so focus changes while the panes are being made are not recorded.
    if (message == WM_SETFOCUS && m_focusManager)
        m_focusManager->SetFocusIndex(m_focusIndex);
    return CQVControlsWnd::WindowProc(message, wParam, lParam);
}

// ---- Building the window ----

CKavDocFrame::~CKavDocFrame()
{
    // Does nothing after OnDestroy, which has already cleared the pointers; it frees the panes of
    // a frame that never got that message.
    DestroyPanes();
}

BOOL CKavDocFrame::Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, CCreateContext* pContext)
{
    // The main window's client area that documents use: its MDI client's.
    auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    // The requested place is used only when there is no main MDI window.
    CRect place(rect);
    if (main && main->m_hWndMDIClient)
        ::GetClientRect(main->m_hWndMDIClient, &place);
    return CQVSplitFrame::Create(lpszClassName, lpszWindowName, dwStyle, place, pParentWnd, pContext);
}

int CKavDocFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    lpcs->style = (lpcs->style & ~WS_CLIPSIBLINGS) | WS_CLIPCHILDREN | WS_MAXIMIZE;
    // The window itself says so as well while it is made: the frame then
    // leaves its layout to the maximising that follows.
    ModifyStyle(WS_CLIPSIBLINGS, WS_CLIPCHILDREN | WS_MAXIMIZE);
    // Any result but -1 becomes 0; -1 from WM_CREATE makes Windows give up the window.
    return CQVSplitFrame::OnCreate(lpcs) == -1 ? -1 : 0;
}

BOOL CKavDocFrame::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext)
{
    // The view fills the frame: the page frame's scroller bars are not made.
    if (!pContext || !CZYSPMDIChildWnd::OnCreateClient(lpcs, pContext))
        return FALSE;
    // The links are set before the panes are made, because CreatePanes finds the view through the
    // document and calls the document at its end.
    m_document = dynamic_cast<CKavDocument*>(pContext->m_pCurrentDoc);
    if (m_document)
        m_document->SetDocFrame(this);
    return CreatePanes();
}

template <class Pane>
Pane* CKavDocFrame::CreatePane(std::unique_ptr<Pane> pane, UINT templateId, const CRect& rect)
{
    if (!pane->Create(templateId, templateId, rect, m_view, kPaneStyle, kPaneExStyle))
        return nullptr;
    // Ownership passes to the raw member pointer here, and DestroyPanes deletes the pane later.
    return pane.release();
}

BOOL CKavDocFrame::CreatePanes()
{
    // The document's first view is preferred. The frame's first pane child is the fallback when
    // there is no document or its view is of another class.
    if (m_document) {
        POSITION pos = m_document->GetFirstViewPosition();
        m_view = pos ? dynamic_cast<CKavView*>(m_document->GetNextView(pos)) : nullptr;
    }
    if (!m_view)
        m_view = dynamic_cast<CKavView*>(GetDlgItem(AFX_IDW_PANE_FIRST));
    // Without a CKavView the window still opens, only without panes.
    if (!m_view)
        return TRUE;
    // The class library sizes the view only after the client is made, and a
    // maximised window gets the whole MDI client area only once it shows:
    // the panes are placed for the size the window will have.
    CRect rect;
    GetClientRect(&rect);
    auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    if ((GetStyle() & WS_MAXIMIZE) && main && main->m_hWndMDIClient)
        ::GetClientRect(main->m_hWndMDIClient, &rect);
    m_view->MoveWindow(&rect, FALSE);
    // Read again because the panes are children of the view and need its client coordinates, not
    // the frame's.
    m_view->GetClientRect(&rect);

    // The pictures pane, under the note, gets its place from the splitting
    // below: made without one, it lays its many controls out only once.
    m_picturesPane = CreatePicturesPane(CRect(0, 0, 0, 0));
    m_templatesPane = CreatePane(std::make_unique<CKavTemplatesWnd>(this), IDD_TEMPLATES_PANE, rect);
    m_noteWindow = CreatePane(std::make_unique<CKavTextWnd>(this), IDD_NOTE_WINDOW, rect);
    m_tree.Create(WS_EX_WINDOWEDGE, kTreeStyle, rect, m_view, IDC_SECTIONS_TREE);
    m_tree.SetContextMenu(IDR_EDIT_TREE_POPUP);

    // Set only now that the windows exist, so nothing that happened while they were made changes
    // the recorded index.
    m_tree.SetFocusManager(this, kFocusSectionsTree);
    if (m_picturesPane)
        m_picturesPane->SetFocusManager(this, kFocusPicturesPane);
    if (m_templatesPane)
        m_templatesPane->SetFocusManager(this, kFocusTemplatesPane);
    if (m_noteWindow)
        m_noteWindow->SetFocusManager(this, kFocusNoteWindow);

    // The order matters, as each Split divides an item that is already in the layout: the note is
    // split off the root tree, the pictures off the note, and the templates off the tree.
    SetRoot(&m_tree);
    Split(&m_tree, m_noteWindow, true, true, kTreeWidth, m_view, IDC_SPLIT_TREE_NOTE, false);
    Split(m_noteWindow, m_picturesPane, true, false, kNoteHeight, m_view, IDC_SPLIT_NOTE_PICTURES, false);
    // Measured from the tree's present height, so the templates get the fixed share: a tree 700
    // pixels high is split at 480, which leaves 220.
    Split(&m_tree, m_templatesPane, true, false, m_tree.Height() - kTemplatesHeight, m_view,
          IDC_SPLIT_TREE_TEMPLATES, false);
    m_tree.SetCollapsible(false);
    m_tree.SetMinSize(kTreeMinimum, kTreeMinimum);

    m_tree.SetDropHandler(m_view);
    m_tree.EnableDropTarget(true);

    // Comes after the splitting, when the tree and the panes are there for the document to reach
    // through this frame.
    if (m_document)
        m_document->OnSectionTreeReset(nullptr);
    RefreshTemplatesPane();
    return TRUE;
}

// ---- Taking the window down ----

void CKavDocFrame::DestroyPanes()
{
    // The window goes before its object, and the reference parameter clears the member itself, so
    // a second DestroyPanes finds nothing to do.
    auto destroy = [](auto*& pane) {
        if (pane && pane->m_hWnd)
            pane->DestroyWindow();
        delete pane;
        pane = nullptr;
    };
    destroy(m_picturesPane);
    destroy(m_templatesPane);
    destroy(m_noteWindow);
}

void CKavDocFrame::OnDestroy()
{
    // The panes go first, before the base class handles the message.
    DestroyPanes();
    // The link is cleared only if it still names this frame; one that another frame has since set
    // stays.
    if (m_document && m_document->GetDocFrame() == this)
        m_document->SetDocFrame(nullptr);
    CQVSplitFrame::OnDestroy();
}

// ---- Activation ----

void CKavDocFrame::OnMDIActivate(BOOL activate, CWnd* activated, CWnd* deactivated)
{
    CQVSplitFrame::OnMDIActivate(activate, activated, deactivated);
    if (activate) {
        if (m_document)
            m_document->ShowPictureInfo();
    } else if (!activated) {
        // Reached only when no other child window takes over. If one does, the texts are left for
        // its own activation to set.
        if (auto* app = dynamic_cast<CQVBaseApplication*>(AfxGetApp()))
            app->SetStatusTexts(L"", L"", nullptr);
    }
}

// ---- Focus ----

int CKavDocFrame::SetFocusIndex(int index)
{
    // Looks at the old index before the base class records the new one. Moving from the note to
    // another pane ends the editing; a repeated report from the note itself does not.
    if (CQVFocusManager::GetFocusIndex() == kFocusNoteWindow && index != kFocusNoteWindow)
        EndNoteEdit();
    return CQVFocusManager::SetFocusIndex(index);
}

void CKavDocFrame::EndNoteEdit()
{
    if (m_noteWindow)
        m_noteWindow->EndEditing();
}

// The note is entered through its editor and the tree through its control; the other two panes
// take the focus as windows. An index that matches none leaves the focus where it is.
void CKavDocFrame::RestorePaneFocus()
{
    CWnd* pane = nullptr;
    switch (CQVFocusManager::GetFocusIndex()) {
    case kFocusNoteWindow:
        if (m_noteWindow)
            m_noteWindow->ActivateEditor();
        return;
    case kFocusTemplatesPane:
        pane = m_templatesPane;
        break;
    case kFocusPicturesPane:
        pane = m_picturesPane;
        break;
    case kFocusSectionsTree:
        m_tree.SetFocus();
        return;
    default:
        return;
    }
    // The pane may be gone, or have lost its window, while its index is still the recorded one.
    if (pane && pane->m_hWnd)
        pane->SetFocus();
}

// ---- The note window and the templates pane ----

CKavPaneWnd* CKavDocFrame::GetTemplatesPane() const
{
    return m_templatesPane;
}

CKavPaneWnd* CKavDocFrame::GetNotePane() const
{
    return m_noteWindow;
}

void CKavDocFrame::ShowNoteSection(CQVRefPtr<CKavSection> section)
{
    if (m_noteWindow)
        m_noteWindow->ShowSection(section.Get());
}

void CKavDocFrame::SelectNoteRange(int32_t start, int32_t end)
{
    if (m_noteWindow)
        m_noteWindow->SetSelection(start, end);
}

void CKavDocFrame::RefreshNoteText()
{
    if (m_noteWindow)
        m_noteWindow->GetPanel().RefreshText();
}

// Null while there is no note window, so the caller has to test the result.
IKavNoteWindow* CKavDocFrame::GetNoteWindow()
{
    return m_noteWindow;
}

void CKavDocFrame::UpdateCaptionFont()
{
    if (m_noteWindow)
        m_noteWindow->UpdateCaptionFont();
}

void CKavDocFrame::RefreshTemplatesPane()
{
    if (m_templatesPane)
        m_templatesPane->FillTemplateList();
}

void CKavDocFrame::ShowSectionTemplate(CQVRefPtr<CKavSection> section)
{
    if (m_templatesPane)
        m_templatesPane->ShowSectionTemplate(section.Get());
}

void CKavDocFrame::FocusTemplatesPane()
{
    if (m_templatesPane && m_templatesPane->m_hWnd)
        m_templatesPane->SetFocus();
}

void CKavDocFrame::FocusFrame()
{
    // Leads on to OnSetFocus, so the focus ends in the pane last used and not on the frame.
    SetFocus();
}

void CKavDocFrame::OnSetFocus(CWnd* pOldWnd)
{
    CQVSplitFrame::OnSetFocus(pOldWnd);
    // Runs after the base class so that the remembered pane has the last word.
    RestorePaneFocus();
}

// ---- Other messages ----

void CKavDocFrame::OnGetMinMaxInfo(MINMAXINFO* info)
{
    CQVSplitFrame::OnGetMinMaxInfo(info);
    // Only ever raises the limits: a minimum of 40 becomes 100, one of 112 stays.
    info->ptMinTrackSize.x = std::max<LONG>(info->ptMinTrackSize.x, kFrameMinimum);
    info->ptMinTrackSize.y = std::max<LONG>(info->ptMinTrackSize.y, kFrameMinimum);
}

void CKavDocFrame::OnToggleSectionsTree()
{
    // The flag starts as false, so the first command hides the tree and the next shows it. It is
    // shared, so a command in one frame decides what the next does in another.
    m_tree.Show(s_showTreeNext);
    s_showTreeNext = !s_showTreeNext;
}

void CKavDocFrame::OnUpdateAlwaysEnabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

bool CKavDocFrame::SwallowsPreviewKey(const MSG* pMsg)
{
    // The preview has no panes or windows to cycle through. It takes the main
    // window's client, so it is the main frame's active view, not this one's.
    if (pMsg->message != WM_KEYDOWN || (pMsg->wParam != VK_F6 && pMsg->wParam != VK_TAB)
        || ::GetKeyState(VK_CONTROL) >= 0)
        return false;
    // The preview can be the active view of either frame, so both are asked; a missing top-level
    // frame counts as no preview.
    CFrameWnd* main = GetTopLevelFrame();
    return DYNAMIC_DOWNCAST(CQVPrintPreviewView, GetActiveView())
        || (main && DYNAMIC_DOWNCAST(CQVPrintPreviewView, main->GetActiveView()));
}

bool CKavDocFrame::IsSectionLabelEditor(HWND window)
{
    CWnd* tree = m_tree.GetWindowObject();
    // TreeView_GetEditControl gives null when no label is being edited. The test of the window
    // comes first, as a null window would otherwise match that.
    return window && tree && tree->m_hWnd && window == TreeView_GetEditControl(tree->m_hWnd);
}

BOOL CKavDocFrame::PreTranslateMessage(MSG* pMsg)
{
    // TRUE ends the message's handling here, so the key reaches neither the base class nor a
    // window.
    if (SwallowsPreviewKey(pMsg))
        return TRUE;
    return CQVSplitFrame::PreTranslateMessage(pMsg);
}
