/*
 * The scan control dialog "SCANCONTROL": the scan area in one of four
 * units, the four edges typed in, and the buttons that drive the scanner.
 * Positions are held in 1/50 inch, the scan bed's pixel.
 */
#ifndef PIXAPP_SCNTRL_H
#define PIXAPP_SCNTRL_H

#include <cstdint>

#include "pixplat/api.h"

/* Controls of "SCANCONTROL". */
#define IDD_OPTIONS 500
#define IDD_PRESCAN 501
#define IDD_CANCEL 502
#define IDD_SCAN 503
#define IDD_AREA_BOX 100
#define IDD_SIZE_X 200
#define IDD_TIMES 103
#define IDD_SIZE_Y 201
#define IDD_UNIT_NAME 400
#define IDD_SCANNER_LABEL 110
#define IDD_SCANNER 600
#define IDD_UNITS_BOX 116
#define IDD_INCHES 300
#define IDD_PIXELS 301
#define IDD_CENTIMETERS 302
#define IDD_MILLIMETERS 303
#define IDD_LEFT_BOX 117
#define IDD_TOP_BOX 120
#define IDD_RIGHT_BOX 119
#define IDD_BOTTOM_BOX 118
#define IDD_LEFT 800
#define IDD_TOP 801
#define IDD_RIGHT 802
#define IDD_BOTTOM 803

/* Scan units, byte SCANDATA_UNIT of ScanData. */
#define UNIT_INCHES 0
#define UNIT_PIXELS 1
#define UNIT_CENTIMETERS 2
#define UNIT_MILLIMETERS 3
#define UNIT_COUNT 4

/* "Inches", "Pixels", "Centimeters", "Millimeters". */
extern const char* const scan_unit[UNIT_COUNT];

/* The bed in each unit, computed by the scanning window from the
 * scanner's description when it is created. */
extern double Max_X_Inches, Max_Y_Inches;
extern double Max_X_Centimeters, Max_Y_Centimeters;
extern double Max_X_Milimeters, Max_Y_Milimeters;
extern double Max_X_Pixels, Max_Y_Pixels;

/* Resolutions taken from ScanState when a typed value is checked. */
extern float xdpi, ydpi;

/* 1 while a button or unit action runs: edit notifications are ignored. */
extern int16_t bButtonPushed;
/* The text of that edge box was changed by the user since it was last
 * taken. */
extern int16_t leftUpdate, topUpdate, rightUpdate, bottomUpdate;
/* 1: the next focus loss may take a value; 0 right after one was taken. */
extern int16_t edit_kludge;

/* The unit in use (ScanData's unit byte; anything unknown counts as
 * inches). */
int16_t scan_unit_in_use(void);

/* Writes the size across into control 200 and down into 201. width and
 * height in 1/50 inch, the resolutions as whole dots per inch. */
void SetScanSize(HWND hDlg, int16_t width, int16_t height, int16_t xres, int16_t yres,
                 int16_t unit);
/* Writes the four edges into the boxes 800 to 803. */
void SetOriginExtant(HWND hDlg, int16_t left, int16_t top, int16_t right, int16_t bottom,
                     int16_t xres, int16_t yres, int16_t unit);
/* Shows the area between the two corner points, in either order, in the
 * dialog hDlgModeless with ScanState's resolutions and the current unit. */
void calc_position(POINT a, POINT b);

/* The dialog procedure. */
BOOL ScanCntrlDialog(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

#endif
