// The pictures of the system cursors.
#include "display/cursor.h"

namespace pix {

namespace {

// Rows use three characters: X, o and space. Each row must be as long as the width in the matching
// CursorImage below, and the row count must equal its height.
const char* const kArrowRows[] = {
    "X           ", "XX          ", "XoX         ", "XooX        ", "XoooX       ",
    "XooooX      ", "XoooooX     ", "XooooooX    ", "XoooooooX   ", "XooooooooX  ",
    "XoooooXXXXX ", "XooXooX     ", "XoX XooX    ", "XX  XooX    ", "X    XooX   ",
    "     XooX   ", "      XooX  ", "      XooX  ", "       XX   ",
};

const char* const kHourglassRows[] = {
    "XXXXXXXXXXXXXXX", "XoooooooooooooX", " XXXXXXXXXXXXX ", " XoooooooooooX ", " XoXoXoXoXoXoX ",
    "  XoXoXoXoXoX  ", "   XoXoXoXoX   ", "    XoXoXoX    ", "     XoXoX     ", "      XoX      ",
    "     XoooX     ", "    XoooooX    ", "   XoooXoooX   ", "  XoooooooooX  ", " XoooXoXoXoooX ",
    " XoXoXoXoXoXoX ", " XXXXXXXXXXXXX ", "XoooooooooooooX", "XXXXXXXXXXXXXXX",
};

const char* const kIBeamRows[] = {
    "XXX XXX", "   X   ", "   X   ", "   X   ", "   X   ", "   X   ", "   X   ", "   X   ",
    "   X   ", "   X   ", "   X   ", "   X   ", "   X   ", "   X   ", "   X   ", "XXX XXX",
};

// Here o surrounds X, the reverse of the arrow, and the centre cell is blank.
const char* const kCrossRows[] = {
    "       o       ", "      oXo      ", "      oXo      ", "      oXo      ", "      oXo      ",
    "      oXo      ", " oooooo oooooo ", "oXXXXXX XXXXXXo", " oooooo oooooo ", "      oXo      ",
    "      oXo      ", "      oXo      ", "      oXo      ", "      oXo      ", "       o       ",
};

// After width and height come a column and a row in the picture: 0, 0 is the arrow's tip, 7, 9 the
// hourglass's waist, 7, 7 the gap in the cross.
const CursorImage kArrow{12, 19, 0, 0, kArrowRows};
const CursorImage kHourglass{15, 19, 7, 9, kHourglassRows};
const CursorImage kIBeam{7, 16, 3, 8, kIBeamRows};
const CursorImage kCross{15, 15, 7, 7, kCrossRows};

} // namespace

// A value outside the named shapes gets the arrow. The reference is to a constant that lasts for
// the whole run.
const CursorImage& cursor_image(CursorShape shape) {
    switch (shape) {
    case CursorShape::Hourglass:
        return kHourglass;
    case CursorShape::IBeam:
        return kIBeam;
    case CursorShape::Cross:
        return kCross;
    case CursorShape::Arrow:
    default:
        return kArrow;
    }
}

} // namespace pix
