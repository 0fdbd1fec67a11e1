/*
 * Sets up, empties, resets and merges the contents of a report document around one root section.
 * The root gets pointers to the document's undo history and font table, which the nodes below it
 * find through their parents. Parents and nodes hold each other strongly, so DropContent breaks
 * those links before the root is replaced or released. Reset relies on Assign, which moves
 * sections, pictures and watermarks but copies the settings.
 */
#include "document/model/DocProperties.h"

#include "document/model/Picture.h"
#include "document/model/TemplateManager.h"
#include "document/model/TextNote.h"

CKavDocProperties::CKavDocProperties()
{
    InstallFreshRoot();
    if (const CKavTitlePageTemplate* titlePage = CKavTemplateManager::Instance().GetFirstTitlePageTemplate())
        titlePageTemplateName_ = titlePage->GetFileName();
}

CKavDocProperties::~CKavDocProperties()
{
    // The tree goes while the undo history and font table it points at still exist.
    DropContent();
    root_.Release();
}

void CKavDocProperties::InstallFreshRoot()
{
    root_ = new CKavSection(nullptr, L"Heading record");
    root_->SetUndoHistory(&undoHistory_);
    root_->SetFontTable(&fontTable_);
    const CKavTemplateManager& templates = CKavTemplateManager::Instance();
    if (const CKavPageTemplate* page = templates.GetFirstPageTemplate()) {
        // Sections without a template of their own inherit by walking up to the root, so this name
        // is the document-wide default.
        root_->SetUseOwnTemplate(true);
        root_->SetTemplateName(page->GetFileName());
    }
}

void CKavDocProperties::DropContent()
{
    styles_.clear();
    watermarks_.clear();
    // Groups may hold sections that are out of the tree; they go first, then
    // the tree's parent links are broken so that it can be freed.
    undoHistory_.Clear();
    // The root's own note holds the root, so dropping root_ without this call would leave the old
    // tree alive.
    root_->Detach();
}

void CKavDocProperties::Reset()
{
    DropContent();
    InstallFreshRoot();
    // The defaults are those of a new instance, taken over whole so that no
    // setting is missed; it has no sections, pictures or watermarks to move.
    CKavDocProperties fresh;
    Assign(fresh);
    fontTable_.ClearRemap();
}

KavTextStyle* CKavDocProperties::GetTextStyle(int32_t kind, bool create)
{
    auto found = styles_.find(kind);
    if (found != styles_.end())
        return found->second.get();
    if (!create)
        return nullptr;
    auto& stored = styles_[kind];
    stored = std::make_unique<KavTextStyle>();
    return stored.get();
}

void CKavDocProperties::SetTextStyle(int32_t kind, std::unique_ptr<KavTextStyle> style)
{
    styles_[kind] = std::move(style);
}

CKavTitlePageTemplate* CKavDocProperties::GetTitlePageTemplate() const
{
    // Looked up by name on each call, so a changed name takes effect at once.
    return CKavTemplateManager::Instance().FindTitlePageTemplate(titlePageTemplateName_);
}

void CKavDocProperties::Assign(CKavDocProperties& other)
{
    // With itself as the source, the ClearLists call below would empty the document's own tree.
    if (&other == this)
        return;
    title_ = other.title_;
    subject_ = other.subject_;
    author_ = other.author_;
    company_ = other.company_;
    description_ = other.description_;
    pictureSaveMode_ = other.pictureSaveMode_;
    page_ = other.page_;

    CKavSection& otherRoot = *other.root_;
    for (const CQVRefPtr<CKavSection>& child : otherRoot.GetChildren()) {
        const CKavSection::SectionList& children = root_->GetChildren();
        // Inserting after the current last child keeps the order: X here and A, B there give X, A,
        // B. A null sibling means the front, which in an empty list is the same place.
        root_->InsertChild(child, children.empty() ? nullptr : children.back());
    }
    // AppendPictures leaves parent links alone, so they are redirected here; InsertChild does this
    // itself for sections.
    for (const CQVRefPtr<CKavPicture>& picture : otherRoot.GetPictures())
        picture->SetParent(CQVRefPtr<CKavObject>(root_.Get()));
    root_->AppendPictures(otherRoot.GetPictures());
    // The moved nodes now belong to this root's lists, so the other root just lets go of its
    // references.
    otherRoot.ClearLists();

    watermarks_ = std::move(other.watermarks_);
    other.watermarks_.clear();

    styles_.clear();
    // Styles are copied, so other keeps its own; kinds outside this range are not carried over.
    for (int32_t kind = kFirstTextStyleKind; kind <= kLastTextStyleKind; ++kind) {
        if (const KavTextStyle* style = other.GetTextStyle(kind, false))
            GetTextStyle(kind, true)->CopyFrom(*style);
    }

    // The characters only: the other note's runs index the other font table.
    const CQVQuickString& noteText = otherRoot.GetNote()->GetText();
    root_->GetNote()->SetText(noteText.GetString(), noteText.GetLength());
    root_->SetUseOwnTemplate(otherRoot.GetUseOwnTemplate());
    root_->SetTemplateName(otherRoot.GetTemplateName());
    root_->SetTitle(otherRoot.GetTitle());

    insertLogo_ = other.insertLogo_;
    insertDate_ = other.insertDate_;
    insertWatermark_ = other.insertWatermark_;
    logoId_ = other.logoId_;
    titlePageTemplateName_ = other.titlePageTemplateName_;
    currentExportKind_ = other.currentExportKind_;
    insertTitlePage_ = other.insertTitlePage_;
    insertContents_ = other.insertContents_;
    numberSections_ = other.numberSections_;
    grayscale_ = other.grayscale_;
    useDescriptions_ = other.useDescriptions_;
    useTextStyles_ = other.useTextStyles_;

    // The moved notes now reach this table through the new root, so it must hold the entries their
    // runs index.
    fontTable_.Assign(other.fontTable_);
}
