#pragma once
// One item of a toolkit toolbar, menu bar or popup menu: a command id with an
// image index, an optional label and the class library's TBBS_* state bits.
// It is not a window: its bar lays it out, asks it to measure and draw
// itself, and stores it. Every special item derives from it, and its archive
// record is the per-button record of every stored bar and of clipboard and
// drag payloads.

#include "classlib/BarStyles.h"
#include "classlib/DC.h"
#include "classlib/Geometry.h"
#include "classlib/Object.h"
#include "classlib/String.h"

#include <commctrl.h>

class CMenu;
class CWnd;
class COleDataObject;
class COleDataSource;
class CZYSPToolBar;
class CZYSPToolBarImages;

class CZYSPToolbarButton : public CObject {
    DECLARE_SERIAL(CZYSPToolbarButton)
public:
    CZYSPToolbarButton();
    // Locked buttons never register their images with the command manager;
    // the others take the command manager's image when image is -1 and
    // record theirs otherwise.
    CZYSPToolbarButton(UINT id, int image, LPCWSTR text = nullptr, BOOL userImage = FALSE, BOOL locked = FALSE);
    ~CZYSPToolbarButton() override;
    CZYSPToolbarButton(const CZYSPToolbarButton&) = delete;
    CZYSPToolbarButton& operator=(const CZYSPToolbarButton&) = delete;

    // Command id, style, image, text, user-image, from-list, show-text and
    // show-image; loading then sets the image through SetImage. A short
    // archive raises the class library's archive exception.
    void Serialize(CArchive& ar) override;

    // ---- Virtual operations, in their order ----
    virtual BOOL CanBeDropped(CZYSPToolBar* toolbar);
    // Never carries the from-list flag.
    virtual void CopyFrom(const CZYSPToolbarButton& source);
    virtual void OnDraw(CDC* dc, const CRect& rect, CZYSPToolBarImages* images, BOOL horizontal = TRUE,
                        BOOL customizeMode = FALSE, BOOL highlighted = FALSE, BOOL drawBorder = TRUE,
                        BOOL grayDisabled = TRUE);
    virtual CSize OnCalculateSize(CDC* dc, const CSize& defaultSize, BOOL horizontal);
    // TRUE: the button handled the press itself.
    virtual BOOL OnClick(CWnd* bar, BOOL delay = TRUE);
    // TRUE suppresses the command that the release would send.
    virtual BOOL OnClickUp();
    virtual void OnChangeParentWnd(CWnd* parent);
    // menuButton: the menu item made from this button; takes the tooltip
    // part of the command's string when this button has no text.
    virtual BOOL ExportToMenuButton(CZYSPToolbarButton& menuButton) const;
    virtual void OnMove() {}
    virtual void OnSize(int /*width*/) {}
    // The button's own window; null for a plain button.
    virtual HWND GetHwnd() { return nullptr; }
    virtual BOOL CanBeStretched() const { return FALSE; }
    virtual BOOL NotifyCommand(int /*notifyCode*/) { return FALSE; }
    virtual void OnAddToCustomizePage() {}
    virtual HBRUSH OnCtlColor(CDC* /*dc*/, UINT /*controlType*/) { return nullptr; }
    virtual void OnDblClk(CWnd* /*bar*/) {}
    virtual BOOL CanBeStored() const { return TRUE; }
    virtual BOOL HaveHotBorder() const { return TRUE; }
    virtual void OnCancelMode() {}
    virtual BOOL IsEditable() const;
    virtual BOOL OnContextHelp(CWnd* /*bar*/) { return FALSE; }
    virtual BOOL OnCustomizeMenu(CMenu* /*menu*/) { return FALSE; }
    // Returns the width used.
    virtual int OnDrawOnCustomizeList(CDC* dc, const CRect& rect, BOOL selected);
    virtual BOOL IsDroppedDown() const { return FALSE; }
    virtual BOOL OnBeforeDrag() const { return TRUE; }
    virtual BOOL OnToolHitTest(const CWnd* bar, TOOLINFOW* info);
    virtual void OnAltDropped() {}
    virtual void OnShow(BOOL /*show*/) {}
    virtual CRect GetInvalidateRect() const { return m_rect; }
    virtual void SetStyle(UINT style) { m_nStyle = style; }
    virtual void ResetImageToDefault();
    virtual BOOL CompareWith(const CZYSPToolbarButton& other) const { return m_nID == other.m_nID; }
    virtual void EnableControl(BOOL enable = TRUE);
    virtual BOOL IsControlVisible();
    virtual BOOL IsOwnerOf(HWND window);
    virtual BOOL HasFocus();
    virtual void SetImage(int image);
    virtual void SetRadio() {}
    virtual BOOL IsExtraSize() const { return m_bExtraSize; }

