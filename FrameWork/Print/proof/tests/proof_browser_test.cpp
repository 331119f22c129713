// Browser locations: entry texts, detection in fake program folders, the
// settings and the application settings file, the ten functions, the
// popup's menu texts and the popup itself (renamed functions, the missing
// browsers' items deleted, the choice sent to the frame).
#include "FrameWork/Print/proof/tests/proof_fixture.h"

#include <cstring>
#include <map>
#include <vector>

#include "FrameWork/Print/print/print.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/win/input.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

// Fixture for the browser tests. Detection is pointed at three folders inside the test's scratch
// folder, so the browsers installed on the machine have no influence. The folders, the entries,
// the browser table and the settings file name outlive a test, so SetUp and TearDown both put them
// in a known state.
class Browsers : public ProofTest {
 protected:
  void SetUp() override {
    // The base class has to run first: it creates the scratch folder that the three paths below
    // are built from.
    ProofTest::SetUp();
    programs = folder + "/opt/";
    system = folder + "/usr/bin/";
    local = folder + "/home/.local/bin/";
    shell("mkdir -p '" + programs + "' '" + system + "' '" + local + "'");
    proof::set_browser_folders(programs.c_str(), system.c_str(), local.c_str());
    // Drops whatever table an earlier test left. Some tests call a lookup without
    // load_browser_locations, so the table must be filled on the first lookup after this reset,
    // when the test's programs already exist.
    proof::reset_browser_table();
    // Blank entries keep leftover settings from taking the place of detected browsers.
    for (int i = 0; i < BROWSER_ENTRY_COUNT; ++i) print_dll_options::browser_entry(i)[0] = 0;
    std::snprintf(saved_ini, sizeof saved_ini, "%s", support::app()->ini_name);
    // The file does not exist yet. A test that wants application settings writes app.ini into the
    // scratch folder before the table is loaded.
    std::snprintf(support::app()->ini_name, sizeof support::app()->ini_name, "%s/app.ini", folder.c_str());
  }
  void TearDown() override {
    std::snprintf(support::app()->ini_name, sizeof support::app()->ini_name, "%s", saved_ini);
    for (int i = 0; i < BROWSER_ENTRY_COUNT; ++i) print_dll_options::browser_entry(i)[0] = 0;
    proof::set_browser_folders("", "", "");
    proof::reset_browser_table();
    // Runs last because it deletes the folder that the settings and the table referred to until
    // now.
    ProofTest::TearDown();
  }
  // Creates an executable stub, parent folders included, and answers its path for later
  // comparison. The path is put between single quotes for the shell, so it must not contain one
  // itself.
  std::string program(const std::string& path) {
    shell("mkdir -p \"$(dirname '" + path + "')\" && printf '#!/bin/sh\\n' > '" + path + "' && chmod +x '" + path + "'");
    return path;
  }
  // Turns a failed lookup into an empty string, so a missing browser shows up in a comparison as
  // "" instead of as an unset buffer.
  static std::string path_of(int function) {
    char path[260];
    return proof::get_browser_path(function, path) == 0 ? path : "";
  }
  static std::string name_of(int function) {
    char name[128];
    return proof::get_browser_name(function, name) == 0 ? name : "";
  }

  // Each path ends in a slash, because the tests append program names directly: system + "firefox"
  // gives ".../usr/bin/firefox".
  std::string programs, system, local;
  char saved_ini[4096] = {};
};

// An entry is "name,path,flags,menu text". Quotes let a name contain a comma, and %09 in the menu
// text becomes a tab. An entry is refused when a field is missing, the program does not exist, an
// escape is malformed or the text is empty.
TEST_F(Browsers, EntryTexts) {
  const std::string browser = program(folder + "/bin/browser");
  const struct {
    std::string text;
    bool valid;
    std::string menu;
    int flags;
  } cases[] = {
      {"My Browser," + browser + ",7,Proof to Mine", true, "Proof to Mine", 7},
      {"\"Quoted, Name\"," + browser + ",0,Proof to X%09Ctrl+9", true, "Proof to X\tCtrl+9", 0},
      {"Three," + browser + ",1", false, "", 0},
      {"Missing," + folder + "/bin/none,0,x", false, "", 0},
      {"Bad escape," + browser + ",0,a%zz", false, "", 0},
      {"", false, "", 0},
  };
  for (const auto& c : cases) {
    proof_browser_s entry{};
    // A marker to detect partial writes: a refused entry must leave the caller's record as it was,
    // even if its first field was readable.
    std::strcpy(entry.name, "untouched");
    const int result = proof::load_browser_location(c.text.c_str(), &entry);
    EXPECT_EQ(result == 0, c.valid) << c.text;
    if (!c.valid) {
      EXPECT_STREQ(entry.name, "untouched") << c.text;
      continue;
    }
    EXPECT_EQ(std::string(entry.path), browser);
    EXPECT_EQ(std::string(entry.menu_text), c.menu) << c.text;
    EXPECT_EQ(entry.flags, c.flags) << c.text;
  }
}

