#pragma once
// CQVBaseFrame: a document window captioned with its document's name and,
// when the document has several windows, the window's number.

#include "framework/WinFrame.h"

class CQVBaseFrame : public CQVWinFrame {
    DECLARE_DYNCREATE(CQVBaseFrame)
public:
    // Characters of a caption's name, the terminator not counted.
    static constexpr int kMaxCaptionChars = 515;

    CQVBaseFrame() = default;

    // A value kept for the application; the framework does not read it.
    virtual void SetFrameFlag(DWORD dwFlag) { m_dwFrameFlag = dwFlag; }
    // The caption: the document's name cut to kMaxCaptionChars, then
    // ":number" for the second and later windows, still within that length.
    virtual void UpdateTitle();

    void OnUpdateFrameTitle(BOOL bAddToTitle) override;

    DWORD GetFrameFlag() const { return m_dwFrameFlag; }

protected:
    DWORD m_dwFrameFlag = 0;
};

// The caption of window number nWindow (0: the only one) of a document named
// docName.
CString FrameCaption(const CString& docName, UINT nWindow);
