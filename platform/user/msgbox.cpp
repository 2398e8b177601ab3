// Message boxes and beeps. The box is a real modal window (msgbox_window);
// it is written to the transcript once answered. A queued answer is given
// by pressing its button as soon as the box is on the screen; a headless
// run that nobody drives (no scenario script, no idle hook) takes the
// default button the same way, so that it can never hang.
#include <cstdlib>
#include <cstring>
#include <string>

#include "automation/idle.h"
#include "automation/msgbox_answers.h"
#include "automation/transcript.h"
#include "display/backend.h"
#include "pixplat/user.h"
#include "user/msgbox_style.h"
#include "user/msgbox_window.h"

namespace {

PixMessageBoxSink box_sink = nullptr;

bool nobody_answers() {
    const char* script = std::getenv("PIXORA_SCRIPT");
    if (script != nullptr && *script != '\0')
        return false;
    if (pix::has_idle_hook())
        return false;
    return std::strcmp(pix::backend().name(), "headless") == 0;
}

} // namespace

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    const pix::MessageBoxStyle style = pix::message_box_style(type);

    pix::MessageBoxRequest request;
    request.owner = owner;
    request.text = text != nullptr ? text : "";
    request.caption = caption != nullptr ? caption : "Error";
    request.type = type;
    // A queued answer that is not one of the box's buttons cannot be given
    // by a user; the box then answers with its default button.
    if (auto queued = pix::MessageBoxAnswers::instance().take())
        request.press_when_idle = style.has_button(*queued) ? *queued : style.default_answer;
    else if (nobody_answers())
        request.press_when_idle = style.default_answer;

    if (box_sink != nullptr)
        box_sink(request.caption.c_str(), request.text.c_str());
    const int answer = pix::run_message_box_window(request);

    std::string line = "msgbox caption=";
    line += pix::transcript_quote(request.caption);
    line += " text=";
    line += pix::transcript_quote(request.text);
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

void PixSetMessageBoxSink(PixMessageBoxSink sink) {
    box_sink = sink;
}

void MessageBeep(UINT type) {
    pix::Transcript::instance().write("beep type=" + std::to_string(type));
}
