// The pictures pane in a real document window: filling from loading
// threads, preview navigation and title editing, the picture buttons, drops
// and the drag timer, the layout and the themed buttons. Pictures are
// generated BMP files of one colour each, so that a thumbnail tells by its
// pixels which picture it shows.

#include "DocWindowFixture.h"
#include "StoredPayload.h"
#include "HeldKeys.h"
#include "RealMouse.h"

#include "app/KavControlsWnd.h"
#include "framework/StatusBar.h"
#include "app/KavDragDropTask.h"
#include "app/KavPicThreadWin.h"
#include "app/KavReadyThumbnails.h"
#include "resources/PicturesPane.h"

#include "base/images/ImageManager.h"
#include "base/images/ThumbnailPool.h"
#include "base/io/DataSerializer.h"
#include "testenv/support/ListItemImages.h"
#include "testenv/support/TestFiles.h"
#include "testenv/support/TestPictures.h"
#include "classlib/OleDataObject.h"
#include "classlib/OleDataSource.h"
#include "classlib/tests/OleTestSupport.h"
#include "document/model/Picture.h"
#include "document/payloads/PicturesData.h"
#include "framework/AbstractApp.h"
#include "framework/controls/ThumbnailBitmap.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

namespace {

// The loaded-thumbnail messages this thread takes from its queue, while alive.
class LoadedMessages {
public:
    // The hook procedure gets no context argument, so it finds its object through the static
    // s_current, which is set before the hook goes in. That allows one LoadedMessages at a time.
    // Create it before the action under test, because messages taken from the queue earlier are
    // not recorded.
    explicit LoadedMessages(HWND pane) : m_pane(pane)
    {
        s_current = this;
        m_hook = ::SetWindowsHookExW(WH_GETMESSAGE, &Hook, nullptr, ::GetCurrentThreadId());
    }
    ~LoadedMessages()
    {
        ::UnhookWindowsHookEx(m_hook);
        // Cleared after unhooking, so that a hook call cannot find a pointer to a destroyed
        // object.
        s_current = nullptr;
    }
    // A copy would unhook the same handle a second time and clear s_current under the object still
    // in use.
    LoadedMessages(const LoadedMessages&) = delete;
    LoadedMessages& operator=(const LoadedMessages&) = delete;

    struct Message {
        uint32_t id;
        // The message's lParam as posted: 1 for a thumbnail that was already in the cache, 0 for
        // one that had to be decoded, as the tests below expect.
        LPARAM wasCached;
    };
    std::vector<Message> messages;

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        const auto* msg = reinterpret_cast<const MSG*>(lParam);
        // PM_REMOVE matters: a peek that leaves the message in the queue also runs this hook, and
        // the same message would then be recorded twice. The window is compared too, since a
        // second document window has a pane that receives the same message.
        if (code == HC_ACTION && wParam == PM_REMOVE && s_current && msg->message == GetKavRegisteredIds().imageLoaded
            && msg->hwnd == s_current->m_pane)
            s_current->messages.push_back({uint32_t(msg->wParam), msg->lParam});
        // Passed on in every case, recorded or not, so that other hooks of the thread still see
        // the message. The first argument is ignored by the system.
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline LoadedMessages* s_current = nullptr;
    HWND m_pane;
    HHOOK m_hook;
};

// Holds every decode of another thread at the image manager's observer
// until opened; decodes of this thread are only counted. The observer keeps
// the state it shares, so that a decode still on its way out of it never
// outlives it.
class DecodeGate {
public:
    DecodeGate() : m_state(std::make_shared<State>())
    {
        m_state->thread = ::GetCurrentThreadId();
        // The lambda takes its own shared_ptr copy and not the gate's this pointer. A pool thread
        // that wakes up after the gate is destroyed therefore still has a living mutex and
        // condition variable.
        GetImageManager().SetDecodeObserver([state = m_state](uint32_t) {
            std::unique_lock hold(state->lock);
            // The thread that made the gate is also the one that opens it. If it waited here,
            // nobody could call Open and the test would hang, so its decodes are counted in `here`
            // and let through.
            if (::GetCurrentThreadId() == state->thread) {
                ++state->here;
                return;
            }
            // Counted before the wait, so arrivals includes the decodes still being held. One
            // condition variable serves both directions, held decodes and WaitForArrivals. Hence
            // notify_all: notify_one might wake another held decode instead of the test.
            ++state->arrivals;
            state->changed.notify_all();
            state->changed.wait(hold, [&] { return state->open; });
        });
    }
    ~DecodeGate()
    {
        // The observer goes first, so that new decodes no longer enter the gate, and then the held
        // ones are let out. This also runs when a failed ASSERT leaves the test early. Otherwise
        // the wait for the loading threads in TearDown would not see them end.
        GetImageManager().SetDecodeObserver(nullptr);
        Open();
    }
    void Open()
    {
        std::lock_guard hold(m_state->lock);
        m_state->open = true;
        m_state->changed.notify_all();
    }
    bool WaitForArrivals(int count)
    {
        // Arrivals from before the call count as well, because the predicate is tested before
        // waiting. After 30 seconds the result is false, so a loader that never starts fails the
        // test and does not block it.
        std::unique_lock hold(m_state->lock);
        return m_state->changed.wait_for(hold, std::chrono::seconds(30), [&] { return m_state->arrivals >= count; });
    }
    int Arrivals()
    {
        std::lock_guard hold(m_state->lock);
        return m_state->arrivals;
    }
    int Here()
    {
        std::lock_guard hold(m_state->lock);
        return m_state->here;
    }

private:
    struct State {
        std::mutex lock;
        std::condition_variable changed;
        DWORD thread = 0;
        int arrivals = 0;
        int here = 0;
        bool open = false;
    };
    std::shared_ptr<State> m_state;
};

// Decodes into the image manager's caches, told apart by thread.
class DecodeCounter {
public:
    // The observer here refers to the counter itself, without shared state as in DecodeGate. Every
    // load must therefore have ended before the counter goes out of scope. It sets the same
    // observer of the image manager as the gate does, so the two are not meant to live at once.
    DecodeCounter() : m_thread(::GetCurrentThreadId())
    {
        GetImageManager().SetDecodeObserver([this](uint32_t) {
            std::lock_guard hold(m_lock);
            // The conditional yields one of the two members as an lvalue, so the increment lands
            // directly on the chosen counter.
            ++(::GetCurrentThreadId() == m_thread ? m_here : m_elsewhere);
        });
    }
    ~DecodeCounter() { GetImageManager().SetDecodeObserver(nullptr); }
    int Here()
    {
        std::lock_guard hold(m_lock);
        return m_here;
    }
    int Elsewhere()
    {
        std::lock_guard hold(m_lock);
        return m_elsewhere;
    }

private:
    std::mutex m_lock;
    DWORD m_thread;
    int m_here = 0;
    int m_elsewhere = 0;
};

// Red rises and green falls by one per picture, and the pattern repeats after 256. The salt
// becomes blue and tells one batch from another: ColourOf(3, 60) is (3, 252, 60), ColourOf(3, 200)
// is (3, 252, 200).
Rgb ColourOf(int i, int salt)
{
    return Rgb{uint8_t(i % 256), uint8_t(255 - i % 256), uint8_t(salt)};
}

// Each channel may be off by up to 2, so 58 to 62 all match 60. CLR_INVALID reads as 255, 255, 255
// here and matches no ColourOf value, because red and green there always add up to 255.
bool SameColour(COLORREF pixel, Rgb colour)
{
    const auto within = [](int a, int b) { return std::abs(a - b) <= 2; };
    return within(GetRValue(pixel), colour.red) && within(GetGValue(pixel), colour.green)
           && within(GetBValue(pixel), colour.blue);
}

// Reads the document's side: the descriptions in section order, joined by a space, such as "p0 p1
// p2". ListTitles gives the same form from the list control, so a test can compare model and view
// separately.
std::wstring Titles(const CKavSection& section)
{
    std::wstring text;
    for (const auto& picture : section.GetPictures())
        text += (text.empty() ? L"" : L" ") + picture->GetDescription();
    return text;
}

// Goes into drag information built by hand, so that it carries the stamp of the running program as
// a drag begun here would. Without an application object of the expected type the stamp is 0.
DWORD InstanceStamp()
{
    auto* app = dynamic_cast<CQVAbstractApp*>(AfxGetApp());
    return app ? app->GetInstanceStamp() : 0;
}

}  // namespace

