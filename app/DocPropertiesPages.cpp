/*
 * Fills and stores two pages of the sheet: the document's texts with its way of saving pictures,
 * and the title page with its logo, date and template. On both, OnInitDialog copies the document
 * into the controls, OnKillActive copies the controls into fields and WriteToDocument copies the
 * fields back. A chosen logo stays a file path until it is applied; then its bytes go to the image
 * manager and the document gets the new id. The preview is painted by a free function that takes
 * the current path from the page.
 */
#include "app/DocPropertiesPages.h"

#include "app/KavApplication.h"
#include "app/KavDragDropTask.h"
#include "app/PreviewDrawing.h"
#include "resources/DocProperties.h"

#include "framework/dialogs/DialogHelpers.h"
#include "framework/dialogs/FileDialogs.h"
#include "base/graphics/BitmapHolder.h"
#include "base/graphics/Graphics.h"
#include "base/images/ImageDecoding.h"
#include "base/images/ImageManager.h"
#include "base/io/FileHelpers.h"
#include "document/model/DocProperties.h"
#include "document/model/TemplateManager.h"
#include "reportdoc/KavDocument.h"
#include "base/io/FormatInfo.h"

#include <cstdio>
#include <memory>

namespace {

constexpr int32_t kPictureDialogKinds = CZYFormatInfo::kPicture | CZYFormatInfo::kAllSupported;  // 1025
constexpr int kTemplateThumbnailSize = 128;

// Ties an edit control to the getter and setter of one document text, called through member
// pointers.
struct GeneralText {
    int id;
    const std::wstring& (CKavDocProperties::*get)() const;
    void (CKavDocProperties::*set)(const std::wstring&);
};

// A row's position is also its index in m_edits and m_texts, and the loops run to kTextCount, so
// the table needs at least that many rows.
const GeneralText kGeneralTexts[] = {
    {IDC_DOCPROP_TITLE, &CKavDocProperties::GetTitle, &CKavDocProperties::SetTitle},
    {IDC_DOCPROP_SUBJECT, &CKavDocProperties::GetSubject, &CKavDocProperties::SetSubject},
    {IDC_DOCPROP_AUTHOR, &CKavDocProperties::GetAuthor, &CKavDocProperties::SetAuthor},
    {IDC_DOCPROP_COMPANY, &CKavDocProperties::GetCompany, &CKavDocProperties::SetCompany},
    {IDC_DOCPROP_DESCRIPTION, &CKavDocProperties::GetDescription, &CKavDocProperties::SetDescription},
};

bool IsChecked(const CQVButtonControl& button)
{
    return button.GetCheck() == BST_CHECKED;
}

int CheckState(bool checked)
{
    return checked ? BST_CHECKED : BST_UNCHECKED;
}

// The whole file, read as binary through its wide name; false when it
// cannot be opened or read.
bool ReadLogoFile(const std::wstring& path, std::vector<char>& bytes)
{
    const uint64_t size = GetFileSizeByName(path);
    // The upper limit lets WriteToDocument pass the size on as an int. An empty file is refused as
    // well.
    if (size == 0 || size > uint64_t(INT32_MAX))
        return false;
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file)
        return false;
    bytes.resize(size_t(size));
    // A short read counts as failure; bytes may then hold part of the file and must not be used.
    const bool read = fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    fclose(file);
    return read;
}

}  // namespace

std::wstring TitlePageTemplateCaption(const std::wstring& title, const std::wstring& fileName)
{
    // The name is cut at its first dot: "Blue.page.xml" gives "Blue". Without a dot, find answers
    // npos and substr keeps the whole name.
    return title.empty() ? fileName.substr(0, fileName.find(L'.')) : title;
}

// ---- General ----

BEGIN_MESSAGE_MAP(CDocPropertiesPage1, CDocPropertiesPage)
    ON_EN_CHANGE(IDC_DOCPROP_TITLE, OnChanged)
    ON_EN_CHANGE(IDC_DOCPROP_SUBJECT, OnChanged)
    ON_EN_CHANGE(IDC_DOCPROP_AUTHOR, OnChanged)
    ON_EN_CHANGE(IDC_DOCPROP_COMPANY, OnChanged)
    ON_EN_CHANGE(IDC_DOCPROP_DESCRIPTION, OnChanged)
    ON_BN_CLICKED(IDC_DOCPROP_SAVE_INSIDE, OnChanged)
    ON_BN_CLICKED(IDC_DOCPROP_SAVE_LINKS, OnChanged)
END_MESSAGE_MAP()

