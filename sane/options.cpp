/*
 * Holds the option table a frontend sees and turns its values into the settings of a scan. The
 * constructor fills descriptors and defaults; control() does the checks common to the options and
 * passes a change on to set(), which validates it against the descriptor and stores it. The mode
 * also drives update_activity(), which switches other options on or off in the same descriptors
 * that control() consults. Edges are stored in millimetres but rounded to scanner steps, so
 * settings() gets whole steps back from them.
 */
#include "options.h"

#include <cmath>
#include <cstring>

#include <sane/saneopts.h>

namespace {

// value_[OPT_MODE] holds an index into this list and into kModeKinds, so both must keep the same
// order, and kModeCount their length without the closing null. A new name longer than 7 characters
// needs a larger kModeSize too.
const SANE_String_Const kModes[] = {SANE_VALUE_SCAN_MODE_COLOR, SANE_VALUE_SCAN_MODE_GRAY,
                                    SANE_VALUE_SCAN_MODE_LINEART, nullptr};
const ScanKind kModeKinds[] = {ScanKind::Color, ScanKind::Gray, ScanKind::Lineart};
const int kModeCount = 3;
// Room for the longest mode name and its NUL.
const SANE_Int kModeSize = 8;

// Word lists: the count, then the values.
const SANE_Word kResolutions[] = {3, 50, 100, 200};
const SANE_Word kLineSpeeds[] = {2, 9600, 57600};

// One scanner step in millimetres.
constexpr double kStepMm = 25.4 / kStepsPerInch;

// The upper ends are 100 and 160 steps, 101.6 and 162.56 mm. They are computed just as MmOf does
// it, so an edge set to its maximum is stored unchanged and not reported as inexact.
const SANE_Range kXRange = {0, SANE_FIX(kBedSteps[0] * kStepMm), SANE_FIX(kStepMm)};
const SANE_Range kYRange = {0, SANE_FIX(kBedSteps[1] * kStepMm), SANE_FIX(kStepMm)};
const SANE_Range kThresholdRange = {0, 255, 1};

// The four edges of the scan area.
struct Edge {
    int option;
    SANE_String_Const name, title, desc;
    const SANE_Range* range;
};
const Edge kEdges[] = {
    {OPT_TL_X, SANE_NAME_SCAN_TL_X, SANE_TITLE_SCAN_TL_X, SANE_DESC_SCAN_TL_X, &kXRange},
    {OPT_TL_Y, SANE_NAME_SCAN_TL_Y, SANE_TITLE_SCAN_TL_Y, SANE_DESC_SCAN_TL_Y, &kYRange},
    {OPT_BR_X, SANE_NAME_SCAN_BR_X, SANE_TITLE_SCAN_BR_X, SANE_DESC_SCAN_BR_X, &kXRange},
    {OPT_BR_Y, SANE_NAME_SCAN_BR_Y, SANE_TITLE_SCAN_BR_Y, SANE_DESC_SCAN_BR_Y, &kYRange},
};

const SANE_Int kSettable = SANE_CAP_SOFT_SELECT | SANE_CAP_SOFT_DETECT;

SANE_Option_Descriptor Group(SANE_String_Const title) {
    SANE_Option_Descriptor d{};
    d.name = "";
    d.title = title;
    d.desc = "";
    d.type = SANE_TYPE_GROUP;
    d.cap = 0;
    return d;
}

// Gives the common case: one word, settable, no constraint. The constructor overrides what differs
// after the call, as for the mode's size and the read-only option count.
SANE_Option_Descriptor Option(SANE_String_Const name, SANE_String_Const title,
                              SANE_String_Const desc, SANE_Value_Type type, SANE_Unit unit) {
    SANE_Option_Descriptor d{};
    d.name = name;
    d.title = title;
    d.desc = desc;
    d.type = type;
    d.unit = unit;
    d.size = sizeof(SANE_Word);
    d.cap = kSettable;
    d.constraint_type = SANE_CONSTRAINT_NONE;
    return d;
}

// The constraint is a union that is read according to constraint_type, so the type and the pointer
// are set together. Only the pointer is kept; the range must outlive the descriptor, as the
// constants above do.
SANE_Option_Descriptor Ranged(SANE_Option_Descriptor d, const SANE_Range* range) {
    d.constraint_type = SANE_CONSTRAINT_RANGE;
    d.constraint.range = range;
    return d;
}

SANE_Option_Descriptor Listed(SANE_Option_Descriptor d, const SANE_Word* list) {
    d.constraint_type = SANE_CONSTRAINT_WORD_LIST;
    d.constraint.word_list = list;
    return d;
}

// Starts at 1 because entry 0 is the count: 3 is no valid resolution although kResolutions begins
// with it.
bool InList(const SANE_Word* list, SANE_Word v) {
    for (SANE_Word i = 1; i <= list[0]; ++i)
        if (list[i] == v)
            return true;
    return false;
}

// The scanner's step nearest to a length in millimetres, held to the bed.
int StepOf(SANE_Fixed mm, int bed_steps) {
    // 50 mm / 1.016 is 49.2, so step 49; 200 mm gives 197, which is held to 100 on the short side.
    const long steps = std::lround(SANE_UNFIX(mm) / kStepMm);
    return steps < 0 ? 0 : steps > bed_steps ? bed_steps : static_cast<int>(steps);
}

// SANE_FIX cuts off the fraction beyond 1/65536 mm. That is far less than half a step, so
// StepOf(MmOf(n)) gives n again for steps on the bed; settings() relies on this.
SANE_Fixed MmOf(int steps) {
    return SANE_FIX(steps * kStepMm);
}

bool IsEdge(int option) {
    return option == OPT_TL_X || option == OPT_TL_Y || option == OPT_BR_X || option == OPT_BR_Y;
}

int BedSteps(int option) {
    return option == OPT_TL_X || option == OPT_BR_X ? kBedSteps[0] : kBedSteps[1];
}

} // namespace

