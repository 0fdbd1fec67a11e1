#pragma once
// One user tool: an external program (or document) with its arguments and
// initial directory that the user put on the menus and toolbars under a
// command id of the user-tools range.

#include "classlib/Geometry.h"
#include "classlib/Object.h"
#include "classlib/String.h"

#include <windows.h>

class CDC;

class CZYSPUserTool : public CObject {
    DECLARE_SERIAL(CZYSPUserTool)
public:
    CZYSPUserTool() = default;
    ~CZYSPUserTool() override;
    CZYSPUserTool(const CZYSPUserTool&) = delete;
    CZYSPUserTool& operator=(const CZYSPUserTool&) = delete;

    // Label, command, arguments and directory as strings, then the id as int32.
    void Serialize(CArchive& ar) override;

    // Runs the command through the shell; FALSE for an empty command or
    // when it cannot be started.
    virtual BOOL Invoke();
    // The command's small shell icon, else the default icon.
    virtual HICON LoadToolIcon();
    // Loaded once, shared, never destroyed.
    virtual HICON GetDefaultIcon();
    virtual void DeleteIcon();

    // A new command brings its own icon.
    void SetCommand(LPCTSTR command);
    const CString& GetCommand() const { return m_strCommand; }
    // Centred in rect, from its edge where rect is smaller than the icon.
    void DrawToolIcon(CDC* dc, const CRect& rect);
    // The icon on the button face as a bitmap on the clipboard.
    BOOL CopyIconToClipboard();
    HICON GetIcon() const { return m_hIcon; }
    UINT GetCommandId() const { return m_uiCmdId; }
    void SetCommandId(UINT id) { m_uiCmdId = id; }

    CString m_strLabel;
    CString m_strArguments;
    CString m_strInitialDirectory;

protected:
    CString m_strCommand;
    UINT m_uiCmdId = 0;
    HICON m_hIcon = nullptr;   // owned unless it is the default icon
};
