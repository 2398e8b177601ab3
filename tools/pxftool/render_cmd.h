/*
 * pxftool render: a raw scan file rendered as a scan of the chosen mode
 * renders it.
 */
#ifndef PXFTOOL_RENDER_CMD_H
#define PXFTOOL_RENDER_CMD_H

/* argv holds the arguments after "render". Returns the exit status: 0
 * success, 1 failure, 2 wrong usage. */
int render_command(int argc, char** argv);

#endif
