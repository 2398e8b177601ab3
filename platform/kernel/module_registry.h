// The loaded modules: the running executable and the driver libraries, each
// with the PixModuleInfo it publishes (name, exports, strings, resources).
// A library file is loaded once; loading it again counts it again and gives
// the same handle, and it is unloaded when the count comes back to zero.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <sys/types.h>

#include "pixplat/kernel.h"

namespace pix {

class ModuleRegistry {
  public:
    // Values below 32 that load() returns instead of a handle.
    static constexpr HINSTANCE kFileNotFound = 2;
    static constexpr HINSTANCE kOutOfMemory = 8;
    static constexpr HINSTANCE kNotAModule = 11;

    static ModuleRegistry& instance();

    HINSTANCE load(std::string_view name);
    void free(HINSTANCE module);
    // The executable's module; registering again replaces its record and
    // keeps its handle. Returns 0 for a record that is not usable.
    HINSTANCE register_executable(const PixModuleInfo* info);

    FARPROC proc_address(HINSTANCE module, const char* name) const;
    // null: the executable.
    HMODULE find_by_name(const char* module_name) const;
    int load_string(HINSTANCE module, UINT id, char* buf, int size) const;
    const PixResource* find_resource(HINSTANCE module, const char* type, const char* name) const;

  private:
    struct Module {
        const PixModuleInfo* info = nullptr;
        void* library = nullptr; // dlopen handle; null for the executable
        dev_t device = 0;        // identity of the library file
        ino_t inode = 0;
        unsigned count = 0;
    };

    // Called with mutex_ held.
    const Module* get(HINSTANCE module) const;
    HINSTANCE find_file(dev_t device, ino_t inode) const;

    mutable std::mutex mutex_;
    std::map<HINSTANCE, std::unique_ptr<Module>> modules_;
    HINSTANCE executable_ = 0;
};

} // namespace pix
