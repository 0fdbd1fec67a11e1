#pragma once
// The two ends of a customise drag of a toolbar button: the drop target that
// every toolbar registers for its window, which lets only a button payload
// through while the bars are customised, and the one drop source of every
// such drag, which shows the toolkit's move, copy and delete cursors.

#include "classlib/OleDropSource.h"
#include "classlib/OleDropTarget.h"

class CZYSPToolBar;

class CZYSPToolbarDropTarget : public COleDropTarget {
public:
    // FALSE when the window cannot be registered (OLE not initialised).
    BOOL Register(CZYSPToolBar* toolbar);
    CZYSPToolBar* GetToolBar() const { return m_pOwner; }

    DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* dataObject, DWORD keyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* dataObject, DWORD keyState, CPoint point) override;
    DROPEFFECT OnDropEx(CWnd* wnd, COleDataObject* dataObject, DROPEFFECT dropDefault, DROPEFFECT dropList,
                        CPoint point) override;
    void OnDragLeave(CWnd* wnd) override;

    // Customisation runs and the data offers this process's button format.
    static BOOL IsAcceptable(COleDataObject* dataObject);

private:
    CZYSPToolBar* m_pOwner = nullptr;   // not owned
};

class CZYSPToolbarDropSource : public COleDropSource {
public:
    CZYSPToolbarDropSource();
    ~CZYSPToolbarDropSource() override;
    CZYSPToolbarDropSource(const CZYSPToolbarDropSource&) = delete;
    CZYSPToolbarDropSource& operator=(const CZYSPToolbarDropSource&) = delete;

    BOOL OnBeginDrag(CWnd* wnd) override;
    SCODE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
    SCODE GiveFeedback(DROPEFFECT effect) override;

    // Loads the three cursors once; FALSE when one is missing.
    BOOL LoadCursors();
    HCURSOR GetDeleteCursor() const { return m_hcurDelete; }
    HCURSOR GetMoveCursor() const { return m_hcurMove; }
    HCURSOR GetCopyCursor() const { return m_hcurCopy; }

    BOOL m_bDragBegan = FALSE;        // the pointer left the start area
    BOOL m_bEscapePressed = FALSE;    // of the last query: Esc cancelled the drag
    BOOL m_bOutsideToolbars = FALSE;  // the pointer is over no toolbar
    BOOL m_bQueried = FALSE;          // OLE ran the drag loop (it asked to go on)

private:
    HCURSOR m_hcurDelete = nullptr;
    HCURSOR m_hcurMove = nullptr;
    HCURSOR m_hcurCopy = nullptr;
};
