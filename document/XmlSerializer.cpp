/*
 * Saves a report document as XML and loads it back, along with the page and title-page templates
 * it refers to. A save writes through writer_ into a temporary file that replaces the old one only
 * at the commit, while pictureTable_ supplies the picture entries. A load reads the file twice,
 * first for its pictures and then through the tag table. Templates queued during that parse are
 * loaded or installed after it. Target, progress and picture state live in members for the length
 * of one operation, so two operations must not overlap on one object.
 */
#include "document/XmlSerializer.h"

#include "base/ImageManager.h"
#include "base/ModuleInfo.h"
#include "base/ProgressInterface.h"
#include "base/QVFile.h"
#include "document/BaseDocument.h"
#include "document/KavTags.h"
#include "document/KavTemplateTags.h"
#include "document/KavXmlWriter.h"
#include "document/LoadErrorReport.h"
#include "document/NewXmlArch.h"
#include "document/PictureReader.h"
#include "document/PictureSaveMode.h"
#include "document/PictureTable.h"
#include "document/SafeSaveFile.h"
#include "document/Section.h"
#include "document/Template.h"
#include "document/TemplateManager.h"

#include <algorithm>

// The folder keeps its trailing backslash because template file names are appended to it directly.
CKavXmlSerializer::CKavXmlSerializer() : dataFolder_(GetModuleFolder() + L"Data\\")
{
}

CKavXmlSerializer::~CKavXmlSerializer()
{
    // An unfinished save is dropped without a commit, so the old file stays.
    CloseOutput(false);
}

CImageManager& CKavXmlSerializer::Images() const
{
    // Without a manager of its own the serializer uses the program-wide one.
    return images_ ? *images_ : GetImageManager();
}

namespace {

int32_t KnownSaveMode(int32_t mode)
{
    // Any unrecognized number, for example from a document's properties, falls back to embedding.
    return mode == kSavePicturesByPath || mode == kSavePicturesInFolder ? mode : kSavePicturesEmbedded;
}

} // namespace

void CKavXmlSerializer::SetPictureSaveMode(int32_t mode)
{
    saveMode_ = KnownSaveMode(mode);
    // From here on the given mode wins over the one in the document's properties, for later saves
    // too.
    saveModeGiven_ = true;
}

int32_t CKavXmlSerializer::GetLoadedPictureSaveMode() const
{
    return SaveModeAfterLoad(prepass_.mode);
}

void CKavXmlSerializer::AddPageTemplateToLoad(std::unique_ptr<CKavPageTemplate> templ)
{
    // Null is dropped here because LoadAndInstallTemplates dereferences each queued entry without
    // a check.
    if (templ)
        pagesToLoad_.push_back(std::move(templ));
}

void CKavXmlSerializer::AddPageTemplateToInstall(std::unique_ptr<CKavPageTemplate> templ)
{
    if (templ)
        pagesToInstall_.push_back(std::move(templ));
}

bool CKavXmlSerializer::OpenOutput(const wchar_t* path)
{
    // A save still open on this object is abandoned first.
    CloseOutput(false);
    if (!path)
        return false;
    // The old file stays until the new one is complete.
    auto safeSave = std::make_unique<CSafeSaveFile>(path);
    // Both objects stay local until the open succeeds, so a failure leaves no half-set members. On
    // that path file is destroyed before safeSave, being declared after it.
    auto file = std::make_unique<CQVFile>();
    // Text mode: every line feed is stored as a carriage return and a line feed.
    if (safeSave->GetTemporaryPath().empty() || !file->Open(safeSave->GetTemporaryPath().c_str(), kQVFileWrite))
        return false;
    safeSave_ = std::move(safeSave);
    file_ = std::move(file);
    writer_ = std::make_unique<KavXmlWriter>(file_.get());
    return true;
}

// Tears down in dependency order: the writer, then the file it points to, then the safe save. The
// result is true only if the writer was good, the flush worked, commit was asked for and the
// commit itself succeeded. Without an open output it is false.
bool CKavXmlSerializer::CloseOutput(bool commit)
{
    bool good = writer_ && writer_->IsGood();
    writer_.reset();
    if (file_) {
        // Flush stands on the left of && so that it runs even after a failed write.
        good = file_->Flush() && good;
        file_->Close();
    }
    file_.reset();
    if (safeSave_) {
        // The temporary file is already closed here. With commit false, short-circuiting skips
        // Commit and the result is false.
        good = commit && good && safeSave_->Commit();
        safeSave_.reset();
    }
    return good;
}

void CKavXmlSerializer::Step()
{
    if (progress_)
        progress_->Step();
}

