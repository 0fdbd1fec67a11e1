#pragma once
// The About box's hidden spot: a click within 9 pixels of (233, 227) opens
// CEggsDlg, a window with the picture of the team that made the program.

#include "framework/AboutDialog.h"

#include "base/graphics/BitmapHolder.h"
#include "base/images/RasterImage.h"

#include <memory>

class CKavEggs : public CQVEggsHelper {
public:
    static constexpr POINT kSpot = {233, 227};
    static constexpr int kRadius = 9;

    static bool IsOnSpot(int x, int y);
    void OnClick(int reserved, int x, int y) override;

protected:
    virtual void ShowTeamPicture();
};

class CEggsDlg : public CQVDialog {
public:
    explicit CEggsDlg(CWnd* parent = nullptr);
    ~CEggsDlg() override;

    BOOL OnInitDialog() override;
    bool HasPicture() const { return m_bitmap && m_bitmap->IsValid(); }
    SIZE GetPictureSize() const;

protected:
    // The picture's encoded bytes; a picture of the program's data by default.
    virtual bool GetPictureData(const void*& bytes, int& length);
    BOOL OnLButtonDownHook(UINT flags, CPoint point) override;
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    RasterImagePtr m_image;   // owned; outlives the bitmap, which draws from its pixels
    std::unique_ptr<CQVBitmapHolder> m_bitmap;   // null until a picture decodes
};