// The five slots are Edge, Firefox, Opera, Chrome and Brave, at offsets 0 to 4 from the A
// functions. Opera is found in the user's folder and gets "(local)" added to its name, while
// Chromium fills the Chrome slot under the name "Chrome".
TEST_F(Browsers, DetectionInTheFakeFolders) {
  const std::string edge = program(programs + "microsoft/msedge/msedge");
  // This path is not kept, since firefox-esr is expected to win when both are present.
  program(system + "firefox");
  const std::string esr = program(system + "firefox-esr");
  const std::string opera = program(local + "opera");
  const std::string chromium = program(system + "chromium");
  const std::string brave = program(programs + "brave.com/brave/brave");
  ASSERT_EQ(proof::load_browser_locations(), 0);
  EXPECT_EQ(path_of(FILE_LAUNCH_A), edge);
  EXPECT_EQ(name_of(FILE_LAUNCH_A), "Edge");
  EXPECT_EQ(path_of(FILE_LAUNCH_A + 1), esr);
  // Launch and send functions are mixed in these checks on purpose: both sets read the same slot,
  // so FILE_SEND_A + 1 and FILE_LAUNCH_A + 1 give the same browser.
  EXPECT_EQ(name_of(FILE_SEND_A + 1), "Mozilla Firefox");
  EXPECT_EQ(path_of(FILE_LAUNCH_A + 2), opera);
  EXPECT_EQ(name_of(FILE_LAUNCH_A + 2), "Opera (local)");
  EXPECT_EQ(path_of(FILE_LAUNCH_A + 3), chromium);
  EXPECT_EQ(name_of(FILE_LAUNCH_A + 3), "Chrome");
  EXPECT_EQ(path_of(FILE_SEND_E), brave);
  EXPECT_EQ(name_of(FILE_LAUNCH_E), "Brave");
  // A detected browser has neither flags nor a menu text; those come from an entry.
  EXPECT_EQ(proof::browser_table()[0].flags, 0);
  EXPECT_STREQ(proof::browser_table()[0].menu_text, "");
}

TEST_F(Browsers, ChromeOnlyInTheUsersFolderIsLocal) {
  program(programs + "microsoft/msedge/msedge");
  program(local + "google-chrome");
  EXPECT_EQ(name_of(FILE_LAUNCH_A + 3), "Chrome (local)");
  EXPECT_EQ(proof::is_browser_available(FILE_LAUNCH_A + 2), 0);  // no Opera anywhere
}

TEST_F(Browsers, SettingsAndTheApplicationsFileComeFirst) {
  program(programs + "microsoft/msedge/msedge");
  const std::string firefox = program(system + "firefox");
  const std::string own = program(folder + "/bin/own-edge");
  // A setting whose program is missing is ignored: Firefox is still found.
  std::snprintf(print_dll_options::browser_entry(1), BROWSER_ENTRY_SIZE, "Gone,%s/bin/gone,0,", folder.c_str());
  // The application's settings file wins over what was detected.
  write_file("app.ini", "[Browser Locations]\r\nEntry A=Own Edge," + own + ",5,Proof to Own\r\n");
  // Loading comes after the entry and the file are in place, because both are read while the table
  // is filled.
  ASSERT_EQ(proof::load_browser_locations(), 0);
  EXPECT_EQ(path_of(FILE_LAUNCH_A + 1), firefox);
  EXPECT_EQ(path_of(FILE_LAUNCH_A), own);
  EXPECT_EQ(name_of(FILE_LAUNCH_A), "Own Edge");
  int flags = 0;
  char path[260];
  // The flags are an optional third result, here the 5 of the "Entry A" line, and the send
  // function reads them from the same slot as the launch function.
  ASSERT_EQ(proof::get_browser_path(FILE_SEND_A, path, &flags), 0);
  EXPECT_EQ(flags, 5);
}

