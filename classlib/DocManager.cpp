/*
 * Keeps the program's document templates in a list and carries out what concerns documents of
 * every type: opening, saving and closing them, asking for file names, registering file types with
 * the shell and running the shell's DDE commands. Opening a file asks the templates in list order
 * how well they match the path, and the best one makes the document. Registration and OnDDECommand
 * depend on each other, since the command strings written to the registry are the ones that come
 * back to be parsed and run. When there is an application object, the file menu and DDE commands
 * open files through it and not directly through this class. Templates have to be added before any
 * of this, as an empty list registers and opens nothing.
 */
#include "classlib/DocManager.h"

#include "classlib/AfxRes.h"
#include "classlib/CommandLineInfo.h"
#include "classlib/CommonDialogs.h"
#include "classlib/DdeCommand.h"
#include "classlib/DocTemplate.h"
#include "classlib/Document.h"
#include "classlib/FrameWnd.h"
#include "classlib/Module.h"
#include "classlib/View.h"
#include "classlib/WinApp.h"

#include <vector>

IMPLEMENT_DYNAMIC(CDocManager, CObject)

namespace {

// The program's full path in quotes, so that the shell finds it whatever
// the folder names hold and whether or not the volume keeps short names.
CString QuotedModulePath()
{
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        // A path that does not fit is cut and the full buffer size returned, so only a smaller
        // result is a whole path. Otherwise the buffer doubles, from 260 to 520 characters and so
        // on.
        DWORD n = ::GetModuleFileNameW(nullptr, path.data(), (DWORD)path.size());
        if (n == 0)
            return CString();
        if (n < path.size())
            return L"\"" + CString(path.data(), (int)n) + L"\"";
        path.resize(path.size() * 2);
    }
}

BOOL SetClassesValue(LPCWSTR lpszKey, LPCWSTR lpszValue)
{
    HKEY hKey = nullptr;
    // Opens the key or creates it with any missing parents, so callers can write a path such as
    // type\shell\open\command in one call.
    if (::RegCreateKeyExW(HKEY_CLASSES_ROOT, lpszKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                          &hKey, nullptr) != ERROR_SUCCESS)
        return FALSE;
    // The size is in bytes and includes the terminating zero: a value of 4 characters is stored as
    // 10 bytes.
    LONG rc = ::RegSetValueExW(hKey, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue),
                               (DWORD)((wcslen(lpszValue) + 1) * sizeof(wchar_t)));
    ::RegCloseKey(hKey);
    return rc == ERROR_SUCCESS;
}

// The default value of an HKEY_CLASSES_ROOT key; FALSE when it has none.
BOOL GetClassesValue(LPCWSTR lpszKey, CString& rValue)
{
    rValue.Empty();
    wchar_t value[512];
    DWORD size = sizeof value;
    DWORD type = 0;
    if (::RegGetValueW(HKEY_CLASSES_ROOT, lpszKey, nullptr, RRF_RT_REG_SZ, &type, value, &size) != ERROR_SUCCESS)
        return FALSE;
    rValue = value;
    return TRUE;
}

BOOL DeleteClassesTree(LPCWSTR lpszKey)
{
    // A key that is not there counts as deleted, so callers can clean up without checking first.
    LONG rc = ::RegDeleteTreeW(HKEY_CLASSES_ROOT, lpszKey);
    if (rc == ERROR_SUCCESS)
        rc = ::RegDeleteKeyW(HKEY_CLASSES_ROOT, lpszKey);
    return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
}

// The extensions of a filter string ("*.a;*.b" or ".a"), each with its dot.
std::vector<CString> ExtensionsOf(const CString& filterExt)
{
    std::vector<CString> result;
    int start = 0;
    // The bound includes the length itself, so that a trailing semicolon just gives one last empty
    // piece, which is dropped: "*.a;" yields only ".a".
    while (start <= filterExt.GetLength()) {
        int end = filterExt.Find(L';', start);
        CString ext = end < 0 ? filterExt.Mid(start) : filterExt.Mid(start, end - start);
        ext.Trim();
        if (ext.Left(1) == L"*")
            ext = ext.Mid(1);
        if (!ext.IsEmpty())
            result.push_back(ext);
        if (end < 0)
            break;
        start = end + 1;
    }
    return result;
}

