// CadrelIDE's windowed start, offscreen: the frame where a first start puts
// it, its message loop, and FILE_EXIT through the shut-down script to the
// loop's exit line. The whole run happens once per process (CTest runs each
// test in its own), so this file holds one run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Applications/IDE/app_root.h"
#include "Applications/IDE/ide_host.h"
#include "Applications/IDE/modules/stand_in.h"
#include "Applications/IDE/tests/private_desktop.h"
#include "FrameWork/Frame/frame/frame.h"
#include "Platform/win/accelerators.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

struct seen_frame {
  bool found = false;
  char title[256] = {};
  win::RECT rect{};
  bool visible = false;
  uint64_t flags = 0;
  int tries = 0;
};
seen_frame seen;

// The watchdog's first half: once the frame is up, note it and ask for FILE_EXIT.
void post_file_exit(HWND, UINT, win::UINT_PTR timer, DWORD) {
  HWND frame = ide_root().record.hwFrame;
  if ((frame == nullptr || !win::IsWindowVisible(frame)) && ++seen.tries < 50) return;
  win::KillTimer(nullptr, timer);
  if (frame == nullptr) return;
  seen.found = true;
  win::GetWindowTextA(frame, seen.title, sizeof seen.title);
  win::GetWindowRect(frame, &seen.rect);
  seen.visible = win::IsWindowVisible(frame);
  seen.flags = ide_root().record.flags;
  win::PostMessageA(frame, win::WM_COMMAND, FW_COMMAND_EXIT, 0);
}

// Its second half: a loop still running long after ends with a failure.
void give_up(HWND, UINT, win::UINT_PTR timer, DWORD) {
  win::KillTimer(nullptr, timer);
  ADD_FAILURE() << "the frame's loop did not end after FILE_EXIT";
  win::PostQuitMessage(0);
}

std::string read_log(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.path().extension() != ".log") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (text.str().find(">> Exit:") != std::string::npos) return text.str();
  }
  return "";
}

TEST(IdeWindowedStart, FirstStartShowsTheFrameAndFileExitEndsTheLoop) {
  const std::filesystem::path folder = ide_testing::private_desktop("ide_window_");

  win::SetTimer(nullptr, 0, 100, post_file_exit);
  win::SetTimer(nullptr, 0, 20000, give_up);
  const int status = ide::run("");

  EXPECT_EQ(status, 0);
  ASSERT_TRUE(seen.found) << "no frame window was made";
  EXPECT_STREQ(seen.title, "Cadrel IDE");
  EXPECT_TRUE(seen.visible);
  EXPECT_EQ(seen.rect.left, 10);
  EXPECT_EQ(seen.rect.top, 10);
  EXPECT_EQ(seen.rect.right - seen.rect.left, 1010);
  EXPECT_EQ(seen.rect.bottom - seen.rect.top, 750);
  // The loop's bit while it ran, and the bits of a finished start.
  EXPECT_TRUE(seen.flags & app_root::FLAG_MESSAGE_LOOP);
  EXPECT_TRUE(seen.flags & app_root::FLAG_STARTED);
  EXPECT_TRUE(seen.flags & app_root::FLAG_IDE_HOST);
  EXPECT_FALSE(ide_root().record.flags & app_root::FLAG_MESSAGE_LOOP);
  EXPECT_TRUE(ide_root().record.flags & app_root::FLAG_LOOP_ENDED);
  EXPECT_EQ(ide_root().record.menu_flags & app_root::MENU_STYLE_FRAME, app_root::MENU_STYLE_FRAME);

  const std::string log = read_log(folder);
  EXPECT_NE(log.find("Enter main message loop (normal)"), std::string::npos) << log;
  EXPECT_NE(log.find(">> Exit: Normal message loop at "), std::string::npos) << log;
  EXPECT_EQ(log.find(">> Exit: Initialization Error"), std::string::npos) << log;
  // Every function the shipped ribbon and the program name is defined: the
  // start reports no internal error.
  EXPECT_EQ(log.find("internal error"), std::string::npos) << log;

  // What the start put in place: the frame icons, "MainAccels", the
  // program's own function definitions beside the frame library's, the
  // managers in the record; the start-up window is gone once the frame shows.
  root_functions& root = ide_root();
  EXPECT_NE(root.frame.large_icon, nullptr);
  EXPECT_NE(root.frame.small_icon, nullptr);
  ASSERT_NE(root.frame.accelerators, nullptr);
  EXPECT_EQ(win::CopyAcceleratorTableA(static_cast<win::HACCEL>(root.frame.accelerators), nullptr, 0), 239);
  struct definition {
    const char* code;
    int id;
  };
  for (const definition& d : {definition{"FILE_EXIT", 11209}, definition{"HELP_ABOUT", 11601},
                              definition{"HELP_WELCOME_PAGE", 11663}, definition{"PROJECT_HELP", 13247}}) {
    int id = 0;
    EXPECT_GE(root.functions.find_function(d.code, &id, nullptr), 0) << d.code;
    EXPECT_EQ(id, d.id) << d.code;
  }
  EXPECT_EQ(root.record.amc, &root.applications);
  EXPECT_EQ(root.record.edit_manager, &root.edits);
  EXPECT_EQ(root.edits.frame_record, &root.frame);
  EXPECT_EQ(root.edits.required_edx_types, 0x28201090u);  // the text edit window's view key
  EXPECT_EQ(root.start_progress, nullptr);
  // The validators by file type: HTML and PHP checked, text not.
  struct validated {
    int type;
    project::validator check;
    const char* text;
  };
  for (const validated& v : {validated{6401, html_tools::html_validator, ""},
                             validated{26633, php_tools::php_validator, ""},
                             validated{26639, html_tools::html_validator, ""}, validated{6145, nullptr, "Text Not Checked"}}) {
    project::validator check = nullptr;
    const char* text = nullptr;
    ASSERT_TRUE(project::registered_validator(v.type, &check, &text)) << v.type;
    EXPECT_EQ(check, v.check) << v.type;
    EXPECT_STREQ(text, v.text) << v.type;
  }
  EXPECT_EQ(root.record.validate_file, static_cast<app_callback>(&project::validate_file));
  EXPECT_EQ(root.record.validate_mapped_data, static_cast<app_callback>(&project::validate_mapped_data));
  std::filesystem::remove_all(folder);
}

}  // namespace
