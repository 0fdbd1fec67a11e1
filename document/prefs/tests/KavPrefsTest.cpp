/*
 * Runs CKavPrefs against the real registry and, for the template scan, against real files in
 * temporary folders. The fixture gives each test its own key path and raw access to the values
 * below it. Some tests save through CKavPrefs and inspect the raw bytes, others plant raw values
 * and load them, so that a mistake made alike in Load and Save does not cancel out; one test
 * covers the full round trip. The key is created only by a test that writes, which leaves the
 * first run without a key testable.
 */
#include "document/prefs/KavPrefs.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

// A key of its own under HKCU for each test, removed afterwards.
class KavPrefsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The counter separates the tests of one run, the process id separates runs going on at
        // the same time. The path ends with a backslash, as kRegistryKey does.
        static int serial = 0;
        path_ = L"Software\\QuilletTests\\Prefs-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(++serial) + L"\\";
    }
    // Takes the sub-keys along, among them the template list. When a test created no key the call
    // fails and the result is ignored.
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, KeyName(L"").c_str()); }

    // The registry functions called here get the path without a trailing separator, so both the
    // one of path_ and the one of a sub such as "KVN_Templates\\" are removed.
    std::wstring KeyName(const std::wstring& sub) const
    {
        std::wstring name = path_ + sub;
        while (!name.empty() && name.back() == L'\\')
            name.pop_back();
        return name;
    }
    // Opens the key when it already exists, so Put can be called repeatedly for one key. The
    // caller closes the handle. The check is an EXPECT because ASSERT needs a function returning
    // void.
    HKEY CreateKey(const std::wstring& sub = L"")
    {
        HKEY key = nullptr;
        EXPECT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, KeyName(sub).c_str(), 0, nullptr, 0,
                                                 KEY_ALL_ACCESS, nullptr, &key, nullptr));
        return key;
    }
    // Type, data and size are taken as given and need not agree, which lets tests store malformed
    // values.
    void Put(const wchar_t* name, DWORD type, const void* data, DWORD size, const std::wstring& sub = L"")
    {
        HKEY key = CreateKey(sub);
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size));
        RegCloseKey(key);
    }
    void PutNumber(const wchar_t* name, DWORD value) { Put(name, REG_DWORD, &value, sizeof value); }
    void PutText(const wchar_t* name, const std::wstring& text, const std::wstring& sub = L"")
    {
        // The same form as WriteText produces, terminator included.
        Put(name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)), sub);
    }
    // Type and raw bytes of a stored value; type 0 when it is missing.
    std::pair<DWORD, std::vector<BYTE>> Get(const wchar_t* name, const std::wstring& sub = L"") const
    {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, KeyName(sub).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return {0, {}};
        DWORD type = 0, size = 0;
        std::vector<BYTE> bytes;
        // The first query asks for type and size only, the second fetches the bytes into a buffer
        // of that size.
        if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
            bytes.resize(size);
            RegQueryValueExW(key, name, nullptr, &type, bytes.data(), &size);
        } else {
            // Keeps the answer for a missing value at 0, whatever the failed query left in type.
            type = 0;
        }
        RegCloseKey(key);
        return {type, bytes};
    }
    // The bytes in memory order, low byte first on Windows: 77 gives 4D 00 00 00.
    static std::vector<BYTE> Bytes(DWORD value)
    {
        const BYTE* p = reinterpret_cast<const BYTE*>(&value);
        return {p, p + sizeof value};
    }
    // Includes the terminator, so a comparison also proves that Save stored it; an empty text
    // gives two zero bytes.
    static std::vector<BYTE> Bytes(const std::wstring& text)
    {
        const BYTE* p = reinterpret_cast<const BYTE*>(text.c_str());
        return {p, p + (text.size() + 1) * sizeof(wchar_t)};
    }

    std::wstring path_;
};