bool CKavXmlSerializer::SaveDocument(CKavBaseDocument* document, const wchar_t* path, CQVProgressInterface* progress)
{
    if (!document)
        return false;
    target_ = document;
    progress_ = progress;
    // Results of an earlier save on this object must not leak into this one.
    templateKeys_.clear();
    missingFiles_.clear();
    if (!path || !OpenOutput(path))
        return false;
    if (!saveModeGiven_)
        saveMode_ = KnownSaveMode(document->GetProperties().GetPictureSaveMode());
    pictureTable_ = std::make_unique<KavPictureTable>(Images(), saveMode_, path);
    if (progress_)
        progress_->BeginStage(CountTreeItems(document->GetRoot().Get()) + 6);
    writer_->WriteDeclaration();
    writer_->StartTag("QuilletDocument");
    WriteRootAttributes();
    writer_->CloseStartTag();
    WritePageSize();
    WritePrintProperties();
    WriteFontArray();
    WriteTitlePageProperties();
    WriteExportProperties();
    WriteWatermarks();
    WriteTree();
    // The table lists the ids pictureTable_ holds at this moment, so whatever registers a picture
    // has to run before it.
    WriteImageTable();
    WriteTitleTemplateRef();
    WriteLeafTemplateRef();
    writer_->EndTag("QuilletDocument");
    if (progress_)
        progress_->EndStage();
    progress_ = nullptr;
    // A picture that exists but could not be copied for the save fails it.
    const bool saved = CloseOutput(!pictureTable_->HasFailed());
    // The list is taken before the table is released. Missing files alone do not fail the save;
    // they are only reported, and only once the new file is in place.
    missingFiles_ = pictureTable_->GetMissingFiles();
    pictureTable_.reset();
    if (saved && !missingFiles_.empty() && errorReport_)
        errorReport_->ShowErrorList(KavLoadSaveText(kIdsSaveErrorsHeader), BuildErrorLines(missingFiles_, L""));
    return saved;
}

void CKavXmlSerializer::WriteImageTable()
{
    Step();
    const std::vector<uint32_t>& ids = pictureTable_->GetIds();
    writer_->StartTag("Images");
    writer_->Attribute("SavePicType", saveMode_);
    writer_->Attribute("Count", static_cast<int32_t>(ids.size()));
    writer_->CloseStartTag();
    for (uint32_t id : ids) {
        Step();
        writer_->StartTag("Image");
        writer_->AttributeUnsigned("ID", id);
        // The start tag is closed separately in each branch because FileFormat is an attribute and
        // must be written before that.
        if (saveMode_ == kSavePicturesEmbedded) {
            writer_->AttributeText("FileFormat", pictureTable_->GetEntryFileFormat(id));
            writer_->CloseStartTag();
            // A missing file gives an entry without content; the save still succeeds.
            EncodeFileAsBase64(pictureTable_->GetEntryFile(id), [this](const char* text, size_t length) {
                // Base64 contains no markup characters, so it can go out unescaped; the other
                // modes write their entry through Text.
                writer_->RawText(std::string(text, length));
                return writer_->IsGood();
            });
        } else {
            writer_->CloseStartTag();
            writer_->Text(pictureTable_->GetEntryText(id));
        }
        writer_->EndTag("Image");
    }
    writer_->EndTag("Images");
}

bool CKavXmlSerializer::LoadDocument(const wchar_t* path, CKavBaseDocument* document, CKavTags* tags,
                                     CQVProgressInterface* progress)
{
    // Old results are cleared before the arguments are checked, so the getters never describe an
    // earlier load. Starting from kXmlCannotOpen lets the early returns below leave a fitting
    // code.
    loadErrors_.clear();
    loadWarnings_.clear();
    loadResult_ = kXmlCannotOpen;
    titleTemplateToInstall_ = nullptr;
    titleTemplateToLoad_ = nullptr;
    missingFiles_.clear();
    if (!path || !document || !tags)
        return false;
    // The first pass decodes the embedded pictures so the parser can skip them.
    if (!PreprocessDocumentImages(path, prepass_, progress, &Images())) {
        document->GetProperties().Reset();
        if (errorReport_)
            errorReport_->ShowMessage(KavLoadSaveText(kIdsIncompatibleFormat));
        return false;
    }
    if (progress)
        progress->SetStageShare(1.0);
    CNewXmlArch archive(path, kXmlModeRead, false);
    if (!archive.IsOpen()) {
        loadErrors_ = archive.GetErrorText();
        document->GetProperties().Reset();
        return false;
    }
    target_ = document;
    // A file without a picture table (255) reads as -1: no picture finds an id.
    pictureReader_ = std::make_unique<KavPictureReader>(Images(), static_cast<int8_t>(prepass_.mode), prepass_.pairs,
                                                        path);
    tags->SetSerializer(this);
    archive.SetTagTable(tags);
    loadResult_ = archive.Parse(progress);
    loadErrors_ = archive.GetErrorText();
    loadWarnings_ = archive.GetWarningText();
    // The archive is local to this call while the tags belong to the caller, so they must not keep
    // a pointer to it.
    tags->SetArchive(nullptr);
    pictureReader_->Finish();
    missingFiles_ = pictureReader_->GetMissingFiles();
    pictureReader_.reset();
    // Runs whatever the parse result, which also empties the queues: templates met before a parse
    // error are still handled, and none wait for the next load.
    LoadAndInstallTemplates();
    // A file without a picture table loads as mode 0, so its next save is complete.
    document->GetProperties().SetPictureSaveMode(GetLoadedPictureSaveMode());
    if (loadResult_ == kXmlNoError) {
        for (int32_t kind = 0; kind <= 10; ++kind)
            document->GetProperties().GetTextStyle(kind, true);
    } else {
        // A half-read document would pass for the file's content: start from a new one instead.
        document->GetProperties().Reset();
    }
    ReportLoadProblems();
    return loadResult_ == kXmlNoError;
}

