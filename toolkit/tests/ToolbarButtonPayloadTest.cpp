// Buttons as clipboard and drag payloads: the process's own format, round
// trips through a data source and through the clipboard, and payloads that
// name another class or are cut short or carry more than one button.

#include "ToolbarButtonSupport.h"

#include "toolkit/commandbars/ZYSPToolbarMenuButton.h"
#include "toolkit/docking/ZYSPNames.h"

#include "classlib/MemFile.h"
#include "classlib/OleDataObject.h"
#include "classlib/OleDataSource.h"
#include "classlib/tests/OleTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// Serializable and creatable, but no button: a payload naming it must not
// make one.
class CNotAButton : public CObject {
    DECLARE_SERIAL(CNotAButton)
public:
    CNotAButton() { ++s_created; }
    void Serialize(CArchive&) override {}
    static int s_created;
};
int CNotAButton::s_created = 0;
IMPLEMENT_SERIAL(CNotAButton, CObject, 1)

// A button that its bar never stores, such as the menu bar's window buttons.
class CUnstorableTestButton : public CZYSPToolbarButton {
    DECLARE_SERIAL(CUnstorableTestButton)
public:
    BOOL CanBeStored() const override { return FALSE; }
};
IMPLEMENT_SERIAL(CUnstorableTestButton, CZYSPToolbarButton, VERSIONABLE_SCHEMA | 1)

namespace {

using Bytes = std::string;

const char kFormatOutVariable[] = "ZYSP_BUTTON_FORMAT_OUT";

// The class, then the record, as PutOnDataSource writes them.
Bytes PayloadOf(const CRuntimeClass* named, CZYSPToolbarButton& button)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteClass(named);
        button.Serialize(ar);
        ar.Close();
    }
    const size_t size = static_cast<size_t>(file.GetLength());
    BYTE* data = file.Detach();
    Bytes bytes(reinterpret_cast<const char*>(data), size);
    free(data);
    return bytes;
}

void FillSample(CColorTestButton& button)
{
    button.m_nID = 0x8011;
    button.m_nStyle = TBBS_CHECKBOX | TBBS_CHECKED;
    button.m_bUserButton = TRUE;
    button.m_bLocked = TRUE;
    button.SetImage(4);
    button.m_strText = L"&Colour";
    button.m_bText = TRUE;
    button.m_color = RGB(9, 8, 7);
}

void ExpectSameButton(const CZYSPToolbarButton& expected, const CZYSPToolbarButton* actual)
{
    ASSERT_NE(nullptr, actual);
    EXPECT_EQ(expected.GetRuntimeClass(), actual->GetRuntimeClass());
    EXPECT_EQ(expected.m_nID, actual->m_nID);
    EXPECT_EQ(expected.m_nStyle, actual->m_nStyle);
    EXPECT_EQ(expected.m_bUserButton, actual->m_bUserButton);
    EXPECT_EQ(expected.GetImage(), actual->GetImage());
    EXPECT_EQ(expected.m_strText, actual->m_strText);
    EXPECT_EQ(expected.m_bText, actual->m_bText);
    EXPECT_EQ(expected.m_bImage, actual->m_bImage);
    EXPECT_EQ(expected.m_bDragFromCollection, actual->m_bDragFromCollection);
}

class ButtonPayloadTest : public OleTest {
protected:
    void SetUp() override
    {
        OleTest::SetUp();
        GetCommandManager()->ClearAllImages();
        CNotAButton::s_created = 0;
    }
    void TearDown() override
    {
        GetCommandManager()->ClearAllImages();
        OleTest::TearDown();
    }

    // A button read back from a source offering bytes in the button format.
    static CZYSPToolbarButton* ReadBack(const Bytes& payload)
    {
        std::unique_ptr<COleDataSource> source(new COleDataSource);
        source->CacheGlobalData(CZYSPToolbarButton::GetClipboardFormat(), GlobalFromBytes(payload));
        return ReadBack(*source);
    }
    static CZYSPToolbarButton* ReadBack(COleDataSource& source)
    {
        COleDataObject dataObject;
        dataObject.Attach(static_cast<IDataObject*>(source.GetInterface(&IID_IDataObject)), FALSE);
        return CZYSPToolbarButton::CreateFromDataObject(&dataObject);
    }
};

} // namespace

