/* Everything the application and the drivers call of the platform. */
#ifndef PIXPLAT_API_H
#define PIXPLAT_API_H

#include "pixplat/comm.h"
#include "pixplat/kernel.h"
#include "pixplat/types.h"
#include "pixplat/user.h"
#include "pixplat/display.h"
#include "pixplat/gdi.h"
#include "pixplat/window.h"
#include "pixplat/controls.h"
#include "pixplat/dialog.h"
#include "pixplat/menu.h"

#endif
