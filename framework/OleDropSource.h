#pragma once
// CQVOleDropSource: the drop source of the program's drags. Besides the
// class library's cursors it shows a drag image centred on the cursor and
// moves it along while the drag runs.

#include "classlib/ImageList.h"
#include "classlib/OleDropSource.h"

#include <memory>

class CQVOleDropSource : public COleDropSource {
    DECLARE_DYNAMIC(CQVOleDropSource)
public:
    CQVOleDropSource() = default;
    ~CQVOleDropSource() override;   // ends the image drag and lets the list go

    // A ready list whose first image is the drag image (shared with whoever
    // made it); the image drag starts at once. Null or an empty list ends
    // any image drag.
    virtual void SetDragImageList(std::shared_ptr<CImageList> pList);
    // A list of its own holding the bitmap (not taken: the caller keeps it);
    // nothing for no bitmap or one that cannot be read.
    virtual void SetDragImage(HBITMAP hBitmap);

    // Moves the drag image to the cursor first.
    SCODE QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState) override;

    CImageList* GetDragImageList() const { return m_pDragImageList.get(); }
    CSize GetImageSize() const { return CSize(m_cxImage, m_cyImage); }

private:
    void BeginImageDrag(std::shared_ptr<CImageList> pList);
    void EndImageDrag();
    // The image's top-left corner for the cursor's position, in screen
    // coordinates.
    CPoint ImagePosition() const;

    std::shared_ptr<CImageList> m_pDragImageList;   // shared with the drag task that made it
    int m_cxImage = 0;
    int m_cyImage = 0;
    bool m_bImageDragging = false;
};