// Fixture with one open document window, whose sections Alpha, Beta and Gamma hold no pictures at
// the start. A test usually calls AddPictures first, then Show to make the pane refill, then
// WaitForLoads before it looks at thumbnails. Observers such as LoadedMessages or DecodeGate
// belong between AddPictures and Show, or they miss the beginning of the load.
class PicturesPaneTest : public DocWindowTest {
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function and not from this one.
        // Without the check a window would be opened on a half-built fixture.
        if (HasFatalFailure())
            return;
        // Room for every thumbnail of the largest section here.
        GetImageManager().SetCacheLimits(64000);
        m_w = Open();
        ASSERT_TRUE(m_w.frame);
        ASSERT_TRUE(Pane());
    }
    void TearDown() override
    {
        // Loading threads have to end while the window and its document still exist. Waiting is
        // done by pumping, so that messages sent or posted to this thread are handled meanwhile.
        PumpUntil([] { return CKavPicThreadWin::GetLiveCount() == 0; });
        DocWindowTest::TearDown();
    }

    // Asked of the frame on each call and not stored. It must not be called once m_w has been
    // reset, as the closing test does, because the frame is then null.
    CKavControlsWnd* Pane() { return m_w.frame->GetPicturesPane(); }
    HWND Control(UINT id) { return ::GetDlgItem(Pane()->m_hWnd, id); }

    // count pictures of size width x height in the section, picture i of
    // ColourOf(i, salt), described "p<i>".
    std::vector<CQVRefPtr<CKavPicture>> AddPictures(const std::wstring& title, int count, int salt = 60,
                                                    int width = 40, int height = 30)
    {
        // Adds to the end of an existing section. Description and colour both follow from the
        // index, so picture 2 is "p2" with ColourOf(2, salt). The pane is not refilled here: a
        // test calls Show afterwards.
        CQVRefPtr<CKavSection> section = Find(*m_w.doc, title);
        std::vector<CQVRefPtr<CKavPicture>> pictures;
        for (int i = 0; i < count; ++i) {
            // Title, salt and index make the name, for example "Beta-60-0.bmp". A second call with
            // the same title and salt would write over the files of the first, so give another
            // salt when adding to the same section twice.
            const std::wstring path = m_folder.File(title + L"-" + std::to_wstring(salt) + L"-" + std::to_wstring(i) + L".bmp");
            EXPECT_TRUE(WriteFileBytes(path, MakeSolidBmp(width, height, ColourOf(i, salt))));
            CQVRefPtr<CKavPicture> picture(new CKavPicture(section));
            picture->SetImageId(int32_t(GetImageManager().AddImageFile(path)));
            picture->SetDescription(L"p" + std::to_wstring(i));
            pictures.push_back(picture);
        }
        // Appended to the section directly and not through the commander, so no undo step arises.
        // Tests rely on this when they expect Steps to be 0 or 1 after their own action.
        section->AppendPictures(pictures);
        return pictures;
    }
    // The tree selects the section: the pane refills for it.
    void Show(const std::wstring& title) { Show(m_w, title); }
    void Show(const Window& w, const std::wstring& title)
    {
        // Goes through the tree, as a user's click would, so the pane's own refill path runs. The
        // list has its items when this returns, but the thumbnails may still be loading.
        w.frame->GetTree().SelectItem(Item(w, title));
        // In a helper an ASSERT leaves only the helper. The test goes on after a failure here,
        // though it is marked as failed.
        ASSERT_EQ(Find(*w.doc, title), w.doc->GetCurrentSection());
    }
    // Every loading thread has ended and its messages are handled.
    bool WaitForLoads()
    {
        // The count covers the loading threads of all windows. When it reaches 0, their last
        // messages may still lie in the queue, which is why the pending ones are pumped before
        // returning. The result is false when the threads did not end in time.
        const bool ended = PumpUntil([] { return CKavPicThreadWin::GetLiveCount() == 0; });
        PumpPending();
        return ended;
    }
    // The centre pixel of the item's thumbnail as the list draws it.
    COLORREF ItemCentre(int index, HWND list = nullptr)
    {
        return ListItemImageCentre(list ? list : Control(IDC_PICTURE_LIST), index);
    }
    // The centre pixel of the item's thumbnail as it stands painted in the
    // list window, or CLR_INVALID when the item is not wholly in sight.
    static COLORREF PaintedCentre(HWND list, int index)
    {
        // Reads the window's own pixels, so it depends on what has really been painted and on the
        // window being visible. ItemCentre, in contrast, draws the item's image itself and also
        // works for items scrolled out of sight.
        RECT icon{};
        RECT client{};
        ::GetClientRect(list, &client);
        if (!ListView_GetItemRect(list, index, &icon, LVIR_ICON) || icon.top < client.top
            || icon.bottom > client.bottom || icon.right > client.right)
            return CLR_INVALID;
        HDC dc = ::GetDC(list);
        const COLORREF pixel = ::GetPixel(dc, (icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2);
        ::ReleaseDC(list, dc);
        return pixel;
    }
    // The items of the list wholly in sight and not selected (a selected
    // thumbnail is drawn blended with the selection colour).
    static std::vector<int> ItemsInSight(HWND list)
    {
        // Stricter than ItemsInView: an item cut off by an edge is left out, since its centre
        // pixel could not be judged.
        std::vector<int> items;
        for (int i = 0; i < ListView_GetItemCount(list); ++i)
            if (PaintedCentre(list, i) != CLR_INVALID && !ListView_GetItemState(list, i, LVIS_SELECTED))
                items.push_back(i);
        return items;
    }
    // The items whose rectangle meets the list's client area, in list order.
    static std::vector<int> ItemsInView(HWND list)
    {
        std::vector<int> items;
        RECT client{};
        ::GetClientRect(list, &client);
        // An item showing only a strip at the edge counts too. IntersectRect is false for
        // rectangles that merely touch, so a row starting exactly at the bottom edge does not.
        for (int i = 0; i < ListView_GetItemCount(list); ++i) {
            RECT item{};
            RECT common{};
            if (ListView_GetItemRect(list, i, &item, LVIR_BOUNDS) && ::IntersectRect(&common, &item, &client))
                items.push_back(i);
        }
        return items;
    }
    static std::wstring ListTitles(CKavControlsWnd& pane)
    {
        std::wstring text;
        // The separator depends on the index and not on the text so far, so an item with an empty
        // title still leaves its gap in the result.
        for (int i = 0; i < pane.GetList().GetItemCount(); ++i)
            text += (i ? L" " : L"") + std::wstring(pane.GetList().GetItemText(i).GetString());
        return text;
    }
    uint32_t ItemImageId(int index)
    {
        // An item without data, or with data of another type, gives 0 through the failed cast.
        const auto* data = dynamic_cast<const CKavImageViewData*>(Pane()->GetList().GetItemData(index));
        return data ? data->GetImageId() : 0;
    }
    // Sent and not posted, so the button's command has been handled by the time Click returns and
    // the result can be checked on the next line.
    void Click(UINT id) { ::SendMessageW(Control(id), BM_CLICK, 0, 0); }
    bool Enabled(UINT id) { return ::IsWindowEnabled(Control(id)) != FALSE; }
    std::wstring TitleText()
    {
        wchar_t text[256] = {};
        ::GetWindowTextW(Control(IDC_PICTURE_TITLE), text, 256);
        return text;
    }
    // Typed into the title edit as the keyboard's characters arrive.
    void Type(const std::wstring& text)
    {
        // Everything is selected first, so the first character replaces the old title instead of
        // adding to it. The characters go straight to the edit's window procedure and need no
        // keyboard focus.
        HWND edit = Control(IDC_PICTURE_TITLE);
        ::SendMessageW(edit, EM_SETSEL, 0, -1);
        for (wchar_t c : text)
            ::SendMessageW(edit, WM_CHAR, c, 1);
    }
    // A key press on the title edit through the program's message loop.
    void PressOnTitle(UINT key)
    {
        // Posted, because a sent message would go past the message loop, where a program can catch
        // Enter and Escape before the edit gets them. In the key-up's 0xC0000001 the low bit is a
        // repeat count of 1, and the two top bits say that the key was down and is being released.
        HWND edit = Control(IDC_PICTURE_TITLE);
        ::PostMessageW(edit, WM_KEYDOWN, key, 1);
        ::PostMessageW(edit, WM_KEYUP, key, 0xC0000001);
        PumpPending();
    }
    // In client coordinates of the list, which is how the tests pass a point to DataEntered,
    // DataDropped and ImageOver. ListPoint further down gives screen coordinates for the real
    // mouse.
    CPoint ItemPoint(int index)
    {
        RECT rect{};
        Pane()->GetList().GetItemRect(index, &rect);
        return CRect(rect).CenterPoint();
    }

    // The window opened in SetUp. Tests that need a second document keep it in a local Window and
    // pass it to the overload of Show that takes one.
    Window m_w;
};

