/*
 * Cursor "pxrcursor": the scan bed's cross hair, black with a white edge
 * so that it shows on dark and light parts of a prescan; the hot spot is
 * the open centre.
 */
#include "res/res_data.h"

namespace {

const char* const cursor_rows[] = {
    "      oXo      ", "      oXo      ", "      oXo      ", "      oXo      ", "      oXo      ",
    "      oXo      ", "oooooo   oooooo", "XXXXXX   XXXXXX", "oooooo   oooooo", "      oXo      ",
    "      oXo      ", "      oXo      ", "      oXo      ", "      oXo      ", "      oXo      ",
};

} // namespace

const PixPicture pxrcursor = {15, 15, 7, 7, cursor_rows};
