/*
 * Converts a printer's page from device units to tenths of a millimetre, and clears the registry
 * key stack when the application object is destroyed.
 */
#include "framework/AbstractApp.h"

#include <algorithm>

namespace {

constexpr double kTenthsMmPerInch = 254.0;

}  // namespace

PrinterPageMetrics ComputePrinterPageMetrics(const PrinterDeviceUnits& u)
{
    PrinterPageMetrics m;
    if (u.dpiX <= 0 || u.dpiY <= 0)
        return m;
    const double kx = kTenthsMmPerInch / u.dpiX;
    const double ky = kTenthsMmPerInch / u.dpiY;
    m.leftMargin = u.offset.x * kx;
    m.topMargin = u.offset.y * ky;
    // The far margins are what remains after the offset and the printable extent. At 600 dpi, 4960
    // - 100 - 4760 leaves 100 units, about 42.3; printableWidth then comes to 4760 units, about
    // 2015.
    m.rightMargin = (u.pageSize.x - u.offset.x - u.horzRes) * kx;
    m.bottomMargin = (u.pageSize.y - u.offset.y - u.vertRes) * ky;
    m.printableWidth = (u.pageSize.x - u.offset.x) * kx - m.rightMargin;
    m.printableHeight = (u.pageSize.y - u.offset.y) * ky - m.bottomMargin;
    m.paperWidth = static_cast<int>(u.pageSize.x * kx);
    m.paperHeight = static_cast<int>(u.pageSize.y * ky);
    m.largestMargin = static_cast<int>(std::max({m.leftMargin, m.topMargin, m.rightMargin, m.bottomMargin}));
    return m;
}

CQVAbstractApp::~CQVAbstractApp()
{
    m_registry.Clear();
}
