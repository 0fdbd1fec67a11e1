/*
 * Paints and tracks a push button, check box or radio button that the platform knows just as an
 * owner-drawn button. The owner-draw type replaces the original one in the window style, so the
 * kind is read from the style first and the check state lives in m_bChecked, which WindowProc
 * reports and changes. Mouse handlers set the pushed, highlighted and captured flags and
 * invalidate; DrawItem turns those flags into background, border, image and text. The face comes
 * from one-image lists for each state or from a shared menu glyph. Mouse clicks reach the parent
 * through the platform, while keys and auto-repeat go through SendCommandToParent.
 */
#include "toolkit/controls/ZYSPButton.h"

#include "toolkit/commandbars/ZYSPDrawManager.h"
#include "toolkit/commandbars/ZYSPLookReaders.h"
#include "toolkit/commandbars/ZYSPMenuImages.h"
#include "toolkit/commandbars/ZYSPToolBarImages.h"
#include "toolkit/commandbars/ZYSPWinXPVisualManager.h"
#include "toolkit/docking/ZYSPGlobalData.h"

#include "classlib/DC.h"
#include "classlib/Module.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CZYSPButton, CButton)

BEGIN_MESSAGE_MAP(CZYSPButton, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_KILLFOCUS()
    ON_WM_CANCELMODE()
    ON_WM_ENABLE()
    ON_WM_TIMER()
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

// Means "not set" in the colour members; painting then takes the matching global colour.
constexpr COLORREF kNoColor = static_cast<COLORREF>(-1);
constexpr COLORREF kLightGray = RGB(192, 192, 192);
// Pixels between an image and the edge, between image and text, and beside side-aligned text that
// has no image.
constexpr int kContentMargin = 5;

// The looks read a button's tracking state (tab buttons, themed push buttons).
const bool tabButtonReader = ZYSPAddLookReader<ZYSPTabButtonReader>(
    [](const CZYSPButton& button, ZYSPTabButtonFacts& facts) {
        facts.pushed = button.IsPressed() != FALSE;
        facts.hot = button.IsHighlighted() != FALSE;
        HWND window = button.GetSafeHwnd();
        // Asked by message, so the button's own WindowProc answers from m_bChecked. Without a
        // window the button reads as unchecked and enabled.
        facts.checked = window && ::SendMessageW(window, BM_GETCHECK, 0, 0) == BST_CHECKED;
        facts.disabled = window && !::IsWindowEnabled(window);
    });

// The image list flag for a bitmap's depth. Depths not listed, such as 1 bit, get the 4-bit list.
UINT ColorDepthFlag(int bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 8: return ILC_COLOR8;
    case 16: return ILC_COLOR16;
    case 24: return ILC_COLOR24;
    case 32: return ILC_COLOR32;
    default: return ILC_COLOR4;
    }
}

// One image of bitmap, masked by transparent, into a new list of its size.
// The list takes a copy: adding with a mask rewrites the source's pixels.
bool FillImageList(CImageList& list, HBITMAP bitmap, COLORREF transparent)
{
    BITMAP info = {};
    // GetObject returns 0 for a null or stale handle, so a failed load ends here.
    if (!::GetObjectW(bitmap, sizeof info, &info))
        return false;
    // The image size is the whole bitmap, so the masked add yields exactly one image, at index 0,
    // which is the index OnDraw paints.
    if (!list.Create(info.bmWidth, info.bmHeight, ILC_MASK | ColorDepthFlag(info.bmBitsPixel), 0, 1))
        return false;
    HBITMAP copy = static_cast<HBITMAP>(::CopyImage(bitmap, IMAGE_BITMAP, 0, 0, 0));
    if (!copy)
        return false;
    const bool added = ImageList_AddMasked(list.m_hImageList, copy, transparent) >= 0;
    ::DeleteObject(copy);
    return added;
}

// A list that was created but holds no image counts as having none, so OnDraw falls back to
// another list.
bool HasImages(const CImageList& list)
{
    return list.m_hImageList && ImageList_GetImageCount(list.m_hImageList) > 0;
}

}  // namespace

CZYSPButton::CZYSPButton() = default;

CZYSPButton::~CZYSPButton()
{
    CleanUp();
}

// Must run while the style still holds the original button type: once BS_OWNERDRAW is in place the
// kind can't be recovered from the window. Given an owner-draw style it would clear all three kind
// flags.
void CZYSPButton::ReadButtonStyle(DWORD style)
{
    const DWORD kind = style & BS_TYPEMASK;
    m_bCheckButton = kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX;
    m_bRadioButton = kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
    m_bAutoCheck = kind == BS_AUTOCHECKBOX || kind == BS_AUTORADIOBUTTON;
    if (m_bCheckButton || m_bRadioButton) {
        // BS_CENTER is BS_LEFT and BS_RIGHT together, so it also serves as the mask for both bits.
        // With neither bit set the alignment stays as it was.
        switch (style & BS_CENTER) {
        case BS_LEFT: m_nAlignStyle = ALIGN_LEFT; break;
        case BS_RIGHT: m_nAlignStyle = ALIGN_RIGHT; break;
        case BS_CENTER: m_nAlignStyle = ALIGN_CENTER; break;
        default: break;
        }
    }
}

