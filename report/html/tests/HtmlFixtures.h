#pragma once
// A document, a picture store and a temporary folder for the HTML writer's
// tests, with page lists built in code, golden dumps of a written file set
// and a check that every link of it resolves.

#include "TempFolder.h"
#include "TestFiles.h"

#include "base/images/ImageManager.h"
#include "document/model/DocProperties.h"
#include "document/model/Section.h"
#include "document/model/TextStyle.h"
#include "report/KavPageExport.h"
#include "report/html/KavHTMLExp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class HtmlExportTest : public ::testing::Test {
protected:
    HtmlExportTest();
    ~HtmlExportTest() override;

    // A 24-bit BMP of the size in the temporary folder, registered with the store.
    uint32_t AddBmp(const std::wstring& name, int width, int height);
    CQVRefPtr<CKavSection> AddSection(const CQVRefPtr<CKavSection>& parent, const wchar_t* title);
    KavPageExport& AddPage(int32_t kind, const std::wstring& name, CQVRefPtr<CKavSection> section = nullptr);
    // A report picture (kind 2) in rect.
    KavObjExport& AddPicture(KavPageExport& page, uint32_t id, const DoubleRect& rect, int32_t rotation = 0,
                             const std::wstring& description = {}, const KavTextStyle* style = nullptr);
    KavTextStyle& Style(int32_t kind, uint8_t bits, uint16_t size, COLORREF color, uint8_t alignment);
    // Writes the file set for pages as folder\file (contents as the document says).
    bool Export(const std::wstring& file);

    // Every file under the temporary folder, relative, sorted; with the byte
    // count for pictures and the exact bytes of every HTML file.
    std::string DumpFileSet() const;
    // Compares DumpFileSet with data/name.txt; QUILLET_UPDATE_GOLDEN=1 rewrites it.
    void ExpectGolden(const char* name) const;

    TempFolder temp_;
    std::unique_ptr<CImageManager> images_;
    CKavDocProperties properties_;
    KavPageList pages_;
    std::unique_ptr<CKavHTMLExp> writer_;  // over images_
};

// Relative paths of every file under folder, sorted, with "/" separators.
std::vector<std::wstring> ListFiles(const std::wstring& folder);
// The href and src values of the HTML files under folder that do not name a
// file of the set ("file: value" each).
std::vector<std::string> FindBrokenLinks(const std::wstring& folder);
// UTF-8 of a wide string.
std::string Narrow(const std::wstring& text);
