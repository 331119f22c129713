// The permission levels: the settings file and its blocks, reading levels
// and rules, the elevation on an injected clock, the user's own groups, the
// not-allowed mode, one prompt for two threads, and the prompt itself
// driven by posted steps.
#include "FrameWork/Frame/frame/upl_control.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "tests/support/posted_steps.h"
#include "FrameWork/Dialog/controls/tooltip.h"
#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Frame/frame/tests/frame_jig.h"
#include "FrameWork/Support/filetypes/pass_hash.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "FrameWork/Support/filetypes/md5.h"
#include "FrameWork/Support/strings/unicode.h"
#include "Platform/accounts.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/images.h"
#include "Platform/win/property_sheet.h"

using namespace win;

namespace {

// Time in these tests moves when a test stores a new value here. It is atomic because the control
// may read the clock from more than one thread, as in the test with two prompting threads.
std::atomic<uint64_t> fake_ms{0};
uint64_t fake_clock_ms() { return fake_ms; }

// Collects what a shell command prints to its standard output, up to the end of the pipe. The
// result is empty when the pipe cannot be opened, and the closing newline is kept, so callers cut
// it off or parse past it.
std::string command_output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

// Gives a test its own application folder, a menu of five known functions and a clock that stands
// still at 1000 ms. The functions fall into two classes, "File" and "EDGAR", which the group calls
// and the editor's group list rely on.
class UplTest : public frame_jig::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    menus.load_functions(nullptr, 0, 0, 1);
    const std::pair<int, const char*> functions[] = {
        {11201, "FILE_SAVE"},         {11302, "FILE_OPEN"},         {11303, "FILE_CLOSE"},
        {12001, "EDGAR_SUBMIT_TEST"}, {12002, "EDGAR_SUBMIT_LIVE"}};
    for (auto& [id, code] : functions) {
      // Zeroed for each record, so the fields not set below, such as the bitmap name, are empty.
      menu_function_s r{};
      r.FunctionID = id;
      std::snprintf(r.FunctionCode, sizeof r.FunctionCode, "%s", code);
      // The class follows from the id: 12001 and 12002 are above 12000 and become "EDGAR", while
      // the three 11xxx ids become "File".
      std::snprintf(r.FunctionClass, sizeof r.FunctionClass, "%s", id > 12000 ? "EDGAR" : "File");
      std::snprintf(r.MenuEntryText, sizeof r.MenuEntryText, "%s", code);
      menus.add_function_record(&r);
    }
    // Rules are kept by function id but written by code name, so the control needs this menu to
    // translate in both directions before any settings are read or saved.
    support::app()->menu = &menus;
    // The test's name is part of the path, so two tests of this suite do not share a settings
    // file. The closing slash lets the path serve as a plain prefix.
    folder = ::testing::TempDir() + "upl_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    std::string command = "mkdir -p '" + folder + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::snprintf(support::app()->app_path, sizeof support::app()->app_path, "%s", folder.c_str());
    fake_ms = 1000;
    upl_control::set_clock(fake_clock_ms);
  }
  void TearDown() override {
    // The clock and the prompt are set on the class, not on an object, and would otherwise stay in
    // force for the next test. SetUp installs a clock but no prompt, so a test that sets none
    // depends on this reset to get the built-in dialog.
    upl_control::set_clock(nullptr);
    upl_control::set_prompt(nullptr);
    std::remove(upl_control::settings_file().c_str());
    std::string command = "rm -rf '" + folder + "'";
    (void)std::system(command.c_str());
    FrameTest::TearDown();
  }
  // Stores readable settings in the encoded form that load_data expects. The stream is a
  // temporary, so the file is flushed and closed by the end of the statement and can be read at
  // once.
  void write_settings(const std::string& text) {
    std::ofstream(upl_control::settings_file(), std::ios::binary) << upl_control::encode_blocks(text);
  }
  std::string file_bytes() {
    std::ifstream in(upl_control::settings_file(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Gives the digest as 32 upper-case hex digits, the form of the Password key. Each step writes
  // two digits and a terminator that the next step overwrites; the last one, i = 15, starts at
  // offset 30 and puts its terminator at hex[32], the end of the array.
  static std::string hex_md5(const char* text) {
    unsigned char d[16];
    md5::digest_string(text, d, static_cast<int>(std::strlen(text)));
    char hex[33];
    for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02X", d[i]);
    return hex;
  }

  menu_support menus;
  std::string folder;
};

// Saves a hand-filled object, checks the file byte for byte after decoding, then loads it into a
// second object. Level indices count from 0 in memory while the file's sections count from 1, so
// the rule {12002, 1} belongs to the section "Level 2".
TEST_F(UplTest, SettingsGoThroughEncodedBlocksBothWays) {
  upl_control c;
  // The fields are filled in by hand, so the object is marked the way load_data leaves it.
  c.loaded = 1;
  c.mode = UPL_PASSWORD;
  c.level_count = 2;
  std::snprintf(c.levels[0].name, sizeof c.levels[0].name, "%s", "Filer");
  md5::digest_string("alpha", c.levels[0].digest, 5);
  std::snprintf(c.levels[1].name, sizeof c.levels[1].name, "%s", "EDGAR Filer");
  md5::digest_string("beta", c.levels[1].digest, 4);
  c.rules = {{11201, 0}, {12002, 1}, {99999, 1}};  // the last has no code name: not written
  ASSERT_EQ(c.save_data(), 0);
  std::string bytes = file_bytes();
  // The text is far shorter than a block, yet a whole block is written: the file size is a
  // multiple of 4096.
  ASSERT_EQ(bytes.size(), 4096u);
  // Each block is the default key's encoding of 4092 bytes of text.
  std::string block = bytes.substr(0, 4096);
  // In and out: the encoded size goes in and the decoded size comes back, four bytes less.
  int length = 4096;
  ASSERT_EQ(pass_hash::decode(block.data(), &length, nullptr, nullptr), 0);
  EXPECT_EQ(length, 4092);
  // Building the string from a C pointer stops at the first zero byte, so the comparison sees the
  // settings text and not the filling behind it.
  std::string text(block.c_str());
  // Rules are written as a running number, the level index and the code name. The numbering counts
  // the rules written, so it has no gap that would end the reading early.
  EXPECT_EQ(text, "[General]\r\nMode=1\r\n\r\n[Level 1]\r\nName=Filer\r\nPassword=" + hex_md5("alpha") +
                      "\r\n\r\n[Level 2]\r\nName=EDGAR Filer\r\nPassword=" + hex_md5("beta") +
                      "\r\n\r\n[Rules]\r\n00001=0:FILE_SAVE\r\n00002=1:EDGAR_SUBMIT_LIVE\r\n");
  // A mode-1 digest is the md5sum of the password.
  std::string peer = command_output("printf %s alpha | md5sum");
  // md5sum prints lower-case digits and hex_md5 upper-case ones. The first 32 characters are the
  // digest; the file name column follows them.
  for (char& ch : peer) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_EQ(peer.substr(0, 32), hex_md5("alpha"));
  // Read back.
  upl_control d;
  ASSERT_EQ(d.load_data(), 0);
  EXPECT_EQ(d.mode, UPL_PASSWORD);
  ASSERT_EQ(d.level_count, 2);
  EXPECT_STREQ(d.levels[1].name, "EDGAR Filer");
  // In password mode no user name is needed: the digest of the typed password is compared with
  // those of the levels, and the index of the match is returned. "beta" belongs to the second
  // level, index 1; a password that no level has gives -1.
  EXPECT_EQ(d.get_level_for_user(nullptr, "beta"), 1);
  EXPECT_EQ(d.get_level_for_user(nullptr, "gamma"), -1);
  ASSERT_EQ(d.rules.size(), 2u);
  EXPECT_EQ(d.get_entry_level(12002), 1);
  // A text longer than one piece takes more blocks; a short last block
  // is ignored.
  std::string big = "[General]\r\nMode=1\r\n\r\n[Rules]\r\n";
  while (big.size() < 5000) big += "; filler line of the settings text\r\n";
  std::string two = upl_control::encode_blocks(big);
  // The text is a little over 5000 bytes, so 4092 go into the first block and the rest into a
  // second one: 2 * 4096 = 8192. Decoding must join the pieces and drop the filling of the last.
  EXPECT_EQ(two.size(), 8192u);
  EXPECT_EQ(upl_control::decode_blocks(two), big);
  // With 100 bytes left of the second block, the result ends exactly where the first block's text
  // ends, at 4092 bytes.
  EXPECT_EQ(upl_control::decode_blocks(two.substr(0, 4096) + two.substr(4096, 100)), big.substr(0, 4092));
}

TEST_F(UplTest, ReadingLevelsAndRules) {
  // One settings text and what must come out of it. The rules are compared as one string of
  // "id:level" pairs, so their order counts too.
  struct row {
    const char* name;
    const char* text;
    int mode, levels;
    const char* rules;  // id:level ...
  };
  const std::string pw = hex_md5("pw");
  const std::string head = "[General]\r\nMode=1\r\n";
  const std::string l1 = "[Level 1]\r\nName=One\r\nPassword=" + pw + "\r\n";
  const std::string l2 = "[Level 2]\r\nName=Two\r\nPassword=" + pw + "\r\n";
  // The rows below keep pointers into these strings, so the vector has to be complete before they
  // are built and must not change while they are in use.
  std::vector<std::string> texts = {
      head + "[Level 1]\r\nName=Bare\r\n" + "[Level 2]\r\nName=Kept\r\nPassword=" + pw + "\r\n",
      head + l1 + l2 + "[Rules]\r\n00001=0:FILE_SAVE\r\n00002=1:FILE_OPEN\r\n00004=1:EDGAR_SUBMIT_LIVE\r\n",
      head + l1 + l2 + "[Rules]\r\n00001=7:EDGAR_SUBMIT_LIVE\r\n00002=-1:FILE_SAVE\r\n00003=0:NO_SUCH\r\n"
                       "00004=no colon\r\n00005=0:FILE_OPEN\r\n",
      "[General]\r\nMode=9\r\n" + l1,
      "no ini at all",
  };
  // In the third text the level 7 becomes 1, the last index of two levels, and the rules with -1,
  // an unknown name or no colon are skipped without ending the reading, so 00005 still counts.
  // Only a missing number ends it, as 00003 does in the second text. The result is in order of
  // function id, not of the file: 11302 comes before 12002.
  const row rows[] = {
      {"a level needs two of its three keys; the next section takes its index", texts[0].c_str(), 1, 1, ""},
      {"rules stop at the first missing key", texts[1].c_str(), 1, 2, "11201:0 11302:1"},
      {"levels above the count are lowered, negative ones and unknown names dropped", texts[2].c_str(), 1, 2,
       "11302:0 12002:1"},
      {"an unknown mode is none", texts[3].c_str(), 0, 1, ""},
      {"garbage", texts[4].c_str(), 0, 0, ""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    upl_control c;
    c.read_settings_text(r.text);
    EXPECT_EQ(c.mode, r.mode);
    EXPECT_EQ(c.level_count, r.levels);
    std::string rules;
    for (auto& rule : c.rules) rules += (rules.empty() ? "" : " ") + std::to_string(rule.function_id) + ":" +
                                        std::to_string(rule.level);
    EXPECT_EQ(rules, r.rules);
  }
  upl_control c;
  c.read_settings_text(texts[0]);
  // The section with a name alone was dropped, so "Level 2" of the file sits at index 0.
  EXPECT_STREQ(c.levels[0].name, "Kept");
  // The permission settings need the highest level; without levels, none.
  c.loaded = 1;
  // The id -1 stands for the permission settings themselves. With one level the highest index is
  // 0; with none the answer is -1, which means no level is required.
  EXPECT_EQ(c.get_entry_level(-1), 0);
  upl_control none;
  none.loaded = 1;
  EXPECT_EQ(none.get_entry_level(-1), -1);
  // Equal passwords: the lower index is found first.
  upl_control twice;
  twice.read_settings_text(head + l1 + l2);
  EXPECT_EQ(twice.get_level_for_user(nullptr, "pw"), 0);
}

TEST_F(UplTest, BrokenFilesMeanNoPermissions) {
  const std::string good = upl_control::encode_blocks("[General]\r\nMode=1\r\n[Level 1]\r\nName=A\r\nPassword=" +
                                                      hex_md5("x") + "\r\n");
  // A file shorter than one block, a full block that is no valid encoding, a valid block shifted
  // by seven bytes but still 4096 long, and an empty file. The third shows that the right length
  // alone is not enough.
  const std::string cases[] = {good.substr(0, 4000), std::string(4096, 'g'), good.substr(7) + "1234567",
                               std::string()};
  for (const std::string& bytes : cases) {
    // Written directly and not through write_settings, which would encode the bytes and make a
    // valid file of them.
    std::ofstream(upl_control::settings_file(), std::ios::binary) << bytes;
    upl_control c;
    EXPECT_EQ(c.load_data(), 0);
    // The object counts as loaded even when nothing usable was read, and load_data reports
    // success. The mode is then none, so the call below returns 0 without asking.
    EXPECT_EQ(c.loaded, 1);
    EXPECT_EQ(c.mode, UPL_NONE);
    EXPECT_EQ(c.prompt_elevation(11201), 0);
  }
  std::remove(upl_control::settings_file().c_str());
  // There is no file and no call of load_data here; the query itself has to cope with both.
  upl_control missing;
  EXPECT_EQ(missing.is_function_locked(11201), 0);
}

// A prompt that grants the level it is asked for and counts its calls.
std::atomic<int> prompts{0};
// Stands in for the dialog: 0 means granted, and the level reached goes back through the pointer.
int granting_prompt(upl_control*, int required, int* level) {
  ++prompts;
  // Keeps the prompt open long enough for a second thread to arrive while the first is still being
  // asked.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  *level = required;
  return 0;
}

// The clock is moved by hand through one grant, its renewal and its end. The hold lasts 120000 ms
// from the last use, that limit included.
TEST_F(UplTest, ElevationLapsesTwoMinutesAfterItsLastUse) {
  write_settings("[General]\r\nMode=1\r\n[Level 1]\r\nName=One\r\nPassword=" + hex_md5("a") +
                 "\r\n[Level 2]\r\nName=Two\r\nPassword=" + hex_md5("b") +
                 "\r\n[Rules]\r\n00001=1:EDGAR_SUBMIT_LIVE\r\n00002=0:FILE_SAVE\r\n");
  upl_control::set_prompt(granting_prompt);
  prompts = 0;
  const uint64_t T = 1000;
  struct step {
    uint64_t at;
    int function;
    int locked_before;  // is_function_locked(12002) at that time
    int elevated_after;
  };
  // The second row moves the last use to T + 119000, so the hold reaches T + 239000. If the
  // unprotected function in the third row counted as a use, the hold would last until T + 320000
  // and the last row would fail. FILE_SAVE needs level 0 and level 1 is held, so it raises no new
  // prompt.
  const step steps[] = {
      {T, 12002, 1, 1},                // prompted and granted at T
      {T + 119000, 11201, 0, 1},       // a protected function refreshes the use
      {T + 200000, 11302, 0, 1},       // an unprotected one does not
      {T + 239000, 0, 0, 1},           // 120 s after the last use: still held
      {T + 239001, 0, 1, -1},          // a millisecond more: lapsed
  };
  upl_control c;
  for (const step& s : steps) {
    SCOPED_TRACE(s.at);
    fake_ms = s.at;
    // On the first round nothing has been loaded yet: the query reads the settings by itself, or
    // it could not answer 1. Asking does not renew the hold either, since the check at T + 239000
    // leaves it to lapse a millisecond later.
    EXPECT_EQ(c.is_function_locked(12002), s.locked_before);
    // Function 0 marks a step that just looks at the state.
    if (s.function) {
      EXPECT_EQ(c.prompt_elevation(s.function), 0);
    }
    EXPECT_EQ(c.get_elevated_level(), s.elevated_after);
  }
  // Counted over all five steps: the one grant at T served the later calls.
  EXPECT_EQ(prompts, 1);
  // Across 2^32 ms the grant still lapses after 120 s.
  fake_ms = (uint64_t{1} << 32) - 60000;
  EXPECT_EQ(c.prompt_elevation(12002), 0);
  EXPECT_EQ(prompts, 2);
  fake_ms = (uint64_t{1} << 32) + 59000;
  EXPECT_EQ(c.is_function_locked(12002), 0);
  fake_ms = (uint64_t{1} << 32) + 60001;
  EXPECT_EQ(c.is_function_locked(12002), 1);
  // The grant has lapsed by now; giving it up is still a success.
  EXPECT_EQ(c.unelevate(), 0);
  EXPECT_EQ(c.get_elevated_level(), -1);
}

// The thread that comes second must wait for the open prompt and then use the level it granted.
// The fake clock stands still, so the grant cannot lapse in between.
TEST_F(UplTest, TwoThreadsNeedingOneLevelPromptOnce) {
  write_settings("[General]\r\nMode=1\r\n[Level 1]\r\nName=One\r\nPassword=" + hex_md5("a") +
                 "\r\n[Rules]\r\n00001=0:FILE_SAVE\r\n");
  upl_control::set_prompt(granting_prompt);
  prompts = 0;
  upl_control c;
  // Loaded before the threads start, so that they meet at the prompt and not while reading the
  // file.
  c.load_data();
  std::atomic<int> results{0};
  // Adds 1 when the call was granted and 0 when it was refused.
  std::thread a([&] { results += c.prompt_elevation(11201) == 0; });
  std::thread b([&] { results += c.prompt_elevation(11201) == 0; });
  a.join();
  b.join();
  // Both checks are needed: a second thread that was turned away would leave 1 here, and one that
  // asked again would make the prompt count 2.
  EXPECT_EQ(results, 2);
  EXPECT_EQ(prompts, 1);
}

TEST_F(UplTest, TheUsersOwnGroupGrantsWithoutAPrompt) {
  // The elevation is shown on the frame's status bar, so a frame with one must exist before the
  // level is granted.
  HWND frame = make_frame(FW_STATUS_BAR);
  ASSERT_NE(frame, nullptr);
  // A group the machine says this user holds.
  std::istringstream groups(command_output("id -G"));
  unsigned long gid = 0;
  ASSERT_TRUE(groups >> gid);
  // A group is written as S-1-22-2- and its number. The user holds just the middle level, index 1,
  // which is also what the rule asks for. The first level names another group and the third an
  // identifier of a different form, so the result 1 shows that neither was taken as held.
  write_settings("[General]\r\nMode=2\r\n[Level 1]\r\nName=Nobody Here\r\nSID=S-1-22-2-4000000000\r\n"
                 "[Level 2]\r\nName=Local Staff\r\nSID=S-1-22-2-" + std::to_string(gid) +
                 "\r\n[Level 3]\r\nName=Bogus\r\nSID=S-1-5-32-544\r\n[Rules]\r\n00001=1:FILE_SAVE\r\n");
  // Fails the test if it is reached, and refuses, so that a stray call returns instead of waiting
  // on a dialog.
  upl_control::set_prompt([](upl_control*, int, int*) -> int {
    ADD_FAILURE() << "no prompt was expected";
    return ERROR_CANCEL;
  });
  upl_control c;
  EXPECT_EQ(c.prompt_elevation(11201), 0);
  EXPECT_EQ(c.get_elevated_level(), 1);
  status_bar* bar = static_cast<status_bar*>(support::app()->status_bar);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->tickler_running(UPL_TICKLER), 1);
  // The tip is read from the text the tooltip was given. It is wide text, so it is converted
  // before the comparison.
  bar->display_tickler_tip(UPL_TICKLER, POINT{10, 10});
  char tip[256];
  unicode::unicode_to_utf_8(tooltip::msg, tip, sizeof tip);
  EXPECT_STREQ(tip, "Current User Type: Local Staff");
  c.unelevate();
  EXPECT_EQ(bar->tickler_running(UPL_TICKLER), 0);
  // The settings name the group in the form written back.
  c.mode = UPL_SYSTEM;
  EXPECT_NE(c.settings_text().find("SID=S-1-22-2-" + std::to_string(gid) + "\r\n"), std::string::npos);
  // A level beyond the user's groups, and the bogus identifier, prompt.
  EXPECT_FALSE(upl_control::user_holds("S-1-22-2-4000000000"));
  EXPECT_FALSE(upl_control::user_holds("S-1-5-32-544"));
  // The number does not fit in 32 bits and must be refused as a whole; cut to 32 bits it would
  // become 1215752191, a possible group number.
  EXPECT_FALSE(upl_control::user_holds("S-1-22-2-99999999999"));
  EXPECT_EQ(c.get_level_for_user("someone", "secret"), -1);  // typed credentials are not taken
}

// This mode needs no settings file: set_na_mode makes a level of its own, and a rule for a
// function then means refusal, with no prompt to get past it. Functions without a rule stay open.
TEST_F(UplTest, NotAllowedModeRefusesEveryProtectedFunction) {
  upl_control c;
  EXPECT_EQ(c.set_na_mode(), 0);
  EXPECT_EQ(c.mode, UPL_NOT_ALLOWED);
  EXPECT_STREQ(c.levels[0].name, "Not Allowed");
  EXPECT_EQ(c.na_block_function_group("EDGAR"), 0);
  EXPECT_EQ(c.prompt_elevation(12001), ERROR_EOD);
  EXPECT_EQ(c.prompt_elevation(11201), 0);  // not protected
  // The list ends at 0 and is changed in place. 11201 gets a new rule and keeps its entry, while
  // 12002 was blocked with its group and is overwritten with -1.
  int list[] = {11201, 12002, -1, 0};
  EXPECT_EQ(c.na_block_function_list(list), 0);
  EXPECT_EQ(list[1], -1);  // it had a rule already
  EXPECT_EQ(c.prompt_elevation(11201), ERROR_EOD);
  EXPECT_EQ(c.na_allow_function_group("EDGAR"), 0);
  EXPECT_EQ(c.prompt_elevation(12001), 0);
  // Allowing the group took away the rules of 12001 and 12002; the one left is that of 11201.
  EXPECT_EQ(c.rules.size(), 1u);
  // Without a menu object the group forms fail at their first step.
  support::app()->menu = nullptr;
  // Earlier boxes are dropped so that the one checked below is the report of this failure.
  frame_jig::box_texts().clear();
  EXPECT_EQ(c.na_block_function_group("EDGAR"), ERROR_CONDITION);
  ASSERT_EQ(frame_jig::box_texts().size(), 1u);
  EXPECT_NE(frame_jig::box_texts()[0].find("upl_control::na_block_function_group"), std::string::npos);
}

// No prompt is installed, so the real dialog opens and prompt_elevation blocks in it while the
// steps work on its controls. The first step enters a wrong password and the second the right one,
// in the same dialog.
TEST_F(UplTest, APromptRefusesAWrongPasswordAfterASecond) {
  write_settings("[General]\r\nMode=1\r\n[Level 1]\r\nName=One\r\nPassword=" + hex_md5("a") +
                 "\r\n[Level 2]\r\nName=EDGAR Filer\r\nPassword=" + hex_md5("right") +
                 "\r\n[Rules]\r\n00001=1:EDGAR_SUBMIT_LIVE\r\n");
  upl_control c;
  c.load_data();
  std::string description;
  std::chrono::steady_clock::time_point pressed;
  double refused_after = 0;
  bool focus_on_field = false;
  // Looked up by caption at each use, because the window exists only while the prompt is open and
  // the second part of the test opens a new one.
  auto dialog = [] { return FindWindowA(nullptr, "User Permission Level"); };
  auto item = [&](int id) { return GetDlgItem(dialog(), id); };
  bool fired = false;
  int result = posted_steps::run(
      "User Permission Level", {"User Permission Level"},
      {[&] {
         char text[512];
         GetWindowTextA(item(501), text, sizeof text);
         description = text;
         SetWindowTextA(item(201), "wrong");
         pressed = std::chrono::steady_clock::now();
         // Sent, so it returns after the refusal has been handled and the time taken includes the
         // delay. The accepted OK in the next step is posted instead, so the step is over before
         // the dialog starts to close.
         SendMessageA(dialog(), WM_COMMAND, IDOK, 0);
         refused_after =
             std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - pressed).count();
         focus_on_field = GetFocus() == item(201);
       },
       [&] {
         SetWindowTextA(item(201), "right");
         PostMessageA(dialog(), WM_COMMAND, IDOK, 0);
       }},
      [&] { return c.prompt_elevation(12002); }, &fired);
  EXPECT_FALSE(fired);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(c.get_elevated_level(), 1);
  EXPECT_EQ(description,
            "This operation requires a user with \"EDGAR Filer\" authentication.  Enter credentials to continue.");
  // Measured on the real steady clock; the injected one does not move during this test.
  EXPECT_GE(refused_after, 1000.0);
  EXPECT_TRUE(focus_on_field);
  ASSERT_EQ(frame_jig::box_texts().size(), 1u);
  EXPECT_NE(frame_jig::box_texts()[0].find(
                "The entered information is invalid or does not have sufficient privileges to complete the operation."),
            std::string::npos);
  // Cancelled: refused, and the elevation unchanged.
  c.unelevate();
  // The level had to be given up first: with it still held the call would be granted at once and
  // no dialog would open to be cancelled.
  result = posted_steps::run("User Permission Level", {"User Permission Level"},
                             {[&] { PostMessageA(dialog(), WM_COMMAND, IDCANCEL, 0); }},
                             [&] { return c.prompt_elevation(12002); }, &fired);
  EXPECT_LT(result, 0);
  EXPECT_EQ(c.get_elevated_level(), -1);
}

}  // namespace

