#include "document/files/XmlSerializer.h"

#include "base/images/ImageManager.h"
#include "base/win/ModuleInfo.h"
#include "base/win/ProgressInterface.h"
#include "base/io/QVFile.h"
#include "base/text/TextEncoding.h"
#include "document/xml/Base64.h"
#include "document/commands/BaseDocument.h"
#include "document/files/KavTags.h"
#include "document/files/KavTemplateTags.h"
#include "document/xml/KavXmlWriter.h"
#include "document/files/LoadErrorReport.h"
#include "document/xml/NewXmlArch.h"
#include "document/xml/XmlEventTape.h"
#include "document/files/PictureReader.h"
#include "document/files/PictureSaveMode.h"
#include "document/files/PictureTable.h"
#include "base/io/SafeSaveFile.h"
#include "document/model/Section.h"
#include "document/model/Template.h"
#include "document/model/TemplateManager.h"
#include "document/xml/XmlParserInterface.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <thread>
#include <mutex>
#include <exception>
#include <condition_variable>
#include <chrono>

namespace {

// Characters that no XML file may hold, even as references.
bool IsNonCharacter(wchar_t c)
{
    return c == 0xFFFE || c == 0xFFFF;
}

} // namespace

std::string CKavXmlSerializer::EscapeText(const std::wstring& text, bool attribute)
{
    std::wstring clean;
    clean.reserve(text.size());
    for (wchar_t c : text) {
        if (c == L'\0' || IsNonCharacter(c))
            continue;
        clean += c;
    }
    if (clean.empty())
        return {};
    std::string utf8 = WideToUtf8(clean.c_str());
    char* encoded = CXmlParserInterface::Get()->EncodeEntities(utf8.c_str());
    if (!encoded)
        return {};
    std::string result;
    result.reserve(std::char_traits<char>::length(encoded) + 8);
    for (const char* p = encoded; *p; ++p) {
        if (attribute && *p == '\t')
            result += "&#9;";
        else if (attribute && *p == '\n')
            result += "&#10;";
        else if (attribute && *p == '\r')
            result += "&#13;";
        else
            result += *p;
    }
    free(encoded);
    return result;
}

CKavXmlSerializer::CKavXmlSerializer() : dataFolder_(GetModuleFolder() + L"Data\\")
{
}

CKavXmlSerializer::~CKavXmlSerializer()
{
    CloseOutput(false);
}

CImageManager& CKavXmlSerializer::Images() const
{
    return images_ ? *images_ : GetImageManager();
}

namespace {

int32_t KnownSaveMode(int32_t mode)
{
    return mode == kSavePicturesByPath || mode == kSavePicturesInFolder ? mode : kSavePicturesEmbedded;
}

} // namespace

void CKavXmlSerializer::SetPictureSaveMode(int32_t mode)
{
    saveMode_ = KnownSaveMode(mode);
    saveModeGiven_ = true;
}

int32_t CKavXmlSerializer::GetLoadedPictureSaveMode() const
{
    return SaveModeAfterLoad(prepass_.mode);
}

void CKavXmlSerializer::AddPageTemplateToLoad(std::unique_ptr<CKavPageTemplate> templ)
{
    if (templ)
        pagesToLoad_.push_back(std::move(templ));
}

void CKavXmlSerializer::AddPageTemplateToInstall(std::unique_ptr<CKavPageTemplate> templ)
{
    if (templ)
        pagesToInstall_.push_back(std::move(templ));
}

bool CKavXmlSerializer::OpenForWrite(const wchar_t* path)
{
    CloseOutput(false);
    if (!path)
        return false;
    // The old file stays until the new one is complete.
    auto safeSave = std::make_unique<CSafeSaveFile>(path);
    auto file = std::make_unique<CQVFile>();
    // Binary: the writer stores every line feed as a carriage return and a
    // line feed, and the pictures' base64 goes through untranslated.
    if (safeSave->GetTemporaryPath().empty()
        || !file->Open(safeSave->GetTemporaryPath().c_str(), kQVFileWrite | kQVFileBinary))
        return false;
    safeSave_ = std::move(safeSave);
    file_ = std::move(file);
    writer_ = std::make_unique<KavXmlWriter>(file_.get());
    return true;
}

