/*
 * Counts live objects and finds the undo history and font table by climbing the parent links until
 * an object has its own, or null at the top.
 */
#include "document/KavObject.h"

CKavObject::CKavObject(CQVRefPtr<CKavObject> parent) : parent_(std::move(parent))
{
    ++liveCount_;
}

CKavObject::~CKavObject()
{
    --liveCount_;
}

void CKavObject::Detach()
{
    parent_.Release();
}

KavUndoHistory* CKavObject::GetUndoHistory()
{
    if (undoHistory_)
        return undoHistory_;
    return parent_ ? parent_->GetUndoHistory() : nullptr;
}

CQVIndexDecoder* CKavObject::GetFontTable()
{
    if (fontTable_)
        return fontTable_;
    return parent_ ? parent_->GetFontTable() : nullptr;
}
