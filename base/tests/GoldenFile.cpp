/*
 * Compares a text byte for byte with a stored dump, or rewrites the dump and checks nothing when
 * QUILLET_UPDATE_GOLDEN begins with 1.
 */
#include "GoldenFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

void ExpectMatchesGolden(const std::string& path, const std::string& text, const char* what)
{
    const char* update = std::getenv("QUILLET_UPDATE_GOLDEN");
    if (update && *update == '1') {
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    std::ifstream file(path, std::ios::binary);
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(file.good()) << "no golden dump " << path << "; run with QUILLET_UPDATE_GOLDEN=1 and review it";
    std::stringstream golden;
    golden << file.rdbuf();
    EXPECT_EQ(golden.str(), text) << what << " differs from " << path;
}
