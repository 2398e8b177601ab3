/*
 * The standard build's module record: SCANR with its exports. The names
 * are held in capitals, as the library's name table has them; callers may
 * ask in any case.
 */
#include "common/sdv.h"
#include <type_traits>

#include "common/bw_dlg.h"
#include "common/col_dlg.h"
#include "common/dll.h"
#include "common/gam.h"
#include "common/gray_dlg.h"
#include "common/hard_dlg.h"
#include "common/og_dlg.h"
#include "common/openexit.h"
#include "common/ssetup.h"
#include "common/stf.h"
#include "pixora/sdvproc.h"
#include "standard/ptf.h"
#include "standard/scan.h"

/* The application calls these through its own types: they must agree. */
static_assert(std::is_same_v<decltype(&SDV_OpenScanner), SDV_OpenScannerProc>);
static_assert(std::is_same_v<decltype(&SDV_InitScanner), SDV_InitScannerProc>);
static_assert(std::is_same_v<decltype(&SDV_PreScanToFile), SDV_PreScanToFileProc>);
static_assert(std::is_same_v<decltype(&SDV_ScanToFile), SDV_ScanToFileProc>);
static_assert(std::is_same_v<decltype(&FailScan), FailScanProc>);
static_assert(std::is_same_v<decltype(&MessWndProc), DLGPROC>);
static_assert(std::is_same_v<decltype(&SDV_ScanSetupDialog), DLGPROC>);

namespace {

template <typename F> FARPROC proc(F* f) {
    return reinterpret_cast<FARPROC>(f);
}

/* In the order of the library's ordinals, which are given for reference;
 * nothing looks an export up by its ordinal. */
const PixExport scanr_exports[] = {
    {"SETUPGRAYDIALOG", proc(&SetupGrayDialog)},         /* 1 */
    {"SETUPBWDIALOG", proc(&SetupBWDialog)},             /* 2 */
    {"SDV_SCANSETUPDIALOG", proc(&SDV_ScanSetupDialog)}, /* 3 */
    {"SDV_PRESCANTOFILE", proc(&SDV_PreScanToFile)},     /* 4 */
    {"SDV_SCANTOFILE", proc(&SDV_ScanToFile)},           /* 5 */
    {"SCANNER_READ", proc(&scanner_read)},               /* 6 */
    {"SETUPOGRAYDIALOG", proc(&SetupOGrayDialog)},       /* 7 */
    {"SETUPCOLORDIALOG", proc(&SetupColorDialog)},       /* 8 */
    {"MESSWNDPROC", proc(&MessWndProc)},                 /* 9 */
    {"SCANNER_WRITE", proc(&scanner_write)},             /* 10 */
    {"SETUPGAMMADIALOG", proc(&SetupGammaDialog)},       /* 11 */
    {"SDV_OPENSCANNER", proc(&SDV_OpenScanner)},         /* 12 */
    {"GETSIZES", proc(&GetSizes)},                       /* 13 */
    {"SDV_INITSCANNER", proc(&SDV_InitScanner)},         /* 14 */
    {"SETUPSERIALDIALOG", proc(&SetupSerialDialog)},     /* 15 */
    {"FAILSCAN", proc(&FailScan)},                       /* 16 */
};

} // namespace

PIX_MODULE_EXPORT const PixModuleInfo* pix_module_info(void) {
    static const PixModuleInfo info = [] {
        PixModuleInfo i = *scanr_module_info();
        i.exports = scanr_exports;
        i.export_count = sizeof scanr_exports / sizeof scanr_exports[0];
        return i;
    }();
    return &info;
}
