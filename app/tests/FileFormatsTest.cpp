// The program's file formats, the folder scans by kind and the shell
// registration written at exit, checked without the registry.

#include "app/KavFileFormats.h"
#include "app/KavShellTypes.h"

#include "classlib/CommandLineInfo.h"

#include "base/images/ImageManager.h"
#include "testenv/support/TempFolder.h"
#include "testenv/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Walks the chain of entries in order and joins them with commas. A format without entries gives
// an empty text, and a null extension shows up as "(null)" instead of breaking the append.
std::string Extensions(const CZYFormatInfo& format)
{
    std::string text;
    for (const CZYExtensionInfo* entry = format.extensions; entry; entry = entry->next) {
        if (!text.empty())
            text += ",";
        text += entry->extension ? entry->extension : "(null)";
    }
    return text;
}

// One byte is enough, since the scans tested here go by name. ASSERT_TRUE needs a void function
// and leaves only this helper, not the calling test.
void MakeFile(const std::wstring& path)
{
    ASSERT_TRUE(WriteFileBytes(path, "x")) << std::string(path.begin(), path.end());
}

// Directory enumeration promises no order, so expected and found paths both pass through here
// before they are compared. The list is taken by value: the caller's own stays as it was.
std::vector<std::wstring> Sorted(std::vector<std::wstring> paths)
{
    std::sort(paths.begin(), paths.end());
    return paths;
}

// The raster library beside the test program, which the image manager
// loaded before the cases ran.
HMODULE RasterModule()
{
    const CImageManager& images = GetImageManager();
    return images.IsLibraryLoaded() ? images.GetLibrary().GetModule() : nullptr;
}

} // namespace

TEST(FileFormatsTest, TheProgramsNineFormatsComeFirstInDialogOrder)
{
    struct Row {
        int32_t kind;
        const wchar_t* name;
        const char* extensions;
        uint32_t typeCode;
        uint8_t canRead, canWrite;
        int32_t formatId;
    };
    // The order of the rows is part of the check: each is matched with the next node of the list,
    // and the kinds, single bits, do not rise with it.
    const Row rows[] = {
        {2048, L"Tessaform Quillet Document", "kvd", 0x6B766420, 1, 1, 51},
        {16384, L"Tessaform Quillet Template", "kvn", 0x6B766E20, 1, 1, 54},
        {4096, L"Tessaform Quillet Page Template", "kvl", 0x6B766C20, 1, 1, 52},
        {8192, L"Tessaform Quillet Page-Title Template", "kvt", 0x6B767420, 1, 1, 53},
        {32, L"Html files", "html", 0, 1, 1, 37},
        {64, L"Document PowerPoint", "ppt", 0, 1, 1, 42},
        {128, L"Portable Document Format (PDF Documents)", "pdf", 0, 0, 1, 47},
        {1, L"All supported files", "", 0, 0, 0, 0},
        {2, L"All files", "*", 0, 1, 1, 50},
    };
    ASSERT_NE(nullptr, RasterModule()) << "the raster library lies beside the test program";
    // The program's own rows have to come out the same with and without the library, which may
    // only add formats after them.
    for (HMODULE library : {HMODULE(nullptr), RasterModule()}) {
        SCOPED_TRACE(library ? "with the raster library" : "without it");
        std::unique_ptr<CZYFormatInfo> list = BuildKavFormatList(library);
        const CZYFormatInfo* format = list.get();
        for (const Row& row : rows) {
            ASSERT_NE(nullptr, format);
            EXPECT_EQ(row.kind, format->kind);
            EXPECT_STREQ(row.name, format->name);
            EXPECT_EQ(row.extensions, Extensions(*format));
            EXPECT_EQ(0, format->flagA);
            EXPECT_EQ(0, format->flagB);
            // A format with no entry skips these columns. Looking at the first entry suffices, as
            // the extension text above has already allowed at most one per row.
            if (const CZYExtensionInfo* entry = format->extensions) {
                EXPECT_EQ(row.typeCode, entry->typeCode) << row.extensions;
                EXPECT_EQ(row.canRead, entry->canRead) << row.extensions;
                EXPECT_EQ(row.canWrite, entry->canWrite) << row.extensions;
                EXPECT_EQ(row.formatId, entry->formatId) << row.extensions;
            }
            format = format->next;
        }
        // After the nine rows the pointer stands one past the program's formats, which is the end
        // of the list when no library was given.
        if (!library) {
            EXPECT_EQ(nullptr, format) << "no picture format without the library";
            continue;
        }
        // The library's formats follow: pictures, lower-case extensions.
        ASSERT_NE(nullptr, format);
        bool jpeg = false;
        for (; format; format = format->next) {
            EXPECT_EQ(CZYFormatInfo::kPicture, format->kind) << Extensions(*format);
            for (const CZYExtensionInfo* entry = format->extensions; entry; entry = entry->next) {
                // The lower-cased copy must equal the original, so an entry such as "JPG" would
                // fail.
                std::string lower = entry->extension;
                std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
                EXPECT_EQ(lower, entry->extension);
                jpeg = jpeg || lower == "jpg";
            }
            // Each following node has to point back to this one. The last has no successor and is
            // compared with itself, which passes.
            EXPECT_EQ(format, format->next ? format->next->previous : format);
        }
        EXPECT_TRUE(jpeg);
    }
}

