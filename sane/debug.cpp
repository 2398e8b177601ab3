#include "debug.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

int debug_level = 0;

} // namespace

void DebugInit() {
    const char* text = std::getenv("SANE_DEBUG_PIXORA");
    debug_level = text != nullptr ? std::atoi(text) : 0;
}

void Dbg(int level, const char* fmt, ...) {
    if (level > debug_level)
        return;
    // One write per message, so that lines of several threads or
    // programs do not mix.
    char line[512];
    va_list ap;
    va_start(ap, fmt);
    const int n = std::vsnprintf(line, sizeof line, fmt, ap);
    va_end(ap);
    if (n < 0)
        return;
    std::fprintf(stderr, "[pixora] %s\n", line);
}
