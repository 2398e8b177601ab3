/*
 * Saving and restoring the start-up drive and directory.
 */
#include "core/paranoid.h"

#include <cstdio>

#include "core/pixapp.h"

/* Set once GetParanoid has found the directory; until then there is
 * nothing to go back to. */
static bool paranoid_saved = false;

void GetParanoid(void) {
    saved_drive = static_cast<int16_t>(DosGetDrive());
    /* DOS gives the directory without its drive and leading backslash. */
    paranoid_saved = DosGetCurDir(0, saved_dir, sizeof saved_dir) == 0;
    if (!paranoid_saved)
        saved_dir[0] = '\0';
}

void ParanoiaAttack(void) {
    if (!paranoid_saved)
        return;
    char path[PIX_PATH_MAX + 4];
    DosSetDrive(saved_drive);
    if (std::snprintf(path, sizeof path, "%c:\\%s", 'A' + saved_drive, saved_dir) <
        static_cast<int>(sizeof path))
        DosChDir(path);
}
