// pixora.conf: one serial device a line ("/dev/ttyUSB0"), "#" starts a
// comment, and a line "speed 57600" or "speed 9600" sets the line speed
// of the transfers (57600 when the file does not say).
#pragma once

#include <istream>
#include <string>
#include <vector>

struct BackendConfig {
    std::vector<std::string> devices;
    int baud = 57600;
};

// Reads the configuration from a stream. Lines it does not understand are
// reported (debug level 1) and skipped.
BackendConfig ParseConfig(std::istream& in);

// Finds pixora.conf in the directories SANE_CONFIG_DIR names (a list
// separated by ":"; an empty entry at its end adds the default places),
// else in the current directory and in the system's sane.d, and reads it.
// No file gives the defaults and no device.
BackendConfig ReadConfig();
