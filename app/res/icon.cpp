/*
 * Icon "pxricon": a colour picture above the scanner that reads it.
 */
#include "res/res_data.h"

namespace {

// Each source line holds two consecutive rows, the upper one first, so 16 lines make 32 rows. Rows
// 1 to 18 are the framed picture, rows 20 to 29 the scanner. Keep each string at 32 characters:
// the array stores bare pointers, so a short row still compiles.
const char* const icon_rows[] = {
    "                                ", "      XXXXXXXXXXXXXXXXXXXX      ",
    "      XccccccccccccccccccX      ", "      XcccccccccccccyycccX      ",
    "      XccccccccccccyyyyccX      ", "      XccccccccccccyyyyccX      ",
    "      XcccccccccccccggggcX      ", "      XcccccccccccgggggggX      ",
    "      XccccccccccggggggggX      ", "      XggcccccccgggggggggX      ",
    "      XgggcrrcgggggggggggX      ", "      XgggrrrrgggggggggggX      ",
    "      XgggrrrrgggggggggggX      ", "      XgggrrrrgggggggggggX      ",
    "      XbbbbbbbbbbbbbbbbbbX      ", "      XbbbbbbbbbbbbbmbbbbX      ",
    "      XbbbbbbbbbbbbbbbmbbX      ", "      XbbbbbbbbbbbbbbbbbbX      ",
    "      XXXXXXXXXXXXXXXXXXXX      ", "                                ",
    " XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX ", " X............................X ",
    " X.oooooooooooooooooooooooooo.X ", " X.cccccccccccccccccccccccccc.X ",
    " X............................X ", " X............................X ",
    " X..rr....................gg..X ", " X..rr....................gg..X ",
    " X............................X ", " XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX ",
    "                                ", "                                ",
};

} // namespace

// Width and height must match the rows above. The two zeros stand where the cursor has its hot
// spot.
const PixPicture pxricon = {32, 32, 0, 0, icon_rows};
