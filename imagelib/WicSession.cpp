#include "WicSession.h"

WicSession::WicSession()
{
    // A thread that chose its apartment already keeps it (RPC_E_CHANGED_MODE);
    // the factory works in either kind.
    HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    uninitialize_ = SUCCEEDED(hr);
    if (FAILED(hr) && hr != RPC_E_CHANGED_MODE)
        return;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory_))))
        factory_.Reset();
}

WicSession::~WicSession()
{
    factory_.Reset();
    if (uninitialize_)
        CoUninitialize();
}