TEST(FileFormatsTest, ImageScanFindsPicturesByExtensionAndRecursesOnlyWhenAsked)
{
    ASSERT_NE(nullptr, RasterModule());
    std::unique_ptr<CZYFormatInfo> formats = BuildKavFormatList(RasterModule());
    TempFolder folder;
    // The names are the traps: an upper-case extension must match, a file called only "jpg" must
    // not, and sub.jpg is a folder that looks like a picture.
    MakeFile(folder.File(L"x.JPG"));
    MakeFile(folder.File(L"b.png"));
    MakeFile(folder.File(L"notes.txt"));
    MakeFile(folder.File(L"jpg"));
    MakeFile(folder.File(L"report.kvn"));
    ASSERT_TRUE(::CreateDirectoryW(folder.File(L"sub.jpg").c_str(), nullptr));
    MakeFile(folder.File(L"sub.jpg\\deep.jpeg"));
    // No file lies at this level, so the picture below is found only if the scan goes on through
    // folders that yield nothing themselves.
    ASSERT_TRUE(::CreateDirectoryW(folder.File(L"only folders").c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryW(folder.File(L"only folders\\inner").c_str(), nullptr));
    MakeFile(folder.File(L"only folders\\inner\\c.jpg"));

    struct Case {
        const char* name;
        std::wstring folder;
        int32_t kind;
        bool recurse;
        std::vector<std::wstring> found;
    };
    // The second case passes the folder with a trailing backslash and expects the same
    // single-separator paths. An empty folder name must find nothing, whatever the current
    // directory holds.
    const Case cases[] = {
        {"pictures here", folder.Path(), CZYFormatInfo::kPicture, false,
         {folder.File(L"b.png"), folder.File(L"x.JPG")}},
        {"pictures with subfolders", folder.Path() + L"\\", CZYFormatInfo::kPicture, true,
         {folder.File(L"b.png"), folder.File(L"only folders\\inner\\c.jpg"), folder.File(L"sub.jpg\\deep.jpeg"),
          folder.File(L"x.JPG")}},
        {"only subfolders, not recursing", folder.File(L"only folders"), CZYFormatInfo::kPicture, false, {}},
        {"only subfolders, recursing", folder.File(L"only folders"), CZYFormatInfo::kPicture, true,
         {folder.File(L"only folders\\inner\\c.jpg")}},
        {"report templates", folder.Path(), CZYFormatInfo::kReportTemplate, true, {folder.File(L"report.kvn")}},
        {"no folder", L"", CZYFormatInfo::kPicture, true, {}},
    };
    for (const Case& c : cases) {
        // An entry already in the list has to survive, in front, which shows that the scan appends
        // and does not clear. It is removed again before the comparison.
        std::vector<std::wstring> found{L"kept"};
        CollectFilesOfKind(formats.get(), c.kind, c.folder, found, c.recurse);
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(L"kept", found.front()) << c.name << ": appended";
        found.erase(found.begin());
        EXPECT_EQ(Sorted(c.found), Sorted(found)) << c.name;
    }

    // The pictures are still there, but the kind is resolved through the format list; without
    // library formats no extension belongs to it.
    std::unique_ptr<CZYFormatInfo> withoutLibrary = BuildKavFormatList(nullptr);
    std::vector<std::wstring> none;
    CollectFilesOfKind(withoutLibrary.get(), CZYFormatInfo::kPicture, folder.Path(), none, true);
    EXPECT_TRUE(none.empty()) << "no picture format is known";
}

TEST(ShellTypesTest, TwoDocumentTypesWithEveryVerb)
{
    DocumentTypeInfo info;
    ASSERT_TRUE(GetKavDocumentTypeInfo(0, info));
    EXPECT_EQ(L".kvd", info.extension);
    EXPECT_EQ(L"TessaformQuillet.Document", info.programId);
    EXPECT_EQ(L"Tessaform Quillet Document", info.description);
    EXPECT_EQ(15u, info.flags);
    ASSERT_TRUE(GetKavDocumentTypeInfo(1, info));
    EXPECT_EQ(L".kvn", info.extension);
    EXPECT_EQ(L"TessaformQuillet.Template", info.programId);
    EXPECT_EQ(L"Tessaform Quillet Template", info.description);
    EXPECT_EQ(15u, info.flags);
    // Both ends of the range are refused, so a caller can count up from 0 until the first false.
    EXPECT_FALSE(GetKavDocumentTypeInfo(2, info));
    EXPECT_FALSE(GetKavDocumentTypeInfo(-1, info));
}

TEST(ShellTypesTest, CommandBaseIsTheShortFolderAndTheProgramName)
{
    // Only the file name is exchanged, the short folder stays. The last two rows come back
    // unchanged: a backslash at the very start, or none, leaves no folder to keep.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"C:\\PROGRA~1\\TESSAF~1\\QUILLE~1.EXE", L"C:\\PROGRA~1\\TESSAF~1\\Quillet.exe"},
        {L"C:\\Program Files\\Quillet Tools\\Quillet.exe", L"C:\\Program Files\\Quillet Tools\\Quillet.exe"},
        {L"\\QUILLE~1.EXE", L"\\QUILLE~1.EXE"},
        {L"QUILLE~1.EXE", L"QUILLE~1.EXE"},
    };
    for (const auto& [shortPath, base] : cases)
        EXPECT_EQ(base, KavShellCommandBase(shortPath, L"Quillet"));
}

