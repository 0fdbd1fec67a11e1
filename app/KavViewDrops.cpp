// What a drop on the sections tree does: sections, pictures and picture
// files of the program's own drags, files and folders from the shell, text
// and images from other programs. Every change goes through the document's
// commander as named undo steps.

#include "app/KavView.h"
#include "app/KavFileFormats.h"

#include "app/KavApplication.h"

#include "base/graphics/FontFaces.h"
#include "base/images/ImageDecoding.h"
#include "base/images/ImageManager.h"
#include "base/io/DataSerializer.h"
#include "base/io/FileFindEx.h"
#include "base/io/FormatInfo.h"
#include "base/text/PathUtils.h"
#include "base/win/ClipboardSession.h"
#include "base/win/ShellHelpers.h"
#include "document/model/Section.h"
#include "document/model/UndoHistory.h"
#include "document/payloads/FileNamesData.h"
#include "document/payloads/PicturesData.h"
#include "document/payloads/SectionData.h"
#include "reportdoc/KavDocument.h"
#include "framework/AbstractApp.h"
#include "framework/DroppedData.h"
#include "framework/controls/TreeControl.h"

#include "classlib/WinApp.h"

#include <algorithm>
#include <climits>
#include <cwctype>

namespace {

// A picture dropped from another program enters the cache as a BMP at full quality.
constexpr int kCacheBmp = 0;
constexpr int kCacheQuality = 100;

// True when either key of a pair is down. GetKeyState sets the top bit of its SHORT for a key that
// is down, so a held key reads as negative.
bool KeyHeld(int left, int right)
{
    return ::GetKeyState(left) < 0 || ::GetKeyState(right) < 0;
}

std::wstring Lower(std::wstring text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return wchar_t(std::towlower(c)); });
    return text;
}

// A path that cannot be read yields INVALID_FILE_ATTRIBUTES, which has every bit set. The
// directory bit alone would then say yes, so that value is ruled out first.
bool IsFolder(const std::wstring& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Appends a backslash unless one is there already: "C:\Photos" becomes "C:\Photos\", and
// "C:\Photos\" stays as it is.
std::wstring WithBackslash(std::wstring folder)
{
    if (folder.empty() || folder.back() != L'\\')
        folder += L'\\';
    return folder;
}

// The folder's name: the text after its last backslash, a trailing one left out.
std::wstring FolderName(std::wstring folder)
{
    // "C:\Photos\Trip\" loses its trailing backslash here and gives "Trip" below. "C:\" shrinks to
    // "C:", which has no backslash left and is returned whole.
    while (!folder.empty() && folder.back() == L'\\')
        folder.pop_back();
    const size_t slash = folder.find_last_of(L'\\');
    return slash == std::wstring::npos ? folder : folder.substr(slash + 1);
}

// Cuts blanks and line breaks off both ends and leaves those inside. For "  a b" followed by a
// line break, the first kept index is 2 and the last 4, so 3 characters remain. Text of nothing
// but blanks gives an empty string.
std::wstring Trimmed(const CString& text)
{
    std::wstring value = text.GetString();
    const wchar_t* blanks = L"\r\n \t";
    const size_t first = value.find_first_not_of(blanks);
    if (first == std::wstring::npos)
        return {};
    return value.substr(first, value.find_last_not_of(blanks) - first + 1);
}

}  // namespace

