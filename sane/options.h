// The backend's options: one table of descriptors and the values behind
// them, the rule that says which options apply to the mode, and the
// frame and settings of a scan as the values give them.
#pragma once

#include <sane/sane.h>

#include "frame.h"

enum OptionIndex {
    OPT_NUM_OPTS,
    OPT_STANDARD_GROUP,
    OPT_MODE,
    OPT_RESOLUTION,
    OPT_PREVIEW,
    OPT_GEOMETRY_GROUP,
    OPT_TL_X,
    OPT_TL_Y,
    OPT_BR_X,
    OPT_BR_Y,
    OPT_ENHANCEMENT_GROUP,
    OPT_THRESHOLD,
    OPT_NEGATIVE,
    OPT_GAMMA,
    OPT_ADVANCED_GROUP,
    OPT_LINE_SPEED,
    NUM_OPTIONS
};

// What a scan is asked to do, as the options say.
struct ScanSettings {
    Frame frame;
    bool gamma = true;
    bool negative = false;
    int threshold = 128;
    int baud = 57600;
};

class ScanOptions {
  public:
    explicit ScanOptions(int baud);

    const SANE_Option_Descriptor* descriptor(int option) const;
    SANE_Status control(int option, SANE_Action action, void* value, SANE_Int* info);
    ScanSettings settings() const;

  private:
    SANE_Status set(int option, void* value, SANE_Int* info);
    void update_activity();

    SANE_Option_Descriptor desc_[NUM_OPTIONS];
    SANE_Word value_[NUM_OPTIONS]; // the mode as its index in the list
};