namespace {

// The permission editor, driven by posted steps on its wizard.
class UplEditorTest : public UplTest {
 protected:
  void SetUp() override {
    UplTest::SetUp();
    // Clerk is index 0 with password "a" and protects FILE_SAVE; Boss is index 1 with password "b"
    // and protects FILE_OPEN. FILE_CLOSE has no rule, which the list tests below depend on. The
    // file is written before the control loads it.
    write_settings("[General]\r\nMode=1\r\n[Level 1]\r\nName=Clerk\r\nPassword=" + hex_md5("a") +
                   "\r\n[Level 2]\r\nName=Boss\r\nPassword=" + hex_md5("b") +
                   "\r\n[Rules]\r\n00001=0:FILE_SAVE\r\n00002=1:FILE_OPEN\r\n");
    // The editor asks for the highest level first: granted here.
    upl_control::set_prompt([](upl_control*, int required, int* level) -> int {
      *level = required;
      return 0;
    });
    control.load_data();
  }
  // The caption changes with the page, so each known one is tried; the result is null when no
  // editor window is open.
  static HWND sheet() {
    for (const char* caption : {"User Permission Levels", "User Permission Levels - Mode",
                                "User Permission Levels - Types of Users",
                                "User Permission Levels - Functions/Options", "User Permission Levels - Finished"})
      if (HWND w = FindWindowA(nullptr, caption)) return w;
    return nullptr;
  }
  // Asked anew on each use, as the current page changes with Next. The helpers below work on
  // whichever page is shown, so one id can mean different controls: 301 is a radio button on the
  // first page and the list of types on the second.
  static HWND page() { return reinterpret_cast<HWND>(SendMessageA(sheet(), PSM_GETCURRENTPAGEHWND, 0, 0)); }
  static int page_index() { return static_cast<int>(SendMessageA(sheet(), PSM_HWNDTOINDEX, reinterpret_cast<WPARAM>(page()), 0)); }
  static HWND item(int id) { return GetDlgItem(page(), id); }
  static void command(int id, UINT code) {
    SendMessageA(page(), WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(item(id)));
  }
  // Setting one button's check does not clear the others, so all three are set before the click is
  // reported.
  static void radio(int id) {
    for (int r = 301; r <= 303; ++r) SendMessageA(item(r), BM_SETCHECK, r == id ? BST_CHECKED : BST_UNCHECKED, 0);
    command(id, BN_CLICKED);
  }
  // Setting a selection by message does not notify the parent window, so the change is reported by
  // hand; without that the page would not react to the new choice.
  static void select(int id, int index, bool combo) {
    SendMessageA(item(id), combo ? UINT{CB_SETCURSEL} : UINT{LB_SETCURSEL}, static_cast<WPARAM>(index), 0);
    command(id, combo ? UINT{CBN_SELCHANGE} : UINT{LBN_SELCHANGE});
  }
  static void set_text(int id, const char* text) {
    SetWindowTextA(item(id), text);
    command(id, EN_CHANGE);
  }
  // The buffer starts zeroed, so a text that cannot be read comes out empty.
  static std::string text_of(int id) {
    char text[256]{};
    GetWindowTextA(item(id), text, sizeof text);
    return text;
  }
  static void press(int button) { SendMessageA(sheet(), PSM_PRESSBUTTON, static_cast<WPARAM>(button), 0); }
  // Returns when the wizard has closed, so the last step has to press Cancel or Finish. A page
  // reached with Next is examined in a later step than the press.
  int run(std::vector<std::function<void()>> steps) {
    bool fired = false;
    int result = posted_steps::run("User Permission Levels", {"User Permission Levels"}, std::move(steps),
                                   [&] { return control.run_permission_editor(); }, &fired);
    EXPECT_FALSE(fired);
    return result;
  }
  upl_control control;
};

// Without permissions there are no types or functions to set up, so Next goes from page 0 to page
// 3, past pages 1 and 2.
TEST_F(UplEditorTest, ModeZeroGoesStraightToTheLastPageAndFinishSavesIt) {
  int index_after_next = -1;
  int result = run({[&] { radio(301); },
                    [&] { press(PSBTN_NEXT); },
                    [&] {
                      index_after_next = page_index();
                      press(PSBTN_FINISH);
                    }});
  EXPECT_EQ(result, 0);
  EXPECT_EQ(index_after_next, 3);
  upl_control read;
  read.load_data();
  EXPECT_EQ(read.mode, UPL_NONE);
  // The type's name is still written, but the blank line follows it directly: in this mode no
  // password is stored.
  EXPECT_NE(upl_control::decode_blocks(file_bytes()).find("[Level 2]\r\nName=Boss\r\n\r\n"), std::string::npos);
}

// The list goes from Clerk, Boss to Boss, Clerk, and Boss becomes Chief. Three, Four and Five
// bring it to five types, so Six is refused. The selection follows the moved type, so Apply works
// on it without selecting it again.
TEST_F(UplEditorTest, TypesMoveKeepTheirRulesAndRefuseDuplicates) {
  std::vector<std::string> names;
  std::string marker_shown;
  bool kept_password = false;
  int result = run({[&] { press(PSBTN_NEXT); },  // password mode: the types
                    [&] {
                      select(301, 1, false);  // Boss
                      marker_shown = text_of(202);
                      command(101, BN_CLICKED);  // Move Up
                    },
                    [&] {
                      // Apply with the marker kept: Boss keeps its password.
                      set_text(201, "Chief");
                      command(105, BN_CLICKED);
                      kept_password = control.get_level_for_user(nullptr, "b") == 0;
                    },
                    [&] {
                      // A new type with Clerk's password is refused.
                      set_text(201, "Copy");
                      // The same password for two types would make the second unreachable, as the
                      // lookup returns the lower index.
                      SetWindowTextA(item(202), "a");
                      command(104, BN_CLICKED);
                    },
                    [&] {
                      for (const char* n : {"Three", "Four", "Five", "Six"}) {
                        set_text(201, n);
                        SetWindowTextA(item(202), n);
                        command(104, BN_CLICKED);
                      }
                    },
                    [&] {
                      // The names are read before Cancel, while the list still exists.
                      for (int i = 0; i < static_cast<int>(SendMessageA(item(301), LB_GETCOUNT, 0, 0)); ++i) {
                        char t[64]{};
                        SendMessageA(item(301), LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(t));
                        names.push_back(t);
                      }
                      press(PSBTN_CANCEL);
                    }});
  EXPECT_LT(result, 0);
  // The password field shows this marker in place of a stored password. It is the character U+0080
  // on both sides of a word, in UTF-8; leaving it there on Apply means that the password stays as
  // it is.
  EXPECT_EQ(std::string(marker_shown), "\xC2\x80 auto \xC2\x80");
  EXPECT_EQ(names, (std::vector<std::string>{"Chief", "Clerk", "Three", "Four", "Five"}));
  EXPECT_TRUE(kept_password);
  std::string boxes;
  for (const std::string& b : frame_jig::box_texts()) boxes += b + "\n";
  EXPECT_NE(boxes.find("The given password is equivalent to the password for Clerk."), std::string::npos) << boxes;
  EXPECT_NE(boxes.find("Only 5 user types are allowed."), std::string::npos) << boxes;
  // Cancelled: the settings are read again from the file.
  EXPECT_EQ(control.level_count, 2);
  EXPECT_STREQ(control.levels[0].name, "Clerk");
}

TEST_F(UplEditorTest, MovedAndRemovedTypesLeaveTheRulesIndices) {
  // Rules refer to a type by its index, not its name. The types go from Clerk, Boss to Boss, Clerk
  // and then to Boss alone, while the rules stay 11201 at 0 and 11302 at 1.
  int result = run({[&] { press(PSBTN_NEXT); },
                    [&] {
                      select(301, 1, false);
                      command(101, BN_CLICKED);  // Boss first
                      select(301, 1, false);
                      command(106, BN_CLICKED);  // Clerk removed
                    },
                    [&] { press(PSBTN_NEXT); },
                    [&] { press(PSBTN_NEXT); },
                    [&] { press(PSBTN_FINISH); }});
  EXPECT_EQ(result, 0);
  upl_control read;
  read.load_data();
  ASSERT_EQ(read.level_count, 1);
  EXPECT_STREQ(read.levels[0].name, "Boss");
  // FILE_SAVE kept level 0 (now Boss); FILE_OPEN's level 1 is lowered to
  // the last type when read back.
  EXPECT_EQ(read.get_entry_level(11201), 0);
  EXPECT_EQ(read.get_entry_level(11302), 0);
  // The password moved along with its type.
  EXPECT_EQ(read.get_level_for_user(nullptr, "b"), 0);
}

TEST_F(UplEditorTest, APresetOnExistingSettingsAsksFirst) {
  // The answers are used in order: No to the first question, Yes to the second.
  frame_jig::box_answers() = {mb::IDNO, mb::IDYES};
  int index_after_no = -1;
  int result = run({[&] {
                      select(304, 1, true);  // Limit Filing TEST/LIVE
                      press(PSBTN_NEXT);
                    },
                    [&] {
                      // After No the wizard is still on page 0 and the preset is still chosen, so
                      // pressing Next again is enough to repeat the question.
                      index_after_no = page_index();
                      press(PSBTN_NEXT);  // Yes this time
                    },
                    [&] { press(PSBTN_CANCEL); }});
  EXPECT_LT(result, 0);
  EXPECT_EQ(index_after_no, 0);
  ASSERT_GE(frame_jig::box_texts().size(), 2u);
  EXPECT_NE(frame_jig::box_texts()[0].find("Using a preset will remove all of the permission settings previously "
                                           "loaded.  Continue?"),
            std::string::npos);
}

TEST_F(UplEditorTest, APresetFillsTheFilingRules) {
  // Starts from an object with no types and no rules, marked as loaded, so what the pages show
  // comes from the preset and not from the fixture's file. The helper run drives the other
  // control, hence the direct call below.
  upl_control fresh;
  fresh.mode = UPL_PASSWORD;
  fresh.loaded = 1;
  frame_jig::box_answers() = {mb::IDYES};
  std::vector<int> rule_ids;
  std::string first_type;
  bool fired = false;
  posted_steps::run("User Permission Levels", {"User Permission Levels"},
                    {[&] {
                       select(304, 1, true);
                       press(PSBTN_NEXT);
                     },
                     [&] {
                       first_type = text_of(201);
                       // Copied before Cancel, which reads the settings again and would replace
                       // the preset's rules.
                       for (auto& r : fresh.rules) rule_ids.push_back(r.function_id);
                       press(PSBTN_CANCEL);
                     }},
                    [&] { return fresh.run_permission_editor(); }, &fired);
  EXPECT_FALSE(fired);
  EXPECT_EQ(first_type, "EDGAR Filer");
  // Of the preset's codes the fixture defines EDGAR_SUBMIT_TEST and _LIVE.
  EXPECT_EQ(rule_ids, (std::vector<int>{12001, 12002}));
}

}  // namespace