TEST(ButtonPayloadFormat, NameCarriesTheProcessId)
{
    const CLIPFORMAT format = CZYSPToolbarButton::GetClipboardFormat();
    ASSERT_NE(0, format);
    EXPECT_EQ(format, CZYSPToolbarButton::GetClipboardFormat());
    wchar_t name[80] = {};
    ASSERT_GT(GetClipboardFormatNameW(format, name, 80), 0);
    CString expected;
    expected.Format(L"ZYSToolbarButton%lx", static_cast<unsigned long>(GetCurrentProcessId()));
    EXPECT_EQ(expected, CString(name));
    EXPECT_EQ(expected, zyspButtonClipboardFormat);

    if (const char* out = getenv(kFormatOutVariable)) {
        std::ofstream file(out);
        file << CStringA(name).GetString() << '\n' << format << '\n';
    }
}

TEST(ButtonPayloadFormat, AnotherInstanceRegistersAnotherFormat)
{
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    wchar_t outPath[MAX_PATH] = {};
    GetTempFileNameW(folder, L"zbf", 0, outPath);
    ASSERT_TRUE(SetEnvironmentVariableW(CString(kFormatOutVariable), outPath));
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command =
        std::wstring(L"\"") + self + L"\" --gtest_filter=ButtonPayloadFormat.NameCarriesTheProcessId";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    const BOOL started =
        CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
    SetEnvironmentVariableW(CString(kFormatOutVariable), nullptr);
    ASSERT_TRUE(started);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process.hProcess, 120000));
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_EQ(0u, exitCode);

    std::ifstream file(outPath);
    std::string childName;
    unsigned childFormat = 0;
    ASSERT_TRUE(file >> childName >> childFormat);
    file.close();
    DeleteFileW(outPath);
    const CLIPFORMAT own = CZYSPToolbarButton::GetClipboardFormat();
    EXPECT_NE(std::string(CStringA(zyspButtonClipboardFormat).GetString()), childName);
    EXPECT_EQ(0u, childName.rfind("ZYSToolbarButton", 0));
    EXPECT_NE(own, childFormat);
}

TEST_F(ButtonPayloadTest, ButtonComesBackOfItsOwnClass)
{
    CColorTestButton derived;
    FillSample(derived);
    CZYSPToolbarButton plain(0x8012, 2, L"Plain", FALSE, TRUE);
    plain.m_bDragFromCollection = TRUE;   // a drag from a customise list carries the flag

    for (CZYSPToolbarButton* original : {static_cast<CZYSPToolbarButton*>(&derived), &plain}) {
        std::unique_ptr<COleDataSource> source(new COleDataSource);
        ASSERT_TRUE(original->PutOnDataSource(source.get()));
        std::unique_ptr<CZYSPToolbarButton> copy(ReadBack(*source));
        ExpectSameButton(*original, copy.get());
        if (auto* color = DYNAMIC_DOWNCAST(CColorTestButton, copy.get()))
            EXPECT_EQ(RGB(9, 8, 7), color->m_color);
    }
}