    // ---- Plain operations ----
    // The user or the standard image, by the user-image flag.
    int GetImage() const { return m_bUserButton ? m_iUserImage : m_iImage; }
    BOOL HasImage() const { return GetImage() >= 0; }
    BOOL IsSeparator() const { return (m_nStyle & TBBS_SEPARATOR) != 0; }
    const CRect& Rect() const { return m_rect; }
    // Calls OnMove when the rectangle changes.
    void SetRect(const CRect& rect);
    void FillInterior(CDC* dc, const CRect& rect, BOOL highlighted);
    // The label without mnemonics: "&&" becomes "&", a lone "&" goes.
    CString LabelWithoutMnemonics() const;

    // FALSE when the payload could not be written (the drag does not start);
    // TRUE without offering anything for a button that cannot be stored.
    BOOL PutOnDataSource(COleDataSource* source);
    // A new button of the class the payload names, or null: no payload, a
    // class that is not a toolbar button, a damaged, truncated or oversized
    // payload. Nothing created is left behind on failure.
    static CZYSPToolbarButton* CreateFromDataObject(COleDataObject* dataObject);
    // "ZYSToolbarButton%lx" with the process id: two running instances
    // never exchange buttons. Registered on first use.
    static CLIPFORMAT GetClipboardFormat();

    // Standard images are recorded with the command manager only while this
    // is on (the workspace turns it off while it loads stored toolbars).
    static void EnableStandardImageRegistration(BOOL enable) { s_registerStandardImages = enable; }
    static BOOL IsStandardImageRegistrationEnabled() { return s_registerStandardImages; }

    BOOL m_bUserButton = FALSE;          // the image is an index of the user strip
    UINT m_nID = 0;                      // 0 for a separator
    UINT m_nStyle = 0;                   // TBBS_* bits
    CString m_strText;                   // "&" mnemonics; in menus a tab before the shortcut
    BOOL m_bText = FALSE;                // draw the label
    BOOL m_bImage = TRUE;                // draw the image
    BOOL m_bWrap = FALSE;                // the bar ends a row after this button
    BOOL m_bWholeText = TRUE;            // the label fits its menu column
    BOOL m_bTextBelow = FALSE;           // the label under the image
    CString m_strTextCustom;             // the label of customise command lists
    BOOL m_bDragFromCollection = FALSE;  // a payload dragged from a customise command list
    int m_iImage = -1;                   // standard strip index; a separator's width
    int m_iUserImage = -1;               // user strip index
    BOOL m_bLocked = FALSE;              // belongs to a locked bar
    BOOL m_bHidden = FALSE;              // the bar found no place for it
    int m_nLabelWidth = 0;               // text below: measured width + 6
    int m_nLabelHeight = 0;              // text below: measured height
    BOOL m_bDisableFill = FALSE;         // a derived class paints the face itself
    BOOL m_bExtraSize = FALSE;           // the bar adds the look's extra size
    BOOL m_bHorz = TRUE;                 // orientation of the last OnDraw

protected:
    CRect m_rect;                        // in the bar's client area

private:
    BOOL IsTextBelowOn(BOOL horizontal) const { return m_bTextBelow && horizontal; }
    void StoreImage(int image);

    static BOOL s_registerStandardImages;
};

// The tooltip part of a command's string resource: what follows its first
// new-line character. FALSE when the string is missing or has none.
BOOL ZYSPCommandTooltipText(UINT id, CString& text);
