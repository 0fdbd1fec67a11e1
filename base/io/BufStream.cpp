/*
 * Moves bytes between a caller and a device, a file descriptor or a memory block, through one
 * buffer that serves reading and writing in turn. The device sits behind a table of four functions
 * and an opaque handle. While reading, remaining counts unread bytes; while writing, it counts
 * free room, and the bytes from start to current still wait for the device. A change of direction
 * goes through LeaveReadState or LeaveWriteState, which bring the device back in step with the
 * caller. Status bits are sticky: a read or write stops while one is set, and a seek or length
 * query clears just the end bit.
 */
#include "BufStream.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

namespace {

// ---- file device ----------------------------------------------------------

struct FileHandle {
    int fd;
};

int FileRead(void* handle, void* destination, int n)
{
    return _read(static_cast<FileHandle*>(handle)->fd, destination, static_cast<unsigned>(n));
}

int FileWrite(void* handle, const void* source, int n)
{
    return _write(static_cast<FileHandle*>(handle)->fd, source, static_cast<unsigned>(n));
}

long FileSeek(void* handle, long offset, int origin)
{
    return _lseek(static_cast<FileHandle*>(handle)->fd, offset, origin);
}

int FileClose(void* handle)
{
    auto* file = static_cast<FileHandle*>(handle);
    int result = _close(file->fd);
    free(file);
    return result;
}

const BufStreamOps kFileOps = {FileRead, FileWrite, FileSeek, FileClose};

// ---- memory device --------------------------------------------------------

struct MemHandle {
    unsigned char* block;
    int32_t allocated;
    int32_t length;
    // May lie past length after a seek; the next write then fills the gap with zeros.
    int32_t position;
    bool growable;
    // Tells MemClose whether to free the block: false for a block the caller passed in and after
    // BufStreamDetachMemory.
    bool owns;
};

// Copies what is there, up to n bytes. A position at or past length gives 0, which BufStreamFill
// turns into kStatusEnd.
int MemRead(void* handle, void* destination, int n)
{
    auto* mem = static_cast<MemHandle*>(handle);
    if (n <= 0 || mem->position >= mem->length)
        return 0;
    int count = mem->length - mem->position;
    if (count > n)
        count = n;
    memcpy(destination, mem->block + mem->position, static_cast<size_t>(count));
    mem->position += count;
    return count;
}

int MemStreamWrite(void* handle, const void* source, int n)
{
    auto* mem = static_cast<MemHandle*>(handle);
    if (n < 0)
        return -1;
    // Summed in 64 bits because position plus n can pass INT32_MAX.
    int64_t needed = static_cast<int64_t>(mem->position) + n;
    if (needed > mem->allocated && mem->growable) {
        if (needed > INT32_MAX)
            return -1;
        // Doubling keeps reallocations rare: with 1024 allocated, position 1000 and n 2000, needed
        // is 3000 and grown goes 1024, 2048, 4096.
        int64_t grown = mem->allocated > 0 ? mem->allocated : 1;
        while (grown < needed)
            grown *= 2;
        // Doubling can overshoot to 2^31; the clamped size still covers needed, which was checked
        // against INT32_MAX above.
        if (grown > INT32_MAX)
            grown = INT32_MAX;
        // Held in a local until checked: a failed realloc leaves the old block valid, and mem must
        // keep pointing to it so that it can still be used and freed.
        void* block = realloc(mem->block, static_cast<size_t>(grown));
        if (!block)
            return -1;
        mem->block = static_cast<unsigned char*>(block);
        mem->allocated = static_cast<int32_t>(grown);
    }
    // A seek went past the data, so the bytes in between are zeroed before they count as data. In
    // a fixed block the gap may reach the block's end with position still beyond it; nothing can
    // be stored then.
    if (mem->position > mem->length) {
        int32_t gapEnd = mem->position < mem->allocated ? mem->position : mem->allocated;
        if (gapEnd > mem->length) {
            memset(mem->block + mem->length, 0, static_cast<size_t>(gapEnd - mem->length));
            mem->length = gapEnd;
        }
        if (mem->position > mem->length)
            return 0;
    }
    // A fixed block takes only what fits. The short count makes the buffered layer set
    // kStatusError.
    int count = mem->allocated - mem->position;
    if (count > n)
        count = n;
    if (count <= 0)
        return 0;
    memcpy(mem->block + mem->position, source, static_cast<size_t>(count));
    mem->position += count;
    if (mem->position > mem->length)
        mem->length = mem->position;
    return count;
}

// Origins 0, 1 and 2 are start, current position and end, the same numbers _lseek takes, so
// callers need not know the device. A target past the data is allowed; a negative one or one above
// INT32_MAX leaves the position as it was.
long MemSeek(void* handle, long offset, int origin)
{
    auto* mem = static_cast<MemHandle*>(handle);
    int64_t target;
    switch (origin) {
    case 0: target = offset; break;
    case 1: target = static_cast<int64_t>(mem->position) + offset; break;
    case 2: target = static_cast<int64_t>(mem->length) + offset; break;
    default: return -1;
    }
    if (target < 0 || target > INT32_MAX)
        return -1;
    mem->position = static_cast<int32_t>(target);
    return static_cast<long>(target);
}

int MemClose(void* handle)
{
    auto* mem = static_cast<MemHandle*>(handle);
    if (mem->owns)
        free(mem->block);
    free(mem);
    return 0;
}

const BufStreamOps kMemOps = {MemRead, MemStreamWrite, MemSeek, MemClose};

// ---- common ---------------------------------------------------------------

BufStream* NewStream()
{
    auto* stream = static_cast<BufStream*>(calloc(1, sizeof(BufStream)));
    // The zeros from calloc suit the other fields, but a limit of 0 would stop the stream before
    // its first byte.
    if (stream)
        stream->limit = -1;
    return stream;
}

// Cannot fail: without heap memory the stream runs on a one-byte buffer inside its own record.
// Remaining starts at 0, so the first read or write has to go through BufStreamFill or
// BufStreamFlushPut, which set the direction.
void SetUpBuffer(BufStream* stream)
{
    auto* heap = static_cast<unsigned char*>(malloc(kBufStreamBufferSize + kBufStreamHeadRoom));
    if (heap) {
        stream->buffer = heap;
        stream->start = heap + kBufStreamHeadRoom;
        stream->size = kBufStreamBufferSize;
        stream->state |= kStateHeapBuffer;
    } else {
        stream->buffer = stream->fallback;
        stream->start = stream->fallback + kBufStreamHeadRoom;
        stream->size = 1;
    }
    stream->current = stream->start;
    stream->remaining = 0;
    stream->state |= kStateOpen;
}

// Forgets the buffer's content and direction without touching the device. Written bytes must have
// been flushed before, and read-ahead must be allowed for in the device position.
void DropBuffer(BufStream* stream)
{
    stream->remaining = 0;
    stream->current = stream->start;
    stream->state &= ~(kStateReading | kStateWriting);
}

bool LimitReached(BufStream* stream)
{
    // Count adds up bytes read and bytes written alike, and seeking does not reset it.
    if (stream->limit >= 0 && stream->count >= stream->limit) {
        stream->status |= kStatusLimit;
        return true;
    }
    return false;
}

// Bytes the caller may still move before the limit, capped at want.
int LimitRoom(const BufStream* stream, int want)
{
    if (stream->limit < 0)
        return want;
    // With limit 100, count 90 and want 50 this gives 10. Callers test LimitReached first, so room
    // is at least 1 and their loops advance.
    int room = stream->limit - stream->count;
    return room < want ? room : want;
}

// Sends the bytes from start to current but leaves the buffer pointers alone; the caller resets
// them on success. It must not run in the read state, where that same span holds bytes already
// handed to the caller. A short write counts as an error.
int WritePending(BufStream* stream)
{
    int pending = static_cast<int>(stream->current - stream->start);
    if (pending > 0 && stream->operations->write(stream->handle, stream->start, pending) != pending) {
        stream->status |= kStatusError;
        return -1;
    }
    return 0;
}

// Bytes read ahead sit between the device and the caller; put the device back
// at the logical position before writing there.
bool LeaveReadState(BufStream* stream)
{
    if (!(stream->state & kStateReading))
        return true;
    // Taken before DropBuffer clears remaining. With 8192 bytes read and 100 consumed, the device
    // has to go back 8092.
    long back = stream->remaining;
    DropBuffer(stream);
    if (back > 0 && stream->operations->seek(stream->handle, -back, 1) < 0) {
        stream->status |= kStatusError;
        return false;
    }
    return true;
}

// Written bytes still in the buffer go to the device before a refill.
bool LeaveWriteState(BufStream* stream)
{
    if (!(stream->state & kStateWriting))
        return true;
    if (WritePending(stream) != 0)
        return false;
    DropBuffer(stream);
    return true;
}

} // namespace

