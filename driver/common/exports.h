/*
 * What both builds' export tables share: the procedures they both export,
 * the check that the application's call types fit them, and the module
 * record that carries a build's table.
 */
#ifndef SCANR_EXPORTS_H
#define SCANR_EXPORTS_H

#include <type_traits>

#include "common/bw_dlg.h"
#include "common/col_dlg.h"
#include "common/dll.h"
#include "common/gam.h"
#include "common/gray_dlg.h"
#include "common/hard_dlg.h"
#include "common/og_dlg.h"
#include "common/openexit.h"
#include "common/sdv.h"
#include "common/ssetup.h"
#include "common/stf.h"
#include "pixora/sdvproc.h"

/* Each build has its own prescan transfer, with this one signature. */
int16_t SDV_PreScanToFile(int16_t fh, LPCSTR, int16_t, int16_t);

/* The application calls these through its own types: they must agree. */
static_assert(std::is_same_v<decltype(&SDV_OpenScanner), SDV_OpenScannerProc>);
static_assert(std::is_same_v<decltype(&SDV_InitScanner), SDV_InitScannerProc>);
static_assert(std::is_same_v<decltype(&SDV_PreScanToFile), SDV_PreScanToFileProc>);
static_assert(std::is_same_v<decltype(&SDV_ScanToFile), SDV_ScanToFileProc>);
static_assert(std::is_same_v<decltype(&FailScan), FailScanProc>);
static_assert(std::is_same_v<decltype(&MessWndProc), DLGPROC>);
static_assert(std::is_same_v<decltype(&SDV_ScanSetupDialog), DLGPROC>);

/* An export's entry in a table. */
template <typename F> FARPROC export_proc(F* f) {
    return reinterpret_cast<FARPROC>(f);
}

/* The module record of SCANR with the build's export table (names held in
 * capitals, as the library's name table has them; callers may ask in any
 * case). */
template <UINT N> const PixModuleInfo* scanr_module_with(const PixExport (&exports)[N]) {
    static const PixModuleInfo info = [&] {
        PixModuleInfo i = *scanr_module_info();
        i.exports = exports;
        i.export_count = N;
        return i;
    }();
    return &info;
}

#endif
