#pragma once
// OLE on the class library's user-interface threads.

#include <windows.h>

// Initialises OLE for the calling thread once; later calls on the same thread
// answer TRUE without initialising again. The end of the thread (for the
// application's thread, the end of AfxWinMain) uninitialises it. FALSE when
// OLE cannot be initialised here, e.g. on a thread of the multithreaded
// apartment.
BOOL AfxOleInit();
// Whether AfxOleInit succeeded on this thread and OLE is still initialised.
BOOL AfxOleIsInitialized();
// Flushes a data source of this thread that is still on the clipboard, so
// that its data outlives it, then uninitialises OLE if AfxOleInit initialised
// it on this thread. Nothing otherwise.
void AfxOleTerm();