// The cache size is written out instead of taken from kDefaultImageCacheKb, so a change of that
// constant shows up here. EXPECT is used throughout, so one run reports every field that differs.
void ExpectDefaults(const CKavPrefs& prefs)
{
    EXPECT_TRUE(prefs.showReportProperties);
    EXPECT_FALSE(prefs.showAllWatermarks);
    EXPECT_EQ(32768, prefs.imageCacheKb);
    EXPECT_EQ(CKavPrefs::kStartDialog, prefs.startUpMode);
    EXPECT_EQ(CKavPrefs::kExportPdf, prefs.defaultExportFormat);
    EXPECT_TRUE(prefs.wysiwygFontList);
    EXPECT_EQ(20, prefs.galleryLeft);
    EXPECT_EQ(40, prefs.galleryTop);
    EXPECT_EQ(200, prefs.galleryRight);
    EXPECT_EQ(240, prefs.galleryBottom);
    EXPECT_EQ(0, prefs.galleryDockSide);
    EXPECT_FALSE(prefs.galleryFloating);
    EXPECT_EQ(L"", prefs.GetGalleryFolder());
    EXPECT_EQ(L"", prefs.GetImageFolder());
    EXPECT_EQ(L"", prefs.GetLastFile());
    EXPECT_EQ(L"Templates\\default.kvn", prefs.GetDefaultTemplate());
}

TEST_F(KavPrefsTest, FirstRunWithoutKeyKeepsDefaults)
{
    // The folder need not exist, as the constructor only joins texts.
    CKavPrefs prefs(L"C:\\Program\\");
    prefs.Load(path_);
    ExpectDefaults(prefs);
    EXPECT_EQ(L"C:\\Program\\Templates\\", prefs.GetProgramTemplateFolder());
    EXPECT_EQ(L"C:\\Program\\Templates\\", prefs.GetTemplateFolder());
    // Type 0 means that the value is missing.
    EXPECT_EQ(0u, Get(L"ImageCache").first);   // loading creates nothing
}

TEST_F(KavPrefsTest, ProgramFolderIsTheExecutablesFolder)
{
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring folder = exe;
    // Keeps the last backslash, so C:\\x\\test.exe leaves C:\\x\\, the form the constructor builds
    // on.
    folder.erase(folder.find_last_of(L'\\') + 1);
    EXPECT_EQ(folder + L"Templates\\", CKavPrefs().GetProgramTemplateFolder());
}

TEST_F(KavPrefsTest, SaveWritesEveryValueWithItsType)
{
    CKavPrefs prefs(L"C:\\Program\\");
    // The values from here on differ from the defaults, except for the empty image folder, so a
    // field that Save took from elsewhere would show.
    prefs.imageCacheKb = 65536;
    prefs.showReportProperties = false;
    prefs.showAllWatermarks = true;
    prefs.startUpMode = 2;
    prefs.defaultExportFormat = CKavPrefs::kExportHtml;
    prefs.wysiwygFontList = false;
    prefs.galleryLeft = -5;
    prefs.galleryTop = 6;
    prefs.galleryRight = 700;
    prefs.galleryBottom = 800;
    prefs.galleryDockSide = 3;
    prefs.galleryFloating = true;
    prefs.SetDefaultTemplate(L"D:\\t\\my.kvn");
    // Cyrillic letters check that text is stored as wide characters. Each hex escape ends at the
    // next backslash or at the dot, neither of which is a hex digit.
    prefs.SetLastFile(L"C:\\Reports\\\x0416\x0443\x0440.kvd");
    prefs.SetGalleryFolder(L"C:\\Pictures");
    prefs.SetImageFolder(L"");
    prefs.Save(path_);

    // The rows are compared as raw bytes. UsingTempl and TemplFileName have no setter and are
    // fixed texts and numbers of Save. The position -5 is expected as the same 32 bits, FFFFFFFB.
    const struct {
        const wchar_t* name;
        DWORD type;
        std::vector<BYTE> bytes;
    } expected[] = {
        {L"UsingTempl", REG_DWORD, Bytes(77)},
        {L"ImageCache", REG_DWORD, Bytes(65536)},
        {L"ShowExpDlg", REG_DWORD, Bytes(0)},
        {L"UseWYSIWYGFonts", REG_DWORD, Bytes(0)},
        {L"ShowAllWatermarks", REG_DWORD, Bytes(1)},
        {L"StartUpMode", REG_DWORD, Bytes(2)},
        {L"PictureCollectionDockSide", REG_DWORD, Bytes(3)},
        {L"PictureCollectionFloating", REG_DWORD, Bytes(1)},
        {L"PictureCollectionLeft", REG_DWORD, Bytes(static_cast<DWORD>(-5))},
        {L"PictureCollectionTop", REG_DWORD, Bytes(6)},
        {L"PictureCollectionRight", REG_DWORD, Bytes(700)},
        {L"PictureCollectionBottom", REG_DWORD, Bytes(800)},
        {L"DefaultFile", REG_SZ, Bytes(L"D:\\t\\my.kvn")},
        {L"LastFile", REG_SZ, Bytes(L"C:\\Reports\\\x0416\x0443\x0440.kvd")},
        {L"TemplFileName", REG_SZ, Bytes(L"Custom string pref")},
        {L"AddFolderPath", REG_SZ, Bytes(L"C:\\Pictures")},
        {L"AddPicturePath", REG_SZ, Bytes(L"")},
        {L"DefExportFormat", REG_DWORD, Bytes(32)},
    };
    for (const auto& row : expected) {
        SCOPED_TRACE(row.name);
        // For a missing value type is 0 and bytes is empty, so both checks fail under the name
        // given by the trace.
        const auto [type, bytes] = Get(row.name);
        EXPECT_EQ(row.type, type);
        EXPECT_EQ(row.bytes, bytes);
    }
}