CDocPropertiesPage1::CDocPropertiesPage1() : CDocPropertiesPage(IDD_DOCPROP_GENERAL) {}

BOOL CDocPropertiesPage1::OnInitDialog()
{
    CDocPropertiesPage::OnInitDialog();
    for (int i = 0; i < kTextCount; ++i)
        m_edits[i].Attach(GetDlgItemHandle(this, kGeneralTexts[i].id));
    m_saveInside.Attach(GetDlgItemHandle(this, IDC_DOCPROP_SAVE_INSIDE));
    m_saveLinks.Attach(GetDlgItemHandle(this, IDC_DOCPROP_SAVE_LINKS));
    if (const CKavDocProperties* properties = GetProperties()) {
        for (int i = 0; i < kTextCount; ++i)
            m_edits[i].SetText((properties->*kGeneralTexts[i].get)().c_str());
        // Mode 0 checks the first button. Any other value checks the second and, unless the user
        // changes it, is written back as 1 by the next Apply.
        const bool inside = properties->GetPictureSaveMode() == 0;
        m_saveInside.SetCheck(CheckState(inside));
        m_saveLinks.SetCheck(CheckState(!inside));
    }
    m_initialised = true;
    return TRUE;
}

void CDocPropertiesPage1::OnChanged()
{
    // Not guarded by the initialised flag: the filling above enables Apply.
    SetModified(TRUE);
}

BOOL CDocPropertiesPage1::OnKillActive()
{
    for (int i = 0; i < kTextCount; ++i)
        m_edits[i].GetText(m_texts[i]);
    m_saveInsideChecked = IsChecked(m_saveInside);
    m_saveLinksChecked = IsChecked(m_saveLinks);
    return TRUE;
}

void CDocPropertiesPage1::WriteToDocument(CKavDocProperties& properties)
{
    for (int i = 0; i < kTextCount; ++i)
        (properties.*kGeneralTexts[i].set)(m_texts[i].GetString());
    properties.SetPictureSaveMode(m_saveInsideChecked ? 0 : 1);
}

// ---- Title page ----

BEGIN_MESSAGE_MAP(CDocPropertiesPage2, CDocPropertiesPage)
    ON_BN_CLICKED(IDC_DOCPROP_BROWSE_LOGO, OnBrowse)
    ON_BN_CLICKED(IDC_DOCPROP_INSERT_LOGO, OnInsertLogo)
    ON_BN_CLICKED(IDC_DOCPROP_INSERT_DATE, OnInsertDate)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_DOCPROP_TEMPLATES, OnTemplateChanged)
END_MESSAGE_MAP()

CDocPropertiesPage2::CDocPropertiesPage2() : CDocPropertiesPage(IDD_DOCPROP_TITLE_PAGE) {}

BOOL CDocPropertiesPage2::OnInitDialog()
{
    CDocPropertiesPage::OnInitDialog();
    m_insertLogo.Attach(GetDlgItemHandle(this, IDC_DOCPROP_INSERT_LOGO));
    m_insertDate.Attach(GetDlgItemHandle(this, IDC_DOCPROP_INSERT_DATE));
    m_templates.Attach(GetDlgItemHandle(this, IDC_DOCPROP_TEMPLATES), false);
    m_templates.SetLabelsReadOnly(true);
    m_templates.SetThumbnailSize(kTemplateThumbnailSize, kTemplateThumbnailSize);
    m_templates.SetMultiSelect(false);

    const CKavDocProperties* properties = GetProperties();
    if (properties) {
        m_insertLogo.SetCheck(CheckState(properties->GetInsertLogo()));
        m_insertDate.SetCheck(CheckState(properties->GetInsertDate()));
    }
    m_logoPreview.SubclassDlgItem(IDC_DOCPROP_LOGO_PREVIEW, this);
    // PaintLogoPreview casts this pointer back to CDocPropertiesPage2, so it must be passed as
    // that type, and the page has to outlive the painting.
    m_logoPreview.SetDrawCallback(&PaintLogoPreview, this);
    // Id 0 means the document has no logo. Taking over the stored logo's path does not raise
    // m_logoChanged, so an Apply without a new choice adds no picture.
    if (properties && properties->GetLogoId() != 0)
        m_logoPath = GetImageManager().MoveCachedImageTo(uint32_t(properties->GetLogoId()), L"");
    FillTemplateList();
    m_initialised = true;
    return TRUE;
}

