#pragma once
// Writes a report document to its XML file and reads it back through the
// document tag table; writes and reads the template files. One serializer
// serves one save, or one load with the template loads it causes.

#include "document/model/RefCounter.h"
#include "document/files/XmlPreprocessFile.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CImageManager;
class CKavBaseDocument;
class CSafeSaveFile;
class IKavErrorReport;
class KavPictureReader;
class KavPictureTable;
class CKavPageTemplate;
class CKavPicture;
class CKavSection;
class CKavTags;
class CKavTemplate;
class CKavTemplateTags;
class CKavTextNote;
class CKavTitlePageTemplate;
class CQVFile;
class CQVProgressInterface;
class KavXmlWriter;
struct KavTextStyle;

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
    // On false the document holds what was read before the error when the
    // file began a document (ReadPartly), and is a new, empty one otherwise.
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
    // The last load failed after the file began a document: the document
    // holds what was read before the error.
    bool ReadPartly() const { return readPartly_; }

    // Filled by the tag table while reading a document. Page templates wait
    // here until they join the template manager; title-page templates are
    // the manager's already (not owned).
    void AddPageTemplateToLoad(std::unique_ptr<CKavPageTemplate> templ);
    void AddPageTemplateToInstall(std::unique_ptr<CKavPageTemplate> templ);
    void SetTitleTemplateToLoad(CKavTitlePageTemplate* templ) { titleTemplateToLoad_ = templ; }
    void SetTitleTemplateToInstall(CKavTitlePageTemplate* templ) { titleTemplateToInstall_ = templ; }

    // The image manager of the pictures (not owned); null: the program's.
    void SetImageManager(CImageManager* images) { images_ = images; }
    // The one way to the image manager in the serializer: the given one, else the program's.
    CImageManager& Images() const;
    // The picture save mode of a copy-save ("Save as Archive" gives 2); a
    // plain save writes with the document's own mode. Anything but 0, 1
    // and 2 is 0.
    void SetPictureSaveMode(int32_t mode);
    // A copy-save ("Save as Archive", a template) leaves the document's
    // picture ids as they were; a plain save makes them the saved ones.
    void SetCopySave(bool copySave) { copySave_ = copySave; }
    // The mode the loaded file was written with; 0 for a file without a picture table.
    int32_t GetLoadedPictureSaveMode() const;
    // Shows load and save problems (not owned); null shows nothing.
    void SetErrorReport(IKavErrorReport* report) { errorReport_ = report; }
    // Picture files that the last save or load did not find.
    const std::vector<std::wstring>& GetMissingFiles() const { return missingFiles_; }
    // Pictures of the last load whose embedded text holds no picture that
    // can be read, by name; they are kept, and shown as the placeholder.
    const std::vector<std::wstring>& GetUnreadablePictures() const { return unreadablePictures_; }
    // The first pass over a document: decodes its embedded pictures into the
    // image manager and keeps what it found (GetImagePrepass). False when the
    // file cannot be opened. progress (not owned) may be null.
    bool PreprocessImages(const wchar_t* path, CQVProgressInterface* progress);
    // The same over a file already open.
    void PreprocessImages(CXmlPreprocessFile& file, CQVProgressInterface* progress);
    // The first pass over a template file: its preview and background
    // pictures into the image manager and the template. False when the
    // file cannot be opened.
    bool PreprocessTemplateImages(const wchar_t* path, CKavTemplate* target);
    // During a load, for the tag table: the first pass's results and the
    // reader that gives pictures their ids (null outside a load). The first
    // pass runs beside the parser: both wait for its end.
    const KavImagePrepass& GetImagePrepass();
    KavPictureReader* GetPictureReader();
    // During a load: picture has been appended to section with the file's
    // picture id; the reader gives it its id, at once or when it is made.
    void OnPictureRead(CKavSection* section, CQVRefPtr<CKavPicture> picture);

    // Text escaped as the files hold it: & < > " ' as entity references, every
    // character above U+007F as "&#x%X;", other control characters, U+FFFE and
    // U+FFFF left out. Element text keeps tab, line feed and carriage return;
    // an attribute value carries them as character references, because a
    // reader turns raw ones into blanks.
    static std::string EscapeText(const std::wstring& text, bool attribute = false);

    // Streams a file as base64 text to sink in pieces, so that no more than one
    // piece of the file is held at a time. False when the file cannot be read
    // or the sink answers false.
    static bool WriteFileAsBase64(const std::wstring& path, const std::function<bool(const char*, size_t)>& sink);

    // Pictures of the subtree plus, per child section, one and its own count.
    static int CountTreeItems(const CKavSection* section);

