/*
 * The start-up directory kept current: the work files ("image.pxf",
 * "scan.pxf", "prescan.tmp") always lie where the program was started,
 * whatever directory a file dialog went to.
 */
#ifndef PIXAPP_PARANOID_H
#define PIXAPP_PARANOID_H

/* Saves the current drive and directory into saved_drive and saved_dir. */
void GetParanoid(void);
/* Makes the saved drive and directory current again. */
void ParanoiaAttack(void);

#endif
