/*
 * Turns a picture of the emulated screen into a PNG file on the host. The pixels are encoded
 * completely in memory before the file is opened, so an encoding failure leaves an existing file
 * untouched. Each stage reports failure as false.
 */
#include "display/screenshot.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "display/adapter.h"
#include "display/png_api.h"
#include "pixplat/testing.h"

namespace pix {

namespace {

bool write_all(int fd, const uint8_t* data, size_t size) {
    // A write may take only part of the data: if 4096 of 10000 bytes go out, the next pass offers
    // the remaining 5904.
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

bool write_png(const Frame& frame, const std::string& host_path) {
    return write_png_rgb(frame.width, frame.height, frame.to_rgb24(), host_path);
}

bool write_png_rgb(int width, int height, const std::vector<uint8_t>& rgb,
                   const std::string& host_path) {
    const PngImageWriteToMemory png_image_write_to_memory = png_image_writer();
    // The encoder gets no buffer length, so the size must match exactly: 640x480 needs 921600
    // bytes.
    if (png_image_write_to_memory == nullptr || width <= 0 || height <= 0 ||
        rgb.size() != size_t(width) * size_t(height) * 3)
        return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // With a null buffer this call only computes the size needed.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr))
        return false;
    std::vector<uint8_t> png(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), 0, nullptr))
        return false;

    int fd = ::open(host_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = write_all(fd, png.data(), size);
    if (::close(fd) != 0)
        ok = false;
    // The old contents went at open, so a partial file is removed.
    if (!ok)
        ::unlink(host_path.c_str());
    return ok;
}

} // namespace pix

PIXAPI bool PixTest_Screenshot(const char* png_path) {
    if (png_path == nullptr || *png_path == '\0')
        return false;
    pix::Frame frame;
    // A fresh frame has generation 0 and the adapter starts at 1, so the copy is not skipped.
    pix::adapter().snapshot(frame);
    return pix::write_png(frame, png_path);
}
