#include "base/win/ProgressInterface.h"

void CQVProgressInterface::BeginStage(int steps)
{
    stepCount_ = 0;
    stageStart_ = position_ = GetPos();
    double range = GetUpperLimit() * stageShare_;
    stageEnd_ = static_cast<int>(range) + stageStart_;
    stepSize_ = steps != 0 ? range / steps : 1.0;
}

void CQVProgressInterface::Step()
{
    ++stepCount_;
    int p = static_cast<int>(stepCount_ * stepSize_) + stageStart_;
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
