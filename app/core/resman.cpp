/*
 * The application's copy of the resource manager registers the whole
 * registry and has every id's trace flag set.
 */
#include "pixora/resman.h"

const int16_t rm_pid_count = RM_PID_COUNT;
const int16_t rm_valid_pid_default = 1;
