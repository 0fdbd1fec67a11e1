// Toolbar buttons without a window: the archive record with its bytes, the
// images a button takes from and gives to the command manager, copies,
// labels and the sizes a button asks of its bar.

#include "StoredBytes.h"
#include "ToolbarButtonSupport.h"

#include "toolkit/commandbars/ZYSPCommandManager.h"
#include "toolkit/commandbars/ZYSPControlBar.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"
#include "toolkit/commandbars/ZYSPVisualManager.h"
#include "toolkit/tests/LookFakes.h"
#include "toolkit/tests/MemoryCanvas.h"
#include "toolkit/tests/ToolkitTestStrings.h"

#include "classlib/Archive.h"
#include "classlib/Exceptions.h"
#include "classlib/MemFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

// Exercises a button's state by direct calls, with no window created. Record tests run Serialize
// or WriteObject through Stored to get bytes, compare them with bytes written out by hand, and
// feed bytes back through Load. Image tests watch the one command manager the buttons share, which
// the fixture empties before and after a test, so an image found there was put there by that test.
// Size tests pass a memory DC to OnCalculateSize and compare with text measured on the same DC.
// Where a button asks the toolbar, the look or the bar, a test substitutes its own answers.
IMPLEMENT_SERIAL(CColorTestButton, CZYSPToolbarButton, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_DYNCREATE(CExtraSizeLook, CZYSPVisualManager)

namespace {

// The record of ID_FILE_NEW, checked, image 3, "&New", shown with text and image.
const Bytes kNewButtonRecord = Concat({
    Int32(0xE100),                        // command id
    Int32(0x10000),                       // TBBS_CHECKED
    Int32(3),                             // image
    {0xFF, 0xFE, 0xFF, 0x04, '&', 0, 'N', 0, 'e', 0, 'w', 0},   // wide marker, length 4, UTF-16
    Int32(0),                             // user image
    Int32(0),                             // from the customise list
    Int32(1),                             // show text
    Int32(1),                             // show image
});

// Sets the button up to match kNewButtonRecord. The lock has no field in that record, so setting
// it changes no expected byte.
void MakeNewButton(CZYSPToolbarButton& button)
{
    button.m_nID = 0xE100;
    button.m_nStyle = TBBS_CHECKED;
    button.m_strText = L"&New";
    button.m_bText = TRUE;
    button.m_bImage = TRUE;
    // The lock comes before SetImage so that image 3 is set on a button that is already locked.
    // ConstructionAgreesWithTheCommandManager shows a locked button keeping its image out of the
    // manager.
    button.m_bLocked = TRUE;
    button.SetImage(3);
}

} // namespace

// Comparing the whole vector pins field order, widths and byte order at once. The record is 40
// bytes: seven 4-byte integers and a 12-byte string, made of a 4-byte prefix and four UTF-16
// units.
TEST_F(ToolbarButtonTest, RecordBytesAreTheEightFields)
{
    CZYSPToolbarButton button;
    MakeNewButton(button);
    EXPECT_EQ(kNewButtonRecord, Stored([&](CArchive& ar) { button.Serialize(ar); }));
}

// WriteObject puts a class description ahead of the record, which a bare Serialize does not. It
// appears because this is the first object of its class in the archive.
TEST_F(ToolbarButtonTest, DerivedRecordFollowsTheClassAndTheBaseRecord)
{
    CColorTestButton button;
    MakeNewButton(button);
    button.m_color = RGB(1, 2, 3);
    const char name[] = "CColorTestButton";
    // New-class tag FFFF, schema 1, then the name's length, all as little-endian words. The array
    // holds 17 characters with its terminator, so the length is 16 and the terminator is not
    // stored. The versionable flag in the schema does not reach the bytes.
    Bytes expected = {0xFF, 0xFF, 0x01, 0x00, static_cast<BYTE>(sizeof name - 1), 0x00};
    expected.insert(expected.end(), name, name + sizeof name - 1);
    // The derived field comes last because CColorTestButton::Serialize runs the base first. RGB(1,
    // 2, 3) is 0x00030201, stored as 01 02 03 00.
    expected = Concat({expected, kNewButtonRecord, Int32(RGB(1, 2, 3))});
    EXPECT_EQ(expected, Stored([&](CArchive& ar) { ar.WriteObject(&button); }));
}

TEST_F(ToolbarButtonTest, RecordRoundTripsThroughAnArchive)
{
    CZYSPToolbarButton original(0x8001, 5, L"Sa&ve", TRUE);
    original.m_nStyle = TBBS_CHECKBOX | TBBS_INDETERMINATE | 0x400;   // unknown bits pass through
    original.m_bText = TRUE;
    original.m_bDragFromCollection = TRUE;
    const Bytes bytes = Stored([&](CArchive& ar) { ar.WriteObject(&original); });

    CObject* object = nullptr;
    Load(bytes, [&](CArchive& ar) { object = ar.ReadObject(RUNTIME_CLASS(CZYSPToolbarButton)); });
    // Takes ownership before the first assertion, since a failing ASSERT returns from the test at
    // once and would leak the object.
    std::unique_ptr<CObject> owned(object);
    auto* loaded = DYNAMIC_DOWNCAST(CZYSPToolbarButton, object);
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(RUNTIME_CLASS(CZYSPToolbarButton), loaded->GetRuntimeClass());
    EXPECT_EQ(original.m_nID, loaded->m_nID);
    EXPECT_EQ(original.m_nStyle, loaded->m_nStyle);
    EXPECT_EQ(CString(L"Sa&ve"), loaded->m_strText);
    EXPECT_TRUE(loaded->m_bUserButton);
    EXPECT_EQ(5, loaded->GetImage());
    EXPECT_TRUE(loaded->m_bText);
    EXPECT_TRUE(loaded->m_bImage);
    EXPECT_TRUE(loaded->m_bDragFromCollection);
}

// Loading must be all or nothing: the button may take over values only after the last field has
// been read. Otherwise a cut record would leave it with a new id but an old label and image.
TEST_F(ToolbarButtonTest, TruncatedRecordRaisesAndLeavesTheButton)
{
    // Steps of 3 give lengths 0 to 39, so the last cut lacks a single byte. Some cuts fall inside
    // a field and others, such as 12, 24 and 36, exactly between two fields. At 36 only the
    // show-image flag is missing, yet the id must still be 0.
    for (size_t length = 0; length < kNewButtonRecord.size(); length += 3) {
        CZYSPToolbarButton button;
        const Bytes cut(kNewButtonRecord.begin(), kNewButtonRecord.begin() + length);
        bool raised = false;
        try {
            Load(cut, [&](CArchive& ar) { button.Serialize(ar); });
        } catch (CArchiveException* e) {
            // Only an end-of-file cause counts as the expected failure. The cause is read before
            // Delete, which frees the exception.
            raised = e->m_cause == CArchiveException::endOfFile;
            e->Delete();
        }
        EXPECT_TRUE(raised) << length << " bytes";
        EXPECT_EQ(0u, button.m_nID) << length;
        EXPECT_TRUE(button.m_strText.IsEmpty()) << length;
        EXPECT_EQ(-1, button.GetImage()) << length;
    }
}

// A stored image of -1 means the record names no image, and loading then resolves one from the
// command id. For 0x8002 without the user flag there is no standard image, so the button takes
// user image 4 and its flag turns TRUE. For 0x8003 neither kind exists, so the flag ends FALSE and
// the button shows text in place of an image.
TEST_F(ToolbarButtonTest, LoadedImageMinusOneComesFromTheCommandManager)
{
    GetCommandManager()->SetCommandImage(0x8001, 7, FALSE);
    GetCommandManager()->SetCommandImage(0x8002, 4, TRUE);
    struct Case {
        UINT id;
        BOOL userFlag;
        int image;
        BOOL user;
        BOOL showImage;
        BOOL showText;
    };
    const Case cases[] = {
        {0x8001, FALSE, 7, FALSE, TRUE, FALSE},   // the command's standard image
        {0x8001, TRUE, 7, FALSE, TRUE, FALSE},    // a user button without a user image leaves user images
        {0x8002, FALSE, 4, TRUE, TRUE, FALSE},    // only a user image: the button becomes a user button
        {0x8003, FALSE, -1, FALSE, FALSE, TRUE},  // neither: text only
        {0x8003, TRUE, -1, FALSE, FALSE, TRUE},
    };
    for (const Case& c : cases) {
        // SetImage is never called on the source, so its image is still the default -1 when it is
        // stored.
        CZYSPToolbarButton source;
        source.m_nID = c.id;
        source.m_bUserButton = c.userFlag;
        source.m_bLocked = TRUE;
        const Bytes bytes = Stored([&](CArchive& ar) { source.Serialize(ar); });
        CZYSPToolbarButton loaded;
        Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
        EXPECT_EQ(c.image, loaded.GetImage()) << std::hex << c.id << " user " << c.userFlag;
        EXPECT_EQ(c.user, loaded.m_bUserButton) << std::hex << c.id << " user " << c.userFlag;
        EXPECT_EQ(c.showImage, loaded.m_bImage) << std::hex << c.id << " user " << c.userFlag;
        EXPECT_EQ(c.showText, loaded.m_bText) << std::hex << c.id << " user " << c.userFlag;
    }
}

// The order matters: the first button records image 6 for the command, and the second, built with
// -1, picks up that 6.
TEST_F(ToolbarButtonTest, ConstructionAgreesWithTheCommandManager)
{
    CZYSPCommandManager* manager = GetCommandManager();
    CZYSPToolbarButton first(0x8001, 6);
    EXPECT_EQ(6, manager->GetCommandImage(0x8001, FALSE));

    CZYSPToolbarButton second(0x8001, -1, L"Open");
    EXPECT_EQ(6, second.GetImage());
    EXPECT_EQ(CString(L"Open"), second.m_strText);
    EXPECT_TRUE(second.m_bImage);

    // A user image does not displace the standard one.
    CZYSPToolbarButton user(0x8001, 2, nullptr, TRUE);
    // The constructor does not record the user image under the user kind either. SetImage on a
    // user button does, as StandardImagesAreNotRecordedWhileRegistrationIsOff shows.
    EXPECT_EQ(-1, manager->GetCommandImage(0x8001, TRUE));
    EXPECT_EQ(2, user.GetImage());

    CZYSPToolbarButton locked(0x8005, 3, nullptr, FALSE, TRUE);
    EXPECT_EQ(-1, manager->GetCommandImage(0x8005, FALSE));

    CZYSPToolbarButton separator;
    separator.m_nStyle = TBBS_SEPARATOR;
    separator.SetImage(12);
    // A separator keeps the number as given because it serves as the separator's width:
    // SizesFollowTheSeparatorImageAndLabel expects 12 to give a width of 12.
    EXPECT_EQ(12, separator.m_iImage);
    EXPECT_TRUE(separator.m_bImage);
}

TEST_F(ToolbarButtonTest, StandardImagesAreNotRecordedWhileRegistrationIsOff)
{
    CZYSPCommandManager* manager = GetCommandManager();
    // The switch is static and so affects all buttons, including those of later tests. It stops
    // only the recording of standard images: the button still keeps image 4, and user images are
    // still recorded.
    CZYSPToolbarButton::EnableStandardImageRegistration(FALSE);
    CZYSPToolbarButton standard;
    standard.m_nID = 0x8001;
    standard.SetImage(4);
    CZYSPToolbarButton user;
    user.m_nID = 0x8002;
    // The id and the user flag must be set before SetImage, which uses them to decide where the
    // image is recorded.
    user.m_bUserButton = TRUE;
    user.SetImage(1);
    CZYSPToolbarButton::EnableStandardImageRegistration(TRUE);
    EXPECT_EQ(4, standard.GetImage());
    EXPECT_EQ(-1, manager->GetCommandImage(0x8001, FALSE));
    EXPECT_EQ(1, manager->GetCommandImage(0x8002, TRUE));
}

// The flag marks one particular drag from a customise list, so a copy starts without it. The
// rectangle is not copied either, as it belongs to the source's place on its bar.
TEST_F(ToolbarButtonTest, CopyNeverCarriesTheFromListFlag)
{
    CColorTestButton source;
    MakeNewButton(source);
    source.m_bWrap = TRUE;
    source.m_strTextCustom = L"New document";
    source.m_bDragFromCollection = TRUE;
    source.SetRect(CRect(1, 2, 3, 4));

    CZYSPToolbarButton copy;
    copy.CopyFrom(source);
    EXPECT_EQ(source.m_nID, copy.m_nID);
    EXPECT_EQ(source.m_nStyle, copy.m_nStyle);
    EXPECT_EQ(3, copy.GetImage());
    EXPECT_TRUE(copy.m_bLocked);
    EXPECT_EQ(source.m_strText, copy.m_strText);
    EXPECT_EQ(source.m_strTextCustom, copy.m_strTextCustom);
    EXPECT_TRUE(copy.m_bWrap);
    EXPECT_TRUE(copy.m_bText);
    EXPECT_FALSE(copy.m_bDragFromCollection);
    EXPECT_TRUE(copy.Rect().IsRectEmpty());
    // Field 6, the third int32 from the end of the record, stays 0.
    const Bytes record = Stored([&](CArchive& ar) { copy.Serialize(ar); });
    ASSERT_EQ(kNewButtonRecord.size(), record.size());
    EXPECT_EQ(Int32(0), Bytes(record.end() - 12, record.end() - 8));
}

TEST_F(ToolbarButtonTest, ResetImageTakesTheResourceImageOrFallsBackToText)
{
    LookFakes fakes;
    // Only command 0x8001 has a default image, 9. A result of 9 therefore proves a reset, and a 2
    // that stays proves the reset was refused.
    LookFakes::Settings().defaultImage = [](UINT command) { return command == 0x8001 ? 9 : -1; };

    CZYSPToolbarButton withDefault(0x8001, 2);
    withDefault.ResetImageToDefault();
    EXPECT_EQ(9, withDefault.GetImage());

    CZYSPToolbarButton withoutDefault(IDS_TEST_COMMAND_WITH_TIP, 2);
    withoutDefault.ResetImageToDefault();
    EXPECT_FALSE(withoutDefault.m_bImage);
    EXPECT_TRUE(withoutDefault.m_bText);
    EXPECT_EQ(CString(L"Open Document"), withoutDefault.m_strText);

    // An existing label wins over the string resource; the tooltip part only fills an empty one.
    CZYSPToolbarButton labelled(IDS_TEST_COMMAND_WITH_TIP, 2, L"Mine");
    labelled.ResetImageToDefault();
    EXPECT_EQ(CString(L"Mine"), labelled.m_strText);

    // No tooltip part, or no string at all: the text stays empty.
    for (UINT id : {IDS_TEST_COMMAND_WITHOUT_TIP, 32812}) {
        CZYSPToolbarButton bare(id, 2);
        bare.ResetImageToDefault();
        EXPECT_FALSE(bare.m_bImage) << id;
        EXPECT_TRUE(bare.m_strText.IsEmpty()) << id;
    }

    CZYSPToolbarButton user(0x8001, 2, nullptr, TRUE);
    user.ResetImageToDefault();
    EXPECT_EQ(2, user.GetImage());

    // Set this late because the first case needs 0x8001 to be an ordinary command. The default 9
    // is still on offer, so only the user-tool answer can keep image 2.
    LookFakes::Settings().isUserTool = [](UINT command) { return command == 0x8001; };
    CZYSPToolbarButton tool(0x8001, 2);
    tool.ResetImageToDefault();
    EXPECT_EQ(2, tool.GetImage());
}

TEST_F(ToolbarButtonTest, EditableUnlessTheToolbarCallsItASystemCommand)
{
    LookFakes fakes;
    CZYSPToolbarButton button(0xF060, 1, nullptr, FALSE, TRUE);
    EXPECT_TRUE(button.IsEditable());
    // The same button changes its answer when the predicate is installed, and again when its id
    // changes, so IsEditable must ask on each call and not cache the result.
    LookFakes::Settings().isSystemCommand = [](UINT command) { return command >= 0xF000 && command < 0xF1F0; };
    EXPECT_FALSE(button.IsEditable());
    button.m_nID = 0x8001;
    EXPECT_TRUE(button.IsEditable());
}

// Ampersands are read from left to right: a pair yields one literal ampersand, a single one is
// dropped. In "&&&Save" the first two give "&" and the third is a marker, leaving "&Save". A lone
// ampersand at the end is dropped too.
TEST(ToolbarButtonLabel, MnemonicsAreRemovedAndDoubledAmpersandsKept)
{
    const struct {
        const wchar_t* text;
        const wchar_t* plain;
    } cases[] = {
        {L"&Save", L"Save"},
        {L"&&Save", L"&Save"},
        {L"Save &As", L"Save As"},
        {L"A&&B &C", L"A&B C"},
        {L"&&&Save", L"&Save"},
        {L"Trailing&", L"Trailing"},
        {L"", L""},
    };
    for (const auto& c : cases) {
        CZYSPToolbarButton button;
        button.m_strText = c.text;
        EXPECT_EQ(CString(c.plain), button.LabelWithoutMnemonics()) << CStringA(c.text).GetString();
    }
}

TEST_F(ToolbarButtonTest, SizesFollowTheSeparatorImageAndLabel)
{
    MemoryCanvas canvas(8, 8, kWhiteCanvas);
    CDC& dc = canvas.Dc();
    TestFont font(dc);
    const CSize cell(23, 22);
    // Measured with the font and DC the button will use, so the expected sizes hold whatever the
    // font's real widths are. GetTextExtent counts an ampersand as an ordinary character, which
    // makes the second width the right one for the label "&&Save".
    const int save = dc.GetTextExtent(CString(L"Save")).cx;
    const int ampSave = dc.GetTextExtent(CString(L"&Save")).cx;
    // The width of 69 is three times the cell's 23 and limits where the label may wrap.
    // DT_CALCRECT draws nothing and changes the rectangle to the size the text needs.
    CRect below(0, 0, 69, 22);
    dc.DrawText(CString(L"Save"), &below, DT_CALCRECT | DT_CENTER | DT_WORDBREAK);

    struct Case {
        const char* name;
        UINT style;
        int image;
        const wchar_t* text;
        BOOL showText;
        BOOL showImage;
        BOOL textBelow;
        BOOL horizontal;
        CSize expected;
    };
    // A label beside the image adds its length plus 9 along the bar: to the width when horizontal,
    // to the height when vertical. Text below needs no show-text flag and widens the button only
    // on a horizontal bar. A label 24 wide and 13 high would give max(23, 30) + 12 = 42 by 22 + 13
    // + 1 = 36.
    const Case cases[] = {
        {"separator, image 0", TBBS_SEPARATOR, 0, L"", FALSE, TRUE, FALSE, TRUE, {8, 22}},
        {"separator, image 12", TBBS_SEPARATOR, 12, L"", FALSE, TRUE, FALSE, TRUE, {12, 22}},
        {"separator, vertical", TBBS_SEPARATOR, 12, L"", FALSE, TRUE, FALSE, FALSE, {23, 8}},
        {"image only", 0, 1, L"", FALSE, TRUE, FALSE, TRUE, {23, 22}},
        {"vertical, no image, no text", 0, -1, L"Save", FALSE, FALSE, FALSE, FALSE, {23, 0}},
        {"horizontal, no image, no text", 0, -1, L"", FALSE, FALSE, FALSE, TRUE, {0, 22}},
        {"image and label", 0, 1, L"&Save", TRUE, TRUE, FALSE, TRUE, {23 + save + 9, 22}},
        {"doubled ampersand", 0, 1, L"&&Save", TRUE, TRUE, FALSE, TRUE, {23 + ampSave + 9, 22}},
        {"vertical label", 0, 1, L"&Save", TRUE, TRUE, FALSE, FALSE, {23, 22 + save + 9}},
        {"label only", 0, 1, L"Save", TRUE, FALSE, FALSE, TRUE, {save + 9, 22}},
        {"text below", 0, 1, L"Save", FALSE, TRUE, TRUE, TRUE,
         {std::max<int>(23, below.Width() + 6) + 12, 22 + below.Height() + 1}},
        {"text below on a vertical bar", 0, 1, L"Save", FALSE, TRUE, TRUE, FALSE, {23, 22}},
    };
    for (const Case& c : cases) {
        CZYSPToolbarButton button;
        button.m_nStyle = c.style;
        button.m_bLocked = TRUE;
        button.SetImage(c.image);
        button.m_strText = c.text;
        // The flags are assigned after SetImage so that the row's values stand whatever that call
        // does to them.
        button.m_bText = c.showText;
        button.m_bImage = c.showImage;
        button.m_bTextBelow = c.textBelow;
        EXPECT_EQ(c.expected, button.OnCalculateSize(&dc, cell, c.horizontal)) << c.name;
        if (c.textBelow && c.horizontal) {
            // OnCalculateSize leaves the label's box in the button as a side effect, so these
            // checks must follow it. The stored width includes the 6 but not the further 12.
            EXPECT_EQ(below.Width() + 6, button.m_nLabelWidth) << c.name;
            EXPECT_EQ(below.Height(), button.m_nLabelHeight) << c.name;
        }
    }
}

TEST_F(ToolbarButtonTest, ButtonsOnToolbarsThatAllowItTakeTheLooksExtraSize)
{
    // Bars read as toolbars that allow the extra size, or not, by address.
    static CZYSPControlBar allowing;
    // Static bars can be named inside the lambda below without a capture.
    static CZYSPControlBar refusing;
    ReplacedReaders<ZYSPBarReader> bars([](const CZYSPBaseControlBar& bar, ZYSPBarFacts& facts) {
        facts.kinds = ZYSPBarToolBar;
        facts.buttonExtraSize = &bar == &allowing;
    });
    ScopedLook look(RUNTIME_CLASS(CExtraSizeLook));
    MemoryCanvas canvas(8, 8, kWhiteCanvas);

    CZYSPToolbarButton button;
    // With neither text nor image the button has no length of its own, so any length along the bar
    // comes from the extra size alone.
    button.m_bLocked = TRUE;
    button.m_bText = FALSE;
    button.m_bImage = FALSE;
    button.OnChangeParentWnd(&refusing);
    EXPECT_FALSE(button.IsExtraSize());
    EXPECT_EQ(CSize(23, 0), button.OnCalculateSize(&canvas.Dc(), CSize(23, 22), FALSE));
    EXPECT_EQ(CSize(0, 22), button.OnCalculateSize(&canvas.Dc(), CSize(23, 22), TRUE));

    button.OnChangeParentWnd(&allowing);
    EXPECT_TRUE(button.IsExtraSize());
    // Of the look's extra 4 by 6, only the part along the bar is added: 6 to the height on a
    // vertical bar, 4 to the width on a horizontal one. The size across the bar stays that of the
    // cell.
    EXPECT_EQ(CSize(23, 6), button.OnCalculateSize(&canvas.Dc(), CSize(23, 22), FALSE));
    EXPECT_EQ(CSize(4, 22), button.OnCalculateSize(&canvas.Dc(), CSize(23, 22), TRUE));

    // Without a parent there is no bar to allow the extra size, so the answer falls back to FALSE.
    button.OnChangeParentWnd(nullptr);
    EXPECT_FALSE(button.IsExtraSize());
}

TEST_F(ToolbarButtonTest, MenuItemsTakeTheTooltipPartWhenTheButtonHasNoText)
{
    CZYSPToolbarButton plain(IDS_TEST_COMMAND_WITH_TIP, 1, nullptr, FALSE, TRUE);
    CZYSPToolbarButton item;
    EXPECT_TRUE(plain.ExportToMenuButton(item));
    EXPECT_EQ(CString(L"Open Document"), item.m_strText);

    CZYSPToolbarButton labelled(IDS_TEST_COMMAND_WITH_TIP, 1, L"Open", FALSE, TRUE);
    CZYSPToolbarButton other;
    EXPECT_TRUE(labelled.ExportToMenuButton(other));
    // The export succeeds but leaves the item's text alone when the button has its own label; a
    // caller that wants "Open" in the menu must set it itself.
    EXPECT_TRUE(other.m_strText.IsEmpty());
}
