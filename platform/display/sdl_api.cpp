/*
 * Fills a table of SDL2 function pointers from the shared library at run time. The first call to
 * sdl_api() does the loading, and its outcome, table or failure reason, is kept in statics for
 * later calls. A table is handed out only when every listed function was found.
 */
#include "display/sdl_api.h"

#include <dlfcn.h>

namespace pix {

namespace {

// F is deduced from the table member, so the pointer gets the type declared in the SDL header.
template <class F> bool bind(void* lib, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(lib, name));
    return out != nullptr;
}

const SdlApi* load(const char** error) {
    void* lib = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) {
        *error = "libSDL2-2.0.so.0 cannot be loaded";
        return nullptr;
    }
    // Static because the caller keeps a pointer to it after load() returns.
    static SdlApi api;
    // The chain stops at the first missing name, leaving later members null; the failure branch
    // below keeps such a table from being returned.
    bool ok = bind(lib, "SDL_Init", api.Init) && bind(lib, "SDL_Quit", api.Quit) &&
              bind(lib, "SDL_GetError", api.GetError) && bind(lib, "SDL_SetHint", api.SetHint) &&
              bind(lib, "SDL_GetCurrentVideoDriver", api.GetCurrentVideoDriver) &&
              bind(lib, "SDL_GetDisplayUsableBounds", api.GetDisplayUsableBounds) &&
              bind(lib, "SDL_CreateWindow", api.CreateWindow) &&
              bind(lib, "SDL_DestroyWindow", api.DestroyWindow) &&
              bind(lib, "SDL_CreateRenderer", api.CreateRenderer) &&
              bind(lib, "SDL_DestroyRenderer", api.DestroyRenderer) &&
              bind(lib, "SDL_CreateTexture", api.CreateTexture) &&
              bind(lib, "SDL_DestroyTexture", api.DestroyTexture) &&
              bind(lib, "SDL_UpdateTexture", api.UpdateTexture) &&
              bind(lib, "SDL_RenderClear", api.RenderClear) &&
              bind(lib, "SDL_RenderCopy", api.RenderCopy) &&
              bind(lib, "SDL_RenderPresent", api.RenderPresent) &&
              bind(lib, "SDL_ShowCursor", api.ShowCursor) &&
              bind(lib, "SDL_StartTextInput", api.StartTextInput) &&
              bind(lib, "SDL_GetModState", api.GetModState) &&
              bind(lib, "SDL_PollEvent", api.PollEvent) &&
              bind(lib, "SDL_WaitEventTimeout", api.WaitEventTimeout) &&
              bind(lib, "SDL_PushEvent", api.PushEvent) &&
              bind(lib, "SDL_RegisterEvents", api.RegisterEvents);
    if (!ok) {
        *error = "libSDL2-2.0.so.0 lacks a call the backend needs";
        dlclose(lib);
        return nullptr;
    }
    return &api;
}

} // namespace

const SdlApi* sdl_api(const char** error) {
    // Static too, so that calls after a failed load can still report the reason.
    static const char* load_error = nullptr;
    static const SdlApi* api = load(&load_error);
    if (api == nullptr && error != nullptr)
        *error = load_error;
    return api;
}

} // namespace pix
