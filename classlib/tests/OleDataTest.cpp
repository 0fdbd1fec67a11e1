// OLE initialisation, data sources, data objects and the clipboard.

#include "OleTestSupport.h"

#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr const char* kCached = "cached bytes";
constexpr const char* kDelayed = "bytes rendered on request";
constexpr const char* kFileRendered = "bytes written as a file";

// Renders one delayed format as a global block and one as a file, counting
// each rendering; says when it is deleted.
class RenderingSource : public COleDataSource {
public:
    RenderingSource(CLIPFORMAT cfDelayed, CLIPFORMAT cfFile, bool* pDeleted = nullptr)
        : m_cfDelayed(cfDelayed), m_cfFile(cfFile), m_pDeleted(pDeleted)
    {
    }
    ~RenderingSource() override
    {
        if (m_pDeleted)
            *m_pDeleted = true;
    }

    BOOL OnRenderGlobalData(LPFORMATETC lpFormatEtc, HGLOBAL* phGlobal) override
    {
        if (lpFormatEtc->cfFormat != m_cfDelayed)
            return COleDataSource::OnRenderGlobalData(lpFormatEtc, phGlobal);
        ++m_nGlobalRenders;
        if (m_bThrow)
            AfxThrowFileException(CFileException::hardIO);
        if (*phGlobal)
            return FALSE;   // a receiver's block goes the file way
        *phGlobal = GlobalFromBytes(kDelayed);
        return TRUE;
    }
    BOOL OnRenderFileData(LPFORMATETC lpFormatEtc, CFile* pFile) override
    {
        if (lpFormatEtc->cfFormat != m_cfFile)
            return COleDataSource::OnRenderFileData(lpFormatEtc, pFile);
        ++m_nFileRenders;
        pFile->Write(kFileRendered, (UINT)std::strlen(kFileRendered));
        return TRUE;
    }

    int m_nGlobalRenders = 0;
    int m_nFileRenders = 0;
    bool m_bThrow = false;

private:
    CLIPFORMAT m_cfDelayed;
    CLIPFORMAT m_cfFile;
    bool* m_pDeleted;
};

class DataSourceTest : public OleTest {
protected:
    void SetUp() override
    {
        OleTest::SetUp();
        m_cfCached = TestFormat(L"ClassLib Test Cached");
        m_cfDelayed = TestFormat(L"ClassLib Test Delayed");
        m_cfFile = TestFormat(L"ClassLib Test File");
        m_cfMissing = TestFormat(L"ClassLib Test Missing");
    }

    // A source with one format of each kind; the caller owns it.
    RenderingSource* MakeSource(bool* pDeleted = nullptr)
    {
        auto* pSource = new RenderingSource(m_cfDelayed, m_cfFile, pDeleted);
        pSource->CacheGlobalData(m_cfCached, GlobalFromBytes(kCached));
        pSource->DelayRenderData(m_cfDelayed);
        pSource->DelayRenderFileData(m_cfFile);
        return pSource;
    }

    static IDataObject* DataObjectOf(COleDataSource* pSource)
    {
        return static_cast<IDataObject*>(pSource->GetInterface(&IID_IDataObject));
    }

    CLIPFORMAT m_cfCached = 0;
    CLIPFORMAT m_cfDelayed = 0;
    CLIPFORMAT m_cfFile = 0;
    CLIPFORMAT m_cfMissing = 0;
};

// Reads a medium of either kind as bytes and releases it.
std::string TakeMedium(STGMEDIUM& medium)
{
    std::string bytes;
    if (medium.tymed == TYMED_HGLOBAL)
        bytes = BytesOfGlobal(medium.hGlobal);
    else if (medium.tymed == TYMED_ISTREAM)
        bytes = BytesOfStream(medium.pstm);
    else
        bytes = "<tymed " + std::to_string(medium.tymed) + ">";
    ::ReleaseStgMedium(&medium);
    return bytes;
}

}  // namespace