// Letters add up in any order and unknown ones are ignored: "rb" gives read and binary, "w+" gives
// read, write and create. A null mode gives 0, which allows neither reading nor writing.
uint32_t ParseStreamMode(const char* mode)
{
    uint32_t bits = 0;
    for (; mode && *mode; ++mode) {
        switch (*mode) {
        case 'r': bits |= kStreamRead; break;
        case 'w': bits |= kStreamWrite | kStreamCreate; break;
        case '+': bits |= kStreamRead | kStreamWrite; break;
        case 'a': bits |= kStreamAppend; break;
        case 'b': bits |= kStreamBinary; break;
        default: break;
        }
    }
    return bits;
}

// Turns the mode bits into _open flags. Create brings truncation with it, so "w" empties an
// existing file, while append creates a missing file and keeps the content of an existing one.
static int DescriptorFlags(uint32_t mode)
{
    int flags;
    if ((mode & kStreamRead) && (mode & kStreamWrite))
        flags = _O_RDWR;
    else if (mode & kStreamWrite)
        flags = _O_WRONLY;
    else if (mode & kStreamAppend)
        flags = _O_WRONLY;
    else
        flags = _O_RDONLY;
    if (mode & kStreamAppend)
        flags |= _O_APPEND | _O_CREAT;
    if (mode & kStreamBinary)
        flags |= _O_BINARY;
    if (mode & kStreamCreate)
        flags |= _O_CREAT | _O_TRUNC;
    return flags;
}

