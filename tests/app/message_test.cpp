// The application's string table and its message boxes.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "core/message.h"
#include "core/pixapp.h"

namespace {

// Every text of the application's string table; every other number from
// 200 to 283 and from 30000 on has none.
const std::map<UINT, std::string> kAppStrings = {
    {200, "Allocation of Global Mem Failed"},
    {203, "Allocation of temp palette failed"},
    {204, "Open Scanner Failure"},
    {205, "Get Proc Failure"},
    {206, "Scan Library Open Failure"},
    {207, "Not a PXf image file"},
    {208, "FAILED scan.pxf Open"},
    {209, "CreatePXfFile FAILED ScanState LOCK"},
    {210, "CreatePXfFile FAILED hPal ALLOC"},
    {211, "CreatePXfFile FAILED hPal LOCK"},
    {212, "CreatePXfFile FAILED LocalAlloc"},
    {213, "FAILED Write PXfFileSpec"},
    {214, "FAILED Write PXfImgSpec"},
    {215, "FAILED Read PXf Hdr"},
    {216, "Palette read failed"},
    {217, "Compat DC failed"},
    {218, "Allocation of bitmap failed"},
    {219, "Select Object failed"},
    {220, "SetBitmapBits failed"},
    {221, "init_histogram: Failed ScanState Lock"},
    {222, "init_histogram FAILED hWhist ALLOC "},
    {223, "init_histogram FAILED hWhist LOCK "},
    {224, "init_histogram FAILED hBhist ALLOC "},
    {225, "init_histogram FAILED hBhist LOCK "},
    {226, "init_histogram FAILED hBoxes ALLOC"},
    {227, "init_histogram FAILED hBoxes LOCK"},
    {228, "get_histogram FAILED ScanState Lock"},
    {229, "get_histogram FAILED Alloc hInBuf"},
    {230, "get_histogram FAILED hInBuf LOCK"},
    {231, "Failed init_histogram"},
    {234, "Prescan Failure"},
    {235, "quant: Failed ScanState Lock"},
    {236, "quant FAILED hInBuf ALLOC"},
    {237, "quant FAILED hInBuf LOCK"},
    {238, "Error reading temporary file"},
    {239, "Error writing PXf "},
    {240, "quant dither: Failed ScanState Lock"},
    {241, "quant_dither FAILED errbuf ALLOC"},
    {242, "quant_dither FAILED errbuf LOCK"},
    {243, "quant_dither FAILED buffer ALLOC"},
    {244, "quant_dither FAILED buffer LOCK"},
    {245, "render: Failed ScanState Lock"},
    {247, "render: Failed Colorcell Alloc"},
    {249, "render: Failed Smallhist Alloc"},
    {251, "FAILED Write Palette"},
    {252, "create_colorcell FAILED ALLOC"},
    {255, "map_colortable FAILED ALLOC"},
    {257, "render gray: Failed ScanState Lock"},
    {258, "render gray: FAILED err_buf ALLOC"},
    {259, "render gray: FAILED err_buf LOCK"},
    {260, "render gray: FAILED inline ALLOC"},
    {261, "render gray: FAILED inline LOCK"},
    {262, "TMP FILE seek failed"},
    {263, "render opgray: Failed ScanState Lock"},
    {264, "render opgray: FAIL hOpGrayBuf ALLOC"},
    {265, "render opgray: FAIL hOpGrayBuf LOCK"},
    {266, "saveas: FAILED EncBuf ALLOC"},
    {268, "saveas: FAILED ScanBuf ALLOC"},
    {270, "saveas: FAILED PalBuf ALLOC"},
    {272, "saveas: FAILED LocalBuf ALLOC"},
    {274, "scan_it FAILED ScanState Lock"},
    {275, "Cannot open prescan temporary file"},
    {277, "scanpush: Failed ScanState Lock"},
    {278, "Unable to open render file"},
    {279, "Failed Edit Image"},
    {280, "UpdatePXfFile: Failed ScanState Lock"},
    {282, "FAILED create scan.pxf"},
    {283, "FAILED ScanToFile"},
    // The Save As format list, read from 30000 until a number has no text.
    {30000, "PXF        - Color        "},
    {30001, "PXF        - Grayscale    "},
    {30002, "TIFF 5.0   - Color        "},
    {30003, "TIFF 5.0   - Grayscale    "},
    {30004, "TIFF 5.0   - TRUE Color   "},
    {30005, "TIFF 5.0   - Black & White"},
    {30006, "Postscript - Color        "},
    {30007, "Postscript - Grayscale    "},
    {30008, "Postscript - TRUE Color   "},
    {30009, "PCX 3.0    - Color        "},
    {30010, "PCX 3.0    - VGA 16 Color "},
    {30011, "TARGA 8    - Grayscale    "},
    {30012, "TARGA M8   - Color        "},
    {30013, "TARGA 16   - Color        "},
    {30014, "TARGA 16   - TRUE Color   "},
    {30015, "TARGA 24   - Color        "},
    {30016, "TARGA 24   - TRUE Color   "},
};

// The start of a message box's transcript line, up to its answer.
std::string BoxLine(const std::string& caption, const std::string& text, const char* modal) {
    // The line stops after the blank that follows the modal value, so callers compare it as a
    // prefix and leave the recorded answer out. Caption and text go in unescaped, and the blanks
    // around " Message " count.
    return "msgbox caption=\"" + caption + "\" text=\"" + text +
           "\" buttons=ok icon=information modal=" + modal + " ";
}

// A line shorter than the prefix gives false, since compare then sees fewer characters than the
// prefix has.
bool StartsWith(const std::string& line, const std::string& prefix) {
    return line.compare(0, prefix.size(), prefix) == 0;
}

using AppMessageTest = AppTest;

// Both ranges reach past the ends of the table, 195 to 290 around 200 to 283 and 29995 to 30020
// around 30000 to 30016. That catches a text under a wrong number as well as a missing one. The
// first number after 30016 matters most: the format list is read until a number has no text, so a
// stray string there would add an entry.
TEST_F(AppMessageTest, StringTableHoldsEveryTextExactly) {
    std::vector<UINT> numbers;
    for (UINT id = 195; id <= 290; ++id)
        numbers.push_back(id);
    for (UINT id = 29995; id <= 30020; ++id)
        numbers.push_back(id);
    for (UINT id : numbers) {
        // Names the string number in any failure below, as the loop runs through more than a
        // hundred of them.
        SCOPED_TRACE(id);
        char buf[256];
        // The filler makes leftovers visible: without a NUL right after the text, the x's would
        // become part of the string compared below.
        std::memset(buf, 'x', sizeof buf);
        const int len = LoadString(hInst, id, buf, sizeof buf);
        auto it = kAppStrings.find(id);
        // For a number without a text just the zero length is checked, not what the buffer holds.
        if (it == kAppStrings.end()) {
            EXPECT_EQ(len, 0);
        } else {
            // The length leaves out the NUL but counts trailing blanks. Text 222 ends in one and
            // must give 35, so trimming the table's strings would fail here.
            EXPECT_EQ(len, static_cast<int>(it->second.size()));
            EXPECT_EQ(std::string(buf), it->second);
        }
    }
}

// AlertR looks the text up by number, leaves it in the global send_buf and shows it in one box.
// Numbers 222 and 239 end in a blank, which has to survive both steps; 200 and 283 are the first
// and last of the message range.
TEST_F(AppMessageTest, AlertRShowsTheNumberedTextCaptionedMessage) {
    for (int id : {200, 239, 222, 283}) {
        SCOPED_TRACE(id);
        // The transcript grows with each box, so it is emptied on every round for the count of one
        // line to hold.
        PixTest_ClearTranscript();
        EXPECT_EQ(AlertR(id), IDOK);
        const std::string& text = kAppStrings.at(static_cast<UINT>(id));
        EXPECT_EQ(std::string(send_buf), text);
        const std::vector<std::string> lines = PixTest_Transcript();
        // An ASSERT, because lines[0] below would be out of range if no box had been shown.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(StartsWith(lines[0], BoxLine(" Message ", text, "application"))) << lines[0];
    }
}

TEST_F(AppMessageTest, AlertRWithoutATextShowsNothingStale) {
    // Fills send_buf with a real text first, so that the next call has something stale to show if
    // it does not clear the buffer.
    AlertR(200);
    PixTest_ClearTranscript();
    // The box still appears when the number has no text; it is just empty. A caller therefore gets
    // a box even for a wrong number.
    AlertR(201); // a menu command, no string
    EXPECT_STREQ(send_buf, "");
    const std::vector<std::string> lines = PixTest_Transcript();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(StartsWith(lines[0], BoxLine(" Message ", "", "application"))) << lines[0];
}

// Alert takes the text itself in place of a number, and its box has the same caption, button, icon
// and modality as AlertR's. The answer is checked through the return value, since the prefix
// compared below ends before it.
TEST_F(AppMessageTest, AlertShowsTheLiteralText) {
    PixTest_ClearTranscript();
    EXPECT_EQ(Alert(0, "Cannot seek correctly."), IDOK);
    const std::vector<std::string> lines = PixTest_Transcript();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(StartsWith(lines[0], BoxLine(" Message ", "Cannot seek correctly.", "application")))
        << lines[0];
}

} // namespace
