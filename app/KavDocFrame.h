#pragma once
// CKavDocFrame: the window of one open report. Inside its one view it
// builds the sections tree, the note window, the pictures pane and the
// layout-templates pane, joined by three splitter bars; it links document
// and frame both ways, remembers which pane had the keyboard focus and
// gives it back when the frame is activated.

#include "app/KavControlsWnd.h"

#include "framework/FocusManager.h"
#include "framework/SplitFrame.h"
#include "framework/controls/ControlsWnd.h"
#include "framework/controls/TreeControl.h"

#include "reportdoc/KavDocumentLinks.h"

#include <memory>

class CKavDocument;
class CKavTemplatesWnd;
class CKavTextWnd;
class CKavView;

// Focus index of the layout-templates pane (the document knows the others).
inline constexpr int kFocusTemplatesPane = 3;

// A pane slot of the document window: a controls window on its dialog
// template that is also a node of the split layout. It reports its focus
// index when it takes the focus.
class CKavPaneWnd : public CQVControlsWnd, public CQVSplitItem {
public:
    void SetFocusManager(CQVFocusManager* manager, int focusIndex)
    {
        m_focusManager = manager;
        m_focusIndex = focusIndex;
    }
    int GetFocusIndex() const { return m_focusIndex; }
    // The pane's editing mode ends when the focus leaves it; counted, so
    // that the frame's handing over can be seen.
    virtual void EndEditing() { ++m_editingEnded; }
    int GetEditingEndedCount() const { return m_editingEnded; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CQVFocusManager* m_focusManager = nullptr;  // not owned: the frame
    int m_focusIndex = 0;
    int m_editingEnded = 0;
};

class CKavDocFrame : public CQVSplitFrame, public CQVFocusManager, public IKavDocFrame {
    DECLARE_DYNCREATE(CKavDocFrame)
public:
    // The splitter bars' places when the window is built.
    static constexpr int kTreeWidth = 200;
    static constexpr int kNoteHeight = 160;
    static constexpr int kTemplatesHeight = 220;
    static constexpr int kTreeMinimum = 200;
    static constexpr int kFrameMinimum = 100;

    CKavDocFrame() = default;
    ~CKavDocFrame() override;

    // Made over the whole MDI client area, whatever rect asks for:
    // restored, the window then fits where it can be seen; the main
    // window's client area would reach under its bars.
    using CQVSplitFrame::Create;
    BOOL Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CMDIFrameWnd* pParentWnd, CCreateContext* pContext) override;
    // The view, then the panes inside it (CreatePanes).
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    virtual BOOL CreatePanes();
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Ctrl+Tab and Ctrl+F6 while the print preview shows: the main frame asks
    // too, since the focused preview is not inside this window.
    bool SwallowsPreviewKey(const MSG* pMsg);
    // Whether the window is the sections tree's label editor, open now.
    bool IsSectionLabelEditor(HWND window);

    CKavDocument* GetDocument() const { return m_document; }
    CKavView* GetView() const { return m_view; }
    CQVTreeControlSplit& GetTree() { return m_tree; }
    CKavControlsWnd* GetPicturesPane() override { return m_picturesPane; }
    CKavPaneWnd* GetTemplatesPane() const;
    CKavPaneWnd* GetNotePane() const;
    CKavTemplatesWnd* GetTemplatesWnd() const { return m_templatesPane; }
    CKavTextWnd* GetNoteWnd() const { return m_noteWindow; }

    // Leaving the note window ends its editing first.
    int SetFocusIndex(int index) override;
    // The focus goes back to the pane of the recorded index.
    void RestorePaneFocus();

    // ---- IKavDocFrame ----
    int GetFocusIndex() override { return CQVFocusManager::GetFocusIndex(); }
    void EndSectionLabelEdit(bool cancel) override { m_tree.EndEditLabel(cancel); }
    void EndPictureTitleEdit(bool cancel) override;
    void EndNoteEdit() override;
    void ShowSectionPictures(CQVRefPtr<CKavSection> section) override;
    void SelectPicture(int32_t position, bool rename) override;
    void SelectPictures(const Positions& positions) override;
    void LoadPictureThumbnails(const Positions* positions, int count) override;
    void RefreshPictureThumbnails(const Positions& positions) override;
    void RefreshDefaultGrayscalePictures() override;
    void UpdateCaptionFont() override;
    void RefreshTemplatesPane() override;
    CQVTreeControl* GetSectionsTree() override { return m_tree.GetImp() ? &m_tree : nullptr; }
    void FocusSectionsTree() override { m_tree.SetFocus(); }
    void ShowSectionTemplate(CQVRefPtr<CKavSection> section) override;
    void FocusTemplatesPane() override;
    void ShowNoteSection(CQVRefPtr<CKavSection> section) override;
    void SelectNoteRange(int32_t start, int32_t end) override;
    void RefreshNoteText() override;
    IKavNoteWindow* GetNoteWindow() override;
    HWND GetClipboardOwner() override { return m_hWnd; }
    void FocusFrame() override;

    // The shared show-or-hide flag of the sections tree (command 32794).
    static bool IsTreeToggleShowing() { return s_showTreeNext; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    // The status bar tells of the active report's current picture, and of
    // none once the last report has gone.
    afx_msg void OnMDIActivate(BOOL activate, CWnd* activated, CWnd* deactivated);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
    afx_msg void OnToggleSectionsTree();
    afx_msg void OnUpdateAlwaysEnabled(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    // The pane made on its template; null, and the pane deleted, when that fails.
    template <class Pane>
    Pane* CreatePane(std::unique_ptr<Pane> pane, UINT templateId, const CRect& rect);
    CKavControlsWnd* CreatePicturesPane(const CRect& rect);
    // The current section's pictures; empty without one.
    CKavControlsWnd::PictureList CurrentPictures() const;
    void DestroyPanes();

    CKavControlsWnd* m_picturesPane = nullptr;  // owned
    CKavTemplatesWnd* m_templatesPane = nullptr;  // owned
    CQVTreeControlSplit m_tree;
    CKavTextWnd* m_noteWindow = nullptr;     // owned
    CKavDocument* m_document = nullptr;      // not owned
    CKavView* m_view = nullptr;              // not owned: the class library's

    // The next visibility command 32794 gives the tree, in every frame.
    static inline bool s_showTreeNext = false;
};
