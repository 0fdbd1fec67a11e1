#include "base/win/ProgressInterface.h"

void CQVProgressInterface::BeginStage(int steps)
{
    stepCount_ = 0;
    stageStart_ = position_ = GetPos();
    double range = GetUpperLimit() * stageShare_;
    stageEnd_ = static_cast<int>(range) + stageStart_;
    stepSize_ = steps != 0 ? range / steps : 1.0;
}

void CQVProgressInterface::Step(int count)
{
    if (count <= 0)
        return;
    stepCount_ += count;
    int p = static_cast<int>(stepCount_ * stepSize_) + stageStart_;
    // Past the stage's end (more steps than it was begun with) the bar stays.
    if (p > position_ && p <= stageEnd_) {
        SetPos(p);
        position_ = p;
    }
}

void CQVProgressInterface::EndStage()
{
    if (stageEnd_ != position_) {
        SetPos(stageEnd_);
        position_ = stageEnd_;
    }
}
