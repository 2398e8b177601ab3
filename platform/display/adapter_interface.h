// The 8514/A Adapter Interface: the adapter's own routines, reached far
// through an entry table whose address interrupt 7Fh (AX = 0105h) gives.
// The 8514/A shows the framebuffer through its palette; here that palette
// is the adapter's one DAC, so a load through the interface changes the
// picture and a save reads back what the port-level calls would read.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pix {

constexpr uint16_t kAiTableSegment = 0xC600;
constexpr int kAiEntries = 64;
constexpr int kAiLoadPalette = 19;
constexpr int kAiSavePalette = 57;
// Where the interrupt 7Fh vector points on the 8514 adapter.
constexpr uint32_t kAiVector = 0xC7000000;

// Whether the adapter has the interface (the 8514 adapter only).
bool ai_present();
// The far address of function n from the entry table, 0 for an entry that
// holds no function.
uint32_t ai_entry(int n);
// Bytes of the entry table at offset..offset+n-1 (zeros past its end, all
// zeros when the interface is absent).
void ai_table_bytes(uint32_t offset, uint8_t* out, size_t n);

} // namespace pix
