#pragma once
// The framework's About box: a picture that starts scrolling a few seconds
// after the box opens, two links (product and company), a version line,
// and a click handler that the application may attach for one spot.

#include "framework/dialogs/QVDialog.h"
#include "framework/controls/HLinkStatic.h"
#include "framework/controls/PictureControls.h"
#include "framework/controls/TextLabel.h"

#include <memory>

// What a click on the About box does, beyond the default.
class CQVEggsHelper {
public:
    virtual ~CQVEggsHelper() = default;
    // reserved is ignored; x and y are client coordinates.
    virtual void OnClick(int reserved, int x, int y) = 0;
};

// Process-wide settings of the About box; they keep the last values set.
struct QVAboutSettings {
    COLORREF pictureBackground = RGB(255, 255, 255);
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF linkHoverColor = 0xDD0000;
    DWORD scrollDelayMs = 3000;
    double scrollSpeed = 1.0;
    bool stepMode = true;   // one step per tick; otherwise by elapsed time
};
QVAboutSettings& GetAboutSettings();

class CQVAboutDialog : public CQVDialog {
    DECLARE_DYNAMIC(CQVAboutDialog)
public:
    static constexpr UINT_PTR kScrollTimerId = 0x41427574;   // "ABut"
    static constexpr UINT kScrollPeriodMs = 15;

    CQVAboutDialog(UINT templateId, CWnd* parent);
    ~CQVAboutDialog() override;

    // Deletes the previous handler and keeps this one.
    void SetEggsHelper(std::unique_ptr<CQVEggsHelper> helper);

    CString m_productName;
    CString m_productAddress;
    CString m_companyName;
    CString m_companyAddress;

    BOOL OnInitDialog() override;
    // The client point to the click handler; false without one.
    virtual bool HandleClick(CPoint point);
    virtual void OnScrollTick();

    int GetScrollOffset() const;
    DWORD GetConstructionTime() const { return m_constructionTime; }
    bool HasStarted() const { return m_started; }
    CQVHLinkStatic* GetLink(int index) { return m_links[index].get(); }
    const CQVTextLabel& GetVersionLabel() const { return m_versionLabel; }

protected:
    // The milliseconds the wait and the scrolling are measured in; a test
    // puts a clock of its own here.
    virtual DWORD GetTickNow() const { return ::GetTickCount(); }
    BOOL OnLButtonDownHook(UINT flags, CPoint point) override;
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CQVTextLabel m_versionLabel;
    CQVScrolledBitmapControl m_picture;
    std::unique_ptr<CQVHLinkStatic> m_links[2];   // made when the box opens
    double m_position = 0.0;
    bool m_started = false;
    DWORD m_scrollStartTime;
    DWORD m_constructionTime;
    UINT_PTR m_timer = 0;
    std::unique_ptr<CQVEggsHelper> m_eggs;
};
