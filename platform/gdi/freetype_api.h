// The FreeType calls of the system fonts, taken from libfreetype when a font
// is first used rather than linked: FreeType and the compression libraries
// it brings would otherwise be loaded at the start of every program that
// uses the platform, command-line tools that never draw text too.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

namespace pix {

struct FreeTypeApi {
    decltype(&::FT_Init_FreeType) Init_FreeType;
    decltype(&::FT_Done_FreeType) Done_FreeType;
    decltype(&::FT_New_Face) New_Face;
    decltype(&::FT_Done_Face) Done_Face;
    decltype(&::FT_Set_Pixel_Sizes) Set_Pixel_Sizes;
    decltype(&::FT_Load_Char) Load_Char;
};

// The calls, or null when libfreetype cannot be loaded. Loaded once; stays
// loaded.
const FreeTypeApi* freetype_api();

} // namespace pix
