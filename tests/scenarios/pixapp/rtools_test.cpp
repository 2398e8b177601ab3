// The full scan bed from the scanner's description.
#include <gtest/gtest.h>

#include "core/pixapp.h"
#include "scan/rtools.h"

namespace {

TEST(SetFullScanBed, IsTheWholeBedInFiftiethsOfAnInch) {
    struct Case {
        float bed_length;
        int16_t bottom;
    };
    const Case cases[] = {
        {6.4f, 320}, // the JX-100's bed
        {4.0f, 200},
        {6.39f, 319}, // the integer part
        {0.0f, 0},
    };
    for (const Case& c : cases) {
        ScanInfoRec info{};
        info.bed_length = c.bed_length;
        Rect = RECT{9, 9, 9, 9};
        EXPECT_EQ(SetFullScanBed(&info), 0);
        EXPECT_EQ(Rect.left, 0) << c.bed_length;
        EXPECT_EQ(Rect.top, 0) << c.bed_length;
        EXPECT_EQ(Rect.right, 200) << c.bed_length;
        EXPECT_EQ(Rect.bottom, c.bottom) << c.bed_length;
    }
}

} // namespace
