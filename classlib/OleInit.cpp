#include "classlib/OleInit.h"

#include "classlib/OleDataSource.h"
#include "classlib/ThreadState.h"

#include <ole2.h>

BOOL AfxOleInit()
{
    AFX_THREAD_STATE* state = AfxGetThreadState();
    if (state->m_bOleInitialized)
        return TRUE;
    if (FAILED(::OleInitialize(nullptr)))
        return FALSE;
    state->m_bOleInitialized = TRUE;
    return TRUE;
}

BOOL AfxOleIsInitialized()
{
    return AfxGetThreadState()->m_bOleInitialized;
}

void AfxOleTerm()
{
    AFX_THREAD_STATE* state = AfxGetThreadState();
    if (!state->m_bOleInitialized)
        return;
    // The clipboard's reference is the source's last one: flushing renders
    // every format onto the clipboard and frees the source.
    COleDataSource::FlushClipboard();
    state->m_pClipboardSource = nullptr;
    state->m_bOleInitialized = FALSE;
    ::OleUninitialize();
}