BOOL CZYSPButton::PreCreateWindow(CREATESTRUCTW& cs)
{
    ReadButtonStyle(static_cast<DWORD>(cs.style));
    // BS_OWNERDRAW is a value within the type bits, not a separate flag, so the old type has to be
    // masked out before it is added.
    cs.style = (cs.style & ~BS_TYPEMASK) | BS_OWNERDRAW;
    return CButton::PreCreateWindow(cs);
}

void CZYSPButton::PreSubclassWindow()
{
    // Serves windows made elsewhere, such as by a dialog template, which skip PreCreateWindow. A
    // window that came through PreCreateWindow is already owner-drawn; reading its style again
    // would lose the check or radio kind.
    if ((GetStyle() & BS_TYPEMASK) != BS_OWNERDRAW) {
        ReadButtonStyle(GetStyle());
        ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW, SWP_FRAMECHANGED);
    }
    // A dialog gave its font before this object took the messages.
    if (!m_hFont)
        m_hFont = reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
    CButton::PreSubclassWindow();
}

// ---- Images ----

void CZYSPButton::CleanUp()
{
    m_sizeImage = CSize(0, 0);
    // Any negative id means no glyph; OnDraw then looks to the image lists.
    m_nStdImageId = -1;
    for (CImageList* list : {&m_Images, &m_ImagesHot, &m_ImagesDisabled, &m_ImagesChecked, &m_ImagesCheckedHot,
                             &m_ImagesDisabledChecked})
        list->DeleteImageList();
}

// Empties the lists of one check state. The image size and the glyph are shared by both states, so
// they are reset in either case, and SetImage takes the size from the bitmap it is given next.
void CZYSPButton::ClearImages(BOOL checked)
{
    m_sizeImage = CSize(0, 0);
    m_nStdImageId = -1;
    if (checked) {
        m_ImagesChecked.DeleteImageList();
        m_ImagesCheckedHot.DeleteImageList();
        m_ImagesDisabledChecked.DeleteImageList();
    } else {
        m_Images.DeleteImageList();
        m_ImagesHot.DeleteImageList();
        m_ImagesDisabled.DeleteImageList();
    }
}

// Disabled wins over hot. The list returned may be empty; no fallback happens here, unlike in
// OnDraw.
const CImageList& CZYSPButton::GetImages(BOOL checked, BOOL hot, BOOL disabled) const
{
    if (disabled)
        return checked ? m_ImagesDisabledChecked : m_ImagesDisabled;
    if (hot)
        return checked ? m_ImagesCheckedHot : m_ImagesHot;
    return checked ? m_ImagesChecked : m_Images;
}

void CZYSPButton::SetImage(HBITMAP bitmap, BOOL autoDestroy, HBITMAP hotBitmap, BOOL lightGrayTransparent,
                           BOOL checked)
{
    ClearImages(checked);
    const COLORREF transparent = lightGrayTransparent ? kLightGray : ::GetSysColor(COLOR_BTNFACE);
    HBITMAP sources[2] = {bitmap, hotBitmap};
    CImageList* lists[2] = {checked ? &m_ImagesChecked : &m_Images, checked ? &m_ImagesCheckedHot : &m_ImagesHot};
    // A null bitmap stops the loop at once, so a hot bitmap on its own adds nothing, although
    // autoDestroy still deletes it.
    for (int i = 0; i < 2 && sources[i]; ++i) {
        if (i == 0) {
            BITMAP info = {};
            if (!::GetObjectW(sources[i], sizeof info, &info))
                break;
            // The normal bitmap alone sets the size used for layout; the hot image is drawn at the
            // position worked out from it.
            m_sizeImage = CSize(info.bmWidth, info.bmHeight);
        }
        if (!FillImageList(*lists[i], sources[i], transparent))
            lists[i]->DeleteImageList();
    }
    if (bitmap) {
        // Set before the call below, which uses this colour to tell the bitmap's background from
        // its picture.
        m_clrSourceTransparent = transparent;
        CreateDisabledImage(bitmap, checked);
    }
    // Deleted last, because the disabled image is still made from bitmap above. The lists hold
    // their own copies and don't need the sources any more.
    if (autoDestroy) {
        if (bitmap)
            ::DeleteObject(bitmap);
        if (hotBitmap)
            ::DeleteObject(hotBitmap);
    }
    if (m_hWnd)
        Invalidate();
}

