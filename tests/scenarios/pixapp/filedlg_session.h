// Sessions with the Open and Save As dialogs: the steps a user takes in
// them (a name typed into the field, a button, a line of a list clicked
// or double-clicked) and what the dialogs show.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "pixplat/api.h"
#include "session.h"

class FileDlgTest : public SessionTest {
  protected:
    void SetUp() override;

    // The dialog with this title, or 0.
    static HWND Dialog(const char* title);
    static std::string Field(const char* title);              // the name field
    static std::string Shown(const char* title);              // the directory shown
    static std::vector<std::string> Files(const char* title); // the file list
    // The current directory as a DOS path ("C:\tmp\x").
    static std::string CurrentDir();
    // The DOS path of a host path.
    static std::string DosPath(const std::filesystem::path& host);

    void WaitDialog(const char* title);
    void WaitGone(const char* title);
    // Puts the text into the name field and clicks the button (IDOK or
    // IDCANCEL).
    void EnterName(const char* title, const std::string& text, int button = IDOK);
    void Click(const char* title, int id);
    // Clicks (or double-clicks) the line of a list that reads entry.
    void ClickEntry(const char* title, int list, const std::string& entry, bool twice = false);
    // A message box comes with this text in the transcript line and is
    // answered.
    void Expect(const std::string& line, const char* answer = "OK");

    // The image shown and saveable, as after Open, and File > Save As.
    void SaveAsFrom(const std::filesystem::path& image);

    // Transcript line of a message box.
    static std::string Box(const char* caption, const std::string& text, const char* buttons,
                           const char* icon, const char* answer);
    // Transcript line of a box without caption with an OK button,
    // answered OK.
    static std::string Warning(const std::string& text);
    static std::string Stop(const std::string& text);
    static std::string Info(const std::string& text);

    std::string start_; // the start-up directory as a DOS path
};
