// The emulated display adapter: the DAC and the other VGA registers at port
// level, the BIOS calls, the 8514/A Adapter Interface, real-mode memory,
// the settings, and screenshots.
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "display_support.h"
#include "pixplat/display.h"
#include "pixplat/gdi.h"
#include "pixplat/testing.h"
#include "testdir.h"

namespace {

using Palette = std::array<std::array<uint8_t, 3>, 256>;

// A palette that differs in every entry and component.
Palette test_palette() {
    Palette p{};
    // Each component is masked to the six bits the DAC holds, so what is written can be compared
    // directly with what is read. Entry 100, for example, is (36, 63, 27).
    for (int i = 0; i < 256; ++i)
        p[i] = {uint8_t(i & 63), uint8_t((i * 7 + 3) & 63), uint8_t((255 - i) & 63)};
    return p;
}

// The application's DAC write: index 0, wait for the start of a vertical
// retrace at the CRTC base from the BIOS data area plus 6, then the data.
void write_dac_ports(const Palette& p) {
    // One index write serves all 768 data writes, because the DAC moves on to the next entry after
    // every third component.
    outp(0x3C8, 0);
    // The word at 40:63 is the CRTC base port; 3D4h plus 6 gives the status register at 3DAh.
    WORD status = static_cast<WORD>(PixPeekWord(MK_FARADDR(0x40, 0x63)) + 6);
    // The first loop lets a retrace already running end and the second waits for the next to
    // begin, so writing starts at its beginning. Both end only because the emulated retrace bit
    // changes as the register is read.
    while (inp(status) & 0x08) {
    }
    while (!(inp(status) & 0x08)) {
    }
    for (const auto& e : p)
        for (uint8_t c : e)
            outp(0x3C9, c);
}

Palette read_dac_ports() {
    Palette p{};
    // Reading has its own index port, 3C7h; 3C8h sets the index for writing. The data port 3C9h
    // serves both.
    outp(0x3C7, 0);
    for (auto& e : p)
        for (uint8_t& c : e)
            c = inp(0x3C9);
    return p;
}

// Reads the DAC one entry at a time through the BIOS, as a second view to compare with the
// port-level one.
Palette read_dac_bios() {
    Palette p{};
    for (int i = 0; i < 256; ++i) {
        PIXREGS in{}, out{};
        in.ax = 0x1015;
        in.bx = static_cast<WORD>(i);
        int86(0x10, &in, &out);
        // The BIOS returns red in DH, green in CH and blue in CL.
        p[i] = {HIBYTE(out.dx), HIBYTE(out.cx), LOBYTE(out.cx)};
    }
    return p;
}

// Runs an interrupt with the four general registers set and the rest zero, and returns the
// registers as they come back, with the carry flag in cflag.
PIXREGS call(int intno, WORD ax, WORD bx = 0, WORD cx = 0, WORD dx = 0) {
    PIXREGS in{}, out{};
    in.ax = ax;
    in.bx = bx;
    in.cx = cx;
    in.dx = dx;
    int86(intno, &in, &out);
    return out;
}

// The Adapter Interface's entry table from interrupt 7Fh, 0 when absent.
DWORD adapter_interface_table() {
    // DOS function 35h returns the vector of interrupt 7Fh. When both words are 0 nothing is
    // installed there, and interrupt 7Fh is not called.
    if (call(0x21, 0x357F).bx == 0 && call(0x21, 0x357F).dx == 0)
        return 0;
    PIXREGS r = call(0x7F, 0x0105);
    // CX is the segment and DX the offset of the table. It holds far addresses of four bytes each,
    // so callers find function n at table + 4 * n.
    return r.cflag ? 0 : MK_FARADDR(r.cx, r.dx);
}

int load_palette_8514(DWORD table, const Palette& p, WORD first = 0, WORD count = 256) {
    // Entry form: red, blue, green (each << 2), 0.
    std::array<uint8_t, 1024> entries{};
    // The copy stops at the end of the palette, but the block below still carries the full count.
    // A call with first 200 and count 57 therefore asks for one entry too many, and the interface
    // has to refuse it.
    for (int i = 0; i < count && first + i < 256; ++i) {
        const auto& e = p[first + i];
        entries[4 * i] = uint8_t(e[0] << 2);
        entries[4 * i + 1] = uint8_t(e[2] << 2);
        entries[4 * i + 2] = uint8_t(e[1] << 2);
    }
    // The interface reads the entries through a far address, so the local array is mapped for the
    // length of the call and has to outlive the mapping.
    DWORD far_entries = PixMapFar(entries.data(), entries.size());
    EXPECT_NE(far_entries, 0u);
    // The leading word is the number of bytes after it, 12 - 2 = 10. The first entry is at byte 4,
    // the count at byte 6, and the far address at byte 8 with its offset before its segment, all
    // low byte first.
    uint8_t block[12] = {10,
                         0,
                         0,
                         0,
                         LOBYTE(first),
                         HIBYTE(first),
                         LOBYTE(count),
                         HIBYTE(count),
                         LOBYTE(LOWORD(far_entries)),
                         HIBYTE(LOWORD(far_entries)),
                         LOBYTE(HIWORD(far_entries)),
                         HIBYTE(HIWORD(far_entries))};
    // Function 19 of the table loads the palette; the result is 0 when it was taken and -1 when it
    // was refused.
    int result = PixCallFar(PixPeekDword(table + 4 * 19), block);
    PixUnmapFar(far_entries);
    return result;
}

Palette save_palette_8514(DWORD table) {
    std::array<uint8_t, 1030> buffer{};
    EXPECT_EQ(PixCallFar(PixPeekDword(table + 4 * 57), buffer.data()), 0);
    Palette p{};
    // The colours start at byte 3, in the order red, green, blue. They come back as plain six-bit
    // values, while the load takes them shifted left by two with blue before green.
    for (int i = 0; i < 256; ++i)
        p[i] = {buffer[3 + 3 * i], buffer[4 + 3 * i], buffer[5 + 3 * i]};
    return p;
}

// Runs each of its tests once per adapter name; is() lets a test expect different answers from
// different adapters.
class DisplayAdapter : public TestDir, public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        TestDir::SetUp();
        // The settings have to be in the environment before the test body makes the first display
        // call.
        use_display(GetParam());
    }
    bool is(const char* kind) const { return std::string(GetParam()) == kind; }
};