void CDocPropertiesPage2::FillTemplateList()
{
    const CKavTemplateManager& manager = CKavTemplateManager::Instance();
    m_templateList.clear();
    // The list keeps the manager's order, because WriteToDocument hands m_selectedTemplate to the
    // manager as an index.
    for (int i = 0; i < manager.GetTitlePageTemplateCount(); ++i)
        m_templateList.push_back(manager.GetTitlePageTemplate(i));
    if (m_templateList.empty())
        return;
    // The first template stands when the document has none or its template is not in the list.
    m_selectedTemplate = 0;
    const CKavDocProperties* properties = GetProperties();
    const CKavTitlePageTemplate* current = properties ? properties->GetTitlePageTemplate() : nullptr;
    CImageManager& images = GetImageManager();
    m_templates.ReserveItems(int(m_templateList.size()), -1);
    for (size_t i = 0; i < m_templateList.size(); ++i) {
        const CKavTitlePageTemplate* item = m_templateList[i];
        const std::wstring caption = TitlePageTemplateCaption(item->GetTitle(), item->GetFileName());
        const auto previewId = uint32_t(item->GetPreviewImageId());
        int filled = -1;
        {
            // The reference keeps the cache's picture while it is used.
            const RasterImageRef thumbnail = images.GetThumbnailRef(previewId);
            // The pointer owns the data until the list takes it: when FillNextReserved answers a
            // negative index, the object is freed at the end of the block.
            auto data = std::make_unique<CKavImageViewData>(previewId);
            filled = m_templates.FillNextReserved(caption.c_str(), thumbnail.get(), data.get());
            if (filled >= 0)
                data.release();  // the list owns it now
        }
        if (filled >= 0)
            m_templates.SetItemText(filled, caption.c_str());
        if (item == current)
            m_selectedTemplate = int(i);
    }
    m_templates.EndReserve();
    // m_selectedTemplate is already set here, so OnTemplateChanged ignores a notice of this
    // selection and filling the list does not enable Apply through it.
    m_templates.SelectItem(m_selectedTemplate);
    m_templates.EnsureVisible(m_selectedTemplate, false);
}

void CDocPropertiesPage2::OnTemplateChanged(NMHDR* header, LRESULT* result)
{
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    *result = 0;
    if (!(change->uChanged & LVIF_STATE) || !(change->uNewState & LVIS_SELECTED))
        return;
    if (change->iItem < 0 || change->iItem == m_selectedTemplate)
        return;
    // Set before SelectItem, so that a notice raised by that call finds the same index and returns
    // early instead of selecting again.
    m_selectedTemplate = change->iItem;
    m_templates.SelectItem(m_selectedTemplate);
    SetModified(TRUE);
}

bool CDocPropertiesPage2::AskLogoPath(std::wstring& path)
{
    return AskPictureFile(this, path);
}

// The path is written only when the answer is true, and then with the first of the selected paths;
// on Cancel the caller's text stays.
bool AskPictureFile(CWnd* owner, std::wstring& path)
{
    CKavApplication* app = GetApplication();
    CQVImportFileDialog dialog(app ? app->GetFileFormats() : nullptr, kPictureDialogKinds, 0, nullptr, true, nullptr,
                               false, owner);
    dialog.SetPreviewRenderer(ImageFileToDib);
    if (dialog.DoModal() != IDOK)
        return false;
    CStringList paths;
    if (dialog.GetSelectedPaths(paths) == 0)
        return false;
    path = paths.GetHead().GetString();
    return true;
}

void CDocPropertiesPage2::OnBrowse()
{
    std::wstring chosen;
    if (!AskLogoPath(chosen))
        return;
    // Must be compared before m_logoPath is overwritten. Choosing the path already shown does not
    // raise the flag, so that choice alone stores no second copy.
    if (chosen != m_logoPath)
        m_logoChanged = true;
    m_logoPath = chosen;
    m_insertLogo.SetCheck(BST_CHECKED);
    m_logoPreview.Invalidate();
    SetModified(TRUE);
}

void CDocPropertiesPage2::OnInsertLogo()
{
    if (!m_initialised)
        return;
    m_insertLogoChecked = IsChecked(m_insertLogo);
    SetModified(TRUE);
    if (m_insertLogoChecked && m_logoPath.empty())
        OnBrowse();
}

void CDocPropertiesPage2::OnInsertDate()
{
    SetModified(TRUE);
}

BOOL CDocPropertiesPage2::OnKillActive()
{
    m_insertLogoChecked = IsChecked(m_insertLogo);
    m_insertDateChecked = IsChecked(m_insertDate);
    int index = m_templates.GetFirstSelected();
    // With no selected row the hot one is taken, and without either m_selectedTemplate keeps its
    // last value.
    if (index < 0)
        index = m_templates.GetHotItem();
    if (index >= 0)
        m_selectedTemplate = index;
    return TRUE;
}

