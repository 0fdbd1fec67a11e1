#pragma once
// One page of a stack bar: a toolbar that lays its buttons out in one centred
// column of large images with their labels underneath, scrolls the column
// with two small arrow buttons, and can tile a background picture. Its
// buttons are stack buttons, toolbar buttons drawn in that large form.

#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/commandbars/ZYSPToolBarImages.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"
#include "toolkit/controls/ZYSPButton.h"

class CZYSPStackBarPane;

class CZYSPStackButton : public CZYSPToolbarButton {
    DECLARE_SERIAL(CZYSPStackButton)
public:
    CZYSPStackButton() = default;
    CZYSPStackButton(UINT id, int image, LPCWSTR text = nullptr);

    // Only a stack page takes a stack button.
    BOOL CanBeDropped(CZYSPToolBar* toolbar) override;
    void OnChangeParentWnd(CWnd* parent) override;
    // The index is the page strip's; no command image is recorded.
    void SetImage(int image) override;
    // Always the upright form: the label wraps under the image.
    CSize OnCalculateSize(CDC* dc, const CSize& cellSize, BOOL horizontal) override;
    void OnDraw(CDC* dc, const CRect& rect, CZYSPToolBarImages* images, BOOL horizontal = TRUE,
                BOOL customizeMode = FALSE, BOOL highlighted = FALSE, BOOL drawBorder = TRUE,
                BOOL grayDisabled = TRUE) override;

    CZYSPStackBarPane* GetPage() const { return m_pPage; }
    BOOL IsLabelCentred() const { return m_bCentreLabel; }

    int m_nMinWidth = 0;    // given by the page before each measuring
    int m_nMinHeight = 0;

private:
    CZYSPStackBarPane* m_pPage = nullptr;   // not owned
    BOOL m_bCentreLabel = TRUE;
};

class CZYSPStackBarPane : public CZYSPToolBar {
    DECLARE_SERIAL(CZYSPStackBarPane)
public:
    CZYSPStackBarPane();
    ~CZYSPStackBarPane() override;

    virtual BOOL Create(CWnd* parent, DWORD style, UINT id, DWORD controlBarStyle);
    using CZYSPToolBar::Create;

    // ---- Overrides ----
    DWORD GetCurrentAlignment() const override { return m_dwStyle & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT); }
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    void DoPaint(CDC* dc) override;
    void AdjustLocations() override;
    void RemoveAllButtons() override;
    BOOL CanBeReset() const override { return !m_OrigButtons.IsEmpty(); }
    BOOL RestoreOriginalState() override;
    BOOL MergeOriginalItems(CObList& stored) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // Only stack buttons come onto a page.
    CZYSPToolbarButton* CreateDroppedButton(COleDataObject* dataObject) override;
    // A stack button over a scroll arrow scrolls the page instead of dropping.
    DROPEFFECT OnDragOver(COleDataObject* dataObject, DWORD keyState, CPoint point) override;
    // The appearance commands do not apply to a page's buttons.
    void PrepareButtonContextMenu(CZYSPToolbarButton* button, CMenu* menu) override;
    // TRUE over a stack bar of the frame, which the page then docks into;
    // dockBar stays null, as a stack bar is no dock bar.
    BOOL CheckDockStateChange(int sensitivity, CZYSPDockBar*& dockBar) override;
    // Dragged by the mouse, the page floats only once the cursor has left
    // its place; the stack bar it leaves is remembered.
    BOOL OnBeforeFloat(CRect& rect, int method) override;
    // Into the stack bar under the cursor (1), or back into the one it left
    // (2), as its new last, active page.
    BOOL DoDock(CZYSPDockBar* dockBar, LPCRECT param, int method) override;

    // ---- The page's own ----
    // Fills rect with the background colour, or tiles the picture over it
    // from its top-left corner.
    virtual void OnEraseWorkArea(CDC* dc, const CRect& rect);
    // A bitmap resource of the toolkit's resource module; 0 removes it.
    void SetBackImage(UINT resourceId);
    UINT GetBackImage() const { return m_uiBackImageId; }
    BOOL HasBackImage() const { return m_bHasBackImage; }
    void ScrollUp();
    void ScrollDown();
    int GetFirstVisibleButton() const { return m_iFirstVisibleButton; }
    int GetScrollOffset() const { return m_iScrollOffset; }
    BOOL CanScrollDown() const { return m_bCanScrollDown; }
    CZYSPButton& GetScrollUpButton() { return m_wndScrollUp; }
    CZYSPButton& GetScrollDownButton() { return m_wndScrollDown; }
    CWnd* GetSourceBar() const { return m_pSourceBar; }

    // The strip of the pages' button images and the least button size, for
    // every page; nothing fills them in this program.
    static CZYSPToolBarImages& PageImages();
    static CSize s_sizeMinButton;

    COLORREF m_clrText = static_cast<COLORREF>(-1);   // -1: the look's
    COLORREF m_clrTransparent = RGB(255, 0, 255);
    COLORREF m_clrBack = 0;                           // without a picture
    int m_nButtonSpacing = 0;                         // between buttons and above the first

protected:
    afx_msg int OnCreate(LPCREATESTRUCT createStruct);
    afx_msg void OnSysColorChange();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnTimer(UINT_PTR id);

    static constexpr UINT_PTR kScrollUpTimer = 1;
    static constexpr UINT_PTR kScrollDownTimer = 2;

    int m_nReserved = -1;
    CZYSPToolBarImages m_BackImage;
    UINT m_uiBackImageId = 0;
    CZYSPButton m_wndScrollUp;
    CZYSPButton m_wndScrollDown;
    int m_iScrollOffset = 0;
    int m_iFirstVisibleButton = 0;
    BOOL m_bCanScrollDown = FALSE;
    BOOL m_bHasBackImage = FALSE;
    CWnd* m_pSourceBar = nullptr;   // the stack bar the page was dragged out of; not owned
    CWnd* m_pTargetBar = nullptr;   // the stack bar last found under the cursor; not owned

    DECLARE_MESSAGE_MAP()
};
