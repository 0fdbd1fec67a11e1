#pragma once
// Shared pieces of the report model's tests: an image store of plain
// paths, the archive bytes of a section tree, small trees, and a check that
// every model node made by a test is freed again.

#include "document/commands/BaseDocument.h"
#include "document/model/ImagePaths.h"
#include "document/model/Picture.h"
#include "document/model/Section.h"
#include "document/model/TextNote.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Ids from 500 up, one per distinct path.
class FakeImagePaths : public IKavImagePaths {
public:
    FakeImagePaths() { KavSetImagePaths(this); }
    ~FakeImagePaths() override { KavSetImagePaths(nullptr); }
    std::wstring GetImagePath(int32_t id) override;
    int32_t AddImageFile(const std::wstring& path) override;

private:
    std::map<int32_t, std::wstring> idToPath_;
    std::map<std::wstring, int32_t> pathToId_;
    int32_t nextId_ = 500;
};

// Fails the test when nodes made inside the scope outlive it.
class LiveObjectCheck {
public:
    LiveObjectCheck() : before_(CKavObject::GetLiveCount()) {}
    ~LiveObjectCheck() { EXPECT_EQ(CKavObject::GetLiveCount(), before_) << "model nodes leaked"; }

private:
    int before_;
};

constexpr uint8_t kSectionBlockTag = 1;

// The section's archive form inside one block.
std::vector<uint8_t> SectionBytes(CKavSection& section);
// Loads bytes into section; false when the archive was refused (the error is swallowed).
bool LoadSection(CKavSection& section, const std::vector<uint8_t>& bytes);

// Appends a new child titled title to parent.
CQVRefPtr<CKavSection> AddChild(const CQVRefPtr<CKavSection>& parent, const wchar_t* title);
// Appends a new picture of the image at path to section.
CQVRefPtr<CKavPicture> AddPicture(IKavImagePaths& paths, const CQVRefPtr<CKavSection>& section,
                                  const std::wstring& path, const std::wstring& description);
// The first section titled title in the tree under root, depth first; null when none.
CQVRefPtr<CKavSection> FindSection(const CQVRefPtr<CKavSection>& root, const std::wstring& title);
// "Report [A [A1 A2] B C]": the titles of the tree under section.
std::wstring TitleOutline(const CKavSection& section);
// Titles of the children in order.
std::vector<std::wstring> ChildTitles(const CKavSection& section);
// Descriptions of the pictures in order.
std::vector<std::wstring> PictureDescriptions(const CKavSection& section);
std::wstring NoteText(const CKavSection& section);
