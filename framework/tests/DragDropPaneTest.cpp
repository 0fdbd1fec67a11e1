// A pane window as an OLE drop target: drags driven through the window's
// registered IDropTarget with data objects built here, as the platform
// calls it while the user drags over the window.

#include "DragDropTestSupport.h"

#include "base/win/ClipboardSession.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// What the drag carries.
enum class Data { App, AppCopy, ShortRecord, NoPayload, Files, FilesWithEmpty, Image, Text, Other };

// Thirteen characters, which is the "payload 13" in the expected calls; the terminator is not part
// of the data.
const char* const kPayload = "payload bytes";

// The kind set here is the "kind 1" in the expected calls. The flags are left to the caller, and a
// value of 2 asks for a copy.
CQVDragInfo SectionRecord(DWORD flags)
{
    CQVDragInfo info;
    info.m_dwInstanceStamp = 99;
    info.m_nKind = 1;
    info.m_nSerialNumber = 3;
    info.m_dwFlags = flags;
    info.m_strName = L"section";
    return info;
}

// Fills the source with the formats of one case. Where a case holds several, the tests check which
// of them the pane prefers or whether it needs them together.
void Offer(COleDataSource& source, Data data)
{
    switch (data) {
    case Data::App:
    case Data::AppCopy:
        // Record and payload are two separate formats, and the pane takes the drag as application
        // data only when both are usable.
        source.CacheGlobalData(GetDragInfoFormat(),
                               GlobalFromBytes(RecordBytes(SectionRecord(data == Data::AppCopy ? 2 : 0))));
        source.CacheGlobalData(GetDragObjectFormat(), GlobalFromBytes(kPayload));
        break;
    case Data::ShortRecord:
        // The payload is present here, so the 100 bytes, too few for a record, are the only reason
        // to turn the data down.
        source.CacheGlobalData(GetDragInfoFormat(), GlobalFromBytes(std::string(100, '\x02')));
        source.CacheGlobalData(GetDragObjectFormat(), GlobalFromBytes(kPayload));
        break;
    case Data::NoPayload:
        source.CacheGlobalData(GetDragInfoFormat(), GlobalFromBytes(RecordBytes(SectionRecord(0))));
        break;
    case Data::Files:
        source.CacheGlobalData(CF_HDROP, GlobalFromBytes(DropFilesBlock(WideFileList({L"C:\\a.jpg", L"C:\\b.jpg"}))));
        break;
    case Data::FilesWithEmpty:
        // The length is given because the text contains zeros: 8 characters, 2 zeros, 4
        // characters, 2 zeros and the literal's own terminator make 17. A file list ends at an
        // empty name, so the second path is not reported.
        source.CacheGlobalData(CF_HDROP,
                               GlobalFromBytes(DropFilesBlock(WideBytes(std::wstring(L"C:\\a.jpg\0\0C:\\x\0\0", 17)))));
        break;
    case Data::Image:
        // The content is never looked at as a picture; the presence of the format is enough. The
        // text added next to it checks that the image wins.
        source.CacheGlobalData(CF_DIB, GlobalFromBytes(std::string(64, '\0')));
        source.CacheGlobalData(CF_UNICODETEXT, GlobalFromBytes(WideBytes(std::wstring(L"t\0", 2))));
        break;
    case Data::Text:
        // The lengths 5 and 10 take in the terminating zero. The two texts differ, so the dropped
        // text shows which format was read.
        source.CacheGlobalData(CF_TEXT, GlobalFromBytes(std::string("text\0", 5)));
        source.CacheGlobalData(CF_UNICODETEXT, GlobalFromBytes(WideBytes(std::wstring(L"wide text\0", 10))));
        break;
    case Data::Other:
        // A format of the test's own, which the pane has no operation for.
        source.CacheGlobalData(TestFormat(L"Drag Pane Test Other"), GlobalFromBytes("other"));
        break;
    }
}

