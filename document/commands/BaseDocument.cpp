/*
 * Sets up a document with its commander and finds sections by id, trying the root before its
 * subtree.
 */
#include "document/commands/BaseDocument.h"

CKavBaseDocument::CKavBaseDocument() : commander_(this) {}

CKavBaseDocument::~CKavBaseDocument() = default;

CQVRefPtr<CKavSection> CKavBaseDocument::FindSectionById(int32_t id) const
{
    CQVRefPtr<CKavSection> root = properties_.GetRootSection();
    if (root->GetId() == id)
        return root;
    return root->FindById(id);
}
