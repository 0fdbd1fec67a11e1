/*
 * Copies fixture files into a temporary folder, and reads an XML file through the archive with a
 * small tag table whose handlers turn each element into a text event. ReadWithTestTags attaches
 * the table, parses, then copies the code, texts and events out before the archive and table go
 * away. The begin handler reaches back into the running archive to stop it or skip an element, and
 * does so after recording, so the element that triggered it is still among the events.
 */
#include "XmlFixtures.h"

#include <windows.h>

#include <cstdio>

std::wstring CopyFixture(const TempFolder& folder, const std::wstring& name)
{
    std::wstring target = folder.File(name);
    // FALSE lets the copy replace a file of the same name already in the folder.
    CopyFileW(FixturePath(name).c_str(), target.c_str(), FALSE);
    return target;
}

bool TestTags::BuildTagTable()
{
    constexpr unsigned kBoth = CNewParamCell::kKeepAttributes | CNewParamCell::kKeepText;
    // The &= below does not short-circuit: the remaining tags are still added after one fails, and
    // one failure makes the result false.
    bool ok = AddTag("Doc", nullptr, MakeTagDelegate(this, &TestTags::OnBegin, &TestTags::OnEnd), kBoth, nullptr,
                     nullptr, 0);
    ok &= AddTagList("Section", "Doc", MakeTagDelegate(this, &TestTags::OnBegin, &TestTags::OnEnd), kBoth, nullptr,
                     L"Kind", L"plain");
    ok &= AddTag("Title", "Section", MakeTagDelegate(this, &TestTags::OnBegin, &TestTags::OnEnd), kBoth, nullptr,
                 nullptr, 0);
    ok &= AddTag("Note", "Section", MakeTagDelegate(this, &TestTags::OnBegin, &TestTags::OnEnd), kBoth, nullptr,
                 nullptr, 0);
    return ok;
}

void TestTags::OnBegin(const wchar_t* name)
{
    std::wstring event = std::wstring(L"+") + name;
    // Attributes follow in the cell's index order, so a Section may give "+Section Name=a Kind=b".
    if (CNewParamCell* cell = GetArchive()->GetTagParams(name)) {
        for (int i = 0; i < cell->GetAttributeCount(); ++i)
            event += L" " + cell->GetAttributeName(i) + L"=" + cell->GetAttributeValue(i);
    }
    events.push_back(event);
    std::wstring tag = name;
    if (terminateAtTitle && tag == L"Title")
        GetArchive()->Terminate();
    if (atTitle && tag == L"Title")
        atTitle();
    const std::wstring* sectionName = nullptr;
    if (tag == L"Section" && GetArchive()->GetTagParams(name))
        sectionName = GetArchive()->GetTagParams(name)->FindAttribute(L"Name");
    // An empty skipSectionNamed turns skipping off; without that test a section with Name="" would
    // match it.
    if (sectionName && !skipSectionNamed.empty() && *sectionName == skipSectionNamed)
        GetArchive()->SkipElement(name);
}

void TestTags::OnEnd(const wchar_t* name)
{
    std::wstring event = std::wstring(L"-") + name;
    std::wstring tag = name;
    CNewParamCell* cell = GetArchive()->GetTagParams(name);
    // Without a cell the event stays a bare "-Title", which differs from "-Title=" for an empty
    // text.
    if ((tag == L"Title" || tag == L"Note") && cell)
        event += L"=" + cell->GetText();
    events.push_back(event);
}

ReadResult ReadWithTestTags(const std::wstring& path, bool log)
{
    TestTags tags;
    CNewXmlArch archive(path.c_str(), kXmlModeRead, log);
    archive.SetTagTable(&tags);
    ReadResult result;
    result.code = archive.Parse(nullptr);
    result.errors = archive.GetErrorText();
    result.warnings = archive.GetWarningText();
    result.events = tags.events;
    return result;
}
