/*
 * Runs the pictures pane of a report frame, where a thumbnail list and a single-picture preview
 * take turns over the current section. List items lie in the order of the section's pictures, so
 * one index serves both, and m_current holds it across the two modes. Filling the list puts in
 * placeholders and starts a loading thread; its messages then bring the thumbnails into the items.
 * Most buttons only send a command to the document, and the pane's controls are set again from the
 * current picture. Threads must be stopped before the window and the members go.
 */
#include "app/KavControlsWnd.h"

#include "app/KavApplication.h"
#include "app/KavDocFrame.h"
#include "app/KavDragDropTask.h"
#include "app/KavPicThreadWin.h"
#include "app/KavReadyThumbnails.h"
#include "resources/PicturesPane.h"
#include "resources/QuilletResource.h"

#include "base/images/ImageDecoding.h"
#include "base/images/ImageManager.h"
#include "base/images/ThumbnailPool.h"
#include "base/win/ModuleInfo.h"
#include "document/model/Picture.h"
#include "document/model/Section.h"
#include "document/payloads/PicturesData.h"
#include "document/prefs/KavPrefs.h"
#include "reportdoc/KavDocument.h"
#include "framework/AbstractApp.h"
#include "framework/BaseApplication.h"
#include "framework/DragInfo.h"
#include "framework/FocusManager.h"

#include "classlib/WinApp.h"

#include <algorithm>
#include <unordered_map>

namespace {

// The three report kinds the report button offers: HTML, PowerPoint and PDF.
constexpr int32_t kAllReportKinds = CKavPrefs::kExportHtml | CKavPrefs::kExportPowerPoint | CKavPrefs::kExportPdf;

// The bottom row, and the title edit with the navigation buttons above it.
constexpr UINT kBottomRow[] = {IDC_ADD_PICTURES, IDC_REMOVE_PICTURES, IDC_PREVIEW_MODE, IDC_THUMBNAIL_MODE,
                               IDC_GRAYSCALE,    IDC_ROTATE_LEFT,     IDC_ROTATE_RIGHT, IDC_USE_DESCRIPTION,
                               IDC_SHOW_IN_REPORT, IDC_NEW_PAGE,      IDC_GENERATE_REPORT};
constexpr UINT kTitleRow[] = {IDC_PICTURE_TITLE, IDC_FIRST_PICTURE, IDC_PREVIOUS_PICTURE, IDC_NEXT_PICTURE,
                              IDC_LAST_PICTURE};
// The two backward buttons must stay first: UpdateNavigationButtons tells the direction by
// position alone.
constexpr UINT kNavigation[] = {IDC_FIRST_PICTURE, IDC_PREVIOUS_PICTURE, IDC_NEXT_PICTURE, IDC_LAST_PICTURE};
// The controls that act on the current picture.
constexpr UINT kPictureControls[] = {IDC_REMOVE_PICTURES, IDC_ROTATE_LEFT,    IDC_ROTATE_RIGHT, IDC_SHOW_IN_REPORT,
                                     IDC_USE_DESCRIPTION, IDC_GRAYSCALE,      IDC_NEW_PAGE};
// The buttons that have a control wrapper, in the wrappers' order.
constexpr UINT kWrapped[] = {IDC_FIRST_PICTURE, IDC_PREVIOUS_PICTURE, IDC_NEXT_PICTURE,   IDC_LAST_PICTURE,
                             IDC_THUMBNAIL_MODE, IDC_PREVIEW_MODE,    IDC_REMOVE_PICTURES, IDC_ROTATE_LEFT,
                             IDC_ROTATE_RIGHT,  IDC_SHOW_IN_REPORT,   IDC_USE_DESCRIPTION, IDC_GRAYSCALE,
                             IDC_NEW_PAGE};
// InitControls attaches entry i of this table to m_buttonControls[i], so a row added here needs a
// wrapper there too.
static_assert(std::size(kWrapped) == 13);

// With a buffer size of 0, LoadStringW hands out a pointer into the resource itself instead of
// copying. That text need not end in a null, so the string is built from the returned length. An
// unknown id gives an empty string.
std::wstring ResourceString(UINT id)
{
    const wchar_t* text = nullptr;
    const int length = ::LoadStringW(::GetModuleHandleW(nullptr), id, reinterpret_cast<LPWSTR>(&text), 0);
    return length > 0 ? std::wstring(text, size_t(length)) : std::wstring();
}

}  // namespace

// One row of the button table. InitControls picks themedIcon or classicIcon for the whole pane by
// the system it runs on.
struct CKavControlsWnd::ButtonEntry {
    UINT id;
    CKavThemedButton::Kind kind;
    UINT themedIcon;
    UINT classicIcon;
    // Zero where no separate icon exists; only the four navigation buttons name one.
    UINT disabledIcon;
    UINT tooltip;
};

// A row's index is also the index of its button in m_themedButtons, for InitControls and
// GetThemedButton alike, so both arrays must keep the same length.
const CKavControlsWnd::ButtonEntry CKavControlsWnd::kButtons[] = {
    {IDC_ADD_PICTURES, CKavThemedButton::Kind::Push, IDI_PANE_ADD, IDI_PANE_ADD_C, 0, 32866},
    {IDC_REMOVE_PICTURES, CKavThemedButton::Kind::Push, IDI_PANE_REMOVE, IDI_PANE_REMOVE_C, 0, 32867},
    {IDC_PREVIEW_MODE, CKavThemedButton::Kind::Check, IDI_PANE_PREVIEW, IDI_PANE_PREVIEW_C, 0, IDS_TIP_PREVIEW_MODE},
    {IDC_THUMBNAIL_MODE, CKavThemedButton::Kind::Check, IDI_PANE_THUMBNAILS, IDI_PANE_THUMBNAILS_C, 0,
     IDS_TIP_THUMBNAILS_MODE},
    {IDC_ROTATE_LEFT, CKavThemedButton::Kind::Push, IDI_PANE_ROTATE_LEFT, IDI_PANE_ROTATE_LEFT_C, 0, 32869},
    {IDC_ROTATE_RIGHT, CKavThemedButton::Kind::Push, IDI_PANE_ROTATE_RIGHT, IDI_PANE_ROTATE_RIGHT_C, 0, 32870},
    {IDC_GRAYSCALE, CKavThemedButton::Kind::Check, IDI_PANE_GRAYSCALE, IDI_PANE_GRAYSCALE_C, 0, 32871},
    {IDC_USE_DESCRIPTION, CKavThemedButton::Kind::Check, IDI_PANE_DESCRIPTION, IDI_PANE_DESCRIPTION_C, 0, 32872},
    {IDC_SHOW_IN_REPORT, CKavThemedButton::Kind::Check, IDI_PANE_SHOW, IDI_PANE_SHOW_C, 0, 32873},
    {IDC_NEW_PAGE, CKavThemedButton::Kind::Check, IDI_PANE_NEW_PAGE, IDI_PANE_NEW_PAGE_C, 0, 32874},
    {IDC_GENERATE_REPORT, CKavThemedButton::Kind::Push, IDI_PANE_REPORT, IDI_PANE_REPORT, 0, IDS_TIP_GENERATE_REPORT},
    {IDC_FIRST_PICTURE, CKavThemedButton::Kind::Push, IDI_PANE_FIRST, IDI_PANE_FIRST_C, IDI_PANE_FIRST_OFF,
     IDS_TIP_FIRST_IMAGE},
    {IDC_PREVIOUS_PICTURE, CKavThemedButton::Kind::Push, IDI_PANE_PREVIOUS, IDI_PANE_PREVIOUS_C,
     IDI_PANE_PREVIOUS_OFF, IDS_TIP_PREVIOUS_IMAGE},
    {IDC_NEXT_PICTURE, CKavThemedButton::Kind::Push, IDI_PANE_NEXT, IDI_PANE_NEXT_C, IDI_PANE_NEXT_OFF,
     IDS_TIP_NEXT_IMAGE},
    {IDC_LAST_PICTURE, CKavThemedButton::Kind::Push, IDI_PANE_LAST, IDI_PANE_LAST_C, IDI_PANE_LAST_OFF,
     IDS_TIP_LAST_IMAGE},
};

