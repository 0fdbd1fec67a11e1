// The drag task: what it offers in a data source, how it renders, which
// document it belongs to, and real OLE drags from a source window to a pane
// window with synthetic mouse input.

#include "DragDropTestSupport.h"
#include "classlib/tests/WindowWaiting.h"

#include "framework/Document.h"
#include "framework/ImageViewData.h"
#include "framework/OleDropSource.h"
#include "framework/WinSrvrItem.h"

#include "classlib/FrameWnd.h"
#include "classlib/tests/ForegroundTestSupport.h"
#include "classlib/WinApp.h"
#include "classlib/WinThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

// The formats a data object offers, in its order.
std::vector<CLIPFORMAT> FormatsOf(IDataObject* pData)
{
    std::vector<CLIPFORMAT> formats;
    // Stays null unless the call succeeds. A data object that can't be enumerated yields an empty
    // list, so the comparison in the test fails instead of crashing.
    IEnumFORMATETC* pEnum = nullptr;
    if (FAILED(pData->EnumFormatEtc(DATADIR_GET, &pEnum)) || !pEnum)
        return formats;
    FORMATETC fe;
    // Next answers S_OK only when it delivered the one format asked for, and S_FALSE at the end.
    // The fetched count may be null because a single element is requested.
    while (pEnum->Next(1, &fe, nullptr) == S_OK)
        formats.push_back(fe.cfFormat);
    pEnum->Release();
    return formats;
}

// The callers use the pointer without releasing it, so it must not be used after the source is
// gone.
IDataObject* DataOf(COleDataSource* pSource)
{
    return static_cast<IDataObject*>(pSource->GetInterface(&IID_IDataObject));
}

// The bitmap returned belongs to the caller, who deletes it or hands it to a task that takes it
// over.
HBITMAP SolidBitmap(int cx, int cy, COLORREF colour)
{
    HDC hScreen = ::GetDC(nullptr);
    // Made compatible with the screen and not with the memory DC: a fresh memory DC holds a
    // monochrome bitmap, and a bitmap compatible with that would lose the colour.
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, cx, cy);
    HDC hDC = ::CreateCompatibleDC(hScreen);
    // The old object must go back in before the DC is deleted, so that the bitmap is free to be
    // selected or deleted elsewhere.
    HGDIOBJ old = ::SelectObject(hDC, hBitmap);
    RECT rect{0, 0, cx, cy};
    HBRUSH hBrush = ::CreateSolidBrush(colour);
    ::FillRect(hDC, &rect, hBrush);
    ::DeleteObject(hBrush);
    ::SelectObject(hDC, old);
    ::DeleteDC(hDC);
    ::ReleaseDC(nullptr, hScreen);
    return hBitmap;
}

// GetObject returns 0 for a handle that has been deleted. The tests use this to see who has
// disposed of a bitmap and when.
bool IsBitmap(HBITMAP hBitmap)
{
    BITMAP bm;
    return ::GetObjectW(hBitmap, sizeof bm, &bm) != 0;
}

// A task that adds a payload and records which rendering was asked for.
class CTestTask : public CQVWinSrvrItem {
public:
    using CQVWinSrvrItem::CQVWinSrvrItem;
    // The calls in order, as text. Tests compare the whole list, so an extra or a missing call
    // shows up as well.
    std::vector<std::string> m_calls;
    // What the render operations answer. FALSE plays a task that has the operation but delivers
    // nothing.
    BOOL m_bRender = TRUE;

