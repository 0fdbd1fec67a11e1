#pragma once
// Message maps: static tables of (message, code, id range) -> handler, one per
// class, each chained to its base class's table. The table entries call their
// handlers through small generated functions, so a handler keeps its own typed
// signature and the lookup code needs no table of signatures.

#include <windows.h>
#include <commctrl.h>

class CCmdTarget;
class CCmdUI;

#ifndef afx_msg
#define afx_msg
#endif

// The class library's private window messages.
#define WM_SIZEPARENT       0x0361  // lParam: AFX_SIZEPARENTPARAMS*
#define WM_SETMESSAGESTRING 0x0362  // wParam: string id, or 0 with lParam the text
#define WM_IDLEUPDATECMDUI  0x0363  // wParam: disable controls without a handler
#define WM_INITIALUPDATE    0x0364
#define WM_COMMANDHELP      0x0365
#define WM_HELPHITTEST      0x0366  // lParam: point, result: help context or 0
#define WM_EXITHELPMODE     0x0367
#define WM_RECALCPARENT     0x0368
#define WM_SIZECHILD        0x0369
#define WM_KICKIDLE         0x036A  // sent by modal loops while idle
#define WM_QUERYCENTERWND   0x036B
#define WM_DISABLEMODAL     0x036C
#define WM_FLOATSTATUS      0x036D  // wParam: FS_* flags
#define WM_ACTIVATETOPLEVEL 0x036E
#define WM_QUERY3DCONTROLS  0x036F
#define WM_SOCKET_NOTIFY    0x0373
#define WM_SOCKET_DEAD      0x0374
#define WM_POPMESSAGESTRING 0x0375
#define WM_OCC_LOADFROMSTREAM 0x0376
#define WM_QUERYAFXWNDPROC  0x0360

// WM_FLOATSTATUS flags.
#define FS_SHOW        0x01
#define FS_HIDE        0x02
#define FS_ACTIVATE    0x04
#define FS_DEACTIVATE  0x08
#define FS_ENABLE      0x10
#define FS_DISABLE     0x20
#define FS_SYNCACTIVE  0x40

// Messages reflected from a parent back to the child that sent them are
// looked up as WM_REFLECT_BASE + message.
#define WM_REFLECT_BASE 0xBC00

// Command codes for OnCmdMsg.
#define CN_COMMAND              0
#define CN_UPDATE_COMMAND_UI    ((UINT)(-1))
// The code that update handlers are stored under (the low word of CN_UPDATE_COMMAND_UI).
#define AFX_UPDATE_CODE         0xFFFFu

// The obsolete WM_CTLCOLOR stands for the whole WM_CTLCOLORxxx family in maps.
#ifndef WM_CTLCOLOR
#define WM_CTLCOLOR 0x0019
#endif

// Extra data of a WM_NOTIFY routed through OnCmdMsg.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// Filled by OnCmdMsg when it is only asked whether a handler exists.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
};

// One dispatch: what the generated handler caller reads and writes.
struct AFX_MSGCALL {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result;
    UINT nID;       // command id (commands and notifications)
    UINT nCode;     // notification code, or the WM_CTLCOLOR type
    void* pExtra;   // CCmdUI* for update handlers, AFX_NOTIFY* for WM_NOTIFY
};

// Returns FALSE when the handler declined (the _EX forms, update handlers that
// asked to continue routing): the search then goes on.
using AFX_MSGTHUNK = BOOL (*)(CCmdTarget* target, AFX_MSGCALL& call);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;              // 0xC000 for registered messages
    UINT nCode;                 // notification code (low word) for commands
    UINT nID;                   // first command id
    UINT nLastID;               // last command id
    const UINT* pnRegistered;   // registered message variable, or null
    AFX_MSGTHUNK pfn;           // null ends the table
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

#define DECLARE_MESSAGE_MAP() \
protected: \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass) \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() \
    { \
        using ThisClass = theClass; \
        using TheBaseClass = baseClass; \
        static_assert(sizeof(ThisClass*) != 0); \
        static const AFX_MSGMAP_ENTRY messageEntries_[] = {

#define END_MESSAGE_MAP() \
            { 0, 0, 0, 0, nullptr, nullptr } \
        }; \
        static const AFX_MSGMAP messageMap_ = { &TheBaseClass::GetThisMessageMap, &messageEntries_[0] }; \
        return &messageMap_; \
    }

// A generated handler caller: `self_` is the target as ThisClass, `call_` the dispatch.
#define AFX_THUNK(...) \
    [](CCmdTarget* target_, AFX_MSGCALL& call_) -> BOOL { \
        ThisClass* self_ = static_cast<ThisClass*>(target_); \
        (void)self_; (void)call_; \
        __VA_ARGS__ \
    }

#define AFX_ENTRY(msg, code, id, lastId, ...) \
    { (UINT)(msg), (UINT)(code), (UINT)(id), (UINT)(lastId), nullptr, AFX_THUNK(__VA_ARGS__) },

// ---- Plain and registered messages ----
#define ON_MESSAGE(message, memberFxn) \
    AFX_ENTRY(message, 0, 0, 0, call_.result = self_->memberFxn(call_.wParam, call_.lParam); return TRUE;)
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn) \
    { 0xC000, 0, 0, 0, &(nMessageVariable), \
      AFX_THUNK(call_.result = self_->memberFxn(call_.wParam, call_.lParam); return TRUE;) },
// Thread messages (posted with no window) in a CWinThread's map.
#define ON_THREAD_MESSAGE(message, memberFxn) \
    AFX_ENTRY(message, 0, 0, 0, self_->memberFxn(call_.wParam, call_.lParam); return TRUE;)
