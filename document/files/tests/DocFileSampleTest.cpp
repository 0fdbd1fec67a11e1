// Writes one file of each kind for the outside check by xmllint: into the
// folder QUILLET_DOCFILE_SAMPLES names when it is set, else into a
// temporary folder.

#include "DocFileFixtures.h"
#include "ModelFixtures.h"
#include "document/model/Template.h"
#include "document/files/XmlSerializer.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(DocFileSample, WritesOneFileOfEachKind)
{
    TemplateManagerScope templates;
    TempFolder temporary;
    std::wstring folder = temporary.Path();
    if (const wchar_t* target = _wgetenv(L"QUILLET_DOCFILE_SAMPLES")) {
        folder = target;
        CreateDirectoryW(folder.c_str(), nullptr);
    }
    folder += L"\\";
    // A file left from an earlier run must not pass for this run's.
    for (const wchar_t* name : {L"sample.kvd", L"sample.kvn", L"sample.kvl", L"sample.kvt"})
        DeleteFileW((folder + name).c_str());
    LiveObjectCheck live;
    {
        CKavBaseDocument document;
        BuildSampleDocument(document);
        // Markup, control characters and characters outside the BMP in every text.
        CQVRefPtr<CKavSection> odd = AddChild(document.GetRoot(), L"<odd> & 'quoted' \"title\" \x01\x1F\uFFFE\U0001F600");
        CQVRefPtr<CKavPicture> picture(new CKavPicture(odd));
        picture->SetDescription(L"tab\tline\ncr\r]]> &amp; \uFFFF\x02");
        odd->AppendPictures({picture});
        const std::wstring note = L"]]> <![CDATA[ & \x03 \U0001F600 end";
        odd->GetNote()->ReplaceString(note.c_str(), static_cast<int>(note.size()), 0, 0);
        ASSERT_FALSE(SaveDocumentBytes(document, folder + L"sample.kvd").empty());
        ASSERT_FALSE(SaveDocumentBytes(document, folder + L"sample.kvn").empty());
    }
    CKavXmlSerializer serializer;
    CKavPageTemplate pages;
    pages.SetTitle(L"Pages 'one' & \"two\"\t\u00e9");
    pages.AddRect(2, DoubleRect{0.1, 0.2, 0.3, 0.4});
    ASSERT_TRUE(serializer.WriteTemplateFile(&pages, (folder + L"sample.kvl").c_str()));
    CKavTitlePageTemplate title;
    title.SetTitle(L"<Title>");
    title.AddRect(4, DoubleRect{1.0 / 3, 0, 1, 1});
    ASSERT_TRUE(serializer.WriteTemplateFile(&title, (folder + L"sample.kvt").c_str()));
}

} // namespace
