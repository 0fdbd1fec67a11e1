/*
 * Builds small section trees with pictures, turns sections into archive bytes and back, and
 * renders trees as strings or lists that a test can compare. SectionBytes and LoadSection mirror
 * each other: both wrap the section in one block with the same tag, so bytes from the first can
 * feed the second.
 */
#include "ModelFixtures.h"

#include "base/io/BlockArchive.h"

#include <cstdlib>
#include <cstring>

std::wstring FakeImagePaths::GetImagePath(int32_t id)
{
    auto found = idToPath_.find(id);
    return found == idToPath_.end() ? std::wstring() : found->second;
}

int32_t FakeImagePaths::AddImageFile(const std::wstring& path)
{
    auto found = pathToId_.find(path);
    // A known path keeps its id: adding a, b, a gives 500, 501, 500. Both maps are written
    // together below, so an id handed out here resolves back to its path.
    if (found != pathToId_.end())
        return found->second;
    const int32_t id = nextId_++;
    pathToId_[path] = id;
    idToPath_[id] = path;
    return id;
}

std::vector<uint8_t> SectionBytes(CKavSection& section)
{
    CQVBlockArchive archive;
    archive.ConstructOnMemory(nullptr, 0, CQVBlockArchive::kStoring);
    archive.BeginBlock(kSectionBlockTag);
    section.Serialize(archive);
    archive.EndBlock();
    int length = 0;
    void* block = archive.TakeBuffer(length);
    std::vector<uint8_t> bytes(static_cast<const uint8_t*>(block), static_cast<const uint8_t*>(block) + length);
    // TakeBuffer hands the block over to the caller, so it is released here once its bytes are in
    // the vector.
    std::free(block);
    return bytes;
}

bool LoadSection(CKavSection& section, const std::vector<uint8_t>& bytes)
{
    // The archive reads from this private copy, which is declared first and so outlives it; the
    // caller's vector stays const.
    std::vector<uint8_t> copy(bytes);
    CQVBlockArchive archive;
    archive.ConstructOnMemory(copy.empty() ? nullptr : copy.data(), static_cast<int>(copy.size()),
                              CQVBlockArchive::kLoading);
    try {
        if (!archive.BeginBlock(kSectionBlockTag))
            return false;
        section.Serialize(archive);
        archive.EndBlock();
        return true;
    } catch (const CQVArchiveException&) {
        // Nothing is rolled back when Serialize throws, so section may hold part of the loaded
        // data after false.
        return false;
    }
}

CQVRefPtr<CKavSection> AddChild(const CQVRefPtr<CKavSection>& parent, const wchar_t* title)
{
    CQVRefPtr<CKavSection> child(new CKavSection(parent, title));
    // The second argument is the sibling to insert after: the last child, or null while parent has
    // none.
    parent->InsertChild(child, parent->GetChildren().empty() ? nullptr : parent->GetChildren().back());
    return child;
}

CQVRefPtr<CKavPicture> AddPicture(IKavImagePaths& paths, const CQVRefPtr<CKavSection>& section,
                                  const std::wstring& path, const std::wstring& description)
{
    CQVRefPtr<CKavPicture> picture(new CKavPicture(section));
    picture->SetImageId(paths.AddImageFile(path));
    picture->SetDescription(description);
    section->AppendPictures({picture});
    return picture;
}

std::vector<std::wstring> ChildTitles(const CKavSection& section)
{
    std::vector<std::wstring> titles;
    for (const auto& child : section.GetChildren())
        titles.push_back(child->GetTitle());
    return titles;
}

std::vector<std::wstring> PictureDescriptions(const CKavSection& section)
{
    std::vector<std::wstring> descriptions;
    for (const auto& picture : section.GetPictures())
        descriptions.push_back(picture->GetDescription());
    return descriptions;
}

std::wstring NoteText(const CKavSection& section)
{
    return std::wstring(section.GetNote()->GetText().View());
}

CQVRefPtr<CKavSection> FindSection(const CQVRefPtr<CKavSection>& root, const std::wstring& title)
{
    // An explicit stack replaces recursion, and root itself can match. Children are pushed in
    // order and taken from the back, so with root [A B] the subtree of B is searched before A,
    // which decides the result when titles repeat.
    std::vector<CQVRefPtr<CKavSection>> pending{root};
    while (!pending.empty()) {
        CQVRefPtr<CKavSection> next = pending.back();
        pending.pop_back();
        if (next->GetTitle() == title)
            return next;
        for (const auto& child : next->GetChildren())
            pending.push_back(child);
    }
    return nullptr;
}

std::wstring TitleOutline(const CKavSection& section)
{
    std::wstring text = section.GetTitle();
    // A leaf gives its bare title, so no empty brackets appear.
    if (section.GetChildren().empty())
        return text;
    text += L" [";
    bool first = true;
    for (const auto& child : section.GetChildren()) {
        text += (first ? L"" : L" ") + TitleOutline(*child);
        first = false;
    }
    return text + L"]";
}