// All five browsers are present, so a refusal below can only be due to the function number.
TEST_F(Browsers, OnlyTheTenFunctionsAreBrowserFunctions) {
  program(programs + "microsoft/msedge/msedge");
  program(system + "firefox");
  program(system + "opera");
  program(programs + "google/chrome/chrome");
  program(local + "brave");
  for (int function : {11242, 11248, 11351, 11357, 0, -1}) {
    EXPECT_EQ(proof::is_browser_available(function), 0) << function;
    // Filled beforehand to show that a failed lookup empties the caller's buffer.
    char path[260] = "x";
    EXPECT_EQ(proof::get_browser_path(function, path), ERROR_EOD) << function;
    EXPECT_STREQ(path, "") << function;
  }
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(proof::is_browser_available(FILE_LAUNCH_A + i), 1) << i;
    EXPECT_EQ(proof::is_browser_available(FILE_SEND_A + i), 1) << i;
  }
}

// A menu text without a tab gets a default shortcut whose digit is the slot index plus 2, so slot
// 0 gets ShCtrl+2 for the proof and ShAlt+2 for sending. A text with its own tab keeps that
// shortcut in both forms. The send text is the proof text with "Proof to" turned into "Send to".
TEST_F(Browsers, PopupTexts) {
  const std::string browser = program(folder + "/bin/browser");
  write_file("app.ini", "[Browser Locations]\r\nEntry A=Edge," + browser + ",0,Proof to Edge\r\n"
                        "Entry B=Fox," + browser + ",0,Proof to Fox%09Ctrl+F\r\n");
  ASSERT_EQ(proof::load_browser_locations(), 0);
  std::string proof_text, send_text;
  proof::popup_texts(0, &proof_text, &send_text);
  EXPECT_EQ(proof_text, "Proof to Edge\tShCtrl+2");
  EXPECT_EQ(send_text, "Send to Edge\tShAlt+2");
  proof::popup_texts(1, &proof_text, &send_text);
  EXPECT_EQ(proof_text, "Proof to Fox\tCtrl+F");
  EXPECT_EQ(send_text, "Send to Fox\tCtrl+F");
  // Slot 2 has no browser, so its text is emptied and does not keep the one from the previous
  // call.
  proof::popup_texts(2, &proof_text, &send_text);
  EXPECT_EQ(proof_text, "");
}

TEST_F(Browsers, ThePopupNeedsTheApplicationsMenus) {
  void* saved = support::app()->menu;
  support::app()->menu = nullptr;
  const win::POINT point{10, 10};
  EXPECT_EQ(proof::launch_popup(&point), ERROR_CONDITION);
  // Releasing succeeds even though no popup was loaded.
  EXPECT_EQ(proof::release_popup(), 0);
  support::app()->menu = saved;
}

// ---- The popup, loaded ----

HINSTANCE const functions_module = reinterpret_cast<HINSTANCE>(0x7F0B);
// String source for the fake module, built on the first call. The map is static and not changed
// afterwards, so the returned pointers stay valid. Unknown ids give null.
const char* function_entry(int id) {
  static std::map<int, std::string> entries;
  if (entries.empty()) {
    const char* const browsers[] = {"A", "B", "C", "D", "E"};
    for (int i = 0; i < 5; ++i) {
      entries[FILE_LAUNCH_A + i] = std::string("FILE_LAUNCH_") + browsers[i] + "|||File||Launch " + browsers[i] + "|||";
      entries[FILE_SEND_A + i] = std::string("FILE_SEND_") + browsers[i] + "|||File||Send " + browsers[i] + "|||";
    }
    entries[11361] = "FILE_UPLOAD|||File||Upload to Server...|||";
  }
  auto it = entries.find(id);
  return it == entries.end() ? nullptr : it->second.c_str();
}

// Kept in a function-level static because the window procedure is a plain function and cannot
// reach the test's members.
std::vector<int>& frame_commands() {
  static std::vector<int> commands;
  return commands;
}
LRESULT popup_frame(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == win::WM_COMMAND) frame_commands().push_back(win::LOWORD(wparam));
  return win::DefWindowProcA(window, message, wparam, lparam);
}
// Watchdog for a popup that nobody closes. It ends its own timer, which would otherwise repeat,
// then closes the menu so that launch_popup returns and the test fails instead of hanging.
void end_popup(HWND, UINT, win::UINT_PTR timer, DWORD) {
  win::KillTimer(nullptr, timer);
  win::EndMenu();
}