class DragDropPaneTest : public OleTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first and its tear-down last, so the window and its registration
        // exist only in between.
        OleTest::SetUp();
        // The window has to exist before it can be registered as a drop target.
        ASSERT_TRUE(m_pane.Open());
        ASSERT_TRUE(m_pane.RegisterDropTarget(&m_pane));
    }
    void TearDown() override
    {
        m_pane.DestroyWindow();
        OleTest::TearDown();
    }

    // OLE hands a drop target screen coordinates while the pane records client ones. Converting
    // here makes the point 10,20 appear as "10,20" wherever the window stands.
    POINTL Screen(int x, int y)
    {
        POINT pt{x, y};
        ::ClientToScreen(m_pane.m_hWnd, &pt);
        return POINTL{pt.x, pt.y};
    }
    // Each answers the effect the target gave, allowed effects 11 offered.
    DWORD Enter(COleDataSource& source, DWORD keys)
    {
        // The effect goes both ways: the allowed effects go in and the target's answer comes back
        // in the same variable.
        DWORD effect = kDragAllowedEffects;
        EXPECT_EQ(S_OK, m_pane.DropTarget()->DragEnter(DataOf(source), keys, Screen(10, 20), &effect));
        return effect;
    }
    // DragOver carries no data object, so the target works from what it kept at DragEnter. The
    // point differs from those of Enter and Drop, which tells the recorded calls apart.
    DWORD Over(DWORD keys)
    {
        DWORD effect = kDragAllowedEffects;
        EXPECT_EQ(S_OK, m_pane.DropTarget()->DragOver(keys, Screen(11, 21), &effect));
        return effect;
    }
    // A drop makes the target ask for the effect once more, which is why an over at 12,22 is
    // recorded before the drop itself.
    DWORD Drop(COleDataSource& source, DWORD keys)
    {
        DWORD effect = kDragAllowedEffects;
        EXPECT_EQ(S_OK, m_pane.DropTarget()->Drop(DataOf(source), keys, Screen(12, 22), &effect));
        return effect;
    }
    // GetInterface adds no reference, so callers release nothing and the source must outlive the
    // use of the pointer.
    static IDataObject* DataOf(COleDataSource& source)
    {
        return static_cast<IDataObject*>(source.GetInterface(&IID_IDataObject));
    }

    CRecordingPane m_pane;
};