void CZYSPButton::SetImage(UINT bitmapId, UINT hotBitmapId)
{
    // Id 0 removes the images of the unchecked state and leaves the checked lists alone.
    if (bitmapId == 0) {
        ClearImages(FALSE);
        if (m_hWnd)
            Invalidate();
        return;
    }
    HINSTANCE module = AfxGetResourceHandle();
    // LR_LOADMAP3DCOLORS turns the light grey of the resource into the system face colour. That is
    // why the call below passes FALSE for lightGrayTransparent: the background to mask is
    // COLOR_BTNFACE by then, no longer RGB(192, 192, 192).
    constexpr UINT kLoad = LR_CREATEDIBSECTION | LR_LOADMAP3DCOLORS;
    auto* bitmap = static_cast<HBITMAP>(::LoadImageW(module, MAKEINTRESOURCEW(bitmapId), IMAGE_BITMAP, 0, 0, kLoad));
    auto* hot = hotBitmapId ? static_cast<HBITMAP>(::LoadImageW(module, MAKEINTRESOURCEW(hotBitmapId), IMAGE_BITMAP,
                                                                 0, 0, kLoad))
                            : nullptr;
    // TRUE hands the loaded bitmaps over for deletion. If the load failed, bitmap is null and the
    // button is left without an unchecked image.
    SetImage(bitmap, TRUE, hot, FALSE, FALSE);
}

// Draws the bitmap through a temporary toolbar strip onto a face-coloured bitmap, then stores the
// result with the face colour as its mask, so the background drops out again. On failure the list
// stays empty and OnDraw paints the normal image instead.
BOOL CZYSPButton::CreateDisabledImage(HBITMAP bitmap, BOOL checked)
{
    CImageList& list = checked ? m_ImagesDisabledChecked : m_ImagesDisabled;
    list.DeleteImageList();
    BITMAP info = {};
    if (!bitmap || !::GetObjectW(bitmap, sizeof info, &info))
        return FALSE;
    const COLORREF face = zyspGlobalData.buttonFaceColor;
    HDC screen = ::GetDC(nullptr);
    // Made compatible with the screen to get its colour depth; a fresh memory DC holds a
    // monochrome bitmap and would give a monochrome result.
    HBITMAP disabled = ::CreateCompatibleBitmap(screen, info.bmWidth, info.bmHeight);
    ::ReleaseDC(nullptr, screen);
    if (!disabled)
        return FALSE;
    BOOL drawn = FALSE;
    try {
        CZYSPToolBarImages strip;
        strip.SetImageSize(CSize(info.bmWidth, info.bmHeight));
        strip.SetTransparentColor(m_clrSourceTransparent);
        if (strip.AddImage(bitmap) == 0) {
            CDC dc;
            if (dc.CreateCompatibleDC(nullptr)) {
                // The old bitmap is selected back before the result is read or deleted, since GDI
                // won't delete a bitmap that is still selected into a DC.
                HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), disabled);
                dc.FillSolidRect(0, 0, info.bmWidth, info.bmHeight, face);
                CZYSPDrawState state;
                if (strip.PrepareDraw(state)) {
                    drawn = strip.Draw(&dc, 0, 0, 0, FALSE, TRUE);
                    strip.EndDraw(state);
                }
                ::SelectObject(dc.GetSafeHdc(), old);
            }
        }
    } catch (CException* e) {
        // Framework exceptions arrive as pointers and must be released through Delete. A failed
        // drawing costs the disabled image but doesn't make SetImage fail.
        e->Delete();
        drawn = FALSE;
    }
    if (drawn)
        drawn = FillImageList(list, disabled, face) ? TRUE : FALSE;
    ::DeleteObject(disabled);
    if (!drawn)
        list.DeleteImageList();
    return drawn;
}

void CZYSPButton::SetStdImage(int glyph, int tone)
{
    // Comes first because it resets the glyph id to -1; after the assignments it would wipe the
    // new glyph. It also drops the bitmap lists of both check states.
    CleanUp();
    m_nStdImageId = glyph;
    m_nStdImageTone = tone;
    CZYSPMenuImages::InitMenuImages();
    m_sizeImage = CZYSPMenuImages::GetMenuImageSize();
    if (m_hWnd)
        Invalidate();
}

// ---- Tooltip ----

void CZYSPButton::SetTooltip(LPCWSTR text)
{
    // Without a window the call has no effect and the text is not kept, so it must be made after
    // creation.
    if (!m_hWnd)
        return;
    // Null switches the tip off but leaves the stored text; an empty string still counts as on.
    m_bTooltipOn = text != nullptr;
    if (text)
        m_strTooltip = text;
    // No tooltip window yet: the stored text is enough, and MakeToolTip picks it up when the
    // pointer arrives.
    if (!m_pToolTip)
        return;
    if (!text) {
        if (m_pToolTip->m_hWnd)
            m_pToolTip->Activate(FALSE);
        return;
    }
    m_pToolTip->UpdateTipText(text, this);
    m_pToolTip->Activate(TRUE);
}

