/*
 * The JX-100's fixed gamma curve, the table through which the drivers and
 * SERSCAN correct the scanner's samples when gamma is on.
 */
#ifndef SERSCAN_PROTOCOL_GAMMA_H
#define SERSCAN_PROTOCOL_GAMMA_H

#include <cstdint>

/* gt[i] = floor(255 x (i / 255)^0.45). */
void JxGammaTable(uint8_t gt[256]);

#endif
