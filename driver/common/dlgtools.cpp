/*
 * Dialog helpers of the setup dialogs and the driver's text routines.
 */
#include "common/dlgtools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/dll.h"

namespace {

// The "-" is allowed at any place here; is_number itself limits it to the front.
const char integer_chars[] = "0123456789-";
const char decimal_chars[] = "0123456789.";

/* Besides its characters, a number needs a digit, and its sign (integer) or
 * its point (decimal) at most once and the sign only in front: myatoi would
 * read "1-" as 23 and an empty field as 0. */
bool is_number(const char* text, int type) {
    const char* allowed = type == EDIT_DECIMAL ? decimal_chars : integer_chars;
    const size_t len = std::strlen(text);
    // lstrspn stops at the first character outside the set, so a count below the length means a
    // foreign character: "12a" counts 2 of 3.
    if (static_cast<size_t>(lstrspn(text, allowed)) != len)
        return false;
    int digits = 0, points = 0;
    for (size_t i = 0; i < len; ++i) {
        if (text[i] >= '0' && text[i] <= '9')
            ++digits;
        else if (text[i] == '.')
            ++points;
        else if (i != 0) /* a "-" after the first place */
            return false;
    }
    // A lone "-" or "." passes the character test but has no digit. An integer text never gets a
    // point this far, so one test serves both kinds.
    return digits > 0 && points <= 1;
}

void copy_text(char* to, const char* from) {
    std::snprintf(to, DLG_TEXT_SIZE, "%s", from);
}

/* Appends text at *pos in out (size bytes), cutting it at the end. */
void put_text(char* out, size_t size, size_t* pos, const char* text) {
    // One byte is kept for the terminator, so a full buffer takes nothing more. A null text adds
    // nothing, which lets callers leave out a part.
    if (text == nullptr || *pos + 1 >= size)
        return;
    const int n = std::snprintf(out + *pos, size - *pos, "%s", text);
    // snprintf returns the length the whole text would need, not what it wrote. With size 256 and
    // *pos 250, a 10-character text returns 10 but only 5 fit; the limit puts *pos at 255, on the
    // terminator.
    if (n > 0)
        *pos = std::min(size - 1, *pos + static_cast<size_t>(n));
}

void put_number(char* out, size_t size, size_t* pos, long n) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "%ld", n);
    put_text(out, size, pos, digits);
}

/* The finished text replaces send_buf; it is built aside first because a
 * caller may pass a text that lies in send_buf. */
char* to_send_buf(const char* built) {
    // The builders' buffers have the size of send_buf, so the text and its terminator fit. Each
    // call overwrites the text returned by the one before.
    std::memcpy(send_buf, built, std::strlen(built) + 1);
    return send_buf;
}

} // namespace

int DoEditText(HWND dlg, HWND edit, WORD notification, int id, char* text, int16_t* target,
               int type, int maxlen, int min, int max) {
    (void)edit;
    if (notification != EN_KILLFOCUS)
        return 0;
    if (maxlen < 0)
        maxlen = 0;
    // Both typed and the caller's text hold DLG_TEXT_SIZE bytes, so at most 11 characters and the
    // terminator are read.
    if (maxlen > DLG_TEXT_SIZE - 1)
        maxlen = DLG_TEXT_SIZE - 1;
    char typed[DLG_TEXT_SIZE];
    GetDlgItemText(dlg, id, typed, maxlen + 1);

    long value = 0;
    bool good = is_number(typed, type);
    // myatoi and myatopd check nothing themselves, so they run only on a text that is_number
    // accepted.
    if (good) {
        if (type == EDIT_DECIMAL)
            value = static_cast<long>(std::trunc(myatopd(typed) * 100.0));
        else
            value = myatoi(typed);
        // For EDIT_DECIMAL the limits are in hundredths as well: "2.5" is compared as 250.
        good = value >= min && value <= max;
    }
    if (!good) {
        // *target and text are both still unchanged here, so the field again shows the text that
        // was last kept.
        SetDlgItemText(dlg, id, text);
        MessageBeep(0);
        return 0;
    }
    copy_text(text, typed);
    *target = static_cast<int16_t>(value);
    SetFocus(GetDlgItem(dlg, EDIT_NEXT_FOCUS));
    return 0;
}

// The new flag comes from the button's present mark, not from the old *flag, so the two agree
// afterwards even if they differed before.
void Toggle(HWND dlg, int id, int16_t* flag) {
    *flag = IsDlgButtonChecked(dlg, id) ? 0 : 1;
    CheckDlgButton(dlg, id, static_cast<UINT>(*flag));
}

void SetCheck(HWND dlg, int id, int flag) {
    // Other non-zero flags are reduced to 1, because CheckDlgButton takes 2 as the third, greyed
    // state.
    CheckDlgButton(dlg, id, flag != 0 ? 1 : 0);
}

void ShowNumber(HWND dlg, long value, int id) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "%ld", value);
    SetDlgItemText(dlg, id, digits);
}

void ShowEditNumber(HWND dlg, int id, long value, char* text) {
    std::snprintf(text, DLG_TEXT_SIZE, "%ld", value);
    SetDlgItemText(dlg, id, text);
}

void SetNumberField(HWND dlg, int edit_id, int scroll_id, int16_t value, int min, int max,
                    char* text) {
    const HWND bar = GetDlgItem(dlg, scroll_id);
    // The range goes first because a scroll bar holds its position within its range. Only the
    // second call redraws.
    SetScrollRange(bar, SB_CTL, min, max, FALSE);
    SetScrollPos(bar, SB_CTL, value, TRUE);
    SendDlgItemMessage(dlg, edit_id, EM_LIMITTEXT, EDIT_NUMBER_CHARS, 0);
    ShowEditNumber(dlg, edit_id, value, text);
}

