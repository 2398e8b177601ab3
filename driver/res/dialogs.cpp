/*
 * The driver's dialog templates.
 */
#include "res/dialogs.h"

const PixResource* scanr_resources(UINT* count) {
    *count = 0;
    return nullptr;
}
