// Helpers of the PXF tests: a full disk on demand, and the transcript line
// of a message box.
#pragma once

#include <csignal>
#include <string>
#include <sys/resource.h>

// Makes file writes beyond a given size fail, as on a full disk: a write
// that crosses the limit is cut short and the next one fails. The process's
// file-size limit is set for the lifetime of the object (SIGXFSZ ignored)
// and restored afterwards.
class WriteLimit {
  public:
    explicit WriteLimit(rlim_t bytes) {
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit lim = old_;
        lim.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~WriteLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }
    WriteLimit(const WriteLimit&) = delete;
    WriteLimit& operator=(const WriteLimit&) = delete;

  private:
    rlimit old_{};
    void (*old_handler_)(int) = SIG_DFL;
};

// The transcript line of an information box with an OK button, answered.
inline std::string InfoBoxLine(const std::string& caption, const std::string& text,
                               const char* modal = "application") {
    return "msgbox caption=\"" + caption + "\" text=\"" + text +
           "\" buttons=ok icon=information modal=" + modal + " answer=ok";
}
