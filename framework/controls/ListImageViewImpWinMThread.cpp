/*
 * Serialises calls on the thumbnail list by giving each forwarded operation its own hold of the
 * list controls' mutex. Each method hands a lambda to Locked, which takes the mutex, runs the
 * lambda and lets go when its local lock object leaves scope, so a result is built before the
 * release. The lambdas name the base class explicitly: an unqualified call would dispatch back to
 * the same override and recurse without end. Calls that belong together, such as ReserveItems and
 * the fills after it, are locked one by one, and the reserve counters carry their state from one
 * to the next.
 */
#include "framework/controls/ListImageViewImpWin.h"

// Each operation: lock (without a time limit), the single-threaded list's
// operation, flush the batched drawing, unlock. The same thread may nest.

void CQVListImageViewImpWin_MThread::Enable(bool enable)
{
    // CQVListImageViewImpWin has no Enable of its own, so the call names CQVCtrlImpWin. If that
    // class gains one, change this qualifier too, or the new version is bypassed here; the same
    // goes for the other calls that name CQVCtrlImpWin, except SetScrollPos.
    Locked([&]() -> void { CQVCtrlImpWin::Enable(enable); });
}

bool CQVListImageViewImpWin_MThread::IsEnabled() const
{
    // Queries lock as well, or a read could fall in the middle of another thread's change. m_mutex
    // is mutable so that const methods can take it.
    return Locked([&]() -> bool { return CQVCtrlImpWin::IsEnabled(); });
}

void CQVListImageViewImpWin_MThread::Show(bool show)
{
    Locked([&]() -> void { CQVCtrlImpWin::Show(show); });
}

bool CQVListImageViewImpWin_MThread::IsVisible() const
{
    return Locked([&]() -> bool { return CQVCtrlImpWin::IsVisible(); });
}

void CQVListImageViewImpWin_MThread::Redraw(bool updateNow)
{
    Locked([&]() -> void { CQVCtrlImpWin::Redraw(updateNow); });
}

void CQVListImageViewImpWin_MThread::Invalidate()
{
    Locked([&]() -> void { CQVCtrlImpWin::Invalidate(); });
}

void CQVListImageViewImpWin_MThread::InvalidateRect(const RECT& rect)
{
    Locked([&]() -> void { CQVCtrlImpWin::InvalidateRect(rect); });
}

void CQVListImageViewImpWin_MThread::Update()
{
    Locked([&]() -> void { CQVCtrlImpWin::Update(); });
}

HWND CQVListImageViewImpWin_MThread::SetFocus()
{
    return Locked([&]() -> HWND { return CQVCtrlImpWin::SetFocus(); });
}

void CQVListImageViewImpWin_MThread::SetText(const wchar_t* text)
{
    // Capturing by reference is enough, even for the text pointer, because Locked runs the lambda
    // before this method returns; nothing is queued for later.
    Locked([&]() -> void { CQVCtrlImpWin::SetText(text); });
}

void CQVListImageViewImpWin_MThread::GetText(CString& text) const
{
    // The caller's string is written while the mutex is held, but reading it afterwards is not
    // covered, so each thread should pass a string of its own.
    Locked([&]() -> void { CQVCtrlImpWin::GetText(text); });
}

bool CQVListImageViewImpWin_MThread::HasFocus() const
{
    return Locked([&]() -> bool { return CQVCtrlImpWin::HasFocus(); });
}

void CQVListImageViewImpWin_MThread::SetFont(const CQVFontData& font)
{
    Locked([&]() -> void { CQVCtrlImpWin::SetFont(font); });
}

void CQVListImageViewImpWin_MThread::SetWindowRect(const RECT& rect)
{
    Locked([&]() -> void { CQVCtrlImpWin::SetWindowRect(rect); });
}

void CQVListImageViewImpWin_MThread::SetContextMenu(UINT menuId)
{
    // This one names CQVListImageViewImpWin because that class overrides it to forward to m_list;
    // naming CQVCtrlImpWin would miss the list window.
    Locked([&]() -> void { CQVListImageViewImpWin::SetContextMenu(menuId); });
}