// ---- Creation ----

CKavControlsWnd::CKavControlsWnd() = default;

CKavControlsWnd::~CKavControlsWnd()
{
    // No worker may post to, and no tick reach, a pane whose members are going.
    StopAllThreads();
    StopDragTimer();
    m_list.Detach();
    m_preview.Detach();
    m_titleEdit.Detach();
    for (CQVButtonControl& control : m_buttonControls)
        control.Detach();
    // Undoes the Subclass calls of InitControls, so that no control window goes on calling into a
    // button object being destroyed.
    for (CKavThemedButton& button : m_themedButtons)
        button.Unsubclass();
}

bool CKavControlsWnd::CreateControlsWnd(UINT templateId, UINT childId, const RECT& rect, CWnd* parent, DWORD style,
                                        DWORD exStyle, CKavDocFrame* frame)
{
    if (!Create(templateId, childId, rect, parent, style, exStyle))
        return false;
    // Until this is set Document() returns null, so messages arriving during Create find no
    // document and no section.
    m_frame = frame;
    InitControls();
    CRect client;
    GetClientRect(&client);
    // Laid out once by hand, because a size message sent during creation came before the wrappers
    // were attached.
    LayoutControls(client.Width(), client.Height());
    return true;
}

void CKavControlsWnd::InitControls()
{
    const bool themedIcons = IsWindowsXP();
    for (size_t i = 0; i < std::size(kButtons); ++i) {
        const ButtonEntry& entry = kButtons[i];
        CKavThemedButton& button = m_themedButtons[i];
        // A button that cannot be subclassed is passed over without icon or tooltip, and the rest
        // are still set up.
        if (!button.Subclass(GetControlHandle(entry.id), entry.kind, &m_buttonTheme))
            continue;
        button.SetIcons(themedIcons ? entry.themedIcon : entry.classicIcon, entry.disabledIcon);
        button.SetTooltip(entry.tooltip);
    }
    for (size_t i = 0; i < std::size(kWrapped); ++i)
        m_buttonControls[i].Attach(GetControlHandle(kWrapped[i]));
    m_titleEdit.Attach(GetControlHandle(IDC_PICTURE_TITLE));
    m_preview.Attach(GetControlHandle(IDC_PICTURE_PREVIEW));
    m_list.Attach(GetControlHandle(IDC_PICTURE_LIST), true);

    m_list.SetThumbnailSize(kThumbnailSide, kThumbnailSide);
    // Shared rather than owned outright, because the callback of each loading thread holds it as
    // well.
    m_ready = std::make_shared<CKavReadyThumbnails>(GetImageManager(), kThumbnailSide);
    m_list.SetContextMenu(IDR_EDIT_THUMBNAILS_POPUP);
    m_list.LoadPlaceholderBitmap(IDB_PICTURE_PLACEHOLDER);
    m_list.LoadBackgroundBitmap(IDB_PICTURES_BANNER);
    m_preview.SetContextMenu(IDR_PREVIEW_IMAGE_POPUP);
    m_preview.LoadBitmap(IDB_PICTURES_BANNER);

    m_list.SetDropHandler(this);
    m_preview.SetDropHandler(this);
    m_list.SetDragHandler(this);
    m_list.EnableDropTarget(true);
    m_preview.EnableDropTarget(true);
    m_list.SetMultiSelect(true);
    m_list.EnableDrag(false);
    if (CKavThemedButton* thumbnails = GetThemedButton(IDC_THUMBNAIL_MODE))
        ::SendMessageW(thumbnails->GetHwnd(), BM_SETCHECK, BST_CHECKED, 0);
}

// List, preview, title edit and the pane itself all report the same index, so the focus manager
// sees them as one stop.
void CKavControlsWnd::SetFocusManager(CQVFocusManager* manager, int focusIndex)
{
    m_focusManager = manager;
    m_focusIndex = focusIndex;
    m_list.SetFocusManager(manager, focusIndex);
    m_preview.SetFocusManager(manager, focusIndex);
}

// Finds the button through the table, since the buttons are stored by row and not by id. An id
// without a row gives null.
CKavThemedButton* CKavControlsWnd::GetThemedButton(UINT id)
{
    for (size_t i = 0; i < std::size(kButtons); ++i)
        if (kButtons[i].id == id)
            return &m_themedButtons[i];
    return nullptr;
}

// ---- The document and the section ----

CKavDocument* CKavControlsWnd::Document() const
{
    return m_frame ? m_frame->GetDocument() : nullptr;
}

CQVRefPtr<CKavSection> CKavControlsWnd::CurrentSection() const
{
    CKavDocument* document = Document();
    // The counted reference keeps the section alive for as long as the caller works with it.
    return document ? document->GetCurrentSection() : nullptr;
}

CKavControlsWnd::PictureList CKavControlsWnd::SectionPictures() const
{
    CQVRefPtr<CKavSection> section = CurrentSection();
    // Returned by value: the caller's list and its references stay whole even if the section
    // changes while it is walked.
    return section ? section->GetPictures() : PictureList();
}

CQVRefPtr<CKavPicture> CKavControlsWnd::PictureAt(int index) const
{
    CQVRefPtr<CKavSection> section = CurrentSection();
    // Tested against the section's pictures, not the list's items, so the -1 of
    // GetCurrentPictureIndex, or an index past the end, gives null.
    if (!section || index < 0 || index >= int(section->GetPictures().size()))
        return nullptr;
    return section->GetPictures()[size_t(index)];
}

bool CKavControlsWnd::DocumentGrayscale() const
{
    CKavDocument* document = Document();
    return document && document->GetProperties().GetGrayscale();
}

// ---- Current picture and selection ----

int32_t CKavControlsWnd::GetCurrentPictureIndex()
{
    // A negative m_current means no picture in either mode, even if the list still has a hot item.
    if (m_list.GetItemCount() == 0 || m_current < 0)
        return -1;
    if (!m_thumbnailMode)
        return IsListIndex(m_current) ? m_current : -1;
    // In thumbnail mode the list decides and not m_current: the first selected item, else the hot
    // one. With items 3 and 5 selected the answer is 3.
    int index = m_list.GetFirstSelected();
    if (index < 0)
        index = m_list.GetHotItem();
    return IsListIndex(index) ? index : -1;
}

bool CKavControlsWnd::HasCurrentPicture()
{
    // Thumbnail mode needs a selected or hot item; preview mode is content with a filled list and
    // a current index.
    if (m_thumbnailMode)
        return IsListIndex(m_list.GetFirstSelected()) || IsListIndex(m_list.GetHotItem());
    return m_list.GetItemCount() > 0 && m_current != -1;
}

// Adds to the caller's vector without clearing it, and returns true only if something was added.
bool CKavControlsWnd::GetSelectedPictureIndices(std::vector<int32_t>& indices)
{
    if (m_list.GetItemCount() == 0 || m_current < 0)
        return false;
    const size_t before = indices.size();
    if (!m_thumbnailMode) {
        indices.push_back(m_current);
        return true;
    }
    int position = -1;
    // Walks the selection from position -1 until a negative index marks its end.
    for (int index = m_list.GetNextSelected(position); index >= 0; index = m_list.GetNextSelected(position))
        indices.push_back(index);
    // Compared with the size on entry, because the vector may have come with entries. With nothing
    // selected the hot item stands in, as in GetCurrentPictureIndex.
    if (indices.size() == before && IsListIndex(m_list.GetHotItem()))
        indices.push_back(m_list.GetHotItem());
    return indices.size() > before;
}