    // Leaves no entry in m_calls, so the expected lists there hold only item data, drag and render
    // calls.
    void FillObjectData(COleDataSource* pDataSource) override
    {
        pDataSource->CacheGlobalData(GetDragObjectFormat(), GlobalFromBytes("task payload"));
    }
    void FillItemData(CQVDocument* pDocument) override
    {
        m_calls.push_back(pDocument ? "FillItemData document" : "FillItemData none");
    }
    void OnBeforeDrag(DWORD dwFlags) override { m_calls.push_back("OnBeforeDrag " + std::to_string(dwFlags)); }
    BOOL RenderText(LPFORMATETC, LPSTGMEDIUM) override { return Rendered("text"); }
    BOOL RenderBitmap(LPFORMATETC, LPSTGMEDIUM) override { return Rendered("bitmap"); }
    BOOL RenderUnicodeText(LPFORMATETC, LPSTGMEDIUM) override { return Rendered("unicode"); }
    BOOL RenderEnhMetafile(LPFORMATETC, LPSTGMEDIUM) override { return Rendered("metafile"); }

private:
    // Records the call before answering, so a refused rendering is still visible in m_calls. The
    // medium is left untouched.
    BOOL Rendered(const char* what)
    {
        m_calls.push_back(what);
        return m_bRender;
    }
};

// A document that records whether its verbs showed it.
class CShowingDoc : public CQVDocument {
public:
    // One entry per call, so a test can tell a document that was hidden from one that was not
    // asked at all.
    std::vector<BOOL> m_shows;
    void OnShowDocument(BOOL bShow) override { m_shows.push_back(bShow); }
};

class WinSrvrItemTest : public OleTest {
protected:
    // Tasks made in a test body are destroyed before this member, so the document they point to
    // outlives them.
    CShowingDoc m_doc;
};

TEST_F(WinSrvrItemTest, FillDataSourceOffersTheWholeRecordFirst)
{
    CQVDragInfo info;
    info.m_dwInstanceStamp = 0xCAFE;
    info.m_nKind = 2;
    info.m_nSerialNumber = m_doc.GetSerialNumber();
    // A non-zero pattern: had it been copied, it would appear in the four bytes from offset 12,
    // which are expected to be zero.
    info.m_dwUnused = 0xDDDDDDDD;
    info.m_dwImageId = 41;
    info.m_strName = L"C:\\pictures\\two.png";
    CTestTask task(&m_doc);
    task.SetDragInfo(info);

    COleDataSource source;
    task.FillDataSource(&source);
    EXPECT_EQ((std::vector<CLIPFORMAT>{GetDragInfoFormat(), GetDragObjectFormat()}), FormatsOf(DataOf(&source)));
    COleDataObject data;
    // FALSE keeps the data object from releasing the interface when it goes, since the pointer
    // from DataOf is only borrowed.
    data.Attach(DataOf(&source), FALSE);
    const std::string bytes = TakeGlobal(data.GetGlobalData(GetDragInfoFormat()));
    // Asserted and not merely expected, because the read and the substr below rely on the bytes
    // being there.
    ASSERT_EQ(2600u, bytes.size());
    CQVDragInfo read;
    ASSERT_TRUE(read.Read(bytes.data(), bytes.size()));
    EXPECT_EQ(0xCAFEu, read.m_dwInstanceStamp);
    EXPECT_EQ(2, read.m_nKind);
    EXPECT_EQ(m_doc.GetSerialNumber(), read.m_nSerialNumber);
    EXPECT_EQ(41u, read.m_dwImageId);
    EXPECT_EQ(CString(L"C:\\pictures\\two.png"), read.m_strName);
    // The unused field is the item's own: never copied from the record handed over.
    EXPECT_EQ(std::string(4, '\0'), bytes.substr(12, 4));
    EXPECT_EQ("task payload", TakeGlobal(data.GetGlobalData(GetDragObjectFormat())));
}

