// The focus index of a document window's panes.

#include "framework/FocusManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A frame that reacts to focus changes, as document frames do.
class CRecordingFocusManager : public CQVFocusManager {
public:
    std::vector<int> reported;
    int SetFocusIndex(int index) override
    {
        reported.push_back(index);
        return CQVFocusManager::SetFocusIndex(index);
    }
};

TEST(FocusManagerTest, StartsAtZeroAndKeepsTheLastIndex)
{
    CQVFocusManager manager;
    EXPECT_EQ(manager.GetFocusIndex(), 0);
    EXPECT_EQ(manager.SetFocusIndex(3), 3);
    EXPECT_EQ(manager.GetFocusIndex(), 3);
    EXPECT_EQ(manager.SetFocusIndex(1), 1);
    EXPECT_EQ(manager.GetFocusIndex(), 1);
}

TEST(FocusManagerTest, PanesReachTheFramesOverride)
{
    CRecordingFocusManager frame;
    CQVFocusManager* asManager = &frame;
    asManager->SetFocusIndex(2);
    asManager->SetFocusIndex(4);
    EXPECT_EQ(frame.reported, (std::vector<int>{2, 4}));
    EXPECT_EQ(frame.GetFocusIndex(), 4);
}

}  // namespace
