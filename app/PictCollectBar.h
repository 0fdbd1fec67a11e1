#pragma once
// CPictCollectBar: the image gallery, a docking pane titled "Image Gallery"
// in the main frame. The folder list lies on top, taking whole rows within
// half the height, and the thumbnail view below it. Folders are added from
// the Add Folder command or dropped from the shell (with Shift, their
// sub-folders too; with Ctrl, again when listed), closed one or all at once;
// only the pane's place is kept between runs.

#include "app/PictCollectPanels.h"

#include "framework/DragBar.h"

class CKavPrefs;

// The folder list's height in a bar of clientHeight with folders rows of
// rowHeight: whole rows within half the height, at least one row and at
// most maxRows, no empty rows, and rows given up while the thumbnail view
// is lower than viewCell.
int GalleryListHeight(int clientHeight, int rowHeight, int folders, int maxRows, int viewCell);

class CPictCollectBar : public CQVDragBar {
    DECLARE_DYNAMIC(CPictCollectBar)
public:
    static constexpr UINT kControlId = 5971;
    static constexpr UINT kListId = 1;
    static constexpr UINT kViewId = 2;

    CPictCollectBar();
    ~CPictCollectBar() override;

    void RecalcPaneLayout() override;
    BOOL HoldsPanes() const override { return TRUE; }
    // One thumbnail cell wide, a folder row and a thumbnail cell high.
    CSize GetMinSize() const override;

    virtual void ComputePanelRects(CRect& listRect, CRect& viewRect);
    virtual int GetFolderRowHeight() { return m_list.GetCellHeight(); }
    virtual int GetMaxFolderRows() { return 10; }

    // Keeps the pane's toolkit state and its place in the preferences.
    void SavePlacement(CKavPrefs& prefs);
    // warned: whether the empty-folder warning was shown in this command;
    // it is shown at most once. reuse: a listed folder is selected instead
    // of being listed again. recurse: its sub-folders follow, depth first.
    void AddFolder(const CString& path, bool& warned, bool select, bool reuse, bool recurse);
    void AddSubfolders(const CString& path, bool& warned, bool reuse);
    void FillFolderItem(const CString& path, CFlItem& folder);
    void ShowFolderInView(CFlItem* folder);
    void CloseCurrentFolder();
    // Also hides the bar.
    void CloseAllFolders();

    int GetFolderCount() const { return m_list.GetItemCount(); }
    CPictCollectList& GetList() { return m_list; }
    CPictCollectView& GetView() { return m_view; }

protected:
    // The warning about folders without pictures (one OK button).
    virtual void WarnEmptyFolders();

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDropFiles(HDROP drop);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CPictCollectList m_list;
    CPictCollectView m_view;
};

// The gallery in the application's main frame at the place the preferences
// keep, docked or floating; null when the main window is not the program's
// main frame or the pane cannot be made. The caller owns the bar.
CPictCollectBar* CreateImageGalleryBar(CKavPrefs& prefs);