TEST_F(WinSrvrItemTest, IconDataIsOfferedOnceThenCleared)
{
    CQVWinSrvrItem task(&m_doc);
    HBITMAP hIcon = SolidBitmap(4, 4, RGB(1, 2, 3));
    EXPECT_FALSE(task.SetIconData(nullptr, 1, 2, 3, std::vector<BYTE>(6)));
    // The size is 2 by 3, so six bytes are needed and five are refused. The refusal leaves the
    // bitmap alone, as the same handle is accepted on the next line.
    EXPECT_FALSE(task.SetIconData(hIcon, 1, 2, 3, std::vector<BYTE>(5)));     // too few pixels
    // Seven bytes are accepted where six are needed; the surplus 16 must not turn up in the
    // offered data.
    ASSERT_TRUE(task.SetIconData(hIcon, 7, 2, 3, {10, 11, 12, 13, 14, 15, 16}));

    COleDataSource first;
    task.FillDataSource(&first);
    EXPECT_EQ((std::vector<CLIPFORMAT>{GetDragInfoFormat(), GetDragIconFormat()}), FormatsOf(DataOf(&first)));
    COleDataObject data;
    data.Attach(DataOf(&first), FALSE);
    // Three little-endian 32-bit numbers, 7, 2 and 3, then the six pixels 10 to 15: 12 + 6 = 18
    // bytes. The length is given explicitly because the literal contains zero bytes and would
    // otherwise end at the first one.
    EXPECT_EQ(std::string("\x07\0\0\0\x02\0\0\0\x03\0\0\0\x0A\x0B\x0C\x0D\x0E\x0F", 18),
              TakeGlobal(data.GetGlobalData(GetDragIconFormat())));
    // The bitmap is already deleted while the task is still alive, so handing out the icon data
    // disposes of it, not the task's destructor.
    EXPECT_FALSE(IsBitmap(hIcon));

    COleDataSource second;
    task.FillDataSource(&second);
    EXPECT_EQ((std::vector<CLIPFORMAT>{GetDragInfoFormat()}), FormatsOf(DataOf(&second)));
}

TEST_F(WinSrvrItemTest, PrepareDataResetsAndOffersOnlyTheDelayedMetafile)
{
    CTestTask task(&m_doc);
    // The dragging flag and the icon data are set only so that PrepareData has something to clear.
    task.SetDragging(TRUE);
    ASSERT_TRUE(task.SetIconData(SolidBitmap(2, 2, 0), 1, 1, 1, {9}));
    task.PrepareData();
    EXPECT_FALSE(task.IsDragging());
    EXPECT_EQ((std::vector<std::string>{"FillItemData document"}), task.m_calls);
    // The task's own source holds just the delayed metafile at this point. The record and payload
    // come from FillDataSource, which the separate source below shows, now without an icon.
    EXPECT_EQ((std::vector<CLIPFORMAT>{CF_ENHMETAFILE}), FormatsOf(DataOf(task.GetDataSource())));
    COleDataSource source;
    task.FillDataSource(&source);
    EXPECT_EQ((std::vector<CLIPFORMAT>{GetDragInfoFormat(), GetDragObjectFormat()}), FormatsOf(DataOf(&source)));
}

// The clipboard-data preparation: the task's own formats, then the class
// library's object descriptor; the metafile that renders nothing is left out.
TEST_F(WinSrvrItemTest, PreparedDataHasTheTasksFormatsThenTheDescriptor)
{
    CTestTask task(&m_doc);
    // The metafile is promised by PrepareData but refused when asked for, which is why "metafile"
    // appears in m_calls and CF_ENHMETAFILE is missing from the formats.
    task.m_bRender = FALSE;
    task.PrepareData();
    CPoint offset(0, 0);
    CSize size(20, 10);
    COleDataSource* pSource = task.OnGetClipboardData(FALSE, &offset, &size);
    ASSERT_NE(nullptr, pSource);
    EXPECT_EQ(nullptr, task.GetLastDataSource());     // only a running drag's
    EXPECT_EQ((std::vector<CLIPFORMAT>{GetDragInfoFormat(), GetDragObjectFormat(), AfxObjectDescriptorFormat()}),
              FormatsOf(DataOf(pSource)));
    EXPECT_EQ((std::vector<std::string>{"FillItemData document", "metafile"}), task.m_calls);
    // The source returned carries a reference for the caller, which is given up here after the
    // last look at it.
    pSource->InternalRelease();
}

