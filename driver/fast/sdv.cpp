/*
 * The fast build's module record: SCANR with its exports, as fscanr.sdv.
 * The names are held in capitals, as the library's name table has them;
 * callers may ask in any case.
 */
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
#include "fast/fs.h"
#include "fast/wspawn.h"
#include "pixora/sdvproc.h"

/* The application calls these through its own types: they must agree. */
static_assert(std::is_same_v<decltype(&SDV_OpenScanner), SDV_OpenScannerProc>);
static_assert(std::is_same_v<decltype(&SDV_InitScanner), SDV_InitScannerProc>);
static_assert(std::is_same_v<decltype(&SDV_PreScanToFile), SDV_PreScanToFileProc>);
static_assert(std::is_same_v<decltype(&SDV_ScanToFile), SDV_ScanToFileProc>);
static_assert(std::is_same_v<decltype(&FailScan), FailScanProc>);
static_assert(std::is_same_v<decltype(&MessWndProc), DLGPROC>);
static_assert(std::is_same_v<decltype(&SDV_ScanSetupDialog), DLGPROC>);
static_assert(std::is_same_v<decltype(&FastColorDialog), DLGPROC>);

namespace {

template <typename F> FARPROC proc(F* f) {
    return reinterpret_cast<FARPROC>(f);
}

/* In the order of the library's ordinals, which are given for reference;
 * nothing looks an export up by its ordinal. */
const PixExport fscanr_exports[] = {
    {"SETUPGRAYDIALOG", proc(&SetupGrayDialog)},         /* 1 */
    {"SETUPBWDIALOG", proc(&SetupBWDialog)},             /* 2 */
    {"SDV_SCANSETUPDIALOG", proc(&SDV_ScanSetupDialog)}, /* 3 */
    {"SDV_PRESCANTOFILE", proc(&SDV_PreScanToFile)},     /* 4 */
    {"SDV_SCANTOFILE", proc(&SDV_ScanToFile)},           /* 5 */
    {"SETUPOGRAYDIALOG", proc(&SetupOGrayDialog)},       /* 6 */
    {"SETUPCOLORDIALOG", proc(&SetupColorDialog)},       /* 7 */
    {"MESSWNDPROC", proc(&MessWndProc)},                 /* 8 */
    {"FASTCOLORDIALOG", proc(&FastColorDialog)},         /* 9 */
    {"SETUPGAMMADIALOG", proc(&SetupGammaDialog)},       /* 10 */
    {"SDV_OPENSCANNER", proc(&SDV_OpenScanner)},         /* 11 */
    {"SDV_INITSCANNER", proc(&SDV_InitScanner)},         /* 12 */
    {"SETUPSERIALDIALOG", proc(&SetupSerialDialog)},     /* 13 */
    {"FAILSCAN", proc(&FailScan)},                       /* 14 */
};

} // namespace

PIX_MODULE_EXPORT const PixModuleInfo* pix_module_info(void) {
    static const PixModuleInfo info = [] {
        PixModuleInfo i = *scanr_module_info();
        i.exports = fscanr_exports;
        i.export_count = sizeof fscanr_exports / sizeof fscanr_exports[0];
        return i;
    }();
    return &info;
}
