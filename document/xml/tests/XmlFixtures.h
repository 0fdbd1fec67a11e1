#pragma once
// Fixture files of the document tests, and a small grammar to read them:
// Doc (root) > Section > Title, Note. Its handlers record what they see.

#include "TempFolder.h"
#include "TestFiles.h"
#include "document/xml/NewXmlArch.h"
#include "document/xml/TagTable.h"

#include <functional>
#include <string>
#include <vector>

// Copies data\name (beside the test program) into the folder; answers the copy's path.
std::wstring CopyFixture(const TempFolder& folder, const std::wstring& name);

class TestTags : public CTagTable {
public:
    TestTags() : CTagTable(nullptr, &events) { BuildTagTable(); }

    bool BuildTagTable() override;
    bool Ask() override { return true; }

    // "+Name a=1 b=2" when an element begins, "-Name" (with "=text" for
    // Title and Note) when it ends.
    std::vector<std::wstring> events;
    // What the begin handlers do besides recording.
    bool terminateAtTitle = false;
    std::wstring skipSectionNamed;
    std::function<void()> atTitle;

private:
    void OnBegin(const wchar_t* name);
    void OnEnd(const wchar_t* name);
};

// Reads a file through the archive with TestTags; keeps the archive's results.
struct ReadResult {
    int code = -1;
    std::wstring errors;
    std::wstring warnings;
    std::vector<std::wstring> events;
};
ReadResult ReadWithTestTags(const std::wstring& path, bool log = false);
