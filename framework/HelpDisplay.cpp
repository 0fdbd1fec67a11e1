/*
 * Puts together the path of a compiled help file and opens it in a viewer when a topic is given,
 * otherwise through the shell. The viewer is a replaceable function pointer, and while it is null
 * the HTML Help control is used. That control is looked up once and kept for later calls.
 */
#include "framework/HelpDisplay.h"

#include "framework/BaseApplication.h"

namespace {

constexpr UINT kDisplayTopic = 0;        // HH_DISPLAY_TOPIC
constexpr UINT kHelpFileNameString = 936;
constexpr wchar_t kDefaultTopicPrefix[] = L"::/HelpHtml/";

HelpViewer helpViewer = nullptr;

// The viewer lives in the HTML Help control, loaded on first use; a system
// without it shows nothing.
void ShowInHtmlHelp(HWND owner, LPCWSTR path, UINT command)
{
    using HtmlHelpFunction = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);
    // A failed load is remembered too, and not retried.
    static HMODULE control = ::LoadLibraryW(L"hhctrl.ocx");
    static auto htmlHelp =
        control ? reinterpret_cast<HtmlHelpFunction>(reinterpret_cast<void*>(::GetProcAddress(control, "HtmlHelpW"))) : nullptr;
    if (htmlHelp)
        htmlHelp(owner, path, command, 0);
}

}  // namespace

CString GetDefaultHelpFileName()
{
    CString name;
    name.LoadString(kHelpFileNameString);
    return name;
}

void ShowHelpTopic(LPCWSTR topic, LPCWSTR, LPCWSTR file, LPCWSTR prefix)
{
    CString name = file ? CString(file) : GetDefaultHelpFileName();
    if (name.IsEmpty())
        return;
    // A caller's name gets the extension too: "guide" with topic "a.htm" and no prefix ends as
    // guide.chm::/HelpHtml/a.htm.
    name += L".chm";
    CString path;
    if (CQVBaseApplication* app = GetQVApplication())
        app->GetHelpPath(path);
    if (!path.IsEmpty() && path[path.GetLength() - 1] != L'\\')
        path += L'\\';
    path += name;
    if (topic && *topic) {
        path += prefix ? prefix : kDefaultTopicPrefix;
        path += topic;
        (helpViewer ? helpViewer : ShowInHtmlHelp)(nullptr, path, kDisplayTopic);
        return;
    }
    ShellOpenFile(path, SW_SHOWNORMAL);
}

void SetHelpViewer(HelpViewer viewer)
{
    helpViewer = viewer;
}
