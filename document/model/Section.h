#pragma once
// A section of a report: title, child sections, pictures, one note, the
// outline's expanded flag, a process-unique id and optionally a page
// template of its own, named by file name.

#include "document/model/KavObject.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CKavPicture;
class CKavTextNote;
class CKavPageTemplate;
struct IndexEntry;

class CKavSection : public CKavObject {
public:
    using SectionList = std::vector<CQVRefPtr<CKavSection>>;
    using PictureList = std::vector<CQVRefPtr<CKavPicture>>;
    using PositionList = std::vector<int32_t>;

    // title may be null. Draws a new id and makes the note.
    explicit CKavSection(CQVRefPtr<CKavObject> parent = nullptr, const wchar_t* title = nullptr);
    ~CKavSection() override;

    // Detaches children, pictures and note depth first, then drops the parent link.
    void Detach() override;
    // The caller opens the block; loading raises CQVArchiveException on a damaged archive.
    bool Serialize(CQVBlockArchive& archive) override;
    // Rewrites the font indices of every note in the subtree from the
    // table that oldEntries describe into table.
    virtual void RemapFonts(CQVIndexDecoder* table, const std::vector<IndexEntry>& oldEntries);

    void RenewId();
    // Fresh ids for this section and every section below it, so a pasted
    // copy never repeats the ids of its originals.
    void RenewIds();

    // A null after-sibling puts the child first; one that is not a child appends.
    bool InsertChild(CQVRefPtr<CKavSection> child, CQVRefPtr<CKavSection> afterSibling);
    // The child that stood before it; null when it was first or not a child.
    // The removed child keeps its parent link.
    CQVRefPtr<CKavSection> RemoveChild(CQVRefPtr<CKavSection> child);
    int IndexOfChild(const CKavSection* child) const;
    int IndexOfPicture(const CKavPicture* picture) const;
    // Depth first in list order; this section itself is not compared.
    CQVRefPtr<CKavSection> FindById(int32_t id) const;
    // True when section is on this section's parent chain.
    bool IsDescendantOf(const CKavSection* section) const;
    // The template of the nearest section up the chain that uses its own, else the root's.
    CKavPageTemplate* GetEffectiveTemplate() const;

    void GetPicturesAt(const PositionList& positions, PictureList& out) const;
    // Without positions appends and answers the count; with positions
    // inserts picture i at positions[i], records it in out and answers -1;
    // -1 for no pictures.
    int InsertPictures(const PictureList& pictures, const PositionList& positions, PositionList& out);
    // Appends without touching parent links.
    bool AppendPictures(const PictureList& pictures);
    // count -1: the pictures at the ascending positions; otherwise the last
    // count pictures. Each is detached. out receives the position to select.
    bool RemovePictures(const PositionList& positions, int count, PositionList& out);
    // Releases children and pictures without detaching them.
    void ClearLists();

    // The parent as a section; null for the root.
    CQVRefPtr<CKavSection> GetParentSection() const;

    const std::wstring& GetTitle() const { return title_; }
    void SetTitle(const std::wstring& title) { title_ = title; }
    void SetTitle(std::wstring&& title) { title_ = std::move(title); }
    const SectionList& GetChildren() const { return children_; }
    const PictureList& GetPictures() const { return pictures_; }
    // Used by the commands that move pictures between sections.
    PictureList& GetPictureList() { return pictures_; }
    CKavTextNote* GetNote() const { return note_.Get(); }
    bool GetUseOwnTemplate() const { return useOwnTemplate_; }
    void SetUseOwnTemplate(bool use) { useOwnTemplate_ = use; }
    const std::wstring& GetTemplateName() const { return templateName_; }
    void SetTemplateName(const std::wstring& name) { templateName_ = name; }
    bool IsExpanded() const { return expanded_; }
    void SetExpanded(bool expanded) { expanded_ = expanded; }
    int32_t GetId() const { return id_; }

private:
    static int32_t NextId();
    // Pictures, note and parent link of this section alone.
    void DetachOwnParts();

    std::wstring title_;
    SectionList children_;
    PictureList pictures_;
    CQVRefPtr<CKavTextNote> note_;
    bool useOwnTemplate_ = false;
    std::wstring templateName_;
    bool expanded_ = true;
    int32_t id_;
};
