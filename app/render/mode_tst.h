/*
 * Is the VGA's graphics controller in a 256-colour mode?
 */
#ifndef PIXAPP_RENDER_MODE_TST_H
#define PIXAPP_RENDER_MODE_TST_H

/* 1 when the graphics mode register has its 256-colour bit set, else 0. */
int TEST_256COLOR(void);

#endif
