#pragma once
// How the floating group probe asks the program where its panes are: this
// message, sent to its main frame, answered with kFloatingGroupReportAnswer
// once the report file is written. The repaint message has the floating
// frames painted anew, whole, before the same answer.

#include <windows.h>

inline const UINT kFloatingGroupReportMessage = ::RegisterWindowMessageW(L"ToolkitFloatingGroupReport");
inline const UINT kFloatingGroupRepaintMessage = ::RegisterWindowMessageW(L"ToolkitFloatingGroupRepaint");
constexpr LRESULT kFloatingGroupReportAnswer = 0x51A7;
