/*
 * pxftool topng: a PNG picture of a rendered or raw PXF file.
 */
#ifndef PXFTOOL_TOPNG_CMD_H
#define PXFTOOL_TOPNG_CMD_H

/* Writes the picture of the PXF file source to the PNG file dest. Returns
 * the exit status: 0 success, 1 failure. */
int topng_command(const char* source, const char* dest);

#endif
