// jx100-emu: a Sharp JX-100 colour scanner on a pseudo-terminal.
#include <csignal>
#include <cstdio>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>

#include "bed.h"
#include "chart.h"
#include "options.h"
#include "picture.h"
#include "pty.h"
#include "scanner.h"
#include "session.h"
#include "transcript.h"

namespace {

int fail(const std::string& what) {
    std::fprintf(stderr, "jx100-emu: %s\n", what.c_str());
    return 1;
}

} // namespace

// Returns 2 for a bad command line, 1 when setup fails and 0 otherwise, which includes a session
// ended by a signal.
int main(int argc, char** argv) {
    using namespace jx100;
    std::string error;
    const auto parsed = parse_options(argc, argv, &error);
    if (!parsed) {
        std::fprintf(stderr, "jx100-emu: %s\n%s", error.c_str(), usage_text());
        return 2;
    }
    const Options& options = *parsed;
    if (options.help) {
        std::fputs(usage_text(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts("jx100-emu " PIXORA_VERSION);
        return 0;
    }

    Picture document;
    if (!options.document.empty()) {
        auto loaded = load_picture(options.document, &error);
        if (!loaded)
            return fail(error);
        document = std::move(*loaded);
    } else {
        document = make_chart();
    }
    const Bed bed(document);
    document = Picture{};

    // Handled before the transcript and pseudo-terminal are opened, as writing the picture needs
    // neither.
    if (!options.dump_chart.empty()) {
        if (!write_ppm(options.dump_chart, bed.grid(), &error))
            return fail(error);
        return 0;
    }

    Transcript log;
    if (!options.transcript.empty() && !log.open(options.transcript))
        return fail("cannot create the transcript '" + options.transcript + "'");

    // Must come before the link exists: SIGINT, SIGTERM and SIGHUP stay blocked from here and are
    // let in only during the session's ppoll, so one that arrives during setup still makes run()
    // return and the link is removed.
    prepare_signals();
    if (options.exit_with_parent) {
        /* A test that dies without ending its scanner must not leave it
         * running (and holding the test's output open). */
        const pid_t parent = getppid();
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // No signal comes for a parent that died before prctl took effect, but the parent id has
        // then changed.
        if (getppid() != parent)
            return 0;
    }
    Pty pty;
    if (!pty.open(&error))
        return fail(error);
    PtyLink link;
    if (!options.link.empty() && !link.create(options.link, pty.slave_path(), &error))
        return fail(error);

    log.line("PTY " + pty.slave_path());
    log.line("IDENT " + quoted(options.ident));
    std::printf("PTY %s\n", pty.slave_path().c_str());
    // A piped stdout is fully buffered, so without the flush a program waiting for this line would
    // not see it while run() blocks. The link, if asked for, already exists.
    std::fflush(stdout);

    Scanner scanner(bed, options, log);
    Session session(pty, scanner, options, log);
    session.run();
    link.remove();
    return 0;
}
