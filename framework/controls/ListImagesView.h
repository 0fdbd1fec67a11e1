#pragma once
// The thumbnail list: pictures as square thumbnails with a caption under
// each, in a list view's icon layout. Its owner reserves places, fills them
// with a caption and a picture (or the placeholder), replaces thumbnails as
// better pictures arrive, selects, edits captions and drags. Pictures come
// as RasterImage blocks that stay the caller's; data objects go to the list,
// which deletes them with their items.

#include "framework/controls/Control.h"

#include "base/images/RasterImage.h"

#include <vector>

class CQVDBItemUserData;

// One item's new thumbnail for UpdateItemImages.
struct ThumbnailUpdate {
    int index = -1;
    const RasterImage* picture = nullptr;
    // The data object the item must still hold; an item that holds another
    // (the list changed meanwhile) is left alone.
    const CQVDBItemUserData* data = nullptr;
};

class CQVListImageViewImp : public virtual CQVCtrlImp {
public:
    // The three values after the size are not used.
    virtual void SetThumbnailSize(int width, int height, int, int, int) = 0;
    // count places at position (at the end when it is negative or past the last item).
    virtual void ReserveItems(int count, int position) = 0;
    virtual void EndReserve(int unused) = 0;
    virtual void ReservedThumbnailOp() = 0;
    // Both answer the item filled, or -1 when there is no such place (the
    // data object then stays the caller's). The next place is the first
    // unfilled one of the last reserve.
    virtual int FillNextReserved(const wchar_t* caption, const RasterImage* picture, CQVDBItemUserData* data) = 0;
    virtual int FillReservedAt(int index, const wchar_t* caption, const RasterImage* picture, CQVDBItemUserData* data) = 0;
    // The item is not repainted.
    virtual bool UpdateItemImage(int index, const RasterImage* picture) = 0;
    // UpdateItemImage for several items at once, each item then repainted:
    // a batch of thumbnails costs the list's lock once, not three times an
    // item. done[i] tells whether updates[i] was made.
    virtual void UpdateItemImages(const std::vector<ThumbnailUpdate>& updates, std::vector<bool>& done) = 0;
    virtual void ReservedImageOp() = 0;
    virtual int GetItemCount() const = 0;
    virtual void DeleteAllItems() = 0;
    // index -1: as many as there are images.
    virtual int InsertSelectedItem(int index, const wchar_t* caption, const RasterImage* picture,
                                   CQVDBItemUserData* data) = 0;
    // -1, and nothing inserted, for a null picture.
    virtual int InsertItem(int index, const wchar_t* caption, const RasterImage* picture, CQVDBItemUserData* data) = 0;
    virtual void ReservedInsertOp() = 0;
    virtual CQVDBItemUserData* GetItemData(int index) const = 0;
    // The data objects of every item in list order, read in one go: a
    // search of hundreds of items takes the list's lock once, not per item.
    virtual std::vector<CQVDBItemUserData*> GetAllItemData() const = 0;
    virtual bool SetItemData(int index, CQVDBItemUserData* data, bool deletePrevious) = 0;
    virtual void SelectItem(int index) = 0;
    virtual void ClearSelection() = 0;
    // Multiple selection only.
    virtual void SelectAll() = 0;
    virtual bool EnsureVisible(int index, bool partialOk) = 0;
    virtual int GetHotItem() const = 0;
    virtual int GetFirstSelected() const = 0;
    // The next selected item after position, also left in position; -1 when none.
    virtual int GetNextSelected(int& position) const = 0;
    virtual void SetMultiSelect(bool multiSelect) = 0;
    virtual bool IsMultiSelect() const = 0;
    virtual bool SetItemText(int index, const wchar_t* caption) = 0;
    virtual CString GetItemText(int index) const = 0;
    // The caption's edit box, or null.
    virtual HWND EditLabel(int index) = 0;
    virtual bool IsEditing() const = 0;
    virtual bool IsEditModified() const = 0;
    virtual void EndEditLabel(bool cancel) = 0;
    virtual void SetLabelsReadOnly(bool readOnly) = 0;
    virtual void EnableDrag(bool enable) = 0;
    virtual void SetDragHandler(CQVDragDropPane* handler) = 0;
    virtual bool ReservedQuery() = 0;
    // The item at a client point; unless exactOnly, the next one in reading order.
    virtual int ItemFromPoint(POINT point, bool exactOnly) const = 0;
    virtual bool GetItemRect(int index, RECT* rect) const = 0;
    virtual bool Cut() = 0;
    virtual bool Clear() = 0;
    virtual bool Copy() = 0;
    virtual bool Paste() = 0;
    virtual bool CanCut() const = 0;
    virtual bool CanClear() const = 0;
    virtual bool CanCopy() const = 0;
    virtual bool CanPaste() const = 0;
    virtual bool LoadPlaceholderBitmap(UINT bitmapId) = 0;
    virtual bool LoadBackgroundBitmap(UINT bitmapId) = 0;
};

class CQVListImagesView : public CQVControl {
public:
    // Works on an existing list view; the multi-threaded implementation
    // holds the list controls' mutex around every operation.
    void Attach(HWND hWnd) override { Attach(hWnd, false); }
    void Attach(HWND hWnd, bool multiThreaded);
    // This list makes its window only through the form with a style.
    bool Create(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
    bool CreateList(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id);

    void SetThumbnailSize(int width, int height);
    void ReserveItems(int count, int position);
    void EndReserve();
    int FillNextReserved(const wchar_t* caption, const RasterImage* picture, CQVDBItemUserData* data);
    int FillReservedAt(int index, const wchar_t* caption, const RasterImage* picture, CQVDBItemUserData* data);
    bool UpdateItemImage(int index, const RasterImage* picture);
    void UpdateItemImages(const std::vector<ThumbnailUpdate>& updates, std::vector<bool>& done);
    int GetItemCount() const;
    void DeleteAllItems();
    int InsertSelectedItem(int index, const wchar_t* caption, const RasterImage* picture, CQVDBItemUserData* data);
    int InsertItem(int index, const wchar_t* caption, const RasterImage* picture, CQVDBItemUserData* data);
    CQVDBItemUserData* GetItemData(int index) const;
    std::vector<CQVDBItemUserData*> GetAllItemData() const;
    // The previous object is deleted once the change succeeded.
    bool SetItemData(int index, CQVDBItemUserData* data);
    void SelectItem(int index);
    void ClearSelection();
    void SelectAll();
    bool EnsureVisible(int index, bool partialOk);
    int GetHotItem() const;
    int GetFirstSelected() const;
    int GetNextSelected(int& position) const;
    void SetMultiSelect(bool multiSelect);
    bool IsMultiSelect() const;
    bool SetItemText(int index, const wchar_t* caption);
    CString GetItemText(int index) const;
    HWND EditLabel(int index);
    bool IsEditing() const;
    bool IsEditModified() const;
    void EndEditLabel(bool cancel);
    void SetLabelsReadOnly(bool readOnly);
    void EnableDrag(bool enable);
    void SetDragHandler(CQVDragDropPane* handler);
    int ItemFromPoint(POINT point, bool exactOnly) const;
    bool GetItemRect(int index, RECT* rect) const;
    bool Cut();
    bool Clear();
    bool Copy();
    bool Paste();
    bool CanCut() const;
    bool CanClear() const;
    bool CanCopy() const;
    bool CanPaste() const;
    bool LoadPlaceholderBitmap(UINT bitmapId);
    bool LoadBackgroundBitmap(UINT bitmapId);

private:
    CQVListImageViewImp* Imp() const { return KindImp<CQVListImageViewImp>(); }
};
