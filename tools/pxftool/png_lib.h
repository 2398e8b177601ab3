/*
 * The libpng calls of pxftool topng, taken from libpng when a PNG is
 * written rather than linked, so that the other commands (an export above
 * all, which is one short process) do not load libpng and zlib at
 * start-up.
 */
#ifndef PXFTOOL_PNG_LIB_H
#define PXFTOOL_PNG_LIB_H

#include <png.h>

struct PngLib {
    decltype(&::png_create_write_struct) create_write_struct;
    decltype(&::png_create_info_struct) create_info_struct;
    decltype(&::png_destroy_write_struct) destroy_write_struct;
    decltype(&::png_set_longjmp_fn) set_longjmp_fn;
    decltype(&::png_init_io) init_io;
    decltype(&::png_set_IHDR) set_IHDR;
    decltype(&::png_write_info) write_info;
    decltype(&::png_write_row) write_row;
    decltype(&::png_write_end) write_end;
};

/* The calls, or null when libpng cannot be loaded. Loaded once; stays
 * loaded. */
const PngLib* png_lib(void);

#endif