void CKavControlsWnd::SelectPicture(int index, const std::wstring& text, bool rename)
{
    if (!IsListIndex(index))
        return;
    // Each selection change makes the list notify OnNotify, which would refresh all the pane's
    // controls every time; the flag holds that back.
    m_selectionNotices = false;
    m_list.ClearSelection();
    m_list.SelectItem(index);
    m_selectionNotices = true;
    // Set after the selection, since OnNotify stores a newly selected item in m_current even while
    // the flag is off.
    m_current = index;
    // Changes the list's text only; the document hears of a title through SetPictureTitle.
    m_list.SetItemText(index, text.c_str());
    if (m_thumbnailMode) {
        m_list.SetFocus();
        RECT item{};
        if (m_list.GetItemRect(index, &item))
            m_list.InvalidateRect(item);
    } else {
        // Must not skip the current picture: m_current was set to this index above, so skipping
        // would leave the old picture on screen.
        ShowPicture(index, false);
    }
    if (rename)
        RenameCurrentPicture();
}

void CKavControlsWnd::SelectPictures(const Positions& indices)
{
    SelectIndices(indices, true);
}

// The focus is taken only on request, so that filling the pane does not pull it away from another
// one.
void CKavControlsWnd::SelectIndices(const Positions& indices, bool focus)
{
    if (m_list.GetItemCount() == 0 || indices.empty())
        return;
    if (focus)
        SetFocus();
    if (m_thumbnailMode) {
        m_selectionNotices = false;
        m_list.ClearSelection();
        int first = -1;
        for (const int32_t index : indices) {
            if (!IsListIndex(index))
                continue;
            m_list.SelectItem(index);
            if (first < 0)
                first = index;
        }
        // The notices above leave m_current at the last item selected. For indices 3 and 5 it
        // stands at 5 here and is put back to 3, the first valid one.
        if (first >= 0) {
            m_current = first;
            m_list.EnsureVisible(first, false);
        }
        m_selectionNotices = true;
    } else {
        // The preview can show one picture, so only the first index counts; ShowPicture ignores it
        // if it is out of range.
        ShowPicture(indices.front(), false);
    }
    // One refresh for the whole selection, in place of the ones held back item by item.
    UpdatePaneControls();
}

void CKavControlsWnd::SelectAllPictures()
{
    // An open title edit is committed first, so that its text reaches the picture it was typed
    // for.
    EndPictureTitleEdit(false);
    m_selectionNotices = false;
    m_list.SelectAll();
    m_selectionNotices = true;
    UpdatePaneControls();
}

bool CKavControlsWnd::CanSelectAllPictures()
{
    return m_thumbnailMode && m_list.GetItemCount() > 0;
}

// ---- The title ----

bool CKavControlsWnd::TitleEditHasFocus() const
{
    HWND edit = GetControlHandle(IDC_PICTURE_TITLE);
    // The handle is tested because GetFocus returns null when another thread has the focus; two
    // nulls would otherwise count as a match.
    return edit && ::GetFocus() == edit;
}

bool CKavControlsWnd::RenameCurrentPicture()
{
    const int index = GetCurrentPictureIndex();
    if (index < 0)
        return false;
    // In thumbnail mode the index may come from the selection or the hot item and differ from
    // m_current, so the two are brought together before editing starts.
    m_current = index;
    // Success means that the list really opened a label edit.
    if (m_thumbnailMode)
        return m_list.EditLabel(index) != nullptr;
    m_titleEdit.SetFocus();
    m_titleEdit.SetSel(0, -1);
    return true;
}

bool CKavControlsWnd::IsEditingPictureTitle()
{
    return m_thumbnailMode ? m_list.IsEditing() : TitleEditHasFocus();
}

bool CKavControlsWnd::IsPictureTitleModified()
{
    if (m_thumbnailMode)
        return m_list.IsEditModified();
    if (!TitleEditHasFocus() || !IsListIndex(m_current))
        return false;
    CString text;
    m_titleEdit.GetText(text);
    // The list keeps the last committed title, so any difference from it is text not yet
    // committed.
    return text != m_list.GetItemText(m_current);
}

// Ends whichever title editor the mode uses. In preview mode the text is synchronised directly,
// with the meaning of the flag turned round; in thumbnail mode an open label edit ends and its
// text arrives through LVN_ENDLABELEDITW.
void CKavControlsWnd::EndPictureTitleEdit(bool cancel)
{
    if (!m_thumbnailMode)
        SyncPictureTitle(!cancel);
    else if (m_list.IsEditing())
        m_list.EndEditLabel(cancel);
}

// Committing carries the edit's text to the list and the document; otherwise the edit gets the
// list's title back. It works on m_current, so it must run before that index moves, or the text
// would land on another picture.
void CKavControlsWnd::SyncPictureTitle(bool commit)
{
    if (!IsListIndex(m_current))
        return;
    if (commit) {
        CString text;
        m_titleEdit.GetText(text);
        SetPictureTitle(m_current, text.GetString());
    } else {
        m_titleEdit.SetText(m_list.GetItemText(m_current));
    }
}

// The one place where a title goes to both the list and the document. IsPictureTitleModified
// compares with the list, so the two must not drift apart.
void CKavControlsWnd::SetPictureTitle(int index, const std::wstring& text)
{
    if (!IsListIndex(index))
        return;
    m_list.SetItemText(index, text.c_str());
    if (CKavDocument* document = Document())
        document->SetPictureDescription(index, text);
}

void CKavControlsWnd::OnTitleEditKillFocus()
{
    // In thumbnail mode the title edit is hidden and its text may belong to an earlier picture, so
    // it is not committed.
    if (!m_thumbnailMode)
        SyncPictureTitle(true);
}

HWND CKavControlsWnd::TitleTarget() const
{
    if (m_thumbnailMode)
        return nullptr;
    return TitleEditHasFocus() ? GetControlHandle(IDC_PICTURE_TITLE) : nullptr;
}

// The editing commands from here on share one rule: in thumbnail mode they serve an open label
// edit, in preview mode the title edit while it has the focus. Otherwise they return false and
// nothing is touched.
bool CKavControlsWnd::Cut()
{
    if (m_thumbnailMode)
        return m_list.IsEditing() && m_list.Cut();
    return TitleTarget() && m_titleEdit.Cut();
}

bool CKavControlsWnd::Copy()
{
    if (m_thumbnailMode)
        return m_list.IsEditing() && m_list.Copy();
    return TitleTarget() && m_titleEdit.Copy();
}

bool CKavControlsWnd::Paste()
{
    if (m_thumbnailMode)
        return m_list.IsEditing() && m_list.Paste();
    return TitleTarget() && m_titleEdit.Paste();
}

// Deletes text in a title only. With no title being edited it returns false and the pictures stay.
bool CKavControlsWnd::DeleteSelection()
{
    if (m_thumbnailMode)
        return m_list.IsEditing() && m_list.Clear();
    return TitleTarget() && m_titleEdit.Clear();
}

// The Can methods repeat the conditions of the commands they belong to, so a change to one side
// must be made on the other.
bool CKavControlsWnd::CanCut()
{
    if (m_thumbnailMode)
        return m_list.IsEditing() && m_list.CanCut();
    return TitleTarget() && m_titleEdit.CanCut();
}

bool CKavControlsWnd::CanCopy()
{
    if (m_thumbnailMode)
        return m_list.IsEditing() && m_list.CanCopy();
    return TitleTarget() && m_titleEdit.CanCopy();
}

bool CKavControlsWnd::CanPaste()
{
    if (m_thumbnailMode)
        return m_list.IsEditing() && m_list.CanPaste();
    return TitleTarget() && m_titleEdit.CanPaste();
}

bool CKavControlsWnd::CanDelete()
{
    if (m_thumbnailMode)
        return m_list.IsEditing() && m_list.CanClear();
    return TitleTarget() && m_titleEdit.CanClear();
}

