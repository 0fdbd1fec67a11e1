/*
 * Holds the items of one grammar, finds them by name and manages the cell that each element's
 * attributes are read into. The name look-ups bring a name into the code page form of the keys and
 * end in Find, which remembers its last hit. An item's current cell starts from its default cell,
 * takes the attributes as read on top, and is put aside by DropCell so that the next element of
 * that name reuses its buffers.
 */
#include "document/xml/TagTable.h"

#include "base/text/TextEncoding.h"

#include <algorithm>
#include <cstring>

CTagItem::CTagItem(const char* name, std::unique_ptr<CTagDelegateVoid> delegate)
    : CHashItem(name), delegate_(std::move(delegate))
{
}

CTagItem::~CTagItem() = default;

bool CTagItem::IsAllowedParent(const CTagItem* parent) const
{
    // Parents are compared by address, so the pointer must be an item of the same table.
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

// Takes the current cell, else the spare one, else a new one. Old contents may still be in it, so
// BeginCell and RestartCell overwrite or restart it before use.
CNewParamCell& CTagItem::ReuseCell()
{
    if (!currentCell_)
        currentCell_ = spareCell_ ? std::move(spareCell_) : std::make_unique<CNewParamCell>(L"", nullptr, 0u);
    return *currentCell_;
}

void CTagItem::BeginCell(const CNewParamCell& cell)
{
    // Assigning the default to the current cell would destroy the source when both are the same
    // cell, so the call is repeated with a copy.
    if (&cell == currentCell_.get()) {
        // Read from the cell about to be refilled.
        CNewParamCell read(cell);
        BeginCell(read);
        return;
    }
    CNewParamCell& current = ReuseCell();
    if (defaultCell_) {
        current = *defaultCell_;
        current.MergeFrom(cell);
    } else {
        current = cell;
    }
}

CNewParamCell& CTagItem::RestartCell()
{
    CNewParamCell& current = ReuseCell();
    // The cell as read has both parts and no text, so merging it into the
    // default comes down to setting its attributes.
    if (defaultCell_)
        current = *defaultCell_;
    else
        current.Restart(CNewParamCell::kKeepAttributes | CNewParamCell::kKeepText);
    return current;
}

void CTagItem::BeginCellUtf8(const char* const* pairs)
{
    RestartCell().SetAttributesUtf8(pairs, 0);
}

void CTagItem::DropCell()
{
    // Without a current cell the spare one stays, so dropping twice does not lose the buffers.
    if (currentCell_)
        spareCell_ = std::move(currentCell_);
}

CTagTable::CTagTable(CNewXmlArch* archive, void* owner) : CHashTable(kBucketCount), archive_(archive), owner_(owner)
{
}

CHashItem* CTagTable::Find(const char* name)
{
    if (!name)
        return nullptr;
    // The cached item is compared by its full key. A failed look-up below leaves the cache as it
    // was.
    if (lastFound_ && lastFound_->GetKey() && strcmp(lastFound_->GetKey(), name) == 0)
        return lastFound_;
    CHashItem* item = CHashTable::Find(name);
    if (item)
        lastFound_ = static_cast<CTagItem*>(item);
    return item;
}

void CTagTable::DetachAll()
{
    // Cleared first, since the items leave the table and the cached pointer would answer for one
    // that is no longer in it.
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
    // The parent must be registered before its children: an unknown name gives null just as a null
    // one does, AddParent ignores it, and a new item without parents is accepted only as the root.
    CTagItem* parentItem = FindTagA(parent);
    if (CTagItem* existing = FindTagA(name)) {
        // The first registration's delegate and default cell stay in force; the new cell is
        // ignored.
        existing->AddParent(parentItem);
        return true;
    }
    auto item = std::make_unique<CTagItem>(name, std::move(delegate));
    if (!item->GetKey())
        return false;
    if (cell.HasContent())
        item->SetDefaultCell(cell);
    item->AddParent(parentItem);
    return Add(item.release());
}

CTagItem* CTagTable::FindTag(const wchar_t* name)
{
    if (!name)
        return FindTagA(nullptr);
    // Handlers look their elements up by name many times per element:
    // ASCII, the same in every code page, is narrowed on the stack.
    char ascii[128];
    size_t i = 0;
    // Stops at 127 characters to leave room for the closing zero: a name of 127 ASCII characters
    // still fits, one of 128 takes the conversion below.
    for (; name[i] && name[i] < 0x80 && i + 1 < sizeof ascii; ++i)
        ascii[i] = static_cast<char>(name[i]);
    if (!name[i]) {
        ascii[i] = '\0';
        return FindTagA(ascii);
    }
    std::string key = WideToAnsi(name);
    return FindTagA(key.c_str());
}

CTagItem* CTagTable::FindTagUtf8(const char* name)
{
    if (!name)
        return FindTagA(nullptr);
    const char* p = name;
    while (*p && static_cast<unsigned char>(*p) < 0x80)
        ++p;
    if (!*p)
        return FindTagA(name);
    // The keys are in the code page, so non-ASCII UTF-8 bytes would not match them directly; the
    // name goes through its wide form.
    return FindTag(Utf8ToWide(name).c_str());
}

CTagItem* CTagTable::FindTagA(const char* name)
{
    return static_cast<CTagItem*>(Find(name));
}

CNewParamCell* CTagTable::GetTagParams(const wchar_t* name)
{
    CTagItem* item = FindTag(name);
    // Null both for an unknown name and for an item whose cell has not begun or has been dropped.
    return item ? item->GetCurrentCell() : nullptr;
}

CNewParamCell* CTagTable::GetTagParamsA(const char* name)
{
    CTagItem* item = FindTagA(name);
    return item ? item->GetCurrentCell() : nullptr;
}