namespace {

TEST_F(UplEditorTest, UsersAndGroupsOfTheMachine) {
  std::istringstream groups(command_output("id -G"));
  unsigned long gid = 0;
  ASSERT_TRUE(groups >> gid);
  std::string group_name = command_output("getent group " + std::to_string(gid) + " | cut -d: -f1");
  while (!group_name.empty() && (group_name.back() == '\n' || group_name.back() == '\r')) group_name.pop_back();
  // The first type names a user number that is expected to have no account, the second a group
  // this user holds. They test the display of an identifier that cannot be resolved and of one
  // that can.
  write_settings("[General]\r\nMode=2\r\n[Level 1]\r\nName=Gone\r\nSID=S-1-22-1-4000000000\r\n"
                 "[Level 2]\r\nName=Staff\r\nSID=S-1-22-2-" + std::to_string(gid) + "\r\n[Rules]\r\n00001=1:FILE_SAVE\r\n");
  // SetUp has already loaded the password settings; clearing the mark makes the control take the
  // file just written.
  control.loaded = 0;
  control.load_data();
  std::string unknown, known, checked;
  int result = run({[&] { press(PSBTN_NEXT); },
                    [&] {
                      unknown = text_of(203);
                      select(301, 1, false);
                      known = text_of(203);
                      // A bare name is typed; Check replaces it with the full form, a prefix and a
                      // backslash before the name, which is the text shown for the stored
                      // identifier.
                      SetWindowTextA(item(203), group_name.c_str());
                      command(103, BN_CLICKED);  // Check
                      checked = text_of(203);
                      SetWindowTextA(item(203), "no-such-account-here");
                      command(103, BN_CLICKED);
                      press(PSBTN_CANCEL);
                    }});
  EXPECT_LT(result, 0);
  EXPECT_EQ(unknown, "<unknown sid>");
  EXPECT_NE(known.find("\\" + group_name), std::string::npos) << known;
  EXPECT_EQ(checked, known);
  bool told = false;
  for (const std::string& b : frame_jig::box_texts())
    if (b.find("Unable to find security object.") != std::string::npos) told = true;
  EXPECT_TRUE(told);
}

TEST_F(UplEditorTest, ProtectedFunctionsMoveBetweenTheLists) {
  control.loaded = 0;
  control.load_data();
  // The entries of these lists read as numbers: a function id or -1 for a group's header in list
  // 302, and an index into the control's rules in list 303.
  auto items = [](int id) {
    std::vector<std::string> out;
    for (int i = 0; i < static_cast<int>(SendMessageA(item(id), LB_GETCOUNT, 0, 0)); ++i) {
      char t[32]{};
      SendMessageA(item(id), LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(t));
      out.push_back(t);
    }
    return out;
  };
  std::vector<std::string> before, after_protect, protected_items, after_unprotect;
  int result = run({[&] { press(PSBTN_NEXT); },
                    [&] { press(PSBTN_NEXT); },
                    [&] {
                      select(304, 2, true);  // the "File" group
                      before = items(302);
                      select(302, 1, false);  // FILE_CLOSE, after the group's header
                      command(101, BN_CLICKED);
                      after_protect = items(302);
                      protected_items = items(303);
                      command(102, BN_CLICKED);
                      after_unprotect = items(302);
                      press(PSBTN_CANCEL);
                    }});
  EXPECT_LT(result, 0);
  // Of the three "File" functions FILE_SAVE and FILE_OPEN are already protected, so FILE_CLOSE is
  // the one on offer.
  EXPECT_EQ(before, (std::vector<std::string>{"-1", "11303"}));  // the others have rules
  EXPECT_EQ(after_protect, (std::vector<std::string>{"-1"}));
  // Rule 0 is FILE_SAVE and rule 2 the one just added for FILE_CLOSE. Rule 1 belongs to Boss and
  // is not listed under Clerk. The second button then removes the new rule without a selection
  // being made here.
  EXPECT_EQ(protected_items, (std::vector<std::string>{"0", "2"}));  // Clerk's rules by index
  EXPECT_EQ(after_unprotect, before);
}

}  // namespace

