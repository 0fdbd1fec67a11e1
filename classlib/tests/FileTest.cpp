/*
 * Exercises the file classes on real files, on memory blocks and on global memory handles. The
 * disk tests work in a TempFolder of their own, with WriteText laying down input files. For the
 * memory files, CRecordingMemFile overrides the allocation hooks to note how growth is requested,
 * and CauseOf turns a thrown exception into a number that one expectation can compare. Several
 * tests hand a block, a handle or an archive's bytes from one object to the next, so the order of
 * writing, detaching and attaching matters there.
 */
#include "classlib/Afx.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// The local CFile closes at return, so callers can at once rename, list or reopen the file. The
// terminating null is not written: "twelve bytes" gives a file of 12 bytes.
void WriteText(const std::wstring& path, const char* text)
{
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    file.Write(text, static_cast<UINT>(strlen(text)));
}

// Records the block sizes the file asks for.
class CRecordingMemFile : public CMemFile {
public:
    explicit CRecordingMemFile(UINT nGrowBytes) : CMemFile(nGrowBytes) {}
    // Full block sizes in the order requested, not increments; both hooks below append here.
    std::vector<SIZE_T> m_requests;

protected:
    BYTE* Alloc(SIZE_T nBytes) override
    {
        m_requests.push_back(nBytes);
        return CMemFile::Alloc(nBytes);
    }
    BYTE* Realloc(BYTE* lpMem, SIZE_T nBytes) override
    {
        m_requests.push_back(nBytes);
        return CMemFile::Realloc(lpMem, nBytes);
    }
};

// Gives -1 when action throws nothing, the cause for a CFileException and 0 for another E. An
// exception of a type other than E passes through to the caller. The action is a plain function
// pointer, so a lambda given here cannot capture; the file reaches it as the argument.
template <class E>
int CauseOf(void (*action)(CFile&), CFile& file)
{
    try {
        action(file);
    } catch (E* e) {
        int cause = 0;
        // Discards the access to m_cause for types without that member, such as CMemoryException,
        // which would not compile otherwise.
        if constexpr (std::is_same_v<E, CFileException>)
            cause = e->m_cause;
        // These exceptions are thrown as pointers, so the catcher must release them, after the
        // cause has been copied out.
        e->Delete();
        return cause;
    }
    return -1;
}

} // namespace

TEST(FileOnDisk, WritesReadsSeeksAndSizes)
{
    TempFolder dir;
    std::wstring path = dir.File(L"data.bin");
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeReadWrite));
    file.Write("0123456789", 10);
    EXPECT_EQ(file.GetLength(), 10u);
    // Four bytes back from the end at 10 is offset 6, which leaves "6789" to read.
    EXPECT_EQ(file.Seek(-4, CFile::end), 6u);
    char buf[16] = {};
    EXPECT_EQ(file.Read(buf, 16), 4u);
    EXPECT_STREQ(buf, "6789");
    // Reading at the end of the file is a count of 0, not an exception.
    EXPECT_EQ(file.Read(buf, 16), 0u);
    file.SetLength(3);
    EXPECT_EQ(file.GetLength(), 3u);
    EXPECT_EQ(file.GetFileName(), CString(L"data.bin"));
    EXPECT_EQ(file.GetFileTitle(), CString(L"data"));
    EXPECT_EQ(file.GetFilePath().CompareNoCase(path.c_str()), 0);
    file.Close();
    EXPECT_EQ(file.m_hFile, CFile::hFileNull);

    // Without modeNoTruncate, modeCreate empties the file.
    CFile again(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeRead);
    // The 3 bytes kept by SetLength above; a truncating open would give 0.
    EXPECT_EQ(again.GetLength(), 3u);
}