// Shared by the narrow and wide open functions, which differ only in the callable that gets the
// flags and returns a descriptor. Each failure frees what was allocated so far, and the handle
// joins the stream only once the descriptor is valid.
template <typename OpenFn>
static BufStream* OpenFileWith(const char* mode, OpenFn openDescriptor)
{
    BufStream* stream = NewStream();
    if (!stream)
        return nullptr;
    stream->mode = ParseStreamMode(mode);
    auto* file = static_cast<FileHandle*>(malloc(sizeof(FileHandle)));
    if (!file) {
        free(stream);
        return nullptr;
    }
    file->fd = openDescriptor(DescriptorFlags(stream->mode));
    if (file->fd < 0) {
        free(file);
        free(stream);
        return nullptr;
    }
    stream->operations = &kFileOps;
    stream->handle = file;
    SetUpBuffer(stream);
    return stream;
}

BufStream* BufStreamOpenFile(const char* path, const char* mode)
{
    if (!path)
        return nullptr;
    return OpenFileWith(mode, [path](int flags) { return _open(path, flags, _S_IREAD | _S_IWRITE); });
}

BufStream* BufStreamOpenFileW(const wchar_t* path, const char* mode)
{
    if (!path)
        return nullptr;
    return OpenFileWith(mode, [path](int flags) { return _wopen(path, flags, _S_IREAD | _S_IWRITE); });
}

// A positive size gives a fixed block; with a null block and size 0 the stream allocates 1024
// bytes and grows them as needed.
BufStream* BufStreamOpenMemory(void* block, int size)
{
    BufStream* stream = NewStream();
    if (!stream)
        return nullptr;
    stream->mode = kStreamRead | kStreamWrite | kStreamBinary;
    auto* mem = static_cast<MemHandle*>(calloc(1, sizeof(MemHandle)));
    if (!mem) {
        free(stream);
        return nullptr;
    }
    stream->operations = &kMemOps;
    stream->handle = mem;
    // Operations, handle and buffer are in place before the block is allocated, so BufStreamClose
    // can take everything down if that allocation fails.
    SetUpBuffer(stream);

    mem->allocated = size > 0 ? size : 1024;
    mem->growable = size <= 0;
    if (block) {
        mem->block = static_cast<unsigned char*>(block);
        mem->owns = false;
    } else {
        mem->block = static_cast<unsigned char*>(malloc(static_cast<size_t>(mem->allocated)));
        mem->owns = true;
        if (!mem->block) {
            BufStreamClose(stream);
            return nullptr;
        }
    }
    // A caller's block counts as full of data and can be read at once; a block allocated here
    // starts empty.
    mem->length = (block && size > 0) ? size : 0;
    mem->position = 0;
    return stream;
}