bool CKavXmlSerializer::CloseOutput(bool commit)
{
    bool good = writer_ && writer_->IsGood();
    writer_.reset();
    if (file_) {
        good = file_->Flush() && good;
        file_->Close();
    }
    file_.reset();
    if (safeSave_) {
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
    templateKeys_.clear();
    missingFiles_.clear();
    if (!path || !OpenForWrite(path))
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
    WriteImageTable();
    WriteTitleTemplateRef();
    WriteLeafTemplateRef();
    writer_->EndTag("QuilletDocument");
    if (progress_)
        progress_->EndStage();
    progress_ = nullptr;
    // A picture that exists but could not be copied for the save fails it.
    const bool saved = CloseOutput(!pictureTable_->HasFailed());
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
        writer_->StartTag("Image");
        writer_->AttributeUnsigned("ID", id);
        WriteImage(id);
        writer_->EndTag("Image");
    }
    writer_->EndTag("Images");
}

void CKavXmlSerializer::WriteImage(uint32_t pictureId)
{
    Step();
    if (saveMode_ == kSavePicturesEmbedded) {
        writer_->AttributeText("FileFormat", pictureTable_->GetEntryFileFormat(pictureId));
        writer_->CloseStartTag();
        // A missing file gives an entry without content; the save still succeeds.
        WriteFileAsBase64(pictureTable_->GetEntryFile(pictureId), [this](const char* text, size_t length) {
            writer_->RawText(text, length);
            return writer_->IsGood();
        });
    } else {
        writer_->CloseStartTag();
        writer_->Text(pictureTable_->GetEntryText(pictureId));
    }
}

bool CKavXmlSerializer::WriteFileAsBase64(const std::wstring& path,
                                          const std::function<bool(const char*, size_t)>& sink)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // A multiple of three, so that only the last piece carries padding; past
    // the stream's buffer, yet small enough that a piece's bytes and text stay
    // in the processor's cache from the read through the encoding to the
    // write: pieces of megabytes went through memory three times more and
    // made a report of camera photos save half again as slowly.
    constexpr int kPiece = 3 * (1 << 16);
    // Not cleared: every byte used is read or encoded first.
    auto bytes = std::make_unique_for_overwrite<unsigned char[]>(kPiece);
    auto text = std::make_unique_for_overwrite<char[]>(CBase64::EncodedLength(kPiece) + 1);
    bool good = true;
    for (;;) {
        DWORD filled = 0;
        // Fill the piece whole, so that padding can only come at the file's end.
        while (filled < DWORD(kPiece)) {
            DWORD read = 0;
            if (!ReadFile(file, bytes.get() + filled, DWORD(kPiece) - filled, &read, nullptr)) {
                good = false;
                break;
            }
            if (read == 0)
                break;
            filled += read;
        }
        if (!good || filled == 0)
            break;
        const int length = CBase64::Encode(bytes.get(), int(filled), text.get());
        if (!sink(text.get(), size_t(length))) {
            good = false;
            break;
        }
        if (filled < DWORD(kPiece))
            break;
    }
    CloseHandle(file);
    return good;
}

bool CKavXmlSerializer::PreprocessImages(const wchar_t* path, CQVProgressInterface* progress)
{
    prepass_ = KavImagePrepass{};
    CXmlPreprocessFile file(&Images());
    if (!file.Open(path))
        return false;
    PreprocessImages(file, progress);
    return true;
}