TEST(ShellTypesTest, CommandsQuoteTheProgramAndNoDdeKeyStays)
{
    DocumentTypeInfo info;
    ASSERT_TRUE(GetKavDocumentTypeInfo(1, info));
    const std::wstring base = L"C:\\Program Files\\Quillet Tools\\Quillet.exe";
    const KavShellRegistration registration = BuildKavShellRegistration(info, 1, base);
    // Compared position by position, so the order counts. The icon number is one above the index
    // passed in, 1 giving ",2", and the quotes around each placeholder keep a path with spaces one
    // argument.
    const std::vector<ShellRegistryEntry> expected = {
        {L".kvn", L"", L"TessaformQuillet.Template"},
        {L"TessaformQuillet.Template", L"", L"Tessaform Quillet Template"},
        {L"TessaformQuillet.Template\\DefaultIcon", L"", base + L",2"},
        {L"TessaformQuillet.Template\\shell\\open\\command", L"", L"\"" + base + L"\" \"%1\""},
        {L"TessaformQuillet.Template\\shell\\print\\command", L"", L"\"" + base + L"\" /p \"%1\""},
        {L"TessaformQuillet.Template\\shell\\printto\\command", L"",
         L"\"" + base + L"\" /pt \"%1\" \"%2\" \"%3\" \"%4\""},
        {L".kvn\\ShellNew", L"NullFile", L""},
    };
    ASSERT_EQ(expected.size(), registration.entries.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i].key, registration.entries[i].key) << i;
        EXPECT_EQ(expected[i].valueName, registration.entries[i].valueName) << i;
        EXPECT_EQ(expected[i].value, registration.entries[i].value) << i;
    }
    // With a ddeexec key present the shell would try a DDE conversation for the verb, so each of
    // the three verbs has its key listed for deletion.
    EXPECT_EQ((std::vector<std::wstring>{L"TessaformQuillet.Template\\shell\\open\\ddeexec",
                                         L"TessaformQuillet.Template\\shell\\print\\ddeexec",
                                         L"TessaformQuillet.Template\\shell\\printto\\ddeexec"}),
              registration.deletedKeys);

    // A type without an extension has no key to hang on: nothing is written and nothing is
    // deleted.
    info.extension.clear();
    const KavShellRegistration none = BuildKavShellRegistration(info, 1, base);
    EXPECT_TRUE(none.entries.empty());
    EXPECT_TRUE(none.deletedKeys.empty());
}

