// Every test case starts with the pointer in the screen's bottom-right
// corner, away from the windows cases make. A window shown under a resting
// pointer is told of it (a hot button, a hover), so a case's outcome would
// otherwise depend on where an earlier case, or an earlier program on the
// same display, left the pointer.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

bool PointerIs(POINT at)
{
    POINT now{};
    return ::GetCursorPos(&now) && now.x == at.x && now.y == at.y;
}

class PointerInTheCorner : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        const POINT corner{::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1};
        if (PointerIs(corner))
            return;
        ::SetCursorPos(corner.x, corner.y);
        const ULONGLONG deadline = ::GetTickCount64() + 20000;
        while (!PointerIs(corner)) {
            if (::GetTickCount64() > deadline) {
                std::printf("the pointer did not go to the screen's corner before the case\n");
                return;
            }
            ::Sleep(10);
        }
    }
};

const bool registered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new PointerInTheCorner);
    return true;
}();

} // namespace
