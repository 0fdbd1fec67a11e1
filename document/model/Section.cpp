/*
 * Implements a node of the report tree: its child sections, pictures and note, with edits, lookups
 * and the archive form of the subtree. A section and its parts hold each other strongly, so Detach
 * has to break the parent links before the last outside reference goes. Work on whole subtrees
 * runs in loops, with CKavSectionWalk or an explicit stack, because a tree may be very deep.
 * InsertPictures and RemoveChild give back what their opposites need to reverse them.
 */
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
    // The note holds this section and the section holds the note, so even a section without
    // children is not freed until it is detached.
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
        // A count of 1 means this loop is the last holder and the child dies at the end of this
        // pass. A child that someone else still holds keeps its own children.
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
    // The subtree is collected in full before any link is broken, so the walk never runs over a
    // half-detached tree.
    for (CKavSectionWalk walk(this); !walk.Done(); walk.Next())
        subtree.push_back(walk.Get());
    for (auto section = subtree.rbegin(); section != subtree.rend(); ++section)
        (*section)->DetachOwnParts();
}

// Each picture and the note give up one reference to this section. With two pictures, a note and
// one outside holder the count falls from 4 to 1, so the caller needs a reference of its own or
// the section could be deleted partway through.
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

// Loading takes ids from the archive, so a copy made that way shares ids with its source until
// this is called.
void CKavSection::RenewIds()
{
    for (CKavSectionWalk walk(this); !walk.Done(); walk.Next())
        walk.Get()->RenewId();
}

// Sets the parent link but does not take the child out of a former parent's list. With children A,
// B, inserting C after A gives A, C, B; after null it gives C, A, B; after a section that is not
// in the list it gives A, B, C.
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

// Returns the sibling before the removed child, which InsertChild accepts to put it back in the
// same place. Null means that the child was first or was not found. The removed child keeps its
// parent link, and so still holds this section.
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

// Searches below this section and does not test the section itself. The first match wins.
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

// A section does not count as its own descendant, and a null argument gives false.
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
    // Null at the root, and also when the parent is not a section.
    return CQVRefPtr<CKavSection>(dynamic_cast<CKavSection*>(parent.Get()));
}

CKavPageTemplate* CKavSection::GetEffectiveTemplate() const
{
    const CKavSection* owner = this;
    CQVRefPtr<CKavSection> hold;  // keeps each step of the walk alive
    // Stops at the nearest section with a template of its own. If none has one, the topmost
    // section's name is used regardless of its flag.
    while (!owner->useOwnTemplate_) {
        CQVRefPtr<CKavSection> up = owner->GetParentSection();
        if (!up)
            break;
        hold = up;
        owner = hold.Get();
    }
    return CKavTemplateManager::Instance().FindPageTemplate(owner->templateName_);
}

// Adds to out without clearing it, and skips positions outside the list.
void CKavSection::GetPicturesAt(const PositionList& positions, PictureList& out) const
{
    for (int32_t position : positions) {
        if (position >= 0 && position < static_cast<int32_t>(pictures_.size()))
            out.push_back(pictures_[static_cast<size_t>(position)]);
    }
}

// The result and out fit RemovePictures: a count when the pictures were appended, or -1 with their
// positions in out. Positions should ascend, since a later insertion at a lower position would
// shift one already recorded.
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

// Leaves parent links to the caller, unlike InsertPictures.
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
        // Going backwards keeps the lower positions valid: taking 1 and 3 from A, B, C, D removes
        // D, then B. This relies on ascending positions.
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
        // Reports the place where the first removed picture was, or the last picture if that place
        // is gone. Removing 1 and 3 from four reports 1; removing just 3 reports 2.
        if (count == -1 && !positions.empty() && positions.front() >= 0 && positions.front() < size())
            out.push_back(positions.front());
        else
            out.push_back(size() - 1);
    }
    return true;
}

// Parent links stay as they are, so nodes have to be detached or given a new parent separately.
void CKavSection::ClearLists()
{
    children_.clear();
    pictures_.clear();
}

