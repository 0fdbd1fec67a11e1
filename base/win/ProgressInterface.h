#pragma once
// The progress that long operations (load, save, report) report to a bar.
// A caller splits its work into stages, each covering a share of the bar's
// range, and steps once per item; the arithmetic keeps the bar moving
// forward only and inside the current stage.

class CQVProgressInterface {
public:
    CQVProgressInterface() = default;
    virtual ~CQVProgressInterface() = default;

    virtual void StepIt() = 0;
    virtual int GetPos() = 0;
    virtual void SetPos(int position) = 0;
    virtual int GetUpperLimit() = 0;
    // What the operation is doing, and a new range for the bar: a progress
    // window shows them, other reporters need neither.
    virtual void SetText(const wchar_t* /*text*/) {}
    virtual void SetRange(int /*lower*/, int /*upper*/) {}

    // The fraction of the bar's full range that the next stage covers.
    void SetStageShare(double share) { stageShare_ = share; }
    double GetStageShare() const { return stageShare_; }

    void BeginStage(int steps);
    // count steps at once: the bar is set once, not once a step.
    void Step(int count = 1);
    void EndStage();

private:
    double stageShare_ = 1.0;
    int position_ = 0;
    int stageStart_ = 0;
    int stageEnd_ = 0;
    int stepCount_ = 0;
    double stepSize_ = 1.0;
};
