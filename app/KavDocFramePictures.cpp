// The document window's pictures pane: made in its slot, and driven by the
// document through the frame.

#include "app/KavDocFrame.h"

#include "resources/DocumentWindow.h"

#include "document/model/Picture.h"
#include "document/model/Section.h"
#include "reportdoc/KavDocument.h"

namespace {

// Child, visible, clipping its siblings; with the window edge.
constexpr DWORD kPicturesPaneStyle = 0x54000000;
constexpr DWORD kPicturesPaneExStyle = WS_EX_WINDOWEDGE;

}  // namespace

// The pane stays in a unique_ptr until its window exists, so a failed creation destroys the object
// and returns null. On success the plain pointer is released to the caller, and nothing here
// deletes it afterwards.
CKavControlsWnd* CKavDocFrame::CreatePicturesPane(const CRect& rect)
{
    auto pane = std::make_unique<CKavControlsWnd>();
    if (!pane->CreateControlsWnd(IDD_PICTURES_PANE, IDD_PICTURES_PANE, rect, m_view, kPicturesPaneStyle,
                                 kPicturesPaneExStyle, this))
        return nullptr;
    pane->SetFocusManager(this, kFocusPicturesPane);
    return pane.release();
}

CKavControlsWnd::PictureList CKavDocFrame::CurrentPictures() const
{
    // Without a document or a current section the result is an empty list, so callers need no null
    // check of their own.
    CQVRefPtr<CKavSection> section = m_document ? m_document->GetCurrentSection() : nullptr;
    return section ? section->GetPictures() : CKavControlsWnd::PictureList();
}

void CKavDocFrame::EndPictureTitleEdit(bool cancel)
{
    if (m_picturesPane)
        m_picturesPane->EndPictureTitleEdit(cancel);
}

void CKavDocFrame::ShowSectionPictures(CQVRefPtr<CKavSection> section)
{
    // A null section still reaches the pane, as an empty list, instead of being ignored.
    if (m_picturesPane)
        m_picturesPane->ShowSectionPictures(section ? section->GetPictures() : CKavControlsWnd::PictureList());
}

void CKavDocFrame::SelectPicture(int32_t position, bool rename)
{
    if (!m_picturesPane)
        return;
    // The list is read afresh from the document's current section, so position counts within that
    // section even if ShowSectionPictures was last given another one. With three pictures, 0 to 2
    // go through, while -1 and 3 are dropped before the list is indexed.
    const CKavControlsWnd::PictureList pictures = CurrentPictures();
    if (position < 0 || position >= int32_t(pictures.size()))
        return;
    m_picturesPane->SelectPicture(position, pictures[size_t(position)]->GetDescription(), rename);
}

void CKavDocFrame::SelectPictures(const Positions& positions)
{
    if (m_picturesPane)
        m_picturesPane->SelectPictures(positions);
}

void CKavDocFrame::LoadPictureThumbnails(const Positions* positions, int count)
{
    // The pictures come from the document's current section at the time of the call.
    if (m_picturesPane)
        m_picturesPane->LoadPictureThumbnails(CurrentPictures(), positions, count);
}

void CKavDocFrame::RefreshPictureThumbnails(const Positions& positions)
{
    if (m_picturesPane)
        m_picturesPane->RefreshPictureThumbnails(CurrentPictures(), positions);
}

void CKavDocFrame::RefreshDefaultGrayscalePictures()
{
    if (m_picturesPane)
        m_picturesPane->RefreshDefaultGrayscalePictures(CurrentPictures());
}