TEST(ShellTypesTest, TheRegisteredCommandsReachTheProgramWithSpacesInBothPaths)
{
    DocumentTypeInfo info;
    ASSERT_TRUE(GetKavDocumentTypeInfo(0, info));
    // A folder with spaces where the volume gives no short name.
    const KavShellRegistration registration =
        BuildKavShellRegistration(info, 0, L"C:\\Program Files\\Quillet Tools\\Quillet.exe");
    auto command = [&](const wchar_t* verb) {
        const std::wstring key = std::wstring(L"TessaformQuillet.Document\\shell\\") + verb + L"\\command";
        for (const ShellRegistryEntry& entry : registration.entries)
            if (entry.key == key)
                return entry.value;
        return std::wstring();
    };
    // Does the shell's part: each placeholder is two characters long and is replaced once. The
    // print command has no %2 to %4, so these are skipped there.
    auto expand = [](std::wstring line) {
        const std::pair<const wchar_t*, const wchar_t*> arguments[] = {
            {L"%1", L"D:\\My Reports\\Trip one.kvd"}, {L"%2", L"Office Printer"}, {L"%3", L"winspool"},
            {L"%4", L"LPT1:"}};
        for (const auto& [placeholder, value] : arguments) {
            const size_t at = line.find(placeholder);
            if (at != std::wstring::npos)
                line.replace(at, 2, value);
        }
        return line;
    };
    struct Case {
        const wchar_t* verb;
        CCommandLineInfo::ShellCommand shellCommand;
        const wchar_t* printer;
    };
    const Case cases[] = {
        {L"open", CCommandLineInfo::FileOpen, L""},
        {L"print", CCommandLineInfo::FilePrint, L""},
        {L"printto", CCommandLineInfo::FilePrintTo, L"Office Printer"},
    };
    for (const Case& c : cases) {
        // A fresh object for each verb, so that no printer or command is left from the one before.
        // Without quotes around %1 the name would end at the first space, as D:\My.
        CCommandLineInfo parsed;
        AfxParseCommandLine(parsed, expand(command(c.verb)).c_str());
        EXPECT_EQ(c.shellCommand, parsed.m_nShellCommand) << c.verb;
        EXPECT_STREQ(L"D:\\My Reports\\Trip one.kvd", parsed.m_strFileName.GetString()) << c.verb;
        EXPECT_STREQ(c.printer, parsed.m_strPrinterName.GetString()) << c.verb;
    }
}
