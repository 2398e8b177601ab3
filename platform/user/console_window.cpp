/*
 * Shows a task's output in a window that a timer keeps up to date. open_console_window() creates
 * the window, files a Console for it in consoles() and starts the timer. Each tick copies the
 * program's text into shown and invalidates the window if it changed; WM_PAINT draws from that
 * copy. When the program has ended, the tick destroys the window, and WM_DESTROY removes the
 * entry. The map has no lock, so its users must stay on one thread.
 */
#include "user/console_window.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

#include "kernel/task_list.h"
#include "pixplat/gdi.h"
#include "pixplat/kernel.h"
#include "pixplat/window.h"
#include "user/inject.h"

namespace pix {

namespace {

constexpr const char* kClass = "PixConsole";
constexpr UINT kTimerId = 1;
constexpr UINT kPollMs = 50; // how often new output is looked for
constexpr int kColumns = 80;
constexpr int kRows = 25;

// Titles of the programs the system starts, by file name.
struct KnownProgram {
    // Compared with a lower-case name that ends in ".exe", so an entry must be spelled that way to
    // match.
    const char* file;
    const char* title;
};
constexpr KnownProgram kKnownPrograms[] = {
    {"serscan.exe", "VidoDude"},
};

struct Console {
    HTASK task = 0;
    // A share of its own, so the Task stays alive for this window even after TaskList drops the
    // handle.
    std::shared_ptr<Task> program;
    std::string shown;
};

// Messages sent during CreateWindow arrive before the window has an entry, so handlers look it up
// with find() and accept a miss.
std::map<HWND, Console>& consoles() {
    static std::map<HWND, Console> c;
    return c;
}

void paint(HWND wnd, const Console& console) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(wnd, &ps);
    RECT client;
    GetClientRect(wnd, &client);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SelectObject(dc, GetStockObject(SYSTEM_FIXED_FONT));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    const int line_height = std::max(1, tm.tmHeight);
    const std::vector<std::string> lines = console_lines(console.shown);
    // The latest lines that fit, the last one at the bottom.
    const int fit = std::max(1, (client.bottom - client.top) / line_height);
    // With a client height of 400 and lines of 16, fit is 25; of 30 lines the first drawn is
    // number 5, counted from 0. Fewer lines than fit start at the top.
    const size_t first = lines.size() > static_cast<size_t>(fit) ? lines.size() - fit : 0;
    int y = 0;
    for (size_t i = first; i < lines.size(); ++i, y += line_height)
        TextOut(dc, 2, y, lines[i].c_str(), static_cast<int>(lines[i].size()));
    EndPaint(wnd, &ps);
}

// Looks for new output and for the end of the program.
void poll(HWND wnd) {
    auto it = consoles().find(wnd);
    if (it == consoles().end())
        return;
    Console& c = it->second;
    std::string text = c.program->console().text();
    if (text != c.shown) {
        c.shown = std::move(text);
        InvalidateRect(wnd, nullptr, TRUE);
    }
    // Must stay the last step: DestroyWindow sends WM_DESTROY, which erases the entry that c
    // refers to.
    if (c.program->wait(std::chrono::milliseconds(0)))
        DestroyWindow(wnd);
}

void interrupt(HWND wnd) {
    auto it = consoles().find(wnd);
    if (it != consoles().end())
        it->second.program->interrupt();
}

LRESULT console_proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_TIMER:
        if (wp == kTimerId)
            poll(wnd);
        return 0;
    case WM_PAINT:
        if (auto it = consoles().find(wnd); it != consoles().end()) {
            paint(wnd, it->second);
            return 0;
        }
        break;
    // Not passed on to DefWindowProc, whose default for this message destroys the window.
    case WM_CLOSE: // the window stays until the program ends
        interrupt(wnd);
        return 0;
    case WM_KEYDOWN:
        // The high bit of the key state says that Ctrl is down.
        if (wp == 'C' && (GetKeyState(VK_CONTROL) & 0x8000))
            interrupt(wnd);
        return 0;
    case WM_DESTROY:
        KillTimer(wnd, kTimerId);
        consoles().erase(wnd);
        return 0;
    default:
        break;
    }
    return DefWindowProc(wnd, msg, wp, lp);
}

bool registered() {
    // Tried once; a failure is remembered too, and then no console window opens in this process.
    static const bool ok = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = console_proc;
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = kClass;
        return RegisterClass(&wc) != FALSE;
    }();
    return ok;
}

// Looks at the top-level windows only. A console window that is already open counts as well.
bool application_has_windows() {
    for (HWND h = GetWindow(GetDesktopWindow(), GW_CHILD); h != 0; h = GetWindow(h, GW_HWNDNEXT))
        if (IsWindowVisible(h))
            return true;
    return false;
}

} // namespace

// "SERSCAN" becomes "serscan.exe" and falls back to "VidoDude"; an unlisted "foo" becomes
// "foo.exe" and falls back to "FOO". A profile entry under the full file name overrides either.
std::string console_title(const std::string& program) {
    std::string file = program;
    std::transform(file.begin(), file.end(), file.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (!file.ends_with(".exe"))
        file += ".exe";
    std::string fallback;
    for (const KnownProgram& k : kKnownPrograms)
        if (file == k.file)
            fallback = k.title;
    if (fallback.empty()) {
        fallback = file.substr(0, file.size() - 4);
        std::transform(fallback.begin(), fallback.end(), fallback.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    }
    char buf[128];
    GetProfileString("console", file.c_str(), fallback.c_str(), buf, sizeof buf);
    return buf;
}

// "a\r\nb\rc" gives "a", "b" and "c". "a\n" gives one line, while "\n\n" gives two empty ones.
std::vector<std::string> console_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            // Skips the "\n" of a pair, which would otherwise add an empty line.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(std::move(line));
    return lines;
}

HWND open_console_window(HTASK task) {
    auto program = TaskList::instance().find(task);
    if (!program || !application_has_windows() || !registered())
        return 0;
    const std::string title = console_title(program->name());
    // Room for a DOS screen of text in the fixed font, within the screen.
    HDC dc = GetDC(0);
    SelectObject(dc, GetStockObject(SYSTEM_FIXED_FONT));
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    ReleaseDC(0, dc);
    const int frame = 2 * GetSystemMetrics(SM_CXFRAME);
    // For characters 8 wide this is 80 * 8 + 4 = 644 plus the frame; the 4 covers the 2 pixels
    // that paint() leaves at the left and as many at the right.
    const int width =
        std::min(GetSystemMetrics(SM_CXSCREEN), kColumns * tm.tmAveCharWidth + 4 + frame);
    const int height = std::min(GetSystemMetrics(SM_CYSCREEN),
                                kRows * tm.tmHeight + GetSystemMetrics(SM_CYCAPTION) + frame);
    const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    // Created without WS_VISIBLE, so that the entry is in consoles() before ShowWindow and
    // UpdateWindow bring the first paint.
    HWND wnd = CreateWindow(kClass, title.c_str(), WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, x, y,
                            width, height, 0, 0, 0, nullptr);
    if (wnd == 0)
        return 0;
    // shown starts empty, so output already there appears with the first timer tick.
    consoles()[wnd] = Console{task, std::move(program), {}};
    set_takes_input_when_disabled(wnd, true);
    SetTimer(wnd, kTimerId, kPollMs, nullptr);
    ShowWindow(wnd, SW_SHOW);
    UpdateWindow(wnd);
    return wnd;
}

} // namespace pix
