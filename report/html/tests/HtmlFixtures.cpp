/*
 * Builds small reports in memory, lets the HTML writer put them on disk, and turns the result into
 * text a test can compare or search. The constructor makes two folders: "store" takes the source
 * pictures and "out" the written file sets. AddBmp supplies the picture ids that AddPicture places
 * on pages, and Export hands properties_ and pages_ to the writer. DumpFileSet and FindBrokenLinks
 * then read the files back through ListFiles, so they tell something only after an export.
 */
#include "HtmlFixtures.h"

#include "GoldenFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

// Walks depth first; relative is empty at the root and grows with "/" at each level. Folders
// themselves are not recorded, so an empty one leaves no trace, and a root that cannot be opened
// adds nothing.
void Collect(const std::wstring& root, const std::wstring& relative, std::vector<std::wstring>& out)
{
    WIN32_FIND_DATAW found;
    const std::wstring pattern = root + (relative.empty() ? L"" : L"\\" + relative) + L"\\*";
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring name = found.cFileName;
        // Following these two entries would recurse without end.
        if (name == L"." || name == L"..")
            continue;
        const std::wstring path = relative.empty() ? name : relative + L"/" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            Collect(root, path, out);
        else
            out.push_back(path);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// The size test comes first because the unsigned subtraction would wrap for a text shorter than
// end. Case counts: ".HTM" does not match ".htm".
bool EndsWith(const std::wstring& text, const std::wstring& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::wstring Widen(const std::string& text)
{
    // The first call measures and the second fills. With an explicit length no terminator is
    // counted, and an empty text gives length 0 and an empty result.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length);
    return out;
}

}  // namespace

// Measures, then fills, as Widen does; the last two arguments must be null for UTF-8.
std::string Narrow(const std::wstring& text)
{
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length, nullptr, nullptr);
    return out;
}

