#pragma once
// The system's one low-level byte stream: a C-style record with free
// functions that moves bytes between the caller and a device (a file
// descriptor or a growable memory block) through an 8192-byte buffer.

#include <cstdint>

struct BufStreamOps;

enum BufStreamMode : uint32_t {
    kStreamRead = 1,
    kStreamWrite = 2,
    kStreamAppend = 4,
    kStreamBinary = 8,
    kStreamCreate = 0x10,
};

enum BufStreamState : uint32_t {
    kStateOpen = 2,
    kStateHeapBuffer = 8,
    kStateReading = 0x10,
    kStateWriting = 0x20,
};

enum BufStreamStatus : uint32_t {
    kStatusEnd = 1,
    kStatusError = 2,
    kStatusLimit = 4,
};

constexpr int kBufStreamBufferSize = 8192;
constexpr int kBufStreamHeadRoom = 16;

struct BufStream {
    uint32_t mode;
    uint32_t state;
    uint32_t status;
    unsigned char* buffer;   // owned when state has kStateHeapBuffer
    unsigned char* start;
    int32_t size;
    unsigned char* current;
    int32_t remaining;
    unsigned char fallback[kBufStreamHeadRoom + 1];
    const BufStreamOps* operations;
    void* handle;            // owned: closed through operations->close
    int32_t count;
    int32_t limit;           // -1: no limit
};

struct BufStreamOps {
    int (*read)(void* handle, void* destination, int n);
    int (*write)(void* handle, const void* source, int n);
    long (*seek)(void* handle, long offset, int origin);
    int (*close)(void* handle);
};

uint32_t ParseStreamMode(const char* mode);

// path is in the ANSI code page; the wide form takes any file name.
BufStream* BufStreamOpenFile(const char* path, const char* mode);
BufStream* BufStreamOpenFileW(const wchar_t* path, const char* mode);
BufStream* BufStreamOpenMemory(void* block, int size);

int BufStreamRead(BufStream* stream, void* destination, int n);
int BufStreamWrite(BufStream* stream, const void* source, int n);
long BufStreamSeek(BufStream* stream, long offset, int origin);
long BufStreamTell(BufStream* stream);
long BufStreamGetLength(BufStream* stream);
int BufStreamFlush(BufStream* stream);
int BufStreamClose(BufStream* stream);
// Hands the block to the caller, who frees it with free(); pending writes are flushed first.
void* BufStreamDetachMemory(BufStream* stream);
// The descriptor of a file stream (as intptr_t), the block of a memory stream.
void* BufStreamGetHandle(BufStream* stream);

int BufStreamFill(BufStream* stream, int consume);
int BufStreamFlushPut(BufStream* stream, int byte);
