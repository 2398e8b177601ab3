// The console window of a started program: a top-level window that shows
// the program's output in the fixed font, the latest lines at the bottom,
// titled as the settings say for that program. It goes when the program
// ends. Its close request and Ctrl+C in it interrupt the program, even
// while hardware input is disabled, so a user can cancel a long transfer.
#pragma once

#include <string>
#include <vector>

#include "pixplat/types.h"

namespace pix {

// Opens the window for a task just started, when the application has a
// window on the screen (a program started by a process without windows
// has no desktop to show it on). Returns the window, or 0.
HWND open_console_window(HTASK task);

// The title for a program file name ("serscan"): WIN.INI section
// "console", key "<name>.exe", else the built-in table, else the name in
// capitals.
std::string console_title(const std::string& program);

// The lines of console output as the window shows them: a line ends at
// "\n", "\r\n" or a lone "\r"; an unfinished last line is a line too.
std::vector<std::string> console_lines(const std::string& text);

} // namespace pix
