/*
 * Sets up the three data streams alike and detects picture bullets by checking the graphics table,
 * then each stream's size.
 */
#include "report/ppt/PptBulletProvider.h"

PptBulletProvider::PptBulletProvider()
    : bulletData_{{kBlockSize, kBlockStep}, {kBlockSize, kBlockStep}, {kBlockSize, kBlockStep}}
{
}

bool PptBulletProvider::HasPictureBullets()
{
    if (!graphics_.empty())
        return true;
    for (PptMemoryStream& data : bulletData_) {
        if (data.Size() != 0)
            return true;
    }
    return false;
}
