/*
 * Carries a list of file paths through an archive as one block: a count, then the strings. One
 * Serialize does both directions, and the reading half mirrors the writing half.
 */
#include "document/payloads/FileNamesData.h"

#include "base/io/BlockArchive.h"
#include "document/payloads/PayloadBlocks.h"

CKavFileNamesData::CKavFileNamesData(const PathList* paths)
{
    if (paths)
        paths_ = *paths;
}

bool CKavFileNamesData::Serialize(CQVBlockArchive& archive)
{
    if (!archive.IsLoading()) {
        archive.BeginBlock(kPathsBlock);
        archive.WriteInt(static_cast<int32_t>(paths_.size()));
        for (const auto& path : paths_)
            archive.WriteString(path);
        archive.EndBlock();
        return true;
    }

    PathList paths;
    EnterPayloadBlock(archive, kPathsBlock);
    // Each stored path takes at least its length field.
    const int32_t count = archive.ReadCount(sizeof(int32_t));
    paths.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        paths.push_back(archive.ReadString());
    archive.EndBlock();
    // An exception from the reads above skips this line, so the old list survives.
    paths_ = std::move(paths);
    return true;
}
