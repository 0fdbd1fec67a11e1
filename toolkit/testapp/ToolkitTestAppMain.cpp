// The toolkit test application as a program: a main frame with its format
// and stack bars, and one document.

#include "TestApp.h"

#include "toolkit/appbuttons/QVFontLists.h"

#include "base/graphics/FontFaces.h"

namespace {

int CALLBACK AddFamily(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM list)
{
    // A raster font from the system has neither bit set and goes in with flags 0.
    const uint32_t flags = ((type & TRUETYPE_FONTTYPE) ? kFontTrueType : 0) | ((type & DEVICE_FONTTYPE) ? kFontDevice : 0);
    reinterpret_cast<SystemFontList*>(list)->AddFamily(font->lfFaceName, flags, font->lfCharSet);
    // Nonzero keeps the enumeration going; 0 would end it after the first family.
    return 1;
}

// The screen's font families, for the font combos.
void ListScreenFonts(SystemFontList& list)
{
    HDC screen = ::GetDC(nullptr);
    LOGFONTW wanted = {};
    // With the face name left empty, this asks for every family in every character set, so a name
    // can arrive once per character set.
    wanted.lfCharSet = DEFAULT_CHARSET;
    ::EnumFontFamiliesExW(screen, &wanted, AddFamily, reinterpret_cast<LPARAM>(&list), 0);
    ::ReleaseDC(nullptr, screen);
}

class CTkTestProgram : public CTkTestApp {
public:
    BOOL InitInstance() override
    {
        ListScreenFonts(m_fonts);
        SetFontLists(nullptr, &m_fonts);
        // The order matters: the casts use m_pMainWnd, so || must stop at a failed
        // CreateMainWindow before either bar is tried.
        if (!CreateMainWindow() || !static_cast<CTkAppMainFrame*>(m_pMainWnd)->CreateFormatBar() ||
            !static_cast<CTkAppMainFrame*>(m_pMainWnd)->CreateStackBar())
            return FALSE;
        m_pMainWnd->ShowWindow(m_nCmdShow);
        m_pMainWnd->UpdateWindow();
        return NewDocument() != nullptr;
    }

private:
    SystemFontList m_fonts;
};

// Constructed before wWinMain runs, so AfxWinMain finds the application object already there.
CTkTestProgram theApp;

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR commandLine, int showCommand)
{
    return AfxWinMain(instance, previous, commandLine, showCommand);
}
