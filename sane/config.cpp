/*
 * Builds the backend's settings from a text file. ReadConfig walks the directory list, opens the
 * first file it can and hands the stream to ParseConfig, which sorts the lines into speed settings
 * and device paths. Files of several directories are not merged, and a line that is refused costs
 * only itself: parsing goes on with the next.
 */
#include "config.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "debug.h"

#ifndef PIXORA_SANE_CONFIG_DIR
#define PIXORA_SANE_CONFIG_DIR "/etc/sane.d"
#endif

namespace {

const char kConfigName[] = "pixora.conf";

std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// The directories to look in, in order.
std::vector<std::string> ConfigDirs() {
    const std::vector<std::string> defaults = {".", PIXORA_SANE_CONFIG_DIR};
    const char* env = std::getenv("SANE_CONFIG_DIR");
    if (env == nullptr)
        return defaults;
    std::vector<std::string> dirs;
    std::string list = env;
    // getline gives no last empty piece for "/a:", so the closing colon is looked for in the
    // string itself. That list becomes "/a", ".", then the built-in directory.
    const bool add_defaults = !list.empty() && list.back() == ':';
    std::stringstream parts(list);
    std::string dir;
    while (std::getline(parts, dir, ':'))
        if (!dir.empty())
            dirs.push_back(dir);
    if (add_defaults)
        dirs.insert(dirs.end(), defaults.begin(), defaults.end());
    return dirs;
}

} // namespace

BackendConfig ParseConfig(std::istream& in) {
    BackendConfig config;
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        const std::string line = Trim(raw.substr(0, raw.find('#')));
        if (line.empty())
            continue;
        // The character after the word decides: "speed 9600" is a setting, "speedy" a device path.
        // A bare "speed" has an empty value and is reported. The last valid speed line wins.
        if (line.rfind("speed", 0) == 0 &&
            (line.size() == 5 || line[5] == ' ' || line[5] == '\t')) {
            const std::string value = Trim(line.substr(5));
            if (value == "57600" || value == "9600")
                config.baud = std::atoi(value.c_str());
            else
                Dbg(1, "%s line %d: speed \"%s\" is neither 57600 nor 9600, ignored", kConfigName,
                    number, value.c_str());
            continue;
        }
        if (line.size() >= PATH_MAX) {
            Dbg(1, "%s line %d: a device path longer than %d bytes, ignored", kConfigName, number,
                PATH_MAX - 1);
            continue;
        }
        config.devices.push_back(line);
    }
    return config;
}

BackendConfig ReadConfig() {
    for (const std::string& dir : ConfigDirs()) {
        const std::string path = dir + "/" + kConfigName;
        std::ifstream in(path);
        if (!in)
            continue;
        Dbg(2, "reading %s", path.c_str());
        return ParseConfig(in);
    }
    Dbg(2, "no %s found", kConfigName);
    return BackendConfig{};
}
