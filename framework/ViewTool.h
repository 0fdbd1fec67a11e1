#pragma once
// CQVViewTool: where a view's content origin lies in its client area.

#include "classlib/Geometry.h"

class CQVViewTool {
public:
    CQVViewTool() = default;
    virtual ~CQVViewTool() = default;

    virtual void SetPosition(CPoint point) { m_position = point; }
    virtual void GetPosition(CPoint& point) const { point = m_position; }

private:
    CPoint m_position{0, 0};
};