protected:
    // Each writes one element with its subtree and leaves the depth as it found it.
    void WriteRootAttributes();
    void WritePageSize();
    void WritePrintProperties();
    void WriteFontArray();
    void WriteTitlePageProperties();
    void WriteExportProperties();
    // kind -1 leaves out "Type".
    void WriteStyleAttributes(const char* element, const KavTextStyle& style, int32_t kind);
    void WriteWatermarks();
    void WriteWatermark(int position);
    void WriteTitleTemplateRef();
    void WriteTree();
    // The section, then its subtree: a "Leafs" around two or more children.
    void WriteSectionList(CKavSection* section, uint32_t parentKey);
    void WriteSection(CKavSection* section, uint32_t parentKey);
    void WriteSectionTemplate(CKavSection* section, uint32_t key);
    void WriteImageList(CKavSection* section);
    void WriteImageTable();
    // The rest of one "Image" after its "ID": by the save mode, the file
    // format and the embedded file, or the picture's path.
    void WriteImage(uint32_t pictureId);
    void WriteTextNote(CKavSection* section);
    // The note's character runs, then its paragraph runs.
    void WriteCharacterItem(CKavTextNote* note);
    void WriteParagraphItem(CKavTextNote* note);
    void WriteLeafTemplateRef();
    // Template content shared by the files and the references in documents.
    void WriteTemplateBody(CKavTemplate* source, bool titlePage);
    virtual void WriteTemplateImage(const char* element, int32_t imageId);
    void WriteTemplateRects(CKavTemplate* source, bool titlePage);

    void Step();
    // The id a logo or watermark picture is written with; a plain save
    // keeps it as the document's.
    int32_t ConvertImageIdForSave(int32_t imageId);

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
    bool readPartly_ = false;
    CImageManager* images_ = nullptr;                  // not owned
    IKavErrorReport* errorReport_ = nullptr;           // not owned
    int32_t saveMode_ = 0;
    bool saveModeGiven_ = false;
    bool copySave_ = false;
    std::unique_ptr<CSafeSaveFile> safeSave_;          // the running save's temporary file
    std::unique_ptr<KavPictureTable> pictureTable_;    // the running save's pictures
    KavImagePrepass prepass_;
    std::unique_ptr<KavPictureReader> pictureReader_;  // the running load's pictures
    // The running load's first pass, on a thread of its own; null when none runs.
    class FirstPass;
    FirstPass* firstPass_ = nullptr;  // not owned: the load's
    const wchar_t* loadPath_ = nullptr;  // the running load's file
    // Pictures read before the first pass ended, for the reader it makes.
    std::vector<std::pair<CQVRefPtr<CKavSection>, CQVRefPtr<CKavPicture>>> picturesRead_;
    std::vector<std::wstring> missingFiles_;
    std::vector<std::wstring> unreadablePictures_;

private:
    // On the loading thread: waits for the first pass to end, then makes the
    // picture reader from what it found and gives it the pictures read so far.
    void FinishFirstPass();
    void LoadAndInstallTemplates();
    bool OpenForWrite(const wchar_t* path);
    // commit false drops what was written; the target stays as it was.
    bool CloseOutput(bool commit);
    void ReportLoadProblems();
};
