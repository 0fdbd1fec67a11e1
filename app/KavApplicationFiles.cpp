// The application's files as kinds: its format list, document templates and
// document manager, the shell's document types written at exit, and the
// picture dialog of the report document.

#include "app/KavApplication.h"
#include "app/KavDocFrame.h"

#include "app/KavDocManager.h"
#include "app/KavFileFormats.h"
#include "app/KavShellTypes.h"
#include "app/KavView.h"
#include "resources/QuilletResource.h"


#include "document/files/PreviewBitmap.h"
#include "reportdoc/KavDocument.h"

#include "framework/dialogs/FileDialogs.h"
#include "base/images/ImageManager.h"
#include "base/text/PathUtils.h"
#include "base/win/ModuleInfo.h"

// Has the shape of the preview renderer ChooseFilesToOpen sets on its dialog, hence the second
// parameter, which is ignored. A null path gives a null bitmap.
HBITMAP ImageFileToDib(const CString* path, int)
{
    return path ? LoadPreviewBitmap(path->GetString()) : nullptr;
}

namespace {

constexpr int32_t kImageDialogKinds = CZYFormatInfo::kPicture | CZYFormatInfo::kAllSupported;   // 1025

// Asks for the needed length first, then fills a buffer of that size. A path that has no short
// form, or whose file is gone, comes back unchanged.
std::wstring ShortPathOf(const std::wstring& path)
{
    const DWORD length = ::GetShortPathNameW(path.c_str(), nullptr, 0);
    if (length == 0)
        return path;
    std::wstring shortPath(length, L'\0');
    // The first call counts the terminator, this one does not: a 20-character result gives length
    // 21 and written 20, and the resize cuts the spare null. A written value of length or more
    // means the buffer no longer sufficed.
    const DWORD written = ::GetShortPathNameW(path.c_str(), shortPath.data(), length);
    if (written == 0 || written >= length)
        return path;
    shortPath.resize(written);
    return shortPath;
}

} // namespace

void CKavApplication::BuildFormatInfo()
{
    if (m_formatInfo)
        return;
    const RasterLibrary& library = GetImageManager().GetLibrary();
    // Built once with whatever the raster library offers at that moment: its module if loaded,
    // otherwise null. The raw member takes over the list from the smart pointer.
    m_formatInfo = BuildKavFormatList(library.IsLoaded() ? library.GetModule() : nullptr).release();
}

CDocManager* CKavApplication::CreateDocManager()
{
    return new CKavDocManager;   // the class library's document manager pointer owns it
}

void CKavApplication::AddDocTemplates()
{
    AddDocTemplate(new CKavAppDocTemplate(IDR_KAVTYPE, RUNTIME_CLASS(CKavDocument), RUNTIME_CLASS(CKavDocFrame),
                                          RUNTIME_CLASS(CKavView)));
    AddDocTemplate(new CKavAppDocTemplate(IDR_TEMPLATETYPE, RUNTIME_CLASS(CKavDocument),
                                          RUNTIME_CLASS(CKavDocFrame), RUNTIME_CLASS(CKavView)));
}

CDocument* CKavApplication::OpenTemplateFile(const CString& path)
{
    // The cast gives null both before a manager exists and for one of another class, so either
    // case opens nothing.
    auto* manager = dynamic_cast<CKavDocManager*>(m_pDocManager);
    return manager ? manager->OpenTemplateFile(path.GetString()) : nullptr;
}

BOOL CKavApplication::GetDocumentTypeInfo(int index, DocumentTypeInfo& info)
{
    return GetKavDocumentTypeInfo(index, info) ? TRUE : FALSE;
}

void CKavApplication::RegisterDocumentTypes()
{
    const std::wstring modulePath = GetModulePath();
    std::wstring exeName = m_pszExeName ? m_pszExeName : L"";
    // The command base needs a name, so without one from the application it is cut out of the
    // module path.
    if (exeName.empty())
        SplitPath(modulePath, nullptr, &exeName, nullptr);
    const std::wstring commandBase = KavShellCommandBase(ShortPathOf(modulePath), exeName);
    DocumentTypeInfo info;
    // The types are numbered from 0 without gaps; the first index refused ends the loop.
    for (int index = 0; GetDocumentTypeInfo(index, info); ++index) {
        WriteKavShellRegistration(HKEY_CLASSES_ROOT, BuildKavShellRegistration(info, index, commandBase));
        // A fresh record keeps a field that the next type leaves unset from carrying over this
        // type's value.
        info = DocumentTypeInfo();
    }
}

// Chosen paths are appended to what the caller already has; on cancel the list is left as it was.
bool ChooseFilesToOpen(const CZYFormatInfo* formats, int32_t kinds, int32_t defaultKind, bool preview, LPCWSTR title,
                       const std::wstring& folder, CWnd* owner, std::vector<std::wstring>& paths)
{
    CQVImportFileDialog dialog(formats, kinds, defaultKind, nullptr, preview, title, true, owner);
    dialog.SetInitialFolder(folder.c_str());
    if (preview)
        dialog.SetPreviewRenderer(ImageFileToDib);
    if (dialog.DoModal() != IDOK)
        return false;
    CStringList chosen;
    dialog.GetSelectedPaths(chosen);
    for (POSITION pos = chosen.GetHeadPosition(); pos;)
        paths.emplace_back(chosen.GetNext(pos).GetString());
    return true;
}

bool CKavApplication::BrowseForImages(std::vector<std::wstring>& paths)
{
    CString title;
    title.LoadString(IDS_OPEN_IMAGE);
    // Marks where the new paths start: with 2 paths already there, the first one chosen is
    // paths[2], and its folder is the one remembered.
    const size_t before = paths.size();
    if (!ChooseFilesToOpen(GetFormatInfo(), kImageDialogKinds, CZYFormatInfo::kAllSupported, true, title.GetString(),
                           m_prefs->GetImageFolder(), m_pMainWnd, paths))
        return false;
    if (paths.size() > before) {
        const std::wstring first = paths[before];
        const size_t slash = first.find_last_of(L'\\');
        if (slash != std::wstring::npos)
            m_prefs->SetImageFolder(first.substr(0, slash));
    }
    return true;
}
