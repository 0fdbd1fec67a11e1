#pragma once
// A frame that stands in for the application's main frame under a toolbar: it
// records the commands, notifications and prompts the bar sends it, and the
// reset message of a rebuilt toolbar; it handles the commands of one range
// and answers their update UI from a table the test fills.

#include "KeptFrame.h"

#include <map>
#include <string>
#include <vector>

// Commands the frame handles; others have no handler.
inline constexpr UINT kFirstHandledCommand = 41000;
inline constexpr UINT kLastHandledCommand = 41099;

class CCommandFrame : public CKeptFrame {
public:
    struct Message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        UINT notifyCode;   // WM_NOTIFY: the header's code
        HWND notifyFrom;
        UINT_PTR notifyId;
    };
    // What an update handler does for one command.
    struct Update {
        int enable = -1;   // -1: Enable is not called
        int check = -1;    // -1: SetCheck is not called
        const wchar_t* text = nullptr;
    };

    std::vector<Message> m_messages;
    std::map<UINT, Update> m_updates;
    std::vector<UINT> m_handled;   // commands that reached their handler

    void SetAccelerators(HACCEL table) { m_hAccelTable = table; }
    // The recorded messages of one kind, in order.
    std::vector<Message> Recorded(UINT message) const;
    int CommandCount(UINT id) const;
    void Clear() { m_messages.clear(); m_handled.clear(); }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    afx_msg void OnHandledCommand(UINT id);
    afx_msg void OnUpdateHandledCommand(CCmdUI* cmdUI);
    DECLARE_MESSAGE_MAP()
};
