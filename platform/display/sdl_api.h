// The SDL2 calls of the SDL backend, taken from libSDL2 when the backend is
// first chosen rather than linked: SDL brings dozens of host libraries
// (audio, X11, Wayland) that every program using the platform would
// otherwise load at start-up, headless runs and command-line tools too.
#pragma once

#include <SDL.h>

namespace pix {

struct SdlApi {
    decltype(&::SDL_Init) Init;
    decltype(&::SDL_Quit) Quit;
    decltype(&::SDL_GetError) GetError;
    decltype(&::SDL_SetHint) SetHint;
    decltype(&::SDL_GetCurrentVideoDriver) GetCurrentVideoDriver;
    decltype(&::SDL_GetDisplayUsableBounds) GetDisplayUsableBounds;
    decltype(&::SDL_CreateWindow) CreateWindow;
    decltype(&::SDL_DestroyWindow) DestroyWindow;
    decltype(&::SDL_CreateRenderer) CreateRenderer;
    decltype(&::SDL_DestroyRenderer) DestroyRenderer;
    decltype(&::SDL_CreateTexture) CreateTexture;
    decltype(&::SDL_DestroyTexture) DestroyTexture;
    decltype(&::SDL_UpdateTexture) UpdateTexture;
    decltype(&::SDL_RenderClear) RenderClear;
    decltype(&::SDL_RenderCopy) RenderCopy;
    decltype(&::SDL_RenderPresent) RenderPresent;
    decltype(&::SDL_ShowCursor) ShowCursor;
    decltype(&::SDL_StartTextInput) StartTextInput;
    decltype(&::SDL_GetModState) GetModState;
    decltype(&::SDL_PollEvent) PollEvent;
    decltype(&::SDL_WaitEventTimeout) WaitEventTimeout;
    decltype(&::SDL_PushEvent) PushEvent;
    decltype(&::SDL_RegisterEvents) RegisterEvents;
};

// The calls, or null (with the reason in *error) when libSDL2 cannot be
// loaded. Loaded once; stays loaded.
const SdlApi* sdl_api(const char** error);

} // namespace pix
