#pragma once
// CKavView: the one view of a document window. Its window is the parent of
// every pane and of the sections tree, so the tree's notifications arrive
// here and become document operations. It starts drags of sections out of
// the tree, judges every drag over the tree, performs the drops through the
// document's commander, and scrolls and expands the tree while a drag rests.

#include "framework/DragDropPane.h"
#include "framework/DragInfo.h"
#include "framework/SplitView.h"
#include "framework/TimerIFace.h"

#include "document/model/RefCounter.h"

#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

class CKavDocFrame;
class CKavDocument;
class CKavDragDropTask;
class CKavPreviewPictures;
class CKavPrintIFace;
class CKavSection;
class CQVIndexDecoder;
class CQVTreeControl;
class ExportImageData;
class ExportTextData;
class KavPageExport;

// The bytes of a picture dropped from another program: the block of a
// global format, or a bitmap handle's pixels as a packed DIB; empty when
// none came.
std::vector<BYTE> DroppedPictureBytes(COleDataObject* pDataObject, CLIPFORMAT cfFormat);

// Marker base of objects the document could notify; the report view takes
// no notifications, the document updates the panes itself.
class CQVNotify {
public:
    virtual ~CQVNotify() = default;
};

class CKavView : public CQVSplitView, public CQVNotify, public CQVDragDropPane {
    DECLARE_DYNCREATE(CKavView)
public:
    static constexpr UINT kDragTimerPeriod = 100;     // ms between ticks
    static constexpr DWORD kDragRestTime = 700;       // ms of rest before scrolling or expanding
    static constexpr int kBesideBand = 12;            // pixels from a label's left edge that drop beside it
    // wParam of the WM_TIMER that a drag timer tick sends.
    static constexpr UINT_PTR kDragTimerEvent = 0x4B44;
    static constexpr wchar_t kFilesEnteredText[] = L"Dragging file(s) has entered to the view";

    CKavView();
    ~CKavView() override;

    CKavDocument* GetDocument() const;
    CKavDocFrame* GetDocFrame();
    // The tree of the frame; null before the frame made it.
    CQVTreeControl* GetTree();
    HWND GetTreeWindow();

    // The item under a point of the tree's client area; into is true when
    // the point lies within the label's left and right edges. Without an
    // item: the root item, into true.
    HTREEITEM HitTestTree(CPoint point, bool& into);
    // Marks the item under the point as the drop target; null clears it.
    void SetDropHighlight(const CPoint* point);
    // The data source of a drag of the section under the point (tree
    // coordinates), or of the selected one; the caller owns it. Null
    // without a document, frame or current section.
    virtual CKavDragDropTask* CreateSectionDataSource(CPoint point);
    // The white label picture of a tree item; the caller owns it.
    HBITMAP CreateItemDragBitmap(HTREEITEM item);
    // The record that goes with a section drag of this view's document.
    CQVDragInfo SectionDragInfo() const;
    // A drag of the section under the point, run to its end.
    void StartSectionDrag(CPoint point);

    // One tick of the drag timer with the cursor's screen position and the
    // tick count; the timer's ticks reach it through WM_TIMER.
    void DragTimerTick(CPoint cursor, DWORD now);
    bool IsDragTimerRunning() const { return m_dragTimerId != 0; }

    // ---- Drop-pane operations (points in the tree's client coordinates) ----
    void BeginDrag(CPoint point) override { StartSectionDrag(point); }
    void SetDragImage(CQVWinSrvrItem* pTask, CWnd* pWnd) override;
    BOOL DataEntered(CPoint point, const CQVDragInfo* pInfo, const CQVDragPayload* pPayload, DWORD dwFlags) override;
    void DataOver(const CQVDragInfo* pInfo, CPoint point) override;
    void DragLeft() override;
    void DataDropped(CPoint point, const CQVDragInfo* pInfo, const CQVDragPayload* pPayload, DWORD dwFlags) override;
    BOOL FilesEntered(CPoint point, const CStringArray& names) override;
    BOOL FilesEnteredNotice(const CStringArray& names) override;
    void FilesOver(const CStringArray& names, CPoint point) override;
    BOOL FilesDropped(CPoint point, const CStringArray& names) override;
    DROPEFFECT ImageEntered(COleDataObject* pDataObject, CLIPFORMAT cfFormat, CPoint point) override;
    DROPEFFECT TextEntered(COleDataObject* pDataObject, CLIPFORMAT cfFormat, CPoint point) override;
    DROPEFFECT ImageOver(COleDataObject* pDataObject, CLIPFORMAT cfFormat, CPoint point) override;
    DROPEFFECT TextOver(COleDataObject* pDataObject, CLIPFORMAT cfFormat, CPoint point) override;
    BOOL TextDropped(CPoint point, const CString& text) override;
    BOOL ImageDropped(COleDataObject* pDataObject, CLIPFORMAT cfFormat, CPoint point) override;