void CQVListImageViewImpWin_MThread::SetDropHandler(CQVDragDropPane* handler)
{
    Locked([&]() -> void { CQVListImageViewImpWin::SetDropHandler(handler); });
}

void CQVListImageViewImpWin_MThread::EnableDropTarget(bool enable)
{
    Locked([&]() -> void { CQVListImageViewImpWin::EnableDropTarget(enable); });
}

void CQVListImageViewImpWin_MThread::SetFocusManager(CQVFocusManager* manager, int focusIndex)
{
    Locked([&]() -> void { CQVListImageViewImpWin::SetFocusManager(manager, focusIndex); });
}

void CQVListImageViewImpWin_MThread::GetClientRect(RECT* rect) const
{
    Locked([&]() -> void { CQVCtrlImpWin::GetClientRect(rect); });
}

int CQVListImageViewImpWin_MThread::GetScrollPos(bool vertical) const
{
    return Locked([&]() -> int { return CQVCtrlImpWin::GetScrollPos(vertical); });
}

void CQVListImageViewImpWin_MThread::SetScrollPos(bool vertical, int position)
{
    // The qualifier differs from the neighbouring list operations on purpose:
    // CQVListImageViewImpWin has its own SetScrollPos, and naming it here would change how the
    // position is applied.
    Locked([&]() -> void { CQVCtrlImpWin::SetScrollPos(vertical, position); });
}

int CQVListImageViewImpWin_MThread::GetScrollRange(bool vertical, int& minimum, int& maximum, int& extra) const
{
    // The result and the three outputs are filled under one hold, so they describe the same
    // moment.
    return Locked([&]() -> int { return CQVCtrlImpWin::GetScrollRange(vertical, minimum, maximum, extra); });
}

void CQVListImageViewImpWin_MThread::SetThumbnailSize(int width, int height, int a, int b, int c)
{
    Locked([&]() -> void { CQVListImageViewImpWin::SetThumbnailSize(width, height, a, b, c); });
}

void CQVListImageViewImpWin_MThread::ReserveItems(int count, int position)
{
    // Sets up what the fills count from. With places reserved from index 3, four of them and one
    // filled, NextPlace gives 3 + 1 = 4; after the fourth fill it gives -1.
    Locked([&]() -> void { CQVListImageViewImpWin::ReserveItems(count, position); });
}

void CQVListImageViewImpWin_MThread::EndReserve(int unused)
{
    // The held drawing (m_redrawHeld) is a state of the list, not of the mutex, so it lasts
    // between calls while other threads may still get their turn.
    Locked([&]() -> void { CQVListImageViewImpWin::EndReserve(unused); });
}

void CQVListImageViewImpWin_MThread::ReservedThumbnailOp()
{
    // The inherited body is empty, yet the call still waits for an operation running on another
    // thread.
    Locked([&]() -> void { CQVListImageViewImpWin::ReservedThumbnailOp(); });
}

int CQVListImageViewImpWin_MThread::FillNextReserved(const wchar_t* caption, const RasterImage* picture, CQVDBItemUserData* data)
{
    // Place and image slot come from shared counters, so the fill must not interleave with
    // another. With 10 items, 4 of them reserved and 1 filled, NextImageSlot gives 10 - 4 + 1 = 7.
    return Locked([&]() -> int { return CQVListImageViewImpWin::FillNextReserved(caption, picture, data); });
}

int CQVListImageViewImpWin_MThread::FillReservedAt(int index, const wchar_t* caption, const RasterImage* picture, CQVDBItemUserData* data)
{
    return Locked([&]() -> int { return CQVListImageViewImpWin::FillReservedAt(index, caption, picture, data); });
}

bool CQVListImageViewImpWin_MThread::UpdateItemImage(int index, const RasterImage* picture)
{
    return Locked([&]() -> bool { return CQVListImageViewImpWin::UpdateItemImage(index, picture); });
}

void CQVListImageViewImpWin_MThread::UpdateItemImages(const std::vector<ThumbnailUpdate>& updates,
                                                      std::vector<bool>& done)
{
    // One hold spans the whole batch, so other threads wait until it is finished; a very large
    // batch delays them accordingly.
    Locked([&]() -> void { CQVListImageViewImpWin::UpdateItemImages(updates, done); });
}