TEST_F(WinSrvrItemTest, RenderingGoesToTheOperationOfEachFormat)
{
    const struct {
        CLIPFORMAT format;
        DWORD tymed;
        // Null marks a format with no operation of its own: the answer must be FALSE and no call
        // recorded, even when m_bRender is TRUE.
        const char* call;
    } rows[] = {
        {CF_TEXT, TYMED_HGLOBAL, "text"},
        {CF_BITMAP, TYMED_GDI, "bitmap"},
        {CF_UNICODETEXT, TYMED_HGLOBAL, "unicode"},
        {CF_ENHMETAFILE, TYMED_ENHMF, "metafile"},
        {CF_DIB, TYMED_HGLOBAL, nullptr},
        {CF_OEMTEXT, TYMED_HGLOBAL, nullptr},
    };
    // Both answers are tried, so a task that ignored the operation's result and returned a
    // constant would fail in one of the rounds.
    for (BOOL bRender : {TRUE, FALSE}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(row.format);
            // A fresh task for each row, so that m_calls holds only this row's call.
            CTestTask task(&m_doc);
            task.m_bRender = bRender;
            FORMATETC fe{row.format, nullptr, DVASPECT_CONTENT, -1, row.tymed};
            STGMEDIUM medium{};
            const BOOL rendered = task.OnRenderData(&fe, &medium);
            EXPECT_EQ(row.call ? bRender : FALSE, rendered);
            EXPECT_EQ(row.call ? std::vector<std::string>{row.call} : std::vector<std::string>{}, task.m_calls);
        }
    }
}

TEST_F(WinSrvrItemTest, VerbsFromOpenToOneShowTheDocument)
{
    // Open, show, primary and 1 are the values -2 to 1. Hide (-3) and UI activate (-4) lie outside
    // that range: hide passes FALSE, while UI activate still shows the document.
    const struct {
        LONG verb;
        std::vector<BOOL> shows;
    } rows[] = {
        {OLEIVERB_HIDE, {FALSE}}, {OLEIVERB_OPEN, {TRUE}}, {OLEIVERB_SHOW, {TRUE}},
        {OLEIVERB_PRIMARY, {TRUE}}, {1, {TRUE}}, {OLEIVERB_UIACTIVATE, {TRUE}},
    };
    CQVWinSrvrItem task(&m_doc);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.verb);
        // The document is shared by all rows, so the calls of the row before must go first.
        m_doc.m_shows.clear();
        task.OnDoVerb(row.verb);
        EXPECT_EQ(row.shows, m_doc.m_shows);
    }
}

TEST_F(WinSrvrItemTest, TheTaskTakesItsDragBitmap)
{
    HBITMAP first = SolidBitmap(8, 8, RGB(255, 0, 0));
    HBITMAP second = SolidBitmap(8, 8, RGB(0, 255, 0));
    {
        CQVWinSrvrItem task(&m_doc);
        EXPECT_FALSE(task.SetDragBitmap(nullptr));
        EXPECT_TRUE(task.SetDragBitmap(first));
        // Setting a second bitmap deletes the first, and the end of the scope deletes the second.
        // The test therefore deletes neither itself.
        EXPECT_TRUE(task.SetDragBitmap(second));
        EXPECT_FALSE(IsBitmap(first));
        EXPECT_EQ(second, task.GetDragBitmap());
        task.SetAppValue(5);
        EXPECT_EQ(5u, task.GetAppValue());
        EXPECT_EQ(&m_doc, task.GetQVDocument());
    }
    EXPECT_FALSE(IsBitmap(second));
}

// ---- The document of the active frame ----

// A main frame whose active document is whatever the test says.
class CDocumentFrame : public CFrameWnd {
public:
    CDocument* m_pDocument = nullptr;   // not owned
    CDocument* GetActiveDocument() override { return m_pDocument; }
};