ScanOptions::ScanOptions(int baud) {
    desc_[OPT_NUM_OPTS] = Option(SANE_NAME_NUM_OPTIONS, SANE_TITLE_NUM_OPTIONS,
                                 SANE_DESC_NUM_OPTIONS, SANE_TYPE_INT, SANE_UNIT_NONE);
    desc_[OPT_NUM_OPTS].cap = SANE_CAP_SOFT_DETECT;

    desc_[OPT_STANDARD_GROUP] = Group(SANE_TITLE_STANDARD);
    desc_[OPT_MODE] = Option(SANE_NAME_SCAN_MODE, SANE_TITLE_SCAN_MODE, SANE_DESC_SCAN_MODE,
                             SANE_TYPE_STRING, SANE_UNIT_NONE);
    desc_[OPT_MODE].size = kModeSize;
    desc_[OPT_MODE].constraint_type = SANE_CONSTRAINT_STRING_LIST;
    desc_[OPT_MODE].constraint.string_list = kModes;
    desc_[OPT_RESOLUTION] = Listed(Option(SANE_NAME_SCAN_RESOLUTION, SANE_TITLE_SCAN_RESOLUTION,
                                          SANE_DESC_SCAN_RESOLUTION, SANE_TYPE_INT, SANE_UNIT_DPI),
                                   kResolutions);
    desc_[OPT_PREVIEW] = Option(SANE_NAME_PREVIEW, SANE_TITLE_PREVIEW, SANE_DESC_PREVIEW,
                                SANE_TYPE_BOOL, SANE_UNIT_NONE);

    desc_[OPT_GEOMETRY_GROUP] = Group(SANE_TITLE_GEOMETRY);
    for (const Edge& e : kEdges)
        desc_[e.option] =
            Ranged(Option(e.name, e.title, e.desc, SANE_TYPE_FIXED, SANE_UNIT_MM), e.range);

    desc_[OPT_ENHANCEMENT_GROUP] = Group(SANE_TITLE_ENHANCEMENT);
    desc_[OPT_THRESHOLD] = Ranged(Option(SANE_NAME_THRESHOLD, SANE_TITLE_THRESHOLD,
                                         SANE_DESC_THRESHOLD, SANE_TYPE_INT, SANE_UNIT_NONE),
                                  &kThresholdRange);
    desc_[OPT_NEGATIVE] = Option(SANE_NAME_NEGATIVE, SANE_TITLE_NEGATIVE, SANE_DESC_NEGATIVE,
                                 SANE_TYPE_BOOL, SANE_UNIT_NONE);
    desc_[OPT_GAMMA] =
        Option("gamma-correction", SANE_I18N("Gamma correction"),
               SANE_I18N("Corrects the samples through the scanner's fixed gamma curve "
                         "(exponent 0.45), as the scanner's drivers do."),
               SANE_TYPE_BOOL, SANE_UNIT_NONE);

    desc_[OPT_ADVANCED_GROUP] = Group(SANE_TITLE_ADVANCED);
    desc_[OPT_LINE_SPEED] =
        Listed(Option("line-speed", SANE_I18N("Line speed"),
                      SANE_I18N("Baud rate of the serial line during the transfer. The set-up "
                                "always runs at 9600 baud."),
                      SANE_TYPE_INT, SANE_UNIT_NONE),
               kLineSpeeds);
    desc_[OPT_LINE_SPEED].cap |= SANE_CAP_ADVANCED;

    // Group entries have no value of their own and stay zero.
    std::memset(value_, 0, sizeof value_);
    value_[OPT_NUM_OPTS] = NUM_OPTIONS;
    value_[OPT_MODE] = 0;
    value_[OPT_RESOLUTION] = 100;
    value_[OPT_PREVIEW] = SANE_FALSE;
    value_[OPT_TL_X] = 0;
    value_[OPT_TL_Y] = 0;
    value_[OPT_BR_X] = kXRange.max;
    value_[OPT_BR_Y] = kYRange.max;
    value_[OPT_THRESHOLD] = 128;
    value_[OPT_NEGATIVE] = SANE_FALSE;
    value_[OPT_GAMMA] = SANE_TRUE;
    value_[OPT_LINE_SPEED] = InList(kLineSpeeds, baud) ? baud : 57600;
    // Comes last: it reads the mode's value and changes capability bits that the Option() calls
    // above would overwrite.
    update_activity();
}

