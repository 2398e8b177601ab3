// Probe exports for the driver's copy of the resource manager, its globals
// and its message boxes.
#include "common/dll.h"
#include "common/mess.h"
#include "pixora/resman.h"
#include "probe.h"

namespace {

void ProbeSetGlobals(HWND main_wnd, HGLOBAL scan_state, HINSTANCE lib, HINSTANCE inst) {
    hMainWnd = main_wnd;
    hScanState = scan_state;
    hLib = lib;
    hInst = inst;
}

int ProbeFastBuild() {
    return SDV_FAST_BUILD;
}

RMListHdr* ProbeCreateList() {
    return create_list();
}
HGLOBAL ProbeAllocResMem(uint16_t pid, UINT flags, DWORD size) {
    return AllocResMem(pid, flags, size);
}
int ProbeFreeResMem(HGLOBAL mem) {
    return FreeResMem(mem);
}
int ProbeCleanProcResource(uint16_t pid) {
    return CleanProcResource(pid);
}
void ProbeImplode() {
    Implode();
}
// Nodes in the driver's list, or -1 while it has none.
int ProbeListCount() {
    return CList != nullptr ? CList->count : -1;
}

// One registry entry of the driver's copy: returns its id and fills its
// name and trace flag.
uint16_t ProbeRegistry(int index, const char** name, int16_t* valid) {
    if (index < 0 || index >= RM_PID_COUNT)
        return 0;
    *name = pid_names[index];
    *valid = valid_pids[index];
    return pids[index];
}

int ProbeMyAlert(HWND owner, const char* text) {
    return MyAlert(owner, text);
}
int ProbeAlertR(int id) {
    return AlertR(id);
}
const char* ProbeSendBuf() {
    return send_buf;
}

template <typename F> FARPROC proc(F* f) {
    return reinterpret_cast<FARPROC>(f);
}

const PixExport resman_exports[] = {
    {"ProbeSetGlobals", proc(&ProbeSetGlobals)},
    {"ProbeFastBuild", proc(&ProbeFastBuild)},
    {"ProbeCreateList", proc(&ProbeCreateList)},
    {"ProbeAllocResMem", proc(&ProbeAllocResMem)},
    {"ProbeFreeResMem", proc(&ProbeFreeResMem)},
    {"ProbeCleanProcResource", proc(&ProbeCleanProcResource)},
    {"ProbeImplode", proc(&ProbeImplode)},
    {"ProbeListCount", proc(&ProbeListCount)},
    {"ProbeRegistry", proc(&ProbeRegistry)},
    {"ProbeMyAlert", proc(&ProbeMyAlert)},
    {"ProbeAlertR", proc(&ProbeAlertR)},
    {"ProbeSendBuf", proc(&ProbeSendBuf)},
};

} // namespace

ProbeExports probe_resman_exports() {
    return {resman_exports, sizeof resman_exports / sizeof resman_exports[0]};
}
