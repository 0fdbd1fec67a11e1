#pragma once
// The Windows thumbnail list: a list view in icon layout, kept by a
// CQVListCtrlWnd that owns the items' data objects, with a normal image list
// of one image per thumbnail. The multi-threaded variant holds the list
// controls' mutex around each operation.

#include "framework/controls/CtrlImpWin.h"
#include "framework/controls/ListControlsSync.h"
#include "framework/controls/ListCtrlWnd.h"
#include "framework/controls/ListImagesView.h"

class CQVListImageViewImpWin : public CQVCtrlImpWin, public virtual CQVListImageViewImp {
public:
    // Subclasses the list view (null: none until Create); GetHwnd is null when that failed.
    explicit CQVListImageViewImpWin(HWND hWnd);
    // Destroys a list window it made; one it was attached to goes back to
    // its owner without items' data objects or image list. Then deletes the
    // image list and the placeholder.
    ~CQVListImageViewImpWin() override;

    // A list view window with these values.
    bool Create(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
    HWND GetHwnd() const override { return m_list.m_hWnd; }
    void SetContextMenu(UINT menuId) override { m_list.SetContextMenu(menuId); }
    void SetFocusManager(CQVFocusManager* manager, int focusIndex) override
    {
        m_list.SetFocusManager(manager, focusIndex);
    }
    // Scrolls the contents by the difference from the bar's position, along that axis only.
    void SetScrollPos(bool vertical, int position) override;

    void SetThumbnailSize(int width, int height, int, int, int) override;
    void ReserveItems(int count, int position) override;
    // Repaints the whole list when every item is a reserved place.
    void EndReserve(int unused) override;
    void ReservedThumbnailOp() override {}
    int FillNextReserved(const wchar_t* caption, const RasterImage* picture, CQVDBItemUserData* data) override;
    int FillReservedAt(int index, const wchar_t* caption, const RasterImage* picture, CQVDBItemUserData* data) override;
    bool UpdateItemImage(int index, const RasterImage* picture) override;
    void UpdateItemImages(const std::vector<ThumbnailUpdate>& updates, std::vector<bool>& done) override;
    void ReservedImageOp() override {}
    int GetItemCount() const override;
    void DeleteAllItems() override;
    int InsertSelectedItem(int index, const wchar_t* caption, const RasterImage* picture,
                           CQVDBItemUserData* data) override;
    int InsertItem(int index, const wchar_t* caption, const RasterImage* picture, CQVDBItemUserData* data) override;
    void ReservedInsertOp() override {}
    CQVDBItemUserData* GetItemData(int index) const override;
    std::vector<CQVDBItemUserData*> GetAllItemData() const override;
    bool SetItemData(int index, CQVDBItemUserData* data, bool deletePrevious) override;
    void SelectItem(int index) override;
    void ClearSelection() override;
    void SelectAll() override;
    bool EnsureVisible(int index, bool partialOk) override;
    int GetHotItem() const override;
    int GetFirstSelected() const override;
    int GetNextSelected(int& position) const override;
    void SetMultiSelect(bool multiSelect) override;
    bool IsMultiSelect() const override;
    bool SetItemText(int index, const wchar_t* caption) override;
    CString GetItemText(int index) const override;
    HWND EditLabel(int index) override;
    bool IsEditing() const override;
    bool IsEditModified() const override;
    void EndEditLabel(bool cancel) override;
    void SetLabelsReadOnly(bool readOnly) override;
    void EnableDrag(bool enable) override;
    // Drags and drops go through the list window, which is a drop pane.
    void SetDragHandler(CQVDragDropPane* handler) override;
    void SetDropHandler(CQVDragDropPane* handler) override;
    void EnableDropTarget(bool enable) override;
    bool ReservedQuery() override { return false; }
    int ItemFromPoint(POINT point, bool exactOnly) const override;
    bool GetItemRect(int index, RECT* rect) const override;
    bool Cut() override;
    bool Clear() override;
    bool Copy() override;
    bool Paste() override;
    bool CanCut() const override;
    bool CanClear() const override;
    bool CanCopy() const override;
    bool CanPaste() const override;
    bool LoadPlaceholderBitmap(UINT bitmapId) override;
    bool LoadBackgroundBitmap(UINT bitmapId) override;

    // The thumbnail of a picture for the image list; without a picture the
    // placeholder (bitmap 100 when none was loaded) at the thumbnail size.
    // owned tells whether the caller deletes the result; null when nothing
    // can be made.
    virtual HBITMAP MakeThumbnailBitmap(const RasterImage* picture, bool& owned, COLORREF fill);

    CQVListCtrlWnd& GetListWnd() { return m_list; }
    HIMAGELIST GetImageList() const { return m_imageList; }
    SIZE GetThumbnailSize() const { return m_thumbnailSize; }

private:
    // Adds the picture's thumbnail to the image list, replacing the image at
    // slot when there is one there (slot -1: always added); the slot used, or -1.
    int PutThumbnail(const RasterImage* picture, int slot);
    // The reserved place's fill: caption, image slot and data object.
    int FillPlace(int target, const wchar_t* caption, const RasterImage* picture, CQVDBItemUserData* data);
    // The place after the filled ones, -1 when every place is filled. The
    // places start where they were reserved, so filling never overwrites
    // the items that a reserve in the middle moved down.
    int NextPlace() const { return m_filledCount < m_reservedCount ? m_reserveStart + m_filledCount : -1; }
    // The image slot of the next fill: past the images of the items that were there before.
    int NextImageSlot() const { return GetItemCount() - m_reservedCount + m_filledCount; }
    // Drawing resumes, the whole list repainted once.
    void ResumeRedraw();
    bool IsIndex(int index) const { return index >= 0 && index < GetItemCount(); }
    // The item's icon and caption, where it is seen; its bounds may take in the spacing around it.
    RECT VisibleItemRect(int index) const;

    CQVListCtrlWnd m_list;              // the list view
    bool m_madeWindow = false;          // by Create: destroyed with this object
    HIMAGELIST m_imageList = nullptr;   // owned; made by SetThumbnailSize
    SIZE m_thumbnailSize = {32, 32};
    int m_reservedCount = 0;
    int m_reserveStart = 0;             // the first place of the last reserve
    int m_filledCount = 0;
    bool m_redrawHeld = false;          // the list view draws nothing until the places are filled
    HBITMAP m_placeholder = nullptr;    // owned
    // The placeholder at the thumbnail size, made once: fitting it again
    // for each of hundreds of places filled the list slowly.
    HBITMAP m_fittedPlaceholder = nullptr;
    // One bitmap of the thumbnail size that each new thumbnail is drawn
    // into before the image list copies it, instead of a bitmap made and
    // deleted per thumbnail.
    HBITMAP m_scratch = nullptr;
    uint8_t* m_scratchBits = nullptr;
};

class CQVListImageViewImpWin_MThread : public CQVListImageViewImpWin {
public:
    explicit CQVListImageViewImpWin_MThread(HWND hWnd) : CQVListImageViewImpWin(hWnd) {}

