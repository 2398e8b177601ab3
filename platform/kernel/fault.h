// A fault switch for tests: armed with n, the nth call from then on fails,
// once. The owner asks it on every call and keeps it under its own lock.
#pragma once

namespace pix {

class FaultSwitch {
  public:
    // 1 makes the next call fail; 0 switches the fault off.
    void arm(unsigned nth) { countdown_ = nth; }
    // Counts one call; true when this is the call that must fail.
    bool fires();
    // Arms the switch from an environment variable holding N; an unset or
    // invalid value leaves it off.
    void arm_from_env(const char* name);

  private:
    unsigned countdown_ = 0;
};

} // namespace pix
