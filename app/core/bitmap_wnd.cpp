/*
 * The main window: creation (directory, metrics, palettes, display kind,
 * system colours, the scanner driver), the File menu's commands, the
 * palette swaps of minimising and restoring, and the shut-down.
 */
#include "core/bitmap_wnd.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "core/about.h"
#include "core/menu_items.h"
#include "core/message.h"
#include "core/paranoid.h"
#include "core/pixapp.h"
#include "image/pxf.h"
#include "pixora/pxfrec.h"
#include "pixora/resman.h"
#include "pixora/scanrec.h"
#include "pixora/sdvproc.h"
#include "render/dacs.h"
#include "render/edit_img.h"
#include "render/mode_tst.h"
#include "render/vid_tst.h"
#include "save/open.h"
#include "save/saveas.h"
#include "scan/rtools.h"
#include "scan/scan.h"

#define MSG_GLOBAL_ALLOC 200
#define MSG_TMP_PAL_ALLOC 203
#define MSG_OPEN_SCANNER 204
#define MSG_GET_PROC 205
#define MSG_LIBRARY_OPEN 206

/* Palette method of the 16-colour displays. */
#define PAL_METHOD_16 67

/* A display context of the main window and its text metrics, used only
 * while the window is created. */
static HDC hDC;
static TEXTMETRIC tm;

/* What the shut-down may put back: the start-up palette once it has been
 * saved, the system colours once they have been read. */
static bool pre_pal_saved = false;
static bool sys_colors_read = false;

/* Fills MenuItemList with the commands and hands it to MenuItems. */
static void set_menu_items(int16_t flag, std::initializer_list<int16_t> commands) {
    int n = 0;
    for (int16_t c : commands)
        if (n < MENU_ITEM_LIST_SIZE - 1)
            MenuItemList[n++] = c;
    MenuItemList[n] = 0;
    MenuItems(flag, MenuItemList);
}

/* Reads the hardware palette into the block h (with the registers). */
static bool save_hw_palette(HGLOBAL h, BYTE** lp, BYTE* regs) {
    *lp = static_cast<BYTE*>(GlobalLock(h));
    if (*lp == nullptr)
        return false;
    GetAllDacs(*lp, V_DEVICE, regs);
    GlobalUnlock(h);
    *lp = nullptr;
    return true;
}

/* Loads the palette of the block h (with the registers) into the
 * hardware. */
static void load_hw_palette(HGLOBAL h, BYTE** lp, const BYTE* regs) {
    *lp = static_cast<BYTE*>(GlobalLock(h));
    if (*lp == nullptr)
        return;
    SetAllDacs(*lp, V_DEVICE, regs);
    GlobalUnlock(h);
    *lp = nullptr;
}

static void load_startup_palette(void) {
    if (pre_pal_saved)
        load_hw_palette(hPrePal, &lpPrePal, PreRegs);
}

/* The kind of display: 3 when it does not show 256 colours, else the
 * 8514/A when its adapter interface answers, else the VGA when it is in a
 * 256-colour mode, else 3. */
static void detect_display(HWND hWnd) {
    const HDC dc = GetDC(hWnd);
    const int colours = GetDeviceCaps(dc, NUMCOLORS);
    ReleaseDC(hWnd, dc);
    PalMethod = 0;
    if (colours != 256) {
        V_DEVICE = VDEV_OTHER;
        PalMethod = PAL_METHOD_16;
    } else if (test_8514() == 0) {
        V_DEVICE = VDEV_8514;
    } else if (TEST_256COLOR() == 1) {
        V_DEVICE = VDEV_VGA256;
    } else {
        V_DEVICE = VDEV_OTHER;
    }
}

/* Loads the scanner driver and opens it; every failure is shown and the
 * program goes on without a scanner. */