void CKavXmlSerializer::PreprocessImages(CXmlPreprocessFile& file, CQVProgressInterface* progress)
{
    prepass_ = KavImagePrepass{};
    KavImagePrepass& result = prepass_;
    if (progress)
        progress->SetStageShare(0.8);
    int count = 0;
    uint8_t mode = 255;
    const bool header = file.ReadImagesHeader(mode, count);
    result.mode = header ? mode : 255;
    int stages = 0;
    if (header && mode == 0) {
        if (progress) {
            progress->BeginStage(count);
            progress->SetText(L"Preprocessing images...");
            ++stages;
        }
        int64_t position = 0;
        KavImagePair pair;
        while (file.ReadNextImage(position, pair)) {
            result.pairs.push_back(pair);
            if (progress)
                progress->Step();
        }
    }
    // The template images are searched for outside the pictures' base64.
    if (progress)
        progress->SetText(L"Loading templates...");
    file.ReadTitleTemplateImages(result.titlePreviewId, result.titleBackgroundId);
    if (progress)
        progress->Step();
    int64_t position = 0;
    KavLeafImageRecord record;
    while (file.ReadNextLeafTemplateImages(position, record)) {
        result.leafRecords.push_back(record);
        if (progress)
            progress->Step();
    }
    result.pictureContents = file.GetPictureContents();
    file.Close();
    if (progress && stages)
        progress->EndStage();
}

namespace {

// A progress bar for work on another thread: it keeps the real bar's range
// and position for the stage arithmetic and records what it sets, for the
// thread that owns the real bar to set in the same order.
class RecordedProgress : public CQVProgressInterface {
public:
    // On the real bar's thread, before the work starts.
    void Start(CQVProgressInterface* real)
    {
        upper_ = real->GetUpperLimit();
        position_ = real->GetPos();
    }
    // On the real bar's thread: sets what was recorded since the last call.
    void Replay(CQVProgressInterface* real)
    {
        std::vector<Change> changes;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            changes.swap(changes_);
        }
        for (const Change& change : changes) {
            if (change.text)
                real->SetText(change.value.c_str());
            else
                real->SetPos(change.position);
        }
    }

    void StepIt() override { SetPos(position_ + 1); }
    int GetPos() override { return position_; }
    void SetPos(int position) override
    {
        position_ = position;
        std::lock_guard<std::mutex> lock(mutex_);
        changes_.push_back({false, position, {}});
    }
    int GetUpperLimit() override { return upper_; }
    void SetText(const wchar_t* text) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        changes_.push_back({true, 0, text ? text : L""});
    }

private:
    struct Change {
        bool text;
        int position;
        std::wstring value;
    };

    int upper_ = 0;
    int position_ = 0;
    std::mutex mutex_;
    std::vector<Change> changes_;
};

} // namespace

// The first pass of a load on a thread of its own. The loading thread asks
// it to report (the bar is that thread's) and waits for its end.
class CKavXmlSerializer::FirstPass {
public:
    FirstPass(CKavXmlSerializer& serializer, CXmlPreprocessFile& file, CXmlReadGate& gate,
              CQVProgressInterface* progress)
        : progress_(progress)
    {
        if (progress_)
            recorded_.Start(progress_);
        thread_ = std::thread([this, &serializer, &file, &gate] {
            try {
                serializer.PreprocessImages(file, progress_ ? &recorded_ : nullptr);
            } catch (...) {
                failure_ = std::current_exception();
            }
            // The parser may read on, passing over what the pass took.
            gate.Open(serializer.prepass_.pictureContents);
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
            ended_.notify_all();
        });
    }
    ~FirstPass()
    {
        if (thread_.joinable())
            thread_.join();
    }

    // On the loading thread: reports what the pass did so far; with finish,
    // waits for its end. Whether it has ended (its results are the
    // serializer's from then on).
    bool Report(bool finish)
    {
        for (;;) {
            if (progress_)
                recorded_.Replay(progress_);
            if (thread_.joinable()) {
                std::unique_lock<std::mutex> lock(mutex_);
                if (!done_ && !finish)
                    return false;
                // The bar moves while the pass decodes a large file's pictures.
                if (!done_ && !ended_.wait_for(lock, std::chrono::milliseconds(50), [this] { return done_; }))
                    continue;
                lock.unlock();
                thread_.join();
                if (progress_) {
                    recorded_.Replay(progress_);
                    progress_->SetStageShare(1.0);
                    progress_->SetText(L"Loading...");
                }
                if (failure_)
                    std::rethrow_exception(failure_);
            }
            return true;
        }
    }