std::vector<std::wstring> ListFiles(const std::wstring& folder)
{
    std::vector<std::wstring> files;
    Collect(folder, L"", files);
    // The search order depends on the file system; sorting keeps golden dumps stable.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> FindBrokenLinks(const std::wstring& folder)
{
    std::vector<std::string> broken;
    // Group 1 is a quoted value, group 2 a bare one that ends at a space, a quote or ">".
    static const std::regex link(R"re((?:href|src|HREF|SRC)\s*=\s*(?:"([^"]*)"|([^\s>"]+)))re");
    for (const std::wstring& file : ListFiles(folder)) {
        if (!EndsWith(file, L".htm") && !EndsWith(file, L".html"))
            continue;
        const std::string text = ReadFileBytes(folder + L"\\" + file);
        const size_t slash = file.rfind(L'/');
        // Links are relative to the page that holds them: for "r_data/r2.htm" the base is
        // "r_data/".
        const std::wstring base = slash == std::wstring::npos ? L"" : file.substr(0, slash + 1);
        for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it) {
            std::string value = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
            // The pages escape file names as attribute text and spaces as "%20".
            for (const auto& [from, to] : {std::pair<std::string, std::string>{"%20", " "}, {"&amp;", "&"}}) {
                // Ends because neither replacement contains the text it replaces;
                // "My%20Report.htm" becomes "My Report.htm".
                for (size_t at; (at = value.find(from)) != std::string::npos;)
                    value.replace(at, from.size(), to);
            }
            std::wstring target = base + Widen(value);
            std::replace(target.begin(), target.end(), L'/', L'\\');
            const DWORD attributes = GetFileAttributesW((folder + L"\\" + target).c_str());
            // A value with ".." or ":" counts as broken even if its target exists, so links must
            // stay inside the set and name no drive or scheme. A folder is no valid target either.
            if (value.empty() || value.find("..") != std::string::npos || value.find(':') != std::string::npos ||
                attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
                broken.push_back(Narrow(file) + ": " + value);
        }
    }
    return broken;
}

HtmlExportTest::HtmlExportTest()
{
    CreateDirectoryW(temp_.File(L"store").c_str(), nullptr);
    CreateDirectoryW(temp_.File(L"out").c_str(), nullptr);
    ImageManagerSetup setup;
    setup.cacheParentFolder = temp_.File(L"store");
    setup.dataFolder = temp_.File(L"store");
    images_ = std::make_unique<CImageManager>(setup);
    writer_ = std::make_unique<CKavHTMLExp>(images_.get());
    // A fixed resolution keeps pixel sizes in the golden files independent of the machine's
    // screen.
    writer_->SetScreenDpi(96, 96);
    writer_->SetOpenWithShell(false);
}

HtmlExportTest::~HtmlExportTest()
{
    // Drops the pages while the writer, the document and the picture store still exist; by member
    // order alone the writer would go first.
    pages_.clear();
}

uint32_t HtmlExportTest::AddBmp(const std::wstring& name, int width, int height)
{
    // BMP rows are padded to a multiple of four bytes: width 6 needs 18 bytes and gets (18 + 3) &
    // ~3 = 20. A 6 by 6 picture thus makes a file of 54 + 120 = 174 bytes.
    const int stride = (width * 3 + 3) & ~3;
    std::string file(54 + static_cast<size_t>(stride * height), '\0');
    // Stores the lowest byte first, as the BMP headers require.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            file[at + i] = static_cast<char>(v >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<uint32_t>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    // One plane and 24 bits per pixel; the high bytes of both fields are already zero.
    file[26] = 1;
    file[28] = 24;
    put32(34, static_cast<uint32_t>(stride * height));
    // A repeatable pattern, so each run produces the same picture bytes.
    for (size_t i = 54; i < file.size(); ++i)
        file[i] = static_cast<char>(i * 7);
    const std::wstring path = temp_.File(L"store\\" + name);
    FILE* out = _wfopen(path.c_str(), L"wb");
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
    EXPECT_NE(nullptr, out);
    if (out) {
        fwrite(file.data(), 1, file.size(), out);
        fclose(out);
    }
    return images_->AddImageFile(path);
}

CQVRefPtr<CKavSection> HtmlExportTest::AddSection(const CQVRefPtr<CKavSection>& parent, const wchar_t* title)
{
    CQVRefPtr<CKavSection> child(new CKavSection(parent, title));
    // The current last child is passed as the position, or null when the parent has none yet.
    parent->InsertChild(child, parent->GetChildren().empty() ? nullptr : parent->GetChildren().back());
    return child;
}

// The returned reference survives later calls, since pages_ may move its pointers but not the
// pages they own.
KavPageExport& HtmlExportTest::AddPage(int32_t kind, const std::wstring& name, CQVRefPtr<CKavSection> section)
{
    pages_.push_back(std::make_unique<KavPageExport>(kind, name, section));
    return *pages_.back();
}

KavObjExport& HtmlExportTest::AddPicture(KavPageExport& page, uint32_t id, const DoubleRect& rect, int32_t rotation,
                                         const std::wstring& description, const KavTextStyle* style)
{
    KavObjExport& object = page.AddObject(std::make_unique<KavObjExport>(id, rect, rotation, false));
    object.GetImageObject()->SetDescription(description);
    object.GetImageObject()->SetDescriptionStyle(style);
    return object;
}

// Changes the entry that GetTextStyle returns, not a copy, and overwrites all five fields; the
// font is always Georgia.
KavTextStyle& HtmlExportTest::Style(int32_t kind, uint8_t bits, uint16_t size, COLORREF color, uint8_t alignment)
{
    KavTextStyle* style = properties_.GetTextStyle(kind, true);
    style->style = bits;
    style->size = size;
    style->color = color;
    style->alignment = alignment;
    style->font = properties_.GetFontTable().AddName(L"Georgia", false);
    return *style;
}

bool HtmlExportTest::Export(const std::wstring& file)
{
    return writer_->ExportPages(properties_, pages_, temp_.File(L"out\\" + file));
}

// First one line per file with its name and size, then the full text of the HTML files. Names are
// relative, so the temporary folder's path does not come in through them. Nothing clears "out"
// between exports, so a second export in the same test adds to the dump.
std::string HtmlExportTest::DumpFileSet() const
{
    const std::wstring folder = temp_.File(L"out");
    std::string dump;
    const std::vector<std::wstring> files = ListFiles(folder);
    for (const std::wstring& file : files)
        dump += Narrow(file) + " " + std::to_string(ReadFileBytes(folder + L"\\" + file).size()) + "\n";
    for (const std::wstring& file : files) {
        if (EndsWith(file, L".htm") || EndsWith(file, L".html"))
            dump += "==== " + Narrow(file) + "\n" + ReadFileBytes(folder + L"\\" + file) + "\n";
    }
    return dump;
}

void HtmlExportTest::ExpectGolden(const char* name) const
{
    ExpectMatchesGolden(std::string(HTML_TEST_DATA_DIR) + "/" + name + ".txt", DumpFileSet(), "file set");
}
