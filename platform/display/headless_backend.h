// The backend without a window: the framebuffer lives in memory only.
#pragma once

#include "display/backend.h"

namespace pix {

class HeadlessBackend final : public Backend {
  public:
    void present(const Adapter&) override {}
    void poll(std::vector<InputEvent>&) override {}
    void wait(int timeout_ms) override;
    const char* name() const override { return "headless"; }
};

} // namespace pix
