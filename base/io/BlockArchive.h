#pragma once
// Chunked binary archive of nested tagged blocks over a BufStream. Headers
// carry absolute offsets: tag (1 byte; 0x80 and above a leaf), end (int32),
// and for containers first child and next sibling (int32, -1 when none).
// Storing writes each header as a placeholder and patches it once its
// values are known; loading checks every read against the innermost open
// block, so a damaged blob raises CQVArchiveException instead of reading on.

#include "base/io/BufStream.h"

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

// The archive's read error; cause 0 is a read past the data or a block's end.
class CQVArchiveException : public std::exception {
public:
    explicit CQVArchiveException(int cause = 0) : cause_(cause) {}
    int Cause() const { return cause_; }
    const char* what() const noexcept override { return "archive read error"; }

private:
    int cause_;
};

class CQVBlockArchive {
public:
    enum Direction { kStoring = 0, kLoading = 1 };
    static constexpr int kContainerHeaderSize = 13;
    static constexpr int kLeafHeaderSize = 5;
    static constexpr uint8_t kFirstLeafTag = 0x80;

    CQVBlockArchive() = default;
    ~CQVBlockArchive();
    CQVBlockArchive(const CQVBlockArchive&) = delete;
    CQVBlockArchive& operator=(const CQVBlockArchive&) = delete;

    // A file opened "rb" for loading or "wb" for storing; see IsOpen.
    void ConstructOnFile(const wchar_t* path, Direction direction);
    // Storing: (nullptr, 0) makes a growable block. Loading: the blob and its
    // byte size; the blob stays the caller's and is never written.
    void ConstructOnMemory(void* block, int size, Direction direction);

    bool IsOpen() const { return stream_ != nullptr; }
    bool IsLoading() const { return loading_; }

    // Storing opens a block. Loading enters the block at the current position
    // when its tag matches; on a mismatch it answers false and stays put.
    bool BeginBlock(uint8_t tag);
    void EndBlock();

    void Write(const void* bytes, int n);
    void WriteByte(uint8_t byte);
    void WriteInt(int32_t value);
    void WriteDouble(double value);
    void WriteString(std::wstring_view text);
    void WriteText(std::wstring_view text);

    void Read(void* bytes, int n);
    // The byte, or -1 at the end of the data or on a stream error.
    int ReadByte();
    int32_t ReadInt();
    double ReadDouble();
    std::wstring ReadString();
    std::wstring ReadText();
    // An element count that must be non-negative and whose elements, at
    // least bytesPerItem each, fit in what is left of the innermost block.
    int32_t ReadCount(int bytesPerItem);
    // Raises the read error when n more bytes would pass the innermost block's end.
    void CheckRead(int64_t n);
    // Bytes left before the innermost block's end (or the data's end).
    int64_t BytesLeft() const;

    // Storing: false when a write failed (a full disk), whether at once or
    // in the final flush; the data on the device is then incomplete.
    bool Close();
    // Memory archives being stored: finishes the pending header and gives the
    // block and data length, still owned by the archive.
    bool DetachBuffer(void*& block, int& length);
    // Memory archives being stored: hands the block to the caller (free()).
    void* TakeBuffer(int& length);

    const std::wstring& FileName() const { return fileName_; }

private:
    struct BlockHeader {
        int32_t start;
        int32_t end;
        int32_t firstChild;
        int32_t nextSibling;
        uint8_t tag;
        bool closed;
    };
    static bool IsContainer(uint8_t tag) { return tag < kFirstLeafTag; }

    void Open(BufStream* stream, Direction direction);
    void PushBlock(BlockHeader header);
    void PatchBlockHeader(const BlockHeader& header);
    void WriteHeader(const BlockHeader& header);
    void FinishPending();
    void ReadExactly(void* bytes, int n);
    void SeekTo(int64_t position);
    int64_t ScopeEnd() const;

    bool loading_ = false;
    BufStream* stream_ = nullptr;  // owned
    std::wstring fileName_;
    bool isFile_ = false;
    std::vector<BlockHeader> pending_;
    int64_t position_ = 0;    // logical stream position, kept without asking the device
    int64_t dataLength_ = 0;  // loading: bytes in the file or blob
};