static void open_scanner(HWND hWnd) {
    GetProfileString("scanr", "sdv", "fscanr.sdv", sdv, sizeof sdv);
    if (hScanLibrary == 0) {
        const HINSTANCE lib = LoadLibrary(sdv);
        if (lib < 32) {
            AlertR(MSG_LIBRARY_OPEN);
            return;
        }
        hScanLibrary = lib;
    }
    hScanState = AllocResMem(PID_SCAN_STATE, GHND, SCAN_STATE_SIZE);
    if (hScanState == 0)
        AlertR(MSG_GLOBAL_ALLOC);

    const auto open =
        reinterpret_cast<SDV_OpenScannerProc>(GetProcAddress(hScanLibrary, "SDV_OpenScanner"));
    if (open == nullptr) {
        AlertR(MSG_GET_PROC);
        return;
    }
    const int16_t info = open(hWnd, hScanState, hScanLibrary, hInst);
    if (info == 0 || info == -1) {
        AlertR(MSG_OPEN_SCANNER);
        return;
    }
    hSINFO = static_cast<HGLOBAL>(info);

    auto* lpInfo = static_cast<ScanInfoRec*>(GlobalLock(hSINFO));
    if (lpInfo == nullptr) {
        std::snprintf(send_buf, sizeof send_buf, "FAIL:ScanInfo(%p) LOCK(%d)",
                      static_cast<void*>(lpInfo), hSINFO);
    } else {
        SetFullScanBed(lpInfo);
    }
    ScanData[SCANDATA_INIT_A] = 1;
    ScanData[SCANDATA_INIT_B] = 1;
    ScanData[SCANDATA_UNIT] = 0;
    if (lpInfo != nullptr)
        GlobalUnlock(hSINFO);
}

/* WM_CREATE. Returns 0, or -1 when a palette block cannot be had (the
 * window is then not created and the program ends). */
static LRESULT create_main(HWND hWnd) {
    GetParanoid();
    if (std::snprintf(PreTmpPath, sizeof PreTmpPath, "%c:\\%s", 'A' + saved_drive, saved_dir) >=
        static_cast<int>(sizeof PreTmpPath))
        PreTmpPath[0] = '\0';

    hMainWnd = hWnd;
    hDC = GetDC(hWnd);
    hSaveCursor = LoadCursor(0, IDC_ARROW);
    hHourGlass = LoadCursor(0, IDC_WAIT);
    GetTextMetrics(hDC, &tm);
    xChar = static_cast<float>(tm.tmAveCharWidth) / 4.0f;
    yChar = static_cast<float>(tm.tmHeight + tm.tmExternalLeading) / 8.0f;

    CyCaption = static_cast<int16_t>(GetSystemMetrics(SM_CYCAPTION));
    VScroll_Size = static_cast<int16_t>(GetSystemMetrics(SM_CXVSCROLL));
    HScroll_Size = static_cast<int16_t>(GetSystemMetrics(SM_CYHSCROLL));
    xClient = static_cast<int16_t>(GetSystemMetrics(SM_CXFULLSCREEN));
    yClient = static_cast<int16_t>(GetSystemMetrics(SM_CYFULLSCREEN));
    CyMenu = static_cast<int16_t>(GetSystemMetrics(SM_CYMENU));
    CxFrame = static_cast<int16_t>(GetSystemMetrics(SM_CXFRAME));
    CyFrame = static_cast<int16_t>(GetSystemMetrics(SM_CYFRAME));
    ReleaseDC(hWnd, hDC);
    hDC = 0;

    GlobalCompact(0);

    hPrePal = AllocResMem(PID_MAIN_WND, GHND, PAL_BYTES);
    if (hPrePal == 0) {
        AlertR(MSG_GLOBAL_ALLOC);
        return -1;
    }

    detect_display(hWnd);

    for (int i = 0; i < SYS_COLOR_COUNT; ++i)
        sys_colors[i] = GetSysColor(sys_index[i]);
    sys_colors_read = true;
    /* A block that cannot be locked is as useless as one not had. */
    pre_pal_saved = save_hw_palette(hPrePal, &lpPrePal, PreRegs);
    if (!pre_pal_saved) {
        AlertR(MSG_GLOBAL_ALLOC);
        return -1;
    }

    hTmpPal = AllocResMem(PID_MAIN_WND, GHND, PAL_BYTES);
    if (hTmpPal == 0 || !save_hw_palette(hTmpPal, &lpTmpPal, TmpRegs)) {
        AlertR(MSG_TMP_PAL_ALLOC);
        return -1;
    }

    SetSysColors(SYS_COLOR_COUNT, sys_index, sys_colors);

    /* The About box comes up as soon as the message loop runs. */
    PostMessage(hWnd, WM_COMMAND, IDM_ABOUT, 0);

    open_scanner(hWnd);
    return 0;
}

