/*
 * Stores and loads a tree of tagged blocks on a buffered stream, either a file or memory. Storing
 * writes each header with provisional values when a block begins and seeks back to patch it once
 * its end, first child and next sibling are known; pending_ holds the headers still waiting for
 * that. Loading uses pending_ as the stack of open blocks instead, and its top limits every read.
 * Begin and end calls must therefore pair up in both directions. position_ mirrors the stream
 * offset, and Close, DetachBuffer and TakeBuffer complete the last header before the data is
 * handed on.
 */
#include "base/io/BlockArchive.h"

#include <cstddef>

static_assert(sizeof(wchar_t) == 2, "strings are stored as UTF-16 code units");

CQVBlockArchive::~CQVBlockArchive()
{
    Close();
}

void CQVBlockArchive::Open(BufStream* stream, Direction direction)
{
    stream_ = stream;
    loading_ = direction == kLoading;
    position_ = 0;
    pending_.clear();
    dataLength_ = 0;
    if (stream_ && loading_) {
        // The length is the limit for blocks at the top level, where no parent supplies one; a
        // failed query counts as empty.
        long length = BufStreamGetLength(stream_);
        dataLength_ = length > 0 ? length : 0;
    }
}

void CQVBlockArchive::ConstructOnFile(const wchar_t* path, Direction direction)
{
    // Must come first: it finishes and closes an earlier stream, which Open would simply
    // overwrite.
    Close();
    isFile_ = true;
    fileName_ = path ? path : L"";
    // The wide path opens names outside the ANSI code page too.
    Open(path ? BufStreamOpenFileW(path, direction == kLoading ? "rb" : "wb") : nullptr, direction);
}

void CQVBlockArchive::ConstructOnMemory(void* block, int size, Direction direction)
{
    Close();
    isFile_ = false;
    fileName_.clear();
    BufStream* stream = nullptr;
    // Storing ignores the caller's block and size. Loading from a null or empty block leaves no
    // stream, so BeginBlock then answers false.
    if (direction == kStoring)
        stream = BufStreamOpenMemory(nullptr, 0);
    else if (block && size > 0)
        stream = BufStreamOpenMemory(block, size);
    Open(stream, direction);
}

// ---- storing --------------------------------------------------------------

void CQVBlockArchive::WriteHeader(const BlockHeader& header)
{
    // This order is the stored layout that BeginBlock reads back: 5 bytes for a leaf, 13 for a
    // container with its two links.
    WriteByte(header.tag);
    WriteInt(header.end);
    if (IsContainer(header.tag)) {
        WriteInt(header.firstChild);
        WriteInt(header.nextSibling);
    }
}

void CQVBlockArchive::PatchBlockHeader(const BlockHeader& header)
{
    // The tag decides the header's size and does not change, so the rewrite covers exactly the old
    // bytes. Going back afterwards lets the next write continue at the end.
    int64_t back = position_;
    SeekTo(header.start);
    WriteHeader(header);
    SeekTo(back);
}

// Links a new container to the nearest pending one. If that one is closed it is the previous
// sibling: with the new block at 40 its nextSibling becomes 40, and its header is complete and can
// go. If it is still open it is the parent, and this is its first child. Leaves get no links and
// are passed over.
void CQVBlockArchive::PushBlock(BlockHeader header)
{
    if (IsContainer(header.tag)) {
        for (size_t i = pending_.size(); i-- > 0;) {
            BlockHeader& previous = pending_[i];
            if (!IsContainer(previous.tag))
                continue;
            if (previous.closed) {
                previous.nextSibling = header.start;
                PatchBlockHeader(previous);
                pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                previous.firstChild = header.start;
            }
            break;
        }
    }
    pending_.push_back(header);
}

void CQVBlockArchive::FinishPending()
{
    // Once all blocks have ended, only the last top-level container can be waiting. No sibling
    // followed, so its link stays -1.
    if (!pending_.empty() && IsContainer(pending_.back().tag))
        PatchBlockHeader(pending_.back());
    pending_.clear();
}

void CQVBlockArchive::Write(const void* bytes, int n)
{
    if (!stream_ || loading_ || !bytes || n <= 0)
        return;
    position_ += BufStreamWrite(stream_, bytes, n);
}

void CQVBlockArchive::WriteByte(uint8_t byte)
{
    Write(&byte, 1);
}

