/*
 * Checks how a progress bar's range is divided into stages and steps, using a bar that records
 * each position it receives. A stage takes its share of the range from SetStageShare, Step moves
 * through that part in proportion to the step count, and EndStage brings the bar to the stage's
 * end. Comparing the recorded moves also shows calls that moved nothing.
 */
#include "base/win/ProgressInterface.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A bar of 0 to 1000 that records every position it was given.
class RecordingBar : public CQVProgressInterface {
public:
    void StepIt() override { SetPos(pos + 1); }
    int GetPos() override { return pos; }
    void SetPos(int position) override { pos = position; moves.push_back(position); }
    int GetUpperLimit() override { return 1000; }

    int pos = 0;
    std::vector<int> moves;
};

TEST(ProgressInterface, TwoHalfStagesFillTheBar)
{
    RecordingBar bar;
    bar.SetStageShare(0.5);
    bar.BeginStage(4);
    for (int i = 0; i < 4; ++i)
        bar.Step();
    bar.EndStage();
    EXPECT_EQ(bar.moves, (std::vector<int>{125, 250, 375, 500}));

    // The share of 0.5 still applies, so this stage covers 500 to 1000 and each of its two steps
    // adds 250.
    bar.BeginStage(2);
    bar.Step();
    bar.Step();
    bar.EndStage();
    EXPECT_EQ(bar.moves, (std::vector<int>{125, 250, 375, 500, 750, 1000}));
}

TEST(ProgressInterface, SeveralStepsAtOnceMoveTheBarOnce)
{
    RecordingBar bar;
    bar.BeginStage(10);
    bar.Step(3);
    EXPECT_EQ(bar.moves, (std::vector<int>{300}));
    bar.Step(0);
    bar.Step(-2);
    EXPECT_EQ(bar.moves, (std::vector<int>{300}));
    bar.Step(7);
    EXPECT_EQ(bar.moves, (std::vector<int>{300, 1000}));
    bar.EndStage();
    EXPECT_EQ(bar.moves.size(), 2u);
}

TEST(ProgressInterface, ZeroStepsMoveOneUnitPerStep)
{
    RecordingBar bar;
    bar.BeginStage(0);
    bar.Step();
    bar.Step();
    EXPECT_EQ(bar.pos, 2);
    bar.EndStage();
    EXPECT_EQ(bar.pos, 1000);
}

TEST(ProgressInterface, ExtraStepsStayAtTheStageEnd)
{
    RecordingBar bar;
    bar.SetStageShare(0.25);
    bar.BeginStage(2);
    for (int i = 0; i < 10; ++i)
        bar.Step();
    EXPECT_EQ(bar.pos, 250);
    EXPECT_EQ(bar.moves, (std::vector<int>{125, 250}));
    bar.EndStage();
    EXPECT_EQ(bar.moves.size(), 2u);
}

TEST(ProgressInterface, ManySmallStepsOnlyMoveForward)
{
    RecordingBar bar;
    // Three steps make one unit, so only 1000 of the 3000 steps may reach SetPos.
    bar.BeginStage(3000);
    for (int i = 0; i < 3000; ++i)
        bar.Step();
    EXPECT_EQ(bar.moves.size(), 1000u);
    EXPECT_EQ(bar.pos, 1000);
}

} // namespace
