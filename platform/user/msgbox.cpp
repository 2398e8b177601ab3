// Message boxes and beeps, headless: the box is written to the transcript and
// answered at once, by the next queued answer or by its default button.
#include <string>

#include "automation/msgbox_answers.h"
#include "automation/transcript.h"
#include "pixplat/user.h"
#include "user/msgbox_style.h"

int MessageBox(HWND /*owner*/, LPCSTR text, LPCSTR caption, UINT type) {
    const pix::MessageBoxStyle style = pix::message_box_style(type);

    // A queued answer that is not one of the box's buttons cannot be given
    // by a user; the box then answers with its default button.
    int answer = style.default_answer;
    if (auto queued = pix::MessageBoxAnswers::instance().take();
        queued && style.has_button(*queued))
        answer = *queued;

    std::string line = "msgbox caption=";
    line += pix::transcript_quote(caption != nullptr ? caption : "Error");
    line += " text=";
    line += pix::transcript_quote(text != nullptr ? text : "");
    line += " buttons=";
    line += style.buttons_name;
    line += " icon=";
    line += style.icon_name;
    line += " modal=";
    line += style.modal_name;
    line += " answer=";
    line += pix::message_box_answer_name(answer);
    pix::Transcript::instance().write(std::move(line));
    return answer;
}

void MessageBeep(UINT type) {
    pix::Transcript::instance().write("beep type=" + std::to_string(type));
}
