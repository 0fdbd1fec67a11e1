#pragma once
// The image gallery's two panels: the folder list (one 20-pixel row per
// folder, one selected) and the thumbnail view (134-pixel cells of the
// selected folder's pictures, several selected), with the folder items they
// show. Selecting a folder shows its pictures; pictures leave the view by
// double-click, by the report's gallery commands or by dragging them.

#include "framework/controls/ItemsPanel.h"

#include "framework/dialogs/PlItems.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CKavDragDropTask;
class CPictCollectBar;
class ThumbnailBatch;
class ThumbnailPool;

// A gallery folder: its path as it was added and its pictures, in order.
class CFlItem : public CQVPlItem {
public:
    explicit CFlItem(const CString& path);

    virtual void AddImage(const CString& path, int imageId);

    const CString& GetPath() const { return m_strPath; }
    const std::vector<CImItem>& GetImages() const { return m_images; }
    // Each folder item made in this run has its own.
    int GetSerialNumber() const { return m_nSerialNumber; }

private:
    CString m_strPath;
    std::vector<CImItem> m_images;
    int m_nSerialNumber;
};

// The folder's own name as the list shows it: the path without a trailing
// backslash, then what follows its last backslash.
CString FolderCaption(const CString& path);

class CPictCollectList : public CQVItemsPanel {
    DECLARE_DYNAMIC(CPictCollectList)
public:
    static constexpr int kRowHeight = 20;
    static constexpr COLORREF kBackground = RGB(210, 210, 210);

    CPictCollectList();

    BOOL Create(CWnd* pParent, const CRect& rect, UINT id);
    // Not owned; the bar that shows the selected folder's pictures.
    void SetOwnerBar(CPictCollectBar* bar) { m_pOwnerBar = bar; }

    int GetCellHeight() override { return kRowHeight; }
    // The whole client width: one folder a row.
    int GetCellWidth() override;
    void DrawBackground(IQVGraphics& graphics, const CRect& rcClient) override;
    void DrawItem(int index, IQVGraphics& graphics, const CRect& rcCell) override;
    // Then the folder of the current row shows its pictures.
    void InvalidateItems(int index, int other, bool invalidate, bool update) override;
    UINT GetContextMenuId() override;
    bool OnLButtonDown(CPoint point) override;
    // The list takes no part in drags.
    void BeginDrag(CPoint) override {}

    virtual CFlItem* GetFolderItem(int index);
    // Exact comparison of the paths.
    virtual bool FindFolder(const CString& path, int& index);
    virtual void UpdateListScrollBar() { UpdateScrollBars(); }

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    CPictCollectBar* m_pOwnerBar = nullptr;  // not owned
};

class CPictCollectView : public CQVItemsPanel {
    DECLARE_DYNAMIC(CPictCollectView)
public:
    static constexpr int kCellSize = 134;

    CPictCollectView() = default;
    // Drops the loads it asked for that have not started.
    ~CPictCollectView() override;

    BOOL Create(CWnd* pParent, const CRect& rect, UINT id);
    // Thumbnails asked for by a paint are still to come.
    bool IsLoadingThumbnails();
    // The pool that loads the thumbnails (the program's when none is set).
    void SetThumbnailPool(ThumbnailPool* pool) { m_pPool = pool; }
    void SetOwnerBar(CPictCollectBar* bar) { m_pOwnerBar = bar; }

    int GetCellHeight() override { return kCellSize; }
    int GetCellWidth() override { return kCellSize; }
    // One row in row units, otherwise 5 pixels.
    int GetLineStep() override { return IsRowMode() ? 1 : 5; }
    void DrawBackground(IQVGraphics& graphics, const CRect& rcClient) override;
    void DrawItem(int index, IQVGraphics& graphics, const CRect& rcCell) override;
    UINT GetContextMenuId() override;
    bool OnLButtonDown(CPoint point) override;
    // Adds the selected pictures to the active report.
    bool OnLButtonDblClk(CPoint point) override;
    // Selects the picture under the point before the menu opens.
    bool OnRButtonDown(CPoint point) override;
    // Ctrl+Shift+A selects every picture.
    bool OnKeyDown(const PanelKeyInfo& key) override;
    // Drags the selected pictures into a report.
    void BeginDrag(CPoint point) override;

    virtual void DrawSelection(int index, IQVGraphics& graphics, const CRect& rcCell);
    // The card-stack picture of the selected pictures' thumbnails (the caller
    // owns it), or null.
    virtual HBITMAP CreateDragImage();
    virtual CImItem* GetImageItem(int index);

    // Shows the folder's pictures (copies with their ids), or none; the
    // caller updates the scroll bar and repaints.
    void ShowFolder(CFlItem* folder);
    CFlItem* GetFolder() const { return m_pFolder; }
    // The selected pictures that have a path.
    int CountSelectedImages();
    // Appends their paths in selection order; true when any was appended.
    bool GetSelectedImagePaths(std::vector<std::wstring>& paths);
    // The drag of the selected pictures for the active report (the caller
    // owns it): their paths, the drag record and the drag picture; null
    // without a report, a folder or a selected picture.
    CKavDragDropTask* CreatePictureDragTask();

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    // Thumbnails are never decoded while painting: a cell whose thumbnail is
    // not cached asks the pool for it (the cells painted last go first) and
    // is painted again when it has come.
    void RequestThumbnail(uint32_t id);
    void SubmitRequests();
    void OnThumbnailLoaded(uint32_t id);
    void CancelLoads();

    CPictCollectBar* m_pOwnerBar = nullptr;  // not owned
    CFlItem* m_pFolder = nullptr;            // not owned: the folder list's item
    ThumbnailPool* m_pPool = nullptr;        // not owned
    std::vector<std::shared_ptr<ThumbnailBatch>> m_loads;
    std::set<uint32_t> m_requested;          // asked for and not come yet
    std::vector<uint32_t> m_toRequest;       // asked for by the paint under way
};