namespace {

// A function item of the protected-functions lists shows its function's
// small picture, looked up by the function's id.
TEST_F(UplEditorTest, AFunctionItemShowsItsFunctionsPicture) {
  // The three channels differ, so a picture drawn with red and blue exchanged would not match.
  const COLORREF picture_colour = RGB(30, 140, 200);
  const auto module = reinterpret_cast<HINSTANCE>(0x5A52);
  std::vector<uint8_t> picture(54 + 60 * 20, 0);  // 20 x 20, 24 bits, rows of 60 bytes
  auto put32 = [&](size_t at, uint32_t v) {
    // Bitmap headers store their numbers with the lowest byte first.
    for (int i = 0; i < 4; ++i) picture[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  picture[0] = 'B', picture[1] = 'M';
  // The fields are the file size, the offset of the pixels, the size of the second header, the
  // width and the height. The pixels start at 54, after headers of 14 and 40 bytes.
  put32(2, static_cast<uint32_t>(picture.size())), put32(10, 54), put32(14, 40), put32(18, 20), put32(22, 20);
  picture[26] = 1, picture[28] = 24;
  // Pixels are stored blue, green, red. A row of 20 pixels takes 60 bytes, a multiple of four, so
  // there is no padding and the pixels can be filled as one run.
  for (size_t p = 54; p + 2 < picture.size(); p += 3)
    picture[p] = GetBValue(picture_colour), picture[p + 1] = GetGValue(picture_colour),
    picture[p + 2] = GetRValue(picture_colour);
  ASSERT_TRUE(add_bitmap_resource(module, "upl_test_close", picture.data(), picture.size()));
  // The instance is exchanged just while the second menu object is built, which is when that
  // object takes the module its pictures come from.
  HINSTANCE saved_instance = support::app()->hAppInst;
  support::app()->hAppInst = module;
  menu_support pictured;
  support::app()->hAppInst = saved_instance;
  pictured.load_functions(nullptr, 0, 0, 1);
  // Copies the fixture's functions into the new menu and gives FILE_CLOSE a picture name on the
  // way.
  for (int i = 0; i < menus.get_function_count(); ++i) {
    menu_function_s r{};
    menus.get_function_record(i, &r);
    if (r.FunctionID == 11303) std::snprintf(r.BitmapName, sizeof r.BitmapName, "%s", "upl_test_close");
    pictured.add_function_record(&r);
  }
  support::app()->menu = &pictured;
  int found = -1;
  int result = run({[&] { press(PSBTN_NEXT); },
                    [&] { press(PSBTN_NEXT); },
                    [&] {
                      select(304, 2, true);  // the "File" group: its header, then FILE_CLOSE
                      // The item is drawn into a bitmap in memory by sending the page the draw
                      // request a list box would send, so the result does not depend on what is
                      // visible on a screen.
                      HDC dc = CreateCompatibleDC(nullptr);
                      HBITMAP surface = CreateBitmap(200, 24, 1, 32, nullptr);
                      HGDIOBJ old = SelectObject(dc, surface);
                      DRAWITEMSTRUCT draw{};
                      draw.CtlType = ODT_LISTBOX;
                      draw.CtlID = 302;
                      draw.itemID = 1;
                      draw.itemAction = ODA_DRAWENTIRE;
                      draw.hwndItem = item(302);
                      draw.hDC = dc;
                      draw.rcItem = RECT{0, 0, 200, 24};
                      SendMessageA(page(), WM_DRAWITEM, 302, reinterpret_cast<LPARAM>(&draw));
                      // From here a count of 0 means that nothing matching was drawn, while -1
                      // would mean that this step did not run.
                      found = 0;
                      for (int y = 0; y < 24; ++y)
                        for (int x = 0; x < 30; ++x) found += GetPixel(dc, x, y) == picture_colour;
                      // A bitmap cannot be deleted properly while it is selected into a device
                      // context, so the old one goes back first.
                      SelectObject(dc, old);
                      DeleteObject(surface);
                      DeleteDC(dc);
                      press(PSBTN_CANCEL);
                    }});
  // The other menu object is local to this test, so the application must stop pointing at it
  // before it is destroyed.
  support::app()->menu = &menus;
  pictured.release_icon_cache();
  EXPECT_LT(result, 0);
  // The picture covers x 3 to 22 and y 2 to 21, all inside the area counted, which makes 400
  // pixels at most.
  EXPECT_GT(found, 300);  // the 20 x 20 picture, drawn at (3, 2)
}

// Next is tried in turn with no types, with a type lacking a password, and with types but no
// rules. After each refusal the page index must be the one from before the press.
TEST_F(UplEditorTest, PagesRefuseToGoOnWithoutTypesCredentialsOrRules) {
  int types_page_after = -1, functions_page_after = -1, credential_page_after = -1;
  std::string first_shown;
  int result = run({[&] { press(PSBTN_NEXT); },
                    [&] {
                      first_shown = text_of(201);
                      select(301, 0, false);
                      // Removing Clerk leaves Boss selected, so the same command works a second
                      // time without a new selection.
                      command(106, BN_CLICKED);
                      command(106, BN_CLICKED);  // no type left
                    },
                    [&] { press(PSBTN_NEXT); },
                    [&] {
                      types_page_after = page_index();
                      // A type without a password: its credential is asked for.
                      control.level_count = 1;
                      std::snprintf(control.levels[0].name, sizeof control.levels[0].name, "%s", "Bare");
                      std::memset(control.levels[0].digest, 0, 16);
                    },
                    [&] { press(PSBTN_NEXT); },
                    [&] {
                      credential_page_after = page_index();
                      // Supplies what the last refusal asked for, so the next press reaches page
                      // 2; the emptied rules then make that page refuse in its turn.
                      md5::digest_string("x", control.levels[0].digest, 1);
                      control.rules.clear();
                    },
                    [&] { press(PSBTN_NEXT); },
                    [&] { press(PSBTN_NEXT); },  // no rules at all
                    [&] {
                      functions_page_after = page_index();
                      press(PSBTN_CANCEL);
                    }});
  EXPECT_LT(result, 0);
  EXPECT_EQ(first_shown, "Clerk");  // the first type is selected and shown
  EXPECT_EQ(types_page_after, 1);
  EXPECT_EQ(credential_page_after, 1);
  EXPECT_EQ(functions_page_after, 2);
  std::string boxes;
  for (const std::string& b : frame_jig::box_texts()) boxes += b + "\n";
  EXPECT_NE(boxes.find("At least one user type must be defined."), std::string::npos) << boxes;
  EXPECT_NE(boxes.find("A password is required for level Bare."), std::string::npos) << boxes;
  EXPECT_NE(boxes.find("At least one user type needs to have allowed actions."), std::string::npos) << boxes;
}

TEST_F(UplEditorTest, AReadOnlySettingsFileIsNotEdited) {
  if (platform::effective_user_id() == 0) GTEST_SKIP() << "file rights do not bind the superuser";
  std::string name = upl_control::settings_file();
  // The folder is closed as well as the file, so the settings can be neither rewritten nor
  // replaced by a new file.
  std::string command = "chmod 0400 '" + name + "' && chmod 0500 '" + folder + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // Called without steps, because the editor must return this error before any window opens.
  EXPECT_EQ(control.run_permission_editor(), static_cast<int>(0x85000005u));
  // The rights are given back before the next assertion, which could leave the test early;
  // TearDown needs them to remove the folder.
  command = "chmod 0700 '" + folder + "' && chmod 0600 '" + name + "'";
  (void)std::system(command.c_str());
  ASSERT_EQ(frame_jig::box_texts().size(), 1u);
  EXPECT_NE(frame_jig::box_texts()[0].find("Cannot open settings file for editing.  Check the Windows security "
                                           "permissions for application folder."),
            std::string::npos);
}

}  // namespace

namespace {

TEST_F(UplEditorTest, AddingAndApplyingTypesIsChecked) {
  // Answers the question about types without allowed actions, the one choice this test is asked to
  // make.
  frame_jig::box_answers() = {mb::IDNO};
  int stayed_on = -1;
  int result = run({[&] { press(PSBTN_NEXT); },
                    [&] {
                      // Clerk is shown with the marker; adding with it is refused.
                      set_text(201, "Another");
                      // Clears the selection without telling the page, so the fields keep what
                      // they show: a new name beside the marker of the type shown before. The
                      // marker stands for an existing password and cannot serve a new type.
                      SendMessageA(item(301), LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
                      command(104, BN_CLICKED);
                      // A second type of an existing name.
                      set_text(201, "Boss");
                      // This password is used by no other type, so the refusal can come from the
                      // name alone.
                      SetWindowTextA(item(202), "new one");
                      command(104, BN_CLICKED);
                    },
                    [&] {
                      // A type with no rule asks before going on; No stays.
                      set_text(201, "Idle");
                      SetWindowTextA(item(202), "idle");
                      command(104, BN_CLICKED);
                    },
                    [&] { press(PSBTN_NEXT); },
                    [&] { press(PSBTN_NEXT); },
                    [&] {
                      stayed_on = page_index();
                      press(PSBTN_CANCEL);
                    }});
  EXPECT_LT(result, 0);
  EXPECT_EQ(stayed_on, 2);
  std::string boxes;
  for (const std::string& b : frame_jig::box_texts()) boxes += b + "\n";
  EXPECT_NE(boxes.find("A new password must be specified when adding an entry."), std::string::npos) << boxes;
  EXPECT_NE(boxes.find("A user type with the name of Boss already exists."), std::string::npos) << boxes;
  EXPECT_NE(boxes.find("Some user types have no allowed actions.  Continue anyway?"), std::string::npos) << boxes;
}

}  // namespace
