/*
 * Gamma correction of the scanner's samples: the fixed table gt and the
 * two table look-ups that apply it.
 */
#ifndef SCANR_FILTERS_H
#define SCANR_FILTERS_H

#include <cstdint>

#define GAMMA_TABLE_SIZE 256

/* gt[i] = floor(255 x (i / 255)^0.45): 0, 21, 28, 34 ... 186 at 128 ...
 * 255. */
extern const uint8_t gt[GAMMA_TABLE_SIZE];

#pragma pack(push, 1)
/* What L_GammaL is given: the number of bytes to map and the table. */
struct GammaRec {
    uint16_t count;
    uint8_t table[GAMMA_TABLE_SIZE];
};
/* What T_GammaT is given: a byte count (three per pixel) and one table for
 * each byte of a triple. */
struct GammaRec3 {
    uint16_t count;
    uint8_t table[3][GAMMA_TABLE_SIZE];
};
#pragma pack(pop)
static_assert(sizeof(GammaRec) == 258);
static_assert(sizeof(GammaRec3) == 770);

/* out[i] = rec->table[in[i]] for i below rec->count. Returns out. */
uint8_t* L_GammaL(uint8_t* out, const uint8_t* in, const GammaRec* rec);

/* Maps each of the rec->count / 3 triples of in through the first, second
 * and third table into out. Returns out. */
uint8_t* T_GammaT(uint8_t* out, const uint8_t* in, const GammaRec3* rec);

#endif