// ---- Filling from the loading threads ----

TEST_F(PicturesPaneTest, RefillingReturnsBeforeAnyDecodeAndTheThreadBringsEveryThumbnail)
{
    const auto pictures = AddPictures(L"Beta", 200);
    LoadedMessages loaded(Pane()->m_hWnd);
    DecodeCounter decodes;
    Show(L"Beta");
    // Checked without pumping in between: all items must exist as soon as the selection returns,
    // while this thread has decoded nothing yet.
    ASSERT_EQ(200, Pane()->GetList().GetItemCount());
    EXPECT_EQ(0, decodes.Here());
    EXPECT_EQ(0, Pane()->GetCurrentIndex());
    EXPECT_EQ(0, Pane()->GetList().GetFirstSelected());

    // The thumbnails in view come first, then the others, each in list order.
    const std::vector<int> inView = ItemsInView(Control(IDC_PICTURE_LIST));
    // The order can be tested only if some items are in view and some are not. A list large enough
    // to show all 200 would make the check below meaningless, so the test stops here.
    ASSERT_GE(inView.size(), 2u);
    ASSERT_LT(inView.size(), 200u);
    std::vector<uint32_t> expected;
    for (const int i : inView)
        expected.push_back(uint32_t(pictures[size_t(i)]->GetImageId()));
    for (int i = 0; i < 200; ++i)
        if (std::find(inView.begin(), inView.end(), i) == inView.end())
            expected.push_back(uint32_t(pictures[size_t(i)]->GetImageId()));

    ASSERT_TRUE(WaitForLoads());
    EXPECT_EQ(0, decodes.Here());
    // Exactly one decode per picture. A higher number would mean that a thumbnail was decoded
    // twice, for example once for the rows in view and again for the rest.
    EXPECT_EQ(200, decodes.Elsewhere());
    ASSERT_EQ(200u, loaded.messages.size());
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE(i);
        // Message i is held against expected id i, so this tests the order of the messages and not
        // just that each picture got one.
        EXPECT_EQ(expected[size_t(i)], loaded.messages[size_t(i)].id);
        EXPECT_EQ(0, loaded.messages[size_t(i)].wasCached);
        EXPECT_EQ(L"p" + std::to_wstring(i), std::wstring(Pane()->GetList().GetItemText(i).GetString()));
        EXPECT_TRUE(SameColour(ItemCentre(i), ColourOf(i, 60))) << std::hex << ItemCentre(i);
    }
}

TEST_F(PicturesPaneTest, TheListOnScreenPaintsEachThumbnailAsItArrives)
{
    AddPictures(L"Beta", 30, 90);
    HWND list = Control(IDC_PICTURE_LIST);
    // Declared outside the block because the items seen with placeholders are the ones examined
    // again after loading. The lock must be released at the end of the block: kept any longer, it
    // would hold up the loading threads that WaitForLoads waits for.
    std::vector<int> inSight;
    {
        // The loading thread waits for the image manager while the list
        // paints its placeholders.
        auto hold = GetImageManager().Lock();
        Show(L"Beta");
        ::UpdateWindow(list);
        inSight = ItemsInSight(list);
        ASSERT_GE(inSight.size(), 2u);
        for (const int i : inSight)
            EXPECT_FALSE(SameColour(PaintedCentre(list, i), ColourOf(i, 90))) << i;
    }
    ASSERT_TRUE(WaitForLoads());
    // The list's own paint cycle, no redraw asked by the test.
    PumpUntil([&] { return !::GetUpdateRect(list, nullptr, FALSE); });
    for (const int i : inSight)
        EXPECT_TRUE(SameColour(PaintedCentre(list, i), ColourOf(i, 90))) << i << " " << std::hex << PaintedCentre(list, i);
}

TEST_F(PicturesPaneTest, SwitchingSectionsWhileLoadingNeverShowsAnOldThumbnail)
{
    // The two salts set blue to 10 and 200, far beyond the tolerance of 2. A thumbnail of Alpha
    // that landed on an item of Beta would therefore fail the comparison, whatever its index.
    AddPictures(L"Alpha", 150, 10);
    const auto beta = AddPictures(L"Beta", 12, 200);
    Show(L"Alpha");
    // The test pumps nothing between the two calls, so messages already posted for Alpha are
    // handled when the list holds Beta's items. They must find no item to change.
    Show(L"Beta");
    ASSERT_TRUE(WaitForLoads());
    ASSERT_EQ(12, Pane()->GetList().GetItemCount());
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(uint32_t(beta[size_t(i)]->GetImageId()), ItemImageId(i));
        EXPECT_TRUE(SameColour(ItemCentre(i), ColourOf(i, 200))) << std::hex << ItemCentre(i);
    }
}

TEST_F(PicturesPaneTest, TheInterfaceThreadNeverWaitsForADecode)
{
    const auto pictures = AddPictures(L"Beta", 40);
    // No more decodes can be waited for than there are pictures. With 64 pool threads the wait is
    // for 40 arrivals, as waiting for 64 would run into the timeout.
    const int threads = int(std::min<unsigned>(GetThumbnailPool().GetThreadCount(), 40));
    // Decoded before the gate exists, so it does not count in Here(). It puts picture 3 into the
    // cache for the preview further down.
    ASSERT_TRUE(GetImageManager().GetPreviewImage(uint32_t(pictures[3]->GetImageId())));
    LoadedMessages loaded(Pane()->m_hWnd);
    // Declared after the message recorder and so destroyed before it. If an ASSERT fails below,
    // the held decodes are released before TearDown waits for the loading threads.
    DecodeGate gate;
    Show(L"Beta");
    // Every pool thread is now held inside a decode.
    ASSERT_TRUE(gate.WaitForArrivals(threads));

    // The image manager's lock is free for the tables meanwhile.
    {
        auto lock = GetImageManager().Lock();
        EXPECT_TRUE(lock.owns_lock());
    }
    // A second thread takes the lock as well. If this thread or a held decode had kept it, the
    // join would not return. The first check alone could not show a lock held by this thread
    // itself if the lock may be taken repeatedly.
    std::thread other([] { GetImageManager().Lock(); });
    other.join();
    // A loaded message, refreshed thumbnails and the preview of a picture
    // already cached: the pane takes only what is cached and decodes nothing.
    ::PostMessageW(Pane()->m_hWnd, GetKavRegisteredIds().imageLoaded, WPARAM(pictures[0]->GetImageId()), 0);
    PumpPending();
    Pane()->RefreshPictureThumbnails(Find(*m_w.doc, L"Beta")->GetPictures(), {1, 2});
    Pane()->SelectPictures({3});
    Click(IDC_PREVIEW_MODE);
    Click(IDC_THUMBNAIL_MODE);
    EXPECT_EQ(0, gate.Here());
    // A decode that was let go would free its pool thread for the next picture and raise the
    // count. An unchanged number means that nothing above moved the loading on.
    EXPECT_EQ(threads, gate.Arrivals()) << "the held decodes are still held: none was waited for";

    gate.Open();
    ASSERT_TRUE(WaitForLoads());
    PumpPending();
    EXPECT_EQ(0, gate.Here());
    for (int i = 0; i < 40; ++i)
        EXPECT_TRUE(SameColour(ItemCentre(i), ColourOf(i, 60))) << i;
}