INSTANTIATE_TEST_SUITE_P(Adapters, DisplayAdapter, ::testing::Values("vga256", "8514", "ega16"));

// Writes by one route and reads by two, so ports and BIOS have to work on the same DAC.
TEST_P(DisplayAdapter, PaletteLoadedAtPortLevelReadsBackIdentical) {
    const Palette p = test_palette();
    write_dac_ports(p);
    EXPECT_EQ(read_dac_ports(), p);
    EXPECT_EQ(read_dac_bios(), p);
}

TEST_P(DisplayAdapter, PaletteLoadedThroughBiosReadsBackIdentical) {
    const Palette p = test_palette();
    for (int i = 0; i < 256; ++i)
        call(0x10, 0x1010, WORD(i), WORD(p[i][1] << 8 | p[i][2]), WORD(p[i][0] << 8));
    EXPECT_EQ(read_dac_bios(), p);
    EXPECT_EQ(read_dac_ports(), p);

    // Palette registers 0..7, as the 16-colour path saves and loads them.
    for (int reg = 0; reg < 8; ++reg)
        call(0x10, 0x1000, WORD((7 - reg) << 8 | reg));
    // The registers were loaded in reverse, register 0 with 7 and register 7 with 0, so a default
    // mapping of each register to its own number could not pass.
    for (int reg = 0; reg < 8; ++reg)
        EXPECT_EQ(HIBYTE(call(0x10, 0x1007, WORD(reg)).bx), 7 - reg) << "register " << reg;
}