    // The view's key operation: the document's keys.
    bool OnKeyDown(const QVKeyInfo& key) override;
    using CQVSplitView::OnKeyDown;
    void OnDraw(CDC*) override {}

    // ---- Extent and scrolling ----
    // The panes cover the view's window and it draws nothing: it reports a
    // page extent but never scrolls, re-centres or sets scroll bars, which
    // would shift the panes' pixels and the frame's scroll bars.
    static constexpr int kExtentWidth = 1000;
    static constexpr int kExtentHeight = 1500;
    void GetContentSize(CSize& size) override { size = CSize(kExtentWidth, kExtentHeight); }
    void InitScrollBars() override {}
    void UpdateScrollBars() override {}
    void ResetView() override {}
    void ScrollContent(int, int) override {}
    void ScrollLines(bool, int) override {}
    bool ScrollX(int) override { return false; }
    bool ScrollY(int) override { return false; }
    void AutoScroll(int, int) override {}

    // ---- Printing and preview (KavViewPrint.cpp) ----
    // The scale of the document's print interface, then the page.
    void PrintPage(IQVGraphics& graphics, int nPage) override;
    // Draws laid-out page nPage (1-based) into the device rectangle page.
    virtual void DrawPage(IQVGraphics& graphics, const CRect& page, int nPage);
    // The objects of one laid-out page, in its order, for the device of the print interface.
    void DrawLaidOutPage(IQVGraphics& graphics, const CRect& page, const KavPageExport& laidOut,
                         const CKavPrintIFace& printIFace);
    // The preview's pictures go with it.
    void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView) override;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    // Both only when the report has pages for the printer.
    afx_msg void OnFilePrint();
    afx_msg void OnFilePrintPreview();
    DECLARE_MESSAGE_MAP()

private:
    // Its ticks arrive on the timer thread and are sent to the view.
    class CDragTimer : public CQVTimerIFace {
    public:
        explicit CDragTimer(CKavView& view) : m_view(view) {}
        void OnTimer(UINT nTimerID) override;

    private:
        CKavView& m_view;  // not owned: the view holds the timer
    };

    void StartDragTimer();
    void StopDragTimer();
    // The section of the item under the point, else the root.
    CQVRefPtr<CKavSection> DropTargetSection(CPoint point, HTREEITEM& item);
    // The item's label rectangle; false without one.
    bool LabelRect(HTREEITEM item, CRect& rect);
    void DropSection(CPoint point, const CQVDragPayload& payload, bool copy);
    void DropPictures(CPoint point, const CQVDragPayload& payload, bool copy);
    void DropPictureFiles(CPoint point, const CQVDragPayload& payload);
    // A dropped folder as the target's last child, with its pictures and,
    // with subfolders, its subfolders as subsections.
    void DropFolder(const std::wstring& folder, CQVRefPtr<CKavSection> target, bool first, bool subfolders);
    void AddSubfolders(const std::wstring& folder, CQVRefPtr<CKavSection> section);
    bool IsPictureFile(const std::wstring& path);
    std::vector<std::wstring> FolderPictureFiles(const std::wstring& folder);
    void ShowDragImage(bool show);
    void DrawTextFrame(IQVGraphics& graphics, const CRect& page, const ExportTextData& frame,
                       const CQVIndexDecoder* fonts, double dpi);
    void DrawPicture(IQVGraphics& graphics, const CRect& page, const ExportImageData& picture,
                     const CKavPrintIFace& printIFace, const CQVIndexDecoder* fonts, double dpi);

    CKavDocFrame* m_frame = nullptr;   // not owned; found on first use
    CPoint m_lastCursor{0, 0};
    DWORD m_lastMoveTime = 0;
    UINT m_dragTimerId = 0;
    CDragTimer m_dragTimer{*this};
    // The pictures of the preview's pages as they show; made by the first
    // preview page, dropped when the preview ends.
    std::unique_ptr<CKavPreviewPictures> m_previewPictures;
};
