#pragma once
// Writes a report document to its XML file and reads it back through the
// document tag table; writes and reads the template files. One serializer
// serves one save, or one load with the template loads it causes.

#include "document/RefCounter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CKavBaseDocument;
class CKavPageTemplate;
class CKavSection;
class CKavTags;
class CKavTemplate;
class CKavTemplateTags;
class CKavTitlePageTemplate;
class CQVFile;
class CQVProgressInterface;
class KavXmlWriter;

class CKavXmlSerializer {
public:
    CKavXmlSerializer();
    virtual ~CKavXmlSerializer();
    CKavXmlSerializer(const CKavXmlSerializer&) = delete;
    CKavXmlSerializer& operator=(const CKavXmlSerializer&) = delete;

    // False when the file does not open or a write fails.
    virtual bool SaveDocument(CKavBaseDocument* document, const wchar_t* path, CQVProgressInterface* progress);
    // tags must be built. True when the file was read whole; the archive's
    // errors and warnings are kept (GetLoadErrors, GetLoadWarnings) either way.
    virtual bool LoadDocument(const wchar_t* path, CKavBaseDocument* document, CKavTags* tags,
                              CQVProgressInterface* progress);
    // Into the DATA folder under the template's file name.
    virtual bool SaveTitleTemplate(CKavTitlePageTemplate* target);
    virtual bool SaveLeafTemplate(CKavPageTemplate* target);
    virtual bool LoadTemplate(const wchar_t* path, CKavTemplateTags* tags, CKavTemplate* target);
    // Neither is owned.
    virtual CKavBaseDocument* GetTargetDocument() const { return target_; }
    virtual CKavTemplate* GetLoadTarget() const { return loadTarget_; }

    // A template file at any path: ".kvt" form for a title-page template, ".kvl" otherwise.
    bool WriteTemplateFile(CKavTemplate* source, const wchar_t* path);

    // The program's folder + "Data\"; tests point it elsewhere.
    const std::wstring& GetDataFolder() const { return dataFolder_; }
    void SetDataFolder(const std::wstring& folder) { dataFolder_ = folder; }

    const std::wstring& GetLoadErrors() const { return loadErrors_; }
    const std::wstring& GetLoadWarnings() const { return loadWarnings_; }
    int GetLoadResult() const { return loadResult_; }

    // Filled by the tag table while reading a document. Page templates wait
    // here until they join the template manager; title-page templates are
    // the manager's already (not owned).
    void AddPageTemplateToLoad(std::unique_ptr<CKavPageTemplate> templ);
    void AddPageTemplateToInstall(std::unique_ptr<CKavPageTemplate> templ);
    void SetTitleTemplateToLoad(CKavTitlePageTemplate* templ) { titleTemplateToLoad_ = templ; }
    void SetTitleTemplateToInstall(CKavTitlePageTemplate* templ) { titleTemplateToInstall_ = templ; }

    // Pictures of the subtree plus, per child section, one and its own count.
    static int CountTreeItems(const CKavSection* section);

protected:
    // Each writes one element with its subtree and leaves the depth as it found it.
    void WriteTree();
    void WriteSection(CKavSection* section, uint32_t parentKey);
    void WriteSectionTemplate(CKavSection* section, uint32_t key);
    void WriteImageList(CKavSection* section);
    void WriteTextNote(CKavSection* section);
    void WriteLeafTemplateRef();
    // Template content shared by the files and the references in documents.
    void WriteTemplateBody(CKavTemplate* source, bool titlePage);
    virtual void WriteTemplateImage(const char* element, int32_t imageId);
    void WriteTemplateRects(CKavTemplate* source, bool titlePage);

    void Step();

    CKavBaseDocument* target_ = nullptr;        // not owned
    CKavTemplate* loadTarget_ = nullptr;        // not owned
    std::unique_ptr<CQVFile> file_;             // the output of the running save
    std::unique_ptr<KavXmlWriter> writer_;      // over file_
    CQVProgressInterface* progress_ = nullptr;  // not owned
    std::wstring dataFolder_;
    uint32_t leafCounter_ = 0;
    // Sections with a page template of their own and the key written for it.
    std::vector<std::pair<CQVRefPtr<CKavSection>, uint32_t>> templateKeys_;
    std::vector<std::unique_ptr<CKavPageTemplate>> pagesToLoad_;
    std::vector<std::unique_ptr<CKavPageTemplate>> pagesToInstall_;
    CKavTitlePageTemplate* titleTemplateToLoad_ = nullptr;     // not owned: the template manager's
    CKavTitlePageTemplate* titleTemplateToInstall_ = nullptr;  // not owned: the template manager's
    std::wstring loadErrors_;
    std::wstring loadWarnings_;
    int loadResult_ = 0;

private:
    void LoadAndInstallTemplates();
    bool OpenOutput(const wchar_t* path);
    bool CloseOutput();
};
