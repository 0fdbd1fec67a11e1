// GDI+ runs for the whole test program, as it does for the application; the
// screen's surface goes before GDI+ does.
#include "base/graphics/GdiPlus.h"
#include "base/textlayout/ScreenGraphics.h"

#include <gtest/gtest.h>

namespace {

class TextLayoutEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(StartupGdiPlus()); }
    void TearDown() override
    {
        ReleaseScreenGraphics();
        ShutdownGdiPlus();
    }
};

// gtest owns the environment.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new TextLayoutEnvironment);

}  // namespace
