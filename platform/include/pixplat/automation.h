/*
 * The automation API, for tests and scripted runs. Every action goes the
 * way a user's does: mouse events at a window's place on the screen and
 * key events to the focused window enter the platform's input queue, and
 * the application handles them in its own loop (or in the pump helpers
 * below). Readers look at the windows and the screen as they are now.
 */
#ifndef PIXPLAT_AUTOMATION_H
#define PIXPLAT_AUTOMATION_H

#include <cstdint>
#include <string>
#include <vector>

#include "pixplat/types.h"
#include "pixplat/window.h"

namespace pixauto {

/* ---- Finding windows ------------------------------------------------------
 * Titles and texts match exactly, or without their '&' prefixes; classes
 * match without regard to case. */

/* A visible top-level window by title (class null: any) or 0. */
PIXAPI HWND find_window(const char* title, const char* class_name = nullptr);
/* A visible top-level window of the class, or 0. */
PIXAPI HWND find_window_by_class(const char* class_name);
/* A window shown on the screen by title and/or class (null: any): the
 * top-level windows first, then the child windows below them (a view
 * window inside the main window), parents before children. */
PIXAPI HWND find_shown_window(const char* title, const char* class_name = nullptr);
/* A window anywhere below parent (0: every top-level window) by control
 * id, or by text (class null: any). */
PIXAPI HWND find_control(HWND parent, int id);
PIXAPI HWND find_control_by_text(HWND parent, const char* text, const char* class_name = nullptr);
/* Waits at most timeout_ms for a visible top-level window with the title,
 * handling the application's messages meanwhile. */
PIXAPI HWND wait_for_window(const char* title, DWORD timeout_ms);

/* ---- Letting the application run -----------------------------------------
 * Handles every waiting message (input, posts, paints, due timers) until
 * none is left or timeout_ms passes. Returns true when the queue ran dry.
 * A modal loop that the input opens (a dialog, a menu, a message box)
 * handles the rest itself and returns only when it ends: to act inside it,
 * act from the idle hook (platform/automation/idle.h) or a script, which
 * run in every loop's idle turns. */
PIXAPI bool pump_until_idle(DWORD timeout_ms = 2000);
/* Handles messages for the given time, idle or not. */
PIXAPI void pump_for(DWORD ms);

/* ---- The mouse ------------------------------------------------------------
 * Positions are screen pixels, or client coordinates of a window. A window
 * is clicked at the centre of its whole rectangle. */
PIXAPI void move_mouse(int screen_x, int screen_y);
PIXAPI void click_screen(int screen_x, int screen_y, int button = 0);
PIXAPI bool click(HWND wnd, int button = 0);
PIXAPI bool click_at(HWND wnd, int client_x, int client_y, int button = 0);
PIXAPI bool double_click(HWND wnd);
PIXAPI bool double_click_at(HWND wnd, int client_x, int client_y);
PIXAPI bool right_click(HWND wnd);
/* Presses the left button at from, moves in steps to to and lets go
 * there; client coordinates of wnd (0: screen pixels). */
PIXAPI bool drag(HWND wnd, POINT from, POINT to, int steps = 4);

/* Closes the host window as a user does with its close button (the SDL2
 * window's): the platform asks the main window to close. */
PIXAPI void close_host_window(void);

/* ---- The keyboard ---------------------------------------------------------
 * Each character as key down, character, key up (Shift held for capitals
 * and shifted signs). '\n' types Enter. */
PIXAPI void type_text(const char* text);
/* Modifier flags of press_key. */
enum : unsigned { kShift = 1, kCtrl = 2, kAlt = 4 };
PIXAPI void press_key(int vk, unsigned modifiers = 0);
/* A key by name with modifiers: "Enter", "Esc", "Tab", "Shift+Tab",
 * "Alt+F", "F10", "Ctrl+C", "Left", "Space", "A". False for a name it does
 * not know. */
PIXAPI bool press_key_named(const char* key_name);
/* Presses (down true) or lets go of the modifier keys, so that mouse
 * actions between the two calls happen with them held. */
PIXAPI void hold_modifiers(unsigned modifiers, bool down);
/* The modifiers of names such as "Shift" or "Ctrl+Shift"; false when one
 * is not Shift, Ctrl or Alt. */
PIXAPI bool parse_modifiers(const char* names, unsigned* modifiers);
/* The virtual key and modifiers of a key name; false when unknown. */
PIXAPI bool parse_key(const char* key_name, int* vk, unsigned* modifiers);

/* ---- Menus and message boxes ----------------------------------------------
 * Picks the item at the path ({"&File", "&Open"}, '&'s optional) of the
 * window's menu bar: clicks the bar item and then the drop-down item on
 * the screen where the menu module shows their places, else opens the menu
 * with Alt and its letters. False when the path names no item. */
PIXAPI bool pick_menu(HWND wnd, const std::vector<std::string>& path);
/* The item's MF_ state bits, or -1 when the path names no item. */
PIXAPI int menu_item_state(HWND wnd, const std::vector<std::string>& path);

/* Answers the message box on the screen by clicking its button with this
 * text ("OK", "Cancel", "Yes" ...; "Enter" and "Esc" press those keys).
 * Without a box window, the answer is queued for the next box. False for a
 * button name it does not know. */
PIXAPI bool answer_message_box(const char* button);
/* The IDOK ... IDNO value of a button name, or 0. */
PIXAPI int message_box_answer_code(const char* button);

/* ---- Reading ---------------------------------------------------------------*/
PIXAPI std::string window_text(HWND wnd);
/* BM_GETCHECK of a button: 0, 1 or 2; -1 for no window. */
PIXAPI int check_state(HWND wnd);
PIXAPI std::vector<std::string> list_items(HWND list);
/* The selected index, or -1. */
PIXAPI int list_selection(HWND list);
/* The colour a screen pixel shows through the DAC (0x00RRGGBB), or -1
 * outside the screen. */
PIXAPI int64_t pixel(int screen_x, int screen_y);
/* Writes the screen as a PNG. */
PIXAPI bool screenshot(const char* png_path);

/* ---- The painting check ---------------------------------------------------
 * Once the queue is idle, the screen as painted step by step must equal the
 * screen that painting every window afresh gives (the cursor aside; not
 * while a mouse button is held). PIXORA_CHECK_PAINT=1 makes the scenario
 * runner check before every step and at the end. check_painting compares
 * now, when anything was drawn since the last comparison (always when
 * forced), and leaves the fresh screen on the screen; on a difference it
 * returns what differs and where, having written PREFIX-painted.png,
 * PREFIX-fresh.png and PREFIX-diff.png. Empty when the screens agree. */
PIXAPI bool paint_check_on(void);
PIXAPI std::string check_painting(const std::string& picture_prefix, bool forced = false);

/* ---- Scenario scripts -----------------------------------------------------
 * Runs the script text (the language of platform/automation/SCRIPT.md) from
 * the application's idle turns. When it ends, finish is called with the
 * exit status (0 done, 1 failed) and the failure line (empty when done);
 * with no finish the process exits with that status. Returns false, with
 * the message in *error, when the text does not parse. */
using ScriptFinish = void (*)(int status, const std::string& message);
PIXAPI bool start_script(const std::string& text, const std::string& name, ScriptFinish finish,
                         std::string* error);
PIXAPI void stop_script(void);

} // namespace pixauto

#endif
