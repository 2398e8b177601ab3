/*
 * Is the 8514/A adapter interface present?
 */
#ifndef PIXAPP_RENDER_VID_TST_H
#define PIXAPP_RENDER_VID_TST_H

/* 0 when the interface answers through interrupt 7Fh (its entry table then
 * in AFI_PTR), -1 when not. */
int test_8514(void);

#endif
