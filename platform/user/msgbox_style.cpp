/*
 * Splits a message box's type flags by mask into a button list, a default button, an icon name and
 * a modality name. message_box_style picks the button set first, since the default button's index
 * has to be checked against that set's size. The style it returns holds its own copy of the button
 * list, while its names point at string literals.
 */
#include "user/msgbox_style.h"

#include <algorithm>
#include <array>

#include "pixplat/user.h"

namespace pix {

namespace {

struct ButtonSet {
    const char* name;
    std::vector<int> buttons;
};

const ButtonSet& button_set(UINT type) {
    static const std::array<ButtonSet, 6> sets = {{
        {"ok", {IDOK}},
        {"okcancel", {IDOK, IDCANCEL}},
        {"abortretryignore", {IDABORT, IDRETRY, IDIGNORE}},
        {"yesnocancel", {IDYES, IDNO, IDCANCEL}},
        {"yesno", {IDYES, IDNO}},
        {"retrycancel", {IDRETRY, IDCANCEL}},
    }};
    // The masked value is the row number, so the rows must stay in the numeric order of the MB_
    // button constants, MB_OK (0) first.
    UINT index = type & MB_TYPEMASK;
    return index < sets.size() ? sets[index] : sets[MB_OK];
}

const char* icon_name(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        return "stop";
    case MB_ICONQUESTION:
        return "question";
    case MB_ICONEXCLAMATION:
        return "exclamation";
    case MB_ICONASTERISK:
        return "information";
    default:
        return "none";
    }
}

const char* modal_name(UINT type) {
    // The system flag is tested first, so it wins when both flags are set.
    if (type & MB_SYSTEMMODAL)
        return "system";
    if (type & MB_TASKMODAL)
        return "task";
    return "application";
}

} // namespace

bool MessageBoxStyle::has_button(int id) const {
    return std::find(buttons.begin(), buttons.end(), id) != buttons.end();
}

MessageBoxStyle message_box_style(UINT type) {
    const ButtonSet& set = button_set(type);
    // MB_DEFBUTTON2 is 0x100, which the shift turns into index 1; for MB_YESNO that is IDNO.
    size_t def = (type & MB_DEFMASK) >> 8;
    if (def >= set.buttons.size())
        def = 0;
    return {set.buttons, set.buttons[def], set.name, icon_name(type), modal_name(type)};
}

const char* message_box_answer_name(int id) {
    switch (id) {
    case IDOK:
        return "ok";
    case IDCANCEL:
        return "cancel";
    case IDABORT:
        return "abort";
    case IDRETRY:
        return "retry";
    case IDIGNORE:
        return "ignore";
    case IDYES:
        return "yes";
    case IDNO:
        return "no";
    default:
        return "none";
    }
}

} // namespace pix
