/*
 * Messages are logged on arrival and then passed on to CKeptFrame, so logging does not change how
 * they are answered. Routing in the base brings commands of the mapped range to the two handlers:
 * one notes the id, the other applies the entry the test set for it. Recorded and CommandCount
 * read the log afterwards.
 */
#include "CommandFrame.h"

#include "toolkit/commandbars/ZYSPToolBar.h"

BEGIN_MESSAGE_MAP(CCommandFrame, CKeptFrame)
    ON_COMMAND_RANGE(kFirstHandledCommand, kLastHandledCommand, OnHandledCommand)
    ON_UPDATE_COMMAND_UI_RANGE(kFirstHandledCommand, kLastHandledCommand, OnUpdateHandledCommand)
END_MESSAGE_MAP()

LRESULT CCommandFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND || message == WM_SETMESSAGESTRING || message == ZYSTOOLBAR_RESETTOOLBAR) {
        m_messages.push_back({message, wParam, lParam, 0, nullptr, 0});
    } else if (message == WM_NOTIFY && lParam) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // The header's fields are copied now because the sender's structure may be gone by the
        // time a test reads the log.
        m_messages.push_back({message, wParam, lParam, header->code, header->hwndFrom, header->idFrom});
    }
    return CKeptFrame::WindowProc(message, wParam, lParam);
}

std::vector<CCommandFrame::Message> CCommandFrame::Recorded(UINT message) const
{
    std::vector<Message> found;
    for (const Message& recorded : m_messages) {
        if (recorded.message == message)
            found.push_back(recorded);
    }
    return found;
}

int CCommandFrame::CommandCount(UINT id) const
{
    int count = 0;
    // A zero lParam marks a menu or toolbar command; notifications from a control carry its window
    // handle and are not counted.
    for (const Message& recorded : m_messages)
        count += recorded.message == WM_COMMAND && LOWORD(recorded.wParam) == id && recorded.lParam == 0;
    return count;
}

void CCommandFrame::OnHandledCommand(UINT id)
{
    m_handled.push_back(id);
}

void CCommandFrame::OnUpdateHandledCommand(CCmdUI* cmdUI)
{
    const auto found = m_updates.find(cmdUI->m_nID);
    // A command without an entry leaves cmdUI untouched.
    if (found == m_updates.end())
        return;
    const Update& update = found->second;
    if (update.enable != -1)
        cmdUI->Enable(update.enable);
    if (update.check != -1)
        cmdUI->SetCheck(update.check);
    if (update.text)
        cmdUI->SetText(update.text);
}