/* The palette of the shown image on a 16-colour display: the gray ramp
 * for a gray image, else the eight colours at full or three-quarter
 * level. */
static const BYTE* image_palette_16(void) {
    if (ImgDescTable.image_class == PXF_CLASS_GRAY)
        return Pal8;
    return PalMethod == PAL_METHOD_16 ? Palette8 : Palette8_2;
}

/* WM_SIZE: the start-up palette while minimised, the image's palette and
 * the black-and-white system colours back when restored. */
static void size_main(WPARAM kind, LPARAM lParam) {
    xClient = static_cast<int16_t>(LOWORD(lParam));
    yClient = static_cast<int16_t>(HIWORD(lParam));
    switch (kind) {
    case SIZEICONIC:
        if (V_DEVICE != VDEV_OTHER)
            save_hw_palette(hTmpPal, &lpTmpPal, TmpRegs);
        load_startup_palette();
        break;
    case SIZENORMAL:
    case SIZEFULLSCREEN:
        if (image_active == 0)
            break;
        SetSysColors(SYS_COLOR_COUNT, sys_index, app_colors);
        if (V_DEVICE != VDEV_OTHER)
            load_hw_palette(hTmpPal, &lpTmpPal, TmpRegs);
        else
            SetAllDacs(image_palette_16(), V_DEVICE, TempRegs);
        SetSysColors(SYS_COLOR_COUNT, sys_index, app_colors);
        break;
    default:
        break;
    }
}

static void cmd_open(HWND hWnd) {
    const int result = DialogBox(hInst, "OPEN", hWnd, OpenDlg);
    /* A dialog that could not be made chose no file. */
    if (result < 0)
        MessageBeep(0);
    fi = result > 0 ? result : 0;
    ParanoiaAttack();
    if (fi == 0)
        return;
    if (edit_image(hInst, fi) == -1) {
        fi = 0; /* closed by the view */
        SetSysColors(SYS_COLOR_COUNT, sys_index, sys_colors);
        return;
    }
    set_menu_items(MENU_ENABLE, {IDM_OPEN, IDM_SAVE, IDM_SAVEAS, IDM_CLOSE});
    set_menu_items(MENU_GRAY, {IDM_SCAN});
    bSaveEnabled = 1;
    image_active = 1;
}

static void cmd_close(void) {
    if (hWnd_ViewWnd != 0 && IsWindow(hWnd_ViewWnd))
        DestroyWindow(hWnd_ViewWnd);
    hWnd_ViewWnd = 0;
    set_menu_items(MENU_GRAY, {IDM_SAVE, IDM_SAVEAS, IDM_CLOSE});
    set_menu_items(MENU_ENABLE, {IDM_SCAN, IDM_OPEN});
    fi = 0;
    bSaveEnabled = 0;
    image_active = 0;
}

static void cmd_save(HWND hWnd) {
    if (bSaveEnabled == 0 || image_active == 0)
        return;
    /* A path too long for the question loses its end, not the question
     * mark. */
    static const char question[] = "Save Image File ?";
    const int room = static_cast<int>(sizeof str - sizeof question);
    std::snprintf(str, sizeof str, "Save Image File %.*s?", room, OpenName);
    if (MessageBox(hWnd, str, " Save ", MB_OKCANCEL | MB_ICONQUESTION) == IDOK) {
        /* Always the colour PXF form: it rewrites a colour image's palette
         * in place, and a gray or black-and-white image gets the refusal
         * (Save As keeps every form open to the user). */
        if (SaveAs(hWnd, OpenName, OpenName, FT_PXF_COLOR) != 1)
            MessageBox(hWnd, "Unable to save image file.", " Save ", MB_OK | MB_ICONSTOP);
    }
    ParanoiaAttack();
}

