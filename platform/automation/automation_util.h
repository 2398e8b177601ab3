// What the automation's parts share: text matching and walking the windows.
#pragma once

#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "pixplat/window.h"

namespace pix::automation {

// The text without its '&' prefixes ("&&" stays one '&').
std::string without_prefixes(std::string_view text);
// Equal as given, or equal without the '&' prefixes.
bool text_matches(std::string_view shown, std::string_view wanted);
// The window's class is class_name (without regard to case); null matches.
bool class_matches(HWND wnd, const char* class_name);
// The visible top-level windows, topmost first.
std::vector<HWND> top_level_windows();
// Every window below parent (0: below every visible top-level window),
// parents before children.
std::vector<HWND> descendants(HWND parent);

} // namespace pix::automation