// ---- Filling the list ----

bool CKavControlsWnd::StartLoadingThread(const PictureList& pictures, bool followsView)
{
    // Created suspended so that window, counter, callback and pictures are all in place before the
    // thread runs.
    CKavPicThreadWin* thread = CKavPicThreadWin::CreateSuspended();
    if (!thread)
        return false;
    thread->SetTargetWindow(m_hWnd);
    thread->SetOwner(this);
    // Counts the messages posted but not yet handled; OnImageItemLoaded takes one off for each
    // that arrives.
    thread->SetPostedCounter(m_postedLoads);
    // The callback captures the shared pointer by value, so the store outlives the pane if a
    // thread is still inside Prepare.
    if (m_ready)
        thread->SetOnLoaded([ready = m_ready](uint32_t id, bool) { ready->Prepare(id); });
    thread->SetPictures(pictures);
    // Only a load that follows the view becomes m_loading. A small repeat load must not replace
    // it, or scrolling would reorder the wrong batch.
    if (followsView) {
        m_loading = thread->MakeBatch();
        // Done before Resume, so that the pictures in view lead from the first one loaded.
        LoadInViewFirst();
    }
    thread->Resume();
    return true;
}

std::vector<uint32_t> CKavControlsWnd::IdsInView()
{
    std::vector<uint32_t> ids;
    HWND list = GetControlHandle(IDC_PICTURE_LIST);
    RECT client{};
    // No ids while the list is hidden or the preview is shown: nothing is in view then and the
    // loading order stays as it is.
    if (!m_thumbnailMode || !list || !::IsWindowVisible(list) || !::GetClientRect(list, &client))
        return ids;
    const std::vector<CQVDBItemUserData*> items = m_list.GetAllItemData();
    for (int i = 0; i < int(items.size()); ++i) {
        RECT item{};
        // LVM_GETITEMRECT reads the kind of rectangle wanted from the left field, then overwrites
        // the structure with the result.
        item.left = LVIR_BOUNDS;
        RECT common{};
        if (!::SendMessageW(list, LVM_GETITEMRECT, WPARAM(i), LPARAM(&item)))
            continue;
        // Items lie row after row in index order: past the bottom, none comes back.
        if (item.top >= client.bottom)
            break;
        // Items scrolled off above the top do not meet the client area and are passed over; one
        // only partly visible still counts.
        if (!::IntersectRect(&common, &item, &client))
            continue;
        if (const auto* data = dynamic_cast<const CKavImageViewData*>(items[size_t(i)]))
            ids.push_back(data->GetImageId());
    }
    return ids;
}

void CKavControlsWnd::LoadInViewFirst()
{
    // Does nothing before the first load or once the batch is done, so it can be called on every
    // scroll.
    if (m_loading && !m_loading->IsDone())
        m_loading->Prioritize(IdsInView());
}

void CKavControlsWnd::LoadMissingThumbnails(const PictureList& missing)
{
    if (!missing.empty())
        StartLoadingThread(missing, false);
}

void CKavControlsWnd::ShowSectionPictures(const PictureList& pictures)
{
    // The table holds pointers to the item data of the list about to be emptied, so it is given up
    // first.
    m_itemsOfImageValid = false;
    if (m_ready)
        m_ready->Clear();
    // A message still waiting from the section before is then handled in full instead of being
    // skipped; if its image has no item here, it changes nothing for it.
    m_handledAhead.clear();
    m_list.DeleteAllItems();
    // Gives every image its one repeat load again, as OnImageItemLoaded allows just one per
    // filling of the list.
    m_loadedAgain.clear();
    m_current = -1;
    if (!pictures.empty()) {
        m_current = 0;
        m_list.ReserveItems(int(pictures.size()), -1);
        if (!m_thumbnailMode) {
            m_titleEdit.Enable(true);
            m_titleEdit.SetText(pictures.front()->GetDescription().c_str());
            ShowPreviewImage(pictures.front().Get());
        }
        // Every item shows the placeholder until its own thumbnail arrives:
        // nothing is read or scaled per item here.
        for (const CQVRefPtr<CKavPicture>& picture : pictures) {
            // The item data stays with this pointer until the list has accepted the item; if it
            // refuses, the data is freed at the end of the pass.
            auto data = std::make_unique<CKavImageViewData>(uint32_t(picture->GetImageId()));
            if (m_list.FillNextReserved(picture->GetDescription().c_str(), nullptr, data.get()) >= 0)
                data.release();
        }
        m_list.EndReserve();
        // The focus stays where the user is, in the sections tree most often.
        if (m_thumbnailMode)
            SelectIndices({0}, false);
        StartLoadingThread(pictures);
    } else {
        // An empty section clears the preview and, in preview mode, empties and disables the
        // title, so that nothing can be typed for a picture that is not there.
        m_preview.SetPicture(nullptr);
        if (!m_thumbnailMode) {
            m_titleEdit.Enable(false);
            m_titleEdit.SetText(L"");
        }
    }
    if (m_preview.IsVisible())
        m_preview.Invalidate();
    UpdatePaneControls();
}

void CKavControlsWnd::LoadPictureThumbnails(const PictureList& pictures, const Positions* positions, int count)
{
    m_itemsOfImageValid = false;
    // Without positions, the last count pictures are the new ones and go to the end. With 10
    // pictures and a count of 3, first is 7 and items 7, 8 and 9 are added; a count above the
    // total starts at 0.
    if (!positions && count > 0) {
        const int total = int(pictures.size());
        const int first = std::max(0, total - count);
        m_list.ReserveItems(total - first, -1);
        for (int i = first; i < total; ++i) {
            const CKavPicture& picture = *pictures[size_t(i)];
            auto data = std::make_unique<CKavImageViewData>(uint32_t(picture.GetImageId()));
            if (m_list.FillNextReserved(picture.GetDescription().c_str(), nullptr, data.get()) >= 0)
                data.release();
        }
        m_list.EndReserve();
        StartLoadingThread(pictures);
    } else if (positions) {
        CImageManager& images = GetImageManager();
        // Each position is an index in the finished list, so they need to come in ascending order
        // for items and pictures to stay level.
        for (const int32_t index : *positions) {
            if (index < 0 || index >= int(pictures.size()))
                continue;
            const CKavPicture& picture = *pictures[size_t(index)];
            auto data = std::make_unique<CKavImageViewData>(uint32_t(picture.GetImageId()));
            const RasterImageRef thumbnail = images.GetThumbnailRef(uint32_t(picture.GetImageId()));
            if (!thumbnail)
                continue;
            // Null means the picture needs no rotation or grayscale, and the plain thumbnail is
            // used.
            RasterImagePtr adjusted = MakeAdjustedImage(thumbnail.get(), picture);
            if (m_list.InsertItem(index, picture.GetDescription().c_str(), adjusted ? adjusted.get() : thumbnail.get(),
                                  data.get())
                >= 0)
                data.release();
        }
    }
    UpdatePaneControls();
}

// Draws an item from the cache alone and never loads. False tells the caller to put the picture on
// the list for a loading thread.
bool CKavControlsWnd::PutThumbnail(int index, uint32_t imageId, const CKavPicture* picture)
{
    // Only a cached thumbnail: the reference keeps it while it is drawn,
    // whatever the loading threads evict meanwhile.
    const RasterImageRef thumbnail = GetImageManager().FindThumbnail(imageId);
    if (!thumbnail)
        return false;
    // Without a picture there are no settings to apply, and the thumbnail goes in as it is.
    RasterImagePtr adjusted = picture ? MakeAdjustedImage(thumbnail.get(), *picture) : nullptr;
    m_list.UpdateItemImage(index, adjusted ? adjusted.get() : thumbnail.get());
    RECT item{};
    if (m_list.GetItemRect(index, &item))
        m_list.InvalidateRect(item);
    // The list view repaints an item from its image list only when asked to.
    ::SendMessageW(GetControlHandle(IDC_PICTURE_LIST), LVM_REDRAWITEMS, WPARAM(index), LPARAM(index));
    return true;
}

