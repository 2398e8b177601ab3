/*
 * Passes each program byte to the emulated scanner and joins the bytes of all outputs it causes
 * into one reply.
 */
#include "seed_scanner.h"

#include "chart.h"

namespace fuzz {

namespace {

jx100::Options plain_options() {
    jx100::Options o;
    o.ident = jx100::default_ident();
    return o;
}

} // namespace

SeedScanner::SeedScanner()
    : bed_(jx100::make_chart()), options_(plain_options()), scanner_(bed_, options_, log_) {}

std::vector<uint8_t> SeedScanner::answer(uint8_t byte) {
    std::vector<uint8_t> out;
    jx100::Effects fx = scanner_.receive(byte, jx100::LinkState{});
    while (!fx.out.empty()) {
        bool line = false;
        for (const jx100::Output& o : fx.out) {
            out.insert(out.end(), o.bytes.begin(), o.bytes.end());
            line = line || o.kind == jx100::Output::Kind::Line;
        }
        // Only a round with a Line in it asks line_sent() for what follows; a round without one
        // ends the loop.
        fx = line ? scanner_.line_sent() : jx100::Effects{};
    }
    return out;
}

} // namespace fuzz
