// Starting programs, waiting for them and interrupting them.
#include <chrono>
#include <string_view>
#include <unistd.h>

#include "kernel/search_path.h"
#include "kernel/task_list.h"
#include "pixplat/kernel.h"
#include "pixplat/window.h"
#include "user/console_window.h"

namespace {

// The command tail split at blanks. Nothing in it is interpreted: quotes,
// ';', '$' and the like reach the program as they are.
std::vector<std::string> split_tail(const char* tail) {
    std::vector<std::string> args;
    if (tail == nullptr)
        return args;
    std::string current;
    for (const char* p = tail; *p != '\0'; ++p) {
        if (*p == ' ' || *p == '\t') {
            if (!current.empty())
                args.push_back(std::move(current));
            current.clear();
        } else {
            current += *p;
        }
    }
    if (!current.empty())
        args.push_back(std::move(current));
    return args;
}

// The platform's environment without the transcript and script settings:
// a program that uses the platform too must not empty or interleave the
// transcript, which gets its console output from here, nor run the
// application's scenario script.
std::vector<std::string> program_environment() {
    constexpr std::string_view transcript = "PIXORA_TRANSCRIPT=";
    constexpr std::string_view script = "PIXORA_SCRIPT=";
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view v(*e);
        if (!v.starts_with(transcript) && !v.starts_with(script))
            env.emplace_back(*e);
    }
    return env;
}

} // namespace

HTASK StartProgram(LPCSTR name, LPCSTR tail) {
    if (name == nullptr)
        return 0;
    auto path = pix::find_program_file(name);
    if (!path)
        return 0;
    std::vector<std::string> args{path->substr(path->rfind('/') + 1)};
    for (std::string& a : split_tail(tail))
        args.push_back(std::move(a));
    auto task = pix::Task::start(*path, args, program_environment());
    if (!task)
        return 0;
    const HTASK handle = pix::TaskList::instance().add(std::move(task));
    if (handle != 0)
        pix::open_console_window(handle);
    return handle;
}

BOOL SetProgramNotify(HTASK task, HWND wnd, UINT message) {
    auto t = pix::TaskList::instance().find(task);
    if (!t)
        return FALSE;
    if (wnd == 0) {
        t->on_end({});
        return TRUE;
    }
    // PostMessage may be called from the monitor's thread.
    t->on_end([task, wnd, message](int status) {
        PostMessage(wnd, message, static_cast<WPARAM>(task), static_cast<LPARAM>(status));
    });
    return TRUE;
}

int WaitProgram(HTASK task, DWORD timeout_ms, int* status) {
    auto& list = pix::TaskList::instance();
    auto t = list.find(task);
    if (!t)
        return -1;
    std::optional<std::chrono::milliseconds> timeout;
    if (timeout_ms != 0xFFFFFFFFu)
        timeout = std::chrono::milliseconds(timeout_ms);
    auto result = t->wait(timeout);
    if (!result)
        return 0;
    t.reset();
    list.remove(task);
    if (status != nullptr)
        *status = *result;
    return 1;
}

void InterruptProgram(HTASK task) {
    if (auto t = pix::TaskList::instance().find(task))
        t->interrupt();
}
