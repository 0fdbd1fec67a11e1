/*
 * Exercises the array, list and map collections through their public calls, and checks what each
 * returns on empty, out-of-range and overlapping input. Serialised forms go through two helpers:
 * one archives a collection into a memory file and hands back its bytes, and the other reads such
 * bytes into a second collection, so a test can compare exact bytes or a round trip. A third
 * helper turns a thrown invalid-argument exception into a bool.
 */
#include "classlib/Afx.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// Returns the exact bytes that Serialize produced. An exception thrown by Serialize passes through
// to the caller, which the pointer array test relies on.
Bytes Store(CObject& collection)
{
    CMemFile file;
    {
        // The archive buffers its output, so it lives in an inner block: its destructor flushes
        // into the file before the length is read below.
        CArchive ar(&file, CArchive::store);
        collection.Serialize(ar);
    }
    Bytes bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// The bytes are taken by value because CMemFile wants a writable buffer; the parameter also
// outlives both the file and the archive that use it.
void Load(CObject& collection, Bytes bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    collection.Serialize(ar);
}

// The library throws exceptions by pointer, so the handler must call Delete. Other exception types
// are not caught here and fail the calling test.
bool RaisesInvalidArg(const std::function<void()>& action)
{
    try {
        action();
    } catch (CInvalidArgException* e) {
        e->Delete();
        return true;
    }
    return false;
}

} // namespace

TEST(Arrays, EmptyArrayAndIndexesOutOfRange)
{
    CDWordArray a;
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.GetUpperBound(), -1);
    EXPECT_EQ(a.GetData(), nullptr);
    EXPECT_TRUE(RaisesInvalidArg([&] { a.GetAt(0); }));
    EXPECT_TRUE(RaisesInvalidArg([&] { a.RemoveAt(0); }));
    EXPECT_TRUE(RaisesInvalidArg([&] { a.SetAt(-1, 1); }));
    a.Add(1);
    // The start is valid but the count runs past the single element; the size check below shows
    // that a refused call removes nothing.
    EXPECT_TRUE(RaisesInvalidArg([&] { a.RemoveAt(0, 2); }));
    EXPECT_EQ(a.GetSize(), 1);
}

TEST(Arrays, InsertRemoveAndGrow)
{
    CStringArray a;
    a.Add(L"b");
    a.InsertAt(0, L"a");
    a.InsertAt(5, L"z");  // past the end: grows with empty strings
    // The insert at 5 left six elements, so growing to index 7 gives eight, with an empty string
    // at 6.
    a.SetAtGrow(7, L"end");
    ASSERT_EQ(a.GetSize(), 8);
    EXPECT_STREQ(a[0], L"a");
    EXPECT_STREQ(a[1], L"b");
    EXPECT_TRUE(a[2].IsEmpty());
    EXPECT_STREQ(a[5], L"z");
    EXPECT_STREQ(a[7], L"end");
    // Takes out the empty strings at 2, 3 and 4, so "z" moves from 5 to 2 and five elements
    // remain.
    a.RemoveAt(2, 3);
    EXPECT_STREQ(a[2], L"z");
    // The argument refers into the storage that growing may move, yet the added string must still
    // read "a".
    a.Add(a[0]);  // an element of the array itself
    EXPECT_STREQ(a[a.GetUpperBound()], L"a");

    CStringArray copy;
    copy.Copy(a);
    copy.Append(a);
    EXPECT_EQ(copy.GetSize(), 2 * a.GetSize());
    a.RemoveAll();
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_STREQ(copy[0], L"a");
}

TEST(Arrays, StoredFormsRoundTrip)
{
    CDWordArray dwords;
    dwords.Add(0x11223344);
    dwords.Add(5);
    // The registry's point form: WORD count, then the DWORDs.
    EXPECT_EQ(Store(dwords), (Bytes{2, 0, 0x44, 0x33, 0x22, 0x11, 5, 0, 0, 0}));

    CWordArray words;
    // 70000 is above 65535, so the count cannot fit in a plain WORD and the round trip depends on
    // a wider form.
    words.SetSize(70000);
    words[69999] = 9;
    CWordArray wordsBack;
    Load(wordsBack, Store(words));
    EXPECT_EQ(wordsBack.GetSize(), 70000);
    EXPECT_EQ(wordsBack[69999], 9);

    CStringArray strings;
    strings.Add(L"\u00e9t\u00e9");
    strings.Add(L"");
    CStringArray stringsBack;
    // Loading replaces what was there: the result has two strings, not three.
    stringsBack.Add(L"replaced");
    Load(stringsBack, Store(strings));
    ASSERT_EQ(stringsBack.GetSize(), 2);
    EXPECT_STREQ(stringsBack[0], L"\u00e9t\u00e9");

    CByteArray empty;
    EXPECT_EQ(Store(empty), (Bytes{0, 0}));

    CPtrArray pointers;
    bool refused = false;
    try {
        Store(pointers);
    } catch (CNotSupportedException* e) {
        refused = true;
        e->Delete();
    }
    EXPECT_TRUE(refused);
}

TEST(Lists, EmptyListEdges)
{
    CPtrList list(1);
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    EXPECT_EQ(list.GetTailPosition(), nullptr);
    EXPECT_EQ(list.Find(nullptr), nullptr);
    EXPECT_EQ(list.FindIndex(0), nullptr);
    EXPECT_TRUE(RaisesInvalidArg([&] { list.RemoveHead(); }));
    EXPECT_TRUE(RaisesInvalidArg([&] { list.GetTail(); }));
    EXPECT_TRUE(RaisesInvalidArg([&] { list.RemoveAt(nullptr); }));
}

