// Exported entries for the format list and the library's start-up.

#include "PictureFormat.h"
#include "RasterImageApi.h"
#include "RasterPath.h"
#include "RasterSettings.h"

#include <cstring>
#include <memory>
#include <string>
#include <type_traits>

extern "C" {
RasterFormatRecord* RASTER_CALL CreateFormatList(void);
void RASTER_CALL DisposeFormatList(RasterFormatRecord* list);
int RASTER_CALL Marvok_InitializeRaster(const char* configurePath);
}

// The entries are declared in this file, so these checks stop the build when a signature or
// calling convention drifts from the function pointer types.
static_assert(std::is_same_v<decltype(&CreateFormatList), PFN_CreateFormatList>);
static_assert(std::is_same_v<decltype(&DisposeFormatList), PFN_DisposeFormatList>);
static_assert(std::is_same_v<decltype(&Marvok_InitializeRaster), PFN_Marvok_InitializeRaster>);

namespace {

// Frees a whole chain from its first node; null is an empty chain. The next pointer is read before
// its node is deleted.
void FreeExtensions(RasterExtensionRecord* extension)
{
    while (extension) {
        RasterExtensionRecord* next = extension->next;
        delete[] extension->extension;
        delete extension;
        extension = next;
    }
}

// One record with its extension chain; the caller links it into the list.
RasterFormatRecord* MakeRecord(const PictureFormatInfo& info, const std::wstring& name)
{
    // The record is cleared before the try block, so the handler can free the name and the chain
    // at any point: what was not reached yet is still null.
    auto record = std::make_unique<RasterFormatRecord>();
    *record = RasterFormatRecord{};
    record->kind = RASTER_FORMAT_KIND_PICTURE;
    RasterExtensionRecord* last = nullptr;
    try {
        record->name = new wchar_t[name.size() + 1];
        std::memcpy(record->name, name.c_str(), (name.size() + 1) * sizeof(wchar_t));
        // The extension table ends with a null pointer.
        for (const char* const* ext = info.extensions; *ext; ++ext) {
            auto extension = std::make_unique<RasterExtensionRecord>();
            *extension = RasterExtensionRecord{};
            const size_t length = std::strlen(*ext);
            extension->extension = new char[length + 1];
            std::memcpy(extension->extension, *ext, length + 1);
            extension->typeCode = info.typeCode;
            extension->canRead = 1;
            extension->canWrite = 1;
            extension->formatId = info.formatId;
            extension->previous = last;
            // Ownership leaves the smart pointer just before the node is linked, with nothing in
            // between that can throw. A failure earlier in the round frees the unlinked node by
            // itself, and the handler frees the linked ones.
            RasterExtensionRecord* raw = extension.release();
            (last ? last->next : record->extensions) = raw;
            last = raw;
        }
    } catch (...) {
        FreeExtensions(record->extensions);
        delete[] record->name;
        throw;
    }
    return record.release();
}

} // namespace

// Builds the list in table order, linked both ways. The caller gives it back through
// DisposeFormatList; null means failure, or an empty table.
RasterFormatRecord* RASTER_CALL CreateFormatList(void)
{
    RasterFormatRecord* head = nullptr;
    try {
        const RasterSettings settings = CurrentRasterSettings();
        int count = 0;
        const PictureFormatInfo* formats = PictureFormatTable(count);
        RasterFormatRecord* last = nullptr;
        for (int i = 0; i < count; ++i) {
            // A name from the settings, looked up by short name, replaces the built-in display
            // name.
            auto named = settings.formatNames.find(formats[i].shortName);
            RasterFormatRecord* record =
                MakeRecord(formats[i], named != settings.formatNames.end() ? named->second : formats[i].displayName);
            record->previous = last;
            (last ? last->next : head) = record;
            last = record;
        }
        return head;
    } catch (...) {
        // Each finished record is linked at once and MakeRecord cleans up after itself, so head
        // reaches everything there is to free.
        DisposeFormatList(head);
        return nullptr;
    }
}

// Frees each record with its extension chain and name, using the delete forms that match the
// allocations in MakeRecord. A null list is accepted.
void RASTER_CALL DisposeFormatList(RasterFormatRecord* list)
{
    while (list) {
        RasterFormatRecord* next = list->next;
        FreeExtensions(list->extensions);
        delete[] list->name;
        delete list;
        list = next;
    }
}

// Returns 1 on success and 0 on failure; exceptions from the path conversion or the loading end
// here and do not cross the C interface.
int RASTER_CALL Marvok_InitializeRaster(const char* configurePath)
{
    try {
        return LoadRasterConfiguration(WidePathForReading(configurePath)) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}