void CQVBlockArchive::WriteInt(int32_t value)
{
    Write(&value, sizeof value);
}

void CQVBlockArchive::WriteDouble(double value)
{
    Write(&value, sizeof value);
}

void CQVBlockArchive::WriteString(std::wstring_view text)
{
    // The prefix counts bytes here but characters in WriteText: "abc" is stored with 6 here and
    // with 3 there. Each must be read with its own counterpart.
    WriteInt(static_cast<int32_t>(text.size() * 2));
    Write(text.data(), static_cast<int>(text.size() * 2));
}

void CQVBlockArchive::WriteText(std::wstring_view text)
{
    WriteInt(static_cast<int32_t>(text.size()));
    Write(text.data(), static_cast<int>(text.size() * 2));
}

// ---- both directions ------------------------------------------------------

bool CQVBlockArchive::BeginBlock(uint8_t tag)
{
    if (!stream_)
        return false;
    const int64_t start = position_;
    if (!loading_) {
        // The end and both links are placeholders that reserve room in the stream; -1 means no
        // such block.
        BlockHeader header{static_cast<int32_t>(start), static_cast<int32_t>(start), -1, -1, tag, false};
        WriteHeader(header);
        PushBlock(header);
        return true;
    }

    BlockHeader header{static_cast<int32_t>(start), 0, -1, -1, 0, false};
    ReadExactly(&header.tag, 1);
    header.end = ReadInt();
    if (IsContainer(header.tag)) {
        header.firstChild = ReadInt();
        header.nextSibling = ReadInt();
    }
    // A different tag is no error: the position returns to the header, so the caller can try
    // another tag. Running out of data while reading the header does throw.
    if (header.tag != tag) {
        SeekTo(start);
        return false;
    }
    // Lengths come from outside: a block must hold its own header and end
    // inside its parent (or inside the data at the top level).
    const int64_t headerSize = IsContainer(tag) ? kContainerHeaderSize : kLeafHeaderSize;
    if (header.end < start + headerSize || header.end > ScopeEnd())
        throw CQVArchiveException(0);
    pending_.push_back(header);
    return true;
}

void CQVBlockArchive::EndBlock()
{
    if (!stream_ || pending_.empty())
        return;
    if (loading_) {
        const int64_t end = pending_.back().end;
        pending_.pop_back();
        // Skips whatever the caller left unread, so the next block is found even if this one was
        // read only in part.
        if (position_ < end)
            SeekTo(end);
        return;
    }

    // Closed containers waiting for a sibling can lie above the innermost open block, so the
    // search passes over them.
    std::ptrdiff_t open = static_cast<std::ptrdiff_t>(pending_.size()) - 1;
    while (open >= 0 && pending_[static_cast<size_t>(open)].closed)
        --open;
    if (open < 0)
        return;
    BlockHeader& header = pending_[static_cast<size_t>(open)];
    header.closed = true;
    header.end = static_cast<int32_t>(position_);
    // A leaf has no links to wait for, so its header is final now.
    if (!IsContainer(header.tag)) {
        PatchBlockHeader(header);
        pending_.erase(pending_.begin() + open);
        return;
    }
    // What lies above is the last child, which can no longer get a sibling once its parent ends.
    // The parent itself stays pending for a sibling of its own.
    for (size_t i = static_cast<size_t>(open) + 1; i < pending_.size(); ++i)
        PatchBlockHeader(pending_[i]);
    pending_.resize(static_cast<size_t>(open) + 1);
}

void CQVBlockArchive::SeekTo(int64_t position)
{
    long result = BufStreamSeek(stream_, static_cast<long>(position), 0);
    // A failed seek throws only when loading; when storing, position_ keeps its old value.
    if (result < 0) {
        if (loading_)
            throw CQVArchiveException(0);
        return;
    }
    position_ = result;
}

// ---- loading --------------------------------------------------------------

int64_t CQVBlockArchive::ScopeEnd() const
{
    return pending_.empty() ? dataLength_ : pending_.back().end;
}

int64_t CQVBlockArchive::BytesLeft() const
{
    int64_t left = ScopeEnd() - position_;
    return left > 0 ? left : 0;
}

void CQVBlockArchive::CheckRead(int64_t n)
{
    if (n < 0)
        throw CQVArchiveException(0);
    // Checked before any byte is taken, so a read cannot run into the next block. At the top level
    // a short read is caught in ReadExactly instead.
    if (!pending_.empty() && position_ + n > pending_.back().end)
        throw CQVArchiveException(0);
}

