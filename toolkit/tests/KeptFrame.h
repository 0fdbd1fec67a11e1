#pragma once
// A frame that the test keeps: the class library's frames delete themselves
// when their window goes, which an object on the stack or in a fixture must
// not do.

#include "classlib/FrameWnd.h"

class CKeptFrame : public CFrameWnd {
public:
    void PostNcDestroy() override {}
};
