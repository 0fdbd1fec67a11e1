#pragma once
// The drawing writer of the presentation: collects the id clusters of every
// drawing while the drawings are written and writes the drawing group from
// them once all drawings are closed.

#include "report/ppt/EscherEx.h"
#include "report/ppt/PptMemoryStream.h"

#include <cstdint>

constexpr uint16_t kPptDrawingGroupRecord = 1035;

class PptEscherEx : public EscherEx {
public:
    PptEscherEx(PptStreamWriter& writer, uint32_t drawingCount);

    bool CloseContainer() override;

    // PPDrawingGroup with the drawing group container, its atom, the default
    // properties and the split-menu colours.
    bool WriteDrawingGroup();
    // The PPDrawingGroup record's full size, header included.
    uint32_t DrawingGroupSize();
    uint32_t IdClusterBytes();

private:
    PptMemoryStream idClusters_{512, 64};
};
