// The multi-threaded thumbnail list: every operation holds the list
// controls' mutex, so another thread's operation (on this list or another)
// and another process wait for it, while a nested call on the same thread
// goes through. The operation in progress is caught in the notification the
// list view sends its dialog in the middle of it.

#include "framework/controls/ListImageViewImpWin.h"
#include "framework/controls/ListImagesView.h"
#include "framework/controls/tests/ListSyncTesting.h"
#include "framework/tests/DialogTemplate.h"
#include "classlib/tests/WindowWaiting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

namespace {

const WORD IDC_FIRST_LIST = 511;
const WORD IDC_SECOND_LIST = 512;
const DWORD kDeadline = 30000;

// Runs a step once, from inside the list view's item-changed notification.
class CNotifiedDialog : public CTestDialog {
public:
    using CTestDialog::CTestDialog;
    std::function<void()> inNotification;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->code == LVN_ITEMCHANGED && inNotification) {
            std::function<void()> step = std::move(inNotification);
            inNotification = nullptr;
            step();
        }
        return CTestDialog::OnNotify(wParam, lParam, pResult);
    }
};

RasterImagePtr MakePicture()
{
    RasterImage header = {16, 16, 64};
    RasterImagePtr picture = AllocateRasterImage(RasterImageByteSize(&header));
    *picture = header;
    std::memset(RasterImagePixels(picture.get()), 0x40, 64 * 16);
    return picture;
}

class ListImagesViewMThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AfxInitCommonControls();
        ASSERT_TRUE(m_dialog.Created());
        for (auto [view, id] : {std::pair{&m_first, IDC_FIRST_LIST}, std::pair{&m_second, IDC_SECOND_LIST}}) {
            view->Attach(m_dialog.Item(id), true);
            ASSERT_NE(dynamic_cast<CQVListImageViewImpWin_MThread*>(view->GetImp()), nullptr);
            view->SetThumbnailSize(32, 32);
            RasterImagePtr picture = MakePicture();
            ASSERT_EQ(view->InsertItem(0, L"A", picture.get(), nullptr), 0);
            ASSERT_EQ(view->InsertItem(1, L"B", picture.get(), nullptr), 1);
        }
    }

    CNotifiedDialog m_dialog{{{L"SysListView32", L"", IDC_FIRST_LIST, WS_BORDER | LVS_ICON, 5, 5, 140, 100},
                              {L"SysListView32", L"", IDC_SECOND_LIST, WS_BORDER | LVS_ICON, 150, 5, 140, 100}},
                             300,
                             120};
    CQVListImagesView m_first;
    CQVListImagesView m_second;
};

}  // namespace

TEST_F(ListImagesViewMThreadTest, OperationHoldsTheMutexAndNestedCallsGoThrough)
{
    bool ran = false;
    m_dialog.inNotification = [&] {
        ran = true;
        EXPECT_FALSE(OtherThreadGetsTheListMutex(50)) << "the operation in progress does not hold the mutex";
        // A nested call of this thread, on this list and on the other one.
        EXPECT_EQ(m_first.GetItemCount(), 2);
        EXPECT_EQ(m_second.GetItemText(1), L"B");
    };
    m_first.SelectItem(1);
    ASSERT_TRUE(ran);
    EXPECT_EQ(m_first.GetFirstSelected(), 1);
    EXPECT_TRUE(OtherThreadGetsTheListMutex(kDeadline)) << "the operation kept the mutex";
}

TEST_F(ListImagesViewMThreadTest, AnotherThreadsOperationOnEitherListWaits)
{
    for (CQVListImagesView* target : {&m_first, &m_second}) {
        SCOPED_TRACE(target == &m_first ? "the same list" : "the other list");
        std::atomic<bool> started{false};
        std::atomic<int> answer{-1};
        std::thread worker;
        m_dialog.inNotification = [&] {
            worker = std::thread([&] {
                started = true;
                answer = target->GetItemCount();
            });
            ASSERT_TRUE(PumpUntil([&] { return started.load(); }));
            // The worker's call would come back here as a sent message if it got through.
            EXPECT_FALSE(PumpUntil([&] { return answer.load() >= 0; }, std::chrono::milliseconds(300)))
                << "the other thread's operation did not wait";
        };
        // One operation an iteration: a second one would wait for the worker's.
        m_first.SelectItem(target == &m_first ? 0 : 1);
        EXPECT_TRUE(PumpUntil([&] { return answer.load() == 2; }));
        if (worker.joinable())
            worker.join();
    }
}

TEST_F(ListImagesViewMThreadTest, WaitingForTheMutexDeliversWhatTheHolderSendsToThisThread)
{
    // The worker holds the mutex and, inside its list operation, sends to
    // the list of this thread, which is itself waiting for the mutex.
    // This thread pumps nothing from setting `waiting` to its wait for the
    // mutex, so the worker's message can only arrive through that wait.
    std::atomic<bool> holding{false};
    std::atomic<int> workerAnswer{-1};
    HANDLE waiting = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread worker([&] {
        CQVListControlsMutex mutex;
        CQVSingleLock lock(&mutex, TRUE);
        holding = true;
        if (::WaitForSingleObject(waiting, kDeadline) == WAIT_OBJECT_0)
            workerAnswer = m_first.GetItemCount();
    });
    ASSERT_TRUE(PumpUntil([&] { return holding.load(); }));
    ::SetEvent(waiting);
    EXPECT_EQ(m_first.GetItemCount(), 2);
    worker.join();
    ::CloseHandle(waiting);
    EXPECT_EQ(workerAnswer.load(), 2);
}

TEST_F(ListImagesViewMThreadTest, SecondProcessWaitsForAListOperation)
{
    CListSyncChild child;
    m_dialog.inNotification = [&] {
        ASSERT_TRUE(child.Start());
        ASSERT_TRUE(child.ReachedItsLock(120000)) << "the second process never reached its lock";
        EXPECT_FALSE(child.HoldsTheMutex(300)) << "the second process did not wait for the list operation";
    };
    m_first.SelectItem(1);
    EXPECT_TRUE(child.HoldsTheMutex(120000));
    EXPECT_EQ(child.Finish(), 0u);
}

TEST_F(ListImagesViewMThreadTest, OperationsAnswerAsTheSingleThreadedList)
{
    RasterImagePtr picture = MakePicture();
    m_first.ReserveItems(2, 1);
    EXPECT_EQ(m_first.GetItemCount(), 4);
    EXPECT_EQ(m_first.FillReservedAt(1, L"X", picture.get(), nullptr), 1);
    EXPECT_EQ(m_first.FillNextReserved(L"Y", picture.get(), nullptr), 2);
    m_first.EndReserve();
    EXPECT_EQ(m_first.GetItemText(3), L"B");
    EXPECT_TRUE(m_first.UpdateItemImage(3, picture.get()));
    EXPECT_EQ(m_first.GetAllItemData().size(), 4u);
    m_first.DeleteAllItems();
    EXPECT_EQ(m_first.GetItemCount(), 0);
    EXPECT_TRUE(OtherThreadGetsTheListMutex(kDeadline));
}