void CQVListImageViewImpWin_MThread::ReservedImageOp()
{
    Locked([&]() -> void { CQVListImageViewImpWin::ReservedImageOp(); });
}

int CQVListImageViewImpWin_MThread::GetItemCount() const
{
    // Also reached from inside the base class: IsIndex and NextImageSlot call GetItemCount
    // virtually, which lands here while the mutex is already held. A mutex that the same thread
    // could not take twice would deadlock.
    return Locked([&]() -> int { return CQVListImageViewImpWin::GetItemCount(); });
}

void CQVListImageViewImpWin_MThread::DeleteAllItems()
{
    Locked([&]() -> void { CQVListImageViewImpWin::DeleteAllItems(); });
}

int CQVListImageViewImpWin_MThread::InsertSelectedItem(int index, const wchar_t* caption, const RasterImage* picture, CQVDBItemUserData* data)
{
    return Locked([&]() -> int { return CQVListImageViewImpWin::InsertSelectedItem(index, caption, picture, data); });
}

int CQVListImageViewImpWin_MThread::InsertItem(int index, const wchar_t* caption, const RasterImage* picture, CQVDBItemUserData* data)
{
    // The returned index holds only until another thread inserts or deletes items.
    return Locked([&]() -> int { return CQVListImageViewImpWin::InsertItem(index, caption, picture, data); });
}

void CQVListImageViewImpWin_MThread::ReservedInsertOp()
{
    Locked([&]() -> void { CQVListImageViewImpWin::ReservedInsertOp(); });
}

CQVDBItemUserData* CQVListImageViewImpWin_MThread::GetItemData(int index) const
{
    // The lock covers the lookup, not the object behind the pointer, which still belongs to the
    // list after the return.
    return Locked([&]() -> CQVDBItemUserData* { return CQVListImageViewImpWin::GetItemData(index); });
}

std::vector<CQVDBItemUserData*> CQVListImageViewImpWin_MThread::GetAllItemData() const
{
    // Gathers the pointers under a single hold, giving one consistent set; a loop over
    // GetItemCount and GetItemData would lock anew for each item and could see the list change in
    // between.
    return Locked([&]() -> std::vector<CQVDBItemUserData*> { return CQVListImageViewImpWin::GetAllItemData(); });
}

bool CQVListImageViewImpWin_MThread::SetItemData(int index, CQVDBItemUserData* data, bool deletePrevious)
{
    return Locked([&]() -> bool { return CQVListImageViewImpWin::SetItemData(index, data, deletePrevious); });
}

void CQVListImageViewImpWin_MThread::SelectItem(int index)
{
    Locked([&]() -> void { CQVListImageViewImpWin::SelectItem(index); });
}

void CQVListImageViewImpWin_MThread::ClearSelection()
{
    Locked([&]() -> void { CQVListImageViewImpWin::ClearSelection(); });
}

void CQVListImageViewImpWin_MThread::SelectAll()
{
    Locked([&]() -> void { CQVListImageViewImpWin::SelectAll(); });
}

bool CQVListImageViewImpWin_MThread::EnsureVisible(int index, bool partialOk)
{
    return Locked([&]() -> bool { return CQVListImageViewImpWin::EnsureVisible(index, partialOk); });
}

int CQVListImageViewImpWin_MThread::GetHotItem() const
{
    return Locked([&]() -> int { return CQVListImageViewImpWin::GetHotItem(); });
}

int CQVListImageViewImpWin_MThread::GetFirstSelected() const
{
    return Locked([&]() -> int { return CQVListImageViewImpWin::GetFirstSelected(); });
}

int CQVListImageViewImpWin_MThread::GetNextSelected(int& position) const
{
    // The position is read and updated through the caller's variable, and each step locks
    // separately, so a walk over the selection can meet changes made between two steps.
    return Locked([&]() -> int { return CQVListImageViewImpWin::GetNextSelected(position); });
}

void CQVListImageViewImpWin_MThread::SetMultiSelect(bool multiSelect)
{
    Locked([&]() -> void { CQVListImageViewImpWin::SetMultiSelect(multiSelect); });
}

