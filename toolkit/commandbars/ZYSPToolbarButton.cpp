/*
 * Implements the plain toolbar button: its archive record, its copy, its choice of image and the
 * default answers for a button without a window. Images pass through SetImage and StoreImage,
 * which keep the button in step with the command manager's image for the same command, unless the
 * button is locked or has id 0. SetImage depends on the id and the flags, so the constructor,
 * Serialize and CopyFrom fill those in first. Settings of the toolbars come through hooks that are
 * tested before use, as they may be unset.
 */
#include "ZYSPToolbarButton.h"

#include "ZYSPBaseControlBar.h"
#include "ZYSPCommandManager.h"
#include "ZYSPLookReaders.h"

#include "classlib/Archive.h"
#include "classlib/Wnd.h"

IMPLEMENT_SERIAL(CZYSPToolbarButton, CObject, VERSIONABLE_SCHEMA | 1)

BOOL CZYSPToolbarButton::s_registerStandardImages = TRUE;

namespace {

// The constant exists for its initialiser, which registers the reader during static
// initialisation.
const bool buttonFactsRead = ZYSPAddLookReader<ZYSPButtonReader>(
    [](const CZYSPToolbarButton& button, ZYSPButtonFacts& facts) {
        facts.style = button.m_nStyle;
        facts.editable = button.IsEditable() != FALSE;
    });

} // namespace

CZYSPToolbarButton::CZYSPToolbarButton() = default;

CZYSPToolbarButton::CZYSPToolbarButton(UINT id, int image, LPCWSTR text, BOOL userImage, BOOL locked)
{
    m_bLocked = locked;
    m_nID = id;
    m_bUserButton = userImage;
    SetImage(image);
    m_strText = text ? text : L"";
    if (m_nID == 0 || m_bLocked)
        return;
    // The button and the command manager agree on the command's image.
    CZYSPCommandManager* manager = GetCommandManager();
    // Chosen after SetImage, since StoreImage can switch m_bUserButton while it looks up the
    // command's image.
    int& inUse = m_bUserButton ? m_iUserImage : m_iImage;
    if (inUse == -1)
        inUse = manager->GetCommandImage(m_nID, m_bUserButton);
    else
        manager->SetCommandImage(m_nID, inUse, m_bUserButton);
}

CZYSPToolbarButton::~CZYSPToolbarButton() = default;

void CZYSPToolbarButton::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        // A separator keeps its width in the standard image whatever its flag.
        const int image = IsSeparator() ? m_iImage : GetImage();
        ar << static_cast<LONG>(m_nID) << static_cast<DWORD>(m_nStyle) << static_cast<LONG>(image) << m_strText
           << static_cast<LONG>(m_bUserButton) << static_cast<LONG>(m_bDragFromCollection)
           << static_cast<LONG>(m_bText) << static_cast<LONG>(m_bImage);
        return;
    }
    // Read aside, so that a short record leaves the button as it was.
    LONG id = 0, image = 0, userImage = 0, fromList = 0, showText = 0, showImage = 0;
    DWORD style = 0;
    CString text;
    ar >> id >> style >> image >> text >> userImage >> fromList >> showText >> showImage;
    m_nID = static_cast<UINT>(id);
    m_nStyle = style;
    m_strText = text;
    m_bUserButton = userImage != 0;
    m_bDragFromCollection = fromList != 0;
    m_bText = showText != 0;
    m_bImage = showImage != 0;
    // Comes last: it needs the id and the user flag, and without an image it turns m_bImage off
    // and m_bText on, which the stored flags would undo if they were set afterwards.
    SetImage(image);
}

BOOL CZYSPToolbarButton::CanBeDropped(CZYSPToolBar*)
{
    return TRUE;
}

void CZYSPToolbarButton::CopyFrom(const CZYSPToolbarButton& source)
{
    m_nID = source.m_nID;
    m_bLocked = source.m_bLocked;
    m_bUserButton = source.m_bUserButton;
    m_nStyle = source.m_nStyle;
    m_iImage = source.m_iImage;
    m_iUserImage = source.m_iUserImage;
    SetImage(source.IsSeparator() ? source.m_iImage : source.GetImage());
    m_strText = source.m_strText;
    // Set after SetImage, so that the source's own flags win over the text fallback SetImage may
    // have chosen.
    m_bText = source.m_bText;
    m_bImage = source.m_bImage;
    m_bWrap = source.m_bWrap;
    m_strTextCustom = source.m_strTextCustom;
    m_bDragFromCollection = FALSE;
}

BOOL CZYSPToolbarButton::OnClick(CWnd*, BOOL)
{
    return FALSE;
}

BOOL CZYSPToolbarButton::OnClickUp()
{
    return FALSE;
}