void CKavControlsWnd::RefreshPictureThumbnails(const PictureList& pictures, const Positions& positions)
{
    if (positions.empty())
        return;
    // Forced even if this picture is already current, since its angle or colour may have changed.
    // In thumbnail mode it only moves m_current.
    ShowPicture(positions.front(), false);
    PictureList missing;
    for (const int32_t index : positions) {
        if (!IsListIndex(index) || index >= int(pictures.size()))
            continue;
        const CKavPicture& picture = *pictures[size_t(index)];
        // Thumbnails no longer cached are gathered and loaded together by one thread after the
        // loop.
        if (!PutThumbnail(index, uint32_t(picture.GetImageId()), &picture))
            missing.push_back(pictures[size_t(index)]);
    }
    LoadMissingThumbnails(missing);
}

// Serves a change of the document's grayscale setting: only pictures that follow it look
// different, so those with a setting of their own are left alone.
void CKavControlsWnd::RefreshDefaultGrayscalePictures(const PictureList& pictures)
{
    if (IsListIndex(m_current) && m_current < int(pictures.size())
        && pictures[size_t(m_current)]->GetGrayscale() == CKavPicture::kFollowDocument)
        ShowPicture(m_current, false);
    PictureList missing;
    // Ends at the shorter of the pictures and the list, so neither is asked for an index it does
    // not have.
    for (int i = 0; i < int(pictures.size()) && IsListIndex(i); ++i) {
        const CKavPicture& picture = *pictures[size_t(i)];
        if (picture.GetGrayscale() == CKavPicture::kFollowDocument
            && !PutThumbnail(i, uint32_t(picture.GetImageId()), &picture))
            missing.push_back(pictures[size_t(i)]);
    }
    LoadMissingThumbnails(missing);
}

// Returns a new image only if one is needed; null tells the caller to use the original. Rotation
// goes first and the gray copy is made from its result: at 90 degrees with grayscale the answer is
// the gray version of the turned image, at 0 degrees without grayscale it is null.
RasterImagePtr CKavControlsWnd::MakeAdjustedImage(const RasterImage* image, const CKavPicture& picture)
{
    if (!image)
        return nullptr;
    RasterImagePtr rotated;
    if (picture.GetAngle() != 0)
        rotated = RotateImage(GetImageManager().GetLibrary(), image, picture.GetAngle());
    if (picture.IsGrayscale(DocumentGrayscale()))
        return MakeGrayscaleCopy(rotated ? rotated.get() : image);
    return rotated;
}

// Maps an image id to all its items, as one image may appear several times: image 7 at items 0 and
// 4 has two entries. Code that inserts or removes items must clear m_itemsOfImageValid, because
// the entries hold indices and pointers to item data. The returned reference shows new content
// after the next rebuild.
const CKavControlsWnd::ItemsOfImage& CKavControlsWnd::GetItemsOfImage()
{
    if (!m_itemsOfImageValid) {
        m_itemsOfImage.clear();
        const std::vector<CQVDBItemUserData*> items = m_list.GetAllItemData();
        for (int i = 0; i < int(items.size()); ++i)
            if (const auto* data = dynamic_cast<const CKavImageViewData*>(items[size_t(i)]))
                m_itemsOfImage[data->GetImageId()].emplace_back(i, data);
        m_itemsOfImageValid = true;
    }
    return m_itemsOfImage;
}

LRESULT CKavControlsWnd::OnImageItemLoaded(WPARAM imageId, LPARAM)
{
    auto takeCounted = [this] {
        // Takes one off the shared counter but never below zero. The loading threads change it
        // too, so a failed exchange reloads the value and tries again: 3 becomes 2, 0 stays 0.
        int posted = m_postedLoads->load();
        while (posted > 0 && !m_postedLoads->compare_exchange_weak(posted, posted - 1)) {
        }
        return posted > 0;
    };
    takeCounted();   // this message's
    // The messages keep coming one by one and in their order, but the
    // squares made ready meanwhile are taken in with the first of them: a
    // later message of the batch finds its load done and ends here, without
    // asking the window system for anything (taking the waiting messages
    // out of the queue cost a server round trip each, more than the
    // thumbnails).
    const uint32_t thisId = uint32_t(imageId);
    // A square made again for the id since (a later load of it) is still
    // taken in here.
    if (const auto ahead = m_handledAhead.find(thisId); ahead != m_handledAhead.end()) {
        // Counted and not just marked, because an id taken ahead twice has two messages still to
        // come, and each must be used up.
        if (--ahead->second <= 0)
            m_handledAhead.erase(ahead);
        if (!m_ready || !m_ready->Has(thisId))
            return 1;
    }
    std::vector<uint32_t> loadedIds{thisId};
    if (m_ready) {
        for (const uint32_t id : m_ready->ReadyIds()) {
            // At most 256 images are taken in by one message, which bounds the time it holds up
            // the window. The others stay ready for later messages.
            if (loadedIds.size() >= 256)
                break;
            if (id == thisId)
                continue;
            loadedIds.push_back(id);
            // Notes that the message of this id is still on its way, so that it can end early when
            // it comes.
            ++m_handledAhead[id];
        }
    }
    std::unordered_map<uint32_t, bool> evicted;   // by image id: some item found no thumbnail
    for (const uint32_t id : loadedIds)
        evicted.emplace(id, false);

    const PictureList pictures = SectionPictures();
    const bool documentGrayscale = DocumentGrayscale();
    CImageManager& images = GetImageManager();
    // The squares the loading threads made ready, taken once for all items.
    std::unordered_map<uint32_t, RasterImagePtr> squares;
    // Taken out of the store into a local map that lives through both attempts, as a second Take
    // would not find them again.
    for (const auto& entry : evicted)
        if (RasterImagePtr square = m_ready ? m_ready->Take(entry.first) : nullptr)
            squares.emplace(entry.first, std::move(square));
    // The items of each image come from a table kept between messages, and
    // the new thumbnails go to the list in one operation. An item found
    // holding another object than the table says (the list changed without
    // the table knowing) has the table made again and the batch done anew.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const ItemsOfImage& itemsOfImage = GetItemsOfImage();
        std::vector<ThumbnailUpdate> updates;
        std::vector<RasterImageRef> thumbnails;   // kept while the list copies them
        std::vector<RasterImagePtr> adjusted;
        for (auto& [id, missing] : evicted) {
            const auto items = itemsOfImage.find(id);
            // An image without an item, as after a change of section, is not marked missing and so
            // is not loaded again.
            if (items == itemsOfImage.end())
                continue;
            const auto square = squares.find(id);
            // Only a cached thumbnail: the reference keeps it while it is
            // drawn, whatever the loading threads evict meanwhile.
            RasterImageRef thumbnail;
            auto cached = [&]() -> const RasterImage* {
                if (!thumbnail)
                    thumbnail = images.FindThumbnail(id);
                return thumbnail.get();
            };
            // Worked out anew on each attempt. The cache is asked only if no square was ready, and
            // its answer is kept for the items below.
            missing = square == squares.end() && !cached();
            if (missing)
                continue;
            for (const auto& [index, data] : items->second) {
                const CKavPicture* picture = index < int(pictures.size()) ? pictures[size_t(index)].Get() : nullptr;
                // An item past the end of the section's pictures has no settings to apply and gets
                // the plain image.
                const bool adjust = picture && (picture->GetAngle() != 0 || picture->IsGrayscale(documentGrayscale));
                // A square can go straight to every unadjusted item of its image. A rotated or
                // gray one is made from the cached thumbnail instead.
                if (!adjust && square != squares.end()) {
                    updates.push_back(ThumbnailUpdate{index, square->second.get(), data});
                    continue;
                }
                if (!cached()) {
                    missing = true;
                    continue;
                }
                RasterImagePtr made = adjust ? MakeAdjustedImage(thumbnail.get(), *picture) : nullptr;
                updates.push_back(ThumbnailUpdate{index, made ? made.get() : thumbnail.get(), data});
                // Moving the owner leaves the image at its address, so the plain pointer in
                // updates holds until the list has been updated.
                if (made)
                    adjusted.push_back(std::move(made));
            }
            // Kept beyond this pass of the loop for the same reason: updates may point to the
            // cached thumbnail itself.
            if (thumbnail)
                thumbnails.push_back(std::move(thumbnail));
        }
        std::vector<bool> done;
        m_list.UpdateItemImages(updates, done);
        // With no updates there is no false entry either, and the loop ends. One false entry means
        // that the table is stale.
        if (std::find(done.begin(), done.end(), false) == done.end())
            break;
        // Also left cleared after a failed second attempt, so the next message starts from a new
        // table.
        m_itemsOfImageValid = false;
    }
    // Loaded, then evicted by later loads before this message came: asked
    // once more (a picture without any thumbnail, not even the
    // placeholder, is not asked for again and again).
    PictureList again;
    for (const uint32_t id : loadedIds) {
        // The insertion fails for an image already asked for again since the list was filled,
        // which ends the cycle of loading and evicting.
        if (!evicted[id] || !m_loadedAgain.insert(id).second)
            continue;
        for (const CQVRefPtr<CKavPicture>& picture : pictures) {
            if (picture && uint32_t(picture->GetImageId()) == id) {
                again.push_back(picture);
                // Loading goes by image id, so one picture is enough even if several show the
                // image.
                break;
            }
        }
    }
    LoadMissingThumbnails(again);
    return 1;
}

