/*
 * The driver's string table, the same in both builds.
 */
#ifndef SCANR_STRINGS_H
#define SCANR_STRINGS_H

#include "pixplat/api.h"

extern const PixStringRes scanr_strings[];
extern const UINT scanr_string_count;

#endif
