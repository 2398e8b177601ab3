// A small program for the scenario scripts: a main window with a menu bar,
// a greeting in a static text and a black panel; a modal dialog that asks
// for a name; a message box that asks before clearing the greeting. Its
// window, dialog template and menu are resources of its own module.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "pixplat/api.h"

namespace {

// main_proc receives these numbers as the wParam of WM_COMMAND, so a number used in the menu
// tables needs a matching case there to have an effect; any other falls through to DefWindowProc.
constexpr WORD kCmdOpen = 100;
constexpr WORD kCmdMessage = 101;
constexpr WORD kCmdExit = 102;
constexpr WORD kCmdUndo = 200;
constexpr WORD kCmdClear = 201;

// Only kIdGreeting belongs to the main window. kIdName may equal kCmdMessage (both 101) because
// the dialog's controls report to name_dialog, not to main_proc.
constexpr int kIdGreeting = 10;
constexpr int kIdName = 101;
constexpr int kIdLoud = 102;
constexpr int kIdColours = 103;

const PixMenuItem kFileItems[] = {
    {"&Open Dialog...", kCmdOpen, 0, nullptr, 0},
    {"&Message...", kCmdMessage, 0, nullptr, 0},
    {nullptr, 0, MF_SEPARATOR, nullptr, 0},
    {"E&xit", kCmdExit, 0, nullptr, 0},
};
const PixMenuItem kEditItems[] = {
    {"&Undo", kCmdUndo, MF_GRAYED, nullptr, 0},
    {"&Clear", kCmdClear, 0, nullptr, 0},
};
// Each count must match the length of the array beside it. The separator is an entry like the
// others, which makes File's count 4.
const PixMenuItem kBar[] = {
    {"&File", 0, 0, kFileItems, 4},
    {"&Edit", 0, 0, kEditItems, 2},
};
const PixMenuTemplate kMenu = {kBar, 2};

const PixDlgItem kNameItems[] = {
    {"STATIC", "&Name:", 0xFFFF, SS_LEFT, 8, 10, 30, 10},
    {"EDIT", "", kIdName, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 40, 8, 100, 12},
    {"BUTTON", "&Loud", kIdLoud, BS_AUTOCHECKBOX | WS_TABSTOP, 40, 26, 60, 12},
    {"LISTBOX", nullptr, kIdColours, LBS_NOTIFY | WS_BORDER | WS_TABSTOP, 40, 42, 100, 40},
    {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 150, 8, 40, 14},
    {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 150, 26, 40, 14},
};
const PixDlgTemplate kNameDialog = {
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 20, 20, 200, 90, "Your Name", kNameItems, 6};

// The names are lookup keys: "DemoMenu" must match the window class's lpszMenuName, and "NameDlg"
// the name passed to DialogBox.
const PixResource kResources[] = {
    {"MENU", "DemoMenu", &kMenu, sizeof kMenu},
    {"DIALOG", "NameDlg", &kNameDialog, sizeof kNameDialog},
};
const PixModuleInfo kModule = {"PIXDEMO", nullptr, 0, nullptr, 0, kResources, 2};

// main sets hInst before it creates the window, since WM_CREATE already uses it. WM_CREATE then
// sets hGreeting, through which both the commands and the dialog change the text.
HINSTANCE hInst;
HWND hGreeting;

// Returns TRUE for a message it has handled and FALSE to leave it to the dialog's default
// handling. The name goes straight into the greeting, so the caller needs no result from the
// dialog.
BOOL name_dialog(HWND dlg, UINT msg, WPARAM wp, LPARAM /*lp*/) {
    switch (msg) {
    case WM_INITDIALOG:
        for (const char* c : {"Red", "Green", "Blue"})
            SendDlgItemMessage(dlg, kIdColours, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c));
        return TRUE;
    case WM_COMMAND:
        if (wp == IDOK) {
            // At most 63 characters of the name are kept, plus the terminator. With "Hello, " (7)
            // and the closing mark (1) that makes 71, which fits the 96 of greeting. "Ann" with
            // Loud checked gives "Hello, Ann!".
            char name[64] = {};
            GetDlgItemText(dlg, kIdName, name, sizeof name);
            char greeting[96];
            std::snprintf(greeting, sizeof greeting, "Hello, %s%s", name,
                          IsDlgButtonChecked(dlg, kIdLoud) ? "!" : ".");
            SetWindowText(hGreeting, greeting);
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        if (wp == IDCANCEL) {
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return FALSE;
}

LRESULT main_proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CREATE:
        hGreeting = CreateWindow("STATIC", "Hello", WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 10, 300,
                                 18, wnd, static_cast<HANDLE>(kIdGreeting), hInst, nullptr);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint also marks the window as painted; without it WM_PAINT would keep coming back.
        HDC dc = BeginPaint(wnd, &ps);
        // The right and bottom edges are not filled, so the panel is 100 by 50 pixels. It starts
        // at y 40, below the greeting, which ends at 28.
        RECT panel = {10, 40, 110, 90};
        FillRect(dc, &panel, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        EndPaint(wnd, &ps);
        return 0;
    }
    case WM_COMMAND:
        switch (wp) {
        case kCmdOpen:
            // Returns only once name_dialog has called EndDialog; by then OK has already changed
            // the greeting and Cancel has left it alone.
            DialogBox(hInst, "NameDlg", wnd, name_dialog);
            return 0;
        case kCmdMessage:
            if (MessageBox(wnd, "Clear the greeting?", "Demo", MB_OKCANCEL | MB_ICONQUESTION) ==
                IDOK)
                SetWindowText(hGreeting, "");
            return 0;
        case kCmdClear:
            SetWindowText(hGreeting, "");
            return 0;
        case kCmdExit:
            // Destroying the window sends WM_DESTROY, which posts the quit message that ends the
            // loop in main.
            DestroyWindow(wnd);
            return 0;
        default:
            break;
        }
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProc(wnd, msg, wp, lp);
}

} // namespace

int main() {
    // Has to come first: the handle it returns is how the menu and the dialog template are found.
    hInst = PixRegisterExecutable(&kModule);
    WNDCLASS wc{};
    wc.lpfnWndProc = main_proc;
    wc.hInstance = hInst;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszMenuName = "DemoMenu";
    wc.lpszClassName = "PixDemo";
    if (!RegisterClass(&wc))
        return 1;
    HWND wnd = CreateWindow("PixDemo", "Pixora Demo", WS_OVERLAPPEDWINDOW, 40, 40, 480, 320, 0, 0,
                            hInst, nullptr);
    if (wnd == 0)
        return 1;
    ShowWindow(wnd, SW_SHOWNORMAL);
    UpdateWindow(wnd);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // The loop ends on WM_QUIT, whose wParam is the value given to PostQuitMessage, here 0.
    return static_cast<int>(msg.wParam);
}
