/*
 * Turns a failed BeginBlock into an exception, so loaders need no check.
 */
#include "document/payloads/PayloadBlocks.h"

#include "base/io/BlockArchive.h"

void EnterPayloadBlock(CQVBlockArchive& archive, uint8_t tag)
{
    if (!archive.BeginBlock(tag))
        throw CQVArchiveException(0);
}
