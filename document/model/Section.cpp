#include "document/model/Section.h"

#include "base/io/BlockArchive.h"
#include "document/model/Picture.h"
#include "document/model/SectionWalk.h"
#include "document/model/TemplateManager.h"
#include "document/model/TextNote.h"

#include <algorithm>

namespace {
int32_t g_lastSectionId = 0;  // ids are never reused within the process
}

int32_t CKavSection::NextId()
{
    return ++g_lastSectionId;
}

CKavSection::CKavSection(CQVRefPtr<CKavObject> parent, const wchar_t* title)
    : CKavObject(std::move(parent)), id_(NextId())
{
    if (title)
        title_ = title;
    note_ = new CKavTextNote(CQVRefPtr<CKavObject>(this));
}

CKavSection::~CKavSection()
{
    // A child freed with its list would free its own children in turn, one
    // nested call per level: take over the lists of the children that go
    // with this section so that each is freed with an empty list.
    SectionList pending = std::move(children_);
    while (!pending.empty()) {
        CQVRefPtr<CKavSection> next = std::move(pending.back());
        pending.pop_back();
        if (next->GetRefCount() == 1) {
            for (auto& child : next->children_)
                pending.push_back(std::move(child));
            next->children_.clear();
        }
    }
}

void CKavSection::Detach()
{
    // Descendants before their parents, as each one's parent link goes.
    std::vector<CKavSection*> subtree;
    for (CKavSectionWalk walk(this); !walk.Done(); walk.Next())
        subtree.push_back(walk.Get());
    for (auto section = subtree.rbegin(); section != subtree.rend(); ++section)
        (*section)->DetachOwnParts();
}

void CKavSection::DetachOwnParts()
{
    for (auto& picture : pictures_)
        picture->Detach();
    if (note_)
        note_->Detach();
    CKavObject::Detach();
}

void CKavSection::RemapFonts(CQVIndexDecoder* table, const std::vector<IndexEntry>& oldEntries)
{
    for (CKavSectionWalk walk(this); !walk.Done(); walk.Next())
        walk.Get()->note_->RemapFonts(table, oldEntries);
}

void CKavSection::RenewId()
{
    id_ = NextId();
}

void CKavSection::RenewIds()
{
    for (CKavSectionWalk walk(this); !walk.Done(); walk.Next())
        walk.Get()->RenewId();
}

bool CKavSection::InsertChild(CQVRefPtr<CKavSection> child, CQVRefPtr<CKavSection> afterSibling)
{
    child->SetParent(CQVRefPtr<CKavObject>(this));
    if (!afterSibling) {
        children_.insert(children_.begin(), child);
        return true;
    }
    auto found = std::find(children_.begin(), children_.end(), afterSibling);
    if (found == children_.end())
        children_.push_back(child);
    else
        children_.insert(found + 1, child);
    return true;
}

CQVRefPtr<CKavSection> CKavSection::RemoveChild(CQVRefPtr<CKavSection> child)
{
    auto found = std::find(children_.begin(), children_.end(), child);
    if (found == children_.end())
        return nullptr;
    CQVRefPtr<CKavSection> before = found == children_.begin() ? nullptr : *(found - 1);
    children_.erase(found);
    return before;
}

int CKavSection::IndexOfChild(const CKavSection* child) const
{
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].Get() == child)
            return static_cast<int>(i);
    }
    return -1;
}

int CKavSection::IndexOfPicture(const CKavPicture* picture) const
{
    for (size_t i = 0; i < pictures_.size(); ++i) {
        if (pictures_[i].Get() == picture)
            return static_cast<int>(i);
    }
    return -1;
}

CQVRefPtr<CKavSection> CKavSection::FindById(int32_t id) const
{
    for (const auto& child : children_) {
        for (CKavSectionWalk walk(child.Get()); !walk.Done(); walk.Next()) {
            if (walk.Get()->GetId() == id)
                return CQVRefPtr<CKavSection>(walk.Get());
        }
    }
    return nullptr;
}

bool CKavSection::IsDescendantOf(const CKavSection* section) const
{
    if (!section)
        return false;
    for (auto up = GetParentSection(); up; up = up->GetParentSection()) {
        if (up.Get() == section)
            return true;
    }
    return false;
}

CQVRefPtr<CKavSection> CKavSection::GetParentSection() const
{
    CQVRefPtr<CKavObject> parent = GetParent();
    return CQVRefPtr<CKavSection>(dynamic_cast<CKavSection*>(parent.Get()));
}

