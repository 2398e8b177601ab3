// Runs a scenario script from the application's idle turns: one step a
// turn, so that what a step sets off (a dialog opening, a repaint) is done
// before the next step looks. A wait step stays until its window appears
// (or goes) or its time is up. The runner starts by itself when
// PIXORA_SCRIPT names a file.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "automation/script.h"
#include "pixplat/automation.h"

namespace pix {

class ScriptRunner {
  public:
    static ScriptRunner& instance();

    bool start(const std::string& text, const std::string& name, pixauto::ScriptFinish finish,
               std::string* error);
    // Reads and starts the file; a file that cannot be read or parsed ends
    // the run at once with status 1.
    void start_file(const std::string& path);
    void stop();

  private:
    void turn();
    // False when the painting check failed (the run has ended).
    bool painting_checked();
    // True when the step is done, false while it waits; a failure sets
    // *failure.
    bool run(const script::Step& step, std::string* failure);
    void end(int status, const std::string& message);

    std::vector<script::Step> steps_;
    size_t next_ = 0;
    std::string name_;
    pixauto::ScriptFinish finish_ = nullptr;
    bool step_started_ = false;
    std::chrono::steady_clock::time_point started_at_;
};

} // namespace pix
