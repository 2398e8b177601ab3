/*
 * The application's resource table.
 */
#include "res/resources.h"

const PixResource* pixapp_resources(UINT* count) {
    *count = 0;
    return nullptr;
}