// A tooltip is a top-level window, which costs the window system many times a
// button: it is made when the pointer first comes over a button that has a text.
void CZYSPButton::MakeToolTip()
{
    if (m_pToolTip || !m_bTooltipOn || !m_hWnd)
        return;
    // Held locally until both steps succeed. On failure the member stays null, so the next mouse
    // move over the button tries again.
    auto tip = std::make_unique<CToolTipCtrl>();
    if (!tip->Create(this, TTS_ALWAYSTIP) || !tip->AddTool(this, m_strTooltip.GetString()))
        return;
    m_pToolTip = std::move(tip);
    m_pToolTip->Activate(TRUE);
}

// ---- Size and fonts ----

HFONT CZYSPButton::SelectFont(CDC* dc)
{
    // Returns the font that was selected before; each caller has to select it back when done. The
    // fallback is a stock font, which needs no deleting.
    HFONT font = m_hFont ? m_hFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    return static_cast<HFONT>(::SelectObject(dc->GetSafeHdc(), font));
}

CSize CZYSPButton::SizeToContent(BOOL calcOnly)
{
    CString text;
    if (m_hWnd)
        GetWindowText(text);
    CSize textSize(0, 0);
    if (!text.IsEmpty()) {
        CDC dc;
        // The window DC is borrowed: Detach takes it out of the wrapper again so that ReleaseDC
        // can give it back.
        dc.Attach(::GetDC(m_hWnd));
        HFONT old = SelectFont(&dc);
        textSize = dc.GetTextExtent(text.GetString(), text.GetLength());
        ::SelectObject(dc.GetSafeHdc(), old);
        ::ReleaseDC(m_hWnd, dc.Detach());
    }
    // Ten pixels of room each way, and ten more in width when there is text. A 16 x 16 image with
    // text of 40 x 13 gives 16 + 40 + 10 + 10 = 76 by 16 + 10 = 26; the image alone gives 26 x 26.
    CSize size(m_sizeImage.cx + textSize.cx + 10, std::max(m_sizeImage.cy, textSize.cy) + 10);
    if (!text.IsEmpty())
        size.cx += 10;
    if (!calcOnly && m_hWnd)
        SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return size;
}

// ---- Painting ----

void CZYSPButton::DrawItem(LPDRAWITEMSTRUCT drawItem)
{
    CDC target;
    // The DC belongs to the sender of the draw message, so it is detached at the end rather than
    // destroyed with this object.
    target.Attach(drawItem->hDC);
    const CRect client = drawItem->rcItem;
    const UINT state = drawItem->itemState;

    // Through a memory bitmap so that the face never flickers; straight
    // onto the target when one cannot be made.
    CDC memory;
    HBITMAP bitmap = nullptr;
    HGDIOBJ oldBitmap = nullptr;
    if (memory.CreateCompatibleDC(&target)) {
        // Sized by right and bottom, not by width and height, because the drawing uses the item's
        // own coordinates, counted from the origin of the DC.
        bitmap = ::CreateCompatibleBitmap(target.GetSafeHdc(), client.right, client.bottom);
        if (bitmap)
            oldBitmap = ::SelectObject(memory.GetSafeHdc(), bitmap);
    }
    // oldBitmap is set just when the memory DC, the bitmap and the selection all worked, so it
    // also decides whether there is anything to copy back.
    CDC* dc = oldBitmap ? &memory : &target;

    CRect content = client;
    // Under the theme look a plain 3-D push button is the theme's; the
    // look declines when no button theme is open.
    auto* themed = DYNAMIC_DOWNCAST(CZYSPWinXPVisualManager, CZYSPVisualManager::GetActive());
    // DrawPushButton stands last because it paints: the tests before it must have passed, and its
    // false result sends the button to the ordinary drawing below.
    if (themed && !m_bCheckButton && !m_bRadioButton && !m_bTransparent && m_nFlatStyle == BUTTONSTYLE_3D &&
        themed->DrawPushButton(dc, client, this, state)) {
        // The same inset that OnDrawBorder leaves, so text and image sit alike under both looks.
        content.DeflateRect(2, 2);
    } else {
        OnFillBackground(dc, client);
        OnDrawBorder(dc, content, state);
    }
    OnDraw(dc, content, state);
    if ((state & ODS_FOCUS) && m_bDrawFocus)
        OnDrawFocusRect(dc, client);

    if (oldBitmap) {
        target.BitBlt(client.left, client.top, client.Width(), client.Height(), &memory, client.left, client.top,
                      SRCCOPY);
        ::SelectObject(memory.GetSafeHdc(), oldBitmap);
    }
    if (bitmap)
        ::DeleteObject(bitmap);
    target.Detach();
}