TEST_F(KavPrefsTest, SavedValuesLoadBackAndTemplateFolderIsNotStored)
{
    CKavPrefs saved(L"C:\\Program\\");
    saved.imageCacheKb = 65536;
    saved.showReportProperties = false;
    saved.showAllWatermarks = true;
    saved.startUpMode = 0;
    saved.defaultExportFormat = CKavPrefs::kExportPowerPoint;
    saved.wysiwygFontList = false;
    // Five different numbers, so two value names exchanged between Load and Save would show.
    saved.galleryLeft = 1;
    saved.galleryTop = 2;
    saved.galleryRight = 3;
    saved.galleryBottom = 4;
    saved.galleryDockSide = 5;
    saved.galleryFloating = true;
    saved.SetDefaultTemplate(L"x.kvn");
    saved.SetLastFile(L"C:\\\x65e5\x672c\\a.kvd");
    saved.SetGalleryFolder(L"G");
    saved.SetImageFolder(L"I");
    // Set only to show that it does not come back: the loaded object below still has the folder
    // from its constructor.
    saved.SetTemplateFolder(L"C:\\Elsewhere\\");
    saved.Save(path_);

    CKavPrefs loaded(L"C:\\Program\\");
    loaded.Load(path_);
    EXPECT_EQ(65536, loaded.imageCacheKb);
    EXPECT_FALSE(loaded.showReportProperties);
    EXPECT_TRUE(loaded.showAllWatermarks);
    EXPECT_EQ(0, loaded.startUpMode);
    EXPECT_EQ(CKavPrefs::kExportPowerPoint, loaded.defaultExportFormat);
    EXPECT_FALSE(loaded.wysiwygFontList);
    EXPECT_EQ(1, loaded.galleryLeft);
    EXPECT_EQ(2, loaded.galleryTop);
    EXPECT_EQ(3, loaded.galleryRight);
    EXPECT_EQ(4, loaded.galleryBottom);
    EXPECT_EQ(5, loaded.galleryDockSide);
    EXPECT_TRUE(loaded.galleryFloating);
    EXPECT_EQ(L"x.kvn", loaded.GetDefaultTemplate());
    EXPECT_EQ(L"C:\\\x65e5\x672c\\a.kvd", loaded.GetLastFile());
    EXPECT_EQ(L"G", loaded.GetGalleryFolder());
    EXPECT_EQ(L"I", loaded.GetImageFolder());
    EXPECT_EQ(L"C:\\Program\\Templates\\", loaded.GetTemplateFolder());
}

TEST_F(KavPrefsTest, NonZeroFlagsReadAsTrueAndAreWrittenBackAsOne)
{
    PutNumber(L"ShowExpDlg", 5);
    PutNumber(L"UseWYSIWYGFonts", 0);
    // Read as the number -1, which is not zero and therefore true.
    PutNumber(L"PictureCollectionFloating", 0xFFFFFFFF);
    // This number and the text on the next line differ from what Save writes, so the checks at the
    // end show that both are replaced.
    PutNumber(L"UsingTempl", 12);
    PutText(L"TemplFileName", L"something else");
    CKavPrefs prefs(L"C:\\Program\\");
    prefs.Load(path_);
    EXPECT_TRUE(prefs.showReportProperties);
    EXPECT_FALSE(prefs.wysiwygFontList);
    EXPECT_TRUE(prefs.galleryFloating);
    prefs.Save(path_);
    EXPECT_EQ(Bytes(1), Get(L"ShowExpDlg").second);
    EXPECT_EQ(Bytes(1), Get(L"PictureCollectionFloating").second);
    EXPECT_EQ(Bytes(77), Get(L"UsingTempl").second);
    EXPECT_EQ(Bytes(L"Custom string pref"), Get(L"TemplFileName").second);
}

