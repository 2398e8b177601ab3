/*
 * Looks up libpng's functions at run time and hands them out as one table, which is complete or
 * not given at all.
 */
#include "png_lib.h"

#include <dlfcn.h>

namespace {

template <class F> bool bind(void* lib, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(lib, name));
    return out != nullptr;
}

const PngLib* load() {
    void* lib = dlopen("libpng16.so.16", RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr)
        return nullptr;
    // Static because callers keep the returned pointer after this function ends.
    static PngLib api;
    const bool ok =
        bind(lib, "png_create_write_struct", api.create_write_struct) &&
        bind(lib, "png_create_info_struct", api.create_info_struct) &&
        bind(lib, "png_destroy_write_struct", api.destroy_write_struct) &&
        bind(lib, "png_set_longjmp_fn", api.set_longjmp_fn) &&
        bind(lib, "png_init_io", api.init_io) && bind(lib, "png_set_IHDR", api.set_IHDR) &&
        bind(lib, "png_write_info", api.write_info) && bind(lib, "png_write_row", api.write_row) &&
        bind(lib, "png_write_end", api.write_end);
    // One missing symbol rejects the whole library, so no caller meets a null entry.
    if (!ok) {
        dlclose(lib);
        return nullptr;
    }
    return &api;
}

} // namespace

const PngLib* png_lib(void) {
    // Runs load() on the first call only; a null result is kept too, and not retried.
    static const PngLib* api = load();
    return api;
}
