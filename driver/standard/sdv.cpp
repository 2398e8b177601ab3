/*
 * The standard build's module record: SCANR with its exports. The names
 * are held in capitals, as the library's name table has them; callers may
 * ask in any case.
 */
#include "common/exports.h"
#include "standard/ptf.h"
#include "standard/scan.h"

namespace {

/* In the order of the library's ordinals, which are given for reference;
 * nothing looks an export up by its ordinal. */
const PixExport scanr_exports[] = {
    {"SETUPGRAYDIALOG", export_proc(&SetupGrayDialog)},         /* 1 */
    {"SETUPBWDIALOG", export_proc(&SetupBWDialog)},             /* 2 */
    {"SDV_SCANSETUPDIALOG", export_proc(&SDV_ScanSetupDialog)}, /* 3 */
    {"SDV_PRESCANTOFILE", export_proc(&SDV_PreScanToFile)},     /* 4 */
    {"SDV_SCANTOFILE", export_proc(&SDV_ScanToFile)},           /* 5 */
    {"SCANNER_READ", export_proc(&scanner_read)},               /* 6 */
    {"SETUPOGRAYDIALOG", export_proc(&SetupOGrayDialog)},       /* 7 */
    {"SETUPCOLORDIALOG", export_proc(&SetupColorDialog)},       /* 8 */
    {"MESSWNDPROC", export_proc(&MessWndProc)},                 /* 9 */
    {"SCANNER_WRITE", export_proc(&scanner_write)},             /* 10 */
    {"SETUPGAMMADIALOG", export_proc(&SetupGammaDialog)},       /* 11 */
    {"SDV_OPENSCANNER", export_proc(&SDV_OpenScanner)},         /* 12 */
    {"GETSIZES", export_proc(&GetSizes)},                       /* 13 */
    {"SDV_INITSCANNER", export_proc(&SDV_InitScanner)},         /* 14 */
    {"SETUPSERIALDIALOG", export_proc(&SetupSerialDialog)},     /* 15 */
    {"FAILSCAN", export_proc(&FailScan)},                       /* 16 */
};

} // namespace

PIX_MODULE_EXPORT const PixModuleInfo* pix_module_info(void) {
    return scanr_module_with(scanr_exports);
}
