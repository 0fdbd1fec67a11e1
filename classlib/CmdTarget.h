#pragma once
// CCmdTarget: the root of every object that takes messages and commands
// through a message map. CCmdUI: the state of one user-interface item during
// update routing. CWaitCursor: the hourglass for the length of a scope.

#include "classlib/MessageMap.h"
#include "classlib/Object.h"

#include <unknwn.h>

class CMenu;
class CWnd;

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;

    // Looks nID up in the maps from this class to CCmdTarget. nCode is
    // CN_COMMAND, CN_UPDATE_COMMAND_UI, a control notification code, or
    // MAKELONG(code, WM_NOTIFY or a reflected message). With pHandlerInfo only
    // reports whether a handler exists. Derived classes chain other targets.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

    // The reference count of an object that hands out COM interfaces (data
    // sources, drop targets and sources). It starts at 1, the creator's
    // reference; the release that brings it to 0 calls OnFinalRelease, which
    // deletes the object.
    DWORD InternalAddRef() { return ++m_dwRef; }
    DWORD InternalRelease();
    virtual void OnFinalRelease();
    // The object's COM interface for the given IID, not add-ref'd; null when
    // it has none.
    virtual LPUNKNOWN GetInterface(const IID* iid);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    // Finds the entry for a window message (or a registered one) in the
    // chain of maps. nCode is the WM_CTLCOLOR type for that family.
    static const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP* pMap, UINT message);

    // Runs the first entry of the chain that takes (nMsg, wCode, nID) and
    // does not decline it.
    BOOL DispatchCmd(UINT nMsg, UINT wCode, UINT nID, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    DWORD m_dwRef = 1;

    friend class CWnd;
    friend class CWinThread;
};

class CCmdUI {
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    UINT m_nID = 0;
    UINT m_nIndex = 0;              // index of the item in its menu or bar
    CMenu* m_pMenu = nullptr;       // not owned; the menu of the item, if any
    CMenu* m_pSubMenu = nullptr;    // not owned; the popup the item opens, if any
    CMenu* m_pParentMenu = nullptr; // not owned
    CWnd* m_pOther = nullptr;       // not owned; the bar or control of the item
    UINT m_nIndexMax = 0;
    BOOL m_bEnableChanged = FALSE;  // set when a handler called Enable
    BOOL m_bContinueRouting = FALSE;

    // Each acts on the menu item and on the other window, whichever is set.
    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);  // 0 clear, 1 checked, 2 indeterminate
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCWSTR lpszText);

    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks pTarget's update handlers for the item's state. When nobody called
    // Enable and bDisableIfNoHndler is set, the item is disabled unless some
    // command handler for m_nID exists. TRUE when an update handler ran.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};

class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore();
};
