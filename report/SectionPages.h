#pragma once
// The section pages of a report: each section's shown pictures fill the
// picture frames of its page template page after page, its note flows
// through the text frames and then over overflow pages, its numbered title
// goes into every title frame, and the watermarks lie behind and in front.
// Reads the report's data only, never a window.

#include "document/model/RefCounter.h"
#include "report/KavPageExport.h"
#include "report/TextExportManager.h"

#include <cstdint>
#include <string>
#include <vector>

class CKavSection;
class CKavTemplate;
class CKavWatermark;
struct KavTextStyle;

// The report options and styles that section pages follow.
struct SectionPageOptions {
    bool insertNum = false;        // outline numbers before section titles
    bool grayScale = false;        // the document default of the pictures' grayscale
    bool useDesc = false;          // the document default of the pictures' descriptions
    bool insertWatermark = false;
    // Null unless the report uses its text styles (kinds 7 and 8).
    const KavTextStyle* descriptionStyle = nullptr;
    const KavTextStyle* sectionTitleStyle = nullptr;
    // Tenths of a millimetre.
    double pageWidth = 2100;
    double pageHeight = 2970;
};

// What the pages of every section share.
struct SectionPageContext {
    KavPageList& pages;
    const std::vector<const CKavWatermark*>& watermarks;
    SectionPageOptions options;
    const CKavSection* currentSection = nullptr;  // may be null
    int32_t* startPage = nullptr;                 // receives the current section's first page; may be null
};

// Appends the pages of section and of its whole subtree. outline: the
// section's position in the tree (empty for the root).
void PaginateSection(CQVRefPtr<CKavSection> section, SectionPageContext& context, std::vector<int32_t> outline);

// A plain image of the id, when there is a page and an id.
void AddPageBackground(KavPageExport* page, uint32_t imageId);
// The watermarks of one layer (0 behind, 1 in front); pageCount gives the page numbers.
void AddPageWatermarks(KavPageExport& page, const std::vector<const CKavWatermark*>& watermarks, int layer,
                       int pageCount);
// "1.2 Title" with outline numbers, else the title alone.
std::wstring MakeSectionTitleText(const std::wstring& title, const std::vector<int32_t>& outline, bool insertNum);
// The frames of a page template that the text flow reads.
TextFlowFrames GetTextFlowFrames(const CKavTemplate& pageTemplate);
