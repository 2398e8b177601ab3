/*
 * PIXAPP's string table: the numbered message texts and the Save As
 * format list.
 */
#ifndef PIXAPP_STRINGS_H
#define PIXAPP_STRINGS_H

#include "pixplat/api.h"

extern const PixStringRes pixapp_strings[];
extern const UINT pixapp_string_count;

#endif
