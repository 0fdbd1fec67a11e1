#pragma once
// The application's About box: the framework's About dialog on resource 248
// over the background picture 136, which the box paints itself so that the
// links and the version line show the picture around their letters.

#include "framework/AboutDialog.h"

class CKavAboutBox : public CQVAboutDialog {
public:
    explicit CKavAboutBox(CWnd* parent = nullptr);

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()
};
