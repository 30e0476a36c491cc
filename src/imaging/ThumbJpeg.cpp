/*
 * Encodes images into JPEG bytes and back with libjpeg, working in memory, with a UTF-8 comment
 * carried in a COM marker. Both directions install an error manager whose error_exit jumps back to
 * a setjmp in Compress or Decompress; there the libjpeg object is destroyed and false is returned.
 * Warnings are silenced. Decoding refuses a picture whose header size exceeds maxPixels before
 * allocating, and a progress monitor stops progressive files after 64 scans. The public functions
 * move pixels between QImage RGB888 and tightly packed rows of width × 3 bytes.
 */
#include "imaging/ThumbJpeg.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace {

// libjpeg reports fatal errors through error_exit, which must not return:
// jump back to the caller's setjmp. Between setjmp and the jump only plain
// C data lives, so no destructor is skipped.
struct JumpingErrorManager
{
    // base is the first member, so the jpeg_error_mgr pointer libjpeg holds can be cast back to
    // the whole struct in ExitByJump.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void ExitByJump(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JumpingErrorManager *>(info->err)->jump, 1);
}

// Empty handlers, so warnings and trace messages are not printed.
void Silent(j_common_ptr, int) { }
void SilentOutput(j_common_ptr) { }

// A progressive file may hold any number of scans, each a pass over the whole
// picture; a thumbnail never needs more than a few.
constexpr int kMaxScans = 64;

// libjpeg calls this during decoding. Going past kMaxScans is treated like a fatal error and takes
// the same jump.
void LimitScans(j_common_ptr info)
{
    auto *decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (info->is_decompressor && decompress->input_scan_number > kMaxScans)
        ExitByJump(info);
}

jpeg_error_mgr *InstallErrors(JumpingErrorManager &errors)
{
    jpeg_error_mgr *manager = jpeg_std_error(&errors.base);
    manager->error_exit = ExitByJump;
    manager->emit_message = Silent;
    manager->output_message = SilentOutput;
    return manager;
}

// The compressing half. |rgb| holds height rows of width * 3 bytes.
bool Compress(const unsigned char *rgb, int width, int height, int quality, const QByteArray &comment,
    unsigned char **out, unsigned long *outSize)
{
    jpeg_compress_struct info {};
    JumpingErrorManager errors;
    info.err = InstallErrors(errors);
    // setjmp returns nonzero when ExitByJump lands here after a fatal error.
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    // With *out null, libjpeg allocates the output buffer with malloc; EncodeThumbJpeg frees it.
    jpeg_mem_dest(&info, out, outSize);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // TRUE limits the quantisation tables to baseline values.
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    // The comment marker must come after jpeg_start_compress and before the first scanline.
    if (!comment.isEmpty())
        jpeg_write_marker(&info, JPEG_COM, reinterpret_cast<const JOCTET *>(comment.constData()),
            unsigned(comment.size()));
    while (info.next_scanline < info.image_height) {
        // libjpeg's row type is not const, but the rows are only read.
        JSAMPROW row = const_cast<JSAMPROW>(rgb + size_t(info.next_scanline) * size_t(width) * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

struct Decoded
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
    std::vector<char> comment;
};

bool Decompress(const QByteArray &bytes, qint64 maxPixels, Decoded &result)
{
    jpeg_decompress_struct info {};
    JumpingErrorManager errors;
    info.err = InstallErrors(errors);
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_progress_mgr progress {};
    progress.progress_monitor = LimitScans;
    info.progress = &progress;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(bytes.constData()), (unsigned long)bytes.size());
    // COM markers of up to 0xFFFF bytes are kept, so the comment can be found in marker_list after
    // the header is read.
    jpeg_save_markers(&info, JPEG_COM, 0xFFFF);
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.image_width == 0 || info.image_height == 0
        || qint64(info.image_width) * qint64(info.image_height) > maxPixels) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next) {
        if (marker->marker == JPEG_COM) {
            result.comment.assign(marker->data, marker->data + marker->data_length);
            break;
        }
    }
    // libjpeg converts grey or YCbCr data to RGB. The output size is read only after
    // jpeg_start_decompress, which sets it.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    result.width = int(info.output_width);
    result.height = int(info.output_height);
    const size_t stride = size_t(result.width) * 3;
    result.rgb.resize(stride * size_t(result.height));
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = result.rgb.data() + size_t(info.output_scanline) * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

QByteArray EncodeThumbJpeg(const QImage &image, int quality, const QString &comment)
{
    // Refuses pictures above 4096 × 4096 = 16,777,216 pixels.
    if (image.isNull() || qint64(image.width()) * image.height() > 4096 * 4096)
        return {};
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    // The rows are repacked because QImage lines are padded to 4 bytes: 5 pixels take 15 bytes of
    // data in a 16-byte line.
    std::vector<unsigned char> packed(size_t(rgb.width()) * 3 * size_t(rgb.height()));
    for (int y = 0; y < rgb.height(); ++y)
        std::copy_n(rgb.constScanLine(y), size_t(rgb.width()) * 3, packed.data() + size_t(y) * rgb.width() * 3);
    unsigned char *out = nullptr;
    unsigned long outSize = 0;
    // Quality is clamped to 1..100, and the comment is cut to 60000 bytes so it fits in one COM
    // marker.
    const bool done = Compress(packed.data(), rgb.width(), rgb.height(), qBound(1, quality, 100),
        comment.toUtf8().left(60000), &out, &outSize);
    QByteArray result;
    if (done && out)
        result = QByteArray(reinterpret_cast<const char *>(out), qsizetype(outSize));
    // Freed in every case; free of a null pointer does nothing.
    std::free(out);
    return result;
}

ThumbJpeg DecodeThumbJpeg(const QByteArray &bytes, qint64 maxPixels)
{
    Decoded decoded;
    if (bytes.isEmpty() || !Decompress(bytes, maxPixels, decoded))
        return {};
    QImage image(decoded.width, decoded.height, QImage::Format_RGB888);
    // Allocation can fail for a large picture, and then an empty result is returned.
    if (image.isNull())
        return {};
    const size_t stride = size_t(decoded.width) * 3;
    // Copied row by row because the QImage lines may be longer than width × 3.
    for (int y = 0; y < decoded.height; ++y)
        std::copy_n(decoded.rgb.data() + size_t(y) * stride, stride, image.scanLine(y));
    return { image, QString::fromUtf8(decoded.comment.data(), qsizetype(decoded.comment.size())) };
}
