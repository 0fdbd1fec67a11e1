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
    CTkAppChildFrame* NewDocument(bool note = false) { return m_app->NewDocument(note); }
    // Runs after the application object exists, before its main window.
    virtual void BeforeMainWindow() {}
    // The workspace path of this test's own settings key.
    CString WorkspacePath() const { return m_app->GetRegSectionPath(); }
    // Runs the test's steps with the main frame active; losing the
    // activation, and with it the open popups, meanwhile is a failure.
    void WhileAppActive(const std::function<void()>& steps);

    std::unique_ptr<CTkTestApp> m_app;
    CTkAppMainFrame* m_frame = nullptr;   // deletes itself
};