TEST_F(KavPrefsTest, MalformedValuesKeepTheirDefaults)
{
    const WORD shortNumber = 7;
    const unsigned long long longNumber = 9;
    // With the terminator 4097 characters or 8194 bytes, two more than the 8192 the reader has
    // room for.
    const std::wstring tooLong(4096, L'x');
    // Six characters of two bytes, the terminator included; the text is not converted to a number.
    Put(L"ImageCache", REG_SZ, L"65536", 12);                   // text for a number
    Put(L"StartUpMode", REG_BINARY, &shortNumber, sizeof shortNumber);
    // Eight bytes do not fit the four-byte number, and the type differs too.
    Put(L"DefExportFormat", REG_QWORD, &longNumber, sizeof longNumber);
    Put(L"ShowExpDlg", REG_BINARY, &longNumber, 4);             // right size, wrong type
    PutNumber(L"DefaultFile", 3);                               // number for a text
    Put(L"LastFile", REG_SZ, tooLong.c_str(), static_cast<DWORD>((tooLong.size() + 1) * 2));
    // Five characters: a, zero, b, zero and the zero the compiler adds. Only REG_SZ is accepted,
    // so not even the first part is taken.
    Put(L"AddFolderPath", REG_MULTI_SZ, L"a\0b\0", 10);
    // Well-formed neighbours are still read.
    PutNumber(L"PictureCollectionTop", 99);
    // Three characters without a zero behind them; the end comes from the zeroed buffer in
    // ReadText.
    Put(L"AddPicturePath", REG_SZ, L"abc", 6);                  // stored without its terminator

    CKavPrefs prefs(L"C:\\Program\\");
    prefs.Load(path_);
    EXPECT_EQ(32768, prefs.imageCacheKb);
    EXPECT_EQ(CKavPrefs::kStartDialog, prefs.startUpMode);
    EXPECT_EQ(CKavPrefs::kExportPdf, prefs.defaultExportFormat);
    EXPECT_TRUE(prefs.showReportProperties);
    EXPECT_EQ(L"Templates\\default.kvn", prefs.GetDefaultTemplate());
    EXPECT_EQ(L"", prefs.GetLastFile());
    EXPECT_EQ(L"", prefs.GetGalleryFolder());
    EXPECT_EQ(99, prefs.galleryTop);
    EXPECT_EQ(L"abc", prefs.GetImageFolder());
}

TEST_F(KavPrefsTest, LongestTextThatFitsIsRead)
{
    // 4095 characters and the terminator are 8192 bytes and fill the buffer exactly; one character
    // more is the case refused in the previous test.
    const std::wstring longest(4095, L'y');
    PutText(L"LastFile", longest);
    CKavPrefs prefs(L"C:\\Program\\");
    prefs.Load(path_);
    EXPECT_EQ(longest, prefs.GetLastFile());
}

TEST_F(KavPrefsTest, TemplateListIsStoredRelativeToTheProgramTemplateFolder)
{
    CKavPrefs prefs(L"C:\\Program Files\\Quillet\\");
    // The second path differs from the program's folder in case and still counts as inside, with
    // the rest of its spelling kept. The last one shares the letters of "Templates" but goes on
    // with a dot instead of a backslash, so it is stored in full.
    const std::vector<std::wstring> list = {
        L"C:\\Program Files\\Quillet\\Templates\\travel.kvn",
        L"c:\\PROGRAM FILES\\quillet\\templates\\Sub\\Work.kvn",
        L"D:\\Other\\mine.kvn",
        L"C:\\Program Files\\Quillet\\Templates.kvn",
    };
    prefs.SaveTemplateList(list, path_);
    const wchar_t* stored[] = {L"travel.kvn", L"Sub\\Work.kvn", L"D:\\Other\\mine.kvn",
                               L"C:\\Program Files\\Quillet\\Templates.kvn"};
    for (int i = 0; i < 4; ++i) {
        const auto [type, bytes] = Get((L"KVN" + std::to_wstring(i)).c_str(), L"KVN_Templates\\");
        EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
        EXPECT_EQ(Bytes(stored[i]), bytes);
    }

    // The old entry has to vanish, since LoadTemplateList clears the list before reading.
    std::vector<std::wstring> loaded = {L"stale"};
    prefs.LoadTemplateList(loaded, path_);
    // Loading returns the relative paths as stored and does not put the folder in front again.
    EXPECT_EQ(std::vector<std::wstring>(std::begin(stored), std::end(stored)), loaded);
}

