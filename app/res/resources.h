/*
 * The application's resources beside its string table: the menu, the
 * dialog templates, the icon, the cursor, the brush bitmap and the ruler
 * bitmaps.
 */
#ifndef PIXAPP_RES_RESOURCES_H
#define PIXAPP_RES_RESOURCES_H

#include "pixplat/api.h"

/* The resource table; count receives its length. */
const PixResource* pixapp_resources(UINT* count);

#endif