// "Name|*.a;*.b|" for the filter of a file dialog.
void AppendFilter(CString& filter, CDocTemplate* pTemplate, CString* pDefaultExt)
{
    CString name, exts;
    if (!pTemplate->GetDocString(name, CDocTemplate::filterName) || name.IsEmpty() ||
        !pTemplate->GetDocString(exts, CDocTemplate::filterExt) || exts.IsEmpty())
        return;
    std::vector<CString> list = ExtensionsOf(exts);
    if (list.empty())
        return;
    // Only filled while still empty, so with several templates the first one that has a usable
    // filter decides the default extension. It is stored without its dot: ".a" becomes "a".
    if (pDefaultExt && pDefaultExt->IsEmpty())
        *pDefaultExt = list.front().Mid(1);
    filter += name + L"|";
    for (size_t i = 0; i < list.size(); ++i)
        filter += (i ? L";*" : L"*") + list[i];
    filter += L"|";
}

}  // namespace

CDocManager::CDocManager() = default;

CDocManager::~CDocManager()
{
    // The list owns only templates marked m_bAutoDelete; others are just taken off it and left to
    // their owner.
    while (!m_templateList.IsEmpty()) {
        auto* pTemplate = static_cast<CDocTemplate*>(m_templateList.RemoveHead());
        if (pTemplate->m_bAutoDelete)
            delete pTemplate;
    }
}

void CDocManager::AddDocTemplate(CDocTemplate* pTemplate)
{
    // A template that is already listed is ignored; a second entry would make the destructor
    // delete it twice.
    if (!pTemplate || m_templateList.Find(pTemplate))
        return;
    pTemplate->LoadTemplate();
    m_templateList.AddTail(pTemplate);
}

CDocTemplate* CDocManager::GetNextDocTemplate(POSITION& pos) const
{
    return static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
}

// Writes the registry entries for each template that has a type id: type name, icon, the shell
// verbs and finally the extensions. Failures are not reported; when the type key itself cannot be
// written, the template is skipped.
void CDocManager::RegisterShellFileTypes(BOOL bCompat)
{
    CString program = QuotedModulePath();
    if (program.IsEmpty())
        return;
    CWinApp* pApp = AfxGetApp();
    // Decides which of two forms the verbs take below: a command line that carries the file name,
    // or a plain start of the program followed by a DDE command.
    const bool dde = pApp && pApp->m_atomApp != 0;

    for (POSITION pos = GetFirstDocTemplatePosition(); pos;) {
        CDocTemplate* pTemplate = GetNextDocTemplate(pos);
        CString typeId, typeName, exts;
        if (!pTemplate->GetDocString(typeId, CDocTemplate::regFileTypeId) || typeId.IsEmpty())
            continue;
        if (!pTemplate->GetDocString(typeName, CDocTemplate::regFileTypeName) || typeName.IsEmpty())
            typeName = typeId;
        if (!SetClassesValue(typeId.GetString(), typeName.GetString()))
            continue;

        CString icon;
        // The minus sign makes the shell read the number as a resource id and not as an index:
        // resource 128 gives "C:\a.exe",-128.
        icon.Format(L"%s,-%u", program.GetString(), pTemplate->GetResourceID());
        SetClassesValue((typeId + L"\\DefaultIcon").GetString(), icon.GetString());

        struct Verb {
            LPCWSTR name;
            LPCWSTR arguments;
            LPCWSTR ddeCommand;
        };
        // The shell puts the file in place of %1 and, for printto, the printer, driver and port in
        // place of %2 to %4. Names and argument counts in the DDE column must agree with the
        // checks in OnDDECommand, which refuses anything else.
        const Verb verbs[] = {
            {L"open", L" \"%1\"", L"[open(\"%1\")]"},
            {L"print", L" /p \"%1\"", L"[print(\"%1\")]"},
            {L"printto", L" /pt \"%1\" \"%2\" \"%3\" \"%4\"", L"[printto(\"%1\",\"%2\",\"%3\",\"%4\")]"},
        };
        for (const Verb& verb : verbs) {
            // Without bCompat only the open verb is registered.
            if (!bCompat && wcscmp(verb.name, L"open") != 0)
                continue;
            CString shellKey = typeId + L"\\shell\\" + verb.name;
            if (dde) {
                // The command line does not name the file here; it arrives afterwards through the
                // ddeexec string.
                SetClassesValue((shellKey + L"\\command").GetString(), (program + L" /dde").GetString());
                SetClassesValue((shellKey + L"\\ddeexec").GetString(), verb.ddeCommand);
            } else {
                SetClassesValue((shellKey + L"\\command").GetString(), (program + verb.arguments).GetString());
                // A ddeexec key left from an earlier registration would make the shell go on
                // trying DDE, so it is removed.
                DeleteClassesTree((shellKey + L"\\ddeexec").GetString());
            }
        }

        // Each extension names the type, unless another program owns it.
        if (pTemplate->GetDocString(exts, CDocTemplate::filterExt)) {
            for (const CString& ext : ExtensionsOf(exts)) {
                CString owner;
                if (!GetClassesValue(ext.GetString(), owner) || owner.IsEmpty() || owner == typeId)
                    SetClassesValue(ext.GetString(), typeId.GetString());
            }
        }
    }
}

