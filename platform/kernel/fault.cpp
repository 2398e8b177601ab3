/*
 * Counts calls down to the one that must fail.
 */
#include "kernel/fault.h"

#include <limits>

#include "kernel/env.h"

namespace pix {

// Armed with 3, the countdown goes 2, 1, 0 and the third call returns true; at 0 it stays off.
bool FaultSwitch::fires() {
    if (countdown_ == 0)
        return false;
    return --countdown_ == 0;
}

void FaultSwitch::arm_from_env(const char* name) {
    auto n = env_number(name);
    if (n && *n <= std::numeric_limits<unsigned>::max())
        arm(static_cast<unsigned>(*n));
}

} // namespace pix