    FirstPass(const FirstPass&) = delete;
    FirstPass& operator=(const FirstPass&) = delete;

private:
    CQVProgressInterface* progress_;  // not owned; the loading thread's
    RecordedProgress recorded_;
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    std::exception_ptr failure_;
    std::thread thread_;
};

void CKavXmlSerializer::FinishFirstPass()
{
    if (firstPass_)
        firstPass_->Report(true);
    if (pictureReader_ || !loadPath_)
        return;
    // A file without a picture table (255) reads as -1: no picture finds an id.
    pictureReader_ =
        std::make_unique<KavPictureReader>(Images(), static_cast<int8_t>(prepass_.mode), prepass_.pairs, loadPath_);
    for (auto& [section, picture] : picturesRead_)
        pictureReader_->OnPictureRead(section.Get(), std::move(picture));
    picturesRead_.clear();
}

const KavImagePrepass& CKavXmlSerializer::GetImagePrepass()
{
    if (firstPass_)
        firstPass_->Report(true);
    return prepass_;
}

KavPictureReader* CKavXmlSerializer::GetPictureReader()
{
    FinishFirstPass();
    return pictureReader_.get();
}

void CKavXmlSerializer::OnPictureRead(CKavSection* section, CQVRefPtr<CKavPicture> picture)
{
    // Kept in the order read until the pass ends: its reader gives them
    // their ids as if it had been there from the start.
    if (firstPass_ && !pictureReader_ && !firstPass_->Report(false)) {
        picturesRead_.emplace_back(CQVRefPtr<CKavSection>(section), std::move(picture));
        return;
    }
    if (KavPictureReader* reader = GetPictureReader())
        reader->OnPictureRead(section, std::move(picture));
}

bool CKavXmlSerializer::LoadDocument(const wchar_t* path, CKavBaseDocument* document, CKavTags* tags,
                                     CQVProgressInterface* progress)
{
    loadErrors_.clear();
    loadWarnings_.clear();
    loadResult_ = kXmlCannotOpen;
    readPartly_ = false;
    titleTemplateToInstall_ = nullptr;
    titleTemplateToLoad_ = nullptr;
    missingFiles_.clear();
    unreadablePictures_.clear();
    prepass_ = KavImagePrepass{};
    if (!path || !document || !tags)
        return false;
    // The first pass decodes the embedded pictures so the parser can skip them.
    CXmlPreprocessFile file(&Images());
    if (!file.Open(path)) {
        document->GetProperties().Reset();
        if (errorReport_)
            errorReport_->ShowMessage(KavLoadSaveText(kIdsIncompatibleFormat));
        return false;
    }
    CNewXmlArch archive(path, kXmlModeRead, false);
    if (!archive.IsOpen()) {
        loadErrors_ = archive.GetErrorText();
        document->GetProperties().Reset();
        return false;
    }
    target_ = document;
    tags->SetSerializer(this);
    archive.SetTagTable(tags);
    loadPath_ = path;
    picturesRead_.clear();
    // It runs beside the parser, which reads ahead up to the first picture
    // the pass has not yet passed, and beside the handlers, which wait for
    // it only where they need what it finds.
    CXmlReadGate gate(CNewXmlArch::kFirstChunkSize);
    file.SetScanWatcher([&gate](int64_t free) { gate.Allow(free); });
    FirstPass firstPass(*this, file, gate, progress);
    firstPass_ = &firstPass;
    struct Unset {
        CKavXmlSerializer& serializer;
        ~Unset()
        {
            serializer.firstPass_ = nullptr;
            serializer.loadPath_ = nullptr;
            serializer.picturesRead_.clear();
        }
    } unset{*this};
    loadResult_ = archive.Parse(progress, &gate, [&firstPass](bool finish) { return firstPass.Report(finish); });
    FinishFirstPass();
    loadErrors_ = archive.GetErrorText();
    loadWarnings_ = archive.GetWarningText();
    // A file cut off or damaged part way keeps what was read before the
    // error; one that never began a document leaves a new document.
    readPartly_ = loadResult_ != kXmlNoError && tags->BeganDocument();
    if (readPartly_)
        tags->FinishCutRead();
    tags->SetArchive(nullptr);
    pictureReader_->Finish();
    missingFiles_ = pictureReader_->GetMissingFiles();
    unreadablePictures_ = pictureReader_->GetUnreadablePictures();
    pictureReader_.reset();
    LoadAndInstallTemplates();
    // A file without a picture table loads as mode 0, so its next save is complete.
    document->GetProperties().SetPictureSaveMode(GetLoadedPictureSaveMode());
    if (loadResult_ == kXmlNoError || readPartly_) {
        for (int32_t kind = 0; kind <= 10; ++kind)
            document->GetProperties().GetTextStyle(kind, true);
    } else {
        document->GetProperties().Reset();
    }
    ReportLoadProblems();
    return loadResult_ == kXmlNoError;
}

