/*
 * The driver's dialog templates ("SETUP_SCAN", its six sub-dialogs and
 * "MSGDialog"; the fast build's own variants and "DOFASTCOLOR").
 */
#ifndef SCANR_DIALOGS_H
#define SCANR_DIALOGS_H

#include "pixplat/api.h"

/* The build's resource table; count receives its length. */
const PixResource* scanr_resources(UINT* count);

#endif