    void Enable(bool enable) override;
    bool IsEnabled() const override;
    void Show(bool show) override;
    bool IsVisible() const override;
    void Redraw(bool updateNow) override;
    void Invalidate() override;
    void InvalidateRect(const RECT& rect) override;
    void Update() override;
    HWND SetFocus() override;
    void SetText(const wchar_t* text) override;
    void GetText(CString& text) const override;
    bool HasFocus() const override;
    void SetFont(const CQVFontData& font) override;
    void SetWindowRect(const RECT& rect) override;
    void SetContextMenu(UINT menuId) override;
    void SetDropHandler(CQVDragDropPane* handler) override;
    void EnableDropTarget(bool enable) override;
    void SetFocusManager(CQVFocusManager* manager, int focusIndex) override;
    void GetClientRect(RECT* rect) const override;
    int GetScrollPos(bool vertical) const override;
    // The common scrolling, not the single-threaded list's by difference.
    void SetScrollPos(bool vertical, int position) override;
    int GetScrollRange(bool vertical, int& minimum, int& maximum, int& extra) const override;

    void SetThumbnailSize(int width, int height, int a, int b, int c) override;
    void ReserveItems(int count, int position) override;
    void EndReserve(int unused) override;
    void ReservedThumbnailOp() override;
    int FillNextReserved(const wchar_t* caption, const RasterImage* picture, CQVDBItemUserData* data) override;
    int FillReservedAt(int index, const wchar_t* caption, const RasterImage* picture, CQVDBItemUserData* data) override;
    bool UpdateItemImage(int index, const RasterImage* picture) override;
    void UpdateItemImages(const std::vector<ThumbnailUpdate>& updates, std::vector<bool>& done) override;
    void ReservedImageOp() override;
    int GetItemCount() const override;
    void DeleteAllItems() override;
    int InsertSelectedItem(int index, const wchar_t* caption, const RasterImage* picture,
                           CQVDBItemUserData* data) override;
    int InsertItem(int index, const wchar_t* caption, const RasterImage* picture, CQVDBItemUserData* data) override;
    void ReservedInsertOp() override;
    CQVDBItemUserData* GetItemData(int index) const override;
    std::vector<CQVDBItemUserData*> GetAllItemData() const override;
    bool SetItemData(int index, CQVDBItemUserData* data, bool deletePrevious) override;
    void SelectItem(int index) override;
    void ClearSelection() override;
    void SelectAll() override;
    bool EnsureVisible(int index, bool partialOk) override;
    int GetHotItem() const override;
    int GetFirstSelected() const override;
    int GetNextSelected(int& position) const override;
    void SetMultiSelect(bool multiSelect) override;
    bool IsMultiSelect() const override;
    bool SetItemText(int index, const wchar_t* caption) override;
    CString GetItemText(int index) const override;
    HWND EditLabel(int index) override;
    bool IsEditing() const override;
    bool IsEditModified() const override;
    void EndEditLabel(bool cancel) override;
    void SetLabelsReadOnly(bool readOnly) override;
    void EnableDrag(bool enable) override;
    void SetDragHandler(CQVDragDropPane* handler) override;
    bool ReservedQuery() override;
    int ItemFromPoint(POINT point, bool exactOnly) const override;
    bool GetItemRect(int index, RECT* rect) const override;
    bool Cut() override;
    bool Clear() override;
    bool Copy() override;
    bool Paste() override;
    bool CanCut() const override;
    bool CanClear() const override;
    bool CanCopy() const override;
    bool CanPaste() const override;

private:
    // Runs the operation under the mutex; batched drawing is flushed before it is released.
    template <class TOperation>
    decltype(auto) Locked(TOperation&& operation) const
    {
        CQVSingleLock lock(&m_mutex, TRUE);
        return operation();
    }

    mutable CQVListControlsMutex m_mutex;  // made after, and closed before, the single-threaded part
};