// Enter and three overs with the keys held, then the drop: the effects
// answered and the operations the pane heard.
TEST_F(DragDropPaneTest, EnterAndOverAnswerByFormatKeysAndCopyFlag)
{
    // The left button is down in either case, as it is during a real drag; Ctrl is the only
    // difference.
    const DWORD none = MK_LBUTTON;
    const DWORD ctrl = MK_LBUTTON | MK_CONTROL;
    // Effects are 1 for copy, 2 for move, 10 for an accepted move and 0 for none. A full row has
    // six calls: one enter, three overs, the over made by the drop, and the drop. In the image and
    // text rows the number is the clipboard format, 8 for CF_DIB and 13 for CF_UNICODETEXT. Other
    // data ends with effect 0, so its drop is never delivered and four calls remain.
    const struct {
        const char* name;
        Data data;
        DWORD keys;
        BOOL accept;
        DWORD enter;
        DWORD over;
        std::vector<std::string> calls;
    } rows[] = {
        {"accepted move", Data::App, none, TRUE, 10, 10,
         {"DataEntered 10,20 kind 1 payload 13", "DataOver 11,21 kind 1", "DataOver 11,21 kind 1",
          "DataOver 11,21 kind 1", "DataOver 12,22 kind 1", "DataDropped 12,22 kind 1 payload 13"}},
        {"Ctrl copies", Data::App, ctrl, TRUE, 1, 1,
         {"DataEntered 10,20 kind 1 payload 13", "DataOver 11,21 kind 1", "DataOver 11,21 kind 1",
          "DataOver 11,21 kind 1", "DataOver 12,22 kind 1", "DataDropped 12,22 kind 1 payload 13"}},
        {"copy flag copies without Ctrl", Data::AppCopy, none, TRUE, 1, 1,
         {"DataEntered 10,20 kind 1 payload 13", "DataOver 11,21 kind 1", "DataOver 11,21 kind 1",
          "DataOver 11,21 kind 1", "DataOver 12,22 kind 1", "DataDropped 12,22 kind 1 payload 13"}},
        {"copy flag copies a refused drag", Data::AppCopy, none, FALSE, 1, 1,
         {"DataEntered 10,20 kind 1 payload 13", "DataOver 11,21 kind 1", "DataOver 11,21 kind 1",
          "DataOver 11,21 kind 1", "DataOver 12,22 kind 1", "DataDropped 12,22 kind 1 payload 13"}},
        {"refusing pane moves, and still gets the drop", Data::App, none, FALSE, 2, 2,
         {"DataEntered 10,20 kind 1 payload 13", "DataOver 11,21 kind 1", "DataOver 11,21 kind 1",
          "DataOver 11,21 kind 1", "DataOver 12,22 kind 1", "DataDropped 12,22 kind 1 payload 13"}},
        {"files", Data::Files, none, TRUE, 0, 1,
         {"FilesEntered [C:\\a.jpg] [C:\\b.jpg]", "FilesOver [C:\\a.jpg] [C:\\b.jpg]",
          "FilesOver [C:\\a.jpg] [C:\\b.jpg]", "FilesOver [C:\\a.jpg] [C:\\b.jpg]",
          "FilesOver [C:\\a.jpg] [C:\\b.jpg]", "FilesDropped [C:\\a.jpg] [C:\\b.jpg]"}},
        {"an empty file entry is no name", Data::FilesWithEmpty, none, TRUE, 0, 1,
         {"FilesEntered [C:\\a.jpg]", "FilesOver [C:\\a.jpg]", "FilesOver [C:\\a.jpg]", "FilesOver [C:\\a.jpg]",
          "FilesOver [C:\\a.jpg]", "FilesDropped [C:\\a.jpg]"}},
        {"image before text", Data::Image, none, TRUE, 1, 1,
         {"ImageEntered 8", "ImageOver 8", "ImageOver 8", "ImageOver 8", "ImageOver 8", "ImageDropped 8"}},
        {"Unicode text before ANSI", Data::Text, none, TRUE, 1, 1,
         {"TextEntered 13", "TextOver 13", "TextOver 13", "TextOver 13", "TextOver 13", "TextDropped wide text"}},
        {"other data", Data::Other, none, TRUE, 0, 0,
         {"DataOver 11,21", "DataOver 11,21", "DataOver 11,21", "DataOver 12,22"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        COleDataSource source;
        Offer(source, row.data);
        // The pane is shared by the rows, so calls left from the row before would spoil the
        // comparison.
        m_pane.m_calls.clear();
        m_pane.m_bAccept = row.accept;
        EXPECT_EQ(row.enter, Enter(source, row.keys));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(row.over, Over(row.keys));
        const DWORD dropped = Drop(source, row.keys);
        // The drop has to answer the effect the user last saw while hovering.
        EXPECT_EQ(row.over, dropped);
        EXPECT_EQ(row.calls, m_pane.m_calls);
        if (row.data == Data::App || row.data == Data::AppCopy) {
            // The recorded calls give only the size of the payload; this compares its bytes.
            EXPECT_EQ(kPayload, m_pane.m_lastPayload);
        }
    }
}

// A record the pane cannot take as one: no application-data operation at
// all, and with Ctrl held only the copy answer of a plain over.
TEST_F(DragDropPaneTest, ShortOrLonelyRecordsAreNotApplicationData)
{
    for (Data data : {Data::ShortRecord, Data::NoPayload}) {
        COleDataSource source;
        Offer(source, data);
        m_pane.m_calls.clear();
        // Entering answers 0 and records nothing, since without a usable record DataEntered is not
        // called.
        EXPECT_EQ(0u, Enter(source, MK_CONTROL));
        EXPECT_EQ(1u, Over(MK_CONTROL));
        EXPECT_EQ(1u, Drop(source, MK_CONTROL));
        // The entries lack a kind and a payload. The drop is still delivered because Ctrl made the
        // effect 1 and not 0, unlike the row with other data.
        EXPECT_EQ((std::vector<std::string>{"DataOver 11,21", "DataOver 12,22", "DataDropped 12,22"}), m_pane.m_calls);
    }
}

TEST_F(DragDropPaneTest, LeaveTellsThePaneAndForgetsTheEffect)
{
    COleDataSource source;
    Offer(source, Data::App);
    EXPECT_EQ(10u, Enter(source, 0));
    // The pane remembers the effect it answered on entering; leaving has to set it back, or it
    // would remain after the drag.
    EXPECT_EQ(DWORD(kDropEffectAcceptedMove), m_pane.GetDropEffect());
    EXPECT_EQ(S_OK, m_pane.DropTarget()->DragLeave());
    EXPECT_EQ(DROPEFFECT_NONE, m_pane.GetDropEffect());
    EXPECT_EQ("DragLeft", m_pane.m_calls.back());
}

// Text drops: Unicode up to its terminator, ANSI in the code page of the
// data's locale block or else of the user's locale.
TEST_F(DragDropPaneTest, DroppedTextUsesTheLocaleBlocksCodePage)
{
    // The page depends on the machine running the test, so the expected text is built with it
    // instead of being written out.
    const UINT userCodePage = AnsiCodePageOfLocale(::GetUserDefaultLCID());
    ASSERT_NE(0u, userCodePage);
    const LCID russian = MAKELCID(MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT), SORT_DEFAULT);
    // Twelve characters and the terminator. The byte E9 is the one that matters: it is a different
    // letter in code pages 1252 and 1251.
    const std::string ansi("caf\xE9 au lait\0", 13);
    const struct {
        const char* name;
        bool bLocale;
        UINT codePage;
    } rows[] = {
        {"no locale block: the user's code page", false, userCodePage},
        {"a Russian locale block", true, 1251},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        COleDataSource source;
        source.CacheGlobalData(CF_TEXT, GlobalFromBytes(ansi));
        if (row.bLocale)
            source.CacheGlobalData(CF_LOCALE, GlobalFromBytes(std::string(reinterpret_cast<const char*>(&russian), 4)));
        // Emptied so that the text of the row before cannot pass for this one.
        m_pane.m_lastText.Empty();
        Enter(source, 0);
        EXPECT_EQ(1u, Drop(source, 0));
        // The size less one leaves the terminator out, so 12 of the 13 bytes are converted.
        EXPECT_EQ(CString(ansi.c_str(), int(ansi.size()) - 1, row.codePage), m_pane.m_lastText);
    }
    // The last row was the Russian one, so the letter at index 3 must differ from the one page
    // 1252 gives; otherwise the locale block had no effect.
    EXPECT_NE(m_pane.m_lastText[3], CString(ansi.c_str(), 4, 1252)[3]);
}

TEST_F(DragDropPaneTest, EmptyTextIsNotDropped)
{
    COleDataSource source;
    // Two zero bytes are one wide terminator, which makes a text of length 0.
    source.CacheGlobalData(CF_UNICODETEXT, GlobalFromBytes(std::string(2, '\0')));
    COleDataObject data;
    data.Attach(DataOf(source), FALSE);
    EXPECT_FALSE(m_pane.DropTextData(&data, CF_UNICODETEXT, CPoint(1, 1)));
    // The source does not hold this format at all, so the second refusal comes from missing data
    // and not from empty text.
    EXPECT_FALSE(m_pane.DropTextData(&data, CF_OEMTEXT, CPoint(1, 1)));
    EXPECT_TRUE(m_pane.m_calls.empty());
}

// A Unicode text that fills its block without a terminator.
TEST_F(DragDropPaneTest, UnterminatedUnicodeTextIsCutAtTheBlocksEnd)
{
    COleDataSource source;
    // Without a terminator the length can come only from the size of the block: 300 characters in
    // 600 bytes.
    source.CacheGlobalData(CF_UNICODETEXT, GlobalFromBytes(WideBytes(std::wstring(300, L'q'))));
    Enter(source, 0);
    Drop(source, 0);
    EXPECT_EQ(CString(L'q', 300), m_pane.m_lastText);
}

TEST_F(DragDropPaneTest, AWindowThatIsNoPaneAnswersNothing)
{
    CWnd plain;
    ASSERT_TRUE(plain.CreateEx(0, TestWndClass(), L"plain", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    // The target is called directly here, past the IDropTarget interface, so the points are plain
    // client coordinates.
    CQVWinDropTarget target;
    ASSERT_TRUE(target.Register(&plain));
    COleDataSource source;
    Offer(source, Data::App);
    COleDataObject data;
    data.Attach(DataOf(source), FALSE);
    EXPECT_EQ(DROPEFFECT_NONE, target.OnDragEnter(&plain, &data, 0, CPoint(1, 1)));
    EXPECT_EQ(DROPEFFECT_NONE, target.OnDragOver(&plain, &data, 0, CPoint(1, 1)));
    // A move is passed in as the effect, yet the drop is refused, because there is no pane to hand
    // it to.
    EXPECT_FALSE(target.OnDrop(&plain, &data, DROPEFFECT_MOVE, CPoint(1, 1)));
    EXPECT_EQ(DROPEFFECT_NONE, target.OnDragScroll(&plain, 0, CPoint(1, 1)));
    target.OnDragLeave(&plain);
    EXPECT_EQ(nullptr, CQVWinDropTarget::PaneOf(&plain));
    EXPECT_EQ(&m_pane, CQVWinDropTarget::PaneOf(&m_pane));
    // The registration belongs to the window, so it is withdrawn while the window still exists.
    target.Revoke();
    plain.DestroyWindow();
}

TEST_F(DragDropPaneTest, RegistrationNeedsAWindowAndRevokingFreesIt)
{
    EXPECT_FALSE(m_pane.RegisterDropTarget(nullptr));
    // Windows refuses to register a window twice, and the set-up has already registered this one,
    // so the success that follows shows that revoking released it.
    m_pane.RevokeDropTarget();
    // Registered again once revoked: the window takes drops again.
    ASSERT_TRUE(m_pane.RegisterDropTarget(&m_pane));
    COleDataSource source;
    Offer(source, Data::App);
    EXPECT_EQ(10u, Enter(source, 0));
    // Ends the drag while the source is still alive.
    EXPECT_EQ(S_OK, m_pane.DropTarget()->DragLeave());
}

// ---- Delegation ----

// A pane without a window that hands everything on.
class CPlainPane : public CQVDragDropPane {
};

// Counts what reaches it and calls back into the pane that delegated.
class CCountingPane : public CQVDragDropPane {
public:
    int m_nData = 0;
    int m_nFiles = 0;
    int m_nDrags = 0;
    CQVDragDropPane* m_pCallBack = nullptr;     // not owned
    BOOL DataEntered(CPoint point, const CQVDragInfo* pInfo, const CQVDragPayload* pPayload, DWORD dwFlags) override
    {
        // Counted before calling back, so a call that came round again would show up as an extra
        // count.
        ++m_nData;
        if (m_pCallBack)
            m_pCallBack->DataEntered(point, pInfo, pPayload, dwFlags);
        return TRUE;
    }
    BOOL FilesDropped(CPoint point, const CStringArray& names) override
    {
        ++m_nFiles;
        if (m_pCallBack)
            m_pCallBack->FilesDropped(point, names);
        return TRUE;
    }
    void BeginDrag(CPoint point) override
    {
        // Drags travel along the drag handlers and not the drop delegates, so this counter checks
        // the other chain.
        ++m_nDrags;
        if (m_pCallBack)
            m_pCallBack->BeginDrag(point);
    }
};

TEST(DragDropPaneDelegationTest, PanesDelegatingToEachOtherDoNotRecurse)
{
    CPlainPane first;
    CPlainPane second;
    // Delegates and handlers both form a ring of two, so each operation would go round without end
    // if nothing stopped it.
    first.SetDropDelegate(&second);
    second.SetDropDelegate(&first);
    first.SetDragHandler(&second);
    second.SetDragHandler(&first);
    CStringArray names;
    COleDataObject data;
    // Each comes back to the pane it started on, which then answers nothing.
    EXPECT_FALSE(first.DataEntered(CPoint(), nullptr, nullptr, 0));
    // The operations without a result are checked by returning at all.
    first.DataOver(nullptr, CPoint());
    first.DragLeft();
    first.DataDropped(CPoint(), nullptr, nullptr, 0);
    EXPECT_FALSE(first.FilesEntered(CPoint(), names));
    EXPECT_FALSE(first.FilesEnteredNotice(names));
    first.FilesOver(names, CPoint());
    // Started on the second pane, to show that the ring is broken wherever a call begins.
    EXPECT_FALSE(second.FilesDropped(CPoint(), names));
    EXPECT_FALSE(first.TextDropped(CPoint(), L"t"));
    EXPECT_FALSE(first.ImageDropped(&data, CF_DIB, CPoint()));
    EXPECT_EQ(DROPEFFECT_NONE, first.ImageEntered(&data, CF_DIB, CPoint()));
    EXPECT_EQ(DROPEFFECT_NONE, first.TextEntered(&data, CF_TEXT, CPoint()));
    EXPECT_EQ(DROPEFFECT_NONE, first.ImageOver(&data, CF_DIB, CPoint()));
    EXPECT_EQ(DROPEFFECT_NONE, second.TextOver(&data, CF_TEXT, CPoint()));
    first.BeginDrag(CPoint());
}

// A chain ending in a pane that calls back into the first: the call
// arrives once, and again on the next operation.
TEST(DragDropPaneDelegationTest, TheLastPaneGetsEachCallOnce)
{
    CPlainPane first;
    CPlainPane second;
    CCountingPane last;
    first.SetDropDelegate(&second);
    second.SetDropDelegate(&last);
    first.SetDragHandler(&second);
    second.SetDragHandler(&last);
    // Closes the chain into a ring: first, second, last and back to first.
    last.m_pCallBack = &first;
    CStringArray names;
    // The second round shows that the guard is lifted once a call has returned; if it stayed set,
    // the counts would stop at 1.
    for (int i = 1; i <= 2; ++i) {
        EXPECT_TRUE(first.DataEntered(CPoint(), nullptr, nullptr, 0));
        EXPECT_TRUE(first.FilesDropped(CPoint(), names));
        first.BeginDrag(CPoint(3, 4));
        EXPECT_EQ(i, last.m_nData);
        EXPECT_EQ(i, last.m_nFiles);
        EXPECT_EQ(i, last.m_nDrags);
    }
    // The data guard does not block the file operations, nor the other way.
    last.m_pCallBack = nullptr;
    EXPECT_TRUE(first.DataEntered(CPoint(), nullptr, nullptr, 0));
    EXPECT_EQ(3, last.m_nData);
}

TEST(DragDropPaneDelegationTest, WithoutADelegateNothingIsAccepted)
{
    CPlainPane pane;
    CStringArray names;
    EXPECT_FALSE(pane.DataEntered(CPoint(), nullptr, nullptr, 0));
    EXPECT_FALSE(pane.FilesEntered(CPoint(), names));
    EXPECT_FALSE(pane.TextDropped(CPoint(), L"x"));
    EXPECT_FALSE(pane.CanStartDrag());
    // A pane on its own asks for no scrolling.
    EXPECT_EQ(DROPEFFECT_NONE, pane.OnDragScroll(0, CPoint()));
    pane.BeginDrag(CPoint());
}

}  // namespace
