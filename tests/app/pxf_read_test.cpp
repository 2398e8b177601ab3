// Reading a PXF header: only the magic decides, as a NUL-terminated
// string; a file too short for the two records is refused quietly.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "image/pxf.h"
#include "pxf_layout.h"
#include "pxf_testing.h"

namespace {

using pxf_layout::Bytes;

// Writes small header files, reads them with ReadPXfHdr and checks the result, the global records
// and the message boxes. Each case starts from a valid block of 192 bytes, a 64-byte header and a
// 128-byte descriptor, which is then altered or cut. A good file must fill FileSpecHdr and
// ImgDescTable with its exact bytes, while a refused one must leave ImgDescTable as it was.
Bytes ValidHeaderBlock() {
    using namespace pxf_layout;
    return Concat({FileHeader(), Descriptor(Rendered(1, 640, 480, 64))});
}

struct ReadCase {
    const char* name;
    Bytes file;
    int result;
    // A result of 0 with no message is the quiet refusal of a short file; a wrong magic gives 0
    // with the box.
    bool message; // "Not a PXf image file"
};

std::vector<ReadCase> ReadCases() {
    std::vector<ReadCase> cases;
    cases.push_back({"Valid", ValidHeaderBlock(), 1, false});

    Bytes lower = ValidHeaderBlock();
    std::memcpy(lower.data(), "pxf", 3);
    cases.push_back({"LowerCaseMagic", lower, 0, true});

    Bytes blank = ValidHeaderBlock();
    // Four bytes, so the blank replaces the NUL at offset 3 and the string no longer ends after
    // "PXF".
    std::memcpy(blank.data(), "PXF ", 4);
    cases.push_back({"BlankBeforeNul", blank, 0, true});

    // Whatever follows the NUL, and any value of the other header fields.
    Bytes tail = ValidHeaderBlock();
    tail[4] = 'x';
    tail[5] = 'y';
    pxf_layout::put16(tail, 6, 0x1234);
    // Together with the three lines above this changes all bytes from 4 to 63 and leaves the magic
    // and its NUL alone.
    for (size_t i = 8; i < 64; ++i)
        tail[i] = static_cast<uint8_t>(i * 13);
    cases.push_back({"AnythingAfterNul", tail, 1, false});

    const Bytes full = ValidHeaderBlock();
    // Each of these is one byte short of a record's end, at 192 and at 64.
    cases.push_back({"ShortDescriptor", Bytes(full.begin(), full.begin() + 191), 0, false});
    cases.push_back({"ShortHeader", Bytes(full.begin(), full.begin() + 63), 0, false});
    cases.push_back({"Empty", Bytes(), 0, false});
    return cases;
}

class PxfRead : public AppTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(PxfRead, ChecksOnlyTheMagic) {
    const ReadCase& c = GetParam();
    WriteBytes(path("in.pxf"), c.file);
    // A known pattern, so that even a partly overwritten descriptor differs from the copy taken
    // next.
    std::memset(&ImgDescTable, 0x5A, sizeof ImgDescTable);
    const Bytes before(reinterpret_cast<uint8_t*>(&ImgDescTable),
                       reinterpret_cast<uint8_t*>(&ImgDescTable) + 128);

    const HFILE fh = _lopen("in.pxf", READ);
    ASSERT_NE(fh, HFILE_ERROR);
    EXPECT_EQ(ReadPXfHdr(0, fh), c.result);
    _lclose(fh);

    const Bytes hdr(reinterpret_cast<uint8_t*>(&FileSpecHdr),
                    reinterpret_cast<uint8_t*>(&FileSpecHdr) + 64);
    const Bytes desc(reinterpret_cast<uint8_t*>(&ImgDescTable),
                     reinterpret_cast<uint8_t*>(&ImgDescTable) + 128);
    if (c.result == 1) {
        EXPECT_EQ(hdr, Bytes(c.file.begin(), c.file.begin() + 64));
        EXPECT_EQ(desc, Bytes(c.file.begin() + 64, c.file.begin() + 192));
    } else {
        // In ShortDescriptor 127 of the 128 bytes are there to be read, and still none of them may
        // reach the global record.
        EXPECT_EQ(desc, before) << "a refused file changes nothing";
    }
    std::vector<std::string> expected;
    if (c.message)
        expected.push_back(InfoBoxLine(" Message ", "Not a PXf image file"));
    // Compares the whole transcript, so an unexpected box fails the quiet cases too.
    EXPECT_EQ(PixTest_Transcript(), expected);
}

INSTANTIATE_TEST_SUITE_P(, PxfRead, ::testing::ValuesIn(ReadCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