// ---- AfxOleInit ----

TEST(AfxOleInit, InitialisesOnceAndTermUndoesIt)
{
    HRESULT after = E_FAIL;
    BOOL first = FALSE, second = FALSE, initialised = FALSE, afterTerm = TRUE;
    std::thread([&] {
        first = AfxOleInit();
        second = AfxOleInit();
        initialised = AfxOleIsInitialized();
        AfxOleTerm();
        afterTerm = AfxOleIsInitialized();
        // S_OK, not S_FALSE: nothing of the two calls is left initialised.
        after = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        if (SUCCEEDED(after))
            ::CoUninitialize();
        AfxTermThreadState();
    }).join();
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_TRUE(initialised);
    EXPECT_FALSE(afterTerm);
    EXPECT_EQ(S_OK, after);
}

TEST(AfxOleInit, FailsOnAThreadOfTheMultithreadedApartment)
{
    BOOL result = TRUE, initialised = TRUE;
    std::thread([&] {
        ASSERT_EQ(S_OK, ::CoInitializeEx(nullptr, COINIT_MULTITHREADED));
        result = AfxOleInit();
        initialised = AfxOleIsInitialized();
        ::CoUninitialize();
        AfxTermThreadState();
    }).join();
    EXPECT_FALSE(result);
    EXPECT_FALSE(initialised);
}

// A user-interface thread that leaves data on the clipboard: its end flushes
// the data, which outlives the thread and its data source.
TEST(AfxOleInit, ThreadEndKeepsItsClipboardData)
{
    struct Shared {
        CLIPFORMAT cf;
        bool ok = false;
    } shared{TestFormat(L"ClassLib Test Thread Clipboard")};
    CWinThread* pThread = AfxBeginThread(
        [](LPVOID p) -> UINT {
            auto* pShared = static_cast<Shared*>(p);
            if (!AfxOleInit())
                return 1;
            auto* pSource = new COleDataSource;
            pSource->CacheGlobalData(pShared->cf, GlobalFromBytes("left by a thread"));
            pSource->SetClipboard();
            pShared->ok = COleDataSource::GetClipboardOwner() == pSource;
            return 0;
        },
        &shared, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, pThread);
    pThread->m_bAutoDelete = FALSE;
    pThread->ResumeThread();
    ASSERT_EQ((DWORD)WAIT_OBJECT_0, ::WaitForSingleObject(pThread->m_hThread, 30000));
    delete pThread;
    EXPECT_TRUE(shared.ok);

    ASSERT_TRUE(::OpenClipboard(nullptr));
    EXPECT_EQ("left by a thread", BytesOfGlobal(::GetClipboardData(shared.cf)));
    ::CloseClipboard();
}

// ---- COleDataSource through its IDataObject ----

