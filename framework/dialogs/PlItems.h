#pragma once
// The owning item list of the item grids (gallery folders and pictures).

#include "classlib/String.h"

#include <cstddef>
#include <vector>

// An item of an item grid (gallery folders and pictures derive from it).
class CQVPlItem {
public:
    virtual ~CQVPlItem() = default;
};

// Owns its items: clearing or destroying the list deletes them.
class CQVPlItems {
public:
    CQVPlItems() = default;
    ~CQVPlItems() { Clear(); }
    CQVPlItems(const CQVPlItems&) = delete;
    CQVPlItems& operator=(const CQVPlItems&) = delete;

    // Takes ownership.
    void Add(CQVPlItem* item) { m_items.push_back(item); }
    void Clear()
    {
        for (CQVPlItem* item : m_items)
            delete item;
        m_items.clear();
    }
    // Deletes the item at index and closes the gap.
    void RemoveAt(size_t index)
    {
        delete m_items[index];
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
    }
    size_t GetSize() const { return m_items.size(); }
    CQVPlItem* operator[](size_t index) const { return m_items[index]; }

private:
    std::vector<CQVPlItem*> m_items;  // owned
};

// A picture of the gallery: its image id and file path.
class CImItem : public CQVPlItem {
public:
    CImItem(const CString& path, int imageId) : m_nImageId(imageId), m_strPath(path) {}
    CImItem(const CImItem& other) = default;

    int m_nImageId;
    CString m_strPath;
};