void StepNumber(HWND dlg, WPARAM code, int16_t* value, int min, int max, int edit_id, char* text) {
    if (code == SB_LINEUP) {
        // The limit is tested before the step, so a value already at or beyond max stays as it is.
        if (*value >= max) {
            MessageBeep(0);
            return;
        }
        ++*value;
    } else if (code == SB_LINEDOWN) {
        if (*value <= min) {
            MessageBeep(0);
            return;
        }
        --*value;
    } else {
        // Leaving here also keeps the field's text from being rewritten for codes that change
        // nothing.
        return;
    }
    ShowEditNumber(dlg, edit_id, *value, text);
}

int16_t myatoi(const char* text) {
    const size_t first = text[0] == '-' ? 1 : 0;
    /* Unsigned arithmetic: the sum wraps as the 16-bit original's did. */
    uint32_t sum = 0, weight = 1;
    for (size_t i = std::strlen(text); i > first; --i) {
        // The low four bits of the characters "0" to "9" are the digit's value. "-" is 0x2D and
        // would count as 13, so a leading one is left out of the loop.
        sum += (static_cast<uint32_t>(static_cast<unsigned char>(text[i - 1])) & 0x0F) * weight;
        weight *= 10;
    }
    if (first != 0)
        sum = 0u - sum;
    // Only the low 16 bits count: "40000" is 0x9C40 and comes back as -25536.
    return static_cast<int16_t>(static_cast<uint16_t>(sum & 0xFFFF));
}

double myatopd(const char* text) {
    const char* point = std::strchr(text, '.');
    // Without a point the whole text is the integer part. "12.5" gives 2 + 10 here, and the second
    // loop adds 5 x 0.1.
    const size_t whole = point != nullptr ? static_cast<size_t>(point - text) : std::strlen(text);
    double value = 0.0, weight = 1.0;
    for (size_t i = whole; i > 0; --i) {
        value += (static_cast<unsigned char>(text[i - 1]) & 0x0F) * weight;
        weight *= 10.0;
    }
    if (point != nullptr) {
        weight = 0.1;
        for (const char* p = point + 1; *p != '\0'; ++p) {
            value += (static_cast<unsigned char>(*p) & 0x0F) * weight;
            weight /= 10.0;
        }
    }
    return value;
}

int pdtos(double value, int digits, char* buf, size_t size) {
    if (size == 0)
        return 0;
    if (digits < 0)
        digits = 0;
    if (digits > 9)
        digits = 9;
    const int n = std::snprintf(buf, size, "%.*f", digits, value);
    // A result of size or more means the text was cut; the caller gets an empty text rather than a
    // shortened number.
    if (n < 0 || static_cast<size_t>(n) >= size) {
        buf[0] = '\0';
        return 0;
    }
    return n;
}

int lstrspn(const char* text, const char* allowed) {
    int n = 0;
    // The end is tested first because strchr also finds the terminator of allowed, and the loop
    // would run past the text.
    while (text[n] != '\0' && std::strchr(allowed, text[n]) != nullptr)
        ++n;
    return n;
}

const char* repoint(const char* text) {
    // A text of zeros alone ends up empty, which myatoi reads as 0.
    while (*text == '0')
        ++text;
    return text;
}

void TranslateN(const char* text, int16_t* first, int16_t* second) {
    const size_t len = std::strlen(text);
    // Position 5 is the separator and is skipped: "00200 00320" gives 200 and 320. A short second
    // field, as in "00200 32", is copied as far as it goes and gives 32.
    const size_t starts[2] = {0, 6};
    int16_t* values[2] = {first, second};
    for (int f = 0; f < 2; ++f) {
        char field[6] = "";
        if (starts[f] < len) {
            std::memcpy(field, text + starts[f], std::min<size_t>(5, len - starts[f]));
            field[std::min<size_t>(5, len - starts[f])] = '\0';
        }
        *values[f] = myatoi(repoint(field));
    }
}

char* sint(const char* text, long n) {
    char out[DRV_SEND_BUF_SIZE];
    size_t pos = 0;
    out[0] = '\0';
    put_text(out, sizeof out, &pos, text);
    put_number(out, sizeof out, &pos, n);
    return to_send_buf(out);
}

char* sintp(const char* text, long n, const char* text2) {
    char out[DRV_SEND_BUF_SIZE];
    size_t pos = 0;
    out[0] = '\0';
    put_text(out, sizeof out, &pos, text);
    put_number(out, sizeof out, &pos, n);
    put_text(out, sizeof out, &pos, text2);
    return to_send_buf(out);
}

char* sint2(const char* text, long n, const char* text2, long m) {
    char out[DRV_SEND_BUF_SIZE];
    size_t pos = 0;
    out[0] = '\0';
    put_text(out, sizeof out, &pos, text);
    put_number(out, sizeof out, &pos, n);
    put_text(out, sizeof out, &pos, text2);
    put_number(out, sizeof out, &pos, m);
    return to_send_buf(out);
}

char* sint3p(const char* text, long n, const char* t2, long m, const char* t3, long k,
             const char* t4) {
    char out[DRV_SEND_BUF_SIZE];
    size_t pos = 0;
    out[0] = '\0';
    put_text(out, sizeof out, &pos, text);
    put_number(out, sizeof out, &pos, n);
    put_text(out, sizeof out, &pos, t2);
    put_number(out, sizeof out, &pos, m);
    put_text(out, sizeof out, &pos, t3);
    put_number(out, sizeof out, &pos, k);
    put_text(out, sizeof out, &pos, t4);
    return to_send_buf(out);
}