void CZYSPButton::OnFillBackground(CDC* dc, const CRect& client)
{
    if (m_bTransparent)
        zyspGlobalData.DrawParentBackground(this, dc, &client);
    else if (m_clrFace == kNoColor)
        ::FillRect(dc->GetSafeHdc(), &client, static_cast<HBRUSH>(zyspGlobalData.faceBrush.GetSafeHandle()));
    else
        dc->FillSolidRect(&client, m_clrFace);
    // A checked face is tinted, except while it is being pressed.
    if (m_bHighlightChecked && m_bChecked && !(m_bPushed && m_bHighlighted))
        CZYSPDrawManager(*dc).HighlightRect(client);
}

// Draws the edge and shrinks client to the area left for the content. Every style takes two pixels
// a side, drawn or not, so content doesn't jump when an edge appears: 0, 0, 80, 24 becomes 2, 2,
// 78, 22.
void CZYSPButton::OnDrawBorder(CDC* dc, CRect& client, UINT state)
{
    const CZYSPGlobalData& g = zyspGlobalData;
    if (m_nFlatStyle == BUTTONSTYLE_NOBORDERS) {
        client.DeflateRect(2, 2);
        return;
    }
    // Pushed alone is not enough: the pointer must also be over the button. A checked button stays
    // sunken at rest.
    const bool sunken = (m_bPushed && m_bHighlighted) || (state & ODS_SELECTED) || m_bChecked;
    if (sunken) {
        dc->Draw3dRect(&client, g.darkShadow3dColor, g.highlight3dColor);
        client.DeflateRect(1, 1);
        if (m_nFlatStyle != BUTTONSTYLE_FLAT)
            dc->Draw3dRect(&client, g.buttonShadowColor, g.light3dColor);
        client.DeflateRect(1, 1);
        // Just the left and top edges move. With an offset of (1, 1) the area 2, 2, 78, 22 becomes
        // 3, 3, 78, 22.
        client.left += m_sizePushOffset.cx;
        client.top += m_sizePushOffset.cy;
        return;
    }
    if (m_nFlatStyle == BUTTONSTYLE_3D || m_nFlatStyle == BUTTONSTYLE_SEMIFLAT ||
        (m_nFlatStyle == BUTTONSTYLE_FLAT && m_bHighlighted)) {
        dc->Draw3dRect(&client, g.highlight3dColor, g.darkShadow3dColor);
        client.DeflateRect(1, 1);
        if (m_nFlatStyle == BUTTONSTYLE_3D || (m_nFlatStyle == BUTTONSTYLE_SEMIFLAT && m_bHighlighted))
            dc->Draw3dRect(&client, g.light3dColor, g.buttonShadowColor);
        client.DeflateRect(1, 1);
        return;
    }
    client.DeflateRect(2, 2);
}

void CZYSPButton::OnDrawFocusRect(CDC* dc, const CRect& client)
{
    CRect focus = client;
    focus.DeflateRect(2, 2);
    const COLORREF face = m_clrFace == kNoColor ? zyspGlobalData.buttonFaceColor : m_clrFace;
    // DrawFocusRect inverts what lies beneath, so a plain frame in the face colour goes down first
    // to make the dots even.
    dc->Draw3dRect(&focus, face, face);
    dc->DrawFocusRect(&focus);
}

