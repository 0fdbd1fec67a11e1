#pragma once
// A progress bar that counts the steps it is given, for tests of the
// operations that report progress.

#include "base/win/ProgressInterface.h"

class CountingProgress : public CQVProgressInterface {
public:
    explicit CountingProgress(int upperLimit) : upperLimit_(upperLimit) {}

    void StepIt() override { ++steps; }
    int GetPos() override { return steps; }
    void SetPos(int position) override { steps = position; }
    int GetUpperLimit() override { return upperLimit_; }

    int steps = 0;

private:
    int upperLimit_;
};
