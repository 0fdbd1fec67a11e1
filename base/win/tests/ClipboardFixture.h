#pragma once
// Every case owns the clipboard through a hidden window of its own and
// starts from an empty clipboard.

#include "base/win/ClipboardSession.h"

#include <gtest/gtest.h>

#include <windows.h>

class ClipboardFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        window_ = CreateWindowExW(0, L"STATIC", L"clipboard test", 0, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(nullptr, window_);
        ClipboardSession session;
        ASSERT_TRUE(session.Open(window_));
        ASSERT_TRUE(session.Empty());
        ASSERT_TRUE(session.Close());
    }
    void TearDown() override { DestroyWindow(window_); }

    HWND window_ = nullptr;
};
