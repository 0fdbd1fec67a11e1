#pragma once
// CQVDragDropPane: the mix-in that makes a pane window an OLE drop target.
// What is dragged over it is sorted by clipboard format (application data,
// files, images, text) into one operation per kind, which the pane
// overrides or leaves to its drop delegate.

#include "framework/DroppedData.h"
#include "framework/WinDropTarget.h"

#include "classlib/Geometry.h"

class CQVWinSrvrItem;
class CWnd;

class CQVDragDropPane {
public:
    CQVDragDropPane() = default;
    virtual ~CQVDragDropPane();     // revokes the drop target
    CQVDragDropPane(const CQVDragDropPane&) = delete;
    CQVDragDropPane& operator=(const CQVDragDropPane&) = delete;

    // Passed on to the drag handler; nothing without one.
    virtual void BeginDrag(CPoint point);
    // Makes pWnd a drop target of this pane; FALSE for null or a window
    // that cannot be registered.
    virtual BOOL RegisterDropTarget(CWnd* pWnd);
    virtual void RevokeDropTarget();
    // Registers pWnd, or revokes it, as a control's drop-target switch does;
    // nothing for a window not made yet.
    void EnableDropTarget(CWnd* pWnd, bool enable);
    virtual BOOL CanStartDrag() { return FALSE; }
    // A pane gives the drag task its drag image here.
    virtual void SetDragImage(CQVWinSrvrItem* /*pTask*/, CWnd* /*pWnd*/) {}

    // The operations below go to the drop delegate when one is set and the
    // same group of operations is not already running on this pane (so that
    // panes that delegate to each other never recurse); otherwise they do
    // nothing and answer FALSE or 0. Points are in the window's client
    // coordinates.
    virtual BOOL DataEntered(CPoint point, const CQVDragInfo* pInfo, const CQVDragPayload* pPayload, DWORD dwFlags);
    // pInfo null: a drag that is not application data.
    virtual void DataOver(const CQVDragInfo* pInfo, CPoint point);
    virtual void DragLeft();
    // pInfo and pPayload null: a drop of data no other operation takes.
    virtual void DataDropped(CPoint point, const CQVDragInfo* pInfo, const CQVDragPayload* pPayload, DWORD dwFlags);
    virtual BOOL FilesEntered(CPoint point, const CStringArray& names);
    virtual BOOL FilesEnteredNotice(const CStringArray& names);
    virtual void FilesOver(const CStringArray& names, CPoint point);
    virtual BOOL FilesDropped(CPoint point, const CStringArray& names);
    virtual BOOL TextDropped(CPoint point, const CString& text);
    virtual BOOL ImageDropped(COleDataObject* pDataObject, CLIPFORMAT cfFormat, CPoint point);
    // Reads the text of a CF_UNICODETEXT or CF_TEXT drop and hands a
    // non-empty one to TextDropped; FALSE otherwise.
    virtual BOOL DropTextData(COleDataObject* pDataObject, CLIPFORMAT cfFormat, CPoint point);
    virtual DROPEFFECT ImageEntered(COleDataObject* pDataObject, CLIPFORMAT cfFormat, CPoint point);
    virtual DROPEFFECT TextEntered(COleDataObject* pDataObject, CLIPFORMAT cfFormat, CPoint point);
    virtual DROPEFFECT ImageOver(COleDataObject* pDataObject, CLIPFORMAT cfFormat, CPoint point);
    virtual DROPEFFECT TextOver(COleDataObject* pDataObject, CLIPFORMAT cfFormat, CPoint point);

    // Neither is owned; each must outlive its use here or be cleared.
    virtual void SetDropDelegate(CQVDragDropPane* pPane) { m_pDropDelegate = pPane; }
    virtual void SetDragHandler(CQVDragDropPane* pPane) { m_pDragHandler = pPane; }

    // The drop target's callbacks, sorted by format.
    virtual DROPEFFECT OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual void OnDragLeave();
    virtual DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    // Always TRUE.
    virtual BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
    // No scrolling effect.
    virtual DROPEFFECT OnDragScroll(DWORD /*dwKeyState*/, CPoint /*point*/) { return DROPEFFECT_NONE; }

    // The effect DataEntered decided for the current application drag.
    DROPEFFECT GetDropEffect() const { return m_dropEffect; }

    static CLIPFORMAT FirstImageFormat(COleDataObject* pDataObject);
    static CLIPFORMAT FirstTextFormat(COleDataObject* pDataObject);

protected:
    DROPEFFECT m_dropEffect = DROPEFFECT_NONE;
    CQVWinDropTarget m_dropTarget;

private:
    template <class Call>
    auto Delegate(bool& bRunning, Call call) -> decltype(call(*this));

    CQVDragDropPane* m_pDropDelegate = nullptr;     // not owned
    CQVDragDropPane* m_pDragHandler = nullptr;      // not owned
    bool m_bBeginningDrag = false;
    bool m_bDelegatingData = false;     // data, image and text operations
    bool m_bDelegatingFiles = false;    // the four file operations
};