std::vector<BYTE> DroppedPictureBytes(COleDataObject* pDataObject, CLIPFORMAT cfFormat)
{
    // A bitmap travels as a GDI handle and not as a block of global memory, so it is requested
    // with TYMED_GDI and converted to bytes here.
    if (cfFormat == CF_BITMAP) {
        STGMEDIUM medium{};
        FORMATETC format{CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
        if (!pDataObject->GetData(CF_BITMAP, &medium, &format))
            return {};
        // The pixels must be copied out before the medium is released, because the release may
        // delete the bitmap. A medium of another type yields no bytes but is still released.
        std::vector<BYTE> bytes = medium.tymed == TYMED_GDI ? PackedDibOfBitmap(medium.hBitmap) : std::vector<BYTE>();
        ::ReleaseStgMedium(&medium);
        return bytes;
    }
    CDroppedBlock block(pDataObject, cfFormat);
    if (!block.IsValid())
        return {};
    // The result is a copy, so it stays valid after the block is gone.
    return std::vector<BYTE>(block.Bytes(), block.Bytes() + block.Size());
}

// ---- The program's own drags ----

void CKavView::DataDropped(CPoint point, const CQVDragInfo* pInfo, const CQVDragPayload* pPayload, DWORD)
{
    // The drag image is hidden while the highlight changes, so that the tree does not repaint
    // underneath it, and is shown again afterwards.
    ShowDragImage(false);
    StopDragTimer();
    SetDropHighlight(nullptr);
    ShowDragImage(true);
    CKavDocument* document = GetDocument();
    if (!document || !pInfo || !pPayload || pInfo->m_nKind < 0 || pInfo->m_nKind > 2)
        return;
    CQVAbstractApp* app = dynamic_cast<CQVAbstractApp*>(AfxGetApp());
    const bool sameInstance = app && pInfo->m_dwInstanceStamp == app->GetInstanceStamp();
    const bool sameDocument = pInfo->m_nSerialNumber == document->GetSerialNumber();
    // A move needs all three: no Ctrl key down, a drag from this running instance, and a drag from
    // this very document. Section ids and picture positions in the payload refer to the source
    // document, so anything from elsewhere has to be copied.
    const bool copy = KeyHeld(VK_LCONTROL, VK_RCONTROL) || ::GetKeyState(VK_CONTROL) < 0 || !sameInstance
                      || !sameDocument;
    switch (pInfo->m_nKind) {
    case 1:
        DropSection(point, *pPayload, copy);
        break;
    case 2:
        DropPictures(point, *pPayload, copy);
        break;
    // Only kind 0 arrives here, since the check above admits 0 to 2. It takes no copy flag: files
    // are inserted the same way with or without Ctrl.
    default:
        DropPictureFiles(point, *pPayload);
        break;
    }
}

// Loads the dragged section from the payload and then takes one of three ways: a copy inserts the
// loaded subtree itself, a drop on the section's own label shifts it left or right, and any other
// move relocates the document's existing section, using the loaded one only for its id.
void CKavView::DropSection(CPoint point, const CQVDragPayload& payload, bool copy)
{
    CKavDocument* document = GetDocument();
    CKavSectionData data;
    CQVDataSerializer serializer;
    // The serializer takes an int length, so a larger size is capped at INT_MAX; a plain cast
    // could turn it negative.
    serializer.FromBlob(payload.pBytes, int(std::min<SIZE_T>(payload.nSize, INT_MAX)));
    if (!serializer.Load(data) || !data.GetSection())
        return;
    // Until it is inserted the loaded subtree belongs to the payload.
    data.SetOwnsTree(true);
    HTREEITEM item = nullptr;
    CQVRefPtr<CKavSection> target = DropTargetSection(point, item);
    if (!target)
        return;
    CKavCommander& commander = document->GetCommander();
    const CQVRefPtr<CKavSection> dragged = data.GetSection();

    if (copy) {
        // The copy may come from another document, so the font entries that came in its payload
        // are passed on with it.
        const std::vector<IndexEntry> fonts = data.GetFontEntries();
        CQVRefPtr<CKavSection> added;
        if (target->GetParentSection()) {
            added = commander.AddSection(target, nullptr, dragged, true, true, &fonts);
        } else {
            // Nothing stands beside the root: the copy becomes its last child.
            KavUndoHistory& history = document->GetUndoHistory();
            history.BeginGroup();
            added = commander.AddSubsection(target, nullptr, dragged, false, true, true, true, &fonts);
            history.CommitGroup(kIdsAddSection, nullptr);
            document->OnRefreshViews();
        }
        // Ownership is given up only once the subtree has been inserted. If the insertion fails,
        // the payload keeps it.
        if (added) {
            data.SetOwnsTree(false);
            document->SetModifiedFlag(TRUE);
        }
        return;
    }

    CRect label;
    // Dropped on its own label, the section moves by the half that was hit. With a label from 100
    // to 180 the middle is 140: x = 139 moves it left, x = 140 moves it right.
    if (item && dragged->GetId() == target->GetId() && LabelRect(item, label)) {
        const bool left = point.x < label.left + label.Width() / 2;
        if (left ? commander.MoveSectionLeft(target) : commander.MoveSectionRight(target))
            document->SetModifiedFlag(TRUE);
        return;
    }
    // The loaded section is a separate object, so the one to move is looked up in the document by
    // its id. Nothing happens if it is no longer there.
    CQVRefPtr<CKavSection> moved = document->FindSectionById(dragged->GetId());
    if (!moved)
        return;
    // With a label starting at 100, x from 100 to 112 drops beside the target and 113 drops into
    // it. Without an item under the point the drop always goes into the target.
    const bool beside = item && LabelRect(item, label) && point.x >= label.left && point.x <= label.left + kBesideBand;
    bool asChild = !beside;
    if (!commander.CanMoveSection(moved, target, asChild))
        return;
    CQVRefPtr<CKavSection> placed;
    if (asChild && !target->GetChildren().empty()) {
        // Into the target: after its last child.
        CQVRefPtr<CKavSection> last = target->GetChildren().back();
        // It is already the target's last child, so there is nothing to move.
        if (last == moved)
            return;
        placed = commander.MoveSection(moved, last, false);
    } else {
        // Reached for a drop beside the target, or for a drop into a target that has no children
        // yet.
        placed = commander.MoveSection(moved, target, asChild);
    }
    if (placed)
        document->SetModifiedFlag(TRUE);
}

void CKavView::DropPictures(CPoint point, const CQVDragPayload& payload, bool copy)
{
    CKavDocument* document = GetDocument();
    CKavPicturesData data;
    CQVDataSerializer serializer;
    serializer.FromBlob(payload.pBytes, int(std::min<SIZE_T>(payload.nSize, INT_MAX)));
    if (!serializer.Load(data))
        return;
    HTREEITEM item = nullptr;
    CQVRefPtr<CKavSection> target = DropTargetSection(point, item);
    if (!target)
        return;
    bool changed = false;
    if (!copy) {
        // The payload gives positions but not the section they count in. They are taken as
        // positions in the current section, or in the root when there is none, so the current
        // section must not change before this point.
        CQVRefPtr<CKavSection> source = document->GetCurrentSection();
        if (!source)
            source = document->GetRoot();
        changed = document->GetCommander().MovePictures(target, source, data.GetPositions(), -1);
    } else {
        // A copy uses the pictures carried in the payload instead of the positions, so it does not
        // depend on the source document.
        changed = document->InsertPictures(data.GetPictures(), -1, target, true);
    }
    if (changed)
        document->SetModifiedFlag(TRUE);
}

void CKavView::DropPictureFiles(CPoint point, const CQVDragPayload& payload)
{
    CKavDocument* document = GetDocument();
    CKavFileNamesData data;
    CQVDataSerializer serializer;
    serializer.FromBlob(payload.pBytes, int(std::min<SIZE_T>(payload.nSize, INT_MAX)));
    if (!serializer.Load(data) || data.GetPaths().empty())
        return;
    HTREEITEM item = nullptr;
    CQVRefPtr<CKavSection> target = DropTargetSection(point, item);
    if (!target)
        return;
    document->InsertImageFiles(data.GetPaths(), -1, target, true, true);
    document->SetModifiedFlag(TRUE);
}

// ---- Files and folders from the shell ----

bool CKavView::IsPictureFile(const std::wstring& path)
{
    // Compares the lower-cased extension with the application's picture formats. The file itself
    // is not opened, and a name without an extension is not a picture.
    CQVAbstractApp* app = dynamic_cast<CQVAbstractApp*>(AfxGetApp());
    const std::wstring extension = Lower(GetPathExtension(path));
    return app && !extension.empty() && IsExtensionOfKind(app->GetFormatInfo(), CZYFormatInfo::kPicture, extension);
}

std::vector<std::wstring> CKavView::FolderPictureFiles(const std::wstring& folder)
{
    std::vector<std::wstring> files;
    if (CQVAbstractApp* app = dynamic_cast<CQVAbstractApp*>(AfxGetApp()))
        CollectFilesOfKind(app->GetFormatInfo(), CZYFormatInfo::kPicture, folder, files, false);
    return files;
}

// Walks the folder tree depth first: each subfolder becomes a child section, receives its own
// pictures, and is then searched for further subfolders.
void CKavView::AddSubfolders(const std::wstring& folder, CQVRefPtr<CKavSection> section)
{
    CKavDocument* document = GetDocument();
    SubfolderIterator subfolders;
    subfolders.SetFolder(folder.c_str());
    while (subfolders.Next()) {
        const std::wstring path = subfolders.GetPath().GetString();
        // Inside the dropped folder's section, which its one command adds and removes.
        CQVRefPtr<CKavSection> child = document->GetCommander().AddSubsection(
            section, subfolders.GetName().GetString(), nullptr, false, false, true, false, nullptr);
        // Without a section for this subfolder its whole branch is skipped; the walk goes on with
        // the next one.
        if (!child)
            continue;
        document->InsertImageFiles(FolderPictureFiles(path), -1, child, false, true);
        AddSubfolders(path, child);
    }
}

void CKavView::DropFolder(const std::wstring& folder, CQVRefPtr<CKavSection> target, bool first, bool subfolders)
{
    CKavDocument* document = GetDocument();
    const std::wstring path = WithBackslash(folder);
    CQVRefPtr<CKavSection> section = document->GetCommander().AddSubsection(
        target, FolderName(folder).c_str(), nullptr, false, first, true, true, nullptr);
    if (!section)
        return;
    document->InsertImageFiles(FolderPictureFiles(path), -1, section, false, true);
    // Only the first folder of a drop switches the picture display, so later ones do not change it
    // again.
    if (first)
        document->ShowSectionPictures();
    if (subfolders)
        AddSubfolders(path, section);
    // Comes last, when the section already has its pictures and subsections.
    document->InsertSectionTreeItems(section, first);
}

BOOL CKavView::FilesDropped(CPoint point, const CStringArray& names)
{
    StopDragTimer();
    CKavDocument* document = GetDocument();
    if (!document)
        return TRUE;
    // Shift decides whether subfolders become subsections. It is read once, so one answer holds
    // for all folders of the drop.
    const bool subfolders = KeyHeld(VK_LSHIFT, VK_RSHIFT) || ::GetKeyState(VK_SHIFT) < 0;
    HTREEITEM item = nullptr;
    CQVRefPtr<CKavSection> target = DropTargetSection(point, item);
    ShowDragImage(false);
    SetDropHighlight(nullptr);
    ShowDragImage(true);
    if (!target)
        return TRUE;

    KavUndoHistory& history = document->GetUndoHistory();
    // Everything the loop adds for folders is gathered into one undo step. Loose pictures are only
    // collected here and inserted after the commit, outside this group. The loop has no early
    // return, so the group is always closed.
    history.BeginGroup();
    std::vector<std::wstring> pictures;
    std::vector<std::wstring> documents;
    bool first = true;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        const std::wstring name = names[i].GetString();
        if (IsFolder(name)) {
            DropFolder(name, target, first, subfolders);
            // Cleared by the first folder, not the first name: files listed before it leave the
            // flag set.
            first = false;
            continue;
        }
        // Pictures are tested first, then the two document extensions. A file of neither kind is
        // ignored.
        const std::wstring extension = Lower(GetPathExtension(name));
        if (IsPictureFile(name))
            pictures.push_back(name);
        else if (extension == L"kvd" || extension == L"kvn")
            documents.push_back(name);
    }
    history.CommitGroup(kIdsAddSection, nullptr);
    document->OnRefreshViews();
    if (!pictures.empty())
        document->InsertImageFiles(pictures, -1, target, true, true);
    document->SetModifiedFlag(TRUE);
    // Opened last: a new document window takes the activation.
    for (const std::wstring& path : documents) {
        if (CKavApplication* app = GetApplication())
            app->OpenFile(path.c_str());
        else
            AfxGetApp()->OpenDocumentFile(path.c_str());
    }
    return TRUE;
}