TEST_F(WinSrvrItemTest, TheDefaultTaskBelongsToTheActiveFramesDocument)
{
    CWinApp app;    // the thread's main window is the application's
    ASSERT_EQ(&app, AfxGetThread());
    CDocumentFrame frame;
    CDocument plain;
    CWnd notAFrame;
    // The rows fail one step further along each time: no window, a window of the wrong kind, no
    // document, a document of the wrong kind. Only the last passes them all.
    const struct {
        const char* name;
        CWnd* pMainWnd;
        CDocument* pActive;
        CQVDocument* pExpected;
    } rows[] = {
        {"no main window", nullptr, &m_doc, nullptr},
        {"a main window that is no frame", &notAFrame, &m_doc, nullptr},
        {"a frame without a document", &frame, nullptr, nullptr},
        {"a document that is not the framework's", &frame, &plain, nullptr},
        {"the framework's document", &frame, &m_doc, &m_doc},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        app.m_pMainWnd = row.pMainWnd;
        frame.m_pDocument = row.pActive;
        // Made after the main window and the active document are set, and without a document
        // argument, so the task has to find its document through them.
        CQVWinSrvrItem task;
        EXPECT_EQ(row.pExpected, task.GetQVDocument());
        EXPECT_EQ(static_cast<COleServerDoc*>(row.pExpected), task.GetDocument());
    }
    // The frame and the plain window are declared after the application and are destroyed before
    // it, so it must not be left pointing at either.
    app.m_pMainWnd = nullptr;
}

TEST(ImageViewDataTest, DerivedDataIsDeletedThroughTheBase)
{
    // The count is the case's own, so that the case counts the same however
    // often and in whatever order it runs.
    int destroyed = 0;
    struct CImageIdData : CQVImageViewData {
        explicit CImageIdData(int& count) : m_count(count) {}
        // The override compiles only while the base class has a virtual destructor, and the count
        // then shows that deletion through the base pointer arrives here.
        ~CImageIdData() override { ++m_count; }
        int& m_count;   // not owned
    };
    std::unique_ptr<CQVImageViewData> data = std::make_unique<CImageIdData>(destroyed);
    EXPECT_EQ(0, destroyed);
    data.reset();
    EXPECT_EQ(1, destroyed);
}

// ---- Real drags ----

void SendMouse(DWORD flags, int x = 0, int y = 0)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    // Absolute positions run from 0 to 65535 across the primary screen. With a width of 1920, x =
    // 1919 becomes 65535 and x = 1000 becomes 34151. Without this flag the movement stays 0 and a
    // button event happens where the cursor is.
    if (flags & MOUSEEVENTF_ABSOLUTE) {
        input.mi.dx = MulDiv(x, 65535, ::GetSystemMetrics(SM_CXSCREEN) - 1);
        input.mi.dy = MulDiv(y, 65535, ::GetSystemMetrics(SM_CYSCREEN) - 1);
    }
    ::SendInput(1, &input, sizeof input);
}

// Notes the drag image when the drag enters, then lets go of the button.
class CReleasingPane : public CRecordingPane {
public:
    bool m_bSawImage = false;
    CSize m_imageSize;
    CPoint m_imagePos;
    CPoint m_cursor;
    COLORREF m_besideCursor = CLR_INVALID;
    // Atomic because the helper thread in Drag polls it while the thread running the drag sets it.
    std::atomic<bool> m_bEntered{false};

    BOOL DataEntered(CPoint point, const CQVDragInfo* pInfo, const CQVDragPayload* pPayload, DWORD dwFlags) override
    {
        // Set before anything else, so the helper thread learns at once that it need not release
        // the button.
        m_bEntered = true;
        POINT pos{};
        POINT hotSpot{};
        // Returns null when no image drag is running, which leaves m_bSawImage false. The position
        // is kept so that a test can compare it with the cursor's.
        if (HIMAGELIST hList = ::ImageList_GetDragImage(&pos, &hotSpot)) {
            m_bSawImage = true;
            int cx = 0;
            int cy = 0;
            ::ImageList_GetIconSize(hList, &cx, &cy);
            m_imageSize = CSize(cx, cy);
            m_imagePos = pos;
        }
        ::GetCursorPos(&m_cursor);
        // On screen, beside the cursor's own picture: the image or the pane.
        HDC hScreen = ::GetDC(nullptr);
        // Six pixels left of and below the cursor. A 32 by 24 image centred on the cursor reaches
        // 16 to the left and 12 down, so the point falls inside it.
        m_besideCursor = ::GetPixel(hScreen, m_cursor.x - 6, m_cursor.y + 6);
        ::ReleaseDC(nullptr, hScreen);
        // Sent from within the drag, so the button goes up while the cursor is over this pane and
        // the drag ends here.
        SendMouse(MOUSEEVENTF_LEFTUP);
        return CRecordingPane::DataEntered(point, pInfo, pPayload, dwFlags);
    }
};

