// A report whose sections form one chain ten thousand deep, each the only
// child of the one before: laid out and written by every writer. Walking
// such a tree by recursion runs out of stack long before the end.
#include "PageBuilderFixtures.h"
#include "TempFolder.h"
#include "TestFiles.h"
#include "TextLayoutFixtures.h"

#include "base/graphics/GdiPlus.h"
#include "base/images/ImageManager.h"
#include "document/model/DocProperties.h"
#include "document/model/Section.h"
#include "document/model/Template.h"
#include "document/model/TemplateManager.h"
#include "document/model/TextNote.h"
#include "report/ExportObjectData.h"
#include "report/PageBuilder.h"
#include "report/ReportBuildData.h"
#include "report/html/KavHTMLExp.h"
#include "report/pdf/PdfExporter.h"
#include "report/ppt/PptPageShapes.h"

#include <gtest/gtest.h>
#include <objbase.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Counts the root too: the sections are titled S1 to S10000, with 9999 steps between them.
constexpr int kDepth = 10000;
const wchar_t kTemplateName[] = L"chain.kvl";

// Counts matches that don't overlap. The search moves on by the length of what, so what must not
// be empty.
size_t CountOf(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}

// The number after key in the first object that holds marker; -1 when missing.
long NumberAfter(const std::string& text, const std::string& marker, const std::string& key)
{
    const size_t object = text.find(marker);
    if (object == std::string::npos)
        return -1;
    // The search for key begins at the marker and isn't stopped by the end of the object, so key
    // must be known to follow marker there. strtol then ends at the first character that isn't a
    // digit.
    const size_t at = text.find(key, object);
    return at == std::string::npos ? -1 : std::strtol(text.c_str() + at + key.size(), nullptr, 10);
}

// Gives four uppercase hex digits for each UTF-16 unit, the form of a hex string in a PDF: "S1"
// becomes 00530031.
std::string HexUnits(const std::wstring& text)
{
    std::string hex;
    char digits[5];
    for (wchar_t c : text) {
        snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(c));
        hex += digits;
    }
    return hex;
}

// The slide records at the top level of a presentation's document stream.
size_t CountSlides(const std::wstring& path)
{
    IStorage* storage = nullptr;
    // A file that can't be opened counts as 0 slides, which then fails the caller's comparison
    // with the page count.
    if (FAILED(StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &storage)))
        return 0;
    std::vector<uint8_t> bytes;
    IStream* stream = nullptr;
    if (SUCCEEDED(storage->OpenStream(L"PowerPoint Document", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0,
                                      &stream))) {
        uint8_t buffer[65536];
        ULONG read = 0;
        while (SUCCEEDED(stream->Read(buffer, sizeof buffer, &read)) && read > 0)
            bytes.insert(bytes.end(), buffer, buffer + read);
        stream->Release();
    }
    storage->Release();
    constexpr uint16_t kSlideRecord = 1006;
    size_t slides = 0;
    // Each record has an 8-byte header with its type at offset 2 and the length of its body at
    // offset 4, lowest byte first. Jumping over the whole body keeps the walk at the top level: a
    // record at 0 with length 100 leads to 108, whatever is nested inside it. Fewer than 8 bytes
    // at the end stop the walk.
    for (size_t at = 0; at + 8 <= bytes.size();) {
        const uint16_t type = uint16_t(bytes[at + 2] | bytes[at + 3] << 8);
        const uint32_t length =
            uint32_t(bytes[at + 4] | bytes[at + 5] << 8 | bytes[at + 6] << 16 | uint32_t(bytes[at + 7]) << 24);
        if (type == kSlideRecord)
            ++slides;
        at += 8 + size_t(length);
    }
    return slides;
}