// Refills the buffer from the device and returns its first byte, or -1. With consume 0 the byte
// stays unread, which is how BufStreamRead uses it. Call it only when no unread bytes are left,
// since the refill overwrites them.
int BufStreamFill(BufStream* stream, int consume)
{
    if (!(stream->mode & kStreamRead) || stream->status)
        return -1;
    if (!LeaveWriteState(stream))
        return -1;
    stream->state |= kStateReading;
    int got = stream->operations->read(stream->handle, stream->start, stream->size);
    if (got <= 0) {
        stream->status |= got == 0 ? kStatusEnd : kStatusError;
        stream->remaining = 0;
        stream->current = stream->start;
        return -1;
    }
    stream->current = stream->start;
    stream->remaining = got;
    int byte = *stream->current;
    if (consume) {
        ++stream->current;
        --stream->remaining;
        ++stream->count;
    }
    return byte;
}

// Copies buffer by buffer until n bytes are delivered or the stream ends, fails or reaches its
// limit. The result may be less than n; status tells why.
int BufStreamRead(BufStream* stream, void* destination, int n)
{
    if (!stream || n <= 0)
        return 0;
    auto* out = static_cast<unsigned char*>(destination);
    int done = 0;
    while (done < n) {
        if (stream->status || LimitReached(stream))
            break;
        if (stream->remaining <= 0 || !(stream->state & kStateReading)) {
            // Outside the read state remaining may be free room for writing, which must not pass
            // for unread bytes.
            if (!(stream->state & kStateReading))
                stream->remaining = 0;
            if (BufStreamFill(stream, 0) < 0)
                break;
        }
        int chunk = LimitRoom(stream, n - done);
        if (chunk > stream->remaining)
            chunk = stream->remaining;
        memcpy(out + done, stream->current, static_cast<size_t>(chunk));
        stream->current += chunk;
        stream->remaining -= chunk;
        stream->count += chunk;
        done += chunk;
    }
    return done;
}

// Empties the buffer to the device, enters the write state and stores byte if it is not negative.
// A byte of -1 only makes room; success then returns 255, so callers test for a negative result.
int BufStreamFlushPut(BufStream* stream, int byte)
{
    if (!(stream->mode & (kStreamWrite | kStreamAppend)) || stream->status)
        return -1;
    if (!LeaveReadState(stream))
        return -1;
    stream->state |= kStateWriting;
    if (WritePending(stream) != 0)
        return -1;
    stream->current = stream->start;
    stream->remaining = stream->size;
    if (byte >= 0) {
        *stream->current++ = static_cast<unsigned char>(byte);
        --stream->remaining;
        ++stream->count;
    }
    return byte & 0xFF;
}

// Returns the number of bytes accepted. Those still in the buffer can fail later, when they are
// flushed.
int BufStreamWrite(BufStream* stream, const void* source, int n)
{
    if (!stream || n <= 0)
        return 0;
    auto* in = static_cast<const unsigned char*>(source);
    int done = 0;
    while (done < n) {
        if (stream->status || LimitReached(stream))
            break;
        if (stream->remaining <= 0 || !(stream->state & kStateWriting)) {
            if (BufStreamFlushPut(stream, -1) < 0)
                break;
        }
        int chunk = LimitRoom(stream, n - done);
        // A whole buffer's worth or more, with nothing waiting in the buffer,
        // goes to the device as it is rather than in buffer-sized copies.
        if (chunk >= stream->size && stream->current == stream->start && stream->remaining == stream->size) {
            if (stream->operations->write(stream->handle, in + done, chunk) != chunk) {
                stream->status |= kStatusError;
                break;
            }
            stream->count += chunk;
            done += chunk;
            continue;
        }
        // With 100 bytes waiting and 10000 to write, 8092 fill the buffer, a flush follows, and
        // the last 1908 stay buffered.
        if (chunk > stream->remaining)
            chunk = stream->remaining;
        memcpy(stream->current, in + done, static_cast<size_t>(chunk));
        stream->current += chunk;
        stream->remaining -= chunk;
        stream->count += chunk;
        done += chunk;
    }
    return done;
}

