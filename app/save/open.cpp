/*
 * The Open and Save As dialogs.
 *
 * Both list a directory with the dialog-directory functions, which make
 * the listed directory the current one: while a dialog is up, the
 * current directory is the one it shows. What needs the work files of
 * the start-up directory ("image.pxf", "scan.pxf") runs there and comes
 * back; the main window makes the start-up directory current again when
 * the dialog has ended.
 */
#include "save/open.h"

#include <cstdio>
#include <cstring>

#include "core/message.h"
#include "core/paranoid.h"
#include "core/pixapp.h"
#include "save/readit.h"
#include "save/saveas.h"
#include "scan/scanpush.h"

char DefSpec[SPEC_SIZE];
char NewSpec[SPEC_SIZE];
char DefExt[DEF_EXT_SIZE];
char NewExt[NEW_EXT_SIZE];
char DefPath[PIX_PATH_MAX];
char FileSpec[FILE_SPEC_SIZE] = "SCAN.PXF";
char TempName[PIX_PATH_MAX];
HFILE hFile = 0;
int16_t FileType = 0;
OFSTRUCT OfStruct;

namespace {

const char PXF_SPEC[] = "*.PXF";
const char PXF_EXT[] = ".PXF";

const char NO_NAME_TEXT[] = "No filename specified.";
const char OPEN_RESERVED_TEXT[] = "Not Allowed To Open Image.pxf";
const char SAVE_RESERVED_TEXT[] = "image.pxf reserved for program";
const char NO_RAW_SCAN_TEXT[] = "No 24-bit data file for save!";
const char SAVE_AS_CAPTION[] = "Save As";

/* First string of the format list; the list runs until a string is
 * missing. */
#define FORMAT_STRING_FIRST 30000
#define FORMAT_STRING_SIZE 129

/* A message with a path in it. */
#define MSG_TEXT_SIZE (PIX_PATH_MAX + 32)

/* A list box entry as DlgDirSelect gives it: an 8.3 name, or a
 * directory's name and its backslash. */
#define ENTRY_SIZE 16

/* What a position of the format list saves: the format code, the
 * extension, and for the true-colour formats, which need the raw scan
 * file, the caption of the warning when it is missing. */
struct SaveFormat {
    int16_t code;
    const char* ext;
    const char* true_caption;
};

const SaveFormat SAVE_FORMATS[] = {
    {FT_PXF_COLOR, ".PXF", nullptr},
    {FT_PXF_GRAY, ".PXF", nullptr},
    {FT_TIF_COLOR, ".TIF", nullptr},
    {FT_TIF_GRAY, ".TIF", nullptr},
    {FT_TIF_TRUE, ".TIF", " TIF True Color Save "},
    {FT_TIF_BW, ".TIF", nullptr},
    {FT_EPS_COLOR, ".EPS", nullptr},
    {FT_EPS_GRAY, ".EPS", nullptr},
    {FT_EPS_TRUE, ".EPS", " EPS True Color Save "},
    {FT_PCX_COLOR, ".PCX", nullptr},
    {FT_PCX_VGA16, ".PCX", nullptr},
    {FT_TGA8_GRAY, ".TGA", nullptr},
    {FT_TGAM8_COLOR, ".TGA", nullptr},
    {FT_TGA16_COLOR, ".TGA", nullptr},
    {FT_TGA16_TRUE, ".TGA", " TGA 16 Save "},
    {FT_TGA24_COLOR, ".TGA", nullptr},
    {FT_TGA24_TRUE, ".TGA", "Targa 24-bit Save"},
};
const LRESULT SAVE_FORMAT_COUNT = sizeof SAVE_FORMATS / sizeof SAVE_FORMATS[0];

void copy_text(char* dest, size_t size, const char* src) {
    std::snprintf(dest, size, "%s", src);
}

/* a followed by b into dest; false, with dest empty, when that does not
 * fit. */
bool join(char* dest, size_t size, const char* a, const char* b) {
    const int n = std::snprintf(dest, size, "%s%s", a, b);
    if (n < 0 || static_cast<size_t>(n) >= size) {
        dest[0] = '\0';
        return false;
    }
    return true;
}

void warn(HWND hDlg, const char* text) {
    MessageBox(hDlg, text, nullptr, MB_OK | MB_ICONEXCLAMATION);
}

/* A message of the form's text with the path in place of its %s. */
void show_with_path(HWND hDlg, const char* form, const char* path, UINT type) {
    char text[MSG_TEXT_SIZE];
    std::snprintf(text, sizeof text, form, path);
    MessageBox(hDlg, text, nullptr, type);
}

void select_name(HWND hDlg) {
    SendDlgItemMessage(hDlg, IDC_FILE_NAME, EM_SETSEL, 0, MAKELONG(0, 32767));
}

void focus_name(HWND hDlg) {
    select_name(hDlg);
    SetFocus(GetDlgItem(hDlg, IDC_FILE_NAME));
}

/* Lists a directory and pattern into the file list, shows the directory
 * and makes it current. False, changing nothing, when the directory does
 * not exist. */
bool list_dir(HWND hDlg, const char* path) {
    /* DlgDirList writes the pattern back into its argument. */
    char listing[PIX_PATH_MAX + FILE_SPEC_SIZE];
    if (!join(listing, sizeof listing, path, ""))
        return false;
    return DlgDirList(hDlg, listing, IDC_FILE_LIST, IDC_DIR_SHOWN, DIR_LIST_ATTR) != 0;
}

/* The directory shown, which is the current one, as a full path; with a
 * trailing backslash when slash is set. */
bool current_dir(char* out, size_t size, bool slash) {
    char dir[PIX_PATH_MAX];
    if (DosGetCurDir(0, dir, sizeof dir) != 0) {
        out[0] = '\0';
        return false;
    }
    const size_t n = std::strlen(dir);
    const char* end = slash && n > 0 && dir[n - 1] != '\\' ? "\\" : "";
    const int len = std::snprintf(out, size, "%c:\\%s%s", 'A' + DosGetDrive(), dir, end);
    if (len < 0 || static_cast<size_t>(len) >= size) {
        out[0] = '\0';
        return false;
    }
    return true;
}

/* The start-up directory made current for a while: back holds the
 * directory to return to. */
void enter_startup_dir(char* back, size_t size) {
    current_dir(back, size, false);
    ParanoiaAttack();
}

void leave_startup_dir(const char* back) {
    if (back[0] != '\0')
        DosChDir(back);
}

/* Whether the raw scan file lies in the start-up directory. */
bool raw_scan_exists(void) {
    char back[PIX_PATH_MAX];
    enter_startup_dir(back, sizeof back);
    const bool found = OpenFile(RAW_SCAN_FILE, &OfStruct, OF_EXIST) != HFILE_ERROR;
    leave_startup_dir(back);
    return found;
}

/* A line of the file list chosen: a drive or directory puts itself and
 * the listing pattern into the name field, a file its name. */
void file_selected(HWND hDlg, const char* pattern) {
    char entry[ENTRY_SIZE];
    const BOOL special = DlgDirSelect(hDlg, entry, IDC_FILE_LIST);
    if (entry[0] == '\0')
        return;
    char text[ENTRY_SIZE + SPEC_SIZE];
    if (special)
        join(text, sizeof text, entry, pattern);
    else
        copy_text(text, sizeof text, entry);
    SetDlgItemText(hDlg, IDC_FILE_NAME, text);
    select_name(hDlg);
}

/* The file list's notifications: a selection fills the name field, a
 * double click enters a drive or directory, or takes a file as the
 * dialog's button (press) does. */
void file_list(HWND hDlg, WORD code, const char* pattern, void (*press)(HWND)) {
    if (code == LBN_SELCHANGE) {
        file_selected(hDlg, pattern);
        focus_name(hDlg);
        return;
    }
    if (code != LBN_DBLCLK)
        return;
    char entry[ENTRY_SIZE];
    if (DlgDirSelect(hDlg, entry, IDC_FILE_LIST)) {
        char listing[ENTRY_SIZE + SPEC_SIZE];
        join(listing, sizeof listing, entry, pattern);
        SetDlgItemText(hDlg, IDC_FILE_NAME, listing);
        list_dir(hDlg, listing);
        SendDlgItemMessage(hDlg, IDC_FILE_LIST, LB_SETCURSEL, 0, 0);
        file_selected(hDlg, pattern);
        focus_name(hDlg);
    } else if (entry[0] != '\0') {
        SetDlgItemText(hDlg, IDC_FILE_NAME, entry);
        focus_name(hDlg);
        press(hDlg);
    }
}

/* ---- Open ---------------------------------------------------------------- */

void open_init(HWND hDlg) {
    copy_text(DefSpec, sizeof DefSpec, PXF_SPEC);
    copy_text(NewSpec, sizeof NewSpec, PXF_SPEC);
    copy_text(DefExt, sizeof DefExt, PXF_EXT);
    copy_text(NewExt, sizeof NewExt, PXF_EXT);
    str[0] = '\0';
    DefPath[0] = '\0';
    FileSpec[0] = '\0';
    FileName[0] = '\0';
    TempName[0] = '\0';
    hFile = 0;
    SendDlgItemMessage(hDlg, IDC_FILE_NAME, EM_LIMITTEXT, PIX_PATH_MAX - 1, 0);

    bool listed = false;
    if (image_active != 0 &&
        SeparateFile(hDlg, DefPath, sizeof DefPath, FileSpec, sizeof FileSpec, OpenName) != 0) {
        /* The directory of the image shown, its name in the field. */
        SetDlgItemText(hDlg, IDC_FILE_NAME, FileSpec);
        char dir[PIX_PATH_MAX];
        copy_text(dir, sizeof dir, DefPath);
        listed = join(DefPath, sizeof DefPath, dir, PXF_SPEC) && list_dir(hDlg, DefPath);
    } else {
        copy_text(DefPath, sizeof DefPath, PXF_SPEC);
        SetDlgItemText(hDlg, IDC_FILE_NAME, DefPath);
    }
    /* The image's directory may have gone: the current one instead. */
    if (!listed)
        list_dir(hDlg, PXF_SPEC);
    focus_name(hDlg);
}

/* Open with a pattern in the name: a typed directory is entered and
 * listed with "*.PXF"; without one, or when it cannot be listed, the
 * shown directory is listed with the typed pattern. */
void open_pattern(HWND hDlg, const char* dir, const char* pattern) {
    if (dir[0] != '\0' && join(DefPath, sizeof DefPath, dir, DefSpec) && list_dir(hDlg, DefPath))
        return;
    if (std::strlen(pattern) >= sizeof FileSpec) {
        warn(hDlg, NAME_TOO_LONG_TEXT);
        return;
    }
    current_dir(DefPath, sizeof DefPath, true);
    copy_text(FileSpec, sizeof FileSpec, pattern);
    UpdateListBox(hDlg);
    focus_name(hDlg);
}

void open_pressed(HWND hDlg) {
    char dir[PIX_PATH_MAX];
    char name[PIX_PATH_MAX];
    GetDlgItemText(hDlg, IDC_FILE_NAME, FileName, sizeof FileName);
    SeparateFile(hDlg, dir, sizeof dir, name, sizeof name, FileName);
    if (has_wildcard(name)) {
        open_pattern(hDlg, dir, name);
        return;
    }
    /* A directory alone, or a name that is only an extension, names no
     * file. */
    if (name[0] == '\0' || name[0] == '.') {
        warn(hDlg, NO_NAME_TEXT);
        return;
    }
    /* Any name is opened with the extension ".PXF": "image" and
     * "image.tif" would name the raw scan file as well. */
    if (std::strlen(name) >= sizeof FileSpec) {
        warn(hDlg, NAME_TOO_LONG_TEXT);
        return;
    }
    copy_text(FileSpec, sizeof FileSpec, name);
    if (ChangeDefExt(PXF_EXT, FileSpec, sizeof FileSpec) == 0 ||
        AddExt(FileSpec, sizeof FileSpec, PXF_EXT) == 0 || !is_dos_name(FileSpec)) {
        warn(hDlg, NAME_TOO_LONG_TEXT);
        return;
    }
    if (is_raw_scan_name(FileSpec)) {
        warn(hDlg, OPEN_RESERVED_TEXT);
        return;
    }

    char shown[PIX_PATH_MAX];
    const char* in = dir;
    if (dir[0] == '\0') {
        current_dir(shown, sizeof shown, true);
        in = shown;
    }
    if (!join(FileName, sizeof FileName, in, FileSpec)) {
        char whole[PIX_PATH_MAX + FILE_SPEC_SIZE];
        join(whole, sizeof whole, in, FileSpec);
        show_with_path(hDlg, "Cannot open %s.", whole, MB_OK | MB_ICONSTOP);
        EndDialog(hDlg, 0);
        return;
    }
    const HFILE fh = OpenFile(FileName, &OfStruct, OF_READWRITE);
    if (fh == HFILE_ERROR) {
        show_with_path(hDlg, "Cannot open %s.", FileName, MB_OK | MB_ICONSTOP);
        EndDialog(hDlg, 0);
        return;
    }
    hFile = fh;
    copy_text(OpenName, sizeof OpenName, OfStruct.szPathName);
    EndDialog(hDlg, hFile);
}

/* ---- Save As ------------------------------------------------------------- */

void save_init(HWND hDlg) {
    copy_text(DefSpec, sizeof DefSpec, PXF_SPEC);
    copy_text(NewSpec, sizeof NewSpec, PXF_SPEC);
    copy_text(NewExt, sizeof NewExt, PXF_EXT);
    FileType = FT_PXF_COLOR;
    TempName[0] = '\0';
    DefPath[0] = '\0';
    FileSpec[0] = '\0';
    FileName[0] = '\0';
    SendDlgItemMessage(hDlg, IDC_FILE_NAME, EM_LIMITTEXT, PIX_PATH_MAX - 1, 0);

    for (UINT id = FORMAT_STRING_FIRST;; ++id) {
        char entry[FORMAT_STRING_SIZE];
        if (LoadString(hInst, id, entry, sizeof entry) == 0)
            break;
        SendDlgItemMessage(hDlg, IDC_FORMAT_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
    }

    /* The directory of the image shown, or the current one when it has
     * gone. */
    char dir[PIX_PATH_MAX];
    SeparateFile(hDlg, dir, sizeof dir, FileSpec, sizeof FileSpec, OpenName);
    char listing[PIX_PATH_MAX];
    if (!join(listing, sizeof listing, dir, PXF_SPEC) || !list_dir(hDlg, listing))
        list_dir(hDlg, PXF_SPEC);
    current_dir(DefPath, sizeof DefPath, true);

    SetDlgItemText(hDlg, IDC_FILE_NAME, FileSpec);
    SendDlgItemMessage(hDlg, IDC_FORMAT_LIST, LB_SETCURSEL, 0, 0);
    focus_name(hDlg);
}

/* A format chosen in the list. A true-colour format without the raw scan
 * file is refused: the format, its extension and the listing stay those
 * of the format chosen before. */
void format_chosen(HWND hDlg) {
    LRESULT pos = SendDlgItemMessage(hDlg, IDC_FORMAT_LIST, LB_GETCURSEL, 0, 0);
    if (pos == LB_ERR) {
        SendDlgItemMessage(hDlg, IDC_FORMAT_LIST, LB_SETCURSEL, 0, 0);
        pos = 0;
    }
    if (pos < 0 || pos >= SAVE_FORMAT_COUNT)
        return;
    const SaveFormat& format = SAVE_FORMATS[pos];
    if (format.true_caption != nullptr && !raw_scan_exists()) {
        MessageBox(hDlg, NO_RAW_SCAN_TEXT, format.true_caption, MB_OK | MB_ICONEXCLAMATION);
        return;
    }

    copy_text(NewExt, sizeof NewExt, format.ext);
    GetDlgItemText(hDlg, IDC_FILE_NAME, TempName, sizeof TempName);
    ChangeDefExt(NewExt, TempName, sizeof TempName);
    SetDlgItemText(hDlg, IDC_FILE_NAME, TempName);
    select_name(hDlg);

    FileType = format.code;
    join(NewSpec, sizeof NewSpec, "*", NewExt);
    list_dir(hDlg, NewSpec);
}

void save_pressed(HWND hDlg) {
    GetDlgItemText(hDlg, IDC_FILE_NAME, TempName, sizeof TempName);
    if (CheckFileName(hDlg, FileName, sizeof FileName, TempName) == 0)
        return;
    if (SeparateFile(hDlg, DefPath, sizeof DefPath, FileSpec, sizeof FileSpec, TempName) == 0) {
        warn(hDlg, NAME_TOO_LONG_TEXT);
        return;
    }
    if (is_raw_scan_name(FileSpec) || same_text(FileSpec, "image")) {
        Alert(hDlg, SAVE_RESERVED_TEXT);
        return;
    }

    /* A typed directory becomes the current one. One that cannot be
     * listed keeps its name, so that the file is not written elsewhere. */
    char listing[PIX_PATH_MAX + SPEC_SIZE];
    const bool listed = join(listing, sizeof listing, DefPath, NewSpec) && list_dir(hDlg, listing);
    if (listed)
        current_dir(DefPath, sizeof DefPath, true);

    /* A directory alone is entered, and nothing saved. */
    if (FileSpec[0] == '\0') {
        focus_name(hDlg);
        return;
    }
    if (FileSpec[0] == '.') {
        warn(hDlg, NO_NAME_TEXT);
        return;
    }
    if (ChangeDefExt(NewExt, FileSpec, sizeof FileSpec) == 0 ||
        AddExt(FileSpec, sizeof FileSpec, NewExt) == 0 || !is_dos_name(FileSpec)) {
        warn(hDlg, NAME_TOO_LONG_TEXT);
        return;
    }
    /* "image.tif" in a PXF format would be the raw scan file. */
    if (is_raw_scan_name(FileSpec)) {
        Alert(hDlg, SAVE_RESERVED_TEXT);
        return;
    }

    bool named = join(FileName, sizeof FileName, DefPath, FileSpec);
    /* The save runs in the start-up directory: the path must not depend
     * on the current one. */
    if (named && !listed) {
        named = OpenFile(FileName, &OfStruct, OF_PARSE) != HFILE_ERROR;
        if (named)
            copy_text(FileName, sizeof FileName, OfStruct.szPathName);
    }
    if (!named) {
        char whole[PIX_PATH_MAX + FILE_SPEC_SIZE];
        join(whole, sizeof whole, DefPath, FileSpec);
        show_with_path(hDlg, "Unable to save %s", whole, MB_OK | MB_ICONINFORMATION);
        return;
    }

    if (OpenFile(FileName, &OfStruct, OF_EXIST) != HFILE_ERROR) {
        char question[MSG_TEXT_SIZE];
        std::snprintf(question, sizeof question, "Replace %s?", FileName);
        if (MessageBox(hDlg, question, SAVE_AS_CAPTION, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return;
    }

    SetCursor(hHourGlass);
    char back[PIX_PATH_MAX];
    enter_startup_dir(back, sizeof back);
    const int result = SaveAs(hDlg, OpenName, FileName, FileType);
    leave_startup_dir(back);
    SetCursor(hSaveCursor);
    if (result == 1) {
        EndDialog(hDlg, 1);
        return;
    }
    show_with_path(hDlg, "Unable to save %s", FileName, MB_OK | MB_ICONINFORMATION);
}

} // namespace

void UpdateListBox(HWND hDlg) {
    char listing[PIX_PATH_MAX + FILE_SPEC_SIZE];
    if (join(listing, sizeof listing, DefPath, FileSpec))
        list_dir(hDlg, listing);
    SetDlgItemText(hDlg, IDC_FILE_NAME, FileSpec);
}

BOOL OpenDlg(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        open_init(hDlg);
        return FALSE; /* the name field has the focus */
    case WM_COMMAND:
        switch (wParam) {
        case IDOK:
            open_pressed(hDlg);
            return TRUE;
        case IDCANCEL:
            hFile = 0;
            EndDialog(hDlg, 0);
            return TRUE;
        case IDC_FILE_LIST:
            file_list(hDlg, HIWORD(lParam), DefSpec, open_pressed);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

BOOL SaveAsDlg(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        save_init(hDlg);
        return FALSE; /* the name field has the focus */
    case WM_COMMAND:
        switch (wParam) {
        case IDOK:
            save_pressed(hDlg);
            return TRUE;
        case IDCANCEL:
            EndDialog(hDlg, 2);
            return TRUE;
        case IDC_FILE_LIST:
            file_list(hDlg, HIWORD(lParam), NewSpec, save_pressed);
            return TRUE;
        case IDC_FORMAT_LIST:
            if (HIWORD(lParam) == LBN_SELCHANGE || HIWORD(lParam) == LBN_DBLCLK)
                format_chosen(hDlg);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}
