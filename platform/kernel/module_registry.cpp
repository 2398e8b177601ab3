/*
 * Keeps a table of module records keyed by handle, guarded by one mutex. Loading turns a name into
 * a file, recognises that file by device and inode, and either counts an existing entry again or
 * opens the library and checks the record it publishes. Each library entry owns one dlopen
 * reference, given back when its count reaches zero; the executable's entry has no library and
 * stays. The look-ups scan the record's tables in place, relying on the check made before the
 * entry was added.
 */
#include "kernel/module_registry.h"

#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>

#include "kernel/handles.h"
#include "kernel/search_path.h"

namespace pix {

namespace {

// Every table that a record announces is there and every entry is named, so
// that no later look-up meets a null pointer.
bool usable(const PixModuleInfo* info) {
    if (info == nullptr || info->module_name == nullptr)
        return false;
    // A table may be null as long as its count is 0, since the loops below and the look-ups then
    // never touch it.
    if ((info->export_count > 0 && info->exports == nullptr) ||
        (info->string_count > 0 && info->strings == nullptr) ||
        (info->resource_count > 0 && info->resources == nullptr))
        return false;
    for (UINT i = 0; i < info->export_count; ++i) {
        if (info->exports[i].name == nullptr)
            return false;
    }
    for (UINT i = 0; i < info->string_count; ++i) {
        if (info->strings[i].text == nullptr)
            return false;
    }
    for (UINT i = 0; i < info->resource_count; ++i) {
        if (info->resources[i].type == nullptr || info->resources[i].name == nullptr)
            return false;
    }
    return true;
}

// Loads the library and asks it for its record; null when the file is not
// a module.
void* open_module(const std::string& path, const PixModuleInfo*& info) {
    // RTLD_NOW makes a library with unresolved functions fail here instead of at a later call;
    // RTLD_LOCAL keeps its symbols from resolving references in libraries loaded afterwards.
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return nullptr;
    auto proc = reinterpret_cast<PixModuleInfoProc>(::dlsym(library, PIX_MODULE_INFO_SYMBOL));
    info = proc != nullptr ? proc() : nullptr;
    // The record may lie in the library's own memory, so after the dlclose info can dangle:
    // callers must test the returned library before using it.
    if (!usable(info)) {
        ::dlclose(library);
        return nullptr;
    }
    return library;
}

} // namespace

ModuleRegistry& ModuleRegistry::instance() {
    static ModuleRegistry registry;
    return registry;
}

const ModuleRegistry::Module* ModuleRegistry::get(HINSTANCE module) const {
    auto it = modules_.find(module);
    return it == modules_.end() ? nullptr : it->second.get();
}

HINSTANCE ModuleRegistry::find_file(dev_t device, ino_t inode) const {
    for (const auto& [handle, m] : modules_) {
        // The executable's entry has a null library and no file identity, so it is passed over.
        if (m->library != nullptr && m->device == device && m->inode == inode)
            return handle;
    }
    return 0;
}

HINSTANCE ModuleRegistry::load(std::string_view name) {
    auto path = find_library_file(name);
    struct stat st {};
    if (!path || ::stat(path->c_str(), &st) != 0)
        return kFileNotFound;
    {
        std::lock_guard lock(mutex_);
        // Comparing the file and not the name lets two spellings or a symbolic link lead to the
        // same handle.
        if (HINSTANCE h = find_file(st.st_dev, st.st_ino)) {
            ++modules_[h]->count;
            return h;
        }
    }

    // The library is opened without the lock held: its initialisation may
    // call back into the platform.
    const PixModuleInfo* info = nullptr;
    void* library = open_module(*path, info);
    if (library == nullptr)
        return kNotAModule;

    std::unique_lock lock(mutex_);
    // If two threads both open the file, the second finds the first's entry here, raises its count
    // to 2 and closes its own extra reference below, so the entry still owns just one.
    HINSTANCE h = find_file(st.st_dev, st.st_ino); // loaded meanwhile by another thread
    if (h != 0) {
        ++modules_[h]->count;
    } else {
        auto m = std::make_unique<Module>(Module{info, library, st.st_dev, st.st_ino, 1});
        h = HandleTable::instance().allocate(HandleKind::Module, m.get());
        if (h != 0) {
            modules_.emplace(h, std::move(m));
            return h;
        }
    }
    // Unlocked before dlclose, since the library's clean-up code may call back into the registry
    // and the mutex is not recursive.
    lock.unlock();
    ::dlclose(library); // the extra reference, or a module that got no handle
    return h != 0 ? h : kOutOfMemory;
}

void ModuleRegistry::free(HINSTANCE module) {
    // Carries the library out of the locked block, so that dlclose runs without the mutex.
    void* library = nullptr;
    {
        std::lock_guard lock(mutex_);
        auto it = modules_.find(module);
        // The executable has no library, so freeing it changes nothing and executable_ stays
        // valid.
        if (it == modules_.end() || it->second->library == nullptr)
            return;
        // After two loads the count is 2: the first free leaves 1 and returns, the second goes on
        // to unload.
        if (--it->second->count > 0)
            return;
        library = it->second->library;
        modules_.erase(it);
        // Entry and handle go under the same lock, so a reused handle value cannot meet the old
        // entry.
        HandleTable::instance().release(module);
    }
    ::dlclose(library);
}

HINSTANCE ModuleRegistry::register_executable(const PixModuleInfo* info) {
    if (!usable(info))
        return 0;
    std::lock_guard lock(mutex_);
    if (executable_ != 0) {
        // Only the pointer is kept, so the caller's record must stay in place while it is
        // registered.
        modules_[executable_]->info = info;
        return executable_;
    }
    auto m = std::make_unique<Module>(Module{info, nullptr, 0, 0, 1});
    HINSTANCE h = HandleTable::instance().allocate(HandleKind::Module, m.get());
    if (h == 0)
        return 0;
    modules_.emplace(h, std::move(m));
    executable_ = h;
    return h;
}

FARPROC ModuleRegistry::proc_address(HINSTANCE module, const char* name) const {
    if (name == nullptr)
        return nullptr;
    std::lock_guard lock(mutex_);
    const Module* m = get(module);
    if (m == nullptr)
        return nullptr;
    for (UINT i = 0; i < m->info->export_count; ++i) {
        // Names match without regard to case, and the first of several equal names wins.
        if (::strcasecmp(m->info->exports[i].name, name) == 0)
            return m->info->exports[i].proc;
    }
    return nullptr;
}

HMODULE ModuleRegistry::find_by_name(const char* module_name) const {
    std::lock_guard lock(mutex_);
    // Gives 0 until an executable has been registered.
    if (module_name == nullptr)
        return executable_;
    for (const auto& [handle, m] : modules_) {
        if (::strcasecmp(m->info->module_name, module_name) == 0)
            return handle;
    }
    return 0;
}

int ModuleRegistry::load_string(HINSTANCE module, UINT id, char* buf, int size) const {
    if (buf == nullptr || size <= 0)
        return 0;
    // Emptied first, so an unknown module or id leaves an empty string.
    buf[0] = '\0';
    std::lock_guard lock(mutex_);
    const Module* m = get(module);
    if (m == nullptr)
        return 0;
    for (UINT i = 0; i < m->info->string_count; ++i) {
        if (m->info->strings[i].id != id)
            continue;
        const char* text = m->info->strings[i].text;
        // One byte is kept for the terminator: "Ready" with size 4 copies min(5, 3) = 3 bytes,
        // giving "Rea" and a result of 3.
        size_t n = std::min(std::strlen(text), static_cast<size_t>(size) - 1);
        std::memcpy(buf, text, n);
        buf[n] = '\0';
        return static_cast<int>(n);
    }
    return 0;
}

const PixResource* ModuleRegistry::find_resource(HINSTANCE module, const char* type,
                                                 const char* name) const {
    if (type == nullptr || name == nullptr)
        return nullptr;
    std::lock_guard lock(mutex_);
    const Module* m = get(module);
    if (m == nullptr)
        return nullptr;
    for (UINT i = 0; i < m->info->resource_count; ++i) {
        const PixResource& r = m->info->resources[i];
        // Both type and name must match.
        if (::strcasecmp(r.type, type) == 0 && ::strcasecmp(r.name, name) == 0)
            return &r;
    }
    return nullptr;
}

} // namespace pix