TEST_F(ButtonPayloadTest, PayloadIsTheClassAndTheRecord)
{
    CColorTestButton button;
    FillSample(button);
    std::unique_ptr<COleDataSource> source(new COleDataSource);
    ASSERT_TRUE(button.PutOnDataSource(source.get()));
    COleDataObject dataObject;
    dataObject.Attach(static_cast<IDataObject*>(source->GetInterface(&IID_IDataObject)), FALSE);
    FORMATETC format = {CZYSPToolbarButton::GetClipboardFormat(), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    EXPECT_TRUE(dataObject.IsDataAvailable(format.cfFormat, &format));
    EXPECT_EQ(PayloadOf(RUNTIME_CLASS(CColorTestButton), button),
              TakeGlobal(dataObject.GetGlobalData(format.cfFormat, &format)));
}

TEST_F(ButtonPayloadTest, UnstorableButtonOffersNothing)
{
    CUnstorableTestButton button;
    std::unique_ptr<COleDataSource> source(new COleDataSource);
    EXPECT_TRUE(button.PutOnDataSource(source.get()));
    COleDataObject dataObject;
    dataObject.Attach(static_cast<IDataObject*>(source->GetInterface(&IID_IDataObject)), FALSE);
    EXPECT_FALSE(dataObject.IsDataAvailable(CZYSPToolbarButton::GetClipboardFormat()));
    EXPECT_EQ(nullptr, CZYSPToolbarButton::CreateFromDataObject(&dataObject));
}

TEST_F(ButtonPayloadTest, PayloadNamingAnotherClassCreatesNothing)
{
    CZYSPToolbarButton button(0x8013, 1, L"Open", FALSE, TRUE);
    EXPECT_EQ(nullptr, ReadBack(PayloadOf(RUNTIME_CLASS(CNotAButton), button)));
    EXPECT_EQ(0, CNotAButton::s_created);

    // A name that no class has, and a class that is not stored in archives
    // (both names are as long as the button's).
    const Bytes payload = PayloadOf(RUNTIME_CLASS(CZYSPToolbarButton), button);
    ASSERT_EQ("CZYSPToolbarButton", payload.substr(6, 18));
    EXPECT_EQ(nullptr, ReadBack(payload.substr(0, 6) + "XZYSPToolbarButton" + payload.substr(24)));
    EXPECT_EQ(nullptr, ReadBack(payload.substr(0, 6) + "CZYSPVisualManager" + payload.substr(24)));
}

TEST_F(ButtonPayloadTest, TruncatedPayloadGivesNull)
{
    CColorTestButton button;
    FillSample(button);
    const Bytes whole = PayloadOf(RUNTIME_CLASS(CColorTestButton), button);
    std::unique_ptr<CZYSPToolbarButton> complete(ReadBack(whole));
    ASSERT_NE(nullptr, complete);
    for (size_t length = 0; length < whole.size(); ++length)
        EXPECT_EQ(nullptr, ReadBack(whole.substr(0, length))) << length << " of " << whole.size() << " bytes";
}

TEST_F(ButtonPayloadTest, OversizedPayloadGivesNull)
{
    CZYSPToolbarButton button(0x8014, 1, L"Cut", FALSE, TRUE);
    const Bytes whole = PayloadOf(RUNTIME_CLASS(CZYSPToolbarButton), button);

    // A second record after the first is not one button.
    EXPECT_EQ(nullptr, ReadBack(whole + whole.substr(24)));
    EXPECT_EQ(nullptr, ReadBack(whole + "\x01"));
    // Beyond any button's size, whatever it holds.
    EXPECT_EQ(nullptr, ReadBack(whole + Bytes(1024 * 1024, '\0')));
    // Zero padding that a global block may carry is no data.
    std::unique_ptr<CZYSPToolbarButton> padded(ReadBack(whole + Bytes(16, '\0')));
    ExpectSameButton(button, padded.get());
}

// Found by reading mutated copies of the toolkit's own payloads back: a menu
// button whose sub-items name one sub-item twice was made with both entries,
// and deleting it freed that sub-item twice.
TEST_F(ButtonPayloadTest, AMenuButtonListingOneSubItemTwiceGivesNull)
{
    CZYSPToolbarMenuButton menu(0x8015, nullptr, -1, L"&More");
    menu.AddSubItem(new CZYSPToolbarMenuButton(0x8016, nullptr, -1, L"&One"));
    auto* second = new CZYSPToolbarMenuButton(0x8017, nullptr, -1, L"&Two");
    menu.AddSubItem(second);
    const Bytes whole = PayloadOf(RUNTIME_CLASS(CZYSPToolbarMenuButton), menu);
    std::unique_ptr<CZYSPToolbarButton> complete(ReadBack(whole));
    ASSERT_NE(nullptr, complete);

    // The second sub-item's fields, after its class tag: the tag and the
    // fields become a tag naming the first sub-item (object 2, after the
    // class at 1).
    const Bytes fields = PayloadOf(RUNTIME_CLASS(CZYSPToolbarMenuButton), *second).substr(6 + 22);
    const size_t at = whole.find(fields);
    ASSERT_NE(Bytes::npos, at);
    ASSERT_EQ(Bytes("\x01\x80", 2), whole.substr(at - 2, 2));
    const Bytes twice = whole.substr(0, at - 2) + Bytes("\x02\x00", 2) + whole.substr(at + fields.size());
    EXPECT_EQ(nullptr, ReadBack(twice));
}

TEST_F(ButtonPayloadTest, SourceWithoutTheFormatGivesNull)
{
    std::unique_ptr<COleDataSource> source(new COleDataSource);
    source->CacheGlobalData(CF_TEXT, GlobalFromBytes("CZYSPToolbarButton"));
    EXPECT_EQ(nullptr, ReadBack(*source));
}

TEST_F(ButtonPayloadTest, ButtonTravelsThroughTheClipboard)
{
    CColorTestButton button;
    FillSample(button);
    auto* source = new COleDataSource;   // the clipboard owns it once set
    ASSERT_TRUE(button.PutOnDataSource(source));
    source->SetClipboard();
    {
        COleDataObject dataObject;
        ASSERT_TRUE(dataObject.AttachClipboard());
        std::unique_ptr<CZYSPToolbarButton> copy(CZYSPToolbarButton::CreateFromDataObject(&dataObject));
        ExpectSameButton(button, copy.get());
    }
    OleSetClipboard(nullptr);
}
