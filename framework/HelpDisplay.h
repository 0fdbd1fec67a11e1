#pragma once
// The help display: opens the program's compiled help file, at a topic in
// the HTML Help viewer or whole through the shell. The Help command comes
// here, and every dialog's help request once the application sends them.

#include "classlib/Afx.h"

// string 936 ("Tessaform Quillet Help"): the help file's name without ".chm".
CString GetDefaultHelpFileName();

// The help file (file, or the default name when null) with ".chm" in the
// application's help folder; with a topic the viewer shows
// path + (prefix, or "::/HelpHtml/") + topic, without one the shell opens
// the file. An empty file name does nothing. The second text is not used.
void ShowHelpTopic(LPCWSTR topic, LPCWSTR second, LPCWSTR file, LPCWSTR prefix);

// Takes the place of the HTML Help viewer (null restores it), so that a
// caller can watch what it is asked to show: the owner window, the path and
// the viewer command.
using HelpViewer = void (*)(HWND owner, LPCWSTR path, UINT command);
void SetHelpViewer(HelpViewer viewer);