CKavPageTemplate* CKavSection::GetEffectiveTemplate() const
{
    const CKavSection* owner = this;
    CQVRefPtr<CKavSection> hold;  // keeps each step of the walk alive
    while (!owner->useOwnTemplate_) {
        CQVRefPtr<CKavSection> up = owner->GetParentSection();
        if (!up)
            break;
        hold = up;
        owner = hold.Get();
    }
    return CKavTemplateManager::Instance().FindPageTemplate(owner->templateName_);
}

void CKavSection::GetPicturesAt(const PositionList& positions, PictureList& out) const
{
    for (int32_t position : positions) {
        if (position >= 0 && position < static_cast<int32_t>(pictures_.size()))
            out.push_back(pictures_[static_cast<size_t>(position)]);
    }
}

int CKavSection::InsertPictures(const PictureList& pictures, const PositionList& positions, PositionList& out)
{
    if (pictures.empty())
        return -1;
    if (positions.empty()) {
        for (const auto& picture : pictures) {
            picture->SetParent(CQVRefPtr<CKavObject>(this));
            pictures_.push_back(picture);
        }
        return static_cast<int>(pictures.size());
    }
    for (size_t i = 0; i < pictures.size() && i < positions.size(); ++i) {
        // A position past the end appends rather than writing outside the list.
        const int32_t position = std::clamp<int32_t>(positions[i], 0, static_cast<int32_t>(pictures_.size()));
        pictures[i]->SetParent(CQVRefPtr<CKavObject>(this));
        pictures_.insert(pictures_.begin() + position, pictures[i]);
        out.push_back(position);
    }
    return -1;
}

bool CKavSection::AppendPictures(const PictureList& pictures)
{
    pictures_.insert(pictures_.end(), pictures.begin(), pictures.end());
    return true;
}

bool CKavSection::RemovePictures(const PositionList& positions, int count, PositionList& out)
{
    if (pictures_.empty())
        return false;
    const auto size = [this] { return static_cast<int32_t>(pictures_.size()); };
    if (count == -1) {
        for (auto p = positions.rbegin(); p != positions.rend(); ++p) {
            if (*p < 0 || *p >= size())
                continue;
            pictures_[static_cast<size_t>(*p)]->Detach();
            pictures_.erase(pictures_.begin() + *p);
        }
    } else {
        for (int i = 0; i < count && !pictures_.empty(); ++i) {
            pictures_.back()->Detach();
            pictures_.pop_back();
        }
    }
    if (!pictures_.empty()) {
        if (count == -1 && !positions.empty() && positions.front() >= 0 && positions.front() < size())
            out.push_back(positions.front());
        else
            out.push_back(size() - 1);
    }
    return true;
}

void CKavSection::ClearLists()
{
    children_.clear();
    pictures_.clear();
}

bool CKavSection::Serialize(CQVBlockArchive& archive)
{
    if (!archive.IsLoading()) {
        archive.WriteString(title_);
        archive.WriteByte(useOwnTemplate_ ? 1 : 0);
        archive.WriteString(templateName_);
        archive.WriteByte(expanded_ ? 1 : 0);
        archive.WriteInt(id_);
        archive.WriteInt(static_cast<int32_t>(children_.size()));
        for (auto& child : children_)
            child->Serialize(archive);
        archive.WriteInt(static_cast<int32_t>(pictures_.size()));
        for (auto& picture : pictures_)
            picture->Serialize(archive);
        note_->Serialize(archive);
        return true;
    }
    title_ = archive.ReadString();
    archive.CheckRead(1);
    useOwnTemplate_ = archive.ReadByte() != 0;
    templateName_ = archive.ReadString();
    archive.CheckRead(1);
    expanded_ = archive.ReadByte() != 0;
    id_ = archive.ReadInt();
    // The smallest stored section and picture take these many bytes each.
    constexpr int kMinSectionBytes = 4 + 1 + 4 + 1 + 4 + 4 + 4;
    constexpr int kMinPictureBytes = 4 + 4 + 1 + 4 + 1 + 4 + 4;
    const int32_t childCount = archive.ReadCount(kMinSectionBytes);
    for (int32_t i = 0; i < childCount; ++i) {
        CQVRefPtr<CKavSection> child(new CKavSection(CQVRefPtr<CKavObject>(this)));
        try {
            child->Serialize(archive);
        } catch (...) {
            child->Detach();
            throw;
        }
        children_.push_back(child);
    }
    const int32_t pictureCount = archive.ReadCount(kMinPictureBytes);
    for (int32_t i = 0; i < pictureCount; ++i) {
        CQVRefPtr<CKavPicture> picture(new CKavPicture(CQVRefPtr<CKavObject>(this)));
        try {
            picture->Serialize(archive);
        } catch (...) {
            picture->Detach();
            throw;
        }
        pictures_.push_back(picture);
    }
    note_->Serialize(archive);
    return true;
}