#define ON_REGISTERED_THREAD_MESSAGE(nMessageVariable, memberFxn) \
    { 0xC000, 0, 0, 0, &(nMessageVariable), \
      AFX_THUNK(self_->memberFxn(call_.wParam, call_.lParam); return TRUE;) },

// ---- Commands ----
#define ON_COMMAND(id, memberFxn) \
    AFX_ENTRY(WM_COMMAND, CN_COMMAND, id, id, self_->memberFxn(); return TRUE;)
#define ON_COMMAND_EX(id, memberFxn) \
    AFX_ENTRY(WM_COMMAND, CN_COMMAND, id, id, return self_->memberFxn(call_.nID);)
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
    AFX_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, self_->memberFxn(call_.nID); return TRUE;)
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn) \
    AFX_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, return self_->memberFxn(call_.nID);)

#define AFX_UPDATE_BODY(memberFxn) \
    CCmdUI* cmdUI_ = static_cast<CCmdUI*>(call_.pExtra); \
    cmdUI_->m_bContinueRouting = FALSE; \
    self_->memberFxn(cmdUI_); \
    return !cmdUI_->m_bContinueRouting;
#define ON_UPDATE_COMMAND_UI(id, memberFxn) \
    AFX_ENTRY(WM_COMMAND, AFX_UPDATE_CODE, id, id, AFX_UPDATE_BODY(memberFxn))
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn) \
    AFX_ENTRY(WM_COMMAND, AFX_UPDATE_CODE, id, idLast, AFX_UPDATE_BODY(memberFxn))
// A control updating itself from its parent's UpdateDialogControls.
#define ON_UPDATE_COMMAND_UI_REFLECT(memberFxn) \
    AFX_ENTRY(WM_REFLECT_BASE + WM_COMMAND, AFX_UPDATE_CODE, 0, 0, AFX_UPDATE_BODY(memberFxn))

// ---- WM_NOTIFY ----
#define AFX_NOTIFY_ARGS static_cast<AFX_NOTIFY*>(call_.pExtra)->pNMHDR, static_cast<AFX_NOTIFY*>(call_.pExtra)->pResult
#define ON_NOTIFY(wNotifyCode, id, memberFxn) \
    AFX_ENTRY(WM_NOTIFY, (WORD)(wNotifyCode), id, id, self_->memberFxn(AFX_NOTIFY_ARGS); return TRUE;)
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn) \
    AFX_ENTRY(WM_NOTIFY, (WORD)(wNotifyCode), id, idLast, self_->memberFxn(call_.nID, AFX_NOTIFY_ARGS); return TRUE;)
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn) \
    AFX_ENTRY(WM_NOTIFY, (WORD)(wNotifyCode), id, id, return self_->memberFxn(call_.nID, AFX_NOTIFY_ARGS);)
#define ON_NOTIFY_EX_RANGE(wNotifyCode, id, idLast, memberFxn) \
    AFX_ENTRY(WM_NOTIFY, (WORD)(wNotifyCode), id, idLast, return self_->memberFxn(call_.nID, AFX_NOTIFY_ARGS);)
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn) \
    AFX_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, (WORD)(wNotifyCode), 0, 0, self_->memberFxn(AFX_NOTIFY_ARGS); return TRUE;)
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn) \
    AFX_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, (WORD)(wNotifyCode), 0, 0, return self_->memberFxn(AFX_NOTIFY_ARGS);)

// ---- Control notifications through WM_COMMAND ----
#define ON_CONTROL(wNotifyCode, id, memberFxn) \
    AFX_ENTRY(WM_COMMAND, (WORD)(wNotifyCode), id, id, self_->memberFxn(); return TRUE;)
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn) \
    AFX_ENTRY(WM_COMMAND, (WORD)(wNotifyCode), id, idLast, self_->memberFxn(call_.nID); return TRUE;)
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn) \
    AFX_ENTRY(WM_REFLECT_BASE + WM_COMMAND, (WORD)(wNotifyCode), 0, 0, self_->memberFxn(); return TRUE;)
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn) \
    AFX_ENTRY(WM_REFLECT_BASE + WM_COMMAND, (WORD)(wNotifyCode), 0, 0, return self_->memberFxn();)

#define ON_BN_CLICKED(id, memberFxn)       ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn)      ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn)     ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn)        ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn)        ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn)      ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn)     ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn)       ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_EN_ERRSPACE(id, memberFxn)      ON_CONTROL(EN_ERRSPACE, id, memberFxn)
#define ON_EN_HSCROLL(id, memberFxn)       ON_CONTROL(EN_HSCROLL, id, memberFxn)
#define ON_EN_VSCROLL(id, memberFxn)       ON_CONTROL(EN_VSCROLL, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn)    ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn)       ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn)     ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn)    ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn)   ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn)   ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn)     ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn)      ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn)     ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
#define ON_CBN_ERRSPACE(id, memberFxn)     ON_CONTROL(CBN_ERRSPACE, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn)    ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn)       ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn)     ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn)    ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
#define ON_LBN_SELCANCEL(id, memberFxn)    ON_CONTROL(LBN_SELCANCEL, id, memberFxn)
#define ON_LBN_ERRSPACE(id, memberFxn)     ON_CONTROL(LBN_ERRSPACE, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn)      ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn)       ON_CONTROL(STN_DBLCLK, id, memberFxn)
#define ON_STN_ENABLE(id, memberFxn)       ON_CONTROL(STN_ENABLE, id, memberFxn)
#define ON_STN_DISABLE(id, memberFxn)      ON_CONTROL(STN_DISABLE, id, memberFxn)

#include "classlib/WindowMessageMap.h"
