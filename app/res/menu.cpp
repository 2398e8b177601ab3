/*
 * Menu "Pixora": the main window's one drop-down. Close, Save and Save As
 * start grayed: there is no image yet.
 */
#include "res/res_data.h"

namespace {

const PixMenuItem file_items[] = {
    {"&Open", 201, MF_ENABLED, nullptr, 0}, {"&Close", 202, MF_GRAYED, nullptr, 0},
    {"&Save", 203, MF_GRAYED, nullptr, 0},  {"Save &As", 204, MF_GRAYED, nullptr, 0},
    {nullptr, 0, MF_SEPARATOR, nullptr, 0}, {"Sca&n", 209, MF_ENABLED, nullptr, 0},
    {nullptr, 0, MF_SEPARATOR, nullptr, 0}, {"E&xit", 222, MF_ENABLED, nullptr, 0},
    {nullptr, 0, MF_SEPARATOR, nullptr, 0}, {"A&bout Pixora 100", 100, MF_ENABLED, nullptr, 0},
};

const PixMenuItem bar_items[] = {
    {"&File", 0, MF_POPUP, file_items, sizeof file_items / sizeof file_items[0]},
};

} // namespace

const PixMenuTemplate pixora_menu = {bar_items, sizeof bar_items / sizeof bar_items[0]};