TEST_P(DisplayAdapter, DacKeepsTheLowSixBitsOfWhatIsWritten) {
    // The prescan loads (i, i, i) for i up to 255.
    Palette ramp{};
    for (int i = 0; i < 256; ++i)
        ramp[i] = {uint8_t(i), uint8_t(i), uint8_t(i)};
    // The upper two bits are dropped, not clamped: 64 reads back as 0 and 255 as 63.
    write_dac_ports(ramp);
    Palette back = read_dac_ports();
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(back[i],
                  (std::array<uint8_t, 3>{uint8_t(i & 63), uint8_t(i & 63), uint8_t(i & 63)}))
            << "entry " << i;
}

TEST_P(DisplayAdapter, GraphicsModeRegisterShowsTheColourMode) {
    // Index 5 of the graphics controller is its mode register, where bit 6 marks 256-colour mode.
    // GDI must report a matching number of colours.
    outp(0x3CE, 5);
    bool mode256 = (inp(0x3CF) & 0x40) != 0;
    EXPECT_EQ(mode256, !is("ega16"));
    HDC dc = CreateCompatibleDC(0);
    EXPECT_EQ(GetDeviceCaps(dc, NUMCOLORS), is("ega16") ? 16 : 256);
    DeleteDC(dc);
}

TEST_P(DisplayAdapter, AdapterInterfaceOnlyOn8514) {
    PIXREGS vec = call(0x21, 0x357F);
    EXPECT_EQ(vec.bx != 0 || vec.dx != 0, is("8514"));
    PIXREGS r = call(0x7F, 0x0105);
    EXPECT_EQ(r.cflag == 0, is("8514"));
    // Nowhere to call without the interface, even at the address an 8514
    // would give for its save-palette function.
    if (!is("8514")) {
        std::array<uint8_t, 1030> buffer{};
        EXPECT_EQ(PixCallFar(MK_FARADDR(0xC700, 0x100 + 16 * 57), buffer.data()), -1);
    }
}

TEST_P(DisplayAdapter, RetraceBitTogglesAndResetsTheAttributeFlipFlop) {
    WORD status = static_cast<WORD>(PixPeekWord(MK_FARADDR(0x40, 0x63)) + 6);
    EXPECT_EQ(status, 0x3DA);
    int changes = 0;
    // This read only sets the starting point. Each of the eight reads that follow has to flip the
    // bit, which is also what lets the waiting loops of write_dac_ports end.
    BYTE last = inp(status) & 0x08;
    for (int i = 0; i < 8; ++i) {
        BYTE now = inp(status) & 0x08;
        changes += now != last;
        last = now;
    }
    EXPECT_EQ(changes, 8);

    // A stray index write leaves the flip-flop on data; reading the status
    // register puts it back on the index.
    outp(0x3C0, 0x02);
    inp(status);
    // Port 3C0h takes an index and a data byte in turn. Without the status read this 05h would be
    // taken as data for register 2, and the 2Ah after it as an index.
    outp(0x3C0, 0x05);
    outp(0x3C0, 0x2A);
    EXPECT_EQ(HIBYTE(call(0x10, 0x1007, 0x05).bx), 0x2A);
    // The pair above left the flip-flop on the index again, so this selects register 5, which is
    // then read through 3C1h.
    outp(0x3C0, 0x05);
    EXPECT_EQ(inp(0x3C1), 0x2A);
}

// The fixture for tests that make sense on one adapter only; the adapter's name is part of the
// type.
template <const char* Kind> class DisplayOn : public TestDir {
  protected:
    void SetUp() override {
        TestDir::SetUp();
        use_display(Kind);
    }
};
// Named arrays, because a string literal cannot be a template argument.
constexpr char kVga256[] = "vga256";
constexpr char k8514[] = "8514";
constexpr char kEga16[] = "ega16";
using DisplayVga256 = DisplayOn<kVga256>;
using Display8514 = DisplayOn<k8514>;
using DisplayEga16 = DisplayOn<kEga16>;