// Builds the chain, a page template and the layout services once for the test. The body of the
// test only reads the chain through root_, deepest_ and properties_.
class DeepSectionChain : public ::testing::Test {
protected:
    DeepSectionChain()
    {
        StartupGdiPlus();
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        // The template manager is one instance shared by the whole process, so it is emptied here
        // and again in the destructor to keep tests apart.
        CKavTemplateManager::Instance().RemoveAll();
        auto pageTemplate = std::make_unique<CKavPageTemplate>();
        pageTemplate->SetFileName(kTemplateName);
        pageTemplate->SetTitle(kTemplateName);
        pageTemplate->AddRect(kFrameSectionTitle, {0.1, 0.05, 0.9, 0.15});
        pageTemplate->AddRect(kFrameNoteText, {0.1, 0.2, 0.9, 0.9});
        CKavTemplateManager::Instance().AddPageTemplate(std::move(pageTemplate));

        // Only the ends have notes, so only they get pages; every section is a contents entry.
        root_ = properties_.GetRootSection();
        root_->SetTitle(L"S1");
        root_->SetUseOwnTemplate(true);
        root_->SetTemplateName(kTemplateName);
        SetNote(root_, L"top");
        deepest_ = root_;
        // Goes down with a loop, as deepest_ always points at the section that gets the next
        // child. Each parent has no child yet when its only one is inserted.
        for (int level = 2; level <= kDepth; ++level) {
            CQVRefPtr<CKavSection> child(new CKavSection(deepest_, (L"S" + std::to_wstring(level)).c_str()));
            deepest_->InsertChild(child, nullptr);
            deepest_ = child;
        }
        // Must come after the loop, when deepest_ has reached S10000.
        SetNote(deepest_, L"bottom");
        properties_.SetInsertContents(true);
        properties_.SetNumberSections(true);

        ImageManagerSetup setup;
        setup.cacheParentFolder = temp_.Path();
        images_ = std::make_unique<CImageManager>(setup);
        // At that rate the ten thousand entries fill some 53 contents pages, which keeps the
        // exports small.
        contents_.lineFactor = 0.1;  // about 190 entries a page
        services_.contentsMeasurer = &contents_;
    }
    ~DeepSectionChain() override
    {
        // Released by hand because members are destroyed only after this body has run, when COM
        // and GDI+ are already shut down.
        deepest_.Release();
        root_.Release();
        CKavTemplateManager::Instance().RemoveAll();
        CoUninitialize();
        ShutdownGdiPlus();
    }

    void SetNote(const CQVRefPtr<CKavSection>& section, const std::wstring& text)
    {
        // The measurer goes in first, so it is already in place when the text is set.
        section->GetNote()->SetMeasurer(&measurer_);
        section->GetNote()->SetText(text.c_str(), static_cast<int>(text.size()));
    }

    TempFolder temp_;
    // Declared before properties_, so it is destroyed after the document whose notes were given
    // its address.
    FixedMeasurer measurer_;
    CKavDocProperties properties_;
    CQVRefPtr<CKavSection> root_;
    CQVRefPtr<CKavSection> deepest_;
    std::unique_ptr<CImageManager> images_;
    FakeContentsMeasurer contents_;
    PageBuildServices services_;
};

