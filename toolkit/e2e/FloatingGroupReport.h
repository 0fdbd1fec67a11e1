#pragma once
// How the floating group probe asks the program where its panes are: this
// message, sent to its main frame, answered with kFloatingGroupReportAnswer
// once the report file is written.

#include <windows.h>

inline const UINT kFloatingGroupReportMessage = ::RegisterWindowMessageW(L"ToolkitFloatingGroupReport");
constexpr LRESULT kFloatingGroupReportAnswer = 0x51A7;
