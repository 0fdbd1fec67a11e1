#pragma once
// The picture bullets a presentation's text may use: a table of their
// graphics and three blocks of their data, which programmable-tag records
// would carry. A report's text has character bullets only, so nothing is
// ever put here and those records are not written.

#include "report/ppt/PptMemoryStream.h"

#include <cstdint>
#include <vector>

class PptBulletProvider {
public:
    PptBulletProvider(const PptBulletProvider&) = delete;
    PptBulletProvider& operator=(const PptBulletProvider&) = delete;

    // Whether a graphic or a byte of bullet data was given.
    bool HasPictureBullets();

protected:
    PptBulletProvider();
    ~PptBulletProvider() = default;

private:
    static constexpr size_t kBlockSize = 512;
    static constexpr size_t kBlockStep = 64;

    std::vector<uint32_t> graphics_;  // the bullets' picture ids
    PptMemoryStream bulletData_[3];
};
