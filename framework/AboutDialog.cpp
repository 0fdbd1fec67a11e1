/*
 * Fills the About box when it opens and scrolls its picture from a timer. OnInitDialog sets up the
 * picture, links and version label with colours from the shared settings and starts the timer;
 * ticks do nothing until the delay has passed, then move the picture. The product and company
 * strings must be set before the box opens, because OnInitDialog hands them to the links.
 */
#include "framework/AboutDialog.h"

#include "framework/BaseApplication.h"

namespace {

constexpr UINT kPictureItem = 394;
constexpr UINT kProductLinkItem = 395;
constexpr UINT kCompanyLinkItem = 396;
constexpr UINT kVersionItem = 397;
constexpr UINT kVersionPrefixString = 930;

}  // namespace

QVAboutSettings& GetAboutSettings()
{
    static QVAboutSettings settings;
    return settings;
}

IMPLEMENT_DYNAMIC(CQVAboutDialog, CQVDialog)

BEGIN_MESSAGE_MAP(CQVAboutDialog, CQVDialog)
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CQVAboutDialog::CQVAboutDialog(UINT templateId, CWnd* parent)
    : CQVDialog(templateId, parent), m_scrollStartTime(::GetTickCount()), m_constructionTime(m_scrollStartTime)
{
}

CQVAboutDialog::~CQVAboutDialog() = default;

void CQVAboutDialog::SetEggsHelper(std::unique_ptr<CQVEggsHelper> helper)
{
    m_eggs = std::move(helper);
}

BOOL CQVAboutDialog::OnInitDialog()
{
    CQVDialog::OnInitDialog();
    const QVAboutSettings& settings = GetAboutSettings();
    m_picture.Create(kPictureItem, this);
    if (CQVBaseApplication* app = GetQVApplication())
        m_picture.LoadImage(app->GetAboutBitmap());
    m_picture.SetBackgroundColor(settings.pictureBackground);
    m_picture.UpdateSizes();

    const UINT linkItems[2] = {kProductLinkItem, kCompanyLinkItem};
    const CString* texts[2][2] = {{&m_productName, &m_productAddress}, {&m_companyName, &m_companyAddress}};
    for (int i = 0; i < 2; ++i) {
        m_links[i] = std::make_unique<CQVHLinkStatic>();
        m_links[i]->Create(linkItems[i], this, settings.linkHoverColor, settings.textColor);
        m_links[i]->SetText(*texts[i][0], *texts[i][1]);
        // The window text too, for whoever reads the window rather than its drawing.
        SetDlgItemText(linkItems[i], *texts[i][0]);
    }

    if (HWND version = ::GetDlgItem(m_hWnd, kVersionItem); version && m_versionLabel.Create(version)) {
        CString text;
        text.LoadString(kVersionPrefixString);
        if (CQVBaseApplication* app = GetQVApplication())
            text += app->GetVersionString();
        m_versionLabel.SetColor(settings.textColor);
        m_versionLabel.SetText(text);
    }

    m_scrollStartTime = GetTickNow();
    m_timer = SetTimer(kScrollTimerId, kScrollPeriodMs);
    return TRUE;
}

bool CQVAboutDialog::HandleClick(CPoint point)
{
    if (!m_eggs)
        return false;
    m_eggs->OnClick(0, point.x, point.y);
    return true;
}

BOOL CQVAboutDialog::OnLButtonDownHook(UINT, CPoint point)
{
    return HandleClick(point) ? TRUE : FALSE;
}

void CQVAboutDialog::OnTimer(UINT_PTR)
{
    OnScrollTick();
}

void CQVAboutDialog::OnScrollTick()
{
    const QVAboutSettings& settings = GetAboutSettings();
    const DWORD now = GetTickNow();
    // Unsigned subtraction stays right when the tick count wraps: 0x10 - 0xFFFFFFF0 is 0x20, or 32
    // ms. m_constructionTime comes from ::GetTickCount, so a clock that overrides GetTickNow must
    // return values comparable with it.
    if (now - m_constructionTime < settings.scrollDelayMs)
        return;
    // The first tick past the delay restarts the scroll clock, so elapsed-time scrolling begins at
    // zero and does not jump ahead by the time spent waiting.
    if (!m_started) {
        m_scrollStartTime = now;
        m_started = true;
    }
    double position;
    // Step mode moves by scrollSpeed per tick, so late ticks slow the picture down; the other mode
    // catches up. At speed 1.0, 1000 ms give -(10 + 0.5), which the cast below truncates to -10;
    // the 0.5 makes that a rounding to the nearest unit.
    if (settings.stepMode) {
        m_position -= settings.scrollSpeed;
        position = m_position;
    } else {
        position = -((now - m_scrollStartTime) * settings.scrollSpeed * 0.01 + 0.5);
    }
    // Positions that truncate to 0 are passed over: at 0.25 per step the picture first moves on
    // the fourth tick.
    if (const int offset = static_cast<int>(position))
        m_picture.SetOffset(offset);
}

int CQVAboutDialog::GetScrollOffset() const
{
    return m_picture.GetImp() ? m_picture.GetImp()->GetOffset() : 0;
}

void CQVAboutDialog::OnDestroy()
{
    if (m_timer)
        KillTimer(m_timer);
    m_timer = 0;
    // WM_DESTROY reaches the dialog before its child windows are destroyed, so the controls are
    // detached while their windows still exist, and the link objects are deleted only after that.
    m_picture.Detach();
    for (auto& link : m_links) {
        if (link)
            link->Detach();
    }
    m_versionLabel.DestroyLabel();
    for (auto& link : m_links)
        link.reset();
    CQVDialog::OnDestroy();
}