const SANE_Option_Descriptor* ScanOptions::descriptor(int option) const {
    if (option < 0 || option >= NUM_OPTIONS)
        return nullptr;
    // Points into this object, so a change of the activity bits shows through a pointer handed out
    // earlier, and the pointer is good only as long as the object.
    return &desc_[option];
}

// The threshold and the polarity belong to Lineart, the gamma curve to
// the modes with samples.
void ScanOptions::update_activity() {
    // The mode's value indexes the array unchecked; it is in range because only the constructor
    // and set() write it, and set() stores just an index it has found.
    const bool lineart = kModeKinds[value_[OPT_MODE]] == ScanKind::Lineart;
    const auto activate = [this](int option, bool on) {
        if (on)
            desc_[option].cap &= ~SANE_CAP_INACTIVE;
        else
            desc_[option].cap |= SANE_CAP_INACTIVE;
    };
    activate(OPT_THRESHOLD, lineart);
    activate(OPT_NEGATIVE, lineart);
    activate(OPT_GAMMA, !lineart);
}

SANE_Status ScanOptions::control(int option, SANE_Action action, void* value, SANE_Int* info) {
    // Cleared before the checks, so that a refused call reports no change.
    if (info != nullptr)
        *info = 0;
    if (option < 0 || option >= NUM_OPTIONS || value == nullptr)
        return SANE_STATUS_INVAL;
    const SANE_Option_Descriptor& d = desc_[option];
    if (d.type == SANE_TYPE_GROUP)
        return SANE_STATUS_INVAL;
    switch (action) {
    case SANE_ACTION_GET_VALUE:
        // The mode is stored as an index but handed out as its name; the caller's buffer needs
        // kModeSize bytes, the size its descriptor states.
        if (option == OPT_MODE)
            std::strcpy(static_cast<char*>(value), kModes[value_[OPT_MODE]]);
        else
            *static_cast<SANE_Word*>(value) = value_[option];
        return SANE_STATUS_GOOD;
    case SANE_ACTION_SET_VALUE:
        // Refuses the option count, which lacks the select bit, and whatever the mode has made
        // inactive, such as the threshold in Color. An inactive option keeps its value for when it
        // applies again.
        if (!SANE_OPTION_IS_SETTABLE(d.cap) || !SANE_OPTION_IS_ACTIVE(d.cap))
            return SANE_STATUS_INVAL;
        return set(option, value, info);
    case SANE_ACTION_SET_AUTO:
        return SANE_STATUS_INVAL;
    }
    return SANE_STATUS_INVAL;
}