void CZYSPButton::OnDraw(CDC* dc, const CRect& rect, UINT state)
{
    CString text;
    GetWindowText(text);
    const bool hasImage = m_sizeImage.cx > 0 && m_sizeImage.cy > 0;
    CRect imageArea = rect;
    CRect textArea = rect;
    // Split only when both are present; otherwise each area is the whole rectangle. With rect from
    // 2 to 78 and an image 16 wide, a left image takes 7 to 23 and text starts at 28; a right
    // image takes 57 to 73 and text ends at 52.
    if (hasImage && !text.IsEmpty()) {
        if (m_bRightImage) {
            imageArea.right = rect.right - kContentMargin;
            imageArea.left = imageArea.right - m_sizeImage.cx;
            textArea.right = imageArea.left - kContentMargin;
        } else {
            imageArea.left = rect.left + kContentMargin;
            imageArea.right = imageArea.left + m_sizeImage.cx;
            textArea.left = imageArea.right + kContentMargin;
        }
    }
    const bool disabled = (state & ODS_DISABLED) != 0;

    if (!text.IsEmpty()) {
        UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
        switch (m_nAlignStyle) {
        case ALIGN_LEFT:
            format |= DT_LEFT;
            if (!hasImage)
                textArea.left += kContentMargin;
            break;
        case ALIGN_RIGHT:
            format |= DT_RIGHT;
            if (!hasImage)
                textArea.right -= kContentMargin;
            break;
        default:
            format |= DT_CENTER;
            break;
        }
        // Runs on the first paint after a resize, since the width left for text is known here.
        // Text 90 wide in an area of 76 becomes the tooltip; text that fits switches the tooltip
        // off.
        if (m_bDelayFullTextTooltipSet) {
            HFONT old = SelectFont(dc);
            const CSize extent = dc->GetTextExtent(text.GetString(), text.GetLength());
            ::SelectObject(dc->GetSafeHdc(), old);
            m_bDelayFullTextTooltipSet = FALSE;
            SetTooltip(extent.cx > textArea.Width() ? text.GetString() : nullptr);
        }
        OnDrawText(dc, textArea, text, format, state);
    }

    if (!hasImage)
        return;
    // Centres the image in its area; beside text the area is as wide as the image, so it stays
    // put. An image taller than the area is held at its top edge.
    const CPoint at(imageArea.left + (imageArea.Width() - m_sizeImage.cx) / 2,
                    imageArea.top + std::max<LONG>(0, (imageArea.Height() - m_sizeImage.cy) / 2));
    if (m_nStdImageId >= 0) {
        CZYSPMenuImages::DrawMenuImage(dc, m_nStdImageId, at, m_nStdImageTone);
        return;
    }
    // Starts from the normal image and swaps in a more specific list only if that list holds an
    // image, so missing hot, disabled or checked images still leave something to draw.
    const CImageList* list = &m_Images;
    if (m_bChecked && HasImages(m_ImagesChecked))
        list = &m_ImagesChecked;
    if (disabled && m_bGrayDisabled) {
        const CImageList& grey = m_bChecked && HasImages(m_ImagesDisabledChecked) ? m_ImagesDisabledChecked
                                                                                  : m_ImagesDisabled;
        if (HasImages(grey))
            list = &grey;
    } else if (m_bHighlighted) {
        const CImageList& hot = m_bChecked && HasImages(m_ImagesCheckedHot) ? m_ImagesCheckedHot : m_ImagesHot;
        if (HasImages(hot))
            list = &hot;
    }
    if (HasImages(*list))
        ImageList_Draw(list->m_hImageList, 0, dc->GetSafeHdc(), at.x, at.y, ILD_NORMAL);
}

void CZYSPButton::OnDrawText(CDC* dc, const CRect& rect, const CString& text, UINT format, UINT state)
{
    const CZYSPGlobalData& g = zyspGlobalData;
    HFONT oldFont = SelectFont(dc);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CRect area = rect;
    if ((state & ODS_DISABLED) && m_bGrayDisabled) {
        // Disabled text looks engraved: a highlight copy one pixel down and right, then the grey
        // text drawn over it by the common call below.
        CRect embossed = area;
        embossed.OffsetRect(1, 1);
        dc->SetTextColor(g.highlight3dColor);
        dc->DrawText(text, &embossed, format);
        dc->SetTextColor(g.grayTextColor);
    } else {
        COLORREF color = m_clrRegular == kNoColor ? g.buttonTextColor : m_clrRegular;
        if (m_bHighlighted && m_clrHover != kNoColor)
            color = m_clrHover;
        dc->SetTextColor(color);
    }
    dc->DrawText(text, &area, format);
    dc->SetBkMode(oldMode);
    ::SelectObject(dc->GetSafeHdc(), oldFont);
}

// ---- Messages ----

LRESULT CZYSPButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case BM_GETCHECK:
        // The platform keeps no check state for an owner-drawn button, so it is answered here. A
        // plain push button reports unchecked whatever m_bChecked holds.
        return (m_bCheckButton || m_bRadioButton) && m_bChecked ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK:
        // Any nonzero value means checked. The group is touched only when a radio button really
        // changes to checked; unchecking one can leave its group with no choice.
        if ((m_bCheckButton || m_bRadioButton) && (wParam != 0) != (m_bChecked != FALSE)) {
            m_bChecked = wParam != 0;
            if (m_bRadioButton && m_bChecked)
                UncheckRadioGroup();
        }
        Invalidate();
        UpdateWindow();
        return 0;
    case WM_SETFONT:
        // The handle is kept but not owned: whoever sent it must keep the font alive while the
        // button uses it.
        m_hFont = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam))
            Invalidate();
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_hFont);
    default:
        return CButton::WindowProc(message, wParam, lParam);
    }
}

