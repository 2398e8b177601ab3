/*
 * The records that the application and the scanner driver share by
 * global-memory handle: ScanState (hScanState, owned by the application),
 * ScanInfo (hSINFO, filled by the driver) and the driver work block (hSD).
 * Little-endian, no padding; every offset is checked at compile time.
 */
#ifndef PIXORA_SCANREC_H
#define PIXORA_SCANREC_H

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "the records are little-endian");

/* Scan modes; the driver uses 4 for the prescan. */
enum : int16_t {
    SCAN_MODE_COLOR = 0,
    SCAN_MODE_GRAY = 1,
    SCAN_MODE_OPTGRAY = 2,
    SCAN_MODE_BW = 3,
    SCAN_MODE_PRESCAN = 4,
};

#pragma pack(push, 1)

struct ScanStateRec {
    int16_t reserved0;
    int16_t reserved1;
    int16_t display;   /* 1: show the scan in the view window; 0: Save As */
    int16_t scan_mode; /* SCAN_MODE_... */
    int16_t reserved2;
    int16_t dither;
    int16_t gamma;
    int16_t reserved_triplet[3];
    int16_t scan_option;
    int16_t threshold;
    int16_t positive;
    int16_t levels; /* colours or gray shades, 2..256 */
    int16_t reserved3;
    float x_resolution; /* dots per inch */
    float y_resolution;
    int16_t reserved4;
    uint16_t width; /* pixels per line */
    uint16_t height; /* lines */
    uint8_t reserved_tail[10];
};

struct ScanInfoRec {
    char device_name[80];
    int16_t info_flags[3];
    float bed_width;  /* inches */
    float x_step;     /* inches */
    float bed_length; /* inches */
    float y_step;
    float bed_origin[2];
    int16_t max_xdpi;
    int16_t min_xdpi;
    int16_t max_ydpi;
    int16_t min_ydpi;
    int16_t capability_table[45];
    uint8_t reserved_a[16];
    int16_t info_option;
    int16_t build_code; /* 1 standard build, 2 fast build */
    uint32_t work_size;
    uint16_t work_handle;
    uint8_t reserved_b[16];
};

struct ScanWorkRec {
    uint8_t bytes[87];
};

#pragma pack(pop)

#define SCAN_STATE_SIZE 54
#define SCAN_INFO_SIZE 250
#define SCAN_WORK_SIZE 87

static_assert(sizeof(ScanStateRec) == SCAN_STATE_SIZE);
static_assert(offsetof(ScanStateRec, reserved0) == 0);
static_assert(offsetof(ScanStateRec, reserved1) == 2);
static_assert(offsetof(ScanStateRec, display) == 4);
static_assert(offsetof(ScanStateRec, scan_mode) == 6);
static_assert(offsetof(ScanStateRec, reserved2) == 8);
static_assert(offsetof(ScanStateRec, dither) == 10);
static_assert(offsetof(ScanStateRec, gamma) == 12);
static_assert(offsetof(ScanStateRec, reserved_triplet) == 14);
static_assert(offsetof(ScanStateRec, scan_option) == 20);
static_assert(offsetof(ScanStateRec, threshold) == 22);
static_assert(offsetof(ScanStateRec, positive) == 24);
static_assert(offsetof(ScanStateRec, levels) == 26);
static_assert(offsetof(ScanStateRec, reserved3) == 28);
static_assert(offsetof(ScanStateRec, x_resolution) == 30);
static_assert(offsetof(ScanStateRec, y_resolution) == 34);
static_assert(offsetof(ScanStateRec, reserved4) == 38);
static_assert(offsetof(ScanStateRec, width) == 40);
static_assert(offsetof(ScanStateRec, height) == 42);
static_assert(offsetof(ScanStateRec, reserved_tail) == 44);

static_assert(sizeof(ScanInfoRec) == SCAN_INFO_SIZE);
static_assert(offsetof(ScanInfoRec, device_name) == 0);
static_assert(offsetof(ScanInfoRec, info_flags) == 80);
static_assert(offsetof(ScanInfoRec, bed_width) == 86);
static_assert(offsetof(ScanInfoRec, x_step) == 90);
static_assert(offsetof(ScanInfoRec, bed_length) == 94);
static_assert(offsetof(ScanInfoRec, y_step) == 98);
static_assert(offsetof(ScanInfoRec, bed_origin) == 102);
static_assert(offsetof(ScanInfoRec, max_xdpi) == 110);
static_assert(offsetof(ScanInfoRec, min_xdpi) == 112);
static_assert(offsetof(ScanInfoRec, max_ydpi) == 114);
static_assert(offsetof(ScanInfoRec, min_ydpi) == 116);
static_assert(offsetof(ScanInfoRec, capability_table) == 118);
static_assert(offsetof(ScanInfoRec, reserved_a) == 208);
static_assert(offsetof(ScanInfoRec, info_option) == 224);
static_assert(offsetof(ScanInfoRec, build_code) == 226);
static_assert(offsetof(ScanInfoRec, work_size) == 228);
static_assert(offsetof(ScanInfoRec, work_handle) == 232);
static_assert(offsetof(ScanInfoRec, reserved_b) == 234);

static_assert(sizeof(ScanWorkRec) == SCAN_WORK_SIZE);

#endif