class CPressCountingWnd : public CWnd {
public:
    int m_nPresses = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // A press soon after another in the same place can arrive as a double click instead of a
        // button-down message; either one counts.
        if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK)
            ++m_nPresses;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class DragDropClipboardTest : public OleTest {
protected:
    void SetUp() override
    {
        OleTest::SetUp();
        ::GetCursorPos(&m_ptSaved);
        // The source spans x 620 to 820 and the pane 900 to 1100. They don't overlap, so the
        // window under the cursor is never in doubt.
        ASSERT_TRUE(m_source.CreateEx(0, TestWndClass(), L"drag source", WS_POPUP | WS_VISIBLE, 620, 420,
                                      200, 150, nullptr, nullptr));
        ASSERT_TRUE(m_pane.CreateEx(0, TestWndClass(), L"drop pane", WS_POPUP | WS_VISIBLE, 900, 420, 200,
                                    150, nullptr, nullptr));
        // Needs the pane's window, so it comes after the creation.
        ASSERT_TRUE(m_pane.RegisterDropTarget(&m_pane));
        PumpPending();
        m_task = std::make_unique<CTestTask>(&m_doc);
        CQVDragInfo info;
        info.m_nKind = 1;
        info.m_nSerialNumber = m_doc.GetSerialNumber();
        info.m_strName = L"dragged section";
        // Puts "FillItemData document" into m_calls as its first entry, which is why a test later
        // finds the OnBeforeDrag call at index 1.
        m_task->PrepareData();
        m_task->SetDragInfo(info);
    }
    void TearDown() override
    {
        // The result is negative while the button is down. A test that stopped half way must not
        // leave the button pressed for the next test or the user.
        if (::GetAsyncKeyState(VK_LBUTTON) < 0)
            SendMouse(MOUSEEVENTF_LEFTUP);
        PumpPending();
        // The task goes while the windows and the document still exist.
        m_task.reset();
        m_pane.DestroyWindow();
        m_source.DestroyWindow();
        ::SetCursorPos(m_ptSaved.x, m_ptSaved.y);
        OleTest::TearDown();
    }

    static CPoint CentreOf(CWnd& wnd)
    {
        CRect rect;
        wnd.GetWindowRect(&rect);
        return rect.CenterPoint();
    }

    // Presses over the source, moves over the pane and runs the task's
    // drag; the pane lets the button go when the drag enters it.
    DROPEFFECT Drag()
    {
        const CPoint press = CentreOf(m_source);
        const CPoint over = CentreOf(m_pane);
        ::SetCursorPos(press.x, press.y);
        SendMouse(MOUSEEVENTF_LEFTDOWN);
        // Injected input arrives asynchronously. The press must have reached the source window
        // before the cursor moves away, or it could land elsewhere.
        EXPECT_TRUE(PumpUntil([&] { return m_source.m_nPresses > 0; }));
        SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, over.x, over.y);
        // Waits until the cursor is exactly on the pane's centre, so the drag starts with the
        // cursor already over its target.
        EXPECT_TRUE(PumpUntil([&] {
            POINT pt{};
            ::GetCursorPos(&pt);
            return CPoint(pt) == over;
        }));
        // Should the drag never enter the pane, the user's hand lets the
        // button go so that the drag ends.
        std::atomic<bool> done{false};
        // DoDragDrop blocks this thread until the drag ends, so the fallback needs a thread of its
        // own. It looks every 50 ms and releases the button after 30 seconds, or leaves earlier
        // once the pane was entered or the drag is done.
        std::thread hand([&] {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (!done && !m_pane.m_bEntered) {
                if (std::chrono::steady_clock::now() > end) {
                    SendMouse(MOUSEEVENTF_LEFTUP);
                    return;
                }
                ::Sleep(50);
            }
        });
        // An 8 by 8 rectangle around the press. The cursor is already at the pane, 280 pixels to
        // the right, and so well outside it.
        CRect start(press.x - 4, press.y - 4, press.x + 4, press.y + 4);
        // The last argument, 6, is the value that the task's OnBeforeDrag receives and records.
        const DROPEFFECT effect = m_task->DoDragDrop(&m_source, &start, 3, 3, 6);
        done = true;
        // The thread uses locals by reference, so it must finish before they go, and destroying a
        // thread that is still joinable would end the program. Setting done first keeps the wait
        // to about one poll.
        hand.join();
        EXPECT_TRUE(m_pane.m_bEntered);
        return effect;
    }

    POINT m_ptSaved{};
    CShowingDoc m_doc;
    CPressCountingWnd m_source;
    CReleasingPane m_pane;
    // Declared after the document and so destroyed before it, even if TearDown did not reset it.
    std::unique_ptr<CTestTask> m_task;
};

