/*
 * The application's resources, one small file each, collected into the
 * resource table by resources.cpp.
 */
#ifndef PIXAPP_RES_RES_DATA_H
#define PIXAPP_RES_RES_DATA_H

#include "pixplat/api.h"

/* Menu "Pixora": the main window's File menu (menu.cpp). */
extern const PixMenuTemplate pixora_menu;

/* Dialog "ABOUTBOX" (about_dlg.cpp). */
extern const PixDlgTemplate about_dlg;

/* Dialog "SCANCONTROL", the scan control dialog (scan_dlg.cpp). */
extern const PixDlgTemplate scan_dlg;

/* Dialogs "OPEN" and "SAVEAS" (file_dlgs.cpp). */
extern const PixDlgTemplate open_dlg;
extern const PixDlgTemplate saveas_dlg;

/* Icon "pxricon", cursor "pxrcursor" and the background bitmap
 * "pxrBrush", drawn as text (icon.cpp, cursor.cpp, brush.cpp). */
extern const PixPicture pxricon;
extern const PixPicture pxrcursor;
extern const PixPicture pxrbrush;

#endif
