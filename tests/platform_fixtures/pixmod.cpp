// A loadable module for the platform tests. PIXMOD_NAME and PIXMOD_BIAS make
// each build of it distinguishable; PIXMOD_NO_INFO builds a shared object
// that is not a module.
#include "pixplat/kernel.h"

namespace {

int ModAdd(int a, int b) {
    return a + b + PIXMOD_BIAS;
}

const PixExport exports[] = {{"ModAdd", reinterpret_cast<FARPROC>(&ModAdd)}};
const PixStringRes strings[] = {{1, PIXMOD_NAME " string"}, {2, "0123456789"}};
const char rule[] = PIXMOD_NAME " rule";
const PixResource resources[] = {{"RULE", "ruler1", rule, sizeof rule},
                                 {"RULE", "#5", rule, sizeof rule}};
const PixModuleInfo info = {PIXMOD_NAME, exports, 1, strings, 2, resources, 2};

} // namespace

#ifdef PIXMOD_NO_INFO
PIX_MODULE_EXPORT const PixModuleInfo* not_the_module_info(void) {
    return &info;
}
#else
PIX_MODULE_EXPORT const PixModuleInfo* pix_module_info(void) {
    return &info;
}
#endif
