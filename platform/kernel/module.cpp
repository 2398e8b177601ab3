// Modules and their resources, as the application and the drivers call them.
#include "kernel/module_registry.h"

using pix::ModuleRegistry;

HINSTANCE PixRegisterExecutable(const PixModuleInfo* info) {
    return ModuleRegistry::instance().register_executable(info);
}

HINSTANCE LoadLibrary(LPCSTR name) {
    // Tested here because load() takes a string_view, which must not be built from a null pointer.
    if (name == nullptr)
        return ModuleRegistry::kFileNotFound;
    return ModuleRegistry::instance().load(name);
}

// A handle the registry does not hold, such as an error value from LoadLibrary, is ignored.
void FreeLibrary(HINSTANCE module) {
    ModuleRegistry::instance().free(module);
}

FARPROC GetProcAddress(HINSTANCE module, LPCSTR name) {
    return ModuleRegistry::instance().proc_address(module, name);
}

HMODULE GetModuleHandle(LPCSTR module_name) {
    return ModuleRegistry::instance().find_by_name(module_name);
}

int LoadString(HINSTANCE module, UINT id, LPSTR buf, int size) {
    return ModuleRegistry::instance().load_string(module, id, buf, size);
}

// The result points into the module's own record, not to a copy, so it must not outlive the
// module.
const PixResource* PixFindResource(HINSTANCE module, LPCSTR type, LPCSTR name) {
    return ModuleRegistry::instance().find_resource(module, type, name);
}