TEST_F(KavPrefsTest, SavingAShorterListDropsTheOldEntries)
{
    CKavPrefs prefs(L"C:\\P\\");
    prefs.SaveTemplateList({L"a.kvn", L"b.kvn", L"c.kvn"}, path_);
    // Without the removal of the old sub-key KVN1 and KVN2 would remain and be loaded behind
    // z.kvn.
    prefs.SaveTemplateList({L"z.kvn"}, path_);
    std::vector<std::wstring> loaded;
    prefs.LoadTemplateList(loaded, path_);
    EXPECT_EQ(std::vector<std::wstring>{L"z.kvn"}, loaded);
    EXPECT_EQ(0u, Get(L"KVN1", L"KVN_Templates\\").first);
}

TEST_F(KavPrefsTest, ListStopsAtTheFirstGapAndSkipsEmptyEntries)
{
    PutText(L"KVN0", L"one.kvn", L"KVN_Templates\\");
    PutText(L"KVN1", L"", L"KVN_Templates\\");
    PutText(L"KVN2", L"three.kvn", L"KVN_Templates\\");
    // Position 3 is missing, so the reading stops there and this entry is not reached. As other
    // entries were found, the folder is not scanned either.
    PutText(L"KVN4", L"five.kvn", L"KVN_Templates\\");
    CKavPrefs prefs(L"C:\\P\\");
    std::vector<std::wstring> loaded;
    prefs.LoadTemplateList(loaded, path_);
    EXPECT_EQ((std::vector<std::wstring>{L"one.kvn", L"three.kvn"}), loaded);
}

TEST_F(KavPrefsTest, EmptyOrGappedListFallsBackToTheInstalledTemplates)
{
    TempFolder program;
    const std::wstring templates = program.File(L"Templates\\");
    CreateDirectoryW(templates.c_str(), nullptr);
    CreateDirectoryW((templates + L"Sub").c_str(), nullptr);
    // a.KVN checks that case is ignored in the ending; notes.txt and x.kvnx must be left out. The
    // handles are closed at once because only the names matter.
    for (const wchar_t* name : {L"b.kvn", L"a.KVN", L"notes.txt", L"Sub\\c.kvn", L"x.kvnx"})
        CloseHandle(CreateFileW((templates + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    // The folder's own files come first, sorted by name, and those of Sub follow.
    const std::vector<std::wstring> installed = {templates + L"a.KVN", templates + L"b.kvn",
                                                 templates + L"Sub\\c.kvn"};
    CKavPrefs prefs(program.Path() + L"\\");

    std::vector<std::wstring> loaded;
    prefs.LoadTemplateList(loaded, path_);                    // no sub-key at all
    EXPECT_EQ(installed, loaded);

    // CreateKey hands over an open handle, which is closed here as only the key itself is wanted.
    RegCloseKey(CreateKey(L"KVN_Templates"));                 // an empty sub-key
    prefs.LoadTemplateList(loaded, path_);
    EXPECT_EQ(installed, loaded);

    // The reading ends at the missing KVN0, so this entry is not seen and the scan takes its
    // place.
    PutText(L"KVN1", L"second.kvn", L"KVN_Templates\\");       // position 0 missing
    prefs.LoadTemplateList(loaded, path_);
    EXPECT_EQ(installed, loaded);
}

TEST_F(KavPrefsTest, TemplateFilesOfSubfoldersOnlyWhenAsked)
{
    TempFolder program;
    const std::wstring folder = program.Path() + L"\\";
    CreateDirectoryW((folder + L"Sub").c_str(), nullptr);
    for (const wchar_t* name : {L"top.kvn", L"Sub\\inner.kvn"})
        CloseHandle(CreateFileW((folder + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));

    // CollectTemplateFiles appends, so an entry already in the list has to stay in front.
    std::vector<std::wstring> files{L"kept.kvn"};
    CollectTemplateFiles(folder, files, false);
    EXPECT_EQ((std::vector<std::wstring>{L"kept.kvn", folder + L"top.kvn"}), files);
    files.clear();
    CollectTemplateFiles(folder, files, true);
    // Files of the folder itself precede those of its subfolders: by name alone Sub\\inner.kvn
    // would come before top.kvn.
    EXPECT_EQ((std::vector<std::wstring>{folder + L"top.kvn", folder + L"Sub\\inner.kvn"}), files);
}

} // namespace