TEST(FileOnDisk, OpenFailuresAreReportedWithTheirCause)
{
    TempFolder dir;
    struct Case { std::wstring path; UINT flags; int cause; };
    // In the second case the parent folder is missing: modeCreate makes a file but no folders, so
    // the cause is badPath rather than fileNotFound.
    const Case cases[] = {
        {dir.File(L"missing.txt"), CFile::modeRead, CFileException::fileNotFound},
        {dir.File(L"no\\such\\folder.txt"), CFile::modeCreate | CFile::modeWrite, CFileException::badPath},
    };
    for (const Case& c : cases) {
        CFile file;
        CFileException error;
        EXPECT_FALSE(file.Open(c.path.c_str(), c.flags, &error));
        EXPECT_EQ(error.m_cause, c.cause);
        EXPECT_STREQ(error.m_strFileName, c.path.c_str());
        EXPECT_EQ(file.m_hFile, CFile::hFileNull);
    }

    // A constructor has no result to return, so the same failure arrives as an exception.
    bool thrown = false;
    try {
        CFile file(dir.File(L"missing.txt").c_str(), CFile::modeRead);
    } catch (CFileException* e) {
        thrown = e->m_cause == CFileException::fileNotFound;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
}

TEST(FileOnDisk, AttachedHandleStaysOpen)
{
    TempFolder dir;
    std::wstring path = dir.File(L"attached.bin");
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    {
        CFile file(h);
        file.Write("abc", 3);
        EXPECT_EQ(static_cast<HANDLE>(file), h);
    }
    {
        // The file position belongs to the handle, so "d" lands after "abc" and the size is 3 + 1
        // = 4. This round ends with an explicit Close, the first with the destructor; h must
        // survive both.
        CFile file(h);
        file.Write("d", 1);
        file.Close();
    }
    LARGE_INTEGER size = {};
    EXPECT_TRUE(GetFileSizeEx(h, &size));
    EXPECT_EQ(size.QuadPart, 4);
    EXPECT_TRUE(CloseHandle(h));
}

TEST(FileOnDisk, StatusGivesSizeTimesAndAttributes)
{
    TempFolder dir;
    std::wstring path = dir.File(L"status.txt");
    WriteText(path, "twelve bytes");
    __time64_t now = CTime::GetCurrentTime().GetTime();

    CFileStatus byName;
    ASSERT_TRUE(CFile::GetStatus(path.c_str(), byName));
    EXPECT_EQ(byName.m_size, 12u);
    EXPECT_EQ(byName.m_attribute & CFile::directory, 0);
    EXPECT_LE(std::llabs(byName.m_mtime.GetTime() - now), 120);
    EXPECT_EQ(_wcsicmp(byName.m_szFullName, path.c_str()), 0);

    CFile file(path.c_str(), CFile::modeRead | CFile::shareDenyNone);
    CFileStatus byHandle;
    ASSERT_TRUE(file.GetStatus(byHandle));
    EXPECT_EQ(byHandle.m_size, 12u);
    EXPECT_EQ(byHandle.m_mtime, byName.m_mtime);

    CFileStatus folder;
    ASSERT_TRUE(CFile::GetStatus(dir.Path().c_str(), folder));
    EXPECT_NE(folder.m_attribute & CFile::directory, 0);
    CFileStatus missing;
    EXPECT_FALSE(CFile::GetStatus(dir.File(L"none").c_str(), missing));
}

TEST(FileOnDisk, RenameAndRemoveRaiseOnFailure)
{
    TempFolder dir;
    std::wstring a = dir.File(L"a.txt"), b = dir.File(L"b.txt");
    WriteText(a, "x");
    CFile::Rename(a.c_str(), b.c_str());
    CFileStatus status;
    EXPECT_TRUE(CFile::GetStatus(b.c_str(), status));
    CFile::Remove(b.c_str());
    EXPECT_FALSE(CFile::GetStatus(b.c_str(), status));
    // Starts at -1 so that a Remove that throws nothing cannot pass for a cause.
    int cause = -1;
    try {
        CFile::Remove(b.c_str());
    } catch (CFileException* e) {
        cause = e->m_cause;
        e->Delete();
    }
    EXPECT_EQ(cause, CFileException::fileNotFound);
}

TEST(MemFile, GrowsInStepsOfGrowBytes)
{
    CRecordingMemFile file(100);
    file.Write("x", 1);
    std::vector<BYTE> block(250, 7);
    file.Write(block.data(), 250);
    file.Write(block.data(), 49);
    // One byte rounds up to 100; 1 + 250 = 251 rounds up to 300; the last 49 bytes end exactly at
    // 300 and need no new block.
    EXPECT_EQ(file.m_requests, (std::vector<SIZE_T>{100, 300}));
    EXPECT_EQ(file.GetLength(), 300u);
}

TEST(MemFile, SeekPastEndLeavesZerosAndNegativeSeekFails)
{
    CMemFile file;
    file.Write("ab", 2);
    file.Seek(5, CFile::begin);
    file.Write("c", 1);
    EXPECT_EQ(file.GetLength(), 6u);
    file.SeekToBegin();
    char buf[8] = {};
    ASSERT_EQ(file.Read(buf, 8), 6u);
    // Offsets 2 to 4 were skipped by the seek. A string comparison would stop at the first of
    // these zeros, hence memcmp.
    EXPECT_EQ(std::memcmp(buf, "ab\0\0\0c", 6), 0);
    EXPECT_EQ(CauseOf<CFileException>([](CFile& f) { f.Seek(-1, CFile::begin); }, file), CFileException::badSeek);
    // The failed seek leaves the position where the read ended.
    EXPECT_EQ(file.GetPosition(), 6u);
}

TEST(MemFile, AttachedBlockIsReadAndNeverTakenOver)
{
    BYTE fixed[4] = {'w', 'x', 'y', 'z'};
    CMemFile file(fixed, 4);
    char buf[8] = {};
    EXPECT_EQ(file.Read(buf, 8), 4u);
    EXPECT_EQ(std::memcmp(buf, "wxyz", 4), 0);
    // A fixed block cannot grow.
    file.SeekToEnd();
    // 0 means that a CMemoryException was caught; -1 would mean that the write went through.
    EXPECT_EQ(CauseOf<CMemoryException>([](CFile& f) { f.Write("!", 1); }, file), 0);
    EXPECT_EQ(file.GetLength(), 4u);

    // With a step, writing past the block moves the data to a block of the
    // file's own; the caller's block keeps what was written into it.
    BYTE room[4] = {};
    file.Attach(room, 4, 16);
    // Attached with a step, the block counts as empty room, while the constructor above took its 4
    // bytes as contents.
    EXPECT_EQ(file.GetLength(), 0u);
    file.Write("1234", 4);
    // Four bytes filled room exactly; these two need 6, which forces the move.
    file.Write("56", 2);
    EXPECT_EQ(std::memcmp(room, "1234", 4), 0);
    EXPECT_EQ(file.GetLength(), 6u);
    BYTE* owned = file.Detach();
    // Stops the test here, as freeing room, an array on the stack, would be invalid.
    ASSERT_NE(owned, room);
    EXPECT_EQ(std::memcmp(owned, "123456", 6), 0);
    EXPECT_EQ(file.GetLength(), 0u);
    std::free(owned);

    EXPECT_EQ(file.Detach(), nullptr);
}

TEST(SharedFile, DetachHandsOverAGlobalBlock)
{
    CSharedFile file;
    file.Write("shared data", 11);
    HGLOBAL h = file.Detach();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(file.GetLength(), 0u);
    // Whoever receives the bare handle has just GlobalSize to learn the length from, so the block
    // must not keep spare room.
    EXPECT_EQ(GlobalSize(h), 11u);
    void* p = GlobalLock(h);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::memcmp(p, "shared data", 11), 0);
    GlobalUnlock(h);

    // The block comes back as the contents of another file.
    CSharedFile reader;
    // FALSE forbids growth, which makes the write at the end below fail.
    reader.SetHandle(h, FALSE);
    char buf[16] = {};
    EXPECT_EQ(reader.Read(buf, 16), 11u);
    EXPECT_STREQ(buf, "shared data");
    reader.SeekToEnd();
    EXPECT_EQ(CauseOf<CMemoryException>([](CFile& f) { f.Write("!", 1); }, reader), 0);
}

