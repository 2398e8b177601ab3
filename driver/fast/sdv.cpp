/*
 * The fast build's module record: SCANR with its exports, as fscanr.sdv.
 * The names are held in capitals, as the library's name table has them;
 * callers may ask in any case.
 */
#include "common/exports.h"
#include "fast/fs.h"
#include "fast/wspawn.h"

static_assert(std::is_same_v<decltype(&FastColorDialog), DLGPROC>);

namespace {

/* In the order of the library's ordinals, which are given for reference;
 * nothing looks an export up by its ordinal. */
const PixExport fscanr_exports[] = {
    {"SETUPGRAYDIALOG", export_proc(&SetupGrayDialog)},         /* 1 */
    {"SETUPBWDIALOG", export_proc(&SetupBWDialog)},             /* 2 */
    {"SDV_SCANSETUPDIALOG", export_proc(&SDV_ScanSetupDialog)}, /* 3 */
    {"SDV_PRESCANTOFILE", export_proc(&SDV_PreScanToFile)},     /* 4 */
    {"SDV_SCANTOFILE", export_proc(&SDV_ScanToFile)},           /* 5 */
    {"SETUPOGRAYDIALOG", export_proc(&SetupOGrayDialog)},       /* 6 */
    {"SETUPCOLORDIALOG", export_proc(&SetupColorDialog)},       /* 7 */
    {"MESSWNDPROC", export_proc(&MessWndProc)},                 /* 8 */
    {"FASTCOLORDIALOG", export_proc(&FastColorDialog)},         /* 9 */
    {"SETUPGAMMADIALOG", export_proc(&SetupGammaDialog)},       /* 10 */
    {"SDV_OPENSCANNER", export_proc(&SDV_OpenScanner)},         /* 11 */
    {"SDV_INITSCANNER", export_proc(&SDV_InitScanner)},         /* 12 */
    {"SETUPSERIALDIALOG", export_proc(&SetupSerialDialog)},     /* 13 */
    {"FAILSCAN", export_proc(&FailScan)},                       /* 14 */
};

} // namespace

PIX_MODULE_EXPORT const PixModuleInfo* pix_module_info(void) {
    return scanr_module_with(fscanr_exports);
}