TEST_F(DragDropClipboardTest, DragWithABitmapShowsItCentredAndDropsTheRecord)
{
    ASSERT_TRUE(m_task->SetDragBitmap(SolidBitmap(32, 24, RGB(200, 0, 0))));
    const DROPEFFECT effect = Drag();
    EXPECT_EQ(DWORD(kDropEffectAcceptedMove), effect);
    EXPECT_TRUE(m_pane.m_bSawImage);
    EXPECT_EQ(CSize(32, 24), m_pane.m_imageSize);
    // The image's corner is half its size away from the cursor: 32 / 2 = 16 and 24 / 2 = 12.
    EXPECT_EQ(CPoint(m_pane.m_cursor.x - 16, m_pane.m_cursor.y - 12), m_pane.m_imagePos);
    // Drawn over what lies beneath, so only mostly red.
    EXPECT_GT(GetRValue(m_pane.m_besideCursor), 150) << std::hex << m_pane.m_besideCursor;
    EXPECT_LT(GetGValue(m_pane.m_besideCursor), 100) << std::hex << m_pane.m_besideCursor;
    EXPECT_LT(GetBValue(m_pane.m_besideCursor), 100) << std::hex << m_pane.m_besideCursor;
    ASSERT_FALSE(m_pane.m_calls.empty());
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // text begins with this word.
    EXPECT_EQ(0u, m_pane.m_calls.front().rfind("DataEntered", 0));
    EXPECT_EQ(0u, m_pane.m_calls.back().rfind("DataDropped", 0));
    EXPECT_EQ(CString(L"dragged section"), m_pane.m_lastInfo.m_strName);
    EXPECT_EQ(m_doc.GetSerialNumber(), m_pane.m_lastInfo.m_nSerialNumber);
    EXPECT_EQ("task payload", m_pane.m_lastPayload);
    EXPECT_EQ("OnBeforeDrag 6", m_task->m_calls[1]);
    // The flag outlasts the drag; PrepareData is what clears it. The data source, by contrast, is
    // gone once the drag is over.
    EXPECT_TRUE(m_task->IsDragging());
    EXPECT_EQ(nullptr, m_task->GetLastDataSource());
    // The image drag ended with the drag.
    EXPECT_EQ(nullptr, ::ImageList_GetDragImage(nullptr, nullptr));
}

TEST_F(DragDropClipboardTest, DragWithoutABitmapUsesTheDefaultFeedback)
{
    const DROPEFFECT effect = Drag();
    EXPECT_EQ(DWORD(kDropEffectAcceptedMove), effect);
    EXPECT_FALSE(m_pane.m_bSawImage);
    // With no image in the way, the point beside the cursor shows the pane's own background.
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), m_pane.m_besideCursor);
    EXPECT_EQ(0u, m_pane.m_calls.back().rfind("DataDropped", 0));
}

