#pragma once
// The report document's test surroundings shared by its pane and command
// tests: the hidden window that holds a real sections tree, and an
// application host that knows the printer's paper and records the dialogs
// the commands open.

#include "classlib/Wnd.h"
#include "document/prefs/KavPrefs.h"
#include "reportdoc/KavDocument.h"
#include "reportdoc/KavItemUserData.h"
#include "framework/controls/TreeControl.h"
#include "report/PageBuilder.h"

#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

// The hidden window that holds the tree. Like the document frame it makes
// the selected item's section current; a collapse the user makes becomes
// the section's flag, as the frame's expand handling does.
class CTreeHost : public CWnd {
public:
    CKavDocument* document = nullptr;  // not owned
    CQVTreeControl* tree = nullptr;    // not owned
    bool userAction = false;
    std::vector<std::wstring> expansions;  // texts of the items expanded, in order
    // A label edit that ends with text renames the item's section, as the frame does.
    bool renameOnEndEdit = false;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        const auto* info = reinterpret_cast<const NMTREEVIEWW*>(lParam);
        if (document && info->hdr.code == TVN_SELCHANGEDW)
            document->SelectTreeItemSection(info->itemNew.hItem);
        if (renameOnEndEdit && document && info->hdr.code == TVN_ENDLABELEDITW) {
            const auto* edit = reinterpret_cast<const NMTVDISPINFOW*>(lParam);
            if (edit->item.pszText)
                document->RenameSection(edit->item.hItem, edit->item.pszText);
            *pResult = FALSE;
            return TRUE;
        }
        if (info->hdr.code == TVN_ITEMEXPANDEDW) {
            if (info->action & TVE_EXPAND)
                expansions.push_back(tree->GetItemText(info->itemNew.hItem).GetString());
            auto* data = dynamic_cast<CKavItemUserData*>(tree->GetItemData(info->itemNew.hItem));
            if (userAction && document && data)
                document->GetCommander().SetSectionExpanded(data->GetSection(), (info->action & TVE_EXPAND) != 0);
        }
        return CWnd::OnNotify(wParam, lParam, pResult);
    }
};

// The application: the printer's paper, and the dialogs as recorded answers.
class PaperHost : public IKavDocumentHost {
public:
    CKavPrefs& GetPrefs() override { return prefs; }
    std::unique_ptr<CKavWizardDocument> TakeWizardResult() override { return nullptr; }
    std::wstring GetWizardPath() override { return L""; }
    std::wstring GetDefaultAuthor() override { return L""; }
    std::wstring GetDefaultCompany() override { return L""; }
    const CZYFormatInfo* GetFileFormats() override { return nullptr; }
    PrinterPageSize& GetPrinterPageSize() override { return printer; }
    CWnd* GetMainWindow() override { return nullptr; }
    bool RunPreferencesDialog() override { return false; }
    bool RunReportPropertiesDialog(CKavDocProperties&, bool&, bool&) override { return false; }
    COleServerItem* CreateEmbeddedItem(CKavDocument&) override { return nullptr; }

    bool BrowseForImages(std::vector<std::wstring>& paths) override
    {
        calls.push_back(L"browse");
        paths = browsed;
        return !browsed.empty();
    }
    void RunPrintSetup() override { calls.push_back(L"print setup"); }
    void RunDocumentProperties(CKavDocument&, int page) override
    {
        calls.push_back(L"properties " + std::to_wstring(page));
    }
    bool RunTextProperties(KavTextProperties& fields) override
    {
        calls.push_back(L"text properties");
        shownText = fields;
        if (!answerText)
            return false;
        fields = *answerText;
        return true;
    }
    int CountSelectedGalleryImages() override { return static_cast<int>(gallery.size()); }
    bool GetSelectedGalleryImagePaths(std::vector<std::wstring>& paths) override
    {
        paths.insert(paths.end(), gallery.begin(), gallery.end());
        return !gallery.empty();
    }

    CKavPrefs prefs{L"C:\\"};
    PrinterPageSize printer;
    std::vector<std::wstring> calls;
    std::vector<std::wstring> browsed;   // the image dialog's answer; empty: Cancel
    std::vector<std::wstring> gallery;   // the gallery's selected pictures
    KavTextProperties shownText;
    std::unique_ptr<KavTextProperties> answerText;  // null: Cancel
};

