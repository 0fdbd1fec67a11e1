/*
 * Keeps a thumbnail list of page templates and a check box in step with the current section.
 * FillTemplateList loads the list in the manager's order, so a list index is also a template
 * index. ShowSectionTemplate carries the section's state to the controls, while OnNotify and
 * OnCommand carry the user's actions to the document. m_current links the two directions: a
 * selection that matches it is not sent on to the document.
 */
#include "app/KavTemplatesWnd.h"

#include "app/KavDragDropTask.h"
#include "resources/NotePane.h"

#include "base/images/ImageDecoding.h"
#include "base/images/ImageManager.h"
#include "document/model/Section.h"
#include "document/model/TemplateManager.h"
#include "reportdoc/KavDocument.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

namespace {

// The label of a template: its title, else its file name up to the first ".".
std::wstring TemplateLabel(const CKavTemplate& layout)
{
    std::wstring title = layout.GetTitle();
    if (!title.empty())
        return title;
    // "blue.page.kvn" gives "blue"; a name without a dot is used whole, because find then returns
    // npos.
    const std::wstring name = layout.GetFileName();
    return name.substr(0, name.find(L'.'));
}

bool Pressed(int key)
{
    // The high bit, which makes the value negative, means the key is down. GetKeyState reflects
    // the keyboard as of the message being handled, so it fits the key notice that asks.
    return ::GetKeyState(key) < 0;
}

}  // namespace

CKavTemplatesWnd::~CKavTemplatesWnd()
{
    m_native.Detach();
}

bool CKavTemplatesWnd::Create(UINT templateId, UINT childId, const RECT& rect, CWnd* parent, DWORD style,
                              DWORD exStyle)
{
    if (!CKavPaneWnd::Create(templateId, childId, rect, parent, style, exStyle))
        return false;
    InitControls();
    return true;
}

void CKavTemplatesWnd::InitControls()
{
    // Either control may be absent from the dialog template; the pane then works without it.
    if (HWND list = GetControlHandle(IDC_TEMPLATES_LIST)) {
        m_list.Attach(list);
        m_list.SetThumbnailSize(kThumbnailSize, kThumbnailSize);
        m_list.SetLabelsReadOnly(true);
    }
    if (HWND check = GetControlHandle(IDC_USE_NATIVE_TEMPLATE))
        m_native.Attach(check);
    // Places the controls for the present client size, without waiting for the next WM_SIZE.
    CRect client;
    GetClientRect(&client);
    LayOut(client.Width(), client.Height());
}

void CKavTemplatesWnd::SetFocusManager(CQVFocusManager* manager, int index)
{
    CKavPaneWnd::SetFocusManager(manager, index);
    // The list gets the same index as the pane, so focus in either one counts as the same stop.
    m_list.SetFocusManager(manager, index);
}

CKavDocument* CKavTemplatesWnd::Document() const
{
    return m_frame ? m_frame->GetDocument() : nullptr;
}

void CKavTemplatesWnd::FillTemplateList()
{
    // Emptied first, so that a second call rebuilds the list instead of adding to it.
    m_list.DeleteAllItems();
    CKavTemplateManager& manager = CKavTemplateManager::Instance();
    const int count = manager.GetPageTemplateCount();
    if (count == 0)
        return;
    CImageManager& images = GetImageManager();
    // Reserves one slot per template. Each pass of the loop must fill exactly one, even without a
    // thumbnail, or the list indexes would no longer match the manager's.
    m_list.ReserveItems(count, -1);
    for (int i = 0; i < count; ++i) {
        const CKavPageTemplate* layout = manager.GetPageTemplate(i);
        // The preview picture, else the page's own background.
        const int32_t preview = layout->GetPreviewImageId();
        // An id of 0 means no preview: preview 0 with background 12 gives picture 12.
        const uint32_t pictureId = static_cast<uint32_t>(preview ? preview : layout->GetBackgroundImageId());
        const RasterImage* thumbnail = images.GetThumbnail(pictureId);
        // The placeholder copy is the list's to read only while the item is added.
        RasterImagePtr placeholder;
        if (!thumbnail) {
            placeholder = CreatePlaceholderImage(images.GetLibrary());
            thumbnail = placeholder.get();
        }
        // The view data is handed over to the list; no pointer to it is kept here.
        m_list.FillNextReserved(TemplateLabel(*layout).c_str(), thumbnail, new CKavImageViewData(pictureId));
    }
    m_list.EndReserve();
}

