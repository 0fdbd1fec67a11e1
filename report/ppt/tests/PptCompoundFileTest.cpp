/*
 * Creates compound files through PptCompoundFile, fills their streams, closes them and opens them
 * again with the system's storage and property-set readers. The readers ask for exclusive access,
 * so a file that is read back lives in a block or loop body that ends before the reading starts.
 * For failures at a chosen stream or at the class id, a fake storage takes the place of the real
 * one. Failures are judged by the text on stderr, by LastResult and by the references left on the
 * storage.
 */
#include "report/ppt/PptCompoundFile.h"

#include "report/ppt/PptEscherEx.h"
#include "report/ppt/PptPropertyStorage.h"
#include "StreamTestSupport.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

std::string Ansi(const std::wstring& text)
{
    char buffer[1024];
    // With -1 the closing zero is converted and counted too, so it is taken off again. A failed
    // conversion returns 0 and gives an empty string; text that outgrows the buffer ends that way
    // as well.
    const int n = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, buffer, sizeof buffer, nullptr, nullptr);
    return std::string(buffer, n > 0 ? n - 1 : 0);
}

// Where the sample presentation goes: the folder named by QUILLET_PPT_SAMPLE
// when a reader outside Wine checks it, else the test's own folder.
std::wstring SamplePath(const TempFolder& folder)
{
    const wchar_t* out = _wgetenv(L"QUILLET_PPT_SAMPLE");
    return out && *out ? std::wstring(out) : folder.File(L"sample.ppt");
}