BOOL CZYSPButton::PreTranslateMessage(MSG* msg)
{
    // Made before the relay below, so the new tooltip gets this first mouse move too.
    if (msg->message == WM_MOUSEMOVE && !m_pToolTip)
        MakeToolTip();
    if (m_pToolTip && m_pToolTip->m_hWnd && msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST)
        m_pToolTip->RelayEvent(msg);

    if (msg->message == WM_KEYDOWN && msg->hwnd == m_hWnd) {
        switch (msg->wParam) {
        case VK_RETURN: {
            bool popupOpen = false;
            // Asks the registered readers until one reports an open popup. Enter then goes on to
            // the base class instead of clicking this button.
            for (ZYSPActivePopupReader reader : ZYSPLookReaderList<ZYSPActivePopupReader>())
                popupOpen = popupOpen || reader();
            if (!popupOpen) {
                SendCommandToParent();
                // Handled here, so a dialog doesn't also use Enter for its default button.
                return TRUE;
            }
            break;
        }
        case VK_SPACE:
            if (m_bAutoCheck && m_bCheckButton) {
                // The state flips before the command goes out, so a parent that asks for it in its
                // handler gets the new one. Swallowing the key keeps the platform from clicking as
                // well.
                m_bChecked = !m_bChecked;
                Invalidate();
                SendCommandToParent();
                return TRUE;
            }
            break;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (m_bAutoCheck && m_bRadioButton) {
                const BOOL previous = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
                if (CZYSPButton* next = FindGroupRadio(previous)) {
                    // Checking the neighbour also unchecks this button through UncheckRadioGroup.
                    // It happens before the focus and the command move on, so the parent's handler
                    // sees the group settled.
                    next->SendMessage(BM_SETCHECK, BST_CHECKED);
                    next->SetFocus();
                    next->SendCommandToParent();
                    return TRUE;
                }
            }
            break;
        default:
            break;
        }
    }
    return CButton::PreTranslateMessage(msg);
}

// Imitates the platform's own click notice. It is sent, not posted, so the parent's handler has
// finished by the time this returns.
void CZYSPButton::SendCommandToParent()
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
}

void CZYSPButton::UncheckRadioGroup()
{
    // The group runs from the last WS_GROUP sibling at or before this button
    // up to the next one.
    HWND first = m_hWnd;
    // Walks back to the group's start, or to the first sibling if none has WS_GROUP. For siblings
    // A, B, C, D with WS_GROUP on A and D, a check on C goes back to A, clears A and B, and stops
    // at D.
    while (!(::GetWindowLongPtrW(first, GWL_STYLE) & WS_GROUP)) {
        HWND previous = ::GetWindow(first, GW_HWNDPREV);
        if (!previous)
            break;
        first = previous;
    }
    for (HWND sibling = first; sibling; sibling = ::GetWindow(sibling, GW_HWNDNEXT)) {
        // The first window is exempt because it normally carries WS_GROUP itself; without that
        // test the loop would stop before clearing anything.
        if (sibling != first && (::GetWindowLongPtrW(sibling, GWL_STYLE) & WS_GROUP))
            break;
        if (sibling == m_hWnd)
            continue;
        // Siblings that aren't buttons of this class, or have no object attached, are passed over.
        // The flag is cleared directly, so they send no command to the parent.
        auto* button = DYNAMIC_DOWNCAST(CZYSPButton, CWnd::FromHandlePermanent(sibling));
        if (button && button->m_bRadioButton && button->m_bChecked) {
            button->m_bChecked = FALSE;
            button->Invalidate();
        }
    }
}

CZYSPButton* CZYSPButton::FindGroupRadio(BOOL previous) const
{
    HWND parent = ::GetParent(m_hWnd);
    if (!parent)
        return nullptr;
    HWND current = m_hWnd;
    // The platform's group walk skips hidden and disabled items and wraps.
    for (int guard = 0; guard < 1024; ++guard) {
        current = ::GetNextDlgGroupItem(parent, current, previous);
        if (!current || current == m_hWnd)
            return nullptr;
        auto* button = DYNAMIC_DOWNCAST(CZYSPButton, CWnd::FromHandlePermanent(current));
        if (button && button->m_bRadioButton && ::IsWindowVisible(current) && ::IsWindowEnabled(current))
            return button;
    }
    return nullptr;
}

