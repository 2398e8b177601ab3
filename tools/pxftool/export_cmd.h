/*
 * pxftool export: a rendered PXF file in any format of the Save As list.
 */
#ifndef PXFTOOL_EXPORT_CMD_H
#define PXFTOOL_EXPORT_CMD_H

/* Runs "export SRC DST FORMAT" with the arguments after "export". Returns
 * the exit status: 0 written, 1 failed, 2 wrong usage, 3 refused. */
int export_command(int argc, char** argv);

#endif
