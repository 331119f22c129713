// The help tools: names and the compiled-help flag, the context-help table
// of a scratch program folder, web help through a stub xdg-open on PATH,
// the Help menu's removals, and the update check against a stand-in HTTPS
// server on 127.0.0.1.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/internet.h"
#include "FrameWork/Support/files/tests/local_test_server.h"
#include "FrameWork/Support/ui/dlg.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "FrameWork/Tools/help/help_tools.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "Platform/process.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace fs = std::filesystem;

namespace {

// The texts of the message boxes in the order they came up. Tests use the count as well as the
// last text, to show that a message came once or not at all.
std::vector<std::string>& help_boxes() {
  static std::vector<std::string> shown;
  return shown;
}
// The button that each box reports until a test sets another one. SetUp puts OK back.
int help_answer = mb::IDOK;
int help_record_box(mb::mb_control_s* box) {
  help_boxes().push_back(box->text);
  box->remember = 0;
  box->remember_choice = 0;
  return help_answer;
}

// Holds the WM_CLOSE requests only; the commands go to a list of their own below.
std::vector<UINT>& help_frame_messages() {
  static std::vector<UINT> messages;
  return messages;
}
// SetUp does not empty this list, so a test that reads it has to clear it first, as BetaSwitch
// does in each row.
std::vector<WPARAM>& help_frame_commands() {
  static std::vector<WPARAM> commands;
  return commands;
}
// Both messages are noted and stopped here. If WM_CLOSE went on to DefWindowProcA, the frame would
// be destroyed, and the rows of UpdateCheck that follow would have no window.
LRESULT help_frame_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == win::WM_COMMAND) {
    help_frame_commands().push_back(wparam);
    return 0;
  }
  if (message == win::WM_CLOSE) {
    help_frame_messages().push_back(message);
    return 0;
  }
  return win::DefWindowProcA(window, message, wparam, lparam);
}

// Creates the folders above the file and replaces what was in it. Binary mode keeps "\r\n" as
// written, and the stream is closed before the function returns, so another process can read the
// file at once.
void help_write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}
// A missing file reads as an empty text. The tests rely on this: when the stub never ran, its
// record does not exist and opened() is empty.
std::string help_read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
// Puts the shell line before the body and sets the execute bits, without which the script could
// not be started as a program.
void help_script(const fs::path& file, const std::string& body) {
  help_write(file, "#!/bin/sh\n" + body);
  ::chmod(file.c_str(), 0755);
}

// The update check's stand-in server, behind TLS with a throw-away CA.
class help_update_server : public local_test_server {
 public:
  // One folder serves for the certificates and for the answers. The tests write "status" and
  // "answer" there, and the version the server was asked about is read back from "asked".
  help_update_server() : local_test_server("help-updates", "tls") {
    start("python3", "help_update_server.py", {"--tls-folder", folder.string(), "--answers", folder.string()},
          "FrameWork/Tools/help/tests");
  }
  // The certificate of the throw-away authority. UpdateCheck adds it to the accepted ones, as the
  // server is refused without it.
  std::string ca_file() const { return (folder / "ca.pem").string(); }
};

