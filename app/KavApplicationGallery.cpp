// The application's image gallery: the bar it makes on first use and keeps
// for the run, the gallery's commands with their update rules, and the
// gallery's selected pictures as the report document asks for them.

#include "app/KavApplication.h"

#include "app/KavMainFrame.h"
#include "app/PictCollectBar.h"

#include "framework/dialogs/FileDialogs.h"
#include "toolkit/docking/ZYSPDockManager.h"
#include "toolkit/frames/ZYSPFrameImpl.h"
#include "toolkit/frames/ZYSPWorkspace.h"

namespace {

// GetKeyState sets the top bit for a key held down, which makes the result negative.
bool KeyDown(int left, int right)
{
    return ::GetKeyState(left) < 0 || ::GetKeyState(right) < 0;
}

}  // namespace

CPictCollectBar* CKavApplication::CreateImageGalleryBar()
{
    return ::CreateImageGalleryBar(*m_prefs);
}

void CKavApplication::DeleteImageGalleryBar(CPictCollectBar* bar)
{
    delete bar;
}

// Accepts a null bar, and one whose window is not made yet, as not visible; the update handlers
// rely on this to pass m_galleryBar unchecked.
bool CKavApplication::IsGalleryVisible(CPictCollectBar* bar)
{
    return bar && bar->GetSafeHwnd() && bar->IsShown();
}

void CKavApplication::ShowGallery(CPictCollectBar* bar, bool show)
{
    if (!bar || !bar->GetSafeHwnd())
        return;
    if (show)
        bar->ShowBar();
    else
        bar->HideBar();
}

void CKavApplication::SaveGalleryPlacement(CPictCollectBar* bar)
{
    if (bar && bar->GetSafeHwnd())
        bar->SavePlacement(*m_prefs);
}

// The folder is written only when the answer is IDOK, so callers must test the answer before using
// it.
INT_PTR CKavApplication::ChooseGalleryFolder(CString& folder)
{
    CQVFolderChooseDlg dialog(m_prefs->GetGalleryFolder().c_str(), m_pMainWnd);
    const INT_PTR answer = dialog.DoModal();
    if (answer == IDOK)
        folder = dialog.GetFolderPath();
    return answer;
}

int CKavApplication::CountSelectedGalleryImages()
{
    return m_galleryBar ? m_galleryBar->GetView().CountSelectedImages() : 0;
}

bool CKavApplication::GetSelectedGalleryImagePaths(std::vector<std::wstring>& paths)
{
    return m_galleryBar && m_galleryBar->GetView().GetSelectedImagePaths(paths);
}

// Brings back the folders stored in the preferences. With none stored it returns before
// GetImageGalleryBar, so no bar is made for an unused gallery.
void CKavApplication::RestoreGallery()
{
    if (m_prefs->galleryFolders.empty())
        return;
    CPictCollectBar* bar = GetImageGalleryBar();
    if (!bar)
        return;
    // A folder emptied or gone since is left out without a word.
    bool warned = true;
    // Only the first stored folder is added with selection on; the others follow without taking
    // the selection from it.
    bool select = true;
    for (const std::wstring& folder : m_prefs->galleryFolders) {
        bar->AddFolder(folder.c_str(), warned, select, false, false);
        select = false;
    }
    // Made after the stored docking layout was applied, the docked gallery
    // takes its place in it now: its slider and its size at its side.
    auto* main = dynamic_cast<CKavMainFrame*>(m_pMainWnd);
    CZYSPWorkspace* workspace = CZYSPWorkspace::GetWorkspace();
    // A floating gallery has no place in the docked layout, so the stored state is loaded again
    // only for a docked one.
    if (main && workspace && !bar->IsFloating()) {
        CZYSPDockManager& manager = main->GetDockManager();
        if (manager.LoadState(workspace->GetRegSectionPath(), main->GetFrameImpl().GetResourceId()))
            manager.SetDockState();
    }
    // Comes last because the folder count is known only now: a gallery that was visible stays
    // hidden if none of its folders could be added.
    ShowGallery(bar, m_prefs->galleryVisible && bar->GetFolderCount() > 0);
}

void CKavApplication::OnAddGalleryFolder()
{
    CString folder;
    if (ChooseGalleryFolder(folder) != IDOK)
        return;
    CPictCollectBar* bar = GetImageGalleryBar();
    // Read after the dialog has closed, so the keys count as held at the moment of confirming.
    // Shift adds subfolders as well, and Ctrl turns reuse off.
    const bool recurse = KeyDown(VK_LSHIFT, VK_RSHIFT);
    const bool reuse = !KeyDown(VK_LCONTROL, VK_RCONTROL);
    if (folder.IsEmpty() || !bar)
        return;
    m_prefs->SetGalleryFolder(folder.GetString());
    bool warned = false;
    bar->AddFolder(folder, warned, true, reuse, recurse);
    // The bar is shown only if it holds a folder, so a failed first addition does not bring up an
    // empty gallery.
    if (!IsGalleryVisible(bar) && bar->GetFolderCount() > 0)
        ShowGallery(bar, true);
}

void CKavApplication::OnCloseGalleryFolder()
{
    if (!m_galleryBar)
        return;
    m_galleryBar->CloseCurrentFolder();
    // An empty gallery has nothing to show, so closing the last folder hides the bar too.
    if (m_galleryBar->GetFolderCount() == 0)
        ShowGallery(m_galleryBar, false);
}

void CKavApplication::OnCloseGalleryFolders()
{
    if (m_galleryBar)
        m_galleryBar->CloseAllFolders();
}

void CKavApplication::OnUpdateGalleryFolders(CCmdUI* cmdUI)
{
    // The visibility test comes first and fails on a null bar, which keeps the folder count from
    // being asked through a null pointer.
    cmdUI->Enable(IsGalleryVisible(m_galleryBar) && m_galleryBar->GetFolderCount() > 0);
}

// Switches between shown and hidden, but ignores a gallery without folders, in step with the
// enabling rule in OnUpdateViewImageGallery.
void CKavApplication::OnViewImageGallery()
{
    if (!m_galleryBar || m_galleryBar->GetFolderCount() == 0)
        return;
    ShowGallery(m_galleryBar, !IsGalleryVisible(m_galleryBar));
}

void CKavApplication::OnUpdateViewImageGallery(CCmdUI* cmdUI)
{
    const bool listed = m_galleryBar && m_galleryBar->GetFolderCount() > 0;
    cmdUI->Enable(listed);
    // Checked only when the bar is both filled and on screen; a filled but hidden bar leaves the
    // command enabled and unchecked.
    cmdUI->SetCheck(listed && IsGalleryVisible(m_galleryBar) ? 1 : 0);
}

void CKavApplication::OnGallerySelectAll()
{
    // Repeats the test of OnUpdateGallerySelectAll, so the command does nothing on an empty or
    // hidden gallery even if no update ran before it.
    if (IsGalleryVisible(m_galleryBar) && m_galleryBar->GetFolderCount() > 0
        && m_galleryBar->GetView().GetItemCount() > 0)
        m_galleryBar->GetView().SelectAll();
}

void CKavApplication::OnUpdateGallerySelectAll(CCmdUI* cmdUI)
{
    cmdUI->Enable(IsGalleryVisible(m_galleryBar) && m_galleryBar->GetFolderCount() > 0
                  && m_galleryBar->GetView().GetItemCount() > 0);
}