TEST(Lists, RemovingWhileIteratingKeepsTheWalkValid)
{
    // With blocks of three nodes, the twenty elements spread over several blocks.
    CList<int, int> list(3);
    for (int i = 0; i < 20; ++i)
        list.AddTail(i);
    POSITION pos = list.GetHeadPosition();
    while (pos) {
        POSITION current = pos;
        // GetNext moves pos on before the removal, so pos never names the node being freed.
        if (list.GetNext(pos) % 2 == 0)
            list.RemoveAt(current);
    }
    std::vector<int> left;
    for (pos = list.GetTailPosition(); pos;)
        left.push_back(list.GetPrev(pos));
    EXPECT_EQ(left, (std::vector<int>{19, 17, 15, 13, 11, 9, 7, 5, 3, 1}));

    // Removing everything frees the blocks; the list is usable again.
    while (!list.IsEmpty())
        list.RemoveTail();
    list.AddHead(5);
    EXPECT_EQ(list.GetHead(), 5);
    EXPECT_EQ(list.GetCount(), 1);
}

TEST(Lists, InsertFindAndAppendItself)
{
    CStringList list;
    POSITION b = list.AddTail(L"b");
    list.InsertBefore(b, L"a");
    list.InsertAfter(b, L"c");
    list.AddHead(L"start");
    EXPECT_EQ(list.Find(L"c"), list.GetTailPosition());
    // The second argument makes the search start after that position, so the only "a" is not found
    // again.
    EXPECT_EQ(list.Find(L"a", list.Find(L"a")), nullptr);
    EXPECT_EQ(list.GetAt(list.FindIndex(1)), CString(L"a"));
    // The copy has to stop after the original four elements although the list grows meanwhile;
    // index 4 is then the second "start".
    list.AddTail(&list);
    ASSERT_EQ(list.GetCount(), 8);
    EXPECT_EQ(list.GetAt(list.FindIndex(4)), CString(L"start"));

    CStringList back;
    Load(back, Store(list));
    ASSERT_EQ(back.GetCount(), 8);
    POSITION p1 = list.GetHeadPosition();
    POSITION p2 = back.GetHeadPosition();
    while (p1)
        EXPECT_EQ(list.GetNext(p1), back.GetNext(p2));
}

TEST(Maps, EmptyMapEdges)
{
    CMapStringToPtr map;
    void* value = nullptr;
    EXPECT_EQ(map.GetStartPosition(), nullptr);
    EXPECT_FALSE(map.Lookup(L"x", value));
    EXPECT_FALSE(map.RemoveKey(L"x"));
    EXPECT_EQ(map.PGetFirstAssoc(), nullptr);
    map.RemoveAll();
    EXPECT_TRUE(map.IsEmpty());
}

TEST(Maps, GrowsFarPastItsBuckets)
{
    CMap<int, int, int, int> map(4);
    EXPECT_EQ(map.GetHashTableSize(), 17u);
    for (int i = 0; i < 5000; ++i)
        map[i * 7] = i;
    EXPECT_EQ(map.GetCount(), 5000);
    int value = 0;
    for (int i = 0; i < 5000; ++i) {
        ASSERT_TRUE(map.Lookup(i * 7, value));
        EXPECT_EQ(value, i);
    }
    // The stored keys are multiples of 7, so 1 is absent.
    EXPECT_FALSE(map.Lookup(1, value));

    // A larger table keeps every entry.
    map.InitHashTable(6007);
    EXPECT_EQ(map.GetHashTableSize(), 6007u);
    EXPECT_EQ(map.GetCount(), 5000);
    ASSERT_TRUE(map.Lookup(7 * 4999, value));
    EXPECT_EQ(value, 4999);
}

TEST(Maps, RemovingWhileIteratingVisitsEveryEntryOnce)
{
    CMapWordToPtr map;
    // A hundred keys in seven buckets force shared chains, so removals happen in the middle of
    // them.
    map.InitHashTable(7);
    for (WORD i = 0; i < 100; ++i)
        map.SetAt(i, reinterpret_cast<void*>(static_cast<ULONG_PTR>(i) + 1));
    std::set<WORD> seen;
    POSITION pos = map.GetStartPosition();
    while (pos) {
        WORD key;
        void* value;
        map.GetNextAssoc(pos, key, value);
        // The second member is false for a key already in the set, which would expose an entry
        // visited twice.
        EXPECT_TRUE(seen.insert(key).second);
        EXPECT_EQ(reinterpret_cast<ULONG_PTR>(value), key + 1u);
        if (key % 3 != 0)
            map.RemoveKey(key);
    }
    EXPECT_EQ(seen.size(), 100u);
    // The keys left are 0, 3, up to 99, which makes 34.
    EXPECT_EQ(map.GetCount(), 34);
}

TEST(Maps, StringKeysAndStoredForm)
{
    CMapStringToPtr map;
    int a = 0, b = 0;
    map[L"Key"] = &a;
    map.SetAt(L"key", &b);
    // Keys differ by case, so this overwrites the first entry and the count stays at two.
    map.SetAt(L"Key", &b);
    EXPECT_EQ(map.GetCount(), 2);
    void* value = nullptr;
    ASSERT_TRUE(map.Lookup(CString(L"Key"), value));
    EXPECT_EQ(value, &b);

    CMap<CString, const CString&, DWORD, DWORD> stored;
    stored[CString(L"one")] = 1;
    stored[CString(L"two")] = 2;
    CMap<CString, const CString&, DWORD, DWORD> back;
    Load(back, Store(stored));
    DWORD n = 0;
    EXPECT_EQ(back.GetCount(), 2);
    EXPECT_TRUE(back.Lookup(CString(L"two"), n));
    EXPECT_EQ(n, 2u);
}
