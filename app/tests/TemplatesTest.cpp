// The installed templates of the program's DATA folder: title-page (".kvt")
// and page (".kvl") templates are found by their lower-cased file names, a
// damaged file is skipped, and start-up installs what the folder holds.

#include "AppTestSupport.h"

#include "document/files/XmlSerializer.h"
#include "document/model/Template.h"
#include "document/model/TemplateManager.h"

#include "base/tests/TempFolder.h"
#include "base/tests/TestFiles.h"

namespace {

void WriteText(const std::wstring& path, const char* text)
{
    ASSERT_TRUE(WriteFileBytes(path, text));
}

class TemplatesTest : public KavAppTest {
protected:
    void SetUp() override
    {
        KavAppTest::SetUp();
        CKavTemplateManager::Instance().RemoveAll();
        m_app->dataFolder = m_folder.Path() + L"\\";
    }
    void TearDown() override
    {
        KavAppTest::TearDown();
        CKavTemplateManager::Instance().RemoveAll();
    }

    // A template file written the way the program saves templates.
    template <class Template>
    void WriteTemplate(const std::wstring& name, const std::wstring& title)
    {
        Template source;
        source.SetTitle(title);
        CKavXmlSerializer serializer;
        ASSERT_TRUE(serializer.WriteTemplateFile(&source, m_folder.File(name).c_str())) << name.c_str();
    }

    TempFolder m_folder;
};

} // namespace

TEST_F(TemplatesTest, DataFolderTemplatesLoadUnderLowerCaseNamesAndDamagedOnesAreSkipped)
{
    WriteTemplate<CKavTitlePageTemplate>(L"Cover.KVT", L"Cover");
    WriteTemplate<CKavTitlePageTemplate>(L"plain.kvt", L"Plain");
    WriteTemplate<CKavPageTemplate>(L"Grid.kvl", L"Grid");
    WriteText(m_folder.File(L"broken.kvt"), "<?xml version=\"1.0\"?><KVT><Title>Bro");
    WriteText(m_folder.File(L"empty.kvl"), "");
    WriteText(m_folder.File(L"notes.txt"), "not a template");

    EXPECT_EQ(3, m_app->InstallTemplates(m_app->dataFolder));
    CKavTemplateManager& manager = CKavTemplateManager::Instance();
    EXPECT_EQ(2, manager.GetTitlePageTemplateCount());
    EXPECT_EQ(1, manager.GetPageTemplateCount());
    CKavTitlePageTemplate* cover = manager.FindTitlePageTemplate(L"cover.kvt");
    ASSERT_NE(nullptr, cover);
    EXPECT_EQ(L"Cover", cover->GetTitle());
    EXPECT_EQ(nullptr, manager.FindTitlePageTemplate(L"Cover.KVT"));
    EXPECT_EQ(nullptr, manager.FindTitlePageTemplate(L"broken.kvt"));
    ASSERT_NE(nullptr, manager.FindPageTemplate(L"grid.kvl"));
    EXPECT_EQ(nullptr, manager.FindPageTemplate(L"empty.kvl"));
}

TEST_F(TemplatesTest, StartUpInstallsTheDataFolderAndAMissingFolderInstallsNothing)
{
    WriteTemplate<CKavTitlePageTemplate>(L"Cover.KVT", L"Cover");
    ASSERT_TRUE(Start());
    EXPECT_NE(nullptr, CKavTemplateManager::Instance().FindTitlePageTemplate(L"cover.kvt"));

    CKavTemplateManager::Instance().RemoveAll();
    EXPECT_EQ(0, m_app->InstallTemplates(m_folder.File(L"missing\\")));
    EXPECT_EQ(0, CKavTemplateManager::Instance().GetTitlePageTemplateCount());
}