void CZYSPToolbarButton::OnChangeParentWnd(CWnd* parent)
{
    const ZYSPBarFacts facts = ZYSPReadBar(DYNAMIC_DOWNCAST(CZYSPBaseControlBar, parent));
    m_bExtraSize = (facts.kinds & ZYSPBarToolBar) && facts.buttonExtraSize;
}

BOOL CZYSPToolbarButton::ExportToMenuButton(CZYSPToolbarButton& menuButton) const
{
    if (m_strText.IsEmpty() && m_nID != 0)
        ZYSPCommandTooltipText(m_nID, menuButton.m_strText);
    return TRUE;
}

BOOL CZYSPToolbarButton::IsEditable() const
{
    const ZYSPToolbarSettings settings = ZYSPReadToolbarSettings();
    // With no isSystemCommand hook set, the button counts as editable.
    return !(settings.isSystemCommand && settings.isSystemCommand(m_nID));
}

BOOL CZYSPToolbarButton::OnToolHitTest(const CWnd*, TOOLINFOW*)
{
    // Only the toolkit frames' tooltip hook could answer here, and it
    // answers FALSE in every frame of this program.
    return FALSE;
}

void CZYSPToolbarButton::ResetImageToDefault()
{
    // The id is tested as signed, so 0 and ids from 0x80000000 up are left alone, as are user
    // images.
    if (m_bUserButton || static_cast<int>(m_nID) <= 0)
        return;
    const ZYSPToolbarSettings settings = ZYSPReadToolbarSettings();
    if (settings.isUserTool && settings.isUserTool(m_nID))
        return;
    const int image = settings.defaultImage ? settings.defaultImage(m_nID) : -1;
    if (image >= 0) {
        SetImage(image);
        return;
    }
    // Without a default image the button becomes a text button; one that already shows no image is
    // left as it is.
    if (!m_bImage)
        return;
    m_bImage = FALSE;
    m_bText = TRUE;
    if (m_strText.IsEmpty())
        ZYSPCommandTooltipText(m_nID, m_strText);
}

void CZYSPToolbarButton::EnableControl(BOOL enable)
{
    if (HWND window = GetHwnd())
        ::EnableWindow(window, enable);
}

BOOL CZYSPToolbarButton::IsControlVisible()
{
    HWND window = GetHwnd();
    // Tests the window's own style bit, so a control in a hidden bar can still count as visible,
    // unlike with IsWindowVisible.
    return window && (::GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE);
}

BOOL CZYSPToolbarButton::IsOwnerOf(HWND window)
{
    HWND own = GetHwnd();
    return own && window && (window == own || ::IsChild(own, window));
}

BOOL CZYSPToolbarButton::HasFocus()
{
    // Most buttons have no window of their own: they ask nobody for the
    // focus, which under Wine is a trip to the server, made for every
    // button of every bar at each key the frame looks at.
    HWND own = GetHwnd();
    if (!own)
        return FALSE;
    HWND focus = ::GetFocus();
    return focus && (focus == own || ::IsChild(own, focus));
}

void CZYSPToolbarButton::SetImage(int image)
{
    if (IsSeparator()) {
        m_iImage = image;   // the separator's width
        return;
    }
    StoreImage(image);
    if (!HasImage()) {
        m_bImage = FALSE;
        m_bText = TRUE;
    }
}

void CZYSPToolbarButton::StoreImage(int image)
{
    (m_bUserButton ? m_iUserImage : m_iImage) = image;
    if (m_bLocked || m_nID == 0)
        return;
    CZYSPCommandManager* manager = GetCommandManager();
    if (image != -1) {
        // Standard images reach the manager only while s_registerStandardImages is on; user images
        // are passed on either way.
        if (m_bUserButton || s_registerStandardImages)
            manager->SetCommandImage(m_nID, image, m_bUserButton);
        return;
    }
    // No image of its own: the command's, and the kind the command has.
    m_iImage = manager->GetCommandImage(m_nID, FALSE);
    m_iUserImage = manager->GetCommandImage(m_nID, TRUE);
    if (m_iImage == -1 && !m_bUserButton)
        m_bUserButton = TRUE;
    if (m_iUserImage == -1 && m_bUserButton)
        m_bUserButton = FALSE;
}

void CZYSPToolbarButton::SetRect(const CRect& rect)
{
    if (rect == m_rect)
        return;
    m_rect = rect;
    OnMove();
}

// Takes the part after the first line break of the command's string: "Save the file\nSave" gives
// "Save". When the string or the line break is missing, text stays untouched.
BOOL ZYSPCommandTooltipText(UINT id, CString& text)
{
    CString resource;
    if (!resource.LoadString(id))
        return FALSE;
    const int newLine = resource.Find(L'\n');
    if (newLine < 0)
        return FALSE;
    text = resource.Mid(newLine + 1);
    return TRUE;
}
