// The two pools of the platform, made on first use with the settings of
// the environment.
#pragma once

#include "kernel/memory_pool.h"

namespace pix {

MemoryPool& global_pool();
MemoryPool& local_pool();

} // namespace pix