int BufStreamFlush(BufStream* stream)
{
    if (!stream)
        return -1;
    // Nothing waits for the device while reading, and current minus start would count consumed
    // bytes.
    if (stream->state & kStateReading)
        return 0;
    if (stream->status || !(stream->mode & (kStreamWrite | kStreamAppend)))
        return -1;
    if (WritePending(stream) != 0)
        return -1;
    stream->current = stream->start;
    stream->remaining = stream->size;
    stream->state |= kStateWriting;
    return 0;
}

// Corrects the device position for the buffer: 8192 bytes read with 8092 unread gives 100, and a
// device at 0 with 50 bytes waiting gives 50.
long BufStreamTell(BufStream* stream)
{
    if (!stream)
        return -1;
    long position = stream->operations->seek(stream->handle, 0, 1);
    if (position < 0)
        return -1;
    if (stream->state & kStateReading)
        position -= stream->remaining;
    else if (stream->state & kStateWriting)
        position += static_cast<long>(stream->current - stream->start);
    return position;
}

long BufStreamSeek(BufStream* stream, long offset, int origin)
{
    if (!stream)
        return -1;
    stream->status &= ~kStatusEnd;
    if (stream->state & kStateReading) {
        // The device is ahead of the caller by the unread bytes. With the device at 8192, 8092
        // unread and an offset of 10, it moves by -8082 to 110.
        if (origin == 1)
            offset -= stream->remaining;
    } else if (stream->state & kStateWriting) {
        // Waiting bytes belong at the old position, and offsets from the current position or the
        // end are right only once they are written.
        if (BufStreamFlush(stream) != 0)
            return -1;
    }
    DropBuffer(stream);
    long result = stream->operations->seek(stream->handle, offset, origin);
    return result < 0 ? -1 : result;
}

long BufStreamGetLength(BufStream* stream)
{
    if (!stream)
        return -1;
    // The caller's position is taken before the buffer is dropped, so the last seek can restore it
    // as an absolute offset.
    long position = BufStreamTell(stream);
    if (position < 0)
        return -1;
    stream->status &= ~kStatusEnd;
    // Flushed first so that waiting bytes count towards the length. DropBuffer then clears the
    // direction, and the second BufStreamTell returns the plain device position.
    if ((stream->state & kStateWriting) && BufStreamFlush(stream) != 0)
        return -1;
    DropBuffer(stream);
    if (stream->operations->seek(stream->handle, 0, 2) < 0)
        return -1;
    long length = BufStreamTell(stream);
    if (stream->operations->seek(stream->handle, position, 0) < 0)
        return -1;
    return length;
}

int BufStreamClose(BufStream* stream)
{
    if (!stream)
        return 0;
    if (stream->state & kStateWriting)
        BufStreamFlush(stream);
    if (stream->operations)
        stream->operations->close(stream->handle);
    // The fallback buffer is part of the stream record and goes with it.
    if (stream->state & kStateHeapBuffer)
        free(stream->buffer);
    free(stream);
    return 0;
}

void* BufStreamDetachMemory(BufStream* stream)
{
    if (!stream || stream->operations != &kMemOps)
        return nullptr;
    // The flush comes before the block pointer is read, because it may grow and so move the block.
    if (stream->state & kStateWriting)
        BufStreamFlush(stream);
    auto* mem = static_cast<MemHandle*>(stream->handle);
    mem->owns = false;
    // Growing would reallocate a block that now belongs to the caller. The stream itself still has
    // to be closed.
    mem->growable = false;
    return mem->block;
}

// For a memory stream the pointer holds only until a write grows the block, and bytes still in the
// buffer are not in it yet.
void* BufStreamGetHandle(BufStream* stream)
{
    if (!stream || !stream->handle)
        return nullptr;
    if (stream->operations == &kMemOps)
        return static_cast<MemHandle*>(stream->handle)->block;
    return reinterpret_cast<void*>(static_cast<intptr_t>(static_cast<FileHandle*>(stream->handle)->fd));
}
