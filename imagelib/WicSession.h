#pragma once
// COM on the calling thread for the length of one library call, and the
// imaging factory of that call, both started on first use: JPEGs need
// neither, and starting them costs more than a thumbnail's decode.

#include <windows.h>
#include <wincodec.h>
#include <wrl/client.h>

using Microsoft::WRL::ComPtr;

class WicSession {
public:
    WicSession();
    ~WicSession();
    WicSession(const WicSession&) = delete;
    WicSession& operator=(const WicSession&) = delete;

    // Null when COM or the imaging component is not available.
    IWICImagingFactory* Factory();

private:
    bool started_ = false;
    bool uninitialize_ = false;
    ComPtr<IWICImagingFactory> factory_;
};