// The screen shows a 6-bit level on 8 bits with its top bits repeated low.
uint8_t six_to_eight_reference(uint8_t v) {
    // Level 10 becomes 40, 32 becomes 128 + 2 = 130 and 63 becomes 252 + 3 = 255, so full level
    // gives full white.
    return static_cast<uint8_t>(v * 4 + v / 16);
}

TEST_F(Display8514, PaletteThroughAdapterInterfaceChangesThePictureAndReadsBack) {
    DWORD table = adapter_interface_table();
    ASSERT_NE(table, 0u);
    const Palette p = test_palette();
    ASSERT_EQ(load_palette_8514(table, p), 0);
    EXPECT_EQ(save_palette_8514(table), p);
    EXPECT_EQ(read_dac_ports(), p);

    // Index 100 is no static colour, so the screen shows what the DAC holds.
    ScreenDC screen;
    BitmapDC pixel(indexed_bitmap(1, 1, {100}));
    ASSERT_TRUE(BitBlt(screen, 10, 10, 1, 1, pixel, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(screen, 10, 10),
              RGB(six_to_eight_reference(p[100][0]), six_to_eight_reference(p[100][1]),
                  six_to_eight_reference(p[100][2])));

    // A partial load changes only its entries.
    Palette q = p;
    // A value test_palette() does not give entry 200. The rest of q equals p, so the comparison
    // would also show a changed neighbour.
    q[200] = {1, 2, 3};
    ASSERT_EQ(load_palette_8514(table, q, 200, 1), 0);
    EXPECT_EQ(save_palette_8514(table), q);
}

TEST_F(Display8514, AdapterInterfaceRefusesWhatItCannotUse) {
    DWORD table = adapter_interface_table();
    ASSERT_NE(table, 0u);
    // Compared again at the end, to show that none of the refused calls touched the DAC.
    const Palette before = read_dac_ports();
    DWORD load = PixPeekDword(table + 4 * 19);
    // Entries past the palette's end.
    EXPECT_EQ(load_palette_8514(table, test_palette(), 200, 57), -1);
    // Entries at a far address that maps nothing.
    uint8_t block[12] = {10, 0, 0, 0, 0, 0, 1, 0, 0x00, 0x00, 0x00, 0x50};
    EXPECT_EQ(PixCallFar(load, block), -1);
    // A block too short to hold the entries' address.
    uint8_t short_block[12] = {6, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
    // A length of 6 covers bytes 2 to 7, which hold the first entry and the count but not the
    // address at bytes 8 to 11.
    EXPECT_EQ(PixCallFar(load, short_block), -1);
    // An entry that holds no function, and addresses that are no entry.
    EXPECT_EQ(PixPeekDword(table + 4 * 20), 0u);
    EXPECT_EQ(PixCallFar(0, block), -1);
    // Four bytes past a function's address is not an entry, so only the exact address can be
    // called.
    EXPECT_EQ(PixCallFar(load + 4, block), -1);
    EXPECT_EQ(read_dac_ports(), before);
}

TEST_F(DisplayEga16, PixelValueSelectsPaletteRegisterWhichSelectsDacEntry) {
    // Register 3 shows DAC entry 40 = (10, 20, 30); register 4 still shows
    // entry 4, the static dark red.
    call(0x10, 0x1000, WORD(40 << 8 | 3));
    // BX is the DAC entry, DH red, CH green and CL blue.
    call(0x10, 0x1010, 40, WORD(20 << 8 | 30), WORD(10 << 8));
    ScreenDC screen;
    BitmapDC pixels(indexed_bitmap(2, 1, {3, 4}));
    ASSERT_TRUE(BitBlt(screen, 0, 0, 2, 1, pixels, 0, 0, SRCCOPY));
    ASSERT_TRUE(PixTest_Screenshot(path("shot.png").c_str()));
    PngPicture pic = read_png(path("shot.png"));
    ASSERT_EQ(pic.width, 640);
    auto rgb = [](int r, int g, int b) {
        return uint32_t(six_to_eight_reference(uint8_t(r))) << 16 |
               uint32_t(six_to_eight_reference(uint8_t(g))) << 8 |
               six_to_eight_reference(uint8_t(b));
    };
    EXPECT_EQ(pic.at(0, 0), rgb(10, 20, 30));
    // Static dark red has a red of 128, which is 32 on six bits and shows as 130 on the screen.
    EXPECT_EQ(pic.at(1, 0), rgb(32, 0, 0));
}

// Every DAC level as the screen shows it, read back from a screenshot.
TEST_F(DisplayVga256, ScreenshotShowsEveryDacLevel) {
    std::vector<uint8_t> indices(64);
    for (int v = 0; v < 64; ++v) {
        // Levels 0 to 63 go into entries 64 to 127, clear of the static colours at both ends of
        // the palette. Each pixel of the strip then shows one grey level.
        indices[v] = static_cast<uint8_t>(64 + v);
        call(0x10, 0x1010, WORD(64 + v), WORD(v << 8 | v), WORD(v << 8));
    }
    ScreenDC screen;
    BitmapDC strip(indexed_bitmap(64, 1, indices));
    ASSERT_TRUE(BitBlt(screen, 100, 200, 64, 1, strip, 0, 0, SRCCOPY));
    // FillRect leaves out the right and bottom edges, so exactly one pixel turns white and its
    // neighbour at (1, 0) stays black.
    RECT white{0, 0, 1, 1};
    FillRect(screen, &white, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));

    ASSERT_TRUE(PixTest_Screenshot(path("shot.png").c_str()));
    PngPicture pic = read_png(path("shot.png"));
    ASSERT_EQ(pic.width, 640);
    ASSERT_EQ(pic.height, 480);
    for (int v = 0; v < 64; ++v) {
        uint32_t level = six_to_eight_reference(uint8_t(v));
        EXPECT_EQ(pic.at(100 + v, 200), level << 16 | level << 8 | level) << "level " << v;
    }
    EXPECT_EQ(pic.at(0, 0), 0xFFFFFFu);
    EXPECT_EQ(pic.at(1, 0), 0x000000u);
}

TEST_F(DisplayVga256, ScreenshotThatCannotBeWrittenFailsAndLeavesNothing) {
    // The directory "missing" does not exist, so the file cannot be created.
    std::string bad = path("missing/shot.png");
    EXPECT_FALSE(PixTest_Screenshot(bad.c_str()));
    EXPECT_FALSE(std::filesystem::exists(bad));
    EXPECT_FALSE(PixTest_Screenshot(""));
}

TEST_F(DisplayVga256, FarMappingsReachTheCallersMemory) {
    uint8_t a[4] = {1, 2, 3, 4};
    uint8_t b[3] = {9, 8, 7};
    DWORD fa = PixMapFar(a, sizeof a);
    DWORD fb = PixMapFar(b, sizeof b);
    ASSERT_NE(fa, 0u);
    ASSERT_NE(fb, 0u);
    // The bytes 1, 2, 3, 4 are read low byte first, which gives 04030201h.
    EXPECT_EQ(PixPeekDword(fa), 0x04030201u);
    EXPECT_EQ(PixPeekByte(fb + 2), 7);
    EXPECT_EQ(PixPeekByte(fb + 3), 0) << "past the mapped block";
    a[0] = 0x55; // the caller's memory itself, not a copy
    EXPECT_EQ(PixPeekByte(fa), 0x55);
    // Removing one mapping makes its address read 0 and leaves the other mapping in place.
    PixUnmapFar(fa);
    EXPECT_EQ(PixPeekByte(fa), 0);
    EXPECT_EQ(PixPeekByte(fb), 9);
    PixUnmapFar(fb);

    // One byte more than the 64K a segment can address.
    std::vector<uint8_t> big(0x10001);
    EXPECT_EQ(PixMapFar(big.data(), DWORD(big.size())), 0u);
    EXPECT_EQ(PixMapFar(a, 0), 0u);
    EXPECT_EQ(PixMapFar(nullptr, 4), 0u);
}

TEST_F(DisplayVga256, BiosDataAreaListsTheSerialPorts) {
    // Set before the first read of the BIOS data area, so that COM1 is there to be listed.
    setenv("PIXORA_COM1", path("com1").c_str(), 1);
    WORD com1 = PixPeekWord(MK_FARADDR(0x40, 0));
    WORD com2 = PixPeekWord(MK_FARADDR(0x40, 2));
    WORD equipment = PixPeekWord(MK_FARADDR(0x40, 0x10));
    EXPECT_EQ(com1, 0x3F8);
    // The test does not set COM2, so either answer is accepted, and the count below follows from
    // what was found.
    EXPECT_TRUE(com2 == 0 || com2 == 0x2F8);
    // Bits 9 to 11 of the equipment word hold the number of serial ports. Interrupt 11h has to
    // return the same word.
    EXPECT_EQ((equipment >> 9) & 7, (com1 != 0) + (com2 != 0));
    EXPECT_EQ(call(0x11, 0).ax, equipment);
    unsetenv("PIXORA_COM1");
}

TEST_F(DisplayVga256, UnknownInterruptsReturnWithCarrySet) {
    EXPECT_EQ(call(0x10, 0x0F00).cflag, 1);
    EXPECT_EQ(call(0x21, 0x3000).cflag, 1);
    EXPECT_EQ(call(0x13, 0).cflag, 1);
    // A function that is emulated returns with carry clear, so the flag tells the two cases apart.
    EXPECT_EQ(call(0x10, 0x1015, 7).cflag, 0);
}

// A setting and the size the display should take from it. For a setting that is refused this is
// the default, 1024 by 768.
struct ScreenSizeCase {
    const char* setting;
    int width, height;
};

class DisplayScreenSize : public TestDir, public ::testing::WithParamInterface<ScreenSizeCase> {};

TEST_P(DisplayScreenSize, TakesSizesWithinTheLimitsOnly) {
    // The setting differs by case, so it is made here, before CreateCompatibleDC first uses the
    // display.
    use_display("vga256", GetParam().setting);
    HDC dc = CreateCompatibleDC(0);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), GetParam().width);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), GetParam().height);
    DeleteDC(dc);
}

