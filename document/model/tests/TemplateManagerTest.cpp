// Template frames and the manager's sorted lists.

#include "document/model/TemplateManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks how the template manager orders and finds templates, and how a template groups its frame
// rectangles. The helpers build a page template from a title and a file name, and read the sorted
// list back as file names. Templates are handed to the manager by unique pointer, and what the
// look-ups return are plain pointers into its lists. Titles decide the order, while file names
// serve for finding.
std::unique_ptr<CKavPageTemplate> Page(const wchar_t* title, const wchar_t* fileName)
{
    auto page = std::make_unique<CKavPageTemplate>();
    page->SetTitle(title);
    page->SetFileName(fileName);
    return page;
}

std::vector<std::wstring> PageFileNames(const CKavTemplateManager& manager)
{
    std::vector<std::wstring> names;
    for (int i = 0; i < manager.GetPageTemplateCount(); ++i)
        names.push_back(manager.GetPageTemplate(i)->GetFileName());
    return names;
}

TEST(TemplateManager, ListsSortByTitleInCodeUnitOrderKeepingEqualTitlesInOrder)
{
    // The first case compares character codes: A is 65, B is 66 and a is 97, so the file names
    // come out as A1, b1, a1.
    struct Case {
        const char* name;
        std::vector<std::pair<const wchar_t*, const wchar_t*>> added;  // title, file name
        std::vector<std::wstring> expected;
    } cases[] = {
        {"capitals sort before small letters", {{L"B", L"b1"}, {L"a", L"a1"}, {L"A", L"A1"}}, {L"A1", L"b1", L"a1"}},
        {"equal titles keep their order", {{L"T", L"first"}, {L"S", L"s"}, {L"T", L"second"}}, {L"s", L"first", L"second"}},
        {"one template", {{L"only", L"only.kvl"}}, {L"only.kvl"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CKavTemplateManager manager;
        for (const auto& [title, file] : c.added)
            manager.AddPageTemplate(Page(title, file));
        EXPECT_EQ(PageFileNames(manager), c.expected);
        EXPECT_EQ(manager.GetFirstPageTemplate()->GetFileName(), c.expected.front());
    }
}

TEST(TemplateManager, FindsByExactFileNameAndIndexByIdentity)
{
    CKavTemplateManager manager;
    manager.AddPageTemplate(Page(L"Two", L"two.kvl"));
    manager.AddPageTemplate(Page(L"One", L"one.kvl"));
    auto title = std::make_unique<CKavTitlePageTemplate>();
    title->SetFileName(L"cover.kvt");
    manager.AddTitlePageTemplate(std::move(title));

    CKavPageTemplate* two = manager.FindPageTemplate(L"two.kvl");
    ASSERT_NE(two, nullptr);
    // Two was added first, but One sorts before it, which puts Two at index 1.
    EXPECT_EQ(manager.IndexOfPageTemplate(two), 1);
    EXPECT_EQ(manager.FindPageTemplate(L"TWO.kvl"), nullptr);
    EXPECT_EQ(manager.FindPageTemplate(L"cover.kvt"), nullptr);  // the lists are separate
    EXPECT_NE(manager.FindTitlePageTemplate(L"cover.kvt"), nullptr);
    EXPECT_EQ(manager.IndexOfPageTemplate(manager.FindTitlePageTemplate(L"cover.kvt")), -1);
    // With two templates, 2 is the first index past the end. It answers null, as a negative index
    // does.
    EXPECT_EQ(manager.GetPageTemplate(2), nullptr);
    EXPECT_EQ(manager.GetPageTemplate(-1), nullptr);
}

TEST(Template, RectanglesGatherByKindInTheOrderAdded)
{
    CKavTemplate layout;
    EXPECT_EQ(layout.GetBackgroundImageId(), 0);
    EXPECT_EQ(layout.GetPreviewImageId(), 0);
    // A kind without rectangles answers null, not an empty list, so callers must test the pointer
    // before using it.
    EXPECT_EQ(layout.GetRects(kFramePicture), nullptr);
    layout.AddRect(kFramePicture, {0.1, 0.2, 0.5, 0.6});
    ASSERT_NE(layout.GetRects(kFramePicture), nullptr);
    EXPECT_EQ(layout.GetRects(kFramePicture)->size(), 1u);
    layout.AddRect(kFramePicture, {0.5, 0.2, 0.9, 0.6});
    layout.AddRect(kFrameSectionTitle, {0, 0, 1, 0.1});
    const auto& pictures = *layout.GetRects(kFramePicture);
    // The section title's rectangle went into a list of its own, so the picture list still holds
    // two.
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_DOUBLE_EQ(pictures[1].left, 0.5);
    EXPECT_EQ(layout.GetRects(kFrameNoteText), nullptr);
}

}  // namespace
