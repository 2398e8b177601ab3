/*
 * Writes a SANE configuration of the test's own and runs scanimage under it as a child process.
 * SaneEnvironment comes first, as the settings it returns name the directory it has just filled;
 * RunScanimage then waits for the child and returns its status and output.
 */
#include "scanimage.h"

#include <fstream>

#ifndef PIXORA_SCANIMAGE
#define PIXORA_SCANIMAGE "/usr/bin/scanimage"
#endif
#ifndef PIXORA_SANE_DIR
#define PIXORA_SANE_DIR "."
#endif

std::vector<std::string> SaneEnvironment(const std::string& dir,
                                         const std::vector<std::string>& conf_lines) {
    // This temporary closes dll.conf at once and conf closes on return, so both files are complete
    // before a child reads them.
    std::ofstream(dir + "/dll.conf") << "pixora\n";
    std::ofstream conf(dir + "/pixora.conf");
    for (const std::string& line : conf_lines)
        conf << line << "\n";
    // No ":" at the end: the system's own configuration stays out.
    std::vector<std::string> env = {"SANE_CONFIG_DIR=" + dir,
                                    std::string("LD_LIBRARY_PATH=") + PIXORA_SANE_DIR,
                                    "SANE_DEBUG_PIXORA=1"};
#ifdef PIXORA_SANE_PRELOAD
    env.push_back(std::string("LD_PRELOAD=") + PIXORA_SANE_PRELOAD);
#endif
    return env;
}

Scanimage::Scanimage(const std::vector<std::string>& args, const std::vector<std::string>& env)
    : ChildProcess(PIXORA_SCANIMAGE, args, env) {}

ScanimageRun RunScanimage(const std::vector<std::string>& args,
                          const std::vector<std::string>& env) {
    Scanimage p(args, env);
    // A status of -1 makes a test that expects 0 fail and print this text.
    if (!p.started())
        return {-1, "", "scanimage did not start"};
    const int status = p.wait();
    return {status, p.out(), p.err()};
}