TEST_F(DataSourceTest, AnswersQueriesAndDataForEachKindOfOffer)
{
    std::unique_ptr<RenderingSource> pSource(MakeSource());
    IDataObject* pData = DataObjectOf(pSource.get());
    ASSERT_NE(nullptr, pData);

    struct Row {
        const char* name;
        CLIPFORMAT cf;
        DWORD tymed;
        HRESULT query;
        const char* bytes;  // null: GetData fails with the query's code
    };
    const Row rows[] = {
        {"cached block", m_cfCached, TYMED_HGLOBAL, S_OK, kCached},
        {"cached block, any medium", m_cfCached, TYMED_HGLOBAL | TYMED_ISTREAM, S_OK, kCached},
        {"cached block as a stream only", m_cfCached, TYMED_ISTREAM, DV_E_TYMED, nullptr},
        {"delayed block", m_cfDelayed, TYMED_HGLOBAL, S_OK, kDelayed},
        {"delayed block as a stream only", m_cfDelayed, TYMED_ISTREAM, DV_E_TYMED, nullptr},
        {"file data as a block", m_cfFile, TYMED_HGLOBAL, S_OK, kFileRendered},
        {"file data as a stream", m_cfFile, TYMED_ISTREAM, S_OK, kFileRendered},
        {"format not offered", m_cfMissing, TYMED_HGLOBAL, DV_E_FORMATETC, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FORMATETC fe{row.cf, nullptr, DVASPECT_CONTENT, -1, row.tymed};
        EXPECT_EQ(row.query, pData->QueryGetData(&fe));
        STGMEDIUM medium{};
        HRESULT hr = pData->GetData(&fe, &medium);
        if (!row.bytes) {
            EXPECT_EQ(row.query, hr);
            continue;
        }
        ASSERT_EQ(S_OK, hr);
        EXPECT_NE(0u, medium.tymed & row.tymed);
        EXPECT_EQ(row.bytes, TakeMedium(medium));
    }
    // Another aspect of an offered format is not offered.
    FORMATETC icon{m_cfCached, nullptr, DVASPECT_ICON, -1, TYMED_HGLOBAL};
    EXPECT_EQ(DV_E_FORMATETC, pData->QueryGetData(&icon));
}

TEST_F(DataSourceTest, RendersADelayedFormatOnlyWhenAskedAndEachTime)
{
    std::unique_ptr<RenderingSource> pSource(MakeSource());
    IDataObject* pData = DataObjectOf(pSource.get());
    FORMATETC fe{m_cfDelayed, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    EXPECT_EQ(S_OK, pData->QueryGetData(&fe));
    EXPECT_EQ(0, pSource->m_nGlobalRenders);
    for (int i = 1; i <= 2; ++i) {
        STGMEDIUM medium{};
        ASSERT_EQ(S_OK, pData->GetData(&fe, &medium));
        EXPECT_EQ(kDelayed, TakeMedium(medium));
        EXPECT_EQ(i, pSource->m_nGlobalRenders);
    }
    EXPECT_EQ(0, pSource->m_nFileRenders);
}

TEST_F(DataSourceTest, AFailingRenderingIsAnErrorForTheReceiver)
{
    std::unique_ptr<RenderingSource> pSource(MakeSource());
    pSource->m_bThrow = true;
    FORMATETC fe{m_cfDelayed, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    EXPECT_TRUE(FAILED(DataObjectOf(pSource.get())->GetData(&fe, &medium)));
    EXPECT_EQ((DWORD)TYMED_NULL, medium.tymed);
    EXPECT_EQ(1, pSource->m_nGlobalRenders);
}

TEST_F(DataSourceTest, FillsTheReceiversOwnBlockWhenTheDataFits)
{
    std::unique_ptr<RenderingSource> pSource(MakeSource());
    IDataObject* pData = DataObjectOf(pSource.get());
    const struct {
        const char* name;
        CLIPFORMAT cf;
        const char* bytes;
    } rows[] = {{"cached", m_cfCached, kCached}, {"delayed", m_cfDelayed, kDelayed}, {"file", m_cfFile, kFileRendered}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const size_t size = std::strlen(row.bytes);
        FORMATETC fe{row.cf, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};

        STGMEDIUM tooSmall{};
        tooSmall.tymed = TYMED_HGLOBAL;
        tooSmall.hGlobal = GlobalFromBytes(std::string(size - 1, '.'));
        EXPECT_EQ(STG_E_MEDIUMFULL, pData->GetDataHere(&fe, &tooSmall));
        EXPECT_EQ(std::string(size - 1, '.'), TakeGlobal(tooSmall.hGlobal));

        STGMEDIUM exact{};
        exact.tymed = TYMED_HGLOBAL;
        exact.hGlobal = GlobalFromBytes(std::string(size, '.'));
        EXPECT_EQ(S_OK, pData->GetDataHere(&fe, &exact));
        EXPECT_EQ(row.bytes, TakeGlobal(exact.hGlobal));
    }
}

TEST_F(DataSourceTest, EnumeratesItsOffersInOrderAndEmptyForgetsThem)
{
    std::unique_ptr<RenderingSource> pSource(MakeSource());
    // A second offer of a format replaces the first.
    pSource->CacheGlobalData(m_cfCached, GlobalFromBytes("replaced"));

    COleDataObject dataObject;
    dataObject.Attach(DataObjectOf(pSource.get()), FALSE);
    std::vector<CLIPFORMAT> formats;
    std::vector<DWORD> media;
    FORMATETC fe;
    dataObject.BeginEnumFormats();
    while (dataObject.GetNextFormat(&fe)) {
        formats.push_back(fe.cfFormat);
        media.push_back(fe.tymed);
    }
    EXPECT_EQ((std::vector<CLIPFORMAT>{m_cfCached, m_cfDelayed, m_cfFile}), formats);
    EXPECT_EQ((std::vector<DWORD>{TYMED_HGLOBAL, TYMED_HGLOBAL, TYMED_ISTREAM | TYMED_HGLOBAL}), media);
    EXPECT_EQ("replaced", TakeGlobal(dataObject.GetGlobalData(m_cfCached)));

    pSource->Empty();
    EXPECT_FALSE(dataObject.IsDataAvailable(m_cfCached));
    EXPECT_FALSE(dataObject.IsDataAvailable(m_cfDelayed));
    dataObject.BeginEnumFormats();
    EXPECT_FALSE(dataObject.GetNextFormat(&fe));
}

// ---- COleDataObject ----

TEST_F(DataSourceTest, DataObjectReadsEachOfferAsABlockAndAsAFile)
{
    std::unique_ptr<RenderingSource> pSource(MakeSource());
    COleDataObject dataObject;
    dataObject.Attach(DataObjectOf(pSource.get()), FALSE);

    const struct {
        CLIPFORMAT cf;
        const char* bytes;
    } rows[] = {{m_cfCached, kCached}, {m_cfDelayed, kDelayed}, {m_cfFile, kFileRendered}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.bytes);
        EXPECT_TRUE(dataObject.IsDataAvailable(row.cf));
        EXPECT_EQ(row.bytes, TakeGlobal(dataObject.GetGlobalData(row.cf)));
        std::unique_ptr<CFile> pFile(dataObject.GetFileData(row.cf));
        ASSERT_NE(nullptr, pFile);
        std::string bytes(64, '\0');
        bytes.resize(pFile->Read(bytes.data(), (UINT)bytes.size()));
        EXPECT_EQ(row.bytes, bytes);
    }
    EXPECT_FALSE(dataObject.IsDataAvailable(m_cfMissing));
    EXPECT_EQ(nullptr, dataObject.GetGlobalData(m_cfMissing));
    EXPECT_EQ(nullptr, dataObject.GetFileData(m_cfMissing));
}

// A block larger than its data is read to its size and no further; a
// stream is read from its start to its end.
TEST_F(DataSourceTest, GetFileDataReadsExactlyTheBlockOrStream)
{
    auto pSource = std::make_unique<COleDataSource>();
    std::string block = std::string("head") + std::string(33, '\x7f');
    pSource->CacheGlobalData(m_cfCached, GlobalFromBytes(block));

    IStream* pStream = nullptr;
    ASSERT_EQ(S_OK, ::CreateStreamOnHGlobal(nullptr, TRUE, &pStream));
    ULONG written = 0;
    pStream->Write("stream payload", 14, &written);
    STGMEDIUM streamMedium{};
    streamMedium.tymed = TYMED_ISTREAM;
    streamMedium.pstm = pStream;    // the source owns it now
    pSource->CacheData(m_cfFile, &streamMedium);

    COleDataObject dataObject;
    dataObject.Attach(DataObjectOf(pSource.get()), FALSE);

    std::unique_ptr<CFile> pFile(dataObject.GetFileData(m_cfCached));
    ASSERT_NE(nullptr, pFile);
    EXPECT_EQ(block.size(), pFile->GetLength());
    std::string bytes(block.size() + 20, '\0');
    EXPECT_EQ(block.size(), pFile->Read(bytes.data(), (UINT)bytes.size()));
    bytes.resize(block.size());
    EXPECT_EQ(block, bytes);
    EXPECT_EQ(0u, pFile->Read(bytes.data(), 1));

    std::unique_ptr<CFile> pStreamFile(dataObject.GetFileData(m_cfFile));
    ASSERT_NE(nullptr, pStreamFile);
    EXPECT_EQ(14u, pStreamFile->GetLength());
    // Read twice: the cached stream is not used up by a reader.
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<CFile> pAgain(dataObject.GetFileData(m_cfFile));
        ASSERT_NE(nullptr, pAgain);
        std::string text(14, '\0');
        EXPECT_EQ(14u, pAgain->Read(text.data(), 14));
        EXPECT_EQ("stream payload", text);
    }
}

// ---- The clipboard ----

TEST_F(DataSourceTest, ClipboardGivesTheSameBytesBeforeAndAfterFlushing)
{
    bool deleted = false;
    RenderingSource* pSource = MakeSource(&deleted);
    pSource->SetClipboard();    // the clipboard owns it now
    EXPECT_EQ(pSource, COleDataSource::GetClipboardOwner());

    const struct {
        CLIPFORMAT cf;
        const char* bytes;
    } rows[] = {{m_cfCached, kCached}, {m_cfDelayed, kDelayed}, {m_cfFile, kFileRendered}};
    {
        COleDataObject clipboard;
        ASSERT_TRUE(clipboard.AttachClipboard());
        for (const auto& row : rows) {
            SCOPED_TRACE(row.bytes);
            EXPECT_TRUE(clipboard.IsDataAvailable(row.cf));
            EXPECT_EQ(row.bytes, TakeGlobal(clipboard.GetGlobalData(row.cf)));
        }
        EXPECT_FALSE(clipboard.IsDataAvailable(m_cfMissing));
    }
    EXPECT_FALSE(deleted);

    COleDataSource::FlushClipboard();
    EXPECT_TRUE(deleted);
    EXPECT_EQ(nullptr, COleDataSource::GetClipboardOwner());

    COleDataObject clipboard;
    ASSERT_TRUE(clipboard.AttachClipboard());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.bytes);
        EXPECT_EQ(row.bytes, TakeGlobal(clipboard.GetGlobalData(row.cf)));
    }
    // The plain clipboard has them too.
    ASSERT_TRUE(::OpenClipboard(nullptr));
    std::string plain = BytesOfGlobal(::GetClipboardData(m_cfCached));
    ::CloseClipboard();
    EXPECT_EQ(kCached, plain.substr(0, std::strlen(kCached)));
}

TEST_F(DataSourceTest, AnotherSourceOnTheClipboardReleasesTheFirst)
{
    bool firstDeleted = false;
    RenderingSource* pFirst = MakeSource(&firstDeleted);
    pFirst->SetClipboard();
    auto* pSecond = new COleDataSource;
    pSecond->CacheGlobalData(m_cfCached, GlobalFromBytes("second"));
    pSecond->SetClipboard();
    EXPECT_TRUE(firstDeleted);
    EXPECT_EQ(pSecond, COleDataSource::GetClipboardOwner());

    COleDataObject clipboard;
    ASSERT_TRUE(clipboard.AttachClipboard());
    EXPECT_EQ("second", TakeGlobal(clipboard.GetGlobalData(m_cfCached)));
    EXPECT_FALSE(clipboard.IsDataAvailable(m_cfDelayed));
    clipboard.Release();
    ::OleSetClipboard(nullptr);
    EXPECT_EQ(nullptr, COleDataSource::GetClipboardOwner());
}