void CKavTemplatesWnd::ShowSectionTemplate(CKavSection* section)
{
    if (!section)
        return;
    const bool root = !section->GetParentSection();
    // A section without a parent has nothing to inherit, so its box is shown ticked and cannot be
    // changed.
    m_native.Enable(!root);
    m_native.SetCheck(root || section->GetUseOwnTemplate() ? BST_CHECKED : BST_UNCHECKED);
    // The effective template is looked up, so a section that inherits its layout still has the
    // inherited one highlighted. A negative index leaves the list without a selection.
    const int index = CKavTemplateManager::Instance().IndexOfPageTemplate(section->GetEffectiveTemplate());
    m_list.ClearSelection();
    if (index < 0)
        return;
    // Current first: the list's selection notice then assigns nothing.
    m_current = index;
    m_list.SelectItem(index);
    m_list.EnsureVisible(index, false);
}

BOOL CKavTemplatesWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (!header || header->idFrom != IDC_TEMPLATES_LIST)
        return CKavPaneWnd::OnNotify(wParam, lParam, pResult);
    CKavDocument* document = Document();
    if (header->code == LVN_ITEMCHANGED) {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
        // Passes just the change from unselected to selected. Going from item 2 to item 5 brings a
        // notice for 2 losing the state, which is ignored, and one for 5 gaining it, which assigns
        // template 5.
        if ((change->uChanged & LVIF_STATE) && (change->uNewState & LVIS_SELECTED)
            && !(change->uOldState & LVIS_SELECTED) && change->iItem != m_current) {
            // Stored before the document is told, so that anything the assignment sets off already
            // finds the new index.
            m_current = change->iItem;
            if (document)
                document->SetSectionTemplate(m_current);
        }
        *pResult = 1;
        return TRUE;
    }
    if (header->code == LVN_KEYDOWN) {
        // Keys pressed in the list are offered to the document with the state of Shift, Alt and
        // Ctrl. The result is nonzero when the document handled the key, and 0 when there is no
        // document.
        const auto* key = reinterpret_cast<const NMLVKEYDOWN*>(lParam);
        *pResult = document && document->HandleKeyDown(
                                   KavKeyDown{key->wVKey, Pressed(VK_SHIFT), Pressed(VK_MENU), Pressed(VK_CONTROL)});
        return TRUE;
    }
    return CKavPaneWnd::OnNotify(wParam, lParam, pResult);
}

BOOL CKavTemplatesWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The box's own state is not read: the document flips the section's setting, and
    // ShowSectionTemplate sets the box from the section.
    if (LOWORD(wParam) == IDC_USE_NATIVE_TEMPLATE && HIWORD(wParam) == BN_CLICKED) {
        if (CKavDocument* document = Document())
            document->ToggleSectionUseTemplate();
        return TRUE;
    }
    return CKavPaneWnd::OnCommand(wParam, lParam);
}

void CKavTemplatesWnd::LayOut(int width, int height)
{
    // At height 300 the list is 260 high and the check box starts at 280. At height 30 the list
    // shrinks to nothing, the check box moves to 0 and the label is hidden.
    const bool roomy = height >= kBottomBand;
    if (HWND list = GetControlHandle(IDC_TEMPLATES_LIST)) {
        const RECT rect = AfxGetRectInParent(list);
        // The list keeps its top left corner from the dialog. Its icons are arranged anew for the
        // new width just when PlaceControl reports true.
        if (PlaceControl(list, RECT{rect.left, rect.top, rect.left + width,
                                    rect.top + std::max(height - kBottomBand, 0)}))
            ::SendMessageW(list, LVM_ARRANGE, LVA_DEFAULT, 0);
    }
    if (HWND check = GetControlHandle(IDC_USE_NATIVE_TEMPLATE)) {
        RECT rect = AfxGetRectInParent(check);
        ::OffsetRect(&rect, kCheckLeft - rect.left, (roomy ? height - kCheckFromBottom : 0) - rect.top);
        PlaceControl(check, rect);
    }
    if (HWND label = GetControlHandle(IDC_TEMPLATES_LABEL))
        ::ShowWindow(label, roomy ? SW_SHOW : SW_HIDE);
}

LRESULT CKavTemplatesWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        LayOut(LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_DESTROY: {
        // The items go while the list window still exists and is attached. The wrappers are
        // detached after the base class has handled the message.
        m_list.DeleteAllItems();
        const LRESULT result = CKavPaneWnd::WindowProc(message, wParam, lParam);
        m_list.Detach();
        m_native.Detach();
        return result;
    }
    default:
        break;
    }
    return CKavPaneWnd::WindowProc(message, wParam, lParam);
}
