/*
 * Registers the tags an XML archive knows, each with its permitted parents, a delegate and an
 * optional default cell, and looks them up by name. While a tag is being handled, BeginCell gives
 * its item a current cell, which GetTagParams hands out until DropCell or the next BeginCell.
 * Lookups pass through Find, which remembers the last hit, so the methods that take items out of
 * the table clear that memory first. A parent has to be registered before its children.
 */
#include "document/TagTable.h"

#include "base/TextEncoding.h"

#include <algorithm>
#include <cstring>

CTagItem::CTagItem(const char* name, std::unique_ptr<CTagDelegateVoid> delegate)
    : CHashItem(name), delegate_(std::move(delegate))
{
}

CTagItem::~CTagItem() = default;

bool CTagItem::IsAllowedParent(const CTagItem* parent) const
{
    // A null parent stands for the top level, where only tags without registered parents may
    // appear.
    if (!parent)
        return parents_.empty();
    return std::find(parents_.begin(), parents_.end(), parent) != parents_.end();
}

void CTagItem::AddParent(CTagItem* parent)
{
    if (parent && std::find(parents_.begin(), parents_.end(), parent) == parents_.end())
        parents_.push_back(parent);
}

void CTagItem::SetDefaultCell(const CNewParamCell& cell)
{
    defaultCell_ = std::make_unique<CNewParamCell>(cell);
}

void CTagItem::BeginCell(const CNewParamCell& cell)
{
    currentCell_.reset();
    if (defaultCell_) {
        // Starts from a copy of the defaults and lays the given cell over it, so given values win,
        // absent ones fall back, and the defaults stay unchanged for the next use.
        currentCell_ = std::make_unique<CNewParamCell>(*defaultCell_);
        currentCell_->MergeFrom(cell);
    } else {
        currentCell_ = std::make_unique<CNewParamCell>(cell);
    }
}

void CTagItem::DropCell()
{
    currentCell_.reset();
}

CTagTable::CTagTable(CNewXmlArch* archive, void* owner) : CHashTable(kBucketCount), archive_(archive), owner_(owner)
{
}

CHashItem* CTagTable::Find(const char* name)
{
    if (!name)
        return nullptr;
    // Repeated lookups of the same tag are answered here without searching the buckets. A failed
    // search leaves the remembered item in place.
    if (lastFound_ && lastFound_->GetKey() && strcmp(lastFound_->GetKey(), name) == 0)
        return lastFound_;
    CHashItem* item = CHashTable::Find(name);
    // The cast relies on the table holding nothing but CTagItem objects.
    if (item)
        lastFound_ = static_cast<CTagItem*>(item);
    return item;
}

void CTagTable::DetachAll()
{
    lastFound_ = nullptr;
    CHashTable::DetachAll();
}

bool CTagTable::Remove(const char* key)
{
    // The cache must not outlive the item it points at.
    lastFound_ = nullptr;
    return CHashTable::Remove(key);
}

void CTagTable::DeleteAll()
{
    lastFound_ = nullptr;
    CHashTable::DeleteAll();
}

bool CTagTable::AddTag(const char* name, const char* parent, std::unique_ptr<CTagDelegateVoid> delegate,
                       unsigned flags, const wchar_t* text, const wchar_t* const* attributes, int count)
{
    CNewParamCell cell(text, attributes, count, flags);
    return AddTagCell(name, parent, std::move(delegate), cell);
}

bool CTagTable::AddTagCell(const char* name, const char* parent, std::unique_ptr<CTagDelegateVoid> delegate,
                           const CNewParamCell& cell)
{
    if (!name)
        return false;
    // An unknown or null parent name gives null, which AddParent ignores, so a new tag then counts
    // as top level.
    CTagItem* parentItem = FindTagA(parent);
    // Registering a known name again only adds another permitted parent. The first delegate and
    // default cell stay, and the new ones are discarded.
    if (CTagItem* existing = FindTagA(name)) {
        existing->AddParent(parentItem);
        return true;
    }
    auto item = std::make_unique<CTagItem>(name, std::move(delegate));
    if (!item->GetKey())
        return false;
    // Without text or a full attribute pair no default is stored, and BeginCell then copies its
    // argument as it is.
    if (cell.HasContent())
        item->SetDefaultCell(cell);
    item->AddParent(parentItem);
    return Add(item.release());
}

CTagItem* CTagTable::FindTag(const wchar_t* name)
{
    if (!name)
        return FindTagA(nullptr);
    std::string key = WideToAnsi(name);
    return FindTagA(key.c_str());
}

CTagItem* CTagTable::FindTagA(const char* name)
{
    return static_cast<CTagItem*>(Find(name));
}

// Null when the tag is unknown or has no current cell. The item keeps ownership, and the pointer
// ends with the next BeginCell or DropCell.
CNewParamCell* CTagTable::GetTagParams(const wchar_t* name)
{
    CTagItem* item = FindTag(name);
    return item ? item->GetCurrentCell() : nullptr;
}

CNewParamCell* CTagTable::GetTagParamsA(const char* name)
{
    CTagItem* item = FindTagA(name);
    return item ? item->GetCurrentCell() : nullptr;
}
