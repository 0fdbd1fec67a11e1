#pragma once
// Small report trees for the page builder's tests: sections with pictures
// and notes measured by fixed widths, installed page templates, and golden
// page dumps kept under tests/data.

#include "TextLayoutFixtures.h"

#include "document/model/Picture.h"
#include "document/model/Section.h"
#include "document/model/Template.h"
#include "document/model/TemplateManager.h"
#include "document/model/TextNote.h"
#include "document/model/Watermark.h"
#include "report/SectionPages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Installs page templates for one test and removes them again; owns the
// roots it is given and detaches them at the end.
class ReportTreeTest : public ::testing::Test {
protected:
    ~ReportTreeTest() override;

    CKavPageTemplate& AddTemplate(const std::wstring& fileName, int32_t backgroundId = 0);
    CQVRefPtr<CKavSection> MakeRoot(const wchar_t* title, const std::wstring& templateName);
    CQVRefPtr<CKavSection> AddChild(const CQVRefPtr<CKavSection>& parent, const wchar_t* title);
    CQVRefPtr<CKavPicture> AddPicture(const CQVRefPtr<CKavSection>& section, int32_t imageId,
                                      const wchar_t* description = L"");
    // The note's text, measured by the fixed measurer.
    void SetNote(const CQVRefPtr<CKavSection>& section, const std::wstring& text);

    // Lays out root with the options into pages.
    void Paginate(const CQVRefPtr<CKavSection>& root, const SectionPageOptions& options,
                  const std::vector<const CKavWatermark*>& watermarks = {}, const CKavSection* current = nullptr,
                  int32_t* startPage = nullptr);

    // Compares the dump of pages with data/name.txt; QUILLET_UPDATE_GOLDEN=1 rewrites the file.
    void ExpectGolden(const char* name);

    FixedMeasurer measurer;
    KavPageList pages;

private:
    std::vector<CQVRefPtr<CKavSection>> roots_;
};

// Words of five letters each, a line feed after every 37th: each character
// is 10 wide and each line 40 high with the fixed measurer.
std::wstring Words(int count);
