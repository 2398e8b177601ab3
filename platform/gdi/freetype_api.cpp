/*
 * Opens libfreetype at run time and fills a table with the function pointers the fonts need; all
 * six must resolve, or the caller gets null.
 */
#include "gdi/freetype_api.h"

#include <dlfcn.h>

namespace pix {

namespace {

template <class F> bool bind(void* lib, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(lib, name));
    return out != nullptr;
}

const FreeTypeApi* load() {
    void* lib = dlopen("libfreetype.so.6", RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr)
        return nullptr;
    static FreeTypeApi api;
    const bool ok = bind(lib, "FT_Init_FreeType", api.Init_FreeType) &&
                    bind(lib, "FT_Done_FreeType", api.Done_FreeType) &&
                    bind(lib, "FT_New_Face", api.New_Face) &&
                    bind(lib, "FT_Done_Face", api.Done_Face) &&
                    bind(lib, "FT_Set_Pixel_Sizes", api.Set_Pixel_Sizes) &&
                    bind(lib, "FT_Load_Char", api.Load_Char);
    if (!ok) {
        dlclose(lib);
        return nullptr;
    }
    return &api;
}

} // namespace

const FreeTypeApi* freetype_api() {
    // A failed load is remembered as well, so later calls return null without trying again.
    static const FreeTypeApi* api = load();
    return api;
}

} // namespace pix