SANE_Status ScanOptions::set(int option, void* value, SANE_Int* info) {
    SANE_Int changed = 0;
    if (option == OPT_MODE) {
        const char* text = static_cast<const char*>(value);
        int index = -1;
        // With 8 bytes compared, the NUL of even the longest name takes part, so the match is
        // exact: "Gray" fits, "Gra" and "Grayscale" do not.
        for (int i = 0; i < kModeCount; ++i)
            if (std::strncmp(text, kModes[i], kModeSize) == 0)
                index = i;
        if (index < 0)
            return SANE_STATUS_INVAL;
        value_[OPT_MODE] = index;
        update_activity();
        // The options are to be reloaded because update_activity() may just have changed their
        // capability bits.
        changed = SANE_INFO_RELOAD_OPTIONS | SANE_INFO_RELOAD_PARAMS;
    } else {
        SANE_Word v = *static_cast<const SANE_Word*>(value);
        const SANE_Option_Descriptor& d = desc_[option];
        if (d.type == SANE_TYPE_BOOL && v != SANE_FALSE && v != SANE_TRUE)
            return SANE_STATUS_INVAL;
        if (d.constraint_type == SANE_CONSTRAINT_WORD_LIST && !InList(d.constraint.word_list, v))
            return SANE_STATUS_INVAL;
        if (IsEdge(option)) {
            // Whole steps of the scanner; the frontend learns the value
            // it got.
            const SANE_Fixed stepped = MmOf(StepOf(v, BedSteps(option)));
            // For 50 mm the stored value is step 49, about 49.78 mm, and the flag tells the
            // frontend to read it back. Edges beyond the bed are moved to its border this way, not
            // refused as a threshold of 300 is.
            if (stepped != v)
                changed |= SANE_INFO_INEXACT;
            v = stepped;
        } else if (d.constraint_type == SANE_CONSTRAINT_RANGE &&
                   (v < d.constraint.range->min || v > d.constraint.range->max)) {
            return SANE_STATUS_INVAL;
        }
        value_[option] = v;
        // These three alter the samples, not the format or size that ParametersOf reports.
        if (option != OPT_THRESHOLD && option != OPT_NEGATIVE && option != OPT_GAMMA)
            changed |= SANE_INFO_RELOAD_PARAMS;
    }
    if (info != nullptr)
        *info = changed;
    return SANE_STATUS_GOOD;
}

ScanSettings ScanOptions::settings() const {
    ScanSettings s;
    Frame& f = s.frame;
    f.kind = kModeKinds[value_[OPT_MODE]];
    // A preview is what the scanner does fastest: 50 dpi.
    f.dpi = value_[OPT_PREVIEW] ? 50 : value_[OPT_RESOLUTION];
    const int x0 = StepOf(value_[OPT_TL_X], kBedSteps[0]);
    const int y0 = StepOf(value_[OPT_TL_Y], kBedSteps[1]);
    f.left = x0;
    f.top = y0;
    // Nothing orders opposite edges when they are set, so the difference can be zero or negative:
    // left 50 and right 30 give -20. Frame::empty() covers that case.
    f.width = StepOf(value_[OPT_BR_X], kBedSteps[0]) - x0;
    f.height = StepOf(value_[OPT_BR_Y], kBedSteps[1]) - y0;
    s.gamma = value_[OPT_GAMMA] != SANE_FALSE;
    s.negative = value_[OPT_NEGATIVE] != SANE_FALSE;
    s.threshold = value_[OPT_THRESHOLD];
    s.baud = value_[OPT_LINE_SPEED];
    return s;
}
