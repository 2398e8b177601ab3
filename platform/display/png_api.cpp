/*
 * Looks up one libpng function at run time and keeps the result in a static, so a failed load is
 * not tried again.
 */
#include "display/png_api.h"

#include <dlfcn.h>

namespace pix {

namespace {

PngImageWriteToMemory load() {
    void* lib = dlopen("libpng16.so.16", RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr)
        return nullptr;
    auto write = reinterpret_cast<PngImageWriteToMemory>(dlsym(lib, "png_image_write_to_memory"));
    if (write == nullptr)
        dlclose(lib);
    // The library stays open because the returned pointer leads into its code.
    return write;
}

} // namespace

PngImageWriteToMemory png_image_writer() {
    static const PngImageWriteToMemory write = load();
    return write;
}

} // namespace pix