TEST_F(PicturesPaneTest, TheFirstLoadedMessageTakesInEveryReadyThumbnailAndTheLaterOnesStayQueuedWithNothingToDo)
{
    const auto pictures = AddPictures(L"Beta", 12, 140);
    const UINT loadedId = GetKavRegisteredIds().imageLoaded;
    HWND pane = Pane()->m_hWnd;
    LoadedMessages loaded(pane);
    {
        DecodeGate gate;   // no load ends before the list is filled
        Show(L"Beta");
        // The block ends after the first arrival. The gate's destructor then opens it, and the
        // loads run on while this thread has not yet handled any of their messages.
        ASSERT_TRUE(gate.WaitForArrivals(1));
    }
    // Every load ends; their messages wait, the pane's other messages are handled.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    MSG msg;
    while (CKavPicThreadWin::GetLiveCount() != 0) {
        ASSERT_LT(std::chrono::steady_clock::now(), end);
        // The two ranges cover every message number except loadedId, so the loaded messages stay
        // in the queue untouched. The thread may end without posting anything else, so the wait
        // below wakes every 10 milliseconds to look at the live count again.
        while (::PeekMessageW(&msg, nullptr, 0, loadedId - 1, PM_REMOVE)
               || ::PeekMessageW(&msg, nullptr, loadedId + 1, 0xFFFF, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    // Confirms the setup: the hook has seen no loaded message removed, so the next one taken is
    // really the first.
    ASSERT_TRUE(loaded.messages.empty());

    // The first message shows all twelve thumbnails...
    ASSERT_TRUE(::PeekMessageW(&msg, pane, loadedId, loadedId, PM_REMOVE));
    ::DispatchMessageW(&msg);
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(SameColour(ItemCentre(i), ColourOf(i, 140))) << i << std::hex << " " << ItemCentre(i);
    // ...and took none of the others out of the queue: they come in their
    // order and find their thumbnails shown.
    int waiting = 0;
    while (::PeekMessageW(&msg, pane, loadedId, loadedId, PM_REMOVE)) {
        ++waiting;
        ::DispatchMessageW(&msg);
    }
    // Twelve pictures give twelve messages, and one was dispatched above, which leaves eleven.
    // Fewer would mean that the pane removed messages from the queue on its own.
    EXPECT_EQ(11, waiting);
    ASSERT_EQ(12u, loaded.messages.size());
    std::set<uint32_t> ids;
    for (const auto& message : loaded.messages)
        ids.insert(message.id);
    // A set drops repeated ids, so twelve entries from twelve messages show that no picture was
    // announced twice.
    EXPECT_EQ(12u, ids.size()) << "one message per picture";
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(SameColour(ItemCentre(i), ColourOf(i, 140))) << i;
}

TEST_F(PicturesPaneTest, ScrolledToTheEndTheThumbnailsInViewComeBeforeTheRowsAbove)
{
    const auto pictures = AddPictures(L"Beta", 200);
    const int threads = int(GetThumbnailPool().GetThreadCount());
    HWND list = Control(IDC_PICTURE_LIST);
    LoadedMessages loaded(Pane()->m_hWnd);
    DecodeGate gate;
    Show(L"Beta");
    // All pool threads hold a decode chosen while the list stood at its start. These are the loads
    // that the scroll can no longer overtake.
    ASSERT_TRUE(gate.WaitForArrivals(threads));
    const std::vector<int> atStart = ItemsInView(list);

    // The user scrolls to the end while the first decodes are under way.
    ::SendMessageW(list, WM_KEYDOWN, VK_END, 0);
    ::SendMessageW(list, WM_KEYUP, VK_END, 0xC0000001);
    const std::vector<int> atEnd = ItemsInView(list);
    ASSERT_FALSE(atEnd.empty());
    ASSERT_TRUE(std::find(atEnd.begin(), atEnd.end(), 199) != atEnd.end());
    // An item in view both before and after the scroll could have been loaded early for the first
    // reason, and would prove nothing. The two views must therefore not overlap.
    for (const int i : atEnd)
        ASSERT_TRUE(std::find(atStart.begin(), atStart.end(), i) == atStart.end()) << "scrolled away: " << i;

    gate.Open();
    ASSERT_TRUE(WaitForLoads());
    ASSERT_EQ(200u, loaded.messages.size());
    // After the loads under way at the scroll, the rows in view.
    std::set<uint32_t> wanted;
    for (const int i : atEnd)
        wanted.insert(uint32_t(pictures[size_t(i)]->GetImageId()));
    std::set<uint32_t> next;
    // The first `threads` messages belong to the decodes held during the scroll. With 8 threads
    // and 10 items in view at the end, messages 8 to 17 must be exactly those 10 items. Sets are
    // compared, so their order among themselves is left open.
    for (size_t k = size_t(threads); k < size_t(threads) + atEnd.size(); ++k)
        next.insert(loaded.messages[k].id);
    EXPECT_EQ(wanted, next);
}

TEST_F(PicturesPaneTest, AFullyCachedSectionSendsOneCachedMessagePerPicture)
{
    const auto pictures = AddPictures(L"Gamma", 6);
    // Decoded here on the test's thread, before Show, so that the loading thread finds each
    // thumbnail in the cache.
    for (const auto& picture : pictures)
        ASSERT_TRUE(GetImageManager().GetThumbnail(uint32_t(picture->GetImageId())));
    LoadedMessages loaded(Pane()->m_hWnd);
    Show(L"Gamma");
    ASSERT_TRUE(WaitForLoads());
    ASSERT_EQ(pictures.size(), loaded.messages.size());
    for (size_t i = 0; i < pictures.size(); ++i) {
        // Cached pictures are announced in section order, and each still gets its own message,
        // marked with 1.
        EXPECT_EQ(uint32_t(pictures[i]->GetImageId()), loaded.messages[i].id);
        EXPECT_EQ(1, loaded.messages[i].wasCached);
    }
}

TEST_F(PicturesPaneTest, AnEmptyQueueEndsAtOnceWithoutMessages)
{
    LoadedMessages loaded(Pane()->m_hWnd);
    CQVWinThreadOwner owner;
    // Created suspended so that target window, owner and pictures are in place before the thread
    // runs. Setting them on a running thread would race with its first look at them.
    CKavPicThreadWin* thread = CKavPicThreadWin::CreateSuspended();
    ASSERT_TRUE(thread);
    HANDLE handle = nullptr;
    // The thread object is not touched after Resume, as it may be gone once the thread has run.
    // The duplicate handle belongs to the test and stays valid for waiting whatever happens to the
    // object.
    ASSERT_TRUE(::DuplicateHandle(::GetCurrentProcess(), thread->m_hThread, ::GetCurrentProcess(), &handle,
                                  SYNCHRONIZE, FALSE, 0));
    thread->SetTargetWindow(Pane()->m_hWnd);
    thread->SetOwner(&owner);
    thread->SetPictures({});
    // The owner counts the thread from SetOwner on, even before it runs. After it has ended and
    // the messages are pumped, the count must be back at 0.
    EXPECT_EQ(1u, owner.GetThreadCount());
    thread->Resume();
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(handle, 10000));
    ::CloseHandle(handle);
    PumpPending();
    EXPECT_TRUE(loaded.messages.empty());
    EXPECT_EQ(0u, owner.GetThreadCount());
}

TEST_F(PicturesPaneTest, ClosingTheWindowMidLoadStopsTheThreadBeforeThePaneGoes)
{
    // 200 pictures of 900 by 700, which is 630,000 pixels each, keep the loading busy well past
    // the WM_CLOSE below. The small default size could be finished too early.
    AddPictures(L"Beta", 200, 60, 900, 700);
    Show(L"Beta");
    const HWND pane = Pane()->m_hWnd;
    // Without a thread still running, the close would not be tested in the middle of a load.
    ASSERT_GT(CKavPicThreadWin::GetLiveCount(), 0);
    // Sent and not posted: when the call returns, the window has been destroyed, and the checks
    // below need no pumping.
    m_w.frame->SendMessage(WM_CLOSE);
    // The pane waited for its thread as it went: none is left to post to it.
    EXPECT_FALSE(::IsWindow(pane));
    EXPECT_EQ(0, CKavPicThreadWin::GetLiveCount());
    // The frame is gone, so the fixture's references to it are dropped before TearDown.
    m_w = Window{};
}

// ---- Preview ----

TEST_F(PicturesPaneTest, PreviewNavigationStopsAtTheEnds)
{
    AddPictures(L"Beta", 3);
    Show(L"Beta");
    ASSERT_TRUE(WaitForLoads());
    Click(IDC_PREVIEW_MODE);
    ASSERT_FALSE(Pane()->IsThumbnailMode());
    EXPECT_TRUE(::IsWindowVisible(Control(IDC_PICTURE_PREVIEW)));
    EXPECT_FALSE(::IsWindowVisible(Control(IDC_PICTURE_LIST)));
    EXPECT_EQ(BST_CHECKED, ::SendMessageW(Control(IDC_PREVIEW_MODE), BM_GETCHECK, 0, 0));
    EXPECT_EQ(BST_UNCHECKED, ::SendMessageW(Control(IDC_THUMBNAIL_MODE), BM_GETCHECK, 0, 0));

    // The rows build on one another, so their order matters. Starting from picture 0, Last goes to
    // 2, Previous to 1, First to 0 and Next to 1. The four flags say which navigation buttons are
    // enabled afterwards.
    struct Row {
        UINT button;
        int current;
        bool first, previous, next, last;
    } rows[] = {
        {IDC_LAST_PICTURE, 2, true, true, false, false},
        {IDC_PREVIOUS_PICTURE, 1, true, true, true, true},
        {IDC_FIRST_PICTURE, 0, false, false, true, true},
        {IDC_NEXT_PICTURE, 1, true, true, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        Click(row.button);
        EXPECT_EQ(row.current, Pane()->GetCurrentPictureIndex());
        EXPECT_EQ(L"p" + std::to_wstring(row.current), TitleText());
        EXPECT_EQ(row.first, Enabled(IDC_FIRST_PICTURE));
        EXPECT_EQ(row.previous, Enabled(IDC_PREVIOUS_PICTURE));
        EXPECT_EQ(row.next, Enabled(IDC_NEXT_PICTURE));
        EXPECT_EQ(row.last, Enabled(IDC_LAST_PICTURE));
    }
    // At the ends the moves change nothing.
    Pane()->GoToLastPicture();
    // At 2, the last of three pictures, Next must stay where it is. The same holds below for
    // Previous at 0, and for First when already there.
    Pane()->GoToNextPicture();
    EXPECT_EQ(2, Pane()->GetCurrentPictureIndex());
    Pane()->GoToFirstPicture();
    Pane()->GoToFirstPicture();
    Pane()->GoToPreviousPicture();
    EXPECT_EQ(0, Pane()->GetCurrentPictureIndex());
    // Moving between pictures shows each title in the edit but changes nothing in the document, so
    // no undo step may appear.
    EXPECT_EQ(0, Steps(m_w));

    Click(IDC_THUMBNAIL_MODE);
    EXPECT_TRUE(Pane()->IsThumbnailMode());
    EXPECT_TRUE(::IsWindowVisible(Control(IDC_PICTURE_LIST)));
    EXPECT_FALSE(::IsWindowVisible(Control(IDC_NEXT_PICTURE)));
    EXPECT_FALSE(::IsWindowVisible(Control(IDC_PICTURE_TITLE)));
}

TEST_F(PicturesPaneTest, EnterCommitsTheTitleEscapeRestoresItAndLeavingCommits)
{
    const auto pictures = AddPictures(L"Beta", 2);
    Show(L"Beta");
    Pane()->ShowPreview();
    ASSERT_EQ(L"p0", TitleText());

    Type(L"Harbour");
    PressOnTitle(VK_RETURN);
    EXPECT_EQ(L"Harbour", pictures[0]->GetDescription());
    EXPECT_EQ(L"Harbour", std::wstring(Pane()->GetList().GetItemText(0).GetString()));
    // The commit is one undoable step and renames the picture and its list item together.
    EXPECT_EQ(1, Steps(m_w));
    EXPECT_EQ(kIdsEditImageDescription, LastStepName(m_w));

    Type(L"Never kept");
    PressOnTitle(VK_ESCAPE);
    EXPECT_EQ(L"Harbour", TitleText());
    EXPECT_EQ(L"Harbour", pictures[0]->GetDescription());
    // Escape puts back the committed title, "Harbour" and not the original "p0", and adds no step.
    EXPECT_EQ(1, Steps(m_w));

    // Keyboard focus can be set reliably only while the program is in the foreground. The lambda
    // returns false when the edit did not get the focus or kept it, so that ASSERT_TRUE(ran)
    // reports a failed setup and not a wrong title.
    const bool ran = InForeground(Frame()->m_hWnd, [&] {
        ::SetFocus(Control(IDC_PICTURE_TITLE));
        if (::GetFocus() != Control(IDC_PICTURE_TITLE))
            return false;
        Type(L"Quay");
        // Moving the focus to the tree is the whole trigger: no key is pressed, and leaving the
        // edit must store the title as a second step.
        m_w.frame->GetTree().SetFocus();
        return ::GetFocus() != Control(IDC_PICTURE_TITLE);
    });
    ASSERT_TRUE(ran);
    EXPECT_EQ(L"Quay", pictures[0]->GetDescription());
    EXPECT_EQ(2, Steps(m_w));
}

// ---- The picture buttons ----

TEST_F(PicturesPaneTest, ShowInReportWithThreeSelectedHidesAllThreeInOneStep)
{
    const auto pictures = AddPictures(L"Beta", 4);
    Show(L"Beta");
    Pane()->SelectPictures({0, 1, 2});
    // New pictures are shown in the report by default, so the box starts checked and the click
    // turns the setting off for the whole selection.
    ASSERT_EQ(BST_CHECKED, ::SendMessageW(Control(IDC_SHOW_IN_REPORT), BM_GETCHECK, 0, 0));
    Click(IDC_SHOW_IN_REPORT);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(pictures[size_t(i)]->GetShow()) << i;
    EXPECT_TRUE(pictures[3]->GetShow());
    EXPECT_EQ(1, Steps(m_w));
    EXPECT_EQ(kIdsShowImagesInReport, LastStepName(m_w));
    EXPECT_EQ(BST_UNCHECKED, ::SendMessageW(Control(IDC_SHOW_IN_REPORT), BM_GETCHECK, 0, 0));
    // One undo brings back all three pictures, which would not happen if each had its own step.
    m_w.doc->GetCommander().Undo();
    for (const auto& picture : pictures)
        EXPECT_TRUE(picture->GetShow());
}

TEST_F(PicturesPaneTest, ADefaultGrayscaleChangeRedrawsThePicturesThatFollowIt)
{
    const auto pictures = AddPictures(L"Beta", 2, 0);
    // This picture gets a grayscale setting of its own, while picture 0 keeps following the
    // document's default. Only the first may change below.
    pictures[1]->SetGrayscale(0);
    Show(L"Beta");
    ASSERT_TRUE(WaitForLoads());
    ASSERT_TRUE(SameColour(ItemCentre(0), ColourOf(0, 0)));
    m_w.doc->GetProperties().SetGrayscale(true);
    // The property is set directly, so the document has to be told by hand that the default has
    // changed.
    m_w.doc->OnDefaultGrayscaleChanged();
    const COLORREF following = ItemCentre(0);
    // Grey is the plain mean of the channels. Picture 0 is (0, 255, 0), which gives 255 / 3 = 85
    // for each channel. Picture 1 must keep its (1, 254, 0).
    const int gray = (ColourOf(0, 0).red + ColourOf(0, 0).green + ColourOf(0, 0).blue) / 3;
    EXPECT_TRUE(SameColour(following, Rgb{uint8_t(gray), uint8_t(gray), uint8_t(gray)})) << std::hex << following;
    EXPECT_TRUE(SameColour(ItemCentre(1), ColourOf(1, 0))) << std::hex << ItemCentre(1);
}

TEST_F(PicturesPaneTest, ControlsFollowTheCurrentPictureAndAnEmptySection)
{
    AddPictures(L"Beta", 2);
    Show(L"Beta");
    for (UINT id : {IDC_REMOVE_PICTURES, IDC_ROTATE_LEFT, IDC_ROTATE_RIGHT, IDC_SHOW_IN_REPORT, IDC_USE_DESCRIPTION,
                    IDC_GRAYSCALE, IDC_NEW_PAGE})
        EXPECT_TRUE(Enabled(id)) << id;
    // Gamma has no pictures: the current index becomes -1, not 0, and the buttons that act on a
    // picture are disabled.
    Show(L"Gamma");
    EXPECT_EQ(0, Pane()->GetList().GetItemCount());
    EXPECT_EQ(-1, Pane()->GetCurrentPictureIndex());
    for (UINT id : {IDC_REMOVE_PICTURES, IDC_ROTATE_LEFT, IDC_SHOW_IN_REPORT, IDC_NEW_PAGE})
        EXPECT_FALSE(Enabled(id)) << id;
    Pane()->ShowPreview();
    EXPECT_FALSE(Enabled(IDC_PICTURE_TITLE));
    EXPECT_EQ(L"", TitleText());
    EXPECT_FALSE(Enabled(IDC_NEXT_PICTURE));
    // Refilling in preview mode leaves the list hidden.
    Show(L"Beta");
    EXPECT_FALSE(::IsWindowVisible(Control(IDC_PICTURE_LIST)));
    EXPECT_TRUE(::IsWindowVisible(Control(IDC_PICTURE_PREVIEW)));
    EXPECT_EQ(L"p0", TitleText());
    EXPECT_TRUE(Enabled(IDC_NEXT_PICTURE));
}

// ---- Drops ----

TEST_F(PicturesPaneTest, PictureDropsReorderWithinTheDocumentAndCopyOtherwise)
{
    const auto pictures = AddPictures(L"Beta", 4);
    Show(L"Beta");
    // Picture p0 is dropped on the item at index 2, so it goes in before p2. A move takes it away
    // from the front and gives p1 p0 p2 p3. A copy leaves the original and gives p0 p1 p0 p2 p3.
    struct Row {
        const char* name;
        bool ctrl;
        bool otherDocument;
        const wchar_t* expected;
        int32_t step;
    } rows[] = {
        {"same document", false, false, L"p1 p0 p2 p3", kIdsMoveImages},
        {"with Ctrl", true, false, L"p0 p1 p0 p2 p3", kIdsAddImages},
        {"from another document", false, true, L"p0 p1 p0 p2 p3", kIdsAddImages},
    };
    CQVRefPtr<CKavSection> beta = Find(*m_w.doc, L"Beta");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from the same order, which the undo at the end of the loop restores.
        ASSERT_EQ(L"p0 p1 p2 p3", Titles(*beta));
        const int steps = Steps(m_w);
        const CKavPicturesData::PictureList dragged{pictures[0]};
        const CKavPicturesData::PositionList positions{0};
        CKavPicturesData data(&dragged, false, &positions);
        const std::string bytes = Stored(data);
        // The payload only points into `bytes`, so the string has to live until the drop is done.
        const CQVDragPayload payload{bytes.size(), reinterpret_cast<const BYTE*>(bytes.data())};
        CQVDragInfo info;
        info.m_dwInstanceStamp = InstanceStamp();
        info.m_nKind = 2;
        // Adding 100 gives a serial number that is not this document's, which makes the pane take
        // the drag as coming from another document.
        info.m_nSerialNumber = m_w.doc->GetSerialNumber() + (row.otherDocument ? 100 : 0);
        const CPoint point = ItemPoint(2);
        {
            // The keys count as held for this block only, which therefore spans both the entering
            // and the drop.
            HeldKeys keys = row.ctrl ? HeldKeys{VK_CONTROL, VK_LCONTROL} : HeldKeys{};
            ASSERT_TRUE(Pane()->DataEntered(point, &info, &payload, 0));
            // Entering sets the copy flag for another document's pictures. With Ctrl it stays
            // false although the drop copies, so the key takes effect apart from this flag.
            EXPECT_EQ(row.otherDocument, info.IsCopy());
            // The timer runs from entering until the drop. Left running, it would go on scrolling
            // the list after the drag has ended.
            EXPECT_TRUE(Pane()->IsDragTimerRunning());
            Pane()->DataDropped(point, &info, &payload, 0);
        }
        EXPECT_FALSE(Pane()->IsDragTimerRunning());
        EXPECT_EQ(row.expected, Titles(*beta));
        EXPECT_EQ(steps + 1, Steps(m_w));
        EXPECT_EQ(row.step, LastStepName(m_w));
        m_w.doc->GetCommander().Undo();
        PumpPending();
    }
}

// Where a press or a drop lands on a list: the centre of the item's
// thumbnail, or of the list for -1.
CPoint ListPoint(HWND list, int item)
{
    // The result is in screen coordinates, as WindowFromPoint and the mouse need it. The item has
    // to be in view, since a scrolled-out item gives a point outside the list.
    CRect rect;
    if (item < 0)
        ::GetClientRect(list, &rect);
    else
        ListView_GetItemRect(list, item, &rect, LVIR_ICON);
    CPoint point = rect.CenterPoint();
    ::ClientToScreen(list, &point);
    return point;
}

// A real drag with the mouse from item `from` of one list onto item `onto`
// (-1: the list's middle) of the same or another, with the frame in the
// foreground; false when it could not run or dropped nothing.
bool DragBetweenLists(HWND fromList, int from, HWND ontoList, int onto, const std::function<bool()>& dropped)
{
    CPoint saved;
    ::GetCursorPos(&saved);
    const HWND top = ::GetAncestor(fromList, GA_ROOT);
    const bool ran = InForeground(top, [&] {
        // Coming to the foreground may move or repaint windows. The points are worked out after
        // those messages are handled, or they could be stale.
        PumpPending();
        const CPoint press = ListPoint(fromList, from);
        const CPoint over = ListPoint(ontoList, onto);
        EXPECT_EQ(fromList, ::WindowFromPoint(press)) << "the list is not in sight where the press goes";
        EXPECT_EQ(ontoList, ::WindowFromPoint(over)) << "the list is not in sight where the drop goes";
        // The expectations above only report, so the same conditions are tested again here. When
        // another window covers a point, no real button press is sent to it.
        return ::WindowFromPoint(press) == fromList && ::WindowFromPoint(over) == ontoList &&
               DragWithTheMouse(press, over, dropped);
    });
    ::SetCursorPos(saved.x, saved.y);
    return ran;
}

TEST_F(PicturesPaneTest, ARealDragWithinTheListMovesThePicture)
{
    const auto pictures = AddPictures(L"Beta", 4);
    Show(L"Beta");
    ASSERT_TRUE(WaitForLoads());
    CQVRefPtr<CKavSection> beta = Find(*m_w.doc, L"Beta");
    HWND list = Control(IDC_PICTURE_LIST);
    // The lambda tells the drag helper that the drop has taken effect: any order other than the
    // initial one ends the wait. The exact order is checked afterwards.
    ASSERT_TRUE(DragBetweenLists(list, 0, list, 2, [&] { return Titles(*beta) != L"p0 p1 p2 p3"; }));
    EXPECT_EQ(L"p1 p0 p2 p3", Titles(*beta));
    EXPECT_EQ(L"p1 p0 p2 p3", ListTitles(*Pane()));
    // The image has to move along with the title: item 1 must now carry the picture that was
    // first.
    EXPECT_EQ(uint32_t(pictures[0]->GetImageId()), ItemImageId(1));
    EXPECT_EQ(1, Steps(m_w));
    EXPECT_EQ(kIdsMoveImages, LastStepName(m_w));
}

TEST_F(PicturesPaneTest, ARealDragOntoAnotherDocumentsPaneCopiesThePicture)
{
    const auto pictures = AddPictures(L"Beta", 3, 120);
    Window target = Open();
    ASSERT_TRUE(target.frame);
    // Side by side, each pane in sight.
    ::SendMessageW(Frame()->m_hWndMDIClient, WM_MDITILE, MDITILE_VERTICAL, 0);
    PumpPending();
    Show(L"Beta");
    Show(target, L"Gamma");
    ASSERT_TRUE(WaitForLoads());
    CQVRefPtr<CKavSection> beta = Find(*m_w.doc, L"Beta");
    CQVRefPtr<CKavSection> gamma = Find(*target.doc, L"Gamma");
    CKavControlsWnd& targetPane = *target.frame->GetPicturesPane();
    HWND targetList = ::GetDlgItem(targetPane.m_hWnd, IDC_PICTURE_LIST);
    // Gamma is empty, so there is no item to aim at and -1 picks the middle of its list.
    ASSERT_TRUE(DragBetweenLists(Control(IDC_PICTURE_LIST), 1, targetList, -1,
                                 [&] { return !gamma->GetPictures().empty(); }));
    EXPECT_EQ(L"p1", Titles(*gamma));
    EXPECT_EQ(L"p0 p1 p2", Titles(*beta));
    // The copy is a change of the target document alone. The source keeps its three pictures and
    // gets no undo step.
    EXPECT_EQ(0, Steps(m_w));
    EXPECT_EQ(1, Steps(target));
    EXPECT_EQ(kIdsAddImages, LastStepName(target));
    // The copy shows its own thumbnail in the other pane.
    ASSERT_TRUE(WaitForLoads());
    ASSERT_EQ(L"p1", ListTitles(targetPane));
    EXPECT_TRUE(SameColour(ItemCentre(0, targetList), ColourOf(1, 120))) << std::hex << ItemCentre(0, targetList);
}

TEST_F(PicturesPaneTest, AFolderDropTakesItsSubtreeOnlyWithShift)
{
    AddPictures(L"Beta", 1);
    Show(L"Beta");
    const std::wstring folder = m_folder.File(L"Trip");
    ::CreateDirectoryW(folder.c_str(), nullptr);
    ::CreateDirectoryW((folder + L"\\Day").c_str(), nullptr);
    ASSERT_TRUE(WriteFileBytes(folder + L"\\one.bmp", MakeSolidBmp(4, 4, {200, 0, 0})));
    ASSERT_TRUE(WriteFileBytes(folder + L"\\two.bmp", MakeSolidBmp(4, 4, {0, 200, 0})));
    // A file in the folder that is no picture, and below a listed name that does not exist.
    // Neither may add a picture or stop the others from being added.
    ASSERT_TRUE(WriteFileBytes(folder + L"\\notes.txt", "not a picture"));
    ASSERT_TRUE(WriteFileBytes(folder + L"\\Day\\three.bmp", MakeSolidBmp(4, 4, {0, 0, 200})));
    CStringArray names;
    names.Add(folder.c_str());
    names.Add(m_folder.File(L"missing.bmp").c_str());
    // Without Shift the two pictures directly in the folder are taken, with Shift also the one in
    // Day. Together with the picture already in the section that makes 3 and 4.
    struct Row {
        const char* name;
        bool shift;
        size_t added;
    } rows[] = {{"without Shift", false, 2}, {"with Shift", true, 3}};
    CQVRefPtr<CKavSection> beta = Find(*m_w.doc, L"Beta");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int steps = Steps(m_w);
        {
            HeldKeys keys = row.shift ? HeldKeys{VK_SHIFT, VK_LSHIFT} : HeldKeys{};
            EXPECT_TRUE(Pane()->FilesDropped(CPoint(-50, -50), names));
        }
        EXPECT_EQ(1 + row.added, beta->GetPictures().size());
        EXPECT_EQ(int(1 + row.added), Pane()->GetList().GetItemCount());
        // However many files it brings, the drop is a single step, so one undo leads back to the
        // one picture at the start.
        EXPECT_EQ(steps + 1, Steps(m_w));
        EXPECT_EQ(kIdsAddImages, LastStepName(m_w));
        m_w.doc->GetCommander().Undo();
        PumpPending();
        EXPECT_EQ(1u, beta->GetPictures().size());
    }
}

TEST_F(PicturesPaneTest, ADroppedDibBecomesAPictureNamedAfterItsId)
{
    AddPictures(L"Beta", 2);
    Show(L"Beta");
    // CF_DIB data starts at the bitmap's info header, so the 14 bytes of the file header are cut
    // off.
    const std::string dib = MakeSolidBmp(6, 5, {0, 128, 255}).substr(14);
    COleDataSource source;
    source.CacheGlobalData(CF_DIB, GlobalFromBytes(dib));
    COleDataObject data;
    // GetInterface adds no reference and the source lives on the stack, so FALSE keeps the data
    // object from releasing an interface that it does not own.
    data.Attach(static_cast<IDataObject*>(source.GetInterface(&IID_IDataObject)), FALSE);
    const CPoint point = ItemPoint(1);
    EXPECT_EQ(DROPEFFECT_COPY, Pane()->ImageOver(&data, CF_DIB, point));
    EXPECT_TRUE(Pane()->ImageDropped(&data, CF_DIB, point));
    CQVRefPtr<CKavSection> beta = Find(*m_w.doc, L"Beta");
    ASSERT_EQ(3u, beta->GetPictures().size());
    // Dropped on item 1, the new picture takes that place and the old p1 moves to index 2.
    const CQVRefPtr<CKavPicture> added = beta->GetPictures()[1];
    EXPECT_EQ(L"Picture-" + std::to_wstring(added->GetImageId()), added->GetDescription());
    EXPECT_EQ(kIdsAddImages, LastStepName(m_w));

    // Bytes that are no picture add nothing.
    COleDataSource broken;
    // Twelve bytes are too few even for the 40-byte info header of a bitmap. The section must keep
    // its three pictures and the step count must stay at 1.
    broken.CacheGlobalData(CF_DIB, GlobalFromBytes(std::string(12, '\x7f')));
    COleDataObject brokenData;
    brokenData.Attach(static_cast<IDataObject*>(broken.GetInterface(&IID_IDataObject)), FALSE);
    Pane()->ImageDropped(&brokenData, CF_DIB, point);
    EXPECT_EQ(3u, beta->GetPictures().size());
    EXPECT_EQ(1, Steps(m_w));
}

TEST_F(PicturesPaneTest, TheDragTimerScrollsBy15NearTheBottomAfter700Milliseconds)
{
    AddPictures(L"Beta", 60);
    Show(L"Beta");
    HWND list = Control(IDC_PICTURE_LIST);
    CRect client;
    ::GetClientRect(list, &client);
    CPoint bottom(client.CenterPoint().x, client.bottom - 10);
    ::ClientToScreen(list, &bottom);
    ASSERT_EQ(0, ::GetScrollPos(list, SB_VERT));
    // The ticks receive their time as an argument, so the delays are tested exactly and without
    // waiting. The starting value is arbitrary.
    const DWORD start = 100000;
    Pane()->DragTimerTick(bottom, start);
    Pane()->DragTimerTick(bottom, start + 699);
    EXPECT_EQ(0, ::GetScrollPos(list, SB_VERT));
    // The cursor has rested for exactly 700 milliseconds, which starts the scrolling: 699 was too
    // early. Once started, the next tick at 760 scrolls another 15 without a new delay.
    Pane()->DragTimerTick(bottom, start + 700);
    EXPECT_EQ(15, ::GetScrollPos(list, SB_VERT));
    Pane()->DragTimerTick(bottom, start + 760);
    EXPECT_EQ(30, ::GetScrollPos(list, SB_VERT));
    // A moved cursor starts the count again.
    CPoint top(bottom.x, bottom.y - client.Height() + 15);
    Pane()->DragTimerTick(top, start + 820);
    Pane()->DragTimerTick(top, start + 1000);
    EXPECT_EQ(30, ::GetScrollPos(list, SB_VERT));
    Pane()->DragTimerTick(top, start + 1520);
    EXPECT_EQ(15, ::GetScrollPos(list, SB_VERT));
}

// ---- Layout and the themed buttons ----

TEST_F(PicturesPaneTest, SizingLaysTheRowsOutFromTheBottom)
{
    Pane()->ShowPreview();
    Pane()->SetWindowPos(nullptr, 0, 0, 500, 300, SWP_NOMOVE | SWP_NOZORDER);
    CRect client;
    Pane()->GetClientRect(&client);
    // Gives the rectangle in the pane's client coordinates, so that it can be compared with
    // distances from the pane's bottom edge.
    const auto rectOf = [&](UINT id) {
        CRect rect;
        ::GetWindowRect(Control(id), &rect);
        Pane()->ScreenToClient(&rect);
        return rect;
    };
    // With client height H, the button row starts at H - 30 and the title row at H - 66, 36 pixels
    // apart. The preview ends above both at H - 72. Thumbnail mode has no title row, so the list
    // reaches down to H - 36.
    EXPECT_EQ(CRect(0, 0, client.Width(), client.Height() - 72), rectOf(IDC_PICTURE_PREVIEW));
    for (UINT id : {IDC_ADD_PICTURES, IDC_NEW_PAGE, IDC_GENERATE_REPORT})
        EXPECT_EQ(client.Height() - 30, rectOf(id).top) << id;
    for (UINT id : {IDC_PICTURE_TITLE, IDC_FIRST_PICTURE, IDC_LAST_PICTURE})
        EXPECT_EQ(client.Height() - 66, rectOf(id).top) << id;
    EXPECT_GT(rectOf(IDC_GENERATE_REPORT).Width(), 2 * rectOf(IDC_NEW_PAGE).Width());
    Pane()->ShowThumbnails();
    EXPECT_EQ(CRect(0, 0, client.Width(), client.Height() - 36), rectOf(IDC_PICTURE_LIST));

    // A pane given no room yet (made before its window is split) lays
    // nothing out: its controls stay for the size it gets next.
    const CRect add = rectOf(IDC_ADD_PICTURES);
    const CRect title = rectOf(IDC_PICTURE_TITLE);
    // The size becomes 0 by 0 here. Laying out from the bottom would otherwise put the button row
    // at a negative top of -30.
    Pane()->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(add, rectOf(IDC_ADD_PICTURES));
    EXPECT_EQ(title, rectOf(IDC_PICTURE_TITLE));
    Pane()->SetWindowPos(nullptr, 0, 0, 500, 300, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(client.Height() - 30, rectOf(IDC_ADD_PICTURES).top);
}

TEST_F(PicturesPaneTest, ThemedButtonsTrackHoverCheckAndTooltipAndDrawClassically)
{
    CKavThemedButton* add = Pane()->GetThemedButton(IDC_ADD_PICTURES);
    CKavThemedButton* grayscale = Pane()->GetThemedButton(IDC_GRAYSCALE);
    ASSERT_TRUE(add && grayscale);
    EXPECT_EQ(L"Add Images", add->GetTooltipText());
    EXPECT_EQ(L"Go To Next Image", Pane()->GetThemedButton(IDC_NEXT_PICTURE)->GetTooltipText());
    // The tooltip window is made when the pointer first comes over the button.
    EXPECT_FALSE(add->GetTooltip());

    ::SendMessageW(add->GetHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    EXPECT_TRUE(add->IsHot());
    ASSERT_TRUE(add->GetTooltip());
    wchar_t shown[64] = {};
    // A tooltip control finds its tool by the pair of owner window and id. Here these are the
    // button's parent and the button's own handle, and both must match for the text to be
    // returned.
    TOOLINFOW tool{sizeof tool};
    tool.hwnd = ::GetParent(add->GetHwnd());
    tool.uId = UINT_PTR(add->GetHwnd());
    tool.lpszText = shown;
    ::SendMessageW(add->GetTooltip(), TTM_GETTEXTW, std::size(shown), LPARAM(&tool));
    EXPECT_STREQ(L"Add Images", shown);
    ::RedrawWindow(add->GetHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // The drawn state is recorded while painting, so the button is forced to repaint before it is
    // read.
    EXPECT_EQ(CKavThemedButton::kHot, add->GetDrawnState());
    ::SendMessageW(add->GetHwnd(), WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(add->IsHot());

    // A check button keeps its own state; checked it draws pressed.
    Pane()->GetButtonTheme().SetClassicOnly(true);
    ::EnableWindow(grayscale->GetHwnd(), TRUE);
    struct Row {
        int check;
        int state;
        int face;
    } rows[] = {{BST_UNCHECKED, CKavThemedButton::kNormal, COLOR_BTNFACE},
                {BST_CHECKED, CKavThemedButton::kPressed, COLOR_3DLIGHT}};
    for (const Row& row : rows) {
        ::SendMessageW(grayscale->GetHwnd(), BM_SETCHECK, row.check, 0);
        EXPECT_EQ(row.check, ::SendMessageW(grayscale->GetHwnd(), BM_GETCHECK, 0, 0));
        CRect rect;
        ::GetClientRect(grayscale->GetHwnd(), &rect);
        HDC screen = ::GetDC(nullptr);
        HDC memory = ::CreateCompatibleDC(screen);
        // Made from the screen's DC, since a fresh memory DC holds a monochrome bitmap and a
        // bitmap compatible with it would have no colours to test.
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, rect.Width(), rect.Height());
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        // The item state is 0, so nothing in the request says pressed. The pressed look of the
        // second row has to come from the check that the button keeps itself. The message goes to
        // the pane, which as the parent draws the button.
        DRAWITEMSTRUCT item{ODT_BUTTON, IDC_GRAYSCALE, 0, ODA_DRAWENTIRE, 0, grayscale->GetHwnd(), memory, rect, 0};
        ::SendMessageW(Pane()->m_hWnd, WM_DRAWITEM, IDC_GRAYSCALE, LPARAM(&item));
        EXPECT_EQ(row.state, grayscale->GetDrawnState());
        // Beside the icon and inside the edges.
        EXPECT_EQ(::GetSysColor(row.face), ::GetPixel(memory, 2, rect.Height() - 3) & 0xFFFFFF);
        ::SelectObject(memory, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(memory);
        ::ReleaseDC(nullptr, screen);
    }
}

// A picture whose file cannot be read (a damaged JPEG, a missing file) was
// said to be "Width: 0 Height: 0" in the status bar: the bar says that the
// picture cannot be read.
TEST_F(PicturesPaneTest, APictureThatCannotBeReadIsSaidSoInTheStatusBarInsteadOfASize)
{
    CQVRefPtr<CKavSection> section = Find(*m_w.doc, L"Beta");
    const std::vector<CQVRefPtr<CKavPicture>> good = AddPictures(L"Beta", 1);
    const std::wstring damaged = m_folder.File(L"cut short.jpg");
    // The length is given explicitly because the data contains zero bytes. Without it the string
    // would stop at the first of them, after four bytes.
    ASSERT_TRUE(WriteFileBytes(damaged, std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20)));
    CQVRefPtr<CKavPicture> picture(new CKavPicture(section));
    picture->SetImageId(int32_t(GetImageManager().AddImageFile(damaged)));
    picture->SetDescription(L"cut");
    // Goes in after the readable picture, so index 0 is the good one and index 1 the damaged one,
    // as in the rows below.
    section->AppendPictures({picture});
    Show(L"Beta");
    ASSERT_TRUE(WaitForLoads());
    CQVStatusBar* status = m_app->GetStatusBar();
    ASSERT_NE(nullptr, status);
    const struct {
        int index;
        const wchar_t* text;
    } rows[] = {
        {0, L"p0 | Width: 40 Height: 30"},
        {1, L"cut | The picture cannot be read"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.index);
        Pane()->SelectPicture(row.index, row.index == 0 ? L"p0" : L"cut", false);
        // Brings the status bar up to date with the selection before its text is read.
        Pane()->UpdatePaneControls();
        EXPECT_STREQ(row.text, status->GetPaneText(1).GetString());
    }
}

TEST(ReadyThumbnailsTest, ALoadedThumbnailIsMadeReadyOnceAsTheListsSquare)
{
    TempFolder folder;
    const std::wstring path = folder.File(L"wide.bmp");
    ASSERT_TRUE(WriteFileBytes(path, MakePatternBmp(300, 150)));
    CImageManager& images = GetImageManager();
    const uint32_t id = images.AddImageFile(path);
    CKavReadyThumbnails ready(images, 124);
    // Nothing is made for a picture whose thumbnail is not in the cache.
    ready.Prepare(id);
    // Prepare does not decode by itself: with an empty cache there is nothing to take, and the
    // call does no harm.
    EXPECT_EQ(nullptr, ready.Take(id));

    // Asking for the thumbnail brings it into the cache, so the same Prepare call now has
    // something to work with.
    const RasterImageRef thumbnail = images.GetThumbnailRef(id);
    ASSERT_TRUE(thumbnail);
    ready.Prepare(id);
    RasterImagePtr square = ready.Take(id);
    ASSERT_TRUE(square);
    EXPECT_EQ(124, square->width);
    EXPECT_EQ(124, square->height);
    // Four bytes per pixel: 124 * 124 * 4 = 61,504 bytes. The picture is twice as wide as high, so
    // the square has to fill the rest with the background, white here. All bytes are compared,
    // that margin included.
    std::vector<uint8_t> expected(size_t(124) * 124 * 4);
    ASSERT_TRUE(DrawThumbnailInto(thumbnail.get(), 124, 124, RGB(255, 255, 255), expected.data()));
    EXPECT_EQ(0, std::memcmp(expected.data(), RasterImageConstPixels(square.get()), expected.size()))
        << "the square is the list's thumbnail of the cached picture";
    EXPECT_EQ(nullptr, ready.Take(id)) << "taken once";

    // A thumbnail already taken can be prepared again from the cache. Clear then throws away what
    // has not been taken.
    ready.Prepare(id);
    ready.Clear();
    EXPECT_EQ(nullptr, ready.Take(id));
}
