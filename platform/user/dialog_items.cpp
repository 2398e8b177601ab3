// The dialog-item functions: each is a message to the item.
#include <cstdio>

#include "pixplat/controls.h"
#include "pixplat/dialog.h"

// Reads and writes dialog items by id. Each call finds the item with GetDlgItem and sends it one
// message, and the text and number functions build on one another, so a missing item quietly
// yields 0 or does nothing.
LRESULT SendDlgItemMessage(HWND dlg, int id, UINT message, WPARAM wparam, LPARAM lparam) {
    const HWND item = GetDlgItem(dlg, id);
    return item != 0 ? SendMessage(item, message, wparam, lparam) : 0;
}

void SetDlgItemText(HWND dlg, int id, LPCSTR text) {
    SendDlgItemMessage(dlg, id, WM_SETTEXT, 0,
                       reinterpret_cast<LPARAM>(text != nullptr ? text : ""));
}

int GetDlgItemText(HWND dlg, int id, LPSTR buf, int size) {
    if (buf == nullptr || size <= 0)
        return 0;
    // Emptied first, so that a missing item leaves the caller with a valid empty string.
    buf[0] = '\0';
    const LRESULT n =
        SendDlgItemMessage(dlg, id, WM_GETTEXT, static_cast<WPARAM>(size > 0xFFFF ? 0xFFFF : size),
                           reinterpret_cast<LPARAM>(buf));
    return static_cast<int>(n);
}

void SetDlgItemInt(HWND dlg, int id, UINT value, BOOL is_signed) {
    // Values are 16-bit, as the dialogs' numbers are.
    char text[16];
    // The same bits read differently by sign: 65535 is written as "-1" when signed and as "65535"
    // when not.
    if (is_signed)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<int16_t>(value)));
    else
        std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(static_cast<uint16_t>(value)));
    SetDlgItemText(dlg, id, text);
}

UINT GetDlgItemInt(HWND dlg, int id, BOOL* translated, BOOL is_signed) {
    // Cleared before any parsing, so every early return reports failure. A result of 0 alone
    // cannot tell a failure from a real zero.
    if (translated != nullptr)
        *translated = FALSE;
    char text[64];
    if (GetDlgItem(dlg, id) == 0)
        return 0;
    GetDlgItemText(dlg, id, text, sizeof text);
    // Blanks around the number are allowed; anything else is not.
    const char* p = text;
    while (*p == ' ')
        ++p;
    const bool negative = *p == '-';
    if (negative && !is_signed)
        return 0;
    if (*p == '-' || *p == '+')
        ++p;
    if (*p < '0' || *p > '9')
        return 0;
    long value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (*p - '0');
        // Stopping above 65535 after each digit keeps value small enough that a long run of digits
        // cannot overflow it.
        if (value > 65535)
            return 0;
        ++p;
    }
    while (*p == ' ')
        ++p;
    if (*p != '\0')
        return 0;
    if (negative)
        value = -value;
    // The signed range is narrower: "40000" passes the loop but is refused when signed, while
    // "-32768" is accepted.
    if (is_signed ? (value < -32768 || value > 32767) : value > 65535)
        return 0;
    if (translated != nullptr)
        *translated = TRUE;
    return static_cast<UINT>(is_signed ? static_cast<UINT>(static_cast<int>(value))
                                       : static_cast<UINT>(value));
}

void CheckDlgButton(HWND dlg, int id, UINT check) {
    SendDlgItemMessage(dlg, id, BM_SETCHECK, static_cast<WPARAM>(check), 0);
}

UINT IsDlgButtonChecked(HWND dlg, int id) {
    return static_cast<UINT>(SendDlgItemMessage(dlg, id, BM_GETCHECK, 0, 0));
}

void CheckRadioButton(HWND dlg, int first_id, int last_id, int check_id) {
    // Both ends of the range are included. A check_id outside it leaves the whole group unchecked.
    for (int id = first_id; id <= last_id; ++id)
        SendDlgItemMessage(dlg, id, BM_SETCHECK, id == check_id ? 1 : 0, 0);
}
