/*
 * Registers the payload clipboard formats and moves payloads through a serializer to and from a
 * clipboard session that the caller has already opened. Storing goes from payload to blob to
 * clipboard; loading takes the same path backwards. Both directions refuse format 0, which is what
 * a failed registration yields.
 */
#include "base/win/PayloadFormats.h"

#include "base/win/ClipboardSession.h"
#include "base/io/DataSerializer.h"

#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

UINT Register(const wchar_t* name)
{
    return RegisterClipboardFormatW(name);
}

// Deleting through a void pointer is not valid C++, so unique_ptr needs this deleter; it releases
// the serializer's blob with free.
struct FreeBlob {
    void operator()(void* blob) const { std::free(blob); }
};

}  // namespace

UINT GetSectionsClipboardFormat()
{
    // The static keeps the first result for the life of the process, a failed 0 included; the
    // other getters work the same way.
    static const UINT format = Register(kSectionsFormatName);
    return format;
}

UINT GetPicturesClipboardFormat()
{
    static const UINT format = Register(kPicturesFormatName);
    return format;
}

UINT GetPictureFilesClipboardFormat()
{
    static const UINT format = Register(kPictureFilesFormatName);
    return format;
}

UINT GetDragObjectClipboardFormat()
{
    static const UINT format = Register(kDragObjectFormatName);
    return format;
}

bool PutPayloadOnClipboard(ClipboardSession& clipboard, UINT format, CQVSerialData& payload)
{
    if (format == 0)
        return false;
    CQVDataSerializer serializer;
    serializer.FromData(&payload);
    void* raw = nullptr;
    int size = 0;
    if (!serializer.Store(raw, size))
        return false;
    // Takes ownership at once, so the blob is freed on both outcomes of SetData.
    std::unique_ptr<void, FreeBlob> blob(raw);
    return size > 0 && clipboard.SetData(format, blob.get(), static_cast<size_t>(size));
}

bool GetPayloadFromClipboard(const ClipboardSession& clipboard, UINT format, CQVSerialData& payload)
{
    if (format == 0)
        return false;
    const size_t size = clipboard.GetDataSize(format);
    // The serializer takes an int size, so anything above INT_MAX is refused before the cast below
    // can overflow.
    if (size == 0 || size > static_cast<size_t>(INT_MAX))
        return false;
    std::vector<unsigned char> blob(size);
    if (!clipboard.GetData(format, blob.data(), size))
        return false;
    CQVDataSerializer serializer;
    serializer.FromBlob(blob.data(), static_cast<int>(size));
    return serializer.Load(payload);
}