// A storage whose CreateStream fails for one stream name; it records the
// class id and the modes it was given.
class FakeStorage : public IStorage {
public:
    // An index into PptCompoundFile::kStreamNames; a negative value lets CreateStream work for
    // each name.
    explicit FakeStorage(int failingStream) : failingStream_(failingStream) {}
    // Starts at 1 for the test's own hold. Release never deletes, because the object lives on the
    // test's stack, and a count back at 1 shows that whatever was taken has been given up.
    LONG references = 1;
    CLSID classId = {};
    std::vector<DWORD> modes;
    HRESULT setClassResult = S_OK;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (riid == IID_IUnknown || riid == IID_IStorage) {
            *object = static_cast<IStorage*>(this);
            // COM hands out a counted reference here; for an interface that is not supported it
            // wants null and E_NOINTERFACE.
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--references); }
    HRESULT STDMETHODCALLTYPE CreateStream(LPCOLESTR name, DWORD mode, DWORD, DWORD, IStream** stream) override
    {
        // Recorded before the check below, so the failing call is counted too.
        modes.push_back(mode);
        *stream = nullptr;
        if (failingStream_ >= 0 && std::wstring(name) == PptCompoundFile::kStreamNames[failingStream_])
            return STG_E_INSUFFICIENTMEMORY;
        // TRUE makes the stream free its memory on the last release, so nothing is left for the
        // fake to clean up.
        return CreateStreamOnHGlobal(nullptr, TRUE, stream);
    }
    // A call that the fake does not model fails with E_NOTIMPL instead of seeming to work.
    HRESULT STDMETHODCALLTYPE OpenStream(LPCOLESTR, void*, DWORD, DWORD, IStream**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateStorage(LPCOLESTR, DWORD, DWORD, DWORD, IStorage**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OpenStorage(LPCOLESTR, IStorage*, DWORD, SNB, DWORD, IStorage**) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CopyTo(DWORD, const IID*, SNB, IStorage*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE MoveElementTo(LPCOLESTR, IStorage*, LPCOLESTR, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Revert() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumElements(DWORD, void*, DWORD, IEnumSTATSTG**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DestroyElement(LPCOLESTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RenameElement(LPCOLESTR, LPCOLESTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetElementTimes(LPCOLESTR, const FILETIME*, const FILETIME*, const FILETIME*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetClass(REFCLSID clsid) override
    {
        // Kept even when the call is set to fail.
        classId = clsid;
        return setClassResult;
    }
    HRESULT STDMETHODCALLTYPE SetStateBits(DWORD, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }

private:
    int failingStream_;
};

Bytes ReadStream(IStorage* storage, const wchar_t* name)
{
    IStream* stream = nullptr;
    // A missing stream gives the same empty result as an empty one.
    if (FAILED(storage->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream)))
        return {};
    Bytes bytes = StreamBytes(stream);
    stream->Release();
    return bytes;
}

class PptCompoundFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
    void TearDown() override { CoUninitialize(); }
    TempFolder folder;
};

TEST_F(PptCompoundFileTest, WritesTheStreamsIntoARealDocfile)
{
    const std::wstring path = SamplePath(folder);
    {
        PptCompoundFile file;
        ASSERT_TRUE(file.Create(path));
        EXPECT_TRUE(file.IsOpen());
        // A document container whose drawing group goes in after its first
        // atom once the drawing is done, as the presentation's is.
        PptStreamWriter& document = file.DocumentStream();
        PptEscherEx escher(document, 1);
        escher.OpenContainer(1000);
        escher.AddAtom(4, 1001);
        document.WriteU32(0x01020304);
        // Marks offset 20, right after atom 1001: two headers of 8 bytes and 4 bytes of data.
        escher.AddOffsetKey(0x80000, static_cast<uint32_t>(document.Tell()));
        escher.OpenContainer(kEscherDrawingContainer);
        escher.EnterGroup();
        escher.AddShape(202, 0x0A00);
        escher.LeaveGroup();
        escher.CloseContainer();
        escher.CloseContainer();
        ASSERT_TRUE(escher.SeekToOffsetKey(0x80000));
        // The gap takes its size from the drawing group, and the group written next fills it, so
        // the shape has to be added before this. Passing true keeps atom 1001 at 4 bytes although
        // it ends where the gap begins.
        EXPECT_TRUE(escher.InsertAtCurrentPos(escher.DrawingGroupSize(), true));
        EXPECT_TRUE(escher.WriteDrawingGroup());
        // The group was written in the middle of the stream; this takes the writer back to the
        // end.
        document.Seek(-1);
        // 12 bytes are the characters alone, without the closing zero.
        file.CurrentUserStream().WriteBytes("Current User", 12);
        EXPECT_TRUE(WritePptSummaryInformation(file.SummaryStream()));
        EXPECT_TRUE(file.DocumentStream().Ok());
        EXPECT_TRUE(file.Close());
        EXPECT_FALSE(file.IsOpen());
    }

    IStorage* storage = nullptr;
    ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &storage), S_OK);
    STATSTG stat = {};
    // With STATFLAG_NONAME no name is allocated. The enumeration below does allocate names, and
    // each has to go back through CoTaskMemFree.
    ASSERT_EQ(storage->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_TRUE(IsEqualCLSID(stat.clsid, kPowerPoint97ClassId));

    // A set, because the storage need not list its streams in the order they were created.
    std::set<std::wstring> names;
    IEnumSTATSTG* elements = nullptr;
    ASSERT_EQ(storage->EnumElements(0, nullptr, 0, &elements), S_OK);
    STATSTG element;
    while (elements->Next(1, &element, nullptr) == S_OK) {
        EXPECT_EQ(element.type, static_cast<DWORD>(STGTY_STREAM));
        names.insert(element.pwcsName);
        CoTaskMemFree(element.pwcsName);
    }
    elements->Release();
    EXPECT_EQ(names, (std::set<std::wstring>{PptCompoundFile::kStreamNames[0], PptCompoundFile::kStreamNames[1],
                                             PptCompoundFile::kStreamNames[2]}));

    EXPECT_EQ(ReadStream(storage, PptCompoundFile::kStreamNames[PptCompoundFile::kSummaryStream]),
              ReadFileByteVector(TestDataPath(L"summary_information.bin")));
    const Bytes document = ReadStream(storage, PptCompoundFile::kStreamNames[PptCompoundFile::kDocumentStream]);
    ASSERT_GE(document.size(), 24u);
    // One container over the whole stream, the drawing group just after its atom.
    EXPECT_EQ(document[4] | document[5] << 8, static_cast<int>(document.size()) - 8);
    // The type sits 2 bytes into a header. The group starts at 20 and takes 116 bytes, so the
    // drawing container that stood at 20 is now at 136.
    EXPECT_EQ(document[22] | document[23] << 8, kPptDrawingGroupRecord);
    EXPECT_EQ(document[20 + 116 + 2] | document[20 + 116 + 3] << 8, kEscherDrawingContainer);
    EXPECT_EQ(ReadStream(storage, PptCompoundFile::kStreamNames[PptCompoundFile::kCurrentUserStream]),
              Bytes(std::begin("Current User"), std::end("Current User") - 1));
    storage->Release();
}

// Opens the property set fmtid of the docfile at path through the system's reader.
IPropertyStorage* OpenPropertySet(const std::wstring& path, REFFMTID fmtid, IStorage** storage)
{
    *storage = nullptr;
    if (FAILED(StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, storage)))
        return nullptr;
    // From here on the storage is open and belongs to the caller, even if the set turns out to be
    // missing and null is returned.
    IPropertySetStorage* sets = nullptr;
    IPropertyStorage* set = nullptr;
    if (SUCCEEDED((*storage)->QueryInterface(IID_IPropertySetStorage, reinterpret_cast<void**>(&sets)))) {
        // The result is not looked at because a failed Open leaves set null, and that is what the
        // caller checks.
        sets->Open(fmtid, STGM_READ | STGM_SHARE_EXCLUSIVE, &set);
        sets->Release();
    }
    return set;
}

PROPSPEC ById(PROPID id)
{
    PROPSPEC property = {};
    // The id shares a union with a name pointer, and ulKind tells which of the two counts.
    property.ulKind = PRSPEC_PROPID;
    property.propid = id;
    return property;
}

TEST_F(PptCompoundFileTest, SummaryStreamOpensThroughThePropertySetInterfaces)
{
    const std::wstring path = folder.File(L"summary.ppt");
    {
        PptCompoundFile file;
        ASSERT_TRUE(file.Create(path));
        EXPECT_TRUE(WritePptSummaryInformation(file.SummaryStream()));
        EXPECT_TRUE(file.Close());
    }
    // Wine's reader takes seconds of processor time to open a stream of two
    // sections whose first has no property (with one, it refuses the stream).
    IStorage* storage = nullptr;
    IPropertyStorage* summary = OpenPropertySet(path, kFormatIdDocSummaryInformation, &storage);
    ASSERT_NE(summary, nullptr);
    // The document-summary section carries no property.
    PROPSPEC specs[] = {ById(2), ById(3), ById(0x1000)};
    PROPVARIANT values[3];
    for (PROPVARIANT& value : values)
        PropVariantInit(&value);
    // S_FALSE means that the call worked but found none of the properties. The values are then
    // VT_EMPTY and own no memory, so nothing is freed.
    EXPECT_EQ(summary->ReadMultiple(3, specs, values), S_FALSE);
    for (const PROPVARIANT& value : values)
        EXPECT_EQ(value.vt, VT_EMPTY);
    STATPROPSETSTG stat = {};
    ASSERT_EQ(summary->Stat(&stat), S_OK);
    EXPECT_TRUE(IsEqualGUID(stat.fmtid, kFormatIdDocSummaryInformation));
    summary->Release();
    storage->Release();
}

// The system's reader finds only a stream's first section, so the
// user-defined section is checked on its own here.
TEST_F(PptCompoundFileTest, UserDefinedSectionReadsBackThroughThePropertySetInterfaces)
{
    const std::wstring path = folder.File(L"user.ppt");
    {
        PptCompoundFile file;
        ASSERT_TRUE(file.Create(path));
        PptPropertySection user(kFormatIdUserDefinedProperties);
        // A property's data starts with its type in 4 little-endian bytes. Here that is 2 (VT_I2),
        // followed by 0x04E4, which is code page 1252. Id 1 is the place where a property set
        // keeps its code page.
        const uint8_t codePage[8] = {0x02, 0x00, 0x00, 0x00, 0xE4, 0x04, 0x00, 0x00};
        user.AddProperty(1, codePage, sizeof codePage);
        // Type 65 (VT_BLOB), then the length 4, then the four bytes themselves. The length belongs
        // to the data passed in, so sizeof gives 12.
        const uint8_t blob[12] = {65, 0, 0, 0, 4, 0, 0, 0, 0xDE, 0xAD, 0xBE, 0xEF};
        user.AddProperty(2, blob, sizeof blob);
        const uint8_t number[8] = {3, 0, 0, 0, 0x78, 0x56, 0x34, 0x12};  // VT_I4
        user.AddProperty(5, number, sizeof number);
        PptPropertyDictionary names;
        // The dictionary ties names to property ids, so 2 and 5 have to match the ids used above.
        names.SetName(2, L"_PID_GUID");
        names.SetName(5, L"Count");
        user.AddDictionary(names);
        PptPropertyStorage set(file.SummaryStream());
        set.AddSection(user);
        EXPECT_TRUE(set.Write());
        EXPECT_TRUE(file.Close());
    }
    IStorage* storage = nullptr;
    IPropertyStorage* user = OpenPropertySet(path, kFormatIdUserDefinedProperties, &storage);
    ASSERT_NE(user, nullptr);

    // Names are not compared here: this reader decodes the dictionary before
    // it has seen the code page; the golden bytes and the olefile check pin them.
    PROPSPEC specs[2] = {ById(2), ById(5)};
    PROPVARIANT values[2];
    for (PROPVARIANT& value : values)
        PropVariantInit(&value);
    ASSERT_EQ(user->ReadMultiple(2, specs, values), S_OK);
    // The type is asserted before the union is read, because blob has no meaning under another vt.
    ASSERT_EQ(values[0].vt, VT_BLOB);
    ASSERT_EQ(values[0].blob.cbSize, 4u);
    EXPECT_EQ(Bytes(values[0].blob.pBlobData, values[0].blob.pBlobData + 4), (Bytes{0xDE, 0xAD, 0xBE, 0xEF}));
    ASSERT_EQ(values[1].vt, VT_I4);
    EXPECT_EQ(values[1].lVal, 0x12345678);
    // ReadMultiple allocated the blob's bytes, and this call frees them.
    FreePropVariantArray(2, values);

    STATPROPSETSTG stat = {};
    ASSERT_EQ(user->Stat(&stat), S_OK);
    EXPECT_TRUE(IsEqualGUID(stat.fmtid, kFormatIdUserDefinedProperties));
    user->Release();
    storage->Release();
}

TEST_F(PptCompoundFileTest, ReplacesAnExistingFile)
{
    const std::wstring path = folder.File(L"again.ppt");
    // Each run writes its own number. Finding just 1, 0, 0, 0 afterwards shows that the second
    // file took the place of the first and was not appended to it.
    for (int run = 0; run < 2; ++run) {
        PptCompoundFile file;
        ASSERT_TRUE(file.Create(path)) << run;
        file.DocumentStream().WriteU32(static_cast<uint32_t>(run));
        EXPECT_TRUE(file.Close());
    }
    IStorage* storage = nullptr;
    ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &storage), S_OK);
    EXPECT_EQ(ReadStream(storage, PptCompoundFile::kStreamNames[0]), (Bytes{1, 0, 0, 0}));
    storage->Release();
}

TEST_F(PptCompoundFileTest, ADocfileThatCannotBeCreatedIsReported)
{
    // Neither of the two folders is created, so the path already fails above the file name.
    const std::wstring path = folder.File(L"missing\\deeper\\report.ppt");
    PptCompoundFile file;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(file.Create(path));
    const std::string message = testing::internal::GetCapturedStderr();
    // The system's reason, not the storage library's bare "call failed".
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND), file.LastResult());
    // The message carries the path in the ANSI code page, so the expected text is converted the
    // same way.
    EXPECT_EQ(message, "Error (" + std::to_string(static_cast<int>(file.LastResult())) +
                           ") opening docfile: " + Ansi(path) + "\n");
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);

    // A folder in the file's place is left as it was.
    const std::wstring taken = folder.File(L"taken.ppt");
    ASSERT_TRUE(CreateDirectoryW(taken.c_str(), nullptr));
    testing::internal::CaptureStderr();
    // The same object is used again, so a failed Create has to leave it ready for another.
    EXPECT_FALSE(file.Create(taken));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED), file.LastResult());
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(taken.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(PptCompoundFileTest, StreamsThatCannotBeCreatedAreReported)
{
    // -2147287032 is 0x80030008, STG_E_INSUFFICIENTMEMORY, printed as a signed number. The
    // messages stand in the order of kStreamNames, so one index picks both the stream and its
    // text.
    const char* const messages[] = {
        "Error (-2147287032) opening PowerPoint Document Stream.\n",
        "Error (-2147287032) opening Current User Stream.\n",
        "Error (-2147287032) opening PowerPoint Document Summary Info.\n",
    };
    for (int failing = 0; failing < PptCompoundFile::kStreamCount; ++failing) {
        FakeStorage storage(failing);
        {
            // The file goes out of scope before the references are counted, so its destructor has
            // run by then.
            PptCompoundFile file;
            testing::internal::CaptureStderr();
            EXPECT_FALSE(file.Attach(&storage, L"C:\\x.ppt")) << failing;
            EXPECT_EQ(testing::internal::GetCapturedStderr(), messages[failing]);
            EXPECT_EQ(file.LastResult(), STG_E_INSUFFICIENTMEMORY);
            EXPECT_FALSE(file.IsOpen());
        }
        EXPECT_EQ(storage.references, 1) << failing;
        // This holds even when the first stream fails, so the class id is set before any stream is
        // asked for.
        EXPECT_TRUE(IsEqualCLSID(storage.classId, kPowerPoint97ClassId));
        // Streams are asked for one after another and the first failure ends it: with failing = 1
        // there are two calls.
        ASSERT_EQ(storage.modes.size(), static_cast<size_t>(failing + 1));
        // 0x1012 is STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE.
        for (DWORD mode : storage.modes)
            EXPECT_EQ(mode, 0x1012u);
    }
}

TEST_F(PptCompoundFileTest, AClassIdThatCannotBeSetIsReported)
{
    // With -1 no stream fails, which leaves SetClass as the one source of the error.
    FakeStorage storage(-1);
    storage.setClassResult = STG_E_ACCESSDENIED;
    PptCompoundFile file;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(file.Attach(&storage, L"C:\\x.ppt"));
    // -2147287035 is 0x80030005, STG_E_ACCESSDENIED. The text is the one for the docfile, with its
    // path, not one of the stream messages.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error (-2147287035) opening docfile: C:\\x.ppt\n");
    // No stream is asked for once the class id has failed.
    EXPECT_TRUE(storage.modes.empty());
    // The file is still alive at this point, so a failed Attach keeps no reference for its
    // destructor to release.
    EXPECT_EQ(storage.references, 1);
}

} // namespace