static void cmd_save_as(HWND hWnd) {
    if (bSaveEnabled != 1)
        return;
    if (DialogBox(hInst, "SAVEAS", hWnd, SaveAsDlg) < 0)
        MessageBeep(0);
    ParanoiaAttack();
}

static void cmd_exit(HWND hWnd) {
    status = 1;
    const char* question =
        image_active != 0 && bSaveEnabled != 0 ? "Exit without saving image?" : "Exit Pixora ?";
    if (MessageBox(hWnd, question, " Exit ", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
        status = 0;
        return;
    }
    if (image_active != 0)
        SendMessage(hWnd, WM_COMMAND, IDM_CLOSE, 0);
    DestroyWindow(hWnd);
}

static void command_main(HWND hWnd, WPARAM command) {
    switch (command) {
    case IDM_ABOUT:
        DialogBox(hInst, "ABOUTBOX", hWnd, About);
        break;
    case IDM_OPEN:
        cmd_open(hWnd);
        break;
    case IDM_CLOSE:
        cmd_close();
        break;
    case IDM_SAVE:
        cmd_save(hWnd);
        break;
    case IDM_SAVEAS:
        cmd_save_as(hWnd);
        break;
    case IDM_SCAN:
        Scan_Control(hWnd);
        break;
    case IDM_EXIT:
        cmd_exit(hWnd);
        break;
    default:
        break;
    }
}

/* WM_DESTROY: the prescan file, the driver, the start-up palette, all
 * tracked memory and the system colours, in that order. */
static void destroy_main(void) {
    if (bPrescan != 0) {
        /* The prescan file lies in the start-up directory. */
        char path[PIX_PATH_MAX + 16];
        const size_t n = std::strlen(PreTmpPath);
        const char* sep = n > 0 && PreTmpPath[n - 1] == '\\' ? "" : "\\";
        if (n > 0 && std::snprintf(path, sizeof path, "%s%sprescan.tmp", PreTmpPath, sep) <
                         static_cast<int>(sizeof path))
            DosDelete(path);
        else
            DosDelete("prescan.tmp");
        bPrescan = 0;
    }

    if (hScanLibrary == 0 && sdv[0] != '\0') {
        const HINSTANCE lib = LoadLibrary(sdv);
        if (lib >= 32)
            hScanLibrary = lib;
    }
    if (hScanLibrary != 0) {
        const auto fail = reinterpret_cast<FailScanProc>(GetProcAddress(hScanLibrary, "FailScan"));
        if (fail != nullptr)
            fail(0, nullptr);
        FreeLibrary(hScanLibrary);
        hScanLibrary = 0;
    }

    load_startup_palette();
    pre_pal_saved = false;

    CleanProcResource(PID_MAIN_WND);
    Implode();
    hPrePal = 0;
    hTmpPal = 0;
    hScanState = 0;
    hSINFO = 0;

    if (sys_colors_read)
        SetSysColors(SYS_COLOR_COUNT, sys_index, sys_colors);
    sys_colors_read = false;
    PostQuitMessage(0);
}

LRESULT BitmapWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        return create_main(hWnd);
    case WM_COMMAND:
        command_main(hWnd, wParam);
        return 0;
    case WM_CLOSE:
        SendMessage(hWnd, WM_COMMAND, IDM_EXIT, 0);
        return 0;
    case WM_SIZE:
        size_main(wParam, lParam);
        return 0;
    case WM_DESTROY:
        destroy_main();
        return 0;
    default:
        return DefWindowProc(hWnd, message, wParam, lParam);
    }
}