// ---- Text and pictures from other programs ----

BOOL CKavView::TextDropped(CPoint point, const CString& text)
{
    StopDragTimer();
    ShowDragImage(false);
    SetDropHighlight(nullptr);
    ShowDragImage(true);
    CKavDocument* document = GetDocument();
    const std::wstring title = Trimmed(text);
    if (!document || title.empty())
        return TRUE;
    HTREEITEM item = nullptr;
    CQVRefPtr<CKavSection> target = DropTargetSection(point, item);
    if (!target)
        return TRUE;
    CRect label;
    // The root has no parent, so text dropped on it always becomes a subsection. Elsewhere the
    // point must lie in the band at the label's left edge and also between its top and bottom.
    const bool beside = target->GetParentSection() && item && LabelRect(item, label) && point.x >= label.left
                        && point.x <= label.left + kBesideBand && point.y >= label.top && point.y <= label.bottom;
    CKavCommander& commander = document->GetCommander();
    CQVRefPtr<CKavSection> added =
        beside ? commander.AddSection(target, title.c_str(), nullptr, true, true, nullptr)
               : commander.AddSubsection(target, title.c_str(), nullptr, true, true, false, true, nullptr);
    if (added)
        document->SetModifiedFlag(TRUE);
    return TRUE;
}

BOOL CKavView::ImageDropped(COleDataObject* pDataObject, CLIPFORMAT cfFormat, CPoint point)
{
    StopDragTimer();
    CKavDocument* document = GetDocument();
    HTREEITEM item = nullptr;
    CQVRefPtr<CKavSection> target = DropTargetSection(point, item);
    std::string typeName;
    // Up to the byte check below, a failure returns FALSE. Once bytes have arrived the drop counts
    // as handled, and TRUE is returned even if they cannot be decoded.
    if (!document || !target || !pDataObject || !GetClipboardImageTypeName(cfFormat, typeName))
        return FALSE;
    std::vector<BYTE> bytes = DroppedPictureBytes(pDataObject, cfFormat);
    if (bytes.empty())
        return FALSE;
    // The bytes of a bitmap handle were repacked as a DIB, so the reader must be given that type
    // and not the name found for the clipboard format.
    if (cfFormat == CF_BITMAP)
        typeName = "DIB";
    CImageManager& images = GetImageManager();
    RasterImagePtr image;
    if (!ReadImageFromMemory(images.GetLibrary(), bytes.data(), int(bytes.size()), image, typeName.c_str()) || !image)
        return TRUE;
    // The document inserts pictures by file path, so the decoded image is first written to the
    // cache. An id of 0 leaves the path empty, and nothing is inserted.
    const uint32_t id = images.SaveImageToCache(image.get(), kCacheBmp, kCacheQuality);
    const std::wstring path = id ? images.GetImagePath(id) : std::wstring();
    if (!path.empty()) {
        document->InsertImageFiles({path}, -1, target, true, true);
        document->SetModifiedFlag(TRUE);
    }
    return TRUE;
}