void CKavXmlSerializer::ReportLoadProblems()
{
    // A clean parse with missing pictures still reports, with an empty message and just the file
    // list. For kXmlUnknownError the general text replaces the archive's own.
    if (!errorReport_ || (loadResult_ == kXmlNoError && missingFiles_.empty()))
        return;
    std::wstring message;
    if (loadResult_ == kXmlUnknownError)
        message = KavLoadSaveText(kIdsIncompatibleFormat);
    else if (loadResult_ != kXmlNoError)
        message = loadErrors_ + loadWarnings_;
    errorReport_->ShowErrorList(KavLoadSaveText(kIdsLoadErrorsHeader), BuildErrorLines(missingFiles_, message));
}

// Empties the queues the parse filled. Templates to load are read from the data folder; templates
// to install came with the document and are written to that folder.
void CKavXmlSerializer::LoadAndInstallTemplates()
{
    CKavTemplateManager& manager = CKavTemplateManager::Instance();
    // A template listed twice is taken once: the manager holds the first.
    if (!pagesToLoad_.empty() || titleTemplateToLoad_) {
        // One tag table serves all the template files and is built only when something is queued.
        CKavTemplateTags templateTags;
        if (templateTags.BuildTagTable()) {
            if (titleTemplateToLoad_)
                LoadTemplate((dataFolder_ + titleTemplateToLoad_->GetFileName()).c_str(), &templateTags,
                             titleTemplateToLoad_);
            for (size_t i = 0; i < pagesToLoad_.size(); ++i) {
                // Asking the manager each time also catches repeats within the queue: once the
                // first "a.kvl" has loaded, the second is skipped. If the first failed, the second
                // is tried.
                if (manager.FindPageTemplate(pagesToLoad_[i]->GetFileName()))
                    continue;
                std::wstring file = dataFolder_ + pagesToLoad_[i]->GetFileName();
                if (LoadTemplate(file.c_str(), &templateTags, pagesToLoad_[i].get()))
                    manager.AddPageTemplate(std::move(pagesToLoad_[i]));
            }
        }
    }
    // Also destroys the page templates whose files failed to load; those that loaded were moved to
    // the manager.
    pagesToLoad_.clear();
    titleTemplateToLoad_ = nullptr;
    if (titleTemplateToInstall_)
        SaveTitleTemplate(titleTemplateToInstall_);
    titleTemplateToInstall_ = nullptr;
    for (size_t i = 0; i < pagesToInstall_.size(); ++i) {
        if (manager.FindPageTemplate(pagesToInstall_[i]->GetFileName()))
            continue;
        // Writing comes before the move, which leaves the queue entry null. The template joins the
        // manager whatever the write returns.
        SaveLeafTemplate(pagesToInstall_[i].get());
        manager.AddPageTemplate(std::move(pagesToInstall_[i]));
    }
    pagesToInstall_.clear();
}

bool CKavXmlSerializer::LoadTemplate(const wchar_t* path, CKavTemplateTags* tags, CKavTemplate* target)
{
    if (!path || !tags || !target)
        return false;
    // As with documents, pictures are read in a pass of their own, and that pass closes the file
    // before the archive opens it.
    CXmlPreprocessFile images(&Images());
    if (!images.Open(path) || !images.ReadTemplateImages(target))
        return false;
    images.Close();
    CNewXmlArch archive(path, kXmlModeRead, false);
    if (!archive.IsOpen())
        return false;
    // GetLoadTarget returns target during the parse; the earlier value is put back afterwards,
    // whether or not the parse succeeds.
    CKavTemplate* previous = loadTarget_;
    loadTarget_ = target;
    tags->SetSerializer(this);
    archive.SetTagTable(tags);
    int result = archive.Parse(nullptr);
    tags->SetArchive(nullptr);
    loadTarget_ = previous;
    return result == kXmlNoError;
}

bool CKavXmlSerializer::SaveTitleTemplate(CKavTitlePageTemplate* target)
{
    return target && WriteTemplateFile(target, (dataFolder_ + target->GetFileName()).c_str());
}

bool CKavXmlSerializer::SaveLeafTemplate(CKavPageTemplate* target)
{
    return target && WriteTemplateFile(target, (dataFolder_ + target->GetFileName()).c_str());
}