bool CQVListImageViewImpWin_MThread::IsMultiSelect() const
{
    return Locked([&]() -> bool { return CQVListImageViewImpWin::IsMultiSelect(); });
}

bool CQVListImageViewImpWin_MThread::SetItemText(int index, const wchar_t* caption)
{
    return Locked([&]() -> bool { return CQVListImageViewImpWin::SetItemText(index, caption); });
}

CString CQVListImageViewImpWin_MThread::GetItemText(int index) const
{
    // The string is returned by value and is complete before the mutex is released.
    return Locked([&]() -> CString { return CQVListImageViewImpWin::GetItemText(index); });
}

HWND CQVListImageViewImpWin_MThread::EditLabel(int index)
{
    return Locked([&]() -> HWND { return CQVListImageViewImpWin::EditLabel(index); });
}

bool CQVListImageViewImpWin_MThread::IsEditing() const
{
    return Locked([&]() -> bool { return CQVListImageViewImpWin::IsEditing(); });
}

bool CQVListImageViewImpWin_MThread::IsEditModified() const
{
    return Locked([&]() -> bool { return CQVListImageViewImpWin::IsEditModified(); });
}

void CQVListImageViewImpWin_MThread::EndEditLabel(bool cancel)
{
    Locked([&]() -> void { CQVListImageViewImpWin::EndEditLabel(cancel); });
}

void CQVListImageViewImpWin_MThread::SetLabelsReadOnly(bool readOnly)
{
    Locked([&]() -> void { CQVListImageViewImpWin::SetLabelsReadOnly(readOnly); });
}

void CQVListImageViewImpWin_MThread::EnableDrag(bool enable)
{
    Locked([&]() -> void { CQVListImageViewImpWin::EnableDrag(enable); });
}

void CQVListImageViewImpWin_MThread::SetDragHandler(CQVDragDropPane* handler)
{
    Locked([&]() -> void { CQVListImageViewImpWin::SetDragHandler(handler); });
}

bool CQVListImageViewImpWin_MThread::ReservedQuery()
{
    // The inherited answer is always false; only the wait for the mutex is added.
    return Locked([&]() -> bool { return CQVListImageViewImpWin::ReservedQuery(); });
}

int CQVListImageViewImpWin_MThread::ItemFromPoint(POINT point, bool exactOnly) const
{
    return Locked([&]() -> int { return CQVListImageViewImpWin::ItemFromPoint(point, exactOnly); });
}

bool CQVListImageViewImpWin_MThread::GetItemRect(int index, RECT* rect) const
{
    return Locked([&]() -> bool { return CQVListImageViewImpWin::GetItemRect(index, rect); });
}

bool CQVListImageViewImpWin_MThread::Cut()
{
    // The whole operation is one hold, so another thread's locked call comes before or after it,
    // not halfway through.
    return Locked([&]() -> bool { return CQVListImageViewImpWin::Cut(); });
}

bool CQVListImageViewImpWin_MThread::Clear()
{
    return Locked([&]() -> bool { return CQVListImageViewImpWin::Clear(); });
}

bool CQVListImageViewImpWin_MThread::Copy()
{
    return Locked([&]() -> bool { return CQVListImageViewImpWin::Copy(); });
}

bool CQVListImageViewImpWin_MThread::Paste()
{
    return Locked([&]() -> bool { return CQVListImageViewImpWin::Paste(); });
}

bool CQVListImageViewImpWin_MThread::CanCut() const
{
    // The answer describes the moment of the call. Another thread may change the list before the
    // matching command runs, so use that command's own result to tell whether it worked.
    return Locked([&]() -> bool { return CQVListImageViewImpWin::CanCut(); });
}

bool CQVListImageViewImpWin_MThread::CanClear() const
{
    return Locked([&]() -> bool { return CQVListImageViewImpWin::CanClear(); });
}

bool CQVListImageViewImpWin_MThread::CanCopy() const
{
    return Locked([&]() -> bool { return CQVListImageViewImpWin::CanCopy(); });
}

bool CQVListImageViewImpWin_MThread::CanPaste() const
{
    return Locked([&]() -> bool { return CQVListImageViewImpWin::CanPaste(); });
}
