/*
 * Builds section trees and templates for layout tests and compares the resulting pages with stored
 * text dumps. The helpers record roots in roots_ and templates in the process-wide manager, so the
 * destructor can take both down. Paginate hands the shared pages member to the layout, and
 * ExpectGolden dumps it afterwards.
 */
#include "ReportFixtures.h"

#include "GoldenFile.h"

#include "report/PageDump.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

ReportTreeTest::~ReportTreeTest()
{
    // Pages hold references to sections, so they go before the roots are detached.
    pages.clear();
    for (auto& root : roots_)
        root->Detach();
    CKavTemplateManager::Instance().RemoveAll();
}

CKavPageTemplate& ReportTreeTest::AddTemplate(const std::wstring& fileName, int32_t backgroundId)
{
    auto added = std::make_unique<CKavPageTemplate>();
    added->SetFileName(fileName);
    added->SetTitle(fileName);
    added->SetBackgroundImageId(backgroundId);
    // Taken before the move; the reference is valid until the manager drops its templates.
    CKavPageTemplate& result = *added;
    CKavTemplateManager::Instance().AddPageTemplate(std::move(added));
    return result;
}

CQVRefPtr<CKavSection> ReportTreeTest::MakeRoot(const wchar_t* title, const std::wstring& templateName)
{
    CQVRefPtr<CKavSection> root(new CKavSection(nullptr, title));
    root->SetUseOwnTemplate(true);
    root->SetTemplateName(templateName);
    roots_.push_back(root);
    return root;
}

CQVRefPtr<CKavSection> ReportTreeTest::AddChild(const CQVRefPtr<CKavSection>& parent, const wchar_t* title)
{
    CQVRefPtr<CKavSection> child(new CKavSection(parent, title));
    // The first child has no neighbour to name, and back() on an empty list is undefined.
    parent->InsertChild(child, parent->GetChildren().empty() ? nullptr : parent->GetChildren().back());
    return child;
}

CQVRefPtr<CKavPicture> ReportTreeTest::AddPicture(const CQVRefPtr<CKavSection>& section, int32_t imageId,
                                                  const wchar_t* description)
{
    CQVRefPtr<CKavPicture> picture(new CKavPicture(section));
    picture->SetImageId(imageId);
    picture->SetDescription(description);
    section->AppendPictures({picture});
    return picture;
}

void ReportTreeTest::SetNote(const CQVRefPtr<CKavSection>& section, const std::wstring& text)
{
    CKavTextNote* note = section->GetNote();
    // The measurer is the fixture's own, so it must outlive the note's use of it.
    note->SetMeasurer(&measurer);
    note->SetText(text.c_str(), static_cast<int>(text.size()));
}

void ReportTreeTest::Paginate(const CQVRefPtr<CKavSection>& root, const SectionPageOptions& options,
                              const std::vector<const CKavWatermark*>& watermarks, const CKavSection* current,
                              int32_t* startPage)
{
    SectionPageContext context{pages, watermarks, options, current, startPage};
    PaginateSection(root, context, {});
}

void ReportTreeTest::ExpectGolden(const char* name)
{
    ExpectMatchesGolden(std::string(REPORT_TEST_DATA_DIR) + "/" + name + ".txt", DumpPages(pages), "page dump");
}

// Words differ in their first letter: "abcde", "bbcde" and so on, repeating after 26. Each takes
// six characters with its separator, and every 37th ends a line, so Words(37) is 222 characters
// ending in a line break.
std::wstring Words(int count)
{
    std::wstring text;
    for (int i = 0; i < count; ++i) {
        text += static_cast<wchar_t>(L'a' + i % 26);
        text += L"bcde";
        text += i % 37 == 36 ? L'\n' : L' ';
    }
    return text;
}
