// Probe exports for the driver's setup dialogs, their state and the text
// routines.
#include "common/bw_dlg.h"
#include "common/col_dlg.h"
#include "common/dlgtools.h"
#include "common/dll.h"
#include "common/gam.h"
#include "common/gray_dlg.h"
#include "common/hard_dlg.h"
#include "common/og_dlg.h"
#include "common/ssetup.h"
#include "probe.h"

namespace {

// Hands out the addresses of the module's own globals, not copies, so a caller sees what a dialog
// stored and can preset values before opening one. The pointers are good only while the module
// stays loaded.
void ProbeDialogState(ProbeDialogRefs* refs) {
    refs->ser_port = &ser_port;
    refs->ser_mode = &ser_mode;
    refs->bGammaTable = &bGammaTable;
    refs->rom_version = rom_version;
    refs->line = line;
    refs->hTmpState = &hTmpState;
    refs->thresh_text = thresh_text;
}

// Erases the function's type so that one table can hold them all; the caller must cast the result
// of GetProcAddress back to the exact signature before calling.
template <typename F> FARPROC proc(F* f) {
    return reinterpret_cast<FARPROC>(f);
}

const PixExport dialog_exports[] = {
    {"SDV_SCANSETUPDIALOG", proc(&SDV_ScanSetupDialog)},
    {"SETUPCOLORDIALOG", proc(&SetupColorDialog)},
    {"SETUPGRAYDIALOG", proc(&SetupGrayDialog)},
    {"SETUPOGRAYDIALOG", proc(&SetupOGrayDialog)},
    {"SETUPBWDIALOG", proc(&SetupBWDialog)},
    {"SETUPSERIALDIALOG", proc(&SetupSerialDialog)},
    {"SETUPGAMMADIALOG", proc(&SetupGammaDialog)},
    {"ProbeDialogState", proc(&ProbeDialogState)},
    {"DoEditText", proc(&DoEditText)},
    {"myatoi", proc(&myatoi)},
    {"myatopd", proc(&myatopd)},
    {"pdtos", proc(&pdtos)},
    {"lstrspn", proc(&lstrspn)},
    {"repoint", proc(&repoint)},
    {"TranslateN", proc(&TranslateN)},
    {"sint", proc(&sint)},
    {"sintp", proc(&sintp)},
    {"sint2", proc(&sint2)},
    {"sint3p", proc(&sint3p)},
};

} // namespace

// The table has static storage in this module, so the returned pointer stays valid after the call.
// The count follows the array, so a new row needs no other change.
ProbeExports probe_dialog_exports() {
    return {dialog_exports, sizeof dialog_exports / sizeof dialog_exports[0]};
}
