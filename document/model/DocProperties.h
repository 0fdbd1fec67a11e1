#pragma once
// Everything a report document is besides its editing machinery: summary
// texts, page settings, title-page and report options, the text style of
// each kind of report text, the watermarks, the title-page template, the
// root of the section tree, the undo history and the font table that the
// notes' character runs index.

#include "base/richtext/IndexDecoder.h"
#include "document/model/PageSize.h"
#include "document/model/Section.h"
#include "document/model/TextStyle.h"
#include "document/model/UndoHistory.h"
#include "document/model/Watermark.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CKavTitlePageTemplate;

class CKavDocProperties {
public:
    using StyleMap = std::map<int32_t, std::unique_ptr<KavTextStyle>>;
    using WatermarkList = std::vector<std::unique_ptr<CKavWatermark>>;

    // The root "Heading record" with this history and font table; the first
    // installed page and title-page templates become the defaults.
    CKavDocProperties();
    virtual ~CKavDocProperties();
    CKavDocProperties(const CKavDocProperties&) = delete;
    CKavDocProperties& operator=(const CKavDocProperties&) = delete;

    const std::wstring& GetTitle() const { return title_; }
    void SetTitle(const std::wstring& text) { title_ = text; }
    const std::wstring& GetSubject() const { return subject_; }
    void SetSubject(const std::wstring& text) { subject_ = text; }
    const std::wstring& GetAuthor() const { return author_; }
    void SetAuthor(const std::wstring& text) { author_ = text; }
    const std::wstring& GetCompany() const { return company_; }
    void SetCompany(const std::wstring& text) { company_ = text; }
    const std::wstring& GetDescription() const { return description_; }
    void SetDescription(const std::wstring& text) { description_ = text; }
    int32_t GetPictureSaveMode() const { return pictureSaveMode_; }
    void SetPictureSaveMode(int32_t mode) { pictureSaveMode_ = mode; }

    int32_t GetPageSizeKind() const { return page_.kind; }
    void SetPageSizeKind(int32_t kind) { page_.kind = kind; }
    int32_t GetPageSizeRow() const { return page_.row; }
    void SetPageSizeRow(int32_t row) { page_.row = row; }
    const std::wstring& GetCustomWidthText() const { return page_.customWidth; }
    void SetCustomWidthText(const std::wstring& text) { page_.customWidth = text; }
    const std::wstring& GetCustomHeightText() const { return page_.customHeight; }
    void SetCustomHeightText(const std::wstring& text) { page_.customHeight = text; }
    int32_t GetOrientation() const { return page_.orientation; }
    void SetOrientation(int32_t orientation) { page_.orientation = orientation; }
    int32_t GetPrinterWidth() const { return page_.printerWidth; }
    void SetPrinterWidth(int32_t width) { page_.printerWidth = width; }
    int32_t GetPrinterHeight() const { return page_.printerHeight; }
    void SetPrinterHeight(int32_t height) { page_.printerHeight = height; }
    int32_t GetPrintOrientation() const { return page_.printOrientation; }
    void SetPrintOrientation(int32_t orientation) { page_.printOrientation = orientation; }
    const KavPageSetup& GetPageSetup() const { return page_; }
    // False, with the texts untouched, for a page-size kind without a size.
    bool GetPageSizeTexts(bool applyOrientation, std::wstring& width, std::wstring& height) const
    {
        return page_.GetSizeTexts(applyOrientation, width, height);
    }
    // Tenths of a millimetre; 0 by 0 for a kind without a size.
    void GetPageSize(bool applyOrientation, double& width, double& height) const
    {
        page_.GetSize(applyOrientation, width, height);
    }

    CQVRefPtr<CKavSection> GetRootSection() const { return root_; }

    bool GetInsertLogo() const { return insertLogo_; }
    void SetInsertLogo(bool insert) { insertLogo_ = insert; }
    bool GetInsertDate() const { return insertDate_; }
    void SetInsertDate(bool insert) { insertDate_ = insert; }
    bool GetInsertWatermark() const { return insertWatermark_; }
    void SetInsertWatermark(bool insert) { insertWatermark_ = insert; }
    int32_t GetLogoId() const { return logoId_; }
    void SetLogoId(int32_t id) { logoId_ = id; }
    const std::wstring& GetTitlePageTemplateName() const { return titlePageTemplateName_; }
    void SetTitlePageTemplateName(const std::wstring& name) { titlePageTemplateName_ = name; }
    int32_t GetCurrentExportKind() const { return currentExportKind_; }
    void SetCurrentExportKind(int32_t kind) { currentExportKind_ = kind; }
    bool GetInsertTitlePage() const { return insertTitlePage_; }
    void SetInsertTitlePage(bool insert) { insertTitlePage_ = insert; }
    bool GetInsertContents() const { return insertContents_; }
    void SetInsertContents(bool insert) { insertContents_ = insert; }
    bool GetNumberSections() const { return numberSections_; }
    void SetNumberSections(bool number) { numberSections_ = number; }
    bool GetGrayscale() const { return grayscale_; }
    void SetGrayscale(bool grayscale) { grayscale_ = grayscale; }
    bool GetUseDescriptions() const { return useDescriptions_; }
    void SetUseDescriptions(bool use) { useDescriptions_ = use; }
    bool GetUseTextStyles() const { return useTextStyles_; }
    void SetUseTextStyles(bool use) { useTextStyles_ = use; }

    // The kind's style (owned by the map); without one, a new default style
    // is stored and returned when create is true, else null.
    KavTextStyle* GetTextStyle(int32_t kind, bool create);
    // Takes ownership; a style stored for the kind before is freed.
    void SetTextStyle(int32_t kind, std::unique_ptr<KavTextStyle> style);
    const StyleMap& GetTextStyles() const { return styles_; }

    WatermarkList& GetWatermarks() { return watermarks_; }
    const WatermarkList& GetWatermarks() const { return watermarks_; }
    KavUndoHistory& GetUndoHistory() { return undoHistory_; }
    CQVIndexDecoder& GetFontTable() { return fontTable_; }
    const CQVIndexDecoder& GetFontTable() const { return fontTable_; }

    // The installed title-page template named by the title-page template name, or null.
    CKavTitlePageTemplate* GetTitlePageTemplate() const;

    // Takes over other's settings, styles and font table, and moves its
    // sections, pictures and watermarks here, leaving other without them.
    void Assign(CKavDocProperties& other);
    // Back to a new document's state: a fresh root, every setting at its
    // default, no styles, watermarks, fonts or history. The old tree is freed.
    void Reset();

private:
    void InstallFreshRoot();
    // Clears what may hold sections, then breaks the tree's parent links.
    void DropContent();

    std::wstring title_;
    std::wstring subject_;
    std::wstring author_;
    std::wstring company_;
    std::wstring description_;
    int32_t pictureSaveMode_ = 0;
    KavPageSetup page_;
    // The history and font table outlive the tree, whose nodes point at them.
    KavUndoHistory undoHistory_;
    CQVIndexDecoder fontTable_;
    CQVRefPtr<CKavSection> root_;
    bool insertLogo_ = false;
    bool insertDate_ = true;
    bool insertWatermark_ = true;
    int32_t logoId_ = 0;
    std::wstring titlePageTemplateName_;
    int32_t currentExportKind_ = 1;
    bool insertTitlePage_ = true;
    bool insertContents_ = true;
    bool numberSections_ = true;
    bool grayscale_ = false;
    bool useDescriptions_ = true;
    bool useTextStyles_ = true;
    StyleMap styles_;
    WatermarkList watermarks_;
};