TEST_F(DragDropClipboardTest, AReadyImageListIsSharedForTheDragOnly)
{
    auto pList = std::make_shared<CImageList>();
    ASSERT_TRUE(pList->Create(16, 16, ILC_MASK | ILC_COLOR32, 0, 1));
    HBITMAP hBitmap = SolidBitmap(16, 16, RGB(0, 0, 200));
    // The first image added gets index 0. The list keeps its own copy of the picture, so the
    // bitmap can be deleted right after.
    ASSERT_EQ(0, ImageList_Add(pList->m_hImageList, hBitmap, nullptr));
    ::DeleteObject(hBitmap);
    m_task->SetDragImageList(pList);
    // Given a different size, 40 by 40, so that the image size seen by the pane tells which of the
    // two was used.
    ASSERT_TRUE(m_task->SetDragBitmap(SolidBitmap(40, 40, RGB(0, 0, 0))));
    // The pane refuses the data this time, and the drag then reports plain DROPEFFECT_MOVE instead
    // of the accepted value.
    m_pane.m_bAccept = FALSE;
    EXPECT_EQ(DWORD(DROPEFFECT_MOVE), Drag());
    // The list, not the bitmap, was the drag image.
    EXPECT_TRUE(m_pane.m_bSawImage);
    EXPECT_EQ(CSize(16, 16), m_pane.m_imageSize);
    EXPECT_EQ(2, pList.use_count());   // this test's and the task's: the drop source let it go
    EXPECT_EQ(nullptr, ::ImageList_GetDragImage(nullptr, nullptr));
}

// A drop source made and destroyed outside a drag begins and ends the image
// drag itself; an unreadable bitmap changes nothing.
// A clipboard copy by the task: the record and payload stay on the
// clipboard after the task is gone.
TEST_F(DragDropClipboardTest, CopyLeavesTheRecordOnTheClipboard)
{
    m_task->CopyToClipboard();
    // Turns the offered data into data the clipboard holds itself, so it no longer depends on the
    // source object. This has to happen before the task is destroyed.
    COleDataSource::FlushClipboard();
    m_task.reset();
    COleDataObject clipboard;
    ASSERT_TRUE(clipboard.AttachClipboard());
    CQVDragInfo read;
    ASSERT_TRUE(ReadDragInfo(&clipboard, read));
    EXPECT_EQ(CString(L"dragged section"), read.m_strName);
    EXPECT_EQ(1, read.m_nKind);
    EXPECT_EQ("task payload", TakeGlobal(clipboard.GetGlobalData(GetDragObjectFormat())));
    // Let go of the clipboard's data object before the clipboard is emptied, so that the test
    // leaves nothing behind.
    clipboard.Release();
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::CloseClipboard();
}

TEST_F(DragDropClipboardTest, DropSourceEndsItsImageDragWhenItGoes)
{
    {
        CQVOleDropSource dropSource;
        dropSource.SetDragImage(nullptr);
        EXPECT_EQ(nullptr, dropSource.GetDragImageList());
        // A made-up handle that names no bitmap: the call must cope with it and leave the source
        // without a list.
        dropSource.SetDragImage(reinterpret_cast<HBITMAP>(0x1234));
        EXPECT_EQ(nullptr, dropSource.GetDragImageList());
        HBITMAP hBitmap = SolidBitmap(10, 6, RGB(9, 9, 9));
        dropSource.SetDragImage(hBitmap);
        EXPECT_TRUE(IsBitmap(hBitmap));     // the caller keeps its bitmap
        ::DeleteObject(hBitmap);
        ASSERT_NE(nullptr, dropSource.GetDragImageList());
        EXPECT_EQ(CSize(10, 6), dropSource.GetImageSize());
        // The image drag runs from SetDragImage on, with no DoDragDrop involved. Setting a null
        // list ends it again.
        EXPECT_NE(nullptr, ::ImageList_GetDragImage(nullptr, nullptr));
        dropSource.SetDragImageList(nullptr);
        EXPECT_EQ(nullptr, ::ImageList_GetDragImage(nullptr, nullptr));
        HBITMAP hLast = SolidBitmap(4, 4, 0);
        // Starts another image drag, so that the destructor at the end of the scope has one to
        // end.
        dropSource.SetDragImage(hLast);
        ::DeleteObject(hLast);
    }
    EXPECT_EQ(nullptr, ::ImageList_GetDragImage(nullptr, nullptr));
}

}  // namespace