void CQVBlockArchive::ReadExactly(void* bytes, int n)
{
    if (!stream_ || !loading_)
        throw CQVArchiveException(0);
    CheckRead(n);
    if (n == 0)
        return;
    int got = BufStreamRead(stream_, bytes, n);
    position_ += got;
    if (got != n)
        throw CQVArchiveException(0);
}

void CQVBlockArchive::Read(void* bytes, int n)
{
    ReadExactly(bytes, n);
}

// Answers 0 to 255, or -1 without a loading stream or at the end of the data. Crossing the end of
// the current block still throws.
int CQVBlockArchive::ReadByte()
{
    if (!stream_ || !loading_)
        return -1;
    CheckRead(1);
    unsigned char byte;
    if (BufStreamRead(stream_, &byte, 1) != 1)
        return -1;
    ++position_;
    return byte;
}

int32_t CQVBlockArchive::ReadInt()
{
    int32_t value;
    ReadExactly(&value, sizeof value);
    return value;
}

double CQVBlockArchive::ReadDouble()
{
    double value;
    ReadExactly(&value, sizeof value);
    return value;
}

std::wstring CQVBlockArchive::ReadString()
{
    const int32_t length = ReadInt();
    if (length < 0)
        throw CQVArchiveException(0);
    // An odd length is rounded down to whole characters: 7 reads 6 bytes, giving 3 characters.
    const int32_t bytes = length & ~1;
    // Comes before the allocation, so a damaged length cannot request a huge string.
    if (bytes > BytesLeft())
        throw CQVArchiveException(0);
    std::wstring text(static_cast<size_t>(bytes / 2), L'\0');
    ReadExactly(text.data(), bytes);
    return text;
}

std::wstring CQVBlockArchive::ReadText()
{
    const int32_t count = ReadInt();
    if (count < 0 || static_cast<int64_t>(count) * 2 > BytesLeft())
        throw CQVArchiveException(0);
    std::wstring text(static_cast<size_t>(count), L'\0');
    ReadExactly(text.data(), count * 2);
    return text;
}

// Bounds an item count before the caller allocates for it. With 10 bytes left and 4 per item, 2
// passes and 3 throws. The product is formed in 64 bits, and an item size of 0 or less counts as
// 1.
int32_t CQVBlockArchive::ReadCount(int bytesPerItem)
{
    const int32_t count = ReadInt();
    const int64_t itemSize = bytesPerItem > 0 ? bytesPerItem : 1;
    if (count < 0 || count * itemSize > BytesLeft())
        throw CQVArchiveException(0);
    return count;
}

// ---- finishing ------------------------------------------------------------

bool CQVBlockArchive::Close()
{
    // Closing twice is harmless and answers true, as does an archive whose stream did not open.
    // The destructor drops the answer, so whoever needs to know that the data was written must
    // call this directly.
    if (!stream_) {
        pending_.clear();
        return true;
    }
    bool written = true;
    if (!loading_) {
        // Patching writes to the stream, so it has to come before the error check and the flush.
        FinishPending();
        // The stream keeps its error flag until closed, and its close ignores
        // the last flush: ask both here.
        written = !(stream_->status & kStatusError) && BufStreamFlush(stream_) == 0;
    }
    pending_.clear();
    BufStreamClose(stream_);
    stream_ = nullptr;
    return written;
}

bool CQVBlockArchive::DetachBuffer(void*& block, int& length)
{
    block = nullptr;
    length = 0;
    if (!stream_ || isFile_ || loading_)
        return false;
    // Completes the last header in the block about to be exposed. The stream stays open, and an
    // empty result answers false, unlike in TakeBuffer.
    FinishPending();
    long size = BufStreamGetLength(stream_);
    if (size <= 0)
        return false;
    block = BufStreamGetHandle(stream_);
    length = static_cast<int>(size);
    return block != nullptr;
}

void* CQVBlockArchive::TakeBuffer(int& length)
{
    length = 0;
    if (!stream_ || isFile_ || loading_)
        return nullptr;
    FinishPending();
    long size = BufStreamGetLength(stream_);
    if (size < 0)
        return nullptr;
    length = static_cast<int>(size);
    // stream_ stays set after the memory is detached, so Close still has to run on it.
    return BufStreamDetachMemory(stream_);
}
