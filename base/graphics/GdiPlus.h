#pragma once
// GDI+ for the whole program: start-up and shutdown around the application's
// life, and the string format that every measurement shares.

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

// Starts GDI+ once for the process; later calls only count. True when running.
bool StartupGdiPlus();
// Ends GDI+ when the last start-up is matched, after every drawing object is gone.
void ShutdownGdiPlus();

// The generic typographic format, fetched once and kept for the whole run
// (GDI+ owns it). Null when GDI+ is not running.
const Gdiplus::StringFormat* GetTypographicFormat();
