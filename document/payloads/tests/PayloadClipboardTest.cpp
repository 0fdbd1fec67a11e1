// The payloads through the real clipboard, under their registered names.

#include "ModelFixtures.h"

#include "base/win/ClipboardSession.h"
#include "document/payloads/FileNamesData.h"
#include "base/win/PayloadFormats.h"
#include "document/payloads/PicturesData.h"
#include "document/payloads/SectionData.h"
#include "document/model/SectionWalk.h"
#include "document/model/TextNote.h"

#include <functional>
#include <string>

namespace {

// The names are what other running copies find the formats by, so both directions are checked:
// name to id, and id back to name.
TEST(PayloadClipboard, FormatsAreRegisteredUnderTheirNames)
{
    struct Case {
        UINT format;
        const wchar_t* name;
    } cases[] = {
        {GetSectionsClipboardFormat(), L"Quillet Objects"},
        {GetPicturesClipboardFormat(), L"Quillet Pictures"},
        {GetPictureFilesClipboardFormat(), L"Quillet Picture Files"},
        {GetDragObjectClipboardFormat(), L"QVQuillet Application Object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        ASSERT_NE(c.format, 0u);
        // Registering a name that exists already returns the id it has, so equality shows that the
        // getter registered exactly this name.
        EXPECT_EQ(RegisterClipboardFormatW(c.name), c.format);
        wchar_t name[64] = {};
        ASSERT_GT(GetClipboardFormatNameW(c.format, name, 64), 0);
        EXPECT_STREQ(name, c.name);
    }
}

TEST(PayloadClipboard, EachPayloadRoundTripsUnderItsOwnFormat)
{
    // Declared first and therefore destroyed last, after the document and the payloads have let go
    // of their objects.
    LiveObjectCheck leaks;
    FakeImagePaths paths;
    CKavBaseDocument document;
    CQVRefPtr<CKavSection> section = AddChild(document.GetRoot(), L"Copied");
    AddChild(section, L"Inner");
    AddPicture(paths, section, L"C:\\p\\one.jpg", L"one");
    const std::vector<std::wstring> files = {L"C:\\p\\a.jpg", L"C:\\p\\b.jpg"};

    {
        // The writing session and its payloads end with this scope, so what is read back below can
        // only come from the clipboard itself.
        ClipboardSession clipboard;
        ASSERT_TRUE(clipboard.Open());
        ASSERT_TRUE(clipboard.Empty());
        // The section stays in the document, hence false: an owning payload would detach it on
        // leaving the scope.
        CKavSectionData sections(section, false);
        CKavPicturesData pictures(&section->GetPictures(), false, nullptr);
        CKavFileNamesData fileNames(&files);
        EXPECT_TRUE(PutPayloadOnClipboard(clipboard, GetSectionsClipboardFormat(), sections));
        EXPECT_TRUE(PutPayloadOnClipboard(clipboard, GetPicturesClipboardFormat(), pictures));
        EXPECT_TRUE(PutPayloadOnClipboard(clipboard, GetPictureFilesClipboardFormat(), fileNames));
        // An empty payload gives no blob and sets nothing.
        CKavSectionData nothing;
        EXPECT_FALSE(PutPayloadOnClipboard(clipboard, GetDragObjectClipboardFormat(), nothing));
        ASSERT_TRUE(clipboard.Close());
    }
    EXPECT_TRUE(ClipboardHasFormat(GetSectionsClipboardFormat()));
    EXPECT_FALSE(ClipboardHasFormat(GetDragObjectClipboardFormat()));

    ClipboardSession clipboard;
    ASSERT_TRUE(clipboard.Open());
    CKavSectionData sections;
    ASSERT_TRUE(GetPayloadFromClipboard(clipboard, GetSectionsClipboardFormat(), sections));
    // Nothing inserts the pasted section, so without this its parent links would keep the subtree
    // alive and LiveObjectCheck would fail.
    sections.SetOwnsTree(true);
    ASSERT_TRUE(sections.GetSection());
    EXPECT_EQ(sections.GetSection()->GetTitle(), L"Copied");
    EXPECT_EQ(ChildTitles(*sections.GetSection()), std::vector<std::wstring>{L"Inner"});
    EXPECT_EQ(PictureDescriptions(*sections.GetSection()), std::vector<std::wstring>{L"one"});

    CKavPicturesData pictures;
    ASSERT_TRUE(GetPayloadFromClipboard(clipboard, GetPicturesClipboardFormat(), pictures));
    ASSERT_EQ(pictures.GetPictures().size(), 1u);
    // Both ends run in one process with one path table, so the stored path leads back to the id
    // the picture already had.
    EXPECT_EQ(pictures.GetPictures()[0]->GetImageId(), section->GetPictures()[0]->GetImageId());
    // Stored with a null position list, and so received with none.
    EXPECT_TRUE(pictures.GetPositions().empty());

    CKavFileNamesData fileNames;
    ASSERT_TRUE(GetPayloadFromClipboard(clipboard, GetPictureFilesClipboardFormat(), fileNames));
    EXPECT_EQ(fileNames.GetPaths(), files);

    // A format that is absent, or a blob of another payload, loads nothing.
    CKavFileNamesData absent;
    EXPECT_FALSE(GetPayloadFromClipboard(clipboard, GetDragObjectClipboardFormat(), absent));
    CKavFileNamesData wrongKind;
    // The section blob opens with the font table, tag 5, where file names need tag 3.
    EXPECT_FALSE(GetPayloadFromClipboard(clipboard, GetSectionsClipboardFormat(), wrongKind));
    EXPECT_TRUE(wrongKind.GetPaths().empty());
    clipboard.Empty();
}

TEST(PayloadClipboard, ADamagedBlobFromAnotherProgramPastesNothing)
{
    // Tag 3, an end offset of 40 in a blob of 17 bytes, no child, no sibling, then a count of 5
    // with no path after it.
    const unsigned char damaged[] = {3, 40, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 5, 0, 0, 0};
    ClipboardSession clipboard;
    ASSERT_TRUE(clipboard.Open());
    ASSERT_TRUE(clipboard.Empty());
    ASSERT_TRUE(clipboard.SetData(GetPictureFilesClipboardFormat(), damaged, sizeof damaged));
    CKavFileNamesData fileNames;
    EXPECT_FALSE(GetPayloadFromClipboard(clipboard, GetPictureFilesClipboardFormat(), fileNames));
    EXPECT_TRUE(fileNames.GetPaths().empty());
    clipboard.Empty();
}

}  // namespace

// Runs work on a thread of its own with stack for small jobs only: work
// that took a nested call per level of a deep tree would overrun it.
void OnSmallStack(const std::function<void()>& work)
{
    // Spread over ten thousand levels this is about 26 bytes a level, too little for even one
    // small stack frame each.
    constexpr SIZE_T kStack = 256 * 1024;
    // The flag makes kStack the reserved size; without it the value would only be the initial
    // commit, and the executable's larger default reserve would apply. Passing the address of work
    // is enough because the thread is waited for before this function returns.
    HANDLE thread = ::CreateThread(
        nullptr, kStack,
        [](LPVOID param) -> DWORD {
            (*static_cast<const std::function<void()>*>(param))();
            return 0;
        },
        const_cast<std::function<void()>*>(&work), STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    // A failed assertion leaves only this function. The caller's result flags then stay false and
    // stop the test there.
    ASSERT_NE(nullptr, thread);
    ::WaitForSingleObject(thread, INFINITE);
    ::CloseHandle(thread);
}

// A section chain ten thousand deep, each the only child of the one before,
// copied to the clipboard and pasted back on a thread with little stack:
// stored and read level by level without a nested call per level, every
// title, note and picture in place.
TEST(PayloadClipboard, ATenThousandLevelChainIsCopiedAndPastedWhole)
{
    LiveObjectCheck leaks;
    constexpr int kDepth = 10000;
    FakeImagePaths paths;
    CKavBaseDocument document;
    CQVRefPtr<CKavSection> top = AddChild(document.GetRoot(), L"S1");
    CQVRefPtr<CKavSection> deepest = top;
    // The number in each title equals its level, which lets the walk below check order and
    // completeness by title alone.
    for (int level = 2; level <= kDepth; ++level)
        deepest = AddChild(deepest, (L"S" + std::to_wstring(level)).c_str());
    deepest->GetNote()->ReplaceRange(L"Deepest note", 12, 0, 0);
    AddPicture(paths, deepest, L"C:\\p\\deep.jpg", L"deep");
    AddPicture(paths, top, L"C:\\p\\top.jpg", L"top");

    // Lives outside the job so that the pasted tree can be examined, and is freed, on the test's
    // own thread with its normal stack.
    CKavSectionData pasted;
    // The job reports through these flags: an early return on a clipboard that will not open
    // leaves them false.
    bool copied = false, read = false;
    OnSmallStack([&] {
        ClipboardSession clipboard;
        if (!clipboard.Open() || !clipboard.Empty())
            return;
        CKavSectionData copy(top, false);
        copied = PutPayloadOnClipboard(clipboard, GetSectionsClipboardFormat(), copy);
        // Closed explicitly so that the second session, opened in the same scope, can get the
        // clipboard.
        clipboard.Close();
        ClipboardSession again;
        if (!again.Open())
            return;
        read = GetPayloadFromClipboard(again, GetSectionsClipboardFormat(), pasted);
        again.Empty();
    });
    ASSERT_TRUE(copied);
    ASSERT_TRUE(read);
    pasted.SetOwnsTree(true);
    ASSERT_TRUE(pasted.GetSection());
    int level = 0;
    const CKavSection* last = nullptr;
    // The top has depth 0, so section "S1" is expected at depth 0 and "S10000" at 9999. A branch
    // or a lost level breaks one of the two checks at once.
    for (CKavConstSectionWalk walk(pasted.GetSection().Get()); !walk.Done(); walk.Next()) {
        ++level;
        last = walk.Get();
        ASSERT_EQ(L"S" + std::to_wstring(level), last->GetTitle());
        ASSERT_EQ(size_t(level - 1), walk.Depth()) << "not one chain";
    }
    EXPECT_EQ(kDepth, level);
    ASSERT_NE(nullptr, last);
    // Takes exactly the 12 characters that were inserted, whatever the note's text holds after
    // them.
    EXPECT_EQ(L"Deepest note", std::wstring(last->GetNote()->GetText().GetString(), 12));
    EXPECT_EQ(PictureDescriptions(*last), std::vector<std::wstring>{L"deep"});
    EXPECT_EQ(PictureDescriptions(*pasted.GetSection()), std::vector<std::wstring>{L"top"});
    EXPECT_EQ(deepest->GetId(), last->GetId()) << "the payload carries the ids as they were";
}