void CKavXmlSerializer::ReportLoadProblems()
{
    if (!errorReport_ || (loadResult_ == kXmlNoError && missingFiles_.empty() && unreadablePictures_.empty()))
        return;
    std::wstring message;
    if (loadResult_ == kXmlUnknownError)
        message = KavLoadSaveText(kIdsIncompatibleFormat);
    else if (loadResult_ != kXmlNoError)
        message = loadErrors_ + loadWarnings_;
    errorReport_->ShowErrorList(KavLoadSaveText(kIdsLoadErrorsHeader),
                                BuildErrorLines(missingFiles_, message, unreadablePictures_));
}

void CKavXmlSerializer::LoadAndInstallTemplates()
{
    CKavTemplateManager& manager = CKavTemplateManager::Instance();
    // A template listed twice is taken once: the manager holds the first.
    if (!pagesToLoad_.empty() || titleTemplateToLoad_) {
        CKavTemplateTags templateTags;
        if (templateTags.BuildTagTable()) {
            if (titleTemplateToLoad_)
                LoadTemplate((dataFolder_ + titleTemplateToLoad_->GetFileName()).c_str(), &templateTags,
                             titleTemplateToLoad_);
            for (size_t i = 0; i < pagesToLoad_.size(); ++i) {
                if (manager.FindPageTemplate(pagesToLoad_[i]->GetFileName()))
                    continue;
                std::wstring file = dataFolder_ + pagesToLoad_[i]->GetFileName();
                if (LoadTemplate(file.c_str(), &templateTags, pagesToLoad_[i].get()))
                    manager.AddPageTemplate(std::move(pagesToLoad_[i]));
            }
        }
    }
    pagesToLoad_.clear();
    titleTemplateToLoad_ = nullptr;
    if (titleTemplateToInstall_)
        SaveTitleTemplate(titleTemplateToInstall_);
    titleTemplateToInstall_ = nullptr;
    bool installed = false;
    for (size_t i = 0; i < pagesToInstall_.size(); ++i) {
        if (manager.FindPageTemplate(pagesToInstall_[i]->GetFileName()))
            continue;
        SaveLeafTemplate(pagesToInstall_[i].get());
        manager.AddPageTemplate(std::move(pagesToInstall_[i]));
        installed = true;
    }
    pagesToInstall_.clear();
    if (installed)
        manager.RefreshPanes();
}

bool CKavXmlSerializer::PreprocessTemplateImages(const wchar_t* path, CKavTemplate* target)
{
    CXmlPreprocessFile images(&Images());
    if (!images.Open(path) || !images.ReadTemplateImages(target))
        return false;
    images.Close();
    return true;
}

bool CKavXmlSerializer::LoadTemplate(const wchar_t* path, CKavTemplateTags* tags, CKavTemplate* target)
{
    if (!path || !tags || !target || !PreprocessTemplateImages(path, target))
        return false;
    CNewXmlArch archive(path, kXmlModeRead, false);
    if (!archive.IsOpen())
        return false;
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
