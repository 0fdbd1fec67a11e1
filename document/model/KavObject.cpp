#include "document/model/KavObject.h"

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

// Up the parent chain in a loop: a tree can be deeper than the stack.
KavUndoHistory* CKavObject::GetUndoHistory()
{
    for (CKavObject* node = this; node; node = node->parent_.Get()) {
        if (node->undoHistory_)
            return node->undoHistory_;
    }
    return nullptr;
}

CQVIndexDecoder* CKavObject::GetFontTable()
{
    for (CKavObject* node = this; node; node = node->parent_.Get()) {
        if (node->fontTable_)
            return node->fontTable_;
    }
    return nullptr;
}