// ---- Preview ----

void CKavControlsWnd::ShowPreviewImage(const CKavPicture* picture)
{
    if (!picture) {
        m_preview.SetPicture(nullptr);
        return;
    }
    // The reference holds the cached image until the preview has been given it or the copy made
    // from it.
    const RasterImageRef image = GetImageManager().GetPreviewRef(uint32_t(picture->GetImageId()));
    RasterImagePtr adjusted = MakeAdjustedImage(image.get(), *picture);
    m_preview.SetPicture(adjusted ? adjusted.get() : image.get());
}

void CKavControlsWnd::UpdateNavigationButtons()
{
    const int last = m_list.GetItemCount() - 1;
    for (size_t i = 0; i < std::size(kNavigation); ++i) {
        const bool back = i < 2;
        // With 5 pictures last is 4: at index 4 only the backward pair is on, at 0 only the
        // forward pair. In an empty list last is -1 and all four are off.
        const bool enable = back ? m_current > 0 : (m_current >= 0 && m_current < last);
        ::EnableWindow(GetControlHandle(kNavigation[i]), enable);
    }
}

void CKavControlsWnd::ShowPicture(int index, bool skipIfCurrent)
{
    if (!IsListIndex(index) || (skipIfCurrent && index == m_current))
        return;
    m_current = index;
    // In thumbnail mode only the index is noted; ShowPreview fills the title and the preview when
    // the mode changes.
    if (m_thumbnailMode)
        return;
    CQVRefPtr<CKavPicture> picture = PictureAt(index);
    m_titleEdit.Enable(true);
    m_titleEdit.SetText(picture ? picture->GetDescription().c_str() : L"");
    ShowPreviewImage(picture.Get());
    UpdateNavigationButtons();
    m_preview.Invalidate();
    UpdatePaneControls();
}

void CKavControlsWnd::ShowPreview()
{
    // The title being edited is committed in the mode it was begun in, before the switch hides its
    // editor.
    if (!m_thumbnailMode)
        SyncPictureTitle(true);
    else if (m_list.IsEditing())
        m_list.EndEditLabel(false);
    // The flag is false while UpdatePaneControls sets the buttons. A call arriving then only sets
    // the two mode buttons and does not change the mode.
    if (m_updateGuard) {
        int index = m_current;
        if (m_thumbnailMode) {
            // Picks the picture to show: the first selected, else m_current, else the hot item,
            // else the first of the list. With nothing selected and m_current at 4, it is 4.
            index = m_list.GetFirstSelected();
            if (index < 0)
                index = m_current;
            if (index < 0)
                index = m_list.GetHotItem();
            if (index < 0 && m_list.GetItemCount() > 0)
                index = 0;
        }
        m_titleEdit.Show(true);
        m_titleEdit.Enable(true);
        for (const UINT id : kNavigation)
            ::ShowWindow(GetControlHandle(id), SW_SHOW);
        m_preview.Show(true);
        m_list.Show(false);
        // Must change before ShowPicture, which returns early in thumbnail mode and would leave
        // the preview unfilled.
        m_thumbnailMode = false;
        if (m_list.GetItemCount() > 0) {
            ShowPicture(index, false);
        } else {
            for (const UINT id : kNavigation)
                ::EnableWindow(GetControlHandle(id), FALSE);
            m_titleEdit.Enable(false);
            m_titleEdit.SetText(L"");
        }
    }
    ::SendMessageW(GetControlHandle(IDC_PREVIEW_MODE), BM_SETCHECK, BST_CHECKED, 0);
    ::SendMessageW(GetControlHandle(IDC_THUMBNAIL_MODE), BM_SETCHECK, BST_UNCHECKED, 0);
}

void CKavControlsWnd::ShowThumbnails()
{
    if (!m_thumbnailMode)
        SyncPictureTitle(true);
    else if (m_list.IsEditing())
        m_list.EndEditLabel(false);
    if (!m_thumbnailMode) {
        m_list.Show(true);
        // Set before the title edit is disabled and hidden, so that a loss of focus on the way
        // does not commit the title a second time.
        m_thumbnailMode = true;
        m_preview.Show(false);
        m_titleEdit.Enable(false);
        m_titleEdit.Show(false);
        for (const UINT id : kNavigation)
            ::ShowWindow(GetControlHandle(id), SW_HIDE);
        // Carries the picture seen in the preview over as the selection, unless the list already
        // has one. The notices are held back, since the picture is not a new choice.
        if (m_list.GetFirstSelected() < 0 && IsListIndex(m_current)) {
            m_selectionNotices = false;
            m_list.SelectItem(m_current);
            m_selectionNotices = true;
        }
    }
    ::SendMessageW(GetControlHandle(IDC_THUMBNAIL_MODE), BM_SETCHECK, BST_CHECKED, 0);
    ::SendMessageW(GetControlHandle(IDC_PREVIEW_MODE), BM_SETCHECK, BST_UNCHECKED, 0);
    // The list has just come on screen, so the pictures in view can now be put ahead in the
    // running load.
    LoadInViewFirst();
}

void CKavControlsWnd::ToggleViewMode()
{
    if (m_thumbnailMode)
        ShowPreview();
    else
        ShowThumbnails();
}

void CKavControlsWnd::GoToFirstPicture()
{
    // Covers both the first picture, index 0, and no picture at all, -1.
    if (m_thumbnailMode || m_current <= 0)
        return;
    // Committed while m_current still names the picture the text belongs to; the other navigation
    // methods keep the same order.
    SyncPictureTitle(true);
    ShowPicture(0, false);
}

void CKavControlsWnd::GoToPreviousPicture()
{
    if (m_thumbnailMode || m_current <= 0)
        return;
    SyncPictureTitle(true);
    ShowPicture(m_current - 1, false);
}

void CKavControlsWnd::GoToNextPicture()
{
    const int last = m_list.GetItemCount() - 1;
    // In an empty list last is -1, and the test of m_current has already ended the call.
    if (m_thumbnailMode || m_current < 0 || m_current >= last)
        return;
    SyncPictureTitle(true);
    ShowPicture(m_current + 1, false);
}

