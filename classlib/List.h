/*
 * Elements live in separately linked nodes, and a POSITION is simply a node's address in another
 * type. Insertions set the new node's two links and leave Link to join the neighbours; removals go
 * through FreeNode, which does the reverse. Both keep the head, tail and count in agreement: an
 * empty list has two null ends and a count of zero. Node and NonEmpty turn null arguments into
 * exceptions before anything is changed, but a stale POSITION is not detected.
 */
#pragma once
// CList: a doubly linked list walked with POSITION values, and the named
// lists built on it. Nodes come from blocks of nBlockSize nodes.
// A POSITION stays valid until its own node is removed, so removing the
// node just passed by GetNext is safe while iterating.

#include "classlib/CollectionHelpers.h"

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
protected:
    struct CNode {
        explicit CNode(ARG_TYPE value) : data(value) {}
        CNode* pNext = nullptr;
        CNode* pPrev = nullptr;
        TYPE data;
    };

public:
    explicit CList(INT_PTR nBlockSize = 10) : m_blocks(nBlockSize) {}
    ~CList() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    // The head and tail of an empty list raise CInvalidArgException.
    TYPE& GetHead() { return NonEmpty(m_pNodeHead)->data; }
    const TYPE& GetHead() const { return NonEmpty(m_pNodeHead)->data; }
    TYPE& GetTail() { return NonEmpty(m_pNodeTail)->data; }
    const TYPE& GetTail() const { return NonEmpty(m_pNodeTail)->data; }

    TYPE RemoveHead()
    {
        // The value is copied out before FreeNode, which destroys the node holding it.
        CNode* node = NonEmpty(m_pNodeHead);
        TYPE value = node->data;
        FreeNode(node);
        return value;
    }
    TYPE RemoveTail()
    {
        CNode* node = NonEmpty(m_pNodeTail);
        TYPE value = node->data;
        FreeNode(node);
        return value;
    }
    POSITION AddHead(ARG_TYPE newElement) { return InsertBefore(AsPosition(m_pNodeHead), newElement); }
    POSITION AddTail(ARG_TYPE newElement) { return InsertAfter(AsPosition(m_pNodeTail), newElement); }
    void AddHead(const CList* pNewList)
    {
        if (!pNewList)
            return;
        // The copy lets a list be added to itself: walking its own nodes backwards while new ones
        // arrive at the head would never end. Going from tail to head keeps the order, so [1, 2]
        // put before [3] adds 2, then 1, and gives [1, 2, 3].
        CList copy;
        copy.AddTail(pNewList);
        for (CNode* p = copy.m_pNodeTail; p; p = p->pPrev)
            AddHead(p->data);
    }
    void AddTail(const CList* pNewList)
    {
        if (!pNewList)
            return;
        INT_PTR n = pNewList->m_nCount;  // the list may be this one
        CNode* p = pNewList->m_pNodeHead;
        // The loop is bounded by the count taken beforehand, not by a null link. A list of 3 added
        // to itself stops at 6 elements instead of chasing its own growing tail.
        for (INT_PTR i = 0; i < n; ++i, p = p->pNext)
            AddTail(p->data);
    }
    void RemoveAll()
    {
        for (CNode* p = m_pNodeHead; p;) {
            // The link is read before Delete, after which the node can no longer be touched.
            CNode* next = p->pNext;
            m_blocks.Delete(p);
            p = next;
        }
        m_pNodeHead = m_pNodeTail = nullptr;
        m_nCount = 0;
        m_blocks.FreeAll();
    }

    POSITION GetHeadPosition() const { return AsPosition(m_pNodeHead); }
    POSITION GetTailPosition() const { return AsPosition(m_pNodeTail); }
    // The element at rPosition; rPosition moves on (null after the last).
    TYPE& GetNext(POSITION& rPosition)
    {
        // Calling this with the null position left after the last element throws, so loops test
        // the position first. GetPrev works the same way towards the head.
        CNode* node = Node(rPosition);
        rPosition = AsPosition(node->pNext);
        return node->data;
    }
    const TYPE& GetNext(POSITION& rPosition) const
    {
        CNode* node = Node(rPosition);
        rPosition = AsPosition(node->pNext);
        return node->data;
    }
    TYPE& GetPrev(POSITION& rPosition)
    {
        CNode* node = Node(rPosition);
        rPosition = AsPosition(node->pPrev);
        return node->data;
    }
    const TYPE& GetPrev(POSITION& rPosition) const
    {
        CNode* node = Node(rPosition);
        rPosition = AsPosition(node->pPrev);
        return node->data;
    }
    TYPE& GetAt(POSITION position) { return Node(position)->data; }
    const TYPE& GetAt(POSITION position) const { return Node(position)->data; }
    void SetAt(POSITION pos, ARG_TYPE newElement) { Node(pos)->data = newElement; }
    void RemoveAt(POSITION position) { FreeNode(Node(position)); }

    // A null position inserts at the head (InsertBefore) or tail (InsertAfter).
    POSITION InsertBefore(POSITION position, ARG_TYPE newElement)
    {
        // A bad position throws here, before a node is taken from the blocks.
        CNode* next = position ? Node(position) : m_pNodeHead;
        CNode* node = m_blocks.New(newElement);
        node->pNext = next;
        // Both links must be set before Link, which reads them to find the neighbours. Inserting
        // before B in A-B gives the node pPrev A and pNext B; with no next node the list was empty
        // and both stay null.
        node->pPrev = next ? next->pPrev : nullptr;
        Link(node);
        return AsPosition(node);
    }
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement)
    {
        CNode* prev = position ? Node(position) : m_pNodeTail;
        CNode* node = m_blocks.New(newElement);
        node->pPrev = prev;
        node->pNext = prev ? prev->pNext : nullptr;
        Link(node);
        return AsPosition(node);
    }

    // Searches after startAfter (from the head when null).
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const
    {
        // The element at startAfter is itself skipped, so passing back the last result finds the
        // next match and repeating this visits duplicates in turn.
        CNode* p = startAfter ? Node(startAfter)->pNext : m_pNodeHead;
        for (; p; p = p->pNext) {
            // Reference and const are stripped from ARG_TYPE, so const CString& compares as
            // CString.
            if (CompareElements<TYPE, std::remove_cv_t<std::remove_reference_t<ARG_TYPE>>>(&p->data, &searchValue))
                return AsPosition(p);
        }
        return nullptr;
    }
    POSITION FindIndex(INT_PTR nIndex) const
    {
        if (nIndex < 0 || nIndex >= m_nCount)
            return nullptr;
        CNode* p = m_pNodeHead;
        // Index 2 takes two steps from the head and lands on the third node; the cost grows with
        // the index.
        while (nIndex--)
            p = p->pNext;
        return AsPosition(p);
    }

    // WriteCount of the count, then the elements.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<DWORD_PTR>(m_nCount));
            // Nodes are not adjacent in memory, so elements are written one at a time rather than
            // as an array.
            for (CNode* p = m_pNodeHead; p; p = p->pNext)
                SerializeElements<TYPE>(ar, &p->data, 1);
            return;
        }
        // Loading appends to what the list already holds; call RemoveAll first for an exact copy.
        for (DWORD_PTR n = ar.ReadCount(); n > 0; --n) {
            // The braces start plain types and pointers at zero before the archive fills them in.
            TYPE value[1] = {};
            SerializeElements<TYPE>(ar, value, 1);
            AddTail(value[0]);
        }
    }

