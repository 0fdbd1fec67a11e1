#pragma once
// CKavPrefs: the application's preferences record, kept in the registry under
// the current user. A value that is missing, of another type or of the wrong
// size keeps its default.

#include <cstdint>
#include <string>
#include <vector>

class CKavPrefs {
public:
    // Start-up modes; any other value behaves as kStartDefaultTemplate.
    enum StartUpMode : int32_t {
        kStartWizard = 0,
        kStartBrowseTemplate = 1,
        kStartLastDocument = 2,
        kStartDefaultTemplate = 3,
        kStartDialog = 4,
    };
    // Default export formats.
    enum ExportFormat : int32_t { kExportHtml = 32, kExportPowerPoint = 64, kExportPdf = 128 };

    static constexpr int32_t kDefaultImageCacheKb = 32768;
    static constexpr const wchar_t* kRegistryKey = L"Software\\Quorvan\\Tessaform Quillet\\";
    static constexpr const wchar_t* kTemplateListKey = L"KVN_Templates\\";

    // Every field at its default; the program's folder is the running
    // executable's.
    CKavPrefs();
    // The same with another program folder (ending with a backslash).
    explicit CKavPrefs(const std::wstring& programFolder);
    virtual ~CKavPrefs() = default;

    // keyPath is below HKEY_CURRENT_USER. Nothing is read from a missing key,
    // nothing written when the key cannot be made; neither reports anything.
    virtual void Load(const std::wstring& keyPath);
    virtual void Save(const std::wstring& keyPath);
    // The list lives in the sub-key kTemplateListKey of keyPath. Paths inside
    // the program template folder are stored relative to it.
    virtual void LoadTemplateList(std::vector<std::wstring>& list, const std::wstring& keyPath = kRegistryKey);
    virtual void SaveTemplateList(const std::vector<std::wstring>& list, const std::wstring& keyPath = kRegistryKey);

    std::wstring GetImageFolder() const { return imageFolder_; }
    void SetImageFolder(const std::wstring& folder) { imageFolder_ = folder; }
    std::wstring GetTemplateFolder() const { return templateFolder_; }
    void SetTemplateFolder(const std::wstring& folder) { templateFolder_ = folder; }
    std::wstring GetGalleryFolder() const { return galleryFolder_; }
    void SetGalleryFolder(const std::wstring& folder) { galleryFolder_ = folder; }
    std::wstring GetProgramTemplateFolder() const { return programTemplateFolder_; }
    std::wstring GetLastFile() const { return lastFile_; }
    void SetLastFile(const std::wstring& path) { lastFile_ = path; }
    // The folder the Open dialog starts in: the folder of the first file
    // chosen there last; kept for the run only, not stored.
    std::wstring GetDocumentFolder() const { return documentFolder_; }
    void SetDocumentFolder(const std::wstring& folder) { documentFolder_ = folder; }
    std::wstring GetDefaultTemplate() const { return defaultTemplate_; }
    void SetDefaultTemplate(const std::wstring& path) { defaultTemplate_ = path; }

    // Read and written directly by their users.
    bool showReportProperties = true;
    bool showAllWatermarks = false;
    int32_t imageCacheKb = kDefaultImageCacheKb;
    int32_t startUpMode = kStartDialog;
    int32_t defaultExportFormat = kExportPdf;
    bool wysiwygFontList = true;
    int32_t galleryLeft = 20;
    int32_t galleryTop = 40;
    int32_t galleryRight = 200;
    int32_t galleryBottom = 240;
    int32_t galleryDockSide = 0;
    bool galleryFloating = false;
    // The gallery's folders, in their order, and whether it was shown, as
    // the last run left them.
    std::vector<std::wstring> galleryFolders;
    bool galleryVisible = true;

private:
    std::wstring galleryFolder_;
    std::wstring imageFolder_;
    std::wstring defaultTemplate_ = L"Templates\\default.kvn";
    std::wstring lastFile_;
    std::wstring templateFolder_;          // for this run only, not stored
    std::wstring documentFolder_;          // for this run only, not stored
    std::wstring programTemplateFolder_;   // fixed: program folder + "Templates\"
};

// Appends the report-template files (".kvn") of folder (ending with a
// backslash) and, when subfolders is set, recursively those of its
// subfolders, sorted by name per folder.
void CollectTemplateFiles(const std::wstring& folder, std::vector<std::wstring>& files, bool subfolders);