void CDocPropertiesPage2::WriteToDocument(CKavDocProperties& properties)
{
    properties.SetInsertLogo(m_insertLogoChecked);
    properties.SetInsertDate(m_insertDateChecked);
    if (!m_logoPath.empty() && m_logoChanged) {
        // The last dot counts: "logo.v2.png" gives "png".
        const size_t dot = m_logoPath.rfind(L'.');
        const std::wstring extension = dot == std::wstring::npos ? m_logoPath : m_logoPath.substr(dot + 1);
        std::vector<char> bytes;
        if (ReadLogoFile(m_logoPath, bytes)) {
            const uint32_t id = GetImageManager().AddImageData(bytes.data(), int(bytes.size()), extension);
            // When the file cannot be read or the id is 0, the document keeps its old logo and
            // m_logoChanged stays up, so the next Apply tries again.
            if (id != 0) {
                properties.SetLogoId(int32_t(id));
                // Stored now: a second Apply of the same choice stores nothing.
                m_logoChanged = false;
            }
        }
    }
    if (!m_templateList.empty()) {
        const CKavTitlePageTemplate* chosen = CKavTemplateManager::Instance().GetTitlePageTemplate(m_selectedTemplate);
        if (chosen)
            properties.SetTitlePageTemplateName(chosen->GetFileName());
    }
}

// ---- Logo preview ----

LogoPreviewPlace FitLogoPreview(int clientWidth, int clientHeight, int pictureWidth, int pictureHeight)
{
    // The frame's sides and the picture's height end up as divisors, so the client must be larger
    // than 2 each way and the picture larger than 0; PaintLogoPreview checks this before the call.
    const double frameWidth = clientWidth - 2;
    const double frameHeight = clientHeight - 2;
    // k is above 1 for a picture relatively wider than the frame. A client of 102 by 102 has a
    // frame of 100 by 100; a picture of 200 by 100 then gives k 2, width 198 and height 48. x
    // would be -47, so it becomes 2 with a width of 99, while y is 28: the picture is drawn 99 by
    // 48.
    const double k = (double(pictureWidth) / pictureHeight) / (frameWidth / frameHeight);
    LogoPreviewPlace place;
    place.width = frameWidth * k - 2;
    place.height = frameHeight / k - 2;
    place.x = (frameWidth - place.width) / 2 + 2;
    if (place.x <= 0) {
        place.x = 2;
        place.width = frameWidth - 1;
    }
    place.y = (frameHeight - place.height) / 2 + 2;
    // The same for a tall picture: 100 by 200 in that client gives k 0.5, height 198 and y -47, so
    // y becomes 2 and the height 99, beside a width of 48.
    if (place.y <= 0) {
        place.y = 2;
        place.height = frameHeight - 1;
    }
    return place;
}

int PaintLogoPreview(IQVGraphics* graphics, CQVImageControlImp* imp, void* userData)
{
    if (!graphics || !imp)
        return 0;
    const SIZE client = imp->GetClientSize();
    // Drawn first, so the grey frame remains as the empty preview when there is no logo or it
    // cannot be read.
    FillFramedRect(*graphics, 1, 1, client.cx - 2, client.cy - 2, QVColor::FromRgb(220, 220, 220));
    const auto* page = static_cast<const CDocPropertiesPage2*>(userData);
    if (!page || page->GetLogoPath().empty() || client.cx <= 2 || client.cy <= 2)
        return 0;
    // Read by its wide path, so names outside the ANSI code page show too.
    RasterImagePtr picture = ReadImageFile(GetImageManager().GetLibrary(), page->GetLogoPath(), 0, 0);
    if (!picture || picture->width <= 0 || picture->height <= 0)
        return 0;
    const LogoPreviewPlace place = FitLogoPreview(client.cx, client.cy, picture->width, picture->height);
    // Declared after picture and so destroyed before it: the pixels stay valid for as long as the
    // bitmap exists.
    CQVBitmapHolder bitmap;
    // The fourth byte of each pixel is not alpha: the pixels are opaque.
    if (bitmap.CreateFromPixels(picture->width, picture->height, picture->bytesPerRow, PixelFormat32bppRGB,
                                RasterImagePixels(picture.get())))
        graphics->DrawImageRect(place.x, place.y, place.width, place.height, bitmap);
    return 0;
}
