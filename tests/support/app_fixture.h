// The application's side of a test: the test runs in a fresh directory with
// the application's module registered (its string table), its resource list
// created and ScanState allocated as the main window does; everything
// tracked is freed afterwards.
#pragma once

#include <cstring>

#include "core/pixapp.h"
#include "pixora/resman.h"
#include "pixora/scanrec.h"
#include "pixplat/testing.h"
#include "testdir.h"

class AppTest : public TestDir {
  protected:
    void SetUp() override {
        TestDir::SetUp();
        hInst = PixRegisterExecutable(pixapp_module_info());
        ASSERT_NE(hInst, 0);
        ASSERT_NE(create_list(), nullptr);
        hScanState = AllocResMem(0xA01, GHND, SCAN_STATE_SIZE);
        ASSERT_NE(hScanState, 0);
        PixTest_ClearTranscript();
    }
    void TearDown() override {
        Implode();
        hScanState = 0;
        TestDir::TearDown();
    }

    // Copies of the shared record, locked and unlocked as every user does.
    static ScanStateRec GetState() {
        ScanStateRec s{};
        auto* p = static_cast<ScanStateRec*>(GlobalLock(hScanState));
        if (p != nullptr) {
            std::memcpy(&s, p, sizeof s);
            GlobalUnlock(hScanState);
        }
        return s;
    }
    static void SetState(const ScanStateRec& s) {
        auto* p = static_cast<ScanStateRec*>(GlobalLock(hScanState));
        ASSERT_NE(p, nullptr);
        std::memcpy(p, &s, sizeof s);
        GlobalUnlock(hScanState);
    }
};