// Goes on after a failure so that as much as possible is removed; FALSE means at least one key
// could not be deleted.
BOOL CDocManager::UnregisterShellFileTypes()
{
    BOOL bResult = TRUE;
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;) {
        CDocTemplate* pTemplate = GetNextDocTemplate(pos);
        CString typeId, exts;
        if (!pTemplate->GetDocString(typeId, CDocTemplate::regFileTypeId) || typeId.IsEmpty())
            continue;
        if (!DeleteClassesTree(typeId.GetString()))
            bResult = FALSE;
        if (pTemplate->GetDocString(exts, CDocTemplate::filterExt)) {
            for (const CString& ext : ExtensionsOf(exts)) {
                CString owner;
                // An extension is removed only while it still names this type, so an association
                // another program has taken over survives.
                if (GetClassesValue(ext.GetString(), owner) && owner == typeId && !DeleteClassesTree(ext.GetString()))
                    bResult = FALSE;
            }
        }
    }
    return bResult;
}

CDocument* CDocManager::OpenDocumentFile(LPCWSTR lpszFileName)
{
    if (!lpszFileName || !*lpszFileName)
        return nullptr;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    CDocTemplate* pBestTemplate = nullptr;
    CDocument* pOpenDocument = nullptr;

    wchar_t full[MAX_PATH * 4];
    // Zero means failure, and a result at or above the buffer size means the path did not fit; in
    // both cases the name is used as it was given.
    DWORD n = ::GetFullPathNameW(lpszFileName, (DWORD)std::size(full), full, nullptr);
    CString path = n && n < std::size(full) ? CString(full) : CString(lpszFileName);

    for (POSITION pos = GetFirstDocTemplatePosition(); pos;) {
        CDocTemplate* pTemplate = GetNextDocTemplate(pos);
        CDocument* pMatch = nullptr;
        CDocTemplate::Confidence match = pTemplate->MatchDocType(path.GetString(), pMatch);
        // The comparison is strict, so of two equally good templates the one added first wins, and
        // one that answers noAttempt is never chosen.
        if (match > bestMatch) {
            bestMatch = match;
            pBestTemplate = pTemplate;
        }
        // An open document settles the matter, and the remaining templates are not asked.
        if (match == CDocTemplate::yesAlreadyOpen) {
            pOpenDocument = pMatch;
            break;
        }
    }

    if (pOpenDocument) {
        // Bring its window forward instead of opening it twice.
        POSITION pos = pOpenDocument->GetFirstViewPosition();
        if (pos) {
            CView* pView = pOpenDocument->GetNextView(pos);
            if (CFrameWnd* pFrame = pView->GetParentFrame())
                pFrame->ActivateFrame();
        }
        return pOpenDocument;
    }
    if (!pBestTemplate) {
        AfxMessageBox(AFX_IDP_FAILED_TO_OPEN_DOC);
        return nullptr;
    }
    return pBestTemplate->OpenDocumentFile(path.GetString());
}

BOOL CDocManager::SaveAllModified()
{
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;) {
        // The first template that refuses ends the walk, so those after it are not asked to save.
        if (!GetNextDocTemplate(pos)->SaveAllModified())
            return FALSE;
    }
    return TRUE;
}

void CDocManager::CloseAllDocuments(BOOL bEndSession)
{
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;)
        GetNextDocTemplate(pos)->CloseAllDocuments(bEndSession);
}

int CDocManager::GetOpenDocumentCount()
{
    int count = 0;
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;) {
        CDocTemplate* pTemplate = GetNextDocTemplate(pos);
        for (POSITION docPos = pTemplate->GetFirstDocPosition(); docPos; pTemplate->GetNextDoc(docPos))
            ++count;
    }
    return count;
}

