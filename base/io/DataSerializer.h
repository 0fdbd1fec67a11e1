#pragma once
// Turns a CQVSerialData object into a clipboard or drag blob and back. The
// blob is exactly the archive's bytes, allocated with the C allocator.

class CQVSerialData;

class CQVDataSerializer {
public:
    CQVDataSerializer() = default;
    virtual ~CQVDataSerializer() = default;

    // Prepares storing of object (not owned; must outlive Store).
    void FromData(CQVSerialData* object);
    // Prepares loading of a blob (not owned, never freed or written).
    void FromBlob(const void* block, int size);

    // On success gives a blob that the caller frees with free().
    bool Store(void*& blob, int& size);
    // False for a serializer prepared for storing and for a blob that is
    // damaged or truncated; the archive's read error (and any other standard
    // exception of the payload) is caught here.
    bool Load(CQVSerialData& object);

private:
    CQVSerialData* object_ = nullptr;  // not owned
    const void* blob_ = nullptr;       // not owned
    int size_ = 0;
    bool storing_ = false;
};
