#pragma once
// A node of a report's content tree. Each node holds its parent strongly,
// so a subtree lives on until Detach breaks its parent links. Only the
// root carries the document's undo history and font table; every other
// node finds them by walking up.

#include "document/model/RefCounter.h"

class CQVBlockArchive;
class CQVIndexDecoder;
class KavUndoHistory;

class CKavObject : public CQVRefCounter {
public:
    explicit CKavObject(CQVRefPtr<CKavObject> parent = nullptr);
    ~CKavObject() override;

    virtual void Detach();
    // Stores or loads the node; a damaged archive raises CQVArchiveException.
    virtual bool Serialize(CQVBlockArchive& archive) = 0;
    virtual CQVIndexDecoder* GetFontTable();
    virtual void SetFontTable(CQVIndexDecoder* table) { fontTable_ = table; }

    CQVRefPtr<CKavObject> GetParent() const { return parent_; }
    void SetParent(CQVRefPtr<CKavObject> parent) { parent_.Assign(parent.Get()); }
    // history is not owned; set on the root only.
    void SetUndoHistory(KavUndoHistory* history) { undoHistory_ = history; }
    KavUndoHistory* GetUndoHistory();

    // Model nodes alive in the process; the tests use it to find leaks.
    static int GetLiveCount() { return liveCount_; }

private:
    CQVRefPtr<CKavObject> parent_;
    KavUndoHistory* undoHistory_ = nullptr;  // not owned
    CQVIndexDecoder* fontTable_ = nullptr;   // not owned

    static inline int liveCount_ = 0;
};
