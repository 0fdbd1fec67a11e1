#pragma once
// The toolkit test application running for a test: main frame loaded and
// shown, message boxes recorded instead of shown.

#include <gtest/gtest.h>

#include "TestApp.h"

#include <functional>
#include <memory>

class ToolkitAppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    CTkAppChildFrame* NewDocument() { return m_app->NewDocument(); }
    // Runs the test's steps, again on a fresh application (then fresh is
    // called too) when another program took the activation, and with it the
    // open popups, meanwhile.
    void WhileAppActive(const std::function<void()>& steps, const std::function<void()>& fresh = {});

    std::unique_ptr<CTkTestApp> m_app;
    CTkAppMainFrame* m_frame = nullptr;   // deletes itself
};
