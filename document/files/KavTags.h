#pragma once
// The grammar of document files (".kvd", ".kvn") and the handlers that
// rebuild a document from it: properties, fonts, styles, watermarks, the
// section tree with pictures and notes, and the template references.

#include "document/model/RefCounter.h"
#include "document/xml/TagTable.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class CKavBaseDocument;
class CKavDocProperties;
class CKavWatermark;
class CKavPageTemplate;
class CKavTitlePageTemplate;
class CKavSection;
class CKavTemplate;
class CKavXmlSerializer;

// A template reference's "FileName" as the reader keeps it: lower case,
// and only a bare name with the expected extension (".kvt" or ".kvl");
// empty for anything else, which could name a file outside the template
// folder.
std::wstring CleanTemplateFileName(const std::wstring& name, const wchar_t* extension);

class CKavTags : public CTagTable {
public:
    CKavTags();
    ~CKavTags() override;

    bool BuildTagTable() override;
    // A read may begin once the serializer and its target document are set.
    bool Ask() override;

    // Hands over the serializer (not owned) that runs the read; its target
    // document is the one filled.
    void SetSerializer(CKavXmlSerializer* serializer);

    // The root element began: the file is a document, and the target was
    // made a new one to be filled.
    bool BeganDocument() const { return rootBegun_; }
    // After a read that an error cut short: what was read joins the document
    // as a whole read would have joined it (the sections read so far linked
    // into the tree, their templates, the logo and the picture watermarks).
    void FinishCutRead();

    // Handlers (the element's name is passed in).
    void OnRootBegin(const wchar_t* name);
    void OnRootEnd(const wchar_t* name);
    void OnPageSizeEnd(const wchar_t* name);
    void OnPrintPropertiesEnd(const wchar_t* name);
    void OnFontNameEnd(const wchar_t* name);
    void OnFontArrayEnd(const wchar_t* name);
    void OnTitlePagePropertiesEnd(const wchar_t* name);
    void OnExportPropertiesEnd(const wchar_t* name);
    void OnCharMapItemEnd(const wchar_t* name);
    void OnWatermarkItemEnd(const wchar_t* name);
    void OnTitleTemplateRef(const wchar_t* name);
    void OnTitleRectItemEnd(const wchar_t* name);
    void OnTreeEnd(const wchar_t* name);
    void OnSectionBegin(const wchar_t* name);
    void OnCurLeafTemplateEnd(const wchar_t* name);
    void OnImageListItemEnd(const wchar_t* name);
    void OnTextNoteEnd(const wchar_t* name);
    void OnCharacterItemEnd(const wchar_t* name);
    void OnParagraphItemEnd(const wchar_t* name);
    void OnImageBegin(const wchar_t* name);
    void OnImageEnd(const wchar_t* name);
    void OnLeafTemplateRef(const wchar_t* name);
    void OnLeafRectItemEnd(const wchar_t* name);
    void SkipImageElement(const wchar_t* name);

private:
    struct SectionEntry {
        int32_t key = 0;
        int32_t parentKey = 0;
        int32_t templateKey = -1;
        size_t parentIndex = 0;
        CQVRefPtr<CKavSection> section;
    };
    struct TemplateReference {
        int32_t key = -1;
        std::unique_ptr<CKavPageTemplate> templ;
    };

    CNewParamCell* Params(const wchar_t* name);
    // The properties being filled; null without a target document.
    CKavDocProperties* Properties() const;
    // A stored font index as the document's font table numbers it.
    int32_t MapFontIndex(int32_t stored) const;
    void Warn(const std::wstring& text);
    // The section that notes and pictures go to: the one made last, or a
    // stand-in for a dropped "Leaf" (whose content then goes nowhere).
    CKavSection* CurrentSection() const { return current_.Get(); }
    void DropCurrentLeaf(const std::wstring& why);
    void LinkSections();
    void MatchTemplateReferences();
    // What the root's end does once everything is read.
    void ResolveReadContent();
    void ReleaseUnlinkedSections();

    CKavXmlSerializer* serializer_ = nullptr;  // not owned
    // The file's font table by stored index, and where each went in the document's.
    std::map<int32_t, std::wstring> storedFonts_;
    std::map<int32_t, int32_t> fontIndexMap_;
    int32_t pendingLogoId_ = -1;
    // Picture watermarks read with the picture id their file gave them (the
    // properties' list owns them).
    std::vector<std::pair<CKavWatermark*, int32_t>> pictureWatermarks_;
    // The title-page template whose rectangles the document carries (the template manager's).
    CKavTitlePageTemplate* titleTemplate_ = nullptr;
    std::vector<SectionEntry> sections_;
    std::unordered_map<int32_t, size_t> sectionByKey_;
    std::vector<bool> linked_;
    CQVRefPtr<CKavSection> current_;
    // Sections of dropped "Leaf" elements; detached when the read ends.
    std::vector<CQVRefPtr<CKavSection>> dropped_;
    bool treeLinked_ = false;
    bool rootBegun_ = false;
    std::vector<TemplateReference> references_;
    int currentReference_ = -1;  // index into references_, -1 outside a taken reference
};
