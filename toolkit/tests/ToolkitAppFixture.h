#pragma once
// The toolkit test application running for a test: main frame loaded and
// shown, message boxes recorded instead of shown.

#include <gtest/gtest.h>

#include "TestApp.h"

#include <memory>

class ToolkitAppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    CTkAppChildFrame* NewDocument() { return m_app->NewDocument(); }

    std::unique_ptr<CTkTestApp> m_app;
    CTkAppMainFrame* m_frame = nullptr;   // deletes itself
};
