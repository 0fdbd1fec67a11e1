/*
 * Decodes JPEG data held in memory in two passes over the same bytes: Open reads the header and
 * keeps the size, and each decode starts a fresh libjpeg session and reads the header again.
 * DecodeRows drives the library and hands finished rows to a RowSink, which either copies them out
 * or feeds the resampler. DecodeFull and DecodeFitted differ in the sink and the reduction they
 * choose. Open must have succeeded before either is called.
 */
#include "JpegDecoder.h"

#include "Resampler.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include <jpeglib.h>
#include <jerror.h>

namespace {

// libjpeg's errors end in a jump back to the call that began the work, so a
// damaged picture is a failed read: the library never exits the process and
// never shows a message.
struct Session {
    jpeg_decompress_struct info;
    jpeg_error_mgr error;
    jmp_buf failed;
};

// Reached from inside libjpeg, which must not get control back after a fatal error. The session is
// found through client_data, so that pointer has to be set before the first library call that can
// fail.
void JumpBack(j_common_ptr info)
{
    longjmp(reinterpret_cast<Session*>(info->client_data)->failed, 1);
}

void Silent(j_common_ptr) {}

// Warnings let libjpeg go on over damaged scan data, as the imaging component
// does; data that ends before the picture does is a failure, as for our own
// look at the file.
void Warn(j_common_ptr info, int level)
{
    // Warnings arrive with a negative level and trace messages with zero or more. The end-of-data
    // warning would otherwise let libjpeg fill the missing part of the picture with made-up data.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        JumpBack(info);
}

// Call this before setjmp and before the decompressor is created: creation itself can report an
// error, and that already needs the handlers and client_data.
void PrepareSession(Session& session)
{
    session.info.err = jpeg_std_error(&session.error);
    session.error.error_exit = JumpBack;
    session.error.output_message = Silent;
    session.error.emit_message = Warn;
    session.info.client_data = &session;
}

// Runs between the setjmp of the caller and its jpeg_destroy_decompress.
void StartSession(Session& session, const uint8_t* data, size_t size)
{
    jpeg_create_decompress(&session.info);
    session.info.client_data = &session;
    jpeg_mem_src(&session.info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&session.info, TRUE);
}

// libjpeg turns YCCK into CMYK but neither of them into RGB, so both are requested as CMYK and
// converted here.
bool IsCmyk(const jpeg_decompress_struct& info)
{
    return info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
}

// Ink values to blue, green, red as the imaging component converts them;
// Adobe's files store the inks inverted.
void CmykToBgrx(const uint8_t* cmyk, uint8_t* bgrx, JDIMENSION width, bool inverted)
{
    // XOR with 255 is 255 minus the value. A stored 255 in an inverted file thus means no ink, and
    // four of them give 255 * 255 / 255 = 255, white.
    const uint8_t flip = inverted ? 0xFF : 0;
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, bgrx += 4) {
        const uint32_t c = cmyk[0] ^ flip, m = cmyk[1] ^ flip, y = cmyk[2] ^ flip, k = cmyk[3] ^ flip;
        bgrx[0] = static_cast<uint8_t>((255 - y) * (255 - k) / 255);
        bgrx[1] = static_cast<uint8_t>((255 - m) * (255 - k) / 255);
        bgrx[2] = static_cast<uint8_t>((255 - c) * (255 - k) / 255);
        bgrx[3] = 0;
    }
}

} // namespace

// Receiver of a decode. Begin comes once, before the first row, and rows then follow from top to
// bottom.
struct JpegDecoder::RowSink {
    virtual ~RowSink() = default;
    // False refuses the decoded size.
    virtual bool Begin(PixelSize decoded) = 0;
    // The row buffer is used again for the next row, so a sink must copy or consume it before
    // returning.
    virtual void AddRow(const uint8_t* row) = 0;
};

// For 4000 x 3000 and a target of 500 x 375, a reduction of 8 gives exactly 500 x 375 and is
// taken. A target width of 501 rules out 8, and 4 is used with 1000 x 750.
int JpegReductionFor(int32_t width, int32_t height, PixelSize target)
{
    for (int reduction = 8; reduction > 1; reduction /= 2)
        if ((width + reduction - 1) / reduction >= target.width && (height + reduction - 1) / reduction >= target.height)
            return reduction;
    return 1;
}

bool JpegDecoder::Open(const uint8_t* data, size_t size)
{
    data_ = data;
    size_ = size;
    Session session{};
    PrepareSession(session);
    // Errors in StartSession land here. The session starts zeroed, so destroying it is harmless
    // even when creation failed halfway.
    if (setjmp(session.failed)) {
        jpeg_destroy_decompress(&session.info);
        return false;
    }
    StartSession(session, data, size);
    // The upper limits keep the casts to int32_t below from turning negative.
    const bool taken = session.info.data_precision == BITS_IN_JSAMPLE && session.info.image_width > 0 &&
                       session.info.image_height > 0 && session.info.image_width <= 0x7FFFFFFF &&
                       session.info.image_height <= 0x7FFFFFFF;
    width_ = static_cast<int32_t>(session.info.image_width);
    height_ = static_cast<int32_t>(session.info.image_height);
    jpeg_destroy_decompress(&session.info);
    return taken;
}