TEST_F(Browsers, ThePopupOffersTheBrowsersThereAreAndSendsTheChoice) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const std::string browser = program(folder + "/bin/browser");
  write_file("app.ini", "[Browser Locations]\r\nEntry A=Edge," + browser + ",0,Proof to Edge\r\n"
                        "Entry D=Chrome," + browser + ",0,Proof to Chrome\r\n");
  ASSERT_EQ(proof::load_browser_locations(), 0);
  // The strings must be registered before load_functions, which reads the functions of this module
  // through them.
  support::register_string_table(functions_module, function_entry);
  menu_support menus;
  ASSERT_EQ(menus.load_functions(functions_module, 11000, 12000, 1), 0);
  win::WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = popup_frame;
  wc.lpszClassName = "proof_popup_frame";
  win::RegisterClassExA(&wc);
  HWND frame = win::CreateWindowExA(0, "proof_popup_frame", "", 0, 0, 0, 100, 100, win::HWND_MESSAGE, nullptr,
                                    nullptr, nullptr);
  // The whole record is copied, since several of its fields are changed below, and it is put back
  // before the local menus object goes away.
  const dll_control_s saved = *support::app();
  support::app()->menu = &menus;
  support::app()->hwFrame = frame;
  support::app()->flags &= ~uint64_t{0x1000000};
  frame_commands().clear();
  // Down twice: the second item is Chrome's, the other browsers' items are gone.
  // Down three times from the top: past the separator to "Send to Edge".
  const struct {
    std::vector<WPARAM> keys;
    int chosen;
  } rounds[] = {{{win::VK_DOWN, win::VK_DOWN, win::VK_RETURN}, FILE_LAUNCH_A + 3},
                {{win::VK_DOWN, win::VK_DOWN, win::VK_DOWN, win::VK_RETURN}, FILE_SEND_A},
                {{win::VK_ESCAPE}, 0}};
  const win::POINT point{20, 20};
  for (const auto& round : rounds) {
    frame_commands().clear();
    // The keys are posted before the popup opens, because launch_popup does not return until the
    // menu is closed. The menu's own message loop then picks them up in order.
    for (WPARAM key : round.keys) win::PostMessageA(frame, win::WM_KEYDOWN, key, 0);
    win::UINT_PTR dog = win::SetTimer(nullptr, 0, 3000, end_popup);
    EXPECT_GE(proof::launch_popup(&point), 0);
    // Without this the timer could still fire in the next round and close its menu early.
    win::KillTimer(nullptr, dog);
    // Delivers what is still queued, so that a posted WM_COMMAND reaches popup_frame before the
    // commands are compared.
    win::MSG message{};
    while (win::PeekMessageA(&message, nullptr, 0, 0, win::PM_REMOVE)) win::DispatchMessageA(&message);
    if (round.chosen) EXPECT_EQ(frame_commands(), std::vector<int>{round.chosen});
    else EXPECT_TRUE(frame_commands().empty());
  }
  // The functions of the browsers there are carry the popup's texts.
  menu_function_s record{};
  char code[64] = {};
  ASSERT_GE(menus.find_function(FILE_LAUNCH_A + 3, code, &record), 0);
  // Slot 3 gives digit 5. The popup's text has replaced the "Launch D" that function_entry
  // supplied, while the absent browser B keeps its loaded text below.
  EXPECT_STREQ(record.MenuEntryText, "Proof to Chrome\tShCtrl+5");
  ASSERT_GE(menus.find_function(FILE_SEND_A + 3, code, &record), 0);
  EXPECT_STREQ(record.MenuEntryText, "Send to Chrome\tShAlt+5");
  ASSERT_GE(menus.find_function(FILE_LAUNCH_A + 1, code, &record), 0);
  EXPECT_STREQ(record.MenuEntryText, "Launch B");
  // Done while the application record still points to the menus the popup was loaded from.
  EXPECT_EQ(proof::release_popup(), 0);
  *support::app() = saved;
  win::DestroyWindow(frame);
  support::register_string_table(functions_module, nullptr);
}

}  // namespace
