/*
 * Gathers what a layout needs from the document's properties into one structure. Options, summary
 * texts and page size are held in the structure itself, while the watermarks, the font table and
 * the title-page template are only pointed to. The date fields keep their defaults.
 */
#include "report/ReportBuildData.h"

#include "document/model/DocProperties.h"

ReportBuildData MakeReportBuildData(CKavDocProperties& properties, CQVRefPtr<CKavSection> currentSection)
{
    ReportBuildData data;
    ReportBuildOptions& options = data.options;
    options.insertTitlePage = properties.GetInsertTitlePage();
    options.insertContents = properties.GetInsertContents();
    options.insertNum = properties.GetNumberSections();
    options.grayScale = properties.GetGrayscale();
    options.useDesc = properties.GetUseDescriptions();
    options.useTextStyles = properties.GetUseTextStyles();
    options.insertWatermark = properties.GetInsertWatermark();
    options.insertLogo = properties.GetInsertLogo();
    options.insertDate = properties.GetInsertDate();
    options.logoId = properties.GetLogoId();

    data.summary = {properties.GetTitle(), properties.GetSubject(), properties.GetAuthor(), properties.GetCompany(),
                    properties.GetDescription()};
    data.titlePageTemplate = properties.GetTitlePageTemplate();
    data.root = properties.GetRootSection();
    data.currentSection = std::move(currentSection);
    for (const auto& watermark : properties.GetWatermarks())
        data.watermarks.push_back(watermark.get());
    // The lambda holds a reference to properties and looks a style up at each call, so nothing is
    // fetched here and the properties must still exist when the layout asks.
    data.textStyle = [&properties](int32_t kind) { return properties.GetTextStyle(kind, false); };
    data.fontTable = &properties.GetFontTable();
    properties.GetPageSize(true, data.pageWidth, data.pageHeight);
    return data;
}