bool JpegDecoder::DecodeRows(int reduction, RowSink& sink)
{
    Session session{};
    PrepareSession(session);
    if (setjmp(session.failed)) {
        jpeg_destroy_decompress(&session.info);
        return false;
    }
    StartSession(session, data_, size_);
    jpeg_decompress_struct& info = session.info;
    // Callers sized their buffers from the width and height that Open found, so a header that now
    // reads differently is refused.
    if (static_cast<int32_t>(info.image_width) != width_ || static_cast<int32_t>(info.image_height) != height_) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const bool cmyk = IsCmyk(info);
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    info.scale_num = 1;
    info.scale_denom = static_cast<unsigned int>(reduction);
    // Accurate DCT and smooth upsampling: the closest to the imaging
    // component's decode, which JPEGs had before.
    info.dct_method = JDCT_ISLOW;
    info.do_fancy_upsampling = TRUE;
    jpeg_start_decompress(&info);
    // The output size is known once decompression has started, and the sink must accept it before
    // any row is delivered.
    if (!sink.Begin({static_cast<int32_t>(info.output_width), static_cast<int32_t>(info.output_height)})) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Rows come from libjpeg's own pool, freed with the session on any exit.
    JSAMPARRAY decoded = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                   info.output_width * 4, 1);
    JSAMPARRAY converted = cmyk ? (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                            info.output_width * 4, 1)
                                : decoded;
    while (info.output_scanline < info.output_height) {
        // Anything but one row means no progress, and going on would repeat this loop without end.
        if (jpeg_read_scanlines(&info, decoded, 1) != 1) {
            jpeg_destroy_decompress(&info);
            return false;
        }
        if (cmyk)
            CmykToBgrx(decoded[0], converted[0], info.output_width, info.saw_Adobe_marker);
        sink.AddRow(converted[0]);
    }
    // Aborting skips the search for the end marker that a regular finish would make; by now all
    // rows have been delivered.
    jpeg_abort_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool JpegDecoder::DecodeFull(uint8_t* dst)
{
    struct FullRows : RowSink {
        uint8_t* next;
        size_t rowBytes;
        PixelSize expected;
        bool Begin(PixelSize decoded) override
        {
            // The copy below trusts rowBytes and the row count, so the decoded size has to match
            // the buffer exactly.
            return decoded.width == expected.width && decoded.height == expected.height;
        }
        void AddRow(const uint8_t* row) override
        {
            std::memcpy(next, row, rowBytes);
            // libjpeg-turbo does not promise a value for the fourth byte, while callers are to get
            // 0.
            for (size_t i = 3; i < rowBytes; i += 4)
                next[i] = 0;
            next += rowBytes;
        }
    } rows;
    rows.next = dst;
    rows.rowBytes = static_cast<size_t>(width_) * 4;
    rows.expected = {width_, height_};
    return DecodeRows(1, rows);
}

// Refuses enlargement and sends the unchanged size to DecodeFull; other sizes go through the
// resampler, which exists from Begin onwards.
bool JpegDecoder::DecodeFitted(PixelSize size, bool dctScaling, uint8_t* dst)
{
    if (size.width <= 0 || size.height <= 0 || size.width > width_ || size.height > height_)
        return false;
    if (size.width == width_ && size.height == height_)
        return DecodeFull(dst);
    struct ResampledRows : RowSink {
        PixelSize full;
        PixelSize target;
        int reduction;
        uint8_t* dst;
        std::unique_ptr<Resampler> resampler;
        bool Begin(PixelSize decoded) override
        {
            if (decoded.width < target.width || decoded.height < target.height)
                return false;
            // The reduction and the full size go along with the decoded size, because rounding up
            // can make the decoded picture slightly larger than an exact fraction: 1001 pixels at
            // 1/8 become 126, not 125.125.
            resampler = std::make_unique<Resampler>(decoded.width, decoded.height, reduction, full.width, full.height,
                                                    target.width, target.height, dst,
                                                    static_cast<size_t>(target.width) * 4, 4);
            return true;
        }
        void AddRow(const uint8_t* row) override { resampler->AddRow(row); }
    } rows;
    rows.full = {width_, height_};
    rows.target = size;
    rows.reduction = dctScaling ? JpegReductionFor(width_, height_, size) : 1;
    rows.dst = dst;
    // A decode without errors is not enough: the resampler must also report that it is finished.
    return DecodeRows(rows.reduction, rows) && rows.resampler && rows.resampler->Finished();
}
