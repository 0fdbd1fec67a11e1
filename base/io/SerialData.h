#pragma once
// Interface of objects that store themselves in a CQVBlockArchive.

class CQVBlockArchive;

class CQVSerialData {
public:
    virtual ~CQVSerialData() = default;
    // Writes or reads by CQVBlockArchive::IsLoading; true on success. A load
    // reads into local state and changes the object only once every read has
    // succeeded, so that a damaged blob, which raises CQVArchiveException
    // part way, leaves the object as it was.
    virtual bool Serialize(CQVBlockArchive& archive) = 0;
};
