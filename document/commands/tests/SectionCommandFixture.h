#pragma once
// A logging document with a section outline, for the tests of the commander's
// section operations: each asserts the tree, the notifications and the undo step.

#include "NotificationLog.h"

#include "document/model/StringTable.h"

#include <gtest/gtest.h>

#include <string>

class SectionCommandFixture : public ::testing::Test {
protected:
    // Builds the outline (as Outline writes it) and forgets its notifications.
    void Build(const std::wstring& outline)
    {
        BuildOutline(commander, root, outline);
        document.TakeLog();
    }
    CQVRefPtr<CKavSection> Find(const wchar_t* title) { return FindTitled(root, title); }
    std::wstring Tree() const { return Outline(*root); }
    KavUndoHistory& History() { return document.GetUndoHistory(); }
    // The name of the newest step as the Undo item shows it.
    std::wstring NewestStepName()
    {
        const int index = History().GetCurrentIndex();
        return index < 0 ? L"" : KavLoadString(static_cast<UINT>(History().GetGroup(index)->GetName()));
    }

    LoggingDocument document;
    CKavCommander& commander = document.GetCommander();
    CQVRefPtr<CKavSection> root = document.GetRoot();
};
