#pragma once
// CQVAbstractApp: what the framework asks of the application (settings,
// templates, the main frame, the default-settings script, status panes)
// and the application-wide services the rest of the system reaches through
// it. It also keeps the default printer's page metrics and the
// application's registry key stack.

#include "base/win/RegistryKeyStack.h"

#include "classlib/String.h"

#include <windows.h>

class CFrameWnd;
class CQVDocManager;
class CQVDocument;
class CQVStatusBar;
class CQVToolBarManager;
class CZYFormatInfo;
class CZYSPMDIFrameWnd;

// The default printer's page, in tenths of a millimetre.
struct PrinterPageMetrics {
    double leftMargin = 0;
    double topMargin = 0;
    double rightMargin = 0;
    double bottomMargin = 0;
    double printableWidth = 0;
    double printableHeight = 0;
    int paperWidth = 0;
    int paperHeight = 0;
    int largestMargin = 0;
};

// What a printer reports of its page, in device units.
struct PrinterDeviceUnits {
    int dpiX = 0;
    int dpiY = 0;
    POINT offset{};      // GETPRINTINGOFFSET
    POINT pageSize{};    // GETPHYSPAGESIZE
    int horzRes = 0;
    int vertRes = 0;
};

// The metrics of a page; all zero when a resolution is not positive (a
// printer that reports none is no printer).
PrinterPageMetrics ComputePrinterPageMetrics(const PrinterDeviceUnits& units);

class CQVAbstractApp {
public:
    CQVAbstractApp() = default;
    CQVAbstractApp(const CQVAbstractApp&) = delete;
    CQVAbstractApp& operator=(const CQVAbstractApp&) = delete;
    virtual ~CQVAbstractApp();

    // ---- Virtual operations, in their order ----
    virtual void InitializeApp() = 0;
    virtual void ExitApp() = 0;
    virtual void SaveSettings() = 0;
    virtual void LoadSettings() = 0;
    // The toolkit put the toolbar of this resource back to its buttons.
    virtual void OnToolbarReset(UINT resourceId) = 0;
    virtual void OnMainFrameCreate(CZYSPMDIFrameWnd* frame) = 0;
    virtual void GetSettingsResetRequest(BOOL& ctrlHeld, WORD& resourceId, BOOL& clearOnly) = 0;
    // The "FLDT" script of the default settings; 0 for none.
    virtual WORD GetDefaultSettingsResource() = 0;
    virtual CQVToolBarManager* GetToolBarManager() = 0;
    // Names the toolkit workspace's registry section, before the main frame is made.
    virtual void SetSettingsPath() = 0;
    virtual BOOL CreateStatusBar(CFrameWnd* frame) = 0;
    virtual CQVStatusBar* GetStatusBar() = 0;
    // Drag payloads carry it, so a drop can tell whether it came from this
    // running instance.
    virtual DWORD GetInstanceStamp() = 0;
    virtual CZYFormatInfo* GetFormatInfo() = 0;
    virtual CQVDocManager* GetDocManager() = 0;
    virtual CQVDocument* GetFirstDocument() = 0;
    virtual CQVDocument* GetNextDocument() = 0;
    virtual CString GetAppDataFolder() { return CString(); }
    virtual void AddDocTemplates() = 0;
    virtual CFrameWnd* CreateMainFrame() = 0;
    virtual void IsSettingsVersionCurrent(BOOL& current) { current = TRUE; }
    virtual void RestoreStatusBarState() = 0;
    // At the start of each idle pass, before the class library's idle work.
    virtual void OnAppIdle() = 0;

    const PrinterPageMetrics& GetPageMetrics() const { WaitForPrinterMetrics(); return m_page; }
    short GetPrinterOrientation() const { WaitForPrinterMetrics(); return m_orientation; }
    short GetPrinterScale() const { WaitForPrinterMetrics(); return m_scale; }
    RegistryKeyStack& GetRegistry() { return m_registry; }

protected:
    // The metrics below may still be being read (the Windows layer reads the
    // printer in the background): the accessors wait for them.
    virtual void WaitForPrinterMetrics() const {}

    PrinterPageMetrics m_page;
    short m_orientation = 0;
    short m_scale = 100;   // until a printer is read
    RegistryKeyStack m_registry;
};