void CKavControlsWnd::GoToLastPicture()
{
    const int last = m_list.GetItemCount() - 1;
    if (m_thumbnailMode || m_current < 0 || m_current >= last)
        return;
    SyncPictureTitle(true);
    ShowPicture(last, false);
}

// ---- Buttons, check boxes and the status bar ----

void CKavControlsWnd::UpdatePaneControls()
{
    if (!CurrentSection())
        return;
    // Lowered while the buttons are set, so that ShowPreview does not switch modes meanwhile. It
    // is raised again only at the end, so a return added in between would have to raise it as
    // well.
    m_updateGuard = false;
    ::SendMessageW(GetControlHandle(IDC_THUMBNAIL_MODE), BM_SETCHECK, m_thumbnailMode ? BST_CHECKED : BST_UNCHECKED, 0);
    ::SendMessageW(GetControlHandle(IDC_PREVIEW_MODE), BM_SETCHECK, m_thumbnailMode ? BST_UNCHECKED : BST_CHECKED, 0);
    CQVRefPtr<CKavPicture> picture = PictureAt(GetCurrentPictureIndex());
    if (picture) {
        // A picture may be found while the controls still have to be off, so this is asked
        // separately.
        const bool enable = HasCurrentPicture();
        for (const UINT id : kPictureControls)
            ::EnableWindow(GetControlHandle(id), enable);
        // The document's defaults are passed in for pictures that have no setting of their own for
        // grayscale or description.
        const bool grayscaleDefault = DocumentGrayscale();
        CKavDocument* document = Document();
        const bool descriptionDefault = document && document->GetProperties().GetUseDescriptions();
        const std::pair<UINT, bool> checks[] = {
            {IDC_SHOW_IN_REPORT, picture->GetShow()},
            {IDC_USE_DESCRIPTION, picture->IsDescriptionUsed(descriptionDefault)},
            {IDC_GRAYSCALE, picture->IsGrayscale(grayscaleDefault)},
            {IDC_NEW_PAGE, picture->GetNewPage()},
        };
        for (const auto& [id, checked] : checks)
            ::SendMessageW(GetControlHandle(id), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
        // The navigation buttons are hidden in thumbnail mode, so their state matters only in the
        // preview.
        if (!m_thumbnailMode)
            UpdateNavigationButtons();
        ShowPictureInfo();
    } else {
        for (const UINT id : kPictureControls)
            ::EnableWindow(GetControlHandle(id), FALSE);
        for (const UINT id : kNavigation)
            ::EnableWindow(GetControlHandle(id), FALSE);
        m_titleEdit.Enable(false);
        // Clears the status bar, which would otherwise go on describing a picture that is no
        // longer current.
        if (auto* app = dynamic_cast<CQVBaseApplication*>(AfxGetApp()))
            app->SetStatusTexts(L"", L"", nullptr);
    }
    m_updateGuard = true;
}

void CKavControlsWnd::ShowPictureInfo()
{
    auto* app = dynamic_cast<CQVBaseApplication*>(AfxGetApp());
    if (!app)
        return;
    // Falls to null without a section or a current picture, and the status text is then emptied.
    CQVRefPtr<CKavPicture> picture = CurrentSection() ? PictureAt(GetCurrentPictureIndex()) : nullptr;
    if (!picture) {
        app->SetStatusTexts(L"", L"", nullptr);
        return;
    }
    int width = 0;
    int height = 0;
    GetImageManager().GetImageSize(uint32_t(picture->GetImageId()), width, height);
    // A picture described as Roof, 800 by 600, gives Roof, a bar, and the labelled width and
    // height. Without a description the bar is left out too.
    std::wstring text = picture->GetDescription();
    if (!text.empty())
        text += L" | ";
    // A picture that cannot be read has no size to tell.
    if (width <= 0 || height <= 0)
        text += ResourceString(IDS_PICTURE_UNREADABLE);
    else
        text += ResourceString(IDS_WIDTH) + L": " + std::to_wstring(width) + L" " + ResourceString(IDS_HEIGHT) + L": "
                + std::to_wstring(height);
    app->SetStatusTexts(L"", text.c_str(), nullptr);
}

// Sends the command through the document's own command handling, so a button does the same as any
// other source of that command. Without a document the click has no effect.
void CKavControlsWnd::RunDocumentCommand(UINT commandId)
{
    if (CKavDocument* document = Document())
        document->OnCmdMsg(commandId, CN_COMMAND, nullptr, nullptr);
}

void CKavControlsWnd::OnAddImage()
{
    RunDocumentCommand(ID_ADD_IMAGE);
}

void CKavControlsWnd::OnRemoveImage()
{
    RunDocumentCommand(ID_REMOVE_IMAGE);
}

void CKavControlsWnd::OnRotateLeft()
{
    RunDocumentCommand(ID_ROTATE_IMAGE_LEFT);
}

void CKavControlsWnd::OnRotateRight()
{
    RunDocumentCommand(ID_ROTATE_IMAGE_RIGHT);
}

void CKavControlsWnd::OnShowInReport()
{
    RunDocumentCommand(ID_TOGGLE_SHOW_IN_REPORT);
}

void CKavControlsWnd::OnUseDescription()
{
    RunDocumentCommand(ID_TOGGLE_USE_DESCRIPTION);
}

void CKavControlsWnd::OnConvertToGrayscale()
{
    RunDocumentCommand(ID_TOGGLE_GRAYSCALE);
}

void CKavControlsWnd::OnTurnToNewPage()
{
    RunDocumentCommand(ID_TOGGLE_NEW_PAGE);
}

void CKavControlsWnd::OnGenerateReport()
{
    CKavDocument* document = Document();
    IKavDocumentHost* host = KavGetDocumentHost();
    // All three kinds are offered, with the preferred format as the default; PDF takes its place
    // if there is no host to ask for preferences.
    if (document)
        document->GenerateReport(kAllReportKinds, host ? host->GetPrefs().defaultExportFormat : CKavPrefs::kExportPdf);
}

// ---- Messages ----

void CKavControlsWnd::LayoutControls(int width, int height)
{
    // A pane not given its place yet has nothing to lay out.
    if (!m_hWnd || (width == 0 && height == 0))
        return;
    // The lower bound of 0 here and below keeps a very low pane from giving controls negative
    // positions or heights.
    const int rowTop = std::max(height - kRowOffset, 0);
    m_list.SetWindowRect(RECT{0, 0, width, std::max(height - kRowHeight, 0)});
    if (HWND preview = GetControlHandle(IDC_PICTURE_PREVIEW)) {
        // The preview gives up two rows, one more than the list, because the title row lies above
        // the bottom row in that mode. It is repainted only if PlaceControl reports true.
        if (PlaceControl(preview, RECT{0, 0, width, std::max(height - 2 * kRowHeight, 0)}, false))
            ::InvalidateRect(preview, nullptr, TRUE);
    }
    const auto moveTo = [this](UINT id, int top) {
        HWND control = GetControlHandle(id);
        if (!control)
            return;
        // Moves a control up or down only and keeps its left edge and size: from top 180 to 200
        // the rectangle shifts by 20.
        RECT rect = AfxGetRectInParent(control);
        ::OffsetRect(&rect, 0, top - rect.top);
        PlaceControl(control, rect);
    };
    for (const UINT id : kBottomRow)
        moveTo(id, rowTop);
    for (const UINT id : kTitleRow)
        moveTo(id, std::max(rowTop - kRowHeight, 0));
    // Lets the thumbnails flow anew into the list's changed width.
    if (HWND list = GetControlHandle(IDC_PICTURE_LIST))
        ::SendMessageW(list, LVM_ARRANGE, LVA_DEFAULT, 0);
}

LRESULT CKavControlsWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const UINT loaded = GetKavRegisteredIds().imageLoaded;
    // The id is registered at run time and so cannot be a case label. A zero id is ruled out, as
    // it would match WM_NULL.
    if (loaded && message == loaded)
        return OnImageItemLoaded(wParam, lParam);
    switch (message) {
    case WM_DRAWITEM:
        if (CKavThemedButton::HandleDrawItem(lParam))
            return TRUE;
        break;
    case WM_SETFOCUS:
        if (m_focusManager)
            m_focusManager->SetFocusIndex(m_focusIndex);
        break;
    case WM_TIMER:
        // Timers with other ids go on to the base class.
        if (wParam == kDragTimerEvent) {
            POINT cursor{};
            ::GetCursorPos(&cursor);
            DragTimerTick(cursor, ::GetTickCount());
            return 0;
        }
        break;
    case WM_SIZE: {
        // The base class handles the new size first, and the controls are then placed in the
        // client area that the message gives.
        const LRESULT result = CKavPaneBase::WindowProc(message, wParam, lParam);
        LayoutControls(LOWORD(lParam), HIWORD(lParam));
        return result;
    }
    case WM_DESTROY:
        // Stopped while the window still exists, since the timer and the loading threads address
        // it. The destructor repeats this for a pane destroyed another way.
        StopDragTimer();
        StopAllThreads();
        break;
    default:
        break;
    }
    return CKavPaneBase::WindowProc(message, wParam, lParam);
}

