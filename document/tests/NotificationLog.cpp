/*
 * Turns notifications into lines of text in a log that TakeLog hands over. Most handlers go
 * through Add, which gives the form name(title,detail); the two that carry no section push a bare
 * word. The rest converts between section trees and outline strings: BuildOutline parses a string
 * into sections through the commander, and Outline writes the tree back, which also serves as the
 * check on the parse.
 */
#include "NotificationLog.h"

#include <gtest/gtest.h>

namespace {

std::wstring PositionText(const std::vector<int32_t>& positions)
{
    std::wstring text;
    for (int32_t p : positions)
        text += (text.empty() ? L"" : L" ") + std::to_wstring(p);
    return text;
}

std::wstring FlagText(bool flag)
{
    return flag ? L"1" : L"0";
}

}  // namespace

std::vector<std::wstring> LoggingDocument::TakeLog()
{
    std::vector<std::wstring> taken;
    // Swapping with a fresh vector empties the log in the same step, so a second call straight
    // after returns nothing.
    taken.swap(log_);
    return taken;
}

void LoggingDocument::Add(const wchar_t* what, const CQVRefPtr<CKavSection>& section, const std::wstring& detail)
{
    std::wstring entry = what;
    entry += L"(";
    // The title is copied as text now, so the entry keeps the name the section had at this moment
    // even if it is renamed later.
    entry += section ? section->GetTitle() : L"null";
    // Without detail the comma goes too: an empty position list logs PicturesRemoved(A), positions
    // 0 and 2 log PicturesRemoved(A,0 2).
    if (!detail.empty())
        entry += L"," + detail;
    entry += L")";
    log_.push_back(entry);
}

void LoggingDocument::OnSectionTreeReset(CQVRefPtr<CKavSection> root) { Add(L"TreeReset", root); }
void LoggingDocument::OnSectionInserted(CQVRefPtr<CKavSection> s, bool select)
{
    Add(L"Inserted", s, FlagText(select));
}
void LoggingDocument::OnSectionRemoving(CQVRefPtr<CKavSection> s) { Add(L"Removing", s); }
void LoggingDocument::OnSectionMoving(CQVRefPtr<CKavSection> s) { Add(L"Moving", s); }
void LoggingDocument::OnSectionMoved(CQVRefPtr<CKavSection> s) { Add(L"Moved", s); }
void LoggingDocument::OnSectionTitleChanged(CQVRefPtr<CKavSection> s, bool flag)
{
    Add(L"Title", s, FlagText(flag));
}
void LoggingDocument::OnSectionTemplateChanged(CQVRefPtr<CKavSection> s) { Add(L"Template", s); }
void LoggingDocument::OnSectionExpandedChanged(CQVRefPtr<CKavSection> s) { Add(L"Expanded", s); }

void LoggingDocument::OnPictureDescriptionChanged(CQVRefPtr<CKavSection> s, CQVRefPtr<CKavPicture> picture, bool flag)
{
    Add(L"Description", s, (picture ? picture->GetDescription() : L"null") + L"," + FlagText(flag));
}

void LoggingDocument::OnPicturesChanging(CQVRefPtr<CKavSection> s) { Add(L"PicturesChanging", s); }
void LoggingDocument::OnPicturesRemoved(CQVRefPtr<CKavSection> s, const Positions& p)
{
    Add(L"PicturesRemoved", s, PositionText(p));
}

void LoggingDocument::OnPicturesInserted(CQVRefPtr<CKavSection> s, const Positions* p, int count)
{
    // A null pointer is logged as the word append, not as an empty list: two pictures give
    // PicturesInserted(A,append,2), or PicturesInserted(A,0 2,2) with positions 0 and 2.
    Add(L"PicturesInserted", s, (p ? PositionText(*p) : L"append") + L"," + std::to_wstring(count));
}

void LoggingDocument::OnPicturesRotated(CQVRefPtr<CKavSection> s, const Positions& p)
{
    Add(L"Rotated", s, PositionText(p));
}
void LoggingDocument::OnPicturesGrayscaleChanged(CQVRefPtr<CKavSection> s, const Positions& p)
{
    Add(L"Grayscale", s, PositionText(p));
}
void LoggingDocument::OnPictureOptionsChanged(CQVRefPtr<CKavSection> s, const Positions& p)
{
    Add(L"Options", s, PositionText(p));
}
void LoggingDocument::OnDefaultGrayscaleChanged() { log_.push_back(L"DefaultGrayscale"); }
void LoggingDocument::OnNoteChanged(CQVRefPtr<CKavSection> s) { Add(L"Note", s); }

void LoggingDocument::OnNoteSelection(CQVRefPtr<CKavSection> s, int start, int end)
{
    Add(L"NoteSelection", s, std::to_wstring(start) + L"," + std::to_wstring(end));
}

void LoggingDocument::OnRefreshViews() { log_.push_back(L"Refresh"); }

std::wstring Outline(const CKavSection& section)
{
    std::wstring text;
    for (const CQVRefPtr<CKavSection>& child : section.GetChildren()) {
        if (!text.empty())
            text += L",";
        text += child->GetTitle();
        if (!child->GetChildren().empty())
            text += L"(" + Outline(*child) + L")";
    }
    return text;
}

namespace {

// Reads titles up to ",", "(" or ")" and recurses into parentheses.
size_t BuildLevel(CKavCommander& commander, const CQVRefPtr<CKavSection>& parent, const std::wstring& outline,
                  size_t at)
{
    // Stops at the ")" that closes this level or at the end, and returns that index. In
    // "A(A1,A2),B" the call for A's children starts at 2 and returns 7; the caller steps to 8,
    // skips the comma and reads B at 9.
    while (at < outline.size() && outline[at] != L')') {
        const size_t end = outline.find_first_of(L",()", at);
        const std::wstring title = outline.substr(at, end == std::wstring::npos ? std::wstring::npos : end - at);
        CQVRefPtr<CKavSection> child =
            commander.AddSubsection(parent, title.c_str(), nullptr, false, false, true, false, nullptr);
        at = end == std::wstring::npos ? outline.size() : end;
        if (at < outline.size() && outline[at] == L'(') {
            at = BuildLevel(commander, child, outline, at + 1);
            ++at;  // the ")"
        }
        if (at < outline.size() && outline[at] == L',')
            ++at;
    }
    return at;
}

}  // namespace

void BuildOutline(CKavCommander& commander, const CQVRefPtr<CKavSection>& root, const std::wstring& outline)
{
    BuildLevel(commander, root, outline, 0);
    // Compares the whole tree, so root must start without children, and a stray ")" that stops the
    // parse early fails here. A failed ASSERT leaves just this function; the calling test goes on.
    ASSERT_EQ(outline, Outline(*root));
}

CQVRefPtr<CKavSection> FindTitled(const CQVRefPtr<CKavSection>& root, const std::wstring& title)
{
    // The root itself is not tested. Each child is compared before its descendants, and those
    // before the next sibling, so in A(B),B the nested B wins.
    for (const CQVRefPtr<CKavSection>& child : root->GetChildren()) {
        if (child->GetTitle() == title)
            return child;
        if (CQVRefPtr<CKavSection> found = FindTitled(child, title))
            return found;
    }
    return nullptr;
}
