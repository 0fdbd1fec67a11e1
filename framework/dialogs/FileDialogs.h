#pragma once
// The open and save dialogs over the program's list of file formats
// (CZYFormatInfo): the filter lists the formats whose kind meets the
// dialog's mask, and the save dialog keeps the file name's extension in
// step with the chosen format. Paths are wide throughout.

#include "base/io/FormatInfo.h"
#include "classlib/CommonDialogs.h"
#include "classlib/List.h"
#include "framework/controls/ButtonControls.h"
#include "framework/controls/PreviewCtrl.h"

#include <vector>

class CQVImportFileDialog : public CFileDialog {
    DECLARE_DYNAMIC(CQVImportFileDialog)
public:
    // The result buffer of a multi-selection starts at this many characters
    // and grows with the selection.
    static constexpr DWORD kMultiSelectBuffer = 3000;

    // formats: not owned, must outlive the dialog. defaultExtension without
    // the dot, or null. title null: the system's.
    CQVImportFileDialog(const CZYFormatInfo* formats, int32_t mask, int32_t defaultKind, const char* defaultExtension,
                        bool preview, LPCWSTR title, bool multiSelect, CWnd* pParentWnd = nullptr);

    void SetInitialFolder(LPCWSTR folder);
    // Makes the preview's bitmap of a (wide) path; without one the preview
    // shows its text.
    void SetPreviewRenderer(CQVPreviewCtrl::RenderFunc render) { m_pfnRender = render; }
    INT_PTR DoModal() override;
    // Appends every chosen path, in the dialog's order; answers how many.
    int GetSelectedPaths(CStringList& paths) const;

    const FileFilter& GetFilter() const { return m_filter; }
    bool HasPreview() const { return m_bPreview; }

    BOOL OnInitDialog() override;

protected:
    void OnInitDone() override;
    void OnFileNameChange() override;
    BOOL OnFileNameOK() override;
    afx_msg void OnShowPreviewClicked();
    // The selected path and the box's state to the preview.
    void UpdatePreview();

    // Sees OK pressed before the system copies the chosen names, so that the
    // result buffer can grow to hold them.
    static LRESULT CALLBACK OkGuardProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    const CZYFormatInfo* m_pFormats;  // not owned
    int32_t m_nMask;
    bool m_bPreview;
    FileFilter m_filter;
    CString m_strTitle;
    CString m_strInitialFolder;
    WNDPROC m_pfnDialogProc = nullptr;  // the system dialog's own procedure
    CQVPreviewCtrl m_preview;            // item 9000 of the preview template
    CQVButtonControl m_showPreview;      // item 9001
    CQVPreviewCtrl::RenderFunc m_pfnRender = nullptr;

    DECLARE_MESSAGE_MAP()
};

class CQVExportFileDialog : public CFileDialog {
    DECLARE_DYNAMIC(CQVExportFileDialog)
public:
    // formats: not owned, must outlive the dialog. initialPath: its file name
    // (with extension) fills the name box, its folder is the starting
    // folder. defaultExtension without the dot, or null.
    CQVExportFileDialog(const CZYFormatInfo* formats, int32_t mask, LPCWSTR initialPath, const char* defaultExtension,
                        int32_t defaultKinds, LPCWSTR title, CWnd* pParentWnd = nullptr);

    INT_PTR DoModal() override;
    // The chosen path with the selected format's first extension added when
    // it carries none of the format's extensions.
    CString GetPathWithExtension() const;
    const CZYFormatInfo* GetSelectedFormat() const { return m_pSelected; }
    const std::vector<const CZYFormatInfo*>& GetOfferedFormats() const { return m_offered; }
    UINT GetLastNotification() const { return m_nLastNotification; }

protected:
    void OnTypeChange() override;
    BOOL OnFileNameOK() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    const CZYFormatInfo* m_pFormats;  // not owned
    int32_t m_nMask;
    std::vector<const CZYFormatInfo*> m_offered;  // in filter order
    const CZYFormatInfo* m_pSelected = nullptr;
    CString m_strInitialFolder;
    CString m_strTitle;
    UINT m_nLastNotification = 0;
};

// The shell's folder browser, starting on a given folder.
class CQVFolderChooseDlg {
public:
    CQVFolderChooseDlg(LPCWSTR initialFolder, CWnd* pOwner);
    // IDOK with the chosen folder kept, IDCANCEL when cancelled.
    INT_PTR DoModal();
    // The chosen folder, or the initial one before a choice.
    const CString& GetFolderPath() const { return m_strFolder; }

private:
    static int CALLBACK BrowseCallback(HWND hWnd, UINT message, LPARAM lParam, LPARAM data);

    CString m_strFolder;
    CWnd* m_pOwner;  // not owned
    bool m_bOnFolder = false;  // the chooser's selection is m_strFolder
};