// Gives each test a program folder of its own, a stub in place of the desktop's opener, and
// recorded message boxes. The help names, the loaded table, PATH and the record pointer belong to
// the whole process, so SetUp clears or redirects them and TearDown puts them back.
class HelpTools : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    win::WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = help_frame_procedure;
    wc.lpszClassName = "help_recording_frame";
    win::RegisterClassExA(&wc);
  }
  void SetUp() override {
    platform::ui_set_quiet(true);
    help_boxes().clear();
    help_frame_messages().clear();
    help_answer = mb::IDOK;
    mb::set_dialog_runner(help_record_box);
    scratch = fs::temp_directory_path() / ("cadrel-help-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch / "bin");
    record = std::make_unique<dll_control_s>();
    record->cs_size = APP_RECORD_SIZE;
    // The path ends with "/" because relative names are simply appended to it. The program folder
    // itself is not created here; it appears once a test writes a file into it, and
    // MissingOrBrokenTable starts from its absence.
    std::snprintf(record->app_path, sizeof record->app_path, "%s/", (scratch / "program").c_str());
    tools_record_before = html_tools::app();
    html_tools::keep_app_record(record.get());
    // Drops a table loaded by an earlier test, so that the first lookup reads this test's own
    // chl.dat.
    help_tools::destroy();
    for (char* name : {help_tools::fnHelp, help_tools::fnSDKHelp, help_tools::fnUpdater}) name[0] = 0;
    help_tools::bHelpCHM = 0;
    // The stub desktop program: each call appends its argument count and
    // arguments, one a line.
    help_script(scratch / "bin" / "xdg-open", "printf '%s\\n' \"$#\" \"$@\" >> '" + (scratch / "opened").string() + "'\n");
    const char* path = std::getenv("PATH");
    saved_path = path != nullptr ? path : "";
    // The scratch folder comes first, so the stub is found before a real xdg-open, while the other
    // programs stay reachable. This changes the whole process, hence the saved copy.
    setenv("PATH", ((scratch / "bin").string() + ":" + saved_path).c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", saved_path.c_str(), 1);
    help_tools::destroy();
    help_tools::set_help_file("");
    help_tools::set_update_server("");
    help_tools::set_updater("");
    mb::set_dialog_runner(nullptr);
    // Must come before the fixture frees its record, or the tools would keep a pointer to freed
    // memory.
    html_tools::keep_app_record(tools_record_before);
    fs::remove_all(scratch);
  }
  std::string opened() { return help_read(scratch / "opened"); }
  // Has to be written before the first lookup. Once a load has been tried, destroy() is needed
  // before a new file counts, as MissingOrBrokenTable shows.
  void chl(const std::string& text) { help_write(scratch / "program" / "Help" / "chl.dat", text); }
  // Empty when there was no box, so a text check fails with a message where back() on an empty
  // list would be undefined.
  std::string last_box() { return help_boxes().empty() ? std::string() : help_boxes().back(); }

  fs::path scratch;
  std::string saved_path;
  std::unique_ptr<dll_control_s> record;
  dll_control_s* tools_record_before = nullptr;  // put back for the fixtures that follow
};

bool help_has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A relative name gets the program folder in front, while an absolute path and a web address are
// stored unchanged. The compiled-help flag follows from the ending in either letter case, so
// ".CHM" and ".chm" both set it, and a later name without it clears it again.
TEST_F(HelpTools, NamesAndCompiledHelpFlag) {
  const struct {
    const char* name;
    int chm;
    std::string stored;
  } rows[] = {
      {"Help/Cadrel.CHM", 1, (scratch / "program").string() + "/Help/Cadrel.CHM"},
      {"/opt/help/cadrel.chm", 1, "/opt/help/cadrel.chm"},
      {"https://help.example/cadrel/", 0, "https://help.example/cadrel/"},
      {"Help/pages", 0, (scratch / "program").string() + "/Help/pages"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(help_tools::set_help_file(r.name), 0);
    EXPECT_EQ(help_tools::bHelpCHM, r.chm);
    EXPECT_EQ(std::string(help_tools::fnHelp), r.stored);
  }
  const std::string long_text(5000, 'a');
  // The text is cut and stored although the call reports an overflow: of 5000 characters 4095
  // remain, plus the terminator.
  EXPECT_EQ(help_tools::set_support_uri(long_text.c_str()), ERROR_OVERFLOW);
  EXPECT_EQ(std::strlen(help_tools::fnSupport), 4095u);
  // On success the result is the length of the stored text, here 24, and not 0 as for
  // set_help_file.
  EXPECT_EQ(help_tools::set_support_uri("https://support.example/"), 24);
  char small[8];
  // Reading into a short buffer cuts in the same way: 8 bytes hold the 7 characters "https:/" and
  // the terminator.
  EXPECT_EQ(help_tools::get_support_uri(small, sizeof small), ERROR_OVERFLOW);
  EXPECT_STREQ(small, "https:/");
}

// The table: ids with and without "0x", quoted CSV texts, sorted lookups;
// context_help takes a hexadecimal text or a request record.
TEST_F(HelpTools, ContextHelpTable) {
  // The fields are id, text and topic. The lines end in different ways, the ids are not in order,
  // and the comma inside the quotes belongs to the text.
  chl("1A2,\"Shows the, page\",page_1a2.htm\r\n0x10,Ten,\n5,,only_topic.htm\n");
  char* out = nullptr;
  // An empty field counts as missing for that part only: 0x10 has a text but no topic, and 5 the
  // reverse. Both give the same ERROR_EOD as the unknown id 0x99. The pointer is looked at only
  // when a text is expected.
  const struct {
    int id;
    int text_rc;
    const char* text;
    int topic_rc;
    const char* topic;
  } rows[] = {
      {0x1A2, 0, "Shows the, page", 0, "page_1a2.htm"},
      {0x10, 0, "Ten", ERROR_EOD, nullptr},
      {5, ERROR_EOD, nullptr, 0, "only_topic.htm"},
      {0x99, ERROR_EOD, nullptr, ERROR_EOD, nullptr},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.id);
    EXPECT_EQ(help_tools::get_context_help_text(r.id, &out), r.text_rc);
    if (r.text != nullptr) {
      EXPECT_STREQ(out, r.text);
    }
    EXPECT_EQ(help_tools::get_context_help_topic(r.id, &out), r.topic_rc);
    if (r.topic != nullptr) {
      EXPECT_STREQ(out, r.topic);
    }
  }
  // Web help: the index opens the address, a topic the address and the
  // topic, each as one argument; a popup request (F1 on a control) does
  // nothing; "xyz" is refused.
  help_tools::set_help_file("https://help.example/cadrel/");
  EXPECT_EQ(help_tools::context_help(nullptr, nullptr), 0);
  EXPECT_EQ(help_tools::context_help("1A2", nullptr), 0);
  // This id has both a text and a topic, so the lack of any effect comes from the kind of request
  // and not from a missing entry.
  HELPINFO on_control{};
  on_control.iCtrlId = 0x1A2;
  EXPECT_EQ(help_tools::context_help(nullptr, &on_control), 0);
  EXPECT_EQ(help_tools::context_help("xyz", nullptr), ERROR_PARAMETER);
  EXPECT_EQ(help_tools::context_help("", nullptr), ERROR_PARAMETER);
  // A valid number without an entry gives ERROR_EOD, while a text that is no number, or an empty
  // one, gives ERROR_PARAMETER.
  EXPECT_EQ(help_tools::context_help("99", nullptr), ERROR_EOD);
  // Only two of the six calls reached the stub. The "1" before each address is its argument count
  // and shows that the address arrived in one piece.
  EXPECT_EQ(opened(), "1\nhttps://help.example/cadrel/\n1\nhttps://help.example/cadrel/page_1a2.htm\n");
  EXPECT_TRUE(help_boxes().empty());
}

// SetUp left the help name empty, so requests for a control are answered with popup texts and not
// with web pages.
TEST_F(HelpTools, PopupsWithoutWebHelp) {
  // The id is hexadecimal, so this entry is number 16. The third row reaches it as context 10 plus
  // control 6; the last row gives 0x100 + 40 = 0x128, which has no entry.
  chl("10,Ten,\n");
  const struct {
    const char* name;
    int control, context;
    int rc;
    const char* shown;
  } rows[] = {
      {"OK of a dialog without an entry", 1, 0, 0, "Closes the dialog, accepting any changes."},
      {"Cancel", 2, 0, 0, "Cancels the current dialog."},
      {"an entry of its own", 6, 10, 0, "Ten"},
      {"no entry and no built-in text", 40, 0x100, ERROR_EOD, nullptr},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    HELPINFO info{};
    info.iCtrlId = r.control;
    info.dwContextId = static_cast<uint64_t>(r.context);
    // A request that fails must leave the last popup text alone, so the text is taken before the
    // call and compared with the one after it.
    const std::string before = help_tools::popup_text();
    EXPECT_EQ(help_tools::context_help(nullptr, &info), r.rc);
    EXPECT_EQ(help_tools::popup_text(), r.shown != nullptr ? std::string(r.shown) : before);
  }
  // A compiled help file cannot be shown here: a clear message.
  help_tools::set_help_file("Help/Cadrel.chm");
  help_boxes().clear();
  EXPECT_EQ(help_tools::context_help(nullptr, nullptr), ERROR_FUNCTION_NOT_SUPPORTED);
  EXPECT_TRUE(help_has(last_box(), "not supported on this system")) << last_box();
  // The compiled file is not handed to the desktop's opener either; the user gets the message
  // alone.
  EXPECT_TRUE(opened().empty());
}

TEST_F(HelpTools, MissingOrBrokenTable) {
  // Missing: 2031 once, later lookups fail quietly.
  char* out = nullptr;
  // Nothing has written chl.dat in this test, so the load fails and shows one box. The two lookups
  // after it return ERROR_EOD, and the count has to stay at 1.
  EXPECT_EQ(help_tools::load_help_data(), ERROR_CONDITION);
  ASSERT_EQ(help_boxes().size(), 1u);
  EXPECT_TRUE(help_has(last_box(), "Help not installed or inaccessible (chl.dat code 0x")) << last_box();
  EXPECT_EQ(help_tools::get_context_help_topic(0x1A2, &out), ERROR_EOD);
  EXPECT_EQ(help_tools::context_help("1A2", nullptr), ERROR_EOD);
  EXPECT_EQ(help_boxes().size(), 1u);
  // Broken lines: an id that is not hexadecimal ends the load.
  const char* const broken[] = {"zz,text,topic\n", "\"unclosed,text\n", "0x1FFFFFFFF,big,\n"};
  // The first id is not hexadecimal, the second line never closes its quote, and the third id
  // needs 33 bits. All three end with the same code as a missing file.
  for (const char* text : broken) {
    SCOPED_TRACE(text);
    // Forgets the failed load of the previous round; without it the new text would not be read.
    help_tools::destroy();
    chl(text);
    EXPECT_EQ(help_tools::load_help_data(), ERROR_CONDITION);
    // Id 0 is asked for because an unreadable id taken as 0 would leave an entry there.
    EXPECT_EQ(help_tools::get_context_help_text(0, &out), ERROR_EOD);
  }
}

// The Help menu of each mode, and the items the interface-flag bits remove.
TEST_F(HelpTools, HelpMenuRemovals) {
  menu_support menus;
  // The menu maker works with the menu support in the shared application data. The object is a
  // local, so the pointer is cleared again at the end of the test.
  support::app()->menu = &menus;
  // Turns a menu into a list of numbers: -2 for an item with a submenu, 0 for a separator, and
  // otherwise the command id. Order and separators are thus part of the comparison.
  auto ids = [](win::HMENU popup) {
    std::vector<int> out;
    for (int i = 0; i < win::GetMenuItemCount(popup); ++i) {
      const int id = static_cast<int>(win::GetMenuItemID(popup, i));
      out.push_back(win::GetSubMenu(popup, i) != nullptr ? -2 : id == 0 ? 0 : id);
    }
    return out;
  };
  // Compared with "plain", beta adds 11602 and 11609; EDGAR mode adds the same two and a submenu,
  // without the beta flag. The two removal rows start from the beta menu: the first loses 11606,
  // 11607, 11645, 11608 and 11609, the second 11613, 11642, 11663 and 11602. No doubled separators
  // remain. The administrator's two items come last, with no separator before them.
  const struct {
    const char* name;
    uint64_t flags;
    uint32_t interface_flags, beta, admin;
    std::vector<int> items;
  } rows[] = {
      {"plain", 0, 0, 0, 0, {11606, 11613, 11642, 11663, 11607, 0, 11645, 11643, 11608, 0, 11604, 0, 11601}},
      {"beta", 0, 0, 1, 0,
       {11606, 11613, 11642, 11663, 11607, 0, 11645, 11602, 11643, 11608, 11609, 0, 11604, 0, 11601}},
      {"EDGAR mode", 0x1000000, 0, 0, 0,
       {11606, 11613, 11642, 11663, 11607, 0, 11645, 11602, 11643, 11608, 11609, 0, -2, 0, 11604, 0, 11601}},
      {"index, SDK, updates and news removed", 0, 0x10000 | 0x100000 | 0x400000, 1, 0,
       {11613, 11642, 11663, 0, 11602, 11643, 0, 11604, 0, 11601}},
      {"online, tutorial, welcome and bugs removed", 0, 0x20000 | 0x40000 | 0x80000 | 0x200000, 1, 0,
       {11606, 11607, 0, 11645, 11643, 11608, 11609, 0, 11604, 0, 11601}},
      {"administrator", 0, 0, 0, 1,
       {11606, 11613, 11642, 11663, 11607, 0, 11645, 11643, 11608, 0, 11604, 0, 11601, 11691, 11692}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    record->flags = r.flags;
    record->isd_mode = r.interface_flags;
    record->ebf_flag = r.beta;
    record->adm_flag = r.admin;
    win::HMENU loaded = nullptr, popup = nullptr;
    ASSERT_EQ(help_tools::make_main_popup(&loaded, &popup), 0);
    EXPECT_EQ(ids(popup), r.items);
    // Only the loaded menu is destroyed, because DestroyMenu takes the submenus with it.
    win::DestroyMenu(loaded);
  }
  support::app()->menu = nullptr;
}

TEST_F(HelpTools, SecSites) {
  help_tools::set_sec_site(11628, "https://sec.example/search/search.htm");
  EXPECT_EQ(help_tools::launch_sec_site(11628), 0);
  EXPECT_EQ(opened(), "1\nhttps://sec.example/search/search.htm\n");
  // This test gave the id no address, so the launch is refused with a code.
  EXPECT_EQ(help_tools::launch_sec_site(11630), ERROR_FUNCTION_NOT_SUPPORTED);
  // The site addresses outlive the test, so the changed one is set again for the tests that
  // follow.
  help_tools::set_sec_site(11628, "http://www.sec.gov/search/search.htm");
}

// The update check: each row the server's answer, the user's answer and
// what follows.
TEST_F(HelpTools, UpdateCheck) {
  help_update_server server;
  ASSERT_TRUE(server.ready()) << "the stand-in update server did not start";
  // Needed before the first request: the certificate comes from an authority made for this test
  // alone, and the end of the test shows the refusal without it.
  internet::set_extra_ca_bundle(server.ca_file().c_str());
  HWND frame = win::CreateWindowExA(0, "help_recording_frame", "", 0, 0, 0, 10, 10, win::HWND_MESSAGE, nullptr,
                                    nullptr, nullptr);
  record->hwFrame = frame;
  // Leaves a file behind when it runs, which is how the test learns that the updater was really
  // started.
  help_script(scratch / "updater", "touch '" + (scratch / "updated").string() + "'\n");
  // The updater runs, and the frame is asked to close, only when a version is offered, the user
  // says Yes and an updater is set. Notices and other answers are just shown. For a server error
  // the body "P broken" is not shown; the user gets the general message. A null answer stands for
  // the 2000-byte text.
  const struct {
    const char* name;
    int status;
    const char* answer;
    int user;
    bool updater;
    const char* box;
    bool ran, closed;
  } rows[] = {
      {"a notice", 200, "Please renew your licence.", mb::IDOK, false, "Please renew your licence.", false, false},
      {"a version, Yes, with an updater", 200, "Version 9.1 is available. Update now?", mb::IDYES, true,
       "Version 9.1 is available.", true, true},
      {"a version, Yes, without an updater", 200, "Version 9.1 is available. Update now?", mb::IDYES, false,
       "Version 9.1", false, false},
      {"a version, No", 200, "Version 9.1 is available. Update now?", mb::IDNO, true, "Version 9.1", false, false},
      {"another letter", 200, "Up to date.", mb::IDOK, false, "Up to date.", false, false},
      {"a server error", 500, "P broken", mb::IDOK, false, "Could not contact server.  Check your internet", false,
       false},
      {"a long answer is cut at 511 bytes", 200, nullptr, mb::IDOK, false, "PPPP", false, false},
  };
  const std::string long_answer(2000, 'P');
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    help_write(server.folder / "status", std::to_string(r.status));
    help_write(server.folder / "answer", r.answer != nullptr ? r.answer : long_answer);
    // Removes the trace of an earlier row, or a later one would seem to have run the updater.
    fs::remove(scratch / "updated");
    help_tools::set_updater(r.updater ? (scratch / "updater").c_str() : "");
    help_tools::set_update_server(("https://localhost:" + std::to_string(server.port) + "/updates/").c_str());
    help_boxes().clear();
    help_frame_messages().clear();
    help_answer = r.user;
    // The result is 0 for the server error too, as the exchange itself took place. A refused
    // certificate further down gives a negative result.
    EXPECT_EQ(help_tools::check_updates("8.2 beta&x"), 0);
    ASSERT_EQ(help_boxes().size(), 1u);
    EXPECT_TRUE(help_has(last_box(), r.box)) << last_box();
    if (r.answer == nullptr) {
      // Together the two checks fix the cut exactly: 511 letters in a row are there and 512 are
      // not.
      EXPECT_TRUE(help_has(last_box(), std::string(511, 'P')));
      EXPECT_FALSE(help_has(last_box(), std::string(512, 'P')));
    }
    // The blank and the "&" arrive unchanged, so the version must be encoded in the request; a
    // bare "&" would end the value early.
    EXPECT_EQ(help_read(server.folder / "asked"), "8.2 beta&x");
    // The updater is a process of its own, so its file may appear late. The wait is at most 100
    // times 20 ms, and rows that expect no run do not wait.
    for (int i = 0; i < 100 && r.ran && !fs::exists(scratch / "updated"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(fs::exists(scratch / "updated"), r.ran);
    // The request to close may still be in the queue, so the queue is emptied before the frame's
    // list is read.
    win::MSG message{};
    while (win::PeekMessageA(&message, nullptr, 0, 0, win::PM_REMOVE)) win::DispatchMessageA(&message);
    EXPECT_EQ(!help_frame_messages().empty(), r.closed);
  }
  // An answer of megabytes is refused, not read.
  help_write(server.folder / "answer", std::string(3 << 20, 'P'));
  help_boxes().clear();
  // The 2000-byte answer above was cut and shown, but one of 3 << 20 bytes, 3 MB, makes the whole
  // check fail. The status is still 200 from the last row, so the size alone is the cause.
  EXPECT_LT(help_tools::check_updates("8.2"), 0);
  EXPECT_TRUE(help_has(last_box(), "Could not contact server.")) << last_box();
  // Nothing is asked without an HTTPS server in the settings.
  for (const char* address : {"", "http://localhost:1/updates/"}) {
    SCOPED_TRACE(address);
    help_tools::set_update_server(address);
    help_boxes().clear();
    EXPECT_EQ(help_tools::check_updates("8.2"), ERROR_CANCEL);
    EXPECT_TRUE(help_has(last_box(), "No update server is set.")) << last_box();
  }
  // A certificate the test CA did not sign is refused.
  internet::set_extra_ca_bundle("");
  // The same running server as in the rows that worked; only the extra authority is gone, so the
  // failure comes from the certificate.
  help_tools::set_update_server(("https://localhost:" + std::to_string(server.port) + "/updates/").c_str());
  help_boxes().clear();
  EXPECT_LT(help_tools::check_updates("8.2"), 0);
  EXPECT_TRUE(help_has(last_box(), "Could not contact server.")) << last_box();
  record->hwFrame = nullptr;
  win::DestroyWindow(frame);
}

// The beta switch offscreen: the box checked or cleared, then OK or Cancel;
// the settings file, the boxes shown and the restart asked of the frame.
TEST_F(HelpTools, BetaSwitch) {
  dll_control_s* base = support::app();
  // Copied with a bound, since the array need not end in a zero. The name is shared by the whole
  // process and is put back on the last line.
  const std::string saved_ini(base->ini_name, strnlen(base->ini_name, sizeof base->ini_name));
  const fs::path ini = scratch / "Beta.ini";
  // Sends the settings to a scratch file, so the test neither reads nor changes the real ones.
  std::snprintf(base->ini_name, sizeof base->ini_name, "%s", ini.c_str());
  // Turning the beta features on stores this title as "Beta Version", which is where the first
  // row's "Cadrel 8.2" comes from.
  std::snprintf(record->app_title, sizeof record->app_title, "%s", "Cadrel 8.2");
  HWND frame = win::CreateWindowExA(0, "help_recording_frame", "", 0, 0, 0, 10, 10, win::HWND_MESSAGE, nullptr,
                                    nullptr, nullptr);
  record->hwFrame = frame;
  // The columns up to restart are what the test does; the rest is what it expects.
  struct beta_row {
    const char* name;
    int checked;  // the state the box is given
    int button;
    int restart;  // the answer to the restart question
    int result;
    const char* version;  // "Beta Version" afterwards
    size_t boxes;
    bool exit;
  };
  // Turning on and agreeing to restart shows two boxes and asks the frame to exit. Turning off
  // stores "Disabled", shows one box and, with the restart declined, goes on running. Cancel shows
  // no box and writes nothing, although the box was checked.
  static const beta_row rows[] = {
      {"turned on, restarted", 1, win::IDOK, mb::IDOK, 0, "Cadrel 8.2", 2, true},
      {"turned off, not restarted", 0, win::IDOK, mb::IDCANCEL, 0, "Disabled", 1, false},
      {"cancelled", 1, win::IDCANCEL, mb::IDOK, ERROR_CANCEL, "", 0, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // Without the old file, an entry found afterwards can only come from this row; the cancelled
    // row depends on it.
    fs::remove(ini);
    help_boxes().clear();
    help_frame_commands().clear();
    help_answer = r.restart;
    // Static, because the timer callback cannot capture the row or the flag. Both are set again in
    // each round, as the initializers run only once.
    static const beta_row* current = nullptr;
    current = &r;
    static bool done = false;
    done = false;
    const win::UINT_PTR stepper = win::SetTimer(nullptr, 0, 20, [](HWND, UINT, win::UINT_PTR, DWORD) {
      HWND w = win::FindWindowA(nullptr, "Enable/Disable Beta Features");
      if (w == nullptr || done) return;
      win::SendDlgItemMessageA(w, 201, win::BM_SETCHECK, static_cast<WPARAM>(current->checked), 0);
      // Posted, so that the dialog ends after this callback has returned. The flag keeps later
      // ticks from pressing the button twice.
      win::PostMessageA(w, win::WM_COMMAND, static_cast<WPARAM>(current->button), 0);
      done = true;
    });
    // Ends a dialog that the steps could not finish. It presses Cancel, so done stays false and
    // the row fails without hanging the run.
    const win::UINT_PTR dog = win::SetTimer(nullptr, 0, 8000, [](HWND, UINT, win::UINT_PTR, DWORD) {
      if (HWND w = win::FindWindowA(nullptr, "Enable/Disable Beta Features"))
        win::PostMessageA(w, win::WM_COMMAND, win::IDCANCEL, 0);
    });
    // Returns only when the dialog is closed; the timers above act from inside its message loop.
    const int result = help_tools::open_beta_dialog();
    win::KillTimer(nullptr, stepper);
    win::KillTimer(nullptr, dog);
    EXPECT_TRUE(done);
    // Any negative result counts as cancelled here, so that row does not fix the exact code. Zero
    // and positive results are compared as they are.
    EXPECT_EQ(result < 0 ? ERROR_CANCEL : result, r.result);
    char version[64] = "";
    ini::get_single_entry(nullptr, "Beta Control", "Beta Version", version, sizeof version);
    EXPECT_STREQ(version, r.version);
    EXPECT_EQ(help_boxes().size(), r.boxes);
    win::MSG message{};
    while (win::PeekMessageA(&message, nullptr, 0, 0, win::PM_REMOVE)) win::DispatchMessageA(&message);
    // The exit has to be the first command the frame received. It is looked for only after the
    // queue was emptied, as it may have been posted.
    const bool exited = !help_frame_commands().empty() && help_frame_commands()[0] == help_functions::FILE_EXIT;
    EXPECT_EQ(exited, r.exit);
  }
  record->hwFrame = nullptr;
  win::DestroyWindow(frame);
  std::snprintf(base->ini_name, sizeof base->ini_name, "%s", saved_ini.c_str());
}

// The extension manager runs the program's own script; without it the run
// is an internal error.
TEST_F(HelpTools, ExtensionManagerRunsTheProgramsScript) {
  help_boxes().clear();
  // The scratch program folder has no Scripts folder yet, so the script cannot be found: the
  // result is negative and the user sees a message.
  EXPECT_LT(help_tools::extension_manager(), 0);
  EXPECT_FALSE(help_boxes().empty());
  // The smallest script that runs. It lies below the folder in app_path, so the 0 afterwards shows
  // that the program's own copy was found and run.
  help_write(scratch / "program" / "Scripts" / "ExtensionManager.cx", "int main() {\n  return 0;\n}\n");
  help_boxes().clear();
  EXPECT_EQ(help_tools::extension_manager(), 0);
  EXPECT_TRUE(help_boxes().empty()) << last_box();
}

}  // namespace
