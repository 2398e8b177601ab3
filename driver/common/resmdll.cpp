/*
 * The driver's copy of the resource manager: the fast build registers only
 * the first 26 registry entries (up to "ScanSetupDialog "); no id's trace
 * flag is set.
 */
#include "pixora/resman.h"

#if SDV_FAST_BUILD
const int16_t rm_pid_count = 26;
#else
const int16_t rm_pid_count = RM_PID_COUNT;
#endif
const int16_t rm_valid_pid_default = 0;