BOOL CKavControlsWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    // BN_CLICKED is 0, the same code a menu command carries; a non-zero lParam, the control's
    // handle, tells a real button click apart.
    if (code == BN_CLICKED && lParam) {
        switch (id) {
        case IDC_ADD_PICTURES: OnAddImage(); return TRUE;
        case IDC_REMOVE_PICTURES: OnRemoveImage(); return TRUE;
        case IDC_PREVIEW_MODE: ShowPreview(); return TRUE;
        case IDC_THUMBNAIL_MODE: ShowThumbnails(); return TRUE;
        case IDC_ROTATE_LEFT: OnRotateLeft(); return TRUE;
        case IDC_ROTATE_RIGHT: OnRotateRight(); return TRUE;
        case IDC_GRAYSCALE: OnConvertToGrayscale(); return TRUE;
        case IDC_USE_DESCRIPTION: OnUseDescription(); return TRUE;
        case IDC_SHOW_IN_REPORT: OnShowInReport(); return TRUE;
        case IDC_NEW_PAGE: OnTurnToNewPage(); return TRUE;
        case IDC_GENERATE_REPORT: OnGenerateReport(); return TRUE;
        case IDC_FIRST_PICTURE: GoToFirstPicture(); return TRUE;
        case IDC_PREVIOUS_PICTURE: GoToPreviousPicture(); return TRUE;
        case IDC_NEXT_PICTURE: GoToNextPicture(); return TRUE;
        case IDC_LAST_PICTURE: GoToLastPicture(); return TRUE;
        default: break;
        }
    }
    // The edit takes the focus without the pane seeing WM_SETFOCUS, so the focus manager is told
    // from here.
    if (id == IDC_PICTURE_TITLE && code == EN_SETFOCUS) {
        if (m_focusManager)
            m_focusManager->SetFocusIndex(m_focusIndex);
        return TRUE;
    }
    if (id == IDC_PICTURE_TITLE && code == EN_KILLFOCUS) {
        OnTitleEditKillFocus();
        return TRUE;
    }
    if (id == IDC_PICTURE_PREVIEW && code == STN_DBLCLK) {
        ToggleViewMode();
        return TRUE;
    }
    return CKavPaneBase::OnCommand(wParam, lParam);
}

BOOL CKavControlsWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The base class always goes first, but its answer counts only for notifications not dealt
    // with below.
    const BOOL handled = CKavPaneBase::OnNotify(wParam, lParam, pResult);
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (!header)
        return handled;
    // Adds the state of Shift, Alt and Ctrl to the key, in the form the document's key handler
    // takes.
    const auto keys = [](UINT code) {
        return KavKeyDown{code, ::GetKeyState(VK_SHIFT) < 0, ::GetKeyState(VK_MENU) < 0,
                          ::GetKeyState(VK_CONTROL) < 0};
    };
    CKavDocument* document = Document();
    // Tested before the sender's id, so a key from any child control reaches the document. A
    // non-zero result tells the control that the key was used.
    if (header->code == NM_KEYDOWN) {
        *pResult = document && document->HandleKeyDown(keys(reinterpret_cast<const NMKEY*>(lParam)->nVKey));
        return TRUE;
    }
    if (header->idFrom == IDC_PICTURE_PREVIEW && header->code == NM_DBLCLK) {
        ShowThumbnails();
        *pResult = 1;
        return TRUE;
    }
    if (header->idFrom != IDC_PICTURE_LIST)
        return handled;
    switch (header->code) {
    case LVN_ENDLABELEDITW: {
        const auto* info = reinterpret_cast<const NMLVDISPINFOW*>(lParam);
        // The text is null when the label edit was cancelled, and the title then stays.
        if (info->item.pszText)
            SetPictureTitle(info->item.iItem, info->item.pszText);
        *pResult = 1;
        return TRUE;
    }
    case LVN_KEYDOWN:
        *pResult = document && document->HandleKeyDown(keys(reinterpret_cast<const NMLVKEYDOWN*>(lParam)->wVKey));
        return TRUE;
    case LVN_BEGINDRAG:
        StartPicturesDrag(reinterpret_cast<const NMLISTVIEW*>(lParam)->ptAction);
        *pResult = 1;
        return TRUE;
    case LVN_ENDSCROLL:
        // Other pictures are in view after a scroll, so they move to the front of the running
        // load.
        LoadInViewFirst();
        *pResult = 0;
        return TRUE;
    case LVN_ITEMCHANGED: {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
        // Only an item gaining selection or focus counts. One that loses them is ignored, so
        // clearing the selection does not move m_current.
        if ((change->uChanged & LVIF_STATE) && (change->uNewState & (LVIS_SELECTED | LVIS_FOCUSED))) {
            // An index of -1 stands for a change to all items at once and names no current
            // picture.
            if (change->iItem != -1)
                m_current = change->iItem;
            // Selecting from code lowers this flag and refreshes the controls once itself;
            // m_current above is still followed.
            if (m_selectionNotices)
                UpdatePaneControls();
        }
        *pResult = 1;
        return TRUE;
    }
    case NM_DBLCLK:
        ShowPreview();
        *pResult = 1;
        return TRUE;
    default:
        return handled;
    }
}

BOOL CKavControlsWnd::PreTranslateMessage(MSG* pMsg)
{
    // Sees keys before they are translated into commands, so that an open title keeps the ones it
    // needs.
    if (pMsg->message == WM_KEYDOWN) {
        HWND edit = GetControlHandle(IDC_PICTURE_TITLE);
        if (edit && pMsg->hwnd == edit) {
            switch (pMsg->wParam) {
            case VK_RETURN:
                // Enter commits and Escape brings the old title back; in both cases the focus
                // stays in the edit.
                SyncPictureTitle(true);
                return TRUE;
            case VK_ESCAPE:
                SyncPictureTitle(false);
                return TRUE;
            case VK_DELETE:
                // The edit's own deletion, before the document's Delete command can take the key.
                ::TranslateMessage(pMsg);
                ::DispatchMessageW(pMsg);
                return TRUE;
            default:
                break;
            }
        }
        // The label edit is a window the list makes for itself, so the list's editing state is
        // asked rather than the message's window. Escape cancels, Enter commits.
        if (m_thumbnailMode && m_list.IsEditing() && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
            m_list.EndEditLabel(pMsg->wParam == VK_ESCAPE);
            return TRUE;
        }
    }
    return CKavPaneBase::PreTranslateMessage(pMsg);
}
