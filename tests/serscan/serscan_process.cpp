/*
 * Runs serscan to its end and returns its status and standard output, or -1 and no text if
 * starting fails.
 */
#include "serscan_process.h"

#ifndef PIXORA_SERSCAN_PATH
#define PIXORA_SERSCAN_PATH "serscan"
#endif

std::string SerscanProcess::program() {
    return PIXORA_SERSCAN_PATH;
}

SerscanRun RunSerscan(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    SerscanProcess p(args, env);
    if (!p.started())
        return {-1, ""};
    const int status = p.wait();
    return {status, p.output()};
}