// The limits are 640x480 and 2048x1536, both included, and each is tried with a value one outside
// it. A capital X is accepted; a missing height, a third number or a sign sends the whole setting
// back to the default.
INSTANTIATE_TEST_SUITE_P(
    Settings, DisplayScreenSize,
    ::testing::Values(ScreenSizeCase{"640x480", 640, 480}, ScreenSizeCase{"2048X1536", 2048, 1536},
                      ScreenSizeCase{"639x480", 1024, 768}, ScreenSizeCase{"640x479", 1024, 768},
                      ScreenSizeCase{"2049x1536", 1024, 768}, ScreenSizeCase{"800", 1024, 768},
                      ScreenSizeCase{"800x600x8", 1024, 768},
                      ScreenSizeCase{"-800x600", 1024, 768}),
    [](const auto& info) {
        std::string name = info.param.setting;
        // GoogleTest takes only letters, digits and underscores in these names, and they must be
        // unique: "-800x600" becomes "_800x600".
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

class DisplaySettings : public TestDir {};

TEST_F(DisplaySettings, AdapterComesFromWinIniWhenTheEnvironmentIsSilent) {
    // A value left in the environment would hide the one from the file.
    unsetenv("PIXORA_ADAPTER");
    setenv("PIXORA_SCREEN", "640x480", 1);
    WriteBytes(path("WIN.INI"), {'[', 'd', 'i', 's', 'p', 'l', 'a', 'y', ']', '\n', 'a', 'd',
                                 'a', 'p', 't', 'e', 'r', '=', 'E', 'G', 'A', '1',  '6', '\n'});
    HDC dc = CreateCompatibleDC(0);
    // The file says EGA16 in capitals, so its case must not matter. 16 colours tell this adapter
    // from the other two, which report 256.
    EXPECT_EQ(GetDeviceCaps(dc, NUMCOLORS), 16);
    DeleteDC(dc);
}

} // namespace