bool CKavSection::Serialize(CQVBlockArchive& archive)
{
    // A walk of its own rather than recursion: a copied, pasted or dropped
    // subtree may be any number of levels deep. Each section is stored as
    // its own fields and child count, its children, then its pictures and
    // note.
    if (!archive.IsLoading()) {
        struct Frame {
            CKavSection* section;
            size_t nextChild;
        };
        std::vector<Frame> stack;
        auto open = [&](CKavSection* section) {
            archive.WriteString(section->title_);
            archive.WriteByte(section->useOwnTemplate_ ? 1 : 0);
            archive.WriteString(section->templateName_);
            archive.WriteByte(section->expanded_ ? 1 : 0);
            archive.WriteInt(section->id_);
            archive.WriteInt(static_cast<int32_t>(section->children_.size()));
            stack.push_back({section, 0});
        };
        open(this);
        while (!stack.empty()) {
            Frame& top = stack.back();
            if (top.nextChild < top.section->children_.size()) {
                // The index advances before open pushes a frame, since the push may move the stack
                // and leave top dangling. The loop then starts over with a new top.
                open(top.section->children_[top.nextChild++].Get());
                continue;
            }
            // Reached once all children are written. A root with one child is stored as root
            // fields, child fields, child pictures and note, then root pictures and note.
            archive.WriteInt(static_cast<int32_t>(top.section->pictures_.size()));
            for (auto& picture : top.section->pictures_)
                picture->Serialize(archive);
            top.section->note_->Serialize(archive);
            stack.pop_back();
        }
        return true;
    }
    // The smallest stored section and picture take these many bytes each.
    constexpr int kMinSectionBytes = 4 + 1 + 4 + 1 + 4 + 4 + 4;
    // Follows the fields of CKavPicture::Serialize in order, with 4 bytes for an empty string, 22
    // in all. A change to that format has to be matched here.
    constexpr int kMinPictureBytes = 4 + 4 + 1 + 4 + 1 + 4 + 4;
    // The sections being read, outermost first; each but this one joins
    // its parent's children when it is read whole.
    struct Frame {
        CQVRefPtr<CKavSection> held;
        CKavSection* section;
        int32_t childrenLeft;
    };
    std::vector<Frame> stack;
    auto readOwnFields = [&](CKavSection* section) {
        section->title_ = archive.ReadString();
        archive.CheckRead(1);
        section->useOwnTemplate_ = archive.ReadByte() != 0;
        section->templateName_ = archive.ReadString();
        archive.CheckRead(1);
        section->expanded_ = archive.ReadByte() != 0;
        section->id_ = archive.ReadInt();
        return archive.ReadCount(kMinSectionBytes);
    };
    try {
        // The caller owns this section, so its frame holds no reference. Each frame is pushed
        // before its fields are read, so that the handler below finds the section if a read
        // throws.
        stack.push_back({nullptr, this, 0});
        stack.back().childrenLeft = readOwnFields(this);
        while (!stack.empty()) {
            Frame& top = stack.back();
            if (top.childrenLeft > 0) {
                // Counted down before the push, which may invalidate top.
                --top.childrenLeft;
                CQVRefPtr<CKavSection> child(new CKavSection(CQVRefPtr<CKavObject>(top.section)));
                CKavSection* opened = child.Get();
                stack.push_back({std::move(child), opened, 0});
                stack.back().childrenLeft = readOwnFields(opened);
                continue;
            }
            CKavSection* section = top.section;
            const int32_t pictureCount = archive.ReadCount(kMinPictureBytes);
            for (int32_t i = 0; i < pictureCount; ++i) {
                CQVRefPtr<CKavPicture> picture(new CKavPicture(CQVRefPtr<CKavObject>(section)));
                try {
                    picture->Serialize(archive);
                } catch (...) {
                    picture->Detach();
                    throw;
                }
                section->pictures_.push_back(picture);
            }
            section->note_->Serialize(archive);
            // Taken out of the frame first, so the section survives the pop. For the outermost
            // frame it is null, and the stack is then empty, so nothing is appended.
            CQVRefPtr<CKavSection> done = std::move(top.held);
            stack.pop_back();
            if (!stack.empty())
                stack.back().section->children_.push_back(std::move(done));
        }
    } catch (...) {
        // The sections read in part hold their parent links and belong to
        // no parent yet: break the links so that they are freed.
        for (size_t i = 1; i < stack.size(); ++i)
            stack[i].section->Detach();
        throw;
    }
    return true;
}