TEST(SharedFile, CarriesAnArchive)
{
    CSharedFile file;
    {
        // The archive buffers its output; leaving this block flushes it into the file before
        // Detach takes the memory.
        CArchive ar(&file, CArchive::store);
        ar << CString(L"clip") << 17;
    }
    HGLOBAL h = file.Detach();
    CSharedFile in;
    in.SetHandle(h);
    CArchive ar(&in, CArchive::load);
    CString s;
    int n = 0;
    ar >> s >> n;
    EXPECT_STREQ(s, L"clip");
    EXPECT_EQ(n, 17);
}

TEST(FileFind, ListsAFolder)
{
    TempFolder dir;
    WriteText(dir.File(L"one.txt"), "1");
    WriteText(dir.File(L"two.dat"), "22");
    ASSERT_TRUE(CreateDirectoryW(dir.File(L"sub").c_str(), nullptr));

    CFileFind finder;
    ASSERT_TRUE(finder.FindFile((dir.Path() + L"\\*.*").c_str()));
    std::set<std::wstring> names;
    BOOL more = TRUE;
    while (more) {
        // The result tells whether another entry follows, not whether this one is valid, so the
        // body must still handle the entry when it is FALSE.
        more = finder.FindNextFile();
        if (finder.IsDots())
            continue;
        names.insert(finder.GetFileName().GetString());
        EXPECT_EQ(finder.GetFilePath().CompareNoCase((dir.Path() + L"\\" + finder.GetFileName().GetString()).c_str()), 0);
        if (finder.GetFileName() == L"sub") {
            EXPECT_TRUE(finder.IsDirectory());
        }
        if (finder.GetFileName() == L"two.dat") {
            EXPECT_EQ(finder.GetLength(), 2u);
            EXPECT_EQ(finder.GetFileTitle(), CString(L"two"));
        }
    }
    // A set, because the order of a directory listing is not fixed.
    EXPECT_EQ(names, (std::set<std::wstring>{L"one.txt", L"two.dat", L"sub"}));
}

TEST(FileFind, SingleMatchAndNoMatch)
{
    TempFolder dir;
    WriteText(dir.File(L"only.txt"), "1");
    CFileFind finder;
    ASSERT_TRUE(finder.FindFile(dir.File(L"*.txt").c_str()));
    EXPECT_FALSE(finder.FindNextFile());  // the last match, still current
    EXPECT_EQ(finder.GetFileName(), CString(L"only.txt"));
    EXPECT_FALSE(finder.FindNextFile());

    EXPECT_FALSE(finder.FindFile(dir.File(L"*.none").c_str()));
    // The failed search must not leave "only.txt" from the one before.
    EXPECT_TRUE(finder.GetFileName().IsEmpty());
}
