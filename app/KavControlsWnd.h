#pragma once
// CKavControlsWnd: the pictures pane of a document window. It shows the
// current section's pictures as a thumbnail list or one at a time as a large
// preview with its title under it, and carries the buttons that act on the
// selected pictures through the document. Thumbnails arrive from loading
// threads (CKavPicThreadWin) by posted messages, so refilling never decodes
// on the interface thread. It starts drags of the selected pictures and
// takes drops of pictures, picture files, folders and images.

#include "app/KavThemedButton.h"
#include "app/KavView.h"

#include "base/images/RasterImage.h"
#include "base/win/WinThreadOwner.h"
#include "framework/DragDropPane.h"
#include "framework/SplitLayout.h"
#include "framework/TimerIFace.h"
#include "framework/controls/ControlsWnd.h"
#include "framework/controls/BitmapControl.h"
#include "framework/controls/ButtonControls.h"
#include "framework/controls/EditControls.h"
#include "framework/controls/ListImagesView.h"

#include "reportdoc/KavDocumentLinks.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

class CKavDocFrame;
class CKavDocument;
class CKavDragDropTask;
class CQVFocusManager;
class CKavPicture;
class CKavReadyThumbnails;
class CKavSection;
class ThumbnailBatch;

class CKavControlsWnd : public CQVControlsWnd,
                        public CQVSplitItem,
                        public CQVNotify,
                        public CQVDragDropPane,
                        public CQVTimerIFace,
                        public CQVWinThreadOwner,
                        public IKavPicturesPane {
public:
    using PictureList = std::vector<CQVRefPtr<CKavPicture>>;
    using Positions = std::vector<int32_t>;

    static constexpr int kThumbnailSide = 124;
    static constexpr int kRowHeight = 36;          // the bottom row and the title row above it
    static constexpr int kRowOffset = 30;          // the bottom row's top, from the pane's bottom
    static constexpr UINT kDragTimerPeriod = 60;   // ms between ticks
    static constexpr DWORD kDragRestTime = 700;    // ms of rest before scrolling
    static constexpr int kScrollBand = 30;         // pixels at the list's top and bottom
    static constexpr int kScrollStep = 15;
    // wParam of the WM_TIMER that a drag timer tick sends.
    static constexpr UINT_PTR kDragTimerEvent = 0x4B50;

    CKavControlsWnd();
    // Stops the loading threads and the drag timer before anything else goes.
    ~CKavControlsWnd() override;

    // The pane from its dialog, as a child of parent at rect, linked to frame.
    bool CreateControlsWnd(UINT templateId, UINT childId, const RECT& rect, CWnd* parent, DWORD style,
                           DWORD exStyle, CKavDocFrame* frame);
    void InitControls();
    // Reported when the pane or its title edit takes the focus; the list
    // and the preview report it too.
    void SetFocusManager(CQVFocusManager* manager, int focusIndex);
    int GetFocusIndex() const { return m_focusIndex; }

    // ---- What the document calls ----
    bool IsThumbnailMode() override { return m_thumbnailMode; }
    int32_t GetCurrentPictureIndex() override;
    bool HasCurrentPicture();
    bool GetSelectedPictureIndices(std::vector<int32_t>& indices) override;
    void SelectPicture(int index, const std::wstring& text, bool rename);
    void SelectPictures(const Positions& indices);
    void SelectAllPictures() override;
    bool CanSelectAllPictures() override;
    bool RenameCurrentPicture() override;
    bool IsEditingPictureTitle() override;
    bool IsPictureTitleModified() override;
    void EndPictureTitleEdit(bool cancel);
    bool Cut() override;
    bool Copy() override;
    bool Paste() override;
    bool DeleteSelection() override;
    bool CanCut() override;
    bool CanCopy() override;
    bool CanPaste() override;
    bool CanDelete() override;
    void ShowSectionPictures(const PictureList& pictures);
    // positions null: the last count pictures were appended.
    void LoadPictureThumbnails(const PictureList& pictures, const Positions* positions, int count);
    void RefreshPictureThumbnails(const PictureList& pictures, const Positions& positions);
    void RefreshDefaultGrayscalePictures(const PictureList& pictures);
    void ShowPreview() override;
    void ShowThumbnails() override;
    void ToggleViewMode() override;
    void GoToFirstPicture() override;
    void GoToPreviousPicture() override;
    void GoToNextPicture() override;
    void GoToLastPicture() override;
    void ShowPictureInfo() override;
    void UpdatePaneControls();
    virtual void SetPictureTitle(int index, const std::wstring& text);
    // Commits (true) or reloads the title edit.
    void SyncPictureTitle(bool commit);

    // ---- Button handlers ----
    void OnAddImage();
    void OnRemoveImage();
    void OnRotateLeft();
    void OnRotateRight();
    void OnShowInReport();
    void OnUseDescription();
    void OnConvertToGrayscale();
    void OnTurnToNewPage();
    void OnGenerateReport();
    void OnTitleEditKillFocus();

    // ---- Pictures ----
    // A rotated and, when it is grayscale, gray copy of image for picture;
    // null when neither applies (the caller uses image as it is).
    RasterImagePtr MakeAdjustedImage(const RasterImage* image, const CKavPicture& picture);
    // "IMAGE_ITEM_LOADED__REPL_IMG": the thumbnail of imageId can be taken. Answers 1.
    LRESULT OnImageItemLoaded(WPARAM imageId, LPARAM wasCached);
    // The list items of each image id, with their data objects.
    using ItemsOfImage = std::unordered_map<uint32_t, std::vector<std::pair<int, const CQVDBItemUserData*>>>;
    const ItemsOfImage& GetItemsOfImage();
    void ShowPicture(int index, bool skipIfCurrent);

    // ---- Drags ----
    // The data source of the selected pictures; the caller owns it. Null when none.
    CKavDragDropTask* MakePicturesDataSource();
    // The drag picture of the selected thumbnails; the caller owns it.
    HBITMAP CreateDragImage();
    void StartPicturesDrag(CPoint point);
    // One drag timer tick with the cursor's screen position and the tick count.
    void DragTimerTick(CPoint cursor, DWORD now);
    bool IsDragTimerRunning() const { return m_dragTimerId != 0; }

    BOOL CanStartDrag() override { return TRUE; }
    void BeginDrag(CPoint point) override { StartPicturesDrag(point); }
    void SetDragImage(CQVWinSrvrItem* pTask, CWnd* pWnd) override;
    BOOL DataEntered(CPoint point, const CQVDragInfo* pInfo, const CQVDragPayload* pPayload, DWORD dwFlags) override;
    void DataOver(const CQVDragInfo* pInfo, CPoint point) override;
    void DragLeft() override;
    void DataDropped(CPoint point, const CQVDragInfo* pInfo, const CQVDragPayload* pPayload, DWORD dwFlags) override;
    BOOL FilesEntered(CPoint point, const CStringArray& names) override;
    BOOL FilesEnteredNotice(const CStringArray& names) override;
    BOOL FilesDropped(CPoint point, const CStringArray& names) override;
    DROPEFFECT ImageEntered(COleDataObject* pDataObject, CLIPFORMAT cfFormat, CPoint point) override;
    DROPEFFECT ImageOver(COleDataObject* pDataObject, CLIPFORMAT cfFormat, CPoint point) override;
    BOOL ImageDropped(COleDataObject* pDataObject, CLIPFORMAT cfFormat, CPoint point) override;
    DROPEFFECT TextEntered(COleDataObject*, CLIPFORMAT, CPoint) override { return DROPEFFECT_NONE; }
    DROPEFFECT TextOver(COleDataObject*, CLIPFORMAT, CPoint) override { return DROPEFFECT_NONE; }
    BOOL TextDropped(CPoint, const CString&) override { return FALSE; }
    // Imports the pictures of files and folders at the list's insertion
    // position; subfolders takes in their whole subtrees.
    void DropFileNames(CPoint point, const std::vector<std::wstring>& names, bool subfolders);
    // A decoded picture from another program, written to the image cache and inserted.
    bool DropPictureBytes(const std::vector<BYTE>& bytes, const char* typeName, CPoint point);

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // For checks.
    CQVListImagesView& GetList() { return m_list; }
    CQVEditControl& GetTitleEdit() { return m_titleEdit; }
    CQVBitmapControl& GetPreview() { return m_preview; }
    CKavThemedButton* GetThemedButton(UINT id);
    CKavButtonTheme& GetButtonTheme() { return m_buttonTheme; }
    int GetCurrentIndex() const { return m_current; }
    CKavDocFrame* GetFrame() const { return m_frame; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnTimer(UINT nTimerID) override;

private:
    using CKavPaneBase = CQVControlsWnd;

    CKavDocument* Document() const;
    CQVRefPtr<CKavSection> CurrentSection() const;
    // The current section's pictures; empty without one.
    PictureList SectionPictures() const;
    CQVRefPtr<CKavPicture> PictureAt(int index) const;
    bool IsListIndex(int index) const { return index >= 0 && index < m_list.GetItemCount(); }
    bool DocumentGrayscale() const;
    // SelectPictures, focusing the pane only when asked.
    void SelectIndices(const Positions& indices, bool focus);
    // Starts a loading thread for the pictures, the ones in view first;
    // false when none could start. The thread that follows the view is the
    // one that the scrolled list tells what came into view.
    bool StartLoadingThread(const PictureList& pictures, bool followsView = true);
    // The image ids of the thumbnails in the list's window, in list order.
    std::vector<uint32_t> IdsInView();
    // The latest loading thread takes up the thumbnails in view first.
    void LoadInViewFirst();
    // The item's thumbnail from the cache, adjusted for picture, set and
    // repainted; false when the cache does not hold it (nothing is decoded
    // here, nor waited for).
    bool PutThumbnail(int index, uint32_t imageId, const CKavPicture* picture);
    // Has a loading thread bring the pictures whose thumbnails were not cached.
    void LoadMissingThumbnails(const PictureList& missing);
    void ShowPreviewImage(const CKavPicture* picture);
    void UpdateNavigationButtons();
    void LayoutControls(int width, int height);
    // The handler of a picture button: the document's own command.
    void RunDocumentCommand(UINT commandId);
    bool InsertionIndex(CPoint point, int32_t& index);
    void StartDragTimer();
    void StopDragTimer();
    void ShowDragImage(bool show);
    bool KeyHeld(int left, int right) const;
    // Text operations go to the open label edit (thumbnails) or the focused title edit (preview).
    HWND TitleTarget() const;
    bool TitleEditHasFocus() const;

    struct ButtonEntry;
    static const ButtonEntry kButtons[];

    CKavButtonTheme m_buttonTheme;
    std::array<CKavThemedButton, 15> m_themedButtons;
    std::array<CQVButtonControl, 13> m_buttonControls;
    CQVEditControl m_titleEdit;
    CQVListImagesView m_list;
    CQVBitmapControl m_preview;
    CKavDocFrame* m_frame = nullptr;          // not owned
    CQVFocusManager* m_focusManager = nullptr;  // not owned: the frame
    int m_focusIndex = 0;
    int m_current = -1;
    bool m_thumbnailMode = true;
    bool m_updateGuard = true;
    bool m_selectionNotices = true;
    UINT m_dragTimerId = 0;
    std::shared_ptr<ThumbnailBatch> m_loading;   // the latest loading thread's
    std::set<uint32_t> m_loadedAgain;           // evicted before they were shown, asked once more
    // The list items of each image id with their data objects, made from
    // the list when needed; whatever fills or inserts items drops it.
    ItemsOfImage m_itemsOfImage;
    bool m_itemsOfImageValid = false;
    // Thumbnails the loading threads made ready at the list's size.
    std::shared_ptr<CKavReadyThumbnails> m_ready;
    // Loaded-thumbnail messages the loading threads posted and the pane has
    // not taken yet.
    std::shared_ptr<std::atomic<int>> m_postedLoads = std::make_shared<std::atomic<int>>(0);
    // Image ids whose squares an earlier message took in ahead of their own
    // message, with the number of such messages still to come.
    std::unordered_map<uint32_t, int> m_handledAhead;
    CPoint m_lastCursor{0, 0};
    DWORD m_lastMoveTime = 0;
};
