// The backend's messages, by SANE's convention: SANE_DEBUG_PIXORA=N shows
// every message of level N or below on stderr, nothing is shown without
// it. Levels: 1 what made an operation fail, 2 what the backend decided
// (devices found, settings taken), 3 the scanner's answers, 4 each call.
#pragma once

void DebugInit();

void Dbg(int level, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
