/*
 * The ruler bitmaps of the scanning window, resources of type "RULE":
 * "INXSCALE", "CMXSCALE", "MMXSCALE" (276 x 18, along the top of the bed)
 * and "INYSCALE", "CMYSCALE", "MMYSCALE" (18 x 426, down its left side),
 * drawn at 25 pixels per inch from the bed's corner.
 *
 * Byte form of a "RULE" resource (16-bit words little-endian):
 *    0  WORD  type, 0x8002
 *    2  WORD  0
 *    4  WORD  width in pixels
 *    6  WORD  height in pixels
 *    8  WORD  bytes per row (the width: one byte per pixel)
 *   10  BYTE  planes, 1
 *   11  BYTE  bits per pixel, 8
 *   12  4 zero bytes
 *   16  the rows from the top, one byte per pixel: 0 black, 255 white
 * The resource's size is 16 + bytes per row x height.
 */
#ifndef PIXAPP_RES_RULE_H
#define PIXAPP_RES_RULE_H

#include <array>

#include "pixplat/api.h"

#define RULE_HDR_SIZE 16
#define RULE_TYPE 0x8002
#define RULE_BLACK 0
#define RULE_WHITE 255
#define RULE_PIXELS_PER_INCH 25

#define RULE_X_WIDTH 276
#define RULE_X_HEIGHT 18
#define RULE_Y_WIDTH 18
#define RULE_Y_HEIGHT 426

/* A ruler's resource bytes. */
template <int Width, int Height>
using RuleBitmap = std::array<BYTE, RULE_HDR_SIZE + Width * Height>;
using RuleX = RuleBitmap<RULE_X_WIDTH, RULE_X_HEIGHT>;
using RuleY = RuleBitmap<RULE_Y_WIDTH, RULE_Y_HEIGHT>;

/* The six rulers, drawn when the program is compiled. */
extern const RuleX inx_scale;
extern const RuleX cmx_scale;
extern const RuleX mmx_scale;
extern const RuleY iny_scale;
extern const RuleY cmy_scale;
extern const RuleY mmy_scale;

#endif
