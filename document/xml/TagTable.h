#pragma once
// The grammar of one XML file kind: every element it may contain, the
// elements it may stand under, the delegate that runs its handlers and the
// cell of attributes and text of the element being read.

#include "base/text/HashTable.h"
#include "document/xml/ParamCell.h"
#include "document/xml/TagDelegate.h"

#include <memory>
#include <vector>

class CNewXmlArch;

class CTagItem : public CHashItem {
public:
    CTagItem(const char* name, std::unique_ptr<CTagDelegateVoid> delegate);
    ~CTagItem() override;

    // A null parent is allowed exactly when the item has no allowed parents:
    // such an element may only be the root, and no other element may be.
    bool IsAllowedParent(const CTagItem* parent) const;
    // Appends the parent unless it is in the list already.
    void AddParent(CTagItem* parent);

    void SetDefaultCell(const CNewParamCell& cell);
    // The current cell becomes the default cell merged with the cell as read,
    // or a copy of the cell as read when there is no default.
    void BeginCell(const CNewParamCell& cell);
    // The same for the parser's UTF-8 name and value pairs (null-ended),
    // filled in place into the buffers of the element read before.
    void BeginCellUtf8(const char* const* pairs);
    // The current cell as the default cell, or empty without one, in the
    // buffers of the element read before: to be given the attributes as read.
    CNewParamCell& RestartCell();
    void DropCell();

    CNewParamCell* GetCurrentCell() const { return currentCell_.get(); }
    CNewParamCell* GetDefaultCell() const { return defaultCell_.get(); }
    CTagDelegateVoid* GetDelegate() const { return delegate_.get(); }

private:
    std::vector<CTagItem*> parents_;  // not owned: items of the same table
    std::unique_ptr<CTagDelegateVoid> delegate_;
    std::unique_ptr<CNewParamCell> defaultCell_;
    std::unique_ptr<CNewParamCell> currentCell_;
    // A dropped cell kept for its buffers; never handed out.
    std::unique_ptr<CNewParamCell> spareCell_;

    // The current cell, emptied, in the buffers of the last one.
    CNewParamCell& ReuseCell();
};

class CTagTable : public CHashTable {
public:
    static constexpr uint16_t kBucketCount = 512;

    // Neither archive nor owner is owned.
    CTagTable(CNewXmlArch* archive, void* owner);

    // Answers the last found item again without a hash look-up.
    CHashItem* Find(const char* name) override;
    void DetachAll() override;
    bool Remove(const char* key) override;
    void DeleteAll() override;

    // Registers the grammar; answers whether every registration succeeded.
    virtual bool BuildTagTable() = 0;
    // What CNewXmlArch::AskTagTable answers.
    virtual bool Ask() = 0;

    virtual void SetArchive(CNewXmlArch* archive) { archive_ = archive; }
    virtual CNewXmlArch* GetArchive() const { return archive_; }
    virtual void SetOwner(void* owner) { owner_ = owner; }
    virtual void* GetOwner() const { return owner_; }

    // Registers name under parent (null: a root element) with the given
    // default attributes (the first count strings; count 0: up to the first
    // null one) and text. The delegate is always taken; a second
    // registration of a name only adds the parent and drops it.
    virtual bool AddTag(const char* name, const char* parent, std::unique_ptr<CTagDelegateVoid> delegate,
                        unsigned flags, const wchar_t* text, const wchar_t* const* attributes, int count);
    virtual bool AddTagCell(const char* name, const char* parent, std::unique_ptr<CTagDelegateVoid> delegate,
                            const CNewParamCell& cell);
    // The same with the default attribute strings as further arguments.
    template <class... Strings>
    bool AddTagList(const char* name, const char* parent, std::unique_ptr<CTagDelegateVoid> delegate, unsigned flags,
                    const wchar_t* text, Strings... attributes)
    {
        const wchar_t* list[] = {attributes..., nullptr};
        return AddTag(name, parent, std::move(delegate), flags, text, list, 0);
    }

    virtual CTagItem* GetLastFound() const { return lastFound_; }
    // Names are converted to the current code page, the keys' form.
    virtual CTagItem* FindTag(const wchar_t* name);
    virtual CTagItem* FindTagA(const char* name);
    // The parser's names: ASCII is looked up as it stands, anything else
    // through the code page conversion of FindTag.
    CTagItem* FindTagUtf8(const char* name);
    // The cell of the named element being read, or null.
    virtual CNewParamCell* GetTagParams(const wchar_t* name);
    virtual CNewParamCell* GetTagParamsA(const char* name);

private:
    CTagItem* lastFound_ = nullptr;  // not owned: one of the table's items
    CNewXmlArch* archive_;           // not owned
    void* owner_;                    // not owned
};
