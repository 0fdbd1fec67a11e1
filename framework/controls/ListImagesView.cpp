/*
 * Forwards calls on the thumbnail list to the implementation object that Attach or CreateList
 * obtained from the controls factory. Items, selection and captions live behind Imp(), which each
 * forwarding method looks up afresh and tests before use. While there is no implementation,
 * setters do nothing and the other calls answer with a neutral value: -1 for an item index, 0 for
 * the count, otherwise false, null or an empty result. A window therefore has to be attached or
 * created before the list is configured or filled.
 */
#include "framework/controls/ListImagesView.h"

#include "framework/controls/ControlsFactory.h"

// Detach comes first, so the old implementation is let go before the factory is asked for a new
// one. The flag only picks the factory method here; to change the locking later, attach again.
void CQVListImagesView::Attach(HWND hWnd, bool multiThreaded)
{
    Detach();
    CQVControlsFactory* factory = GetControlsFactory();
    SetImp(multiThreaded ? factory->CreateListImageViewMTImp(hWnd) : factory->CreateListImageViewImp(hWnd));
}

// Refuses whatever the arguments are, and leaves an implementation that is already held in place.
bool CQVListImagesView::Create(DWORD, DWORD, const RECT&, CWnd*, UINT)
{
    return false;
}

bool CQVListImagesView::CreateList(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // The previous list is dropped before the new window is attempted, so a failed creation does
    // not bring it back.
    Detach();
    SetImp(GetControlsFactory()->CreateListImageViewWindow(exStyle, style, rect, parent, id));
    // Success is judged by what the control now holds, so a null result from the factory becomes
    // false.
    return GetImp() != nullptr;
}

void CQVListImagesView::SetThumbnailSize(int width, int height)
{
    // A size given while there is no implementation is lost, not kept for later. The same goes for
    // the other setters below, such as SetMultiSelect, EnableDrag and SetDragHandler: call them
    // after Attach or CreateList.
    if (auto* imp = Imp())
        imp->SetThumbnailSize(width, height, 0, 0, 0);
}

void CQVListImagesView::ReserveItems(int count, int position)
{
    if (auto* imp = Imp())
        imp->ReserveItems(count, position);
}

void CQVListImagesView::EndReserve()
{
    if (auto* imp = Imp())
        imp->EndReserve(0);
}

int CQVListImagesView::FillNextReserved(const wchar_t* caption, const RasterImage* picture, CQVDBItemUserData* data)
{
    auto* imp = Imp();
    // With no implementation nobody has received data, so on this -1 too the caller still has to
    // dispose of it. FillReservedAt and the two insert methods follow the same pattern.
    return imp ? imp->FillNextReserved(caption, picture, data) : -1;
}

int CQVListImagesView::FillReservedAt(int index, const wchar_t* caption, const RasterImage* picture, CQVDBItemUserData* data)
{
    auto* imp = Imp();
    return imp ? imp->FillReservedAt(index, caption, picture, data) : -1;
}

bool CQVListImagesView::UpdateItemImage(int index, const RasterImage* picture)
{
    auto* imp = Imp();
    return imp ? imp->UpdateItemImage(index, picture) : false;
}

void CQVListImagesView::UpdateItemImages(const std::vector<ThumbnailUpdate>& updates, std::vector<bool>& done)
{
    // Sized before the implementation is looked up, so done[i] can be read for every update even
    // when there is no list: three updates then give three false values. Earlier contents of done
    // are discarded.
    done.assign(updates.size(), false);
    if (auto* imp = Imp())
        imp->UpdateItemImages(updates, done);
}

int CQVListImagesView::GetItemCount() const
{
    auto* imp = Imp();
    return imp ? imp->GetItemCount() : 0;
}

void CQVListImagesView::DeleteAllItems()
{
    if (auto* imp = Imp())
        imp->DeleteAllItems();
}

int CQVListImagesView::InsertSelectedItem(int index, const wchar_t* caption, const RasterImage* picture, CQVDBItemUserData* data)
{
    auto* imp = Imp();
    return imp ? imp->InsertSelectedItem(index, caption, picture, data) : -1;
}

int CQVListImagesView::InsertItem(int index, const wchar_t* caption, const RasterImage* picture, CQVDBItemUserData* data)
{
    auto* imp = Imp();
    return imp ? imp->InsertItem(index, caption, picture, data) : -1;
}

CQVDBItemUserData* CQVListImagesView::GetItemData(int index) const
{
    auto* imp = Imp();
    return imp ? imp->GetItemData(index) : nullptr;
}

std::vector<CQVDBItemUserData*> CQVListImagesView::GetAllItemData() const
{
    auto* imp = Imp();
    // The vector holds the list's own pointers, not copies of the objects. Deleting items or
    // replacing their data afterwards leaves dangling entries in it, so use it before changing the
    // list.
    return imp ? imp->GetAllItemData() : std::vector<CQVDBItemUserData*>();
}

