#pragma once
// Call contract of the raster-image library "VIZuduvaDor.dll": the decoded
// picture block, the format records of CreateFormatList and the exported
// entries as function-pointer types, for callers that load the library by
// name and resolve the entries with GetProcAddress.
//
// Common rules of every entry:
// - Paths and format names are 8-bit strings. A path is taken as UTF-8 when
//   its bytes are valid UTF-8 and name an existing file (for a new file: an
//   existing folder), otherwise in the ANSI code page of the calling thread.
// - Format names are compared without case; "jpg", "jpeg" and "jpe" are one
//   format, "tif" and "tiff" too; "DIB" is a packed device-independent bitmap
//   (BITMAPINFO and bits, without the 14-byte file header).
// - Two-pass entries: the first call passes a null buffer and size 0 and
//   answers the byte size needed (0 or less: failure); the second call passes
//   a buffer of that size and answers the same size when it filled it, 0 on
//   failure.
// - Pixel rows are top row first, 4 bytes a pixel in the order blue, green,
//   red, 0. Rows that the library produces are tightly packed (4 x width).
// - Every entry may be called from several threads at once; each call
//   initialises COM on its thread as needed.

#include <stdint.h>

#ifndef RASTER_CALL
#define RASTER_CALL __cdecl
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Decoded picture: this header, then height rows of bytesPerRow bytes.
typedef struct RasterImage {
    int32_t width;
    int32_t height;
    int32_t bytesPerRow;
} RasterImage;

#define RASTER_IMAGE_HEADER_SIZE 12

static inline uint8_t* RasterImagePixels(RasterImage* image)
{
    return (uint8_t*)image + RASTER_IMAGE_HEADER_SIZE;
}

static inline const uint8_t* RasterImageConstPixels(const RasterImage* image)
{
    return (const uint8_t*)image + RASTER_IMAGE_HEADER_SIZE;
}

// One extension of a format record. Strings and the next record are owned by
// the chain; the whole chain is freed by DisposeFormatList.
typedef struct RasterExtensionRecord {
    char* extension;        // lower case, without the dot
    uint32_t typeCode;      // four-character code, most significant byte first
    uint8_t canRead;
    uint8_t canWrite;
    int32_t formatId;
    struct RasterExtensionRecord* previous;
    struct RasterExtensionRecord* next;
} RasterExtensionRecord;

// One picture format, fields in the order of the shell's CZYFormatInfo, which
// copies them field by field before calling DisposeFormatList.
typedef struct RasterFormatRecord {
    wchar_t* name;
    int32_t kind;           // RASTER_FORMAT_KIND_PICTURE for every record
    RasterExtensionRecord* extensions;
    uint8_t flagA;
    uint8_t flagB;
    struct RasterFormatRecord* previous;
    struct RasterFormatRecord* next;
} RasterFormatRecord;

#define RASTER_FORMAT_KIND_PICTURE 1024

// The value SaveRasterImage expects for its pixel layout: 32-bit blue, green,
// red, 0 pixels.
#define RASTER_PIXELS_BGRX 3

// Room that ReadRasterImageTypeFromMemory may fill with the format name,
// terminating zero included.
#define RASTER_FORMAT_NAME_SIZE 8

// Full-size picture of the file.
typedef int (RASTER_CALL* PFN_ReadRasterImage)(const char* path, RasterImage* buffer, int size);

// Picture reduced to fit *width x *height (never enlarged; 0 or less leaves
// that side unbounded). Both are replaced by the reduced size, and the fit of
// a picture into its own reduced size is that size, so both passes agree.
// The last three arguments are reserved and pass 0.
typedef int (RASTER_CALL* PFN_ReadLQRasterImage)(const char* path, RasterImage* buffer, int size,
                                                 int* width, int* height, int reserved1,
                                                 int reserved2, int reserved3);

// Pixel size of the picture in the file; 0 x 0 and a zero result on failure.
typedef int (RASTER_CALL* PFN_ReadRasterImageWH)(const char* path, int* width, int* height);

// Decoded picture of encoded bytes; the format name matters only for "DIB"
// (and for "BMP" bytes without the file header), other formats are known by
// their content.
typedef int (RASTER_CALL* PFN_ReadRasterImageFromMemory)(const void* bytes, int length,
                                                         RasterImage* buffer, int size,
                                                         const char* formatName);

// Recognises encoded bytes: answers non-zero when known, writes the format's
// name ("jpg", "png", "bmp", "gif", "tif") into formatName (when not null,
// RASTER_FORMAT_NAME_SIZE bytes) and sets *grayscale to 1 exactly for a
// one-component JPEG, else 0.
typedef int (RASTER_CALL* PFN_ReadRasterImageTypeFromMemory)(const void* bytes, int length,
                                                             char* formatName,
                                                             uint8_t* grayscale);

// Encodes a picture ("jpg", "png", "bmp", "gif", "tif" or "DIB"). A JPEG of
// a picture whose pixels are all gray is written with one component.
typedef int (RASTER_CALL* PFN_WriteRasterImageToMemory)(const RasterImage* image, void* buffer,
                                                        int size, const char* formatName);

// Writes the pixels as a file; pixelLayout is RASTER_PIXELS_BGRX, quality
// (1 to 100) is the JPEG quality. Non-zero when the whole file was written;
// on failure no partial file is left.
typedef uint8_t (RASTER_CALL* PFN_SaveRasterImage)(const char* path, int width, int height,
                                                   int bytesPerRow, int pixelLayout, int quality,
                                                   const char* formatName, const void* pixels);

// Picture turned clockwise by whole degrees (negative: counter-clockwise).
// Quarter turns are exact; other angles are resampled into the bounding box,
// its corners filled with the background colour. reserved passes 0.
typedef int (RASTER_CALL* PFN_RotateRasterImage)(const void* pixels, int width, int height,
                                                 RasterImage* buffer, int size, int reserved,
                                                 int degrees);

// Picture resampled to exactly newWidth x newHeight (area averaging when
// reducing, bilinear when enlarging). mode passes 1.
typedef int (RASTER_CALL* PFN_ResizeRasterImage)(const void* pixels, int width, int height,
                                                 int bytesPerRow, RasterImage* buffer,
                                                 int newWidth, int newHeight, int size, int mode);

// Non-zero when the file holds a picture this library decodes.
typedef int (RASTER_CALL* PFN_TestRasterFormat)(const char* path);

// The supported picture formats; the chain belongs to the caller until it
// hands it back to DisposeFormatList.
typedef RasterFormatRecord* (RASTER_CALL* PFN_CreateFormatList)(void);
typedef void (RASTER_CALL* PFN_DisposeFormatList)(RasterFormatRecord* list);

// Reads the configuration file at path ("configure.rcf") and the other
// configuration files beside it; non-zero when configure.rcf was read.
// Settings missing from the files keep their built-in values.
typedef int (RASTER_CALL* PFN_Marvok_InitializeRaster)(const char* configurePath);

#ifdef __cplusplus
}
#endif