// Drops every trace of a press or hover without a click. With stopTimer false a repeat timer may
// go on ticking, but OnTimer sends nothing while m_bPushed is down.
void CZYSPButton::EndTracking(BOOL stopTimer)
{
    if (m_bCaptured) {
        m_bCaptured = FALSE;
        // Another window may have taken the capture meanwhile; it must not lose it here.
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
    m_bPushed = m_bClickedInside = m_bHighlighted = m_bHover = FALSE;
    if (stopTimer)
        KillTimer(kRepeatTimer);
    Invalidate();
}

void CZYSPButton::OnLButtonDown(UINT flags, CPoint point)
{
    if (m_bResponseOnButtonDown) {
        // Responding on the press sets no tracking flags, so the later release doesn't count as a
        // click and changes no check state.
        SendCommandToParent();
    } else {
        m_bPushed = m_bClickedInside = m_bHighlighted = TRUE;
        if (!m_bCaptured) {
            // With the capture, moves and the release reach the button even when the pointer has
            // left it.
            SetCapture();
            m_bCaptured = TRUE;
        }
        Invalidate();
        UpdateWindow();
        if (m_nAutoRepeatTimeDelay > 0)
            SetTimer(kRepeatTimer, static_cast<UINT>(m_nAutoRepeatTimeDelay));
    }
    CButton::OnLButtonDown(flags, point);
}

void CZYSPButton::OnLButtonUp(UINT flags, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    // Worked out before the flags are cleared on the next line. The press must have begun inside
    // and the release must fall inside too.
    const bool click = m_bPushed && m_bClickedInside && m_bHighlighted && client.PtInRect(point);
    m_bPushed = m_bClickedInside = m_bHighlighted = FALSE;
    // The check state changes before the base call below, so the parent's click handler reads the
    // new state. Clicking a radio button that is already checked leaves it checked.
    if (click && m_bAutoCheck) {
        if (m_bCheckButton) {
            m_bChecked = !m_bChecked;
        } else if (m_bRadioButton && !m_bChecked) {
            m_bChecked = TRUE;
            UncheckRadioGroup();
        }
    }
    RedrawWindow();
    CButton::OnLButtonUp(flags, point);   // the platform sends BN_CLICKED
    if (m_bCaptured) {
        m_bCaptured = FALSE;
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
    KillTimer(kRepeatTimer);
}

void CZYSPButton::OnLButtonDblClk(UINT flags, CPoint point)
{
    // The second press of a quick pair arrives as this message instead of a button-down; the same
    // flags make its release count as a click.
    m_bPushed = m_bClickedInside = m_bHighlighted = TRUE;
    Invalidate();
    UpdateWindow();
    CButton::OnLButtonDblClk(flags, point);
}

void CZYSPButton::OnMouseMove(UINT flags, CPoint point)
{
    const bool buttonDown = (flags & MK_LBUTTON) != 0;
    // A 3-D button is tracked only while the left button is down; the other styles follow the
    // pointer at all times to show their hover look.
    if (buttonDown || m_nFlatStyle != BUTTONSTYLE_3D) {
        CRect client;
        GetClientRect(&client);
        bool changed = false;
        if (client.PtInRect(point)) {
            m_bHover = TRUE;
            if (!m_bHighlighted) {
                m_bHighlighted = TRUE;
                changed = true;
            }
            // Sliding in with the button held presses it only if the press began here.
            if (buttonDown && m_bClickedInside && !m_bPushed) {
                m_bPushed = TRUE;
                changed = true;
            }
            // Taken for plain hovering too: otherwise the move that leaves the button would go to
            // another window and the highlight would stay.
            if (!m_bCaptured) {
                SetCapture();
                m_bCaptured = TRUE;
            }
        } else {
            m_bHover = FALSE;
            // Dragging out raises the button but keeps highlight and capture, so dragging back in
            // presses it again. Without a held button, leaving ends both.
            if (buttonDown) {
                if (m_bPushed) {
                    m_bPushed = FALSE;
                    changed = true;
                }
            } else {
                if (m_bHighlighted) {
                    m_bHighlighted = FALSE;
                    changed = true;
                }
                if (m_bCaptured) {
                    m_bCaptured = FALSE;
                    if (::GetCapture() == m_hWnd)
                        ::ReleaseCapture();
                }
            }
        }
        if (changed) {
            Invalidate();
            UpdateWindow();
        }
    }
    CButton::OnMouseMove(flags, point);
}

void CZYSPButton::OnKillFocus(CWnd* newFocus)
{
    CButton::OnKillFocus(newFocus);
    if (m_bCaptured || m_bPushed || m_bHighlighted)
        EndTracking(FALSE);
}

void CZYSPButton::OnCancelMode()
{
    // The system sends this when something such as a message box interrupts the input, so the
    // repeat timer is stopped as well.
    CButton::OnCancelMode();
    EndTracking(TRUE);
}

void CZYSPButton::OnEnable(BOOL enable)
{
    // A disabled window gets no mouse input, so the release that would normally end a press may
    // not arrive.
    if (!enable)
        EndTracking(FALSE);
    CButton::OnEnable(enable);
}

void CZYSPButton::OnTimer(UINT_PTR id)
{
    if (id != kRepeatTimer) {
        CButton::OnTimer(id);
        return;
    }
    // The timer runs on while the pointer is dragged off, but commands pause until it comes back
    // over the button.
    if (m_bPushed && m_bHighlighted)
        SendCommandToParent();
}

void CZYSPButton::OnSize(UINT type, int cx, int cy)
{
    // Just asks for a new measurement; OnDraw does it on the next paint, when fonts and text area
    // are at hand.
    m_bDelayFullTextTooltipSet = m_bFullTextTooltip;
    CButton::OnSize(type, cx, cy);
}
