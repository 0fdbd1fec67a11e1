#pragma once
// What a layout of the report reads from its document: the report options,
// the summary texts, the templates, the section tree, the watermarks, the
// text styles and the page size. The document fills it from its properties
// for each layout; the layout never keeps it.

#include "document/model/RefCounter.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CKavSection;
class CKavTitlePageTemplate;
class CKavWatermark;
class CQVIndexDecoder;
struct KavTextStyle;

struct ReportBuildOptions {
    bool insertTitlePage = false;  // InsertTPage
    bool insertContents = false;   // InsertContent
    bool insertNum = false;
    bool grayScale = false;
    bool useDesc = false;
    bool useTextStyles = false;
    bool insertWatermark = false;
    bool insertLogo = false;
    bool insertDate = false;
    int32_t logoId = 0;  // image-store id
};

struct ReportSummary {
    std::wstring title;
    std::wstring subject;
    std::wstring author;
    std::wstring company;
    std::wstring description;
};

struct ReportBuildData {
    ReportBuildOptions options;
    ReportSummary summary;
    // The installed title-page template of the document; null when it has
    // none or it is not installed. Not owned.
    const CKavTitlePageTemplate* titlePageTemplate = nullptr;
    CQVRefPtr<CKavSection> root;            // may be null
    CQVRefPtr<CKavSection> currentSection;  // may be null
    std::vector<const CKavWatermark*> watermarks;  // the document's, not owned
    // The document's style of a kind (1 to 10), null when it has none; the
    // styles stay the document's. Unset: no styles at all.
    std::function<KavTextStyle*(int32_t kind)> textStyle;
    const CQVIndexDecoder* fontTable = nullptr;  // the document's font names; may be null
    // The document's page size with its orientation, tenths of a millimetre.
    double pageWidth = 2100;
    double pageHeight = 2970;
    // The title page's date as an OLE date; 0 means today. Written in the
    // locale's long date format.
    double date = 0;
    LCID dateLocale = LOCALE_USER_DEFAULT;

    // The style of a kind when the report uses its text styles, else null.
    KavTextStyle* StyleOf(int32_t kind) const
    {
        return options.useTextStyles && textStyle ? textStyle(kind) : nullptr;
    }
};

class CKavDocProperties;

// The layout data of a document: its properties (which must outlive the
// data: the styles are looked up in them) and its current section (may be
// null). The date is today's in the user's locale.
ReportBuildData MakeReportBuildData(CKavDocProperties& properties, CQVRefPtr<CKavSection> currentSection);