// Lays the chain out once to learn the right pages and their count, then lets each writer do its
// own layout and export, and compares every file with that count or with the two ends of the
// chain.
TEST_F(DeepSectionChain, LaysOutAndExportsThroughEveryWriter)
{
    // The layout: contents pages listing every section, then a page for each end.
    const ReportBuildData data = MakeReportBuildData(properties_, deepest_);
    KavPageList pages;
    int32_t startPage = -1;
    ASSERT_TRUE(BuildReportPages(data, false, pages, startPage, services_));
    std::vector<std::wstring> entries;
    std::vector<const KavPageExport*> sectionPages;
    // Splits the pages by kind: contents pages give up their entries in reading order, and section
    // pages are kept for the checks below.
    for (const auto& page : pages) {
        if (page->GetKind() == kPageSection) {
            sectionPages.push_back(page.get());
            continue;
        }
        ASSERT_EQ(kPageContents, page->GetKind());
        for (const auto& object : page->GetObjects())
            entries.push_back(static_cast<const ExportSimpleTextData*>(object->GetData())->GetText());
    }
    ASSERT_EQ(size_t(kDepth), entries.size());
    // The entries carry the bare titles, although section numbering is switched on; the numbers
    // are looked for in the page title further down.
    EXPECT_EQ(L"S1", entries.front());
    EXPECT_EQ(L"S10000", entries.back());
    ASSERT_EQ(2u, sectionPages.size());
    EXPECT_EQ(root_.Get(), sectionPages[0]->GetSection());
    EXPECT_EQ(deepest_.Get(), sectionPages[1]->GetSection());
    // The start page counts from 1 and belongs to the section given to MakeReportBuildData. That
    // is the deepest one, whose page comes last.
    EXPECT_EQ(static_cast<int32_t>(pages.size()), startPage);
    // The deepest title is numbered by its whole path: "1" on every level below the root.
    std::wstring numbered = L"1";
    // S2 is numbered "1", so levels 3 to 10000 add 9998 more parts. With a depth of 4 the title
    // would be "1.1.1 S4".
    for (int level = 3; level <= kDepth; ++level)
        numbered += L".1";
    numbered += L" S10000";
    std::vector<std::wstring> titles;
    for (const auto& object : sectionPages[1]->GetObjects()) {
        if (object->GetKind() == kExportSimpleText)
            titles.push_back(static_cast<const ExportSimpleTextData*>(object->GetData())->GetText());
    }
    EXPECT_EQ(std::vector<std::wstring>{numbered}, titles);
    // The count is kept for the file checks. Clearing the list also ends the pages that
    // sectionPages points to, so that list must not be used from here on.
    const size_t pageCount = pages.size();
    pages.clear();

    // For each writer, write makes the file and returns whether it succeeded, and check then reads
    // it back. The lambdas hold references to this test's locals and are only run within it.
    const struct {
        const char* writer;
        const wchar_t* file;
        std::function<bool(const std::wstring& path)> write;
        std::function<void(const std::wstring& path)> check;
    } cases[] = {
        {"pdf", L"deep.pdf",
         [&](const std::wstring& path) {
             PdfExporter exporter;
             exporter.SetImageManager(images_.get());
             return exporter.Export(data, path, nullptr, services_);
         },
         [&](const std::wstring& path) {
             const std::string pdf = ReadFileBytes(path);
             EXPECT_EQ(0u, pdf.find("%PDF-"));
             // The search begins 16 bytes before the end, so an end mark earlier in the file
             // wouldn't satisfy it.
             EXPECT_NE(std::string::npos, pdf.find("%%EOF", pdf.size() - 16));
             EXPECT_EQ(long(pageCount), NumberAfter(pdf, "/Type /Pages\r\n", "/Count "));
             // The line end in the pattern keeps the "/Type /Pages" object out of the count.
             EXPECT_EQ(pageCount, CountOf(pdf, "/Type /Page\r\n"));
             // The outline has an item per page; the last names the deepest section.
             EXPECT_EQ(long(pageCount), NumberAfter(pdf, "/Type /Outlines\r\n", "/Count "));
             EXPECT_EQ(pageCount, CountOf(pdf, " /XYZ null null null]"));
             // PDF marks UTF-16 text with a leading FEFF. The closing bracket makes sure that the
             // title ends after S10000.
             EXPECT_NE(std::string::npos, pdf.find("/Title <FEFF" + HexUnits(L"S10000") + ">"));
         }},
        {"html", L"deep.htm",
         [&](const std::wstring& path) {
             CKavHTMLExp writer(images_.get());
             writer.SetScreenDpi(96, 96);
             writer.SetOpenWithShell(false);
             KavPageList laidOut;
             int32_t start = -1;
             // Unlike the other two writers, this one is given the document properties and the
             // section instead of the prepared data.
             return writer.ExportDocument(properties_, deepest_, laidOut, start, path, services_);
         },
         [&](const std::wstring& path) {
             EXPECT_NE(std::string::npos, ReadFileBytes(path).find("deep_data/deep.htm"));
             // The writer's own contents page instead of laid-out ones: a page for each end.
             EXPECT_NE(std::string::npos, ReadFileBytes(temp_.File(L"deep_data\\deep.htm")).find("top"));
             EXPECT_NE(std::string::npos, ReadFileBytes(temp_.File(L"deep_data\\deep2.htm")).find("bottom"));
             std::string contents = ReadFileBytes(temp_.File(L"deep_data\\deep_c.htm"));
             // With the carriage returns gone, the patterns below need only a plain line feed.
             std::erase(contents, '\r');
             // A nested list under every section but the deepest, each closed again.
             EXPECT_EQ(size_t(kDepth - 1), CountOf(contents, "<UL>\n"));
             // The outermost list isn't counted here, since its end tag follows </NOBR> and not a
             // tab.
             EXPECT_EQ(size_t(kDepth - 1), CountOf(contents, "\t</UL>\n"));
             EXPECT_EQ(size_t(kDepth), CountOf(contents, "<BR></LI>\n"));
             // The deepest item links its page and stands one tab further in per level.
             const size_t deepest =
                 contents.find("<LI><A HREF=\"deep2.htm\" TARGET=\"Report\">S10000</A><BR></LI>\n");
             // Stops only this lambda, before a missing position is used in the arithmetic below;
             // the loop over the writers goes on.
             ASSERT_NE(std::string::npos, deepest);
             const size_t lineStart = contents.rfind('\n', deepest) + 1;
             // The root's item stands 3 tabs in and each level adds one, so the item at level
             // 10000 has 3 + 9999 = 10002 tabs.
             EXPECT_EQ(std::string(size_t(3 + kDepth - 1), '\t'), contents.substr(lineStart, deepest - lineStart));
             // The end of the nesting: the root's own list closes at three tabs, directly followed
             // by the outermost list at two.
             EXPECT_NE(std::string::npos, contents.find("\t\t\t</UL>\n\t\t</NOBR></UL>"));
         }},
        {"ppt", L"deep.ppt",
         [&](const std::wstring& path) {
             KavPageList laidOut;
             return PPTWriter().Export(data, path, laidOut, services_);
         },
         [&](const std::wstring& path) { EXPECT_EQ(pageCount, CountSlides(path)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.writer);
        const std::wstring path = temp_.File(c.file);
        // A failed export ends the whole test, so the writers after it aren't tried.
        ASSERT_TRUE(c.write(path));
        ASSERT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(path.c_str()));
        c.check(path);
    }
}

}  // namespace