protected:
    static POSITION AsPosition(CNode* node) { return reinterpret_cast<POSITION>(node); }
    static CNode* Node(POSITION position)
    {
        if (!position || position == BEFORE_START_POSITION)
            AfxThrowInvalidArgException();
        return reinterpret_cast<CNode*>(position);
    }
    static CNode* NonEmpty(CNode* node)
    {
        if (!node)
            AfxThrowInvalidArgException();
        return node;
    }
    // Expects pPrev and pNext already set. A missing neighbour means the node is at that end, so
    // the head or tail pointer moves to it instead.
    void Link(CNode* node)
    {
        if (node->pPrev)
            node->pPrev->pNext = node;
        else
            m_pNodeHead = node;
        if (node->pNext)
            node->pNext->pPrev = node;
        else
            m_pNodeTail = node;
        ++m_nCount;
    }
    void FreeNode(CNode* node)
    {
        if (node->pPrev)
            node->pPrev->pNext = node->pNext;
        else
            m_pNodeHead = node->pNext;
        if (node->pNext)
            node->pNext->pPrev = node->pPrev;
        else
            m_pNodeTail = node->pPrev;
        m_blocks.Delete(node);
        // With the last node gone both ends are already null, so RemoveAll has no nodes to walk
        // and just gives the blocks back.
        if (--m_nCount == 0)
            RemoveAll();
    }

    CNode* m_pNodeHead = nullptr;
    CNode* m_pNodeTail = nullptr;
    INT_PTR m_nCount = 0;
    AfxNodeBlocks<CNode> m_blocks;
};

// A list of objects it does not own. Serialize stores the count, then each
// object with its class tag.
class CObList : public CList<CObject*, CObject*> {
    DECLARE_SERIAL(CObList)
public:
    explicit CObList(INT_PTR nBlockSize = 10) : CList(nBlockSize) {}
};

class CPtrList : public CList<void*, void*> {
    DECLARE_DYNAMIC(CPtrList)
public:
    explicit CPtrList(INT_PTR nBlockSize = 10) : CList(nBlockSize) {}
    // Raw pointers have no stored form.
    void Serialize(CArchive& ar) override;
};

class CStringList : public CList<CString, const CString&> {
    DECLARE_SERIAL(CStringList)
public:
    explicit CStringList(INT_PTR nBlockSize = 10) : CList(nBlockSize) {}
};