// Builds a filter from one template, or from all of them when pTemplate is null, and runs the file
// dialog. fileName supplies the initial name and is changed only when the user confirms.
BOOL CDocManager::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                   CDocTemplate* pTemplate)
{
    CString filter, defaultExt;
    if (pTemplate) {
        AppendFilter(filter, pTemplate, &defaultExt);
    } else {
        for (POSITION pos = GetFirstDocTemplatePosition(); pos;)
            AppendFilter(filter, GetNextDocTemplate(pos), &defaultExt);
    }
    CString allFilter;
    allFilter.LoadString(AFX_IDS_ALLFILTER);
    // The double bar closes the list. One template called Name with "*.a;*.b" gives
    // "Name|*.a;*.b|", followed by the loaded text and "|*.*||".
    filter += allFilter + L"|*.*||";

    CFileDialog dlgFile(bOpenFileDialog, defaultExt.IsEmpty() ? nullptr : defaultExt.GetString(),
                        fileName.IsEmpty() ? nullptr : fileName.GetString(), lFlags | OFN_EXPLORER,
                        filter.GetString());
    // The dialog structure keeps just the pointer, so this string has to live until DoModal
    // returns.
    CString title;
    title.LoadString(nIDSTitle);
    if (!title.IsEmpty())
        dlgFile.m_ofn.lpstrTitle = title.GetString();
    if (dlgFile.DoModal() != IDOK)
        return FALSE;
    fileName = dlgFile.GetPathName();
    return TRUE;
}

BOOL CDocManager::OnDDECommand(LPWSTR lpszCommand)
{
    std::vector<CDdeCommand> commands;
    if (!AfxParseDdeCommands(lpszCommand, commands))
        return FALSE;
    // Every command must be understood before any of them runs.
    for (const CDdeCommand& command : commands) {
        size_t nArgs = command.m_args.size();
        // The counts checked here are what lets the second loop index m_args without looking: 0
        // for every command, and 1 to 3 for printto.
        bool known = (command.m_strName.CompareNoCase(L"open") == 0 && nArgs == 1) ||
                     (command.m_strName.CompareNoCase(L"print") == 0 && nArgs == 1) ||
                     (command.m_strName.CompareNoCase(L"printto") == 0 && nArgs == 4);
        if (!known)
            return FALSE;
    }
    CWinApp* pApp = AfxGetApp();
    BOOL bResult = TRUE;
    for (const CDdeCommand& command : commands) {
        const CString& path = command.m_args[0];
        if (command.m_strName.CompareNoCase(L"open") == 0) {
            // A file that fails to open makes the result FALSE but does not stop the commands
            // after it.
            if (!(pApp ? pApp->OpenDocumentFile(path.GetString()) : OpenDocumentFile(path.GetString())))
                bResult = FALSE;
            continue;
        }
        // print / printto: open hidden, print directly, close again.
        CDocument* pDoc = pApp ? pApp->OpenDocumentFile(path.GetString()) : OpenDocumentFile(path.GetString());
        if (!pDoc) {
            bResult = FALSE;
            continue;
        }
        POSITION pos = pDoc->GetFirstViewPosition();
        CView* pView = pos ? pDoc->GetNextView(pos) : nullptr;
        CFrameWnd* pFrame = pView ? pView->GetParentFrame() : nullptr;
        if (pFrame) {
            CCommandLineInfo info;
            info.m_nShellCommand = command.m_args.size() == 4 ? CCommandLineInfo::FilePrintTo
                                                              : CCommandLineInfo::FilePrint;
            info.m_strFileName = path;
            // Four arguments can only be printto, in the order path, printer, driver, port.
            if (command.m_args.size() == 4) {
                info.m_strPrinterName = command.m_args[1];
                info.m_strDriverName = command.m_args[2];
                info.m_strPortName = command.m_args[3];
            }
            // The print command gets its settings through the application's m_pCmdInfo.
            // SendMessage returns only after the command has been handled, so the local info lives
            // long enough; the old pointer must be put back before info goes out of scope.
            CCommandLineInfo* pOldInfo = pApp ? pApp->m_pCmdInfo : nullptr;
            if (pApp)
                pApp->m_pCmdInfo = &info;
            pFrame->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
            if (pApp)
                pApp->m_pCmdInfo = pOldInfo;
        }
        // Also reached when the document has no view or frame, in which case nothing was printed.
        pDoc->OnCloseDocument();
    }
    return bResult;
}

void CDocManager::OnFileNew()
{
    if (m_templateList.IsEmpty()) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return;
    }
    // A new document comes from the first template in the list; the null name means that there is
    // no file to load.
    static_cast<CDocTemplate*>(m_templateList.GetHead())->OpenDocumentFile(nullptr);
}

void CDocManager::OnFileOpen()
{
    CString newName;
    if (!DoPromptFileName(newName, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr))
        return;
    if (CWinApp* pApp = AfxGetApp())
        pApp->OpenDocumentFile(newName.GetString());
    else
        OpenDocumentFile(newName.GetString());
}
