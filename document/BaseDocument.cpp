#include "document/BaseDocument.h"

CKavBaseDocument::CKavBaseDocument() : root_(new CKavSection(nullptr, L"Heading record")), commander_(this)
{
    root_->SetUndoHistory(&undoHistory_);
}

CKavBaseDocument::~CKavBaseDocument()
{
    // Groups may hold sections out of the tree; they go first, then the tree's own links are broken.
    undoHistory_.Clear();
    root_->Detach();
}

CQVRefPtr<CKavSection> CKavBaseDocument::FindSectionById(int32_t id) const
{
    if (root_->GetId() == id)
        return root_;
    return root_->FindById(id);
}
