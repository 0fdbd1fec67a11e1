/*
 * Runs an object's Serialize over an in-memory archive, in one direction to make a blob and in the
 * other to read it back. FromData or FromBlob picks the direction and resets the other side's
 * fields, and Store and Load refuse to work in the wrong one. Exceptions derived from
 * std::exception end here as a false result.
 */
#include "base/io/DataSerializer.h"

#include "base/io/BlockArchive.h"
#include "base/io/SerialData.h"

#include <cstdlib>
#include <exception>

void CQVDataSerializer::FromData(CQVSerialData* object)
{
    object_ = object;
    blob_ = nullptr;
    size_ = 0;
    storing_ = true;
}

void CQVDataSerializer::FromBlob(const void* block, int size)
{
    object_ = nullptr;
    blob_ = block;
    size_ = size;
    storing_ = false;
}

bool CQVDataSerializer::Store(void*& blob, int& size)
{
    // Cleared first, so a failed Store leaves the caller with null and 0.
    blob = nullptr;
    size = 0;
    if (!storing_ || !object_)
        return false;
    CQVBlockArchive archive;
    archive.ConstructOnMemory(nullptr, 0, CQVBlockArchive::kStoring);
    if (!archive.IsOpen())
        return false;
    bool stored;
    try {
        stored = object_->Serialize(archive);
    } catch (const std::exception&) {
        stored = false;
    }
    void* block = nullptr;
    int length = 0;
    if (!archive.DetachBuffer(block, length) || !stored)
        return false;
    block = archive.TakeBuffer(length);
    // The block is already out of the archive's hands, so an unusable one is freed here; free
    // accepts null.
    if (!block || length <= 0) {
        free(block);
        return false;
    }
    blob = block;
    size = length;
    return true;
}

bool CQVDataSerializer::Load(CQVSerialData& object)
{
    if (storing_ || !blob_ || size_ <= 0)
        return false;
    CQVBlockArchive archive;
    // The archive only reads a loading block, so the blob is never written.
    archive.ConstructOnMemory(const_cast<void*>(blob_), size_, CQVBlockArchive::kLoading);
    if (!archive.IsOpen())
        return false;
    try {
        return object.Serialize(archive);
    } catch (const std::exception&) {
        // The archive's read error, or a payload that could not hold what the blob claims.
        return false;
    }
}