bool CQVListImagesView::SetItemData(int index, CQVDBItemUserData* data)
{
    auto* imp = Imp();
    // The true is deletePrevious, so a pointer obtained earlier from GetItemData must not be used
    // after a successful change. Without an implementation the new object stays with the caller.
    return imp ? imp->SetItemData(index, data, true) : false;
}

void CQVListImagesView::SelectItem(int index)
{
    if (auto* imp = Imp())
        imp->SelectItem(index);
}

void CQVListImagesView::ClearSelection()
{
    if (auto* imp = Imp())
        imp->ClearSelection();
}

void CQVListImagesView::SelectAll()
{
    if (auto* imp = Imp())
        imp->SelectAll();
}

bool CQVListImagesView::EnsureVisible(int index, bool partialOk)
{
    auto* imp = Imp();
    return imp ? imp->EnsureVisible(index, partialOk) : false;
}

int CQVListImagesView::GetHotItem() const
{
    auto* imp = Imp();
    return imp ? imp->GetHotItem() : -1;
}

int CQVListImagesView::GetFirstSelected() const
{
    auto* imp = Imp();
    return imp ? imp->GetFirstSelected() : -1;
}

int CQVListImagesView::GetNextSelected(int& position) const
{
    auto* imp = Imp();
    // Without an implementation position is left as it was, so a loop over the selection has to
    // stop on the returned -1, not on the value in position.
    return imp ? imp->GetNextSelected(position) : -1;
}

void CQVListImagesView::SetMultiSelect(bool multiSelect)
{
    if (auto* imp = Imp())
        imp->SetMultiSelect(multiSelect);
}

bool CQVListImagesView::IsMultiSelect() const
{
    auto* imp = Imp();
    return imp ? imp->IsMultiSelect() : false;
}

bool CQVListImagesView::SetItemText(int index, const wchar_t* caption)
{
    auto* imp = Imp();
    return imp ? imp->SetItemText(index, caption) : false;
}

CString CQVListImagesView::GetItemText(int index) const
{
    auto* imp = Imp();
    return imp ? imp->GetItemText(index) : CString();
}

HWND CQVListImagesView::EditLabel(int index)
{
    auto* imp = Imp();
    return imp ? imp->EditLabel(index) : nullptr;
}

bool CQVListImagesView::IsEditing() const
{
    auto* imp = Imp();
    return imp ? imp->IsEditing() : false;
}

bool CQVListImagesView::IsEditModified() const
{
    auto* imp = Imp();
    return imp ? imp->IsEditModified() : false;
}

void CQVListImagesView::EndEditLabel(bool cancel)
{
    if (auto* imp = Imp())
        imp->EndEditLabel(cancel);
}

void CQVListImagesView::SetLabelsReadOnly(bool readOnly)
{
    if (auto* imp = Imp())
        imp->SetLabelsReadOnly(readOnly);
}

void CQVListImagesView::EnableDrag(bool enable)
{
    if (auto* imp = Imp())
        imp->EnableDrag(enable);
}

void CQVListImagesView::SetDragHandler(CQVDragDropPane* handler)
{
    if (auto* imp = Imp())
        imp->SetDragHandler(handler);
}

int CQVListImagesView::ItemFromPoint(POINT point, bool exactOnly) const
{
    auto* imp = Imp();
    return imp ? imp->ItemFromPoint(point, exactOnly) : -1;
}

bool CQVListImagesView::GetItemRect(int index, RECT* rect) const
{
    auto* imp = Imp();
    // When there is no implementation rect is not written at all; check the result before reading
    // it.
    return imp ? imp->GetItemRect(index, rect) : false;
}

bool CQVListImagesView::Cut()
{
    auto* imp = Imp();
    return imp ? imp->Cut() : false;
}

bool CQVListImagesView::Clear()
{
    auto* imp = Imp();
    return imp ? imp->Clear() : false;
}

bool CQVListImagesView::Copy()
{
    auto* imp = Imp();
    return imp ? imp->Copy() : false;
}

bool CQVListImagesView::Paste()
{
    auto* imp = Imp();
    return imp ? imp->Paste() : false;
}

bool CQVListImagesView::CanCut() const
{
    auto* imp = Imp();
    return imp ? imp->CanCut() : false;
}

bool CQVListImagesView::CanClear() const
{
    auto* imp = Imp();
    return imp ? imp->CanClear() : false;
}

bool CQVListImagesView::CanCopy() const
{
    auto* imp = Imp();
    return imp ? imp->CanCopy() : false;
}

bool CQVListImagesView::CanPaste() const
{
    auto* imp = Imp();
    return imp ? imp->CanPaste() : false;
}

bool CQVListImagesView::LoadPlaceholderBitmap(UINT bitmapId)
{
    auto* imp = Imp();
    // Like the other settings, a bitmap goes to the current implementation only and has to be
    // loaded again after a new Attach or CreateList.
    return imp ? imp->LoadPlaceholderBitmap(bitmapId) : false;
}

bool CQVListImagesView::LoadBackgroundBitmap(UINT bitmapId)
{
    auto* imp = Imp();
    return imp ? imp->LoadBackgroundBitmap(bitmapId) : false;
}
