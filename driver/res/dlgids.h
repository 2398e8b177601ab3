/*
 * Control ids of the driver's dialogs, shared by the templates and the
 * dialog procedures.
 */
#ifndef SCANR_DLGIDS_H
#define SCANR_DLGIDS_H

/* Statics that nothing refers to. */
#define IDC_STATIC 0xFFFF

/* "SETUP_SCAN" */
#define IDS_SETUP_OK 100
#define IDS_SETUP_CANCEL 101
#define IDS_RES_GROUP 102
#define IDS_MODE_GROUP 115
#define IDS_SET_SERIAL 121
#define IDS_DRIVER_NAME 122
#define IDS_ROM_GROUP 123
#define IDS_ROM_VERSION 124
#define IDS_SET_GAMMA 126
#define IDS_STATUS_GROUP 131
#define IDS_MODE_COLOR 133
#define IDS_MODE_OPTGRAY 134
#define IDS_MODE_GRAY 135
#define IDS_MODE_BW 136
#define IDS_DISPLAY 144
#define IDS_RES_50 200
#define IDS_RES_100 201
#define IDS_RES_200 202
#define IDS_STAT_FIRST 500 /* 500..506: mode, levels, dither, gamma, speed, port, threshold */
#define IDS_STAT_LINES 7

/* "COLORPARAMS", "GRAYPARAMS", "OGRAYPARAMS", "BWPARAMS" */
#define IDP_DITHER 100 /* colour: "Dither On" */
#define IDP_GROUP 101  /* colour and gray: "Number Colors" / "Gray Shades" */
#define IDP_CANCEL 104
#define IDP_CHECK 105    /* gray: "Dither To B/W"; black and white: "Positive On" */
#define IDP_BW_GROUP 106 /* "Threshold" */
#define IDP_EDIT 400
#define IDP_SCROLL 600
#define IDP_OK 900

/* "SERIALPARAMS" */
#define IDH_OK 101
#define IDH_CANCEL 102
#define IDH_PORT_GROUP 104
#define IDH_COM1 300
#define IDH_COM2 301
/* The fast build's speed choice beside the port. */
#define IDH_BAUD_GROUP 100
#define IDH_BAUD_9600 200
#define IDH_BAUD_57K 201

/* "GAMMAPARAMS" */
#define IDG_OK 106
#define IDG_CANCEL 107
#define IDG_GROUP 117
#define IDG_OFF 300
#define IDG_ON 301

/* "DOFASTCOLOR": the command that ends the wait for the scanning program. */
#define IDF_DONE 100

#endif
