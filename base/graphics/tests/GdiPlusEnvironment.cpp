// GDI+ runs for the whole test program, as it does for the application.
#include "base/graphics/GdiPlus.h"

#include <gtest/gtest.h>

namespace {

class GdiPlusEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(StartupGdiPlus()); }
    void TearDown() override { ShutdownGdiPlus(); }
};

// gtest owns the environment.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new GdiPlusEnvironment);

}  // namespace
