// The hand-over to EDGARLink Online: the time-stamped copy name with the
// earlier copies hidden, the credentials each session mode hands to the
// script, and the embedded script's page (its enciphered fields read back
// with OpenSSL), clipboard question and launch through a stub xdg-open.
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "FrameWork/Frame/frame/frame_script.h"
#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/documents/edit_window_types.h"
#include "FrameWork/Support/script/script.h"
#include "Modules/EDGAR/submission/edgar_access_seam.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Platform/user_interface.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

namespace fs = std::filesystem;

struct elo_state_s {
  std::map<std::string, std::string> settings;
  int mode = 0;
  // box_ids and box_texts grow together, one entry for each box, so one index describes one box.
  // Nothing empties them during a test: a test with several cases clears the texts itself before
  // it counts.
  std::vector<int> box_ids;
  std::vector<std::string> box_texts;
  int answer = mb::IDYES;
  int remember = 1;
};
elo_state_s* elo_state = nullptr;

// A key that no test has set reads as empty text with result 0, so a test lists just the settings
// it cares about. A value longer than the buffer is cut and still terminated.
int elo_test_get(const char* key, char* buffer, size_t size) {
  auto found = elo_state->settings.find(key);
  std::snprintf(buffer, size, "%s", found == elo_state->settings.end() ? "" : found->second.c_str());
  return 0;
}
int elo_test_put(const char* key, const char* value) {
  elo_state->settings[key] = value;
  return 0;
}
// Fails at once, so code under test that asks for a download gets an error instead of reaching the
// network.
int elo_test_download(const char*) { return ERROR_CONDITION; }
int elo_test_mode() { return elo_state->mode; }
const qvxedgar_access_s elo_test_access = {elo_test_download, elo_test_mode, elo_test_get, elo_test_put};

// Stands in for the message box: it logs the box, writes the "remember" tick back into the control
// as a user's click would, and returns the chosen button. Tests steer it by setting answer and
// remember before the call.
int elo_capture_box(mb::mb_control_s* box) {
  elo_state->box_ids.push_back(box->string_id);
  elo_state->box_texts.push_back(box->text);
  box->remember_choice = elo_state->remember;
  return elo_state->answer;
}

class LocalCopy : public ::testing::Test {
 protected:
  // The application record, the dialog runner and the access seam are shared by the whole process,
  // so each old value is saved before it is changed. Derived fixtures call this first because they
  // build on folder and on the test's own ini name.
  void SetUp() override {
    platform::ui_set_quiet(true);
    saved_flags = support::app()->flags;
    support::app()->flags &= ~mb::FLAG_CONSOLE;
    std::snprintf(saved_project, sizeof saved_project, "%s", support::app()->fnProject);
    elo_state = &state;
    mb::set_dialog_runner(elo_capture_box);
    qvxedgar_access::set(&elo_test_access);
    // Named after the running test so that tests do not see each other's files. TearDown leaves
    // the folder in place, so whatever an earlier run left is removed here before the folder is
    // made again.
    folder = fs::path(::testing::TempDir()) /
             ("elo_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The application's settings file, where scripts keep their answers: a
    // bare name of this test's own in the settings folder.
    std::snprintf(saved_ini, sizeof saved_ini, "%s", support::app()->ini_name);
    const std::string ini_name =
        "elo_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".ini";
    std::snprintf(support::app()->ini_name, sizeof support::app()->ini_name, "%s", ini_name.c_str());
    // The record holds the bare name, while this is the full path that TearDown deletes. The two
    // parts are joined without a separator, so the settings folder must end in one.
    settings_file = ini::get_settings_folder() + ini_name;
  }
  void TearDown() override {
    fs::remove(settings_file);
    std::snprintf(support::app()->ini_name, sizeof support::app()->ini_name, "%s", saved_ini);
    qvxedgar_access::set(nullptr);
    mb::set_dialog_runner(nullptr);
    std::snprintf(support::app()->fnProject, sizeof support::app()->fnProject, "%s", saved_project);
    support::app()->flags = saved_flags;
    platform::ui_set_quiet(false);
    elo_state = nullptr;
  }
  // Changes just the path in the application record. No project file is written, so the folder
  // listings in the tests hold nothing but what touch() made.
  void set_project(const std::string& name) {
    std::snprintf(support::app()->fnProject, sizeof support::app()->fnProject, "%s", (folder / name).c_str());
  }
  // The file's content is its own first name. After a rename the content still tells which file it
  // was, which is how the tests prove that a backup was not overwritten.
  void touch(const std::string& name) { test_files::write_file(folder / name, name); }
  elo_state_s state;
  fs::path folder;
  uint64_t saved_flags = 0;
  char saved_project[4096] = {};
  char saved_ini[4096] = {};
  std::string settings_file;
};

TEST_F(LocalCopy, CopyNameCarriesTheLocalTimeStamp) {
  set_project("Acme 10-K.pqp");
  char name[4096] = {};
  ASSERT_EQ(qvxedgar::create_local_ies_name(name, sizeof name), 0);
  // Accepts for example "Acme 10-K (2025-03-03 14 05 09).eis": the project's extension is gone and
  // the time is written with spaces. Only the shape is checked, since the clock decides the
  // digits.
  const std::regex shape(".*/Acme 10-K \\(\\d{4}-\\d{2}-\\d{2} \\d{2} \\d{2} \\d{2}\\)\\.eis");
  EXPECT_TRUE(std::regex_match(std::string(name), shape)) << name;
  EXPECT_EQ(fs::path(name).parent_path(), folder);
}

// Each case lists the files before the call, the hide setting, and the files after it. The lists
// after it contain no newly stamped .eis file: the function hands back a name and renames old
// copies, but does not create the new copy.
TEST_F(LocalCopy, EarlierCopiesAreHiddenOnlyWhenAsked) {
  struct Case {
    const char* project;
    std::vector<std::string> present;
    int hide;
    std::vector<std::string> after;  // the folder's files, sorted
  } cases[] = {
      {"Acme 10-K.pqp",
       {"Acme 10-K (2025-03-03 14 05 09).eis", "Acme 10-K (2024-11-30 08 00 01).eis", "Acme 10-K.eis",
        "Acme 10-K draft.eis"},
       1,
       {"Acme 10-K (2024-11-30 08 00 01)_eis.bak", "Acme 10-K (2025-03-03 14 05 09)_eis.bak", "Acme 10-K draft.eis",
        "Acme 10-K.eis"}},
      {"Acme 10-K.pqp",
       {"Acme 10-K (2025-03-03 14 05 09).eis"},
       0,
       {"Acme 10-K (2025-03-03 14 05 09).eis"}},
      // Digits at the end of the project's own name are not wildcards.
      {"Report 2024.pqp",
       {"Report 2024 (2025-01-01 00 00 00).eis", "Report 2025 (2025-01-01 00 00 00).eis"},
       1,
       {"Report 2024 (2025-01-01 00 00 00)_eis.bak", "Report 2025 (2025-01-01 00 00 00).eis"}},
      // An existing backup is never replaced: the new one gets a number.
      {"Acme 10-K.pqp",
       {"Acme 10-K (2025-03-03 14 05 09).eis", "Acme 10-K (2025-03-03 14 05 09)_eis.bak"},
       1,
       {"Acme 10-K (2025-03-03 14 05 09)-2_eis.bak", "Acme 10-K (2025-03-03 14 05 09)_eis.bak"}},
  };
  for (const Case& c : cases) {
    // Without a fresh folder the files of the case before would turn up in this case's listing.
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const std::string& name : c.present) touch(name);
    set_project(c.project);
    // Settings travel as text, so the flag is stored as "1" or "0".
    state.settings["Rename and Hide EIS on Send to ELO"] = std::to_string(c.hide);
    char name[4096] = {};
    ASSERT_EQ(qvxedgar::create_local_ies_name(name, sizeof name), 0) << c.project;
    std::vector<std::string> after;
    for (const auto& entry : fs::directory_iterator(folder)) after.push_back(entry.path().filename().string());
    // directory_iterator gives no fixed order. The expected lists follow byte order, in which a
    // space sorts before '.' and '-' before '_', so "…09)-2_eis.bak" stands ahead of
    // "…09)_eis.bak".
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, c.after) << c.project << " hide " << c.hide;
  }
  // The backup that was there first keeps its own bytes.
  EXPECT_EQ(test_files::read_file(folder / "Acme 10-K (2025-03-03 14 05 09)_eis.bak"),
            "Acme 10-K (2025-03-03 14 05 09)_eis.bak");
}

// A folder of thousands of earlier copies: every one is hidden, none is
// lost or overwritten, and the project's other files stay.
TEST_F(LocalCopy, ThousandsOfEarlierCopiesAreAllHidden) {
  constexpr int copies = 3000;
  for (int i = 0; i < copies; ++i) {
    char name[128];
    // Minutes and seconds come from i, so the names are all different: i = 61 gives "00 01 01" and
    // the last, i = 2999, gives "00 49 59".
    std::snprintf(name, sizeof name, "Acme 10-K (2025-01-01 00 %02d %02d).eis", i / 60, i % 60);
    touch(name);
  }
  touch("Acme 10-K.eis");
  // Takes the backup name that the copy for i = 0 would get, which forces one numbered name among
  // the thousands.
  touch("Acme 10-K (2025-01-01 00 00 00)_eis.bak");
  set_project("Acme 10-K.pqp");
  state.settings["Rename and Hide EIS on Send to ELO"] = "1";
  char name[4096] = {};
  ASSERT_EQ(qvxedgar::create_local_ies_name(name, sizeof name), 0);
  int hidden = 0, stamped = 0, others = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string file = entry.path().filename().string();
    // The length check keeps size() - 8 from wrapping below zero; 8 is the length of "_eis.bak".
    // This test has to come before the search for " (", because backups carry the time stamp too.
    if (file.size() > 8 && file.compare(file.size() - 8, 8, "_eis.bak") == 0)
      ++hidden;
    else if (file.find(" (") != std::string::npos)
      ++stamped;
    else
      ++others;
  }
  // The 3000 renamed copies and the backup that was there already make 3001. One fewer would mean
  // that a rename had replaced a file.
  EXPECT_EQ(hidden, copies + 1);
  EXPECT_EQ(stamped, 0);
  EXPECT_EQ(others, 1);
  // The backup that was there keeps its bytes; the copy of its name took a
  // number.
  EXPECT_EQ(test_files::read_file(folder / "Acme 10-K (2025-01-01 00 00 00)_eis.bak"),
            "Acme 10-K (2025-01-01 00 00 00)_eis.bak");
  // The content is the copy's name before the rename, so the numbered file is the i = 0 copy and
  // not a second version of the old backup.
  EXPECT_EQ(test_files::read_file(folder / "Acme 10-K (2025-01-01 00 00 00)-2_eis.bak"),
            "Acme 10-K (2025-01-01 00 00 00).eis");
}

// With no project path there is no folder or base name to build from, so the call fails and shows
// one box. The buffer starts as "old" to prove that the function empties it on failure and does
// not merely leave it alone.
TEST_F(LocalCopy, UnsavedProjectIsRefused) {
  support::app()->fnProject[0] = 0;
  char name[4096] = "old";
  // The literal is unsigned and too large for a positive int; the cast turns it into the negative
  // result code that the function returns.
  EXPECT_EQ(qvxedgar::create_local_ies_name(name, sizeof name), static_cast<int>(0x82100000u));
  EXPECT_STREQ(name, "");
  ASSERT_EQ(state.box_ids.size(), 1u);
  EXPECT_EQ(state.box_ids[0], 6218);
}

// ---- The script's parameters, through the "Script Testing" override ----

class SendToEloParameters : public LocalCopy {
 protected:
  // Puts a small probe script in the place of the embedded one. The probe joins the file and the
  // five credentials with '|' and writes them to output, so a test can compare the hand-over as
  // one line. The output path is pasted into a string literal of the script, so it must contain no
  // quote or backslash.
  void SetUp() override {
    LocalCopy::SetUp();
    output = (folder / "parameters.txt").string();
    const std::string probe = folder / "probe.cx";
    test_files::write_file(probe,
                           "int send_to_elo(string view, string file, string a, string b, string c, string d,\n"
                           "                string e) {\n"
                           "  StringToFile(file + \"|\" + a + \"|\" + b + \"|\" + c + \"|\" + d + \"|\" + e, \"" +
                               output +
                               "\");\n"
                               "  return 7;\n"
                               "}\n"
                               "int main() {\n"
                               "  return 0;\n"
                               "}\n");
    ASSERT_EQ(ini::put_single_entry(nullptr, "Script Testing", "QVXEDGARSendToEDGARLink", probe.c_str()), 0);
    // Assigning the whole map drops earlier entries. All the values differ, so a parameter that is
    // swapped or taken from the wrong setting shows up in the probe's line.
    state.settings = {{"CIK", "0000123456"},
                      {"CCC", "ab#12cd@"},
                      {"Password", "legacy-pw"},
                      {"EDGAR Next Username", "filer@example.com"},
                      {"EDGAR Next Password", "next-pw"},
                      {"EDGAR Next TOPT Code", "GEZDGNBVGY3TQOJQ"},
                      {"EDGAR Next Agent CIK", "0000999999"},
                      {"EDGAR Next Agent CCC", "agent#1c"},
                      {"EDGAR Next Agent Transitional Password", "bridge-pw"}};
  }
  // The override is taken out while this test's ini name is still in force; the base class then
  // deletes the file and puts the saved name back.
  void TearDown() override {
    ini::put_single_entry(nullptr, "Script Testing", "QVXEDGARSendToEDGARLink", nullptr);
    LocalCopy::TearDown();
  }
  std::string output;
};

// Modes 0 and 1 fill three credentials and leave the last two empty, which is why their lines end
// in "||". Mode 1 differs from mode 0 in taking the agent's CIK, CCC and transitional password.
// Mode 2 fills all five: user name, password, code secret, agent CIK and agent CCC.
TEST_F(SendToEloParameters, EachModeHandsItsOwnCredentials) {
  struct Case {
    int mode;
    const char* expected;
  } cases[] = {
      {0, "/work/p (1).eis|0000123456|ab#12cd@|legacy-pw||"},
      {1, "/work/p (1).eis|0000999999|agent#1c|bridge-pw||"},
      {2, "/work/p (1).eis|filer@example.com|next-pw|GEZDGNBVGY3TQOJQ|0000999999|agent#1c"},
  };
  for (const Case& c : cases) {
    state.mode = c.mode;
    // A run that wrote nothing would otherwise be compared with the file of the mode before.
    fs::remove(output);
    // 7 is the probe's own return value, so this also shows that the script's result reaches the
    // caller unchanged.
    EXPECT_EQ(qvxedgar::run_send_to_elo_script(nullptr, "/work/p (1).eis"), 7) << c.mode;
    EXPECT_EQ(test_files::read_file(output), c.expected) << c.mode;
  }
  // An empty setting is handed over as an empty parameter, not as the end.
  state.mode = 0;
  state.settings["CCC"] = "";
  EXPECT_EQ(qvxedgar::run_send_to_elo_script(nullptr, "/work/p (1).eis"), 7);
  // The second credential is empty and "legacy-pw" still stands third. Had the empty value ended
  // the list, everything after it would be missing.
  EXPECT_EQ(test_files::read_file(output), "/work/p (1).eis|0000123456||legacy-pw||");
}

// ---- The embedded script ----

TEST_F(LocalCopy, EmbeddedScriptStopsWithoutAnEdgarWindow) {
  // No override is set here, so the embedded script itself runs. It finds no project window, shows
  // a single message and ends with ERROR_EXIT.
  EXPECT_EQ(qvxedgar::run_send_to_elo_script(nullptr, "/work/p.eis"), ERROR_EXIT);
  ASSERT_EQ(state.box_texts.size(), 1u);
  EXPECT_NE(state.box_texts[0].find("Cannot submit project from this window type."), std::string::npos);
}

// Turns hex text back into plain text with AES-256 in CBC mode. OpenSSL reads 32 bytes of key and
// 16 of iv straight from the strings without knowing their lengths, so callers must pass strings
// at least that long. Failed padding gives "<bad>"; a wrong iv can also give garbled text, since
// in CBC it spoils just the first block.
std::string elo_decipher(const std::string& key, const std::string& iv, const std::string& hex) {
  std::vector<unsigned char> cipher;
  // Two hex digits make one byte, "1f" giving 31. The condition i + 1 < size drops a lone last
  // digit.
  for (size_t i = 0; i + 1 < hex.size(); i += 2) cipher.push_back(std::stoi(hex.substr(i, 2), nullptr, 16));
  // EVP_DecryptUpdate may need room for one block more than its input, hence the extra 16 bytes.
  std::vector<unsigned char> plain(cipher.size() + 16);
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  int written = 0, last = 0;
  EVP_DecryptInit_ex(context, EVP_aes_256_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                     reinterpret_cast<const unsigned char*>(iv.data()));
  // The final call checks and strips the padding and writes behind what the update produced, so
  // the text's length is written + last. When the update fails, && skips the final call, and the
  // context is freed either way.
  const bool ok = EVP_DecryptUpdate(context, plain.data(), &written, cipher.data(), static_cast<int>(cipher.size())) &&
                  EVP_DecryptFinal_ex(context, plain.data() + written, &last);
  EVP_CIPHER_CTX_free(context);
  return ok ? std::string(reinterpret_cast<char*>(plain.data()), static_cast<size_t>(written + last)) : "<bad>";
}

// The page's field between `before` and the next quote.
std::string elo_field(const std::string& page, const std::string& before) {
  const size_t at = page.find(before);
  // A marker separate from the empty string, so a missing field cannot pass for one with an empty
  // value.
  if (at == std::string::npos) return "<none>";
  const size_t start = at + before.size();
  // If no closing quote follows, find returns npos and the length becomes huge; substr then stops
  // at the end of the page.
  return page.substr(start, page.find('"', start) - start);
}

class SendToEloPage : public LocalCopy {
 protected:
  // Puts a stub xdg-open ahead of the real one, so a launch opens no browser and instead leaves a
  // copy of the page at page_copy. It also clears the stored clipboard answer, so each test starts
  // as if the question had never been asked.
  void SetUp() override {
    LocalCopy::SetUp();
    // The stub keeps the page that the script deletes after its wait.
    fs::create_directories(folder / "bin");
    page_copy = (folder / "opened.htm").string();
    test_files::write_file(folder / "bin" / "xdg-open", "#!/bin/sh\ncp \"$1\" \"" + page_copy + "\"\n");
    // The stub needs its execute permission, or the search along PATH will not run it.
    fs::permissions(folder / "bin" / "xdg-open", fs::perms::owner_all);
    // getenv returns null when the variable is unset, and a std::string must not be built from
    // null.
    saved_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The stub's folder goes in front and the old path stays behind it, because the stub itself
    // still has to find cp.
    setenv("PATH", ((folder / "bin").string() + ":" + saved_path).c_str(), 1);
    ini::put_single_entry(nullptr, "automation settings", "use clipboard", nullptr);
    ini::put_single_entry(nullptr, "automation settings", "remember", nullptr);
  }
  // PATH and the Shift state belong to the process and would leak into later tests. Shift is
  // released here rather than in the test that presses it, so this also happens when an ASSERT
  // ends that test early.
  void TearDown() override {
    setenv("PATH", saved_path.c_str(), 1);
    win::set_key_state(win::VK_SHIFT, false);
    ini::put_single_entry(nullptr, "automation settings", "use clipboard", nullptr);
    ini::put_single_entry(nullptr, "automation settings", "remember", nullptr);
    LocalCopy::TearDown();
  }
  // Runs the script's steps after the form type, as send_to_elo does.
  int launch(const std::string& form, const std::vector<std::string>& credentials) {
    // Parameters travel as one block: each ends with a NUL and an extra NUL ends the list, as in
    // file, NUL, "10-K", NUL, "0000123456", NUL and so on.
    std::string packed = "/work/Acme 10-K (2025-03-03 14 05 09).eis";
    packed += '\0';
    packed += form;
    packed += '\0';
    for (const std::string& value : credentials) {
      // An empty value would put two NULs side by side and so end the list early. The single byte
      // 1 stands in for it.
      packed += value.empty() ? std::string("\x01") : value;
      packed += '\0';
    }
    packed += '\0';
    // Makes sure that a page found afterwards comes from this launch and not from an earlier one
    // in the same test.
    fs::remove(page_copy);
    // Calls elo_launch in the embedded script directly and passes no result buffer. The block goes
    // over as a bare pointer without a length, so its closing NULs are the only mark of where it
    // ends.
    return script::run_resource(edgar_strings::instance(), "QVXEDGARSendToEDGARLink", "elo_launch", packed.c_str(),
                                nullptr, 0);
  }
  std::string setting(const char* key) {
    char value[256] = {};
    ini::get_single_entry(nullptr, "automation settings", key, value, sizeof value);
    return value;
  }
  std::string page_copy;
  std::string saved_path;
};

TEST_F(SendToEloPage, LegacyPageIsEncipheredForTheTemplate) {
  // The script reads the clock somewhere between this moment and `after`, so the time it used for
  // the vector lies in that span.
  const long long before = static_cast<long long>(std::time(nullptr));
  ASSERT_EQ(launch("10-K", {"0000123456", "ab#12cd@", "legacy-pw"}), 0);
  const long long after = static_cast<long long>(std::time(nullptr));
  const std::string page = test_files::read_file(page_copy);
  ASSERT_FALSE(page.empty());
  const std::string key = elo_field(page, "name=\"automation-key\" content=\"");
  // elo_decipher uses the text's 32 characters as the 256-bit key as they stand, without hex
  // decoding, so a shorter field must stop the test here.
  ASSERT_EQ(key.size(), 32u);
  EXPECT_EQ(elo_field(page, "name=\"cik\" value=\""), "0000123456");
  EXPECT_EQ(elo_field(page, "action: \""), "elo");
  EXPECT_EQ(elo_field(page, "name=\"automation-version\" content=\""), "1.4");
  // Modes 0 and 1 leave the EDGAR Next fields as the template wrote them.
  EXPECT_EQ(elo_field(page, "name=\"totp\" value=\""), "{totp}");
  EXPECT_EQ(elo_field(page, "name=\"username\" value=\""), "{username}");
  EXPECT_NE(page.find("Form type <b>10-K</b>, file <b id=\"file\">/work/Acme 10-K (2025-03-03 14 05 09).eis</b>"),
            std::string::npos);
  // The vector rule of the script, on either side of a half hour.
  bool read = false;
  for (long long seconds : {before, after}) {
    // The time is rounded down to the half hour: 1750000000 gives 1749999600 and the text
    // "elo1749999600". That has 13 characters, so the next line fills it up to 16 bytes with
    // zeros.
    std::string iv = ("elo" + std::to_string(seconds - seconds % 1800)).substr(0, 16);
    iv.resize(16, '\0');
    // The known check text picks out the right vector. If the half hour turned during the launch,
    // one of the two candidates fails here and is skipped; otherwise both are equal and both pass.
    if (elo_decipher(key, iv, elo_field(page, "check: \"")) != "QuorvaneLaunchCheck") continue;
    EXPECT_EQ(elo_decipher(key, iv, elo_field(page, "ccc: \"")), "ab#12cd@");
    EXPECT_EQ(elo_decipher(key, iv, elo_field(page, "password: \"")), "legacy-pw");
    read = true;
  }
  // Without this the test would pass with no credential compared when neither vector fits.
  EXPECT_TRUE(read);
}

// Five credentials instead of three select the EDGAR Next fields, and form type 144 changes the
// page's action from "elo" to "login_of".
TEST_F(SendToEloPage, EdgarNextFillsUserAndOneTimeCodeAnd144UsesTheFormsSite) {
  ASSERT_EQ(launch("144", {"filer@example.com", "next-pw", "GEZDGNBVGY3TQOJQ", "0000999999", "agent#1c"}), 0);
  const std::string page = test_files::read_file(page_copy);
  EXPECT_EQ(elo_field(page, "action: \""), "login_of");
  EXPECT_EQ(elo_field(page, "name=\"username\" value=\""), "filer@example.com");
  EXPECT_EQ(elo_field(page, "name=\"enbeta\" value=\""), "1");
  // The one-time code depends on the time, so only its form of six digits is checked. It also
  // shows that the page carries the computed code and not the secret that was passed in.
  EXPECT_TRUE(std::regex_match(elo_field(page, "name=\"totp\" value=\""), std::regex("\\d{6}")));
  // The CIK field takes the fourth credential, the agent's, because in this mode the first one is
  // the user name.
  EXPECT_EQ(elo_field(page, "name=\"cik\" value=\""), "0000999999");
}

// Three launches share one settings file and one box log, so the order matters: the first stores
// the answer, the second must stay silent because of it, and the third must ask despite it.
TEST_F(SendToEloPage, ClipboardQuestionIsRememberedUnlessShiftIsHeld) {
  state.answer = mb::IDYES;
  state.remember = 1;
  ASSERT_EQ(launch("10-K", {"0000123456", "ab#12cd@", "legacy-pw"}), 0);
  ASSERT_EQ(state.box_texts.size(), 1u);
  EXPECT_NE(state.box_texts[0].find("Copy Filename to Clipboard? Hold shift to change the answer to this question if "
                                    "Remember was selected."),
            std::string::npos)
      << state.box_texts[0];
  EXPECT_EQ(setting("use clipboard"), "true");
  EXPECT_EQ(setting("remember"), "true");
  // Remembered: no question.
  ASSERT_EQ(launch("10-K", {"0000123456", "ab#12cd@", "legacy-pw"}), 0);
  EXPECT_EQ(state.box_texts.size(), 1u);
  // Shift held: asked again, and No is stored.
  win::set_key_state(win::VK_SHIFT, true);
  // Both replies are the reverse of the first round, so a changed stored value can only come from
  // this launch.
  state.answer = mb::IDNO;
  state.remember = 0;
  ASSERT_EQ(launch("10-K", {"0000123456", "ab#12cd@", "legacy-pw"}), 0);
  EXPECT_EQ(state.box_texts.size(), 2u);
  // The new answer replaces the old "true" even though "remember" was not ticked this time.
  EXPECT_EQ(setting("use clipboard"), "false");
}

// ---- The form type, read from the active edit window ----

// The script reads the window through the "Frame" group, which the IDE
// registers at start; here it is registered before any script runs.
const int elo_frame_group_registered = frame::script_register();

constexpr UINT ELO_GET_WINDOW_TYPE = 2328;
constexpr UINT ELO_GET_DATA_SHEET = 2326;

// What a stand-in window answers: its type word and, for a data view, the
// sheet it shows.
struct elo_window_s {
  uint32_t type = 0;
  // Borrowed: the fixture's sheets vector owns it. Null means that the view shows no sheet.
  data_sheet* sheet = nullptr;
};
// A window procedure gets no fixture pointer, so it looks its windows up here. Set only while a
// SendToEloFormType test runs.
std::map<HWND, elo_window_s>* elo_windows = nullptr;

// Also called while a window is being created, before make() has entered it in the map. Such
// messages, and those for unknown windows, take the default path.
LRESULT elo_window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (elo_windows != nullptr) {
    auto found = elo_windows->find(hwnd);
    if (found != elo_windows->end()) {
      if (message == ELO_GET_WINDOW_TYPE) return static_cast<LRESULT>(found->second.type);
      if (message == ELO_GET_DATA_SHEET) return reinterpret_cast<LRESULT>(found->second.sheet);
    }
  }
  return win::DefWindowProcA(hwnd, message, wparam, lparam);
}

// The data view words carry the view's other bits, which the check masks.
constexpr uint32_t ELO_DATA_VIEW_WORD = EDX_TYPE_SUPPORT_EDX | EDX_TYPE_QVX_DATA_VIEW;

// One open project: a container whose first view is the project view
// (active), followed by the views a case lays out. A data view's sheet
// holds the cell "submissionType" when the case gives it a text (an empty
// text is an empty cell; null, no such cell).
class SendToEloFormType : public SendToEloPage {
 protected:
  struct view_s {
    uint32_t type;
    const char* submission_type;
    bool shows_sheet = true;
  };
  // Builds the smallest application the script can read: one document entry and a frame, both put
  // into the application record in place of the real ones.
  void SetUp() override {
    SendToEloPage::SetUp();
    // The group is registered during static initialisation, where no assertion can run, so its
    // result is checked here.
    ASSERT_EQ(elo_frame_group_registered, 0);
    // Lets Qt work without a display. The final 0 keeps a platform that the environment has
    // already chosen.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // A window class name can be registered only once in a process, so the static runs this for
    // the first test alone and keeps the outcome for the others.
    static const bool registered_class = [] {
      win::WNDCLASSEXA wc{};
      wc.cbSize = sizeof wc;
      wc.lpfnWndProc = elo_window_proc;
      wc.lpszClassName = "elo_edit_window";
      return win::RegisterClassExA(&wc) != 0;
    }();
    ASSERT_TRUE(registered_class);
    elo_windows = &windows;
    ASSERT_EQ(documents.init(), 0);
    ASSERT_EQ(documents.new_entry(nullptr), 0);
    saved_frame = support::app()->frame;
    saved_manager = support::app()->edit_manager;
    support::app()->frame = &frame;
    support::app()->edit_manager = &documents;
  }
  void TearDown() override {
    support::app()->frame = saved_frame;
    support::app()->edit_manager = saved_manager;
    clear_windows();
    elo_windows = nullptr;
    SendToEloPage::TearDown();
  }
  // Windows go before the sheets, because a live window could still hand out a pointer to its
  // sheet. The handles in the entry and the frame are then emptied, since they would name
  // destroyed windows.
  void clear_windows() {
    for (auto& [window, _] : windows) win::DestroyWindow(window);
    windows.clear();
    sheets.clear();
    em_entry_s& entry = documents.entries[0];
    entry.container = nullptr;
    for (HWND& view : entry.views) view = nullptr;
    frame.active_view = nullptr;
  }
  HWND make(uint32_t type, data_sheet* sheet = nullptr) {
    HWND window =
        win::CreateWindowExA(0, "elo_edit_window", "", 0, 0, 0, 20, 20, nullptr, nullptr, nullptr, nullptr);
    // From here on the window answers the type and sheet queries.
    windows[window] = {type, sheet};
    return window;
  }
  // Lays out the project: the project view of `kind`, then `views`.
  void open_project(uint32_t kind, const std::vector<view_s>& views) {
    clear_windows();
    em_entry_s& entry = documents.entries[0];
    entry.container = make(0);
    // The project view takes slot 0, so the views of a case start at slot 1; the longest case,
    // with seven, fills slots 1 to 7.
    entry.views[0] = make(kind);
    for (size_t i = 0; i < views.size(); ++i) {
      data_sheet* sheet = nullptr;
      // The type is compared after masking, since the word carries other bits as well. Any other
      // kind of view gets a null sheet.
      if ((views[i].type & EDX_TYPE_ID_MASK) == EDX_TYPE_QVX_DATA_VIEW && views[i].shows_sheet) {
        // Held through unique_ptr so that a sheet keeps its address when the vector grows; the
        // windows store that address.
        sheets.push_back(std::make_unique<data_sheet>());
        sheet = sheets.back().get();
        sheet->initialize_sheet();
        sheet->set_sheet_size(3, 3, 0);
        sheet->set_cell_text(0, 0, "Submission");
        if (views[i].submission_type != nullptr) {
          // The name is set even when the text is empty. That is the difference between an empty
          // type and no such cell, which the script treats differently.
          sheet->set_cell_text(1, 2, views[i].submission_type);
          sheet->set_cell_name(1, 2, "submissionType");
        }
      }
      entry.views[i + 1] = make(views[i].type, sheet);
    }
    frame.active_view = entry.views[0];
  }
  // The script's own step: the form type it read, and the messages shown.
  std::string form_type() {
    char type[256] = {};
    // One parameter, "0", followed by the NULs that end it and the list.
    const char packed[] = "0\0\0";
    const int result = script::run_resource(edgar_strings::instance(), "QVXEDGARSendToEDGARLink", "elo_form_type",
                                            packed, type, sizeof type);
    // A script that stops with a message still returns 0 or more and leaves type empty. A negative
    // result means that the script itself failed, and the last box text is printed to help find
    // out why.
    EXPECT_GE(result, 0) << (state.box_texts.empty() ? "" : state.box_texts.back());
    return type;
  }
  std::map<HWND, elo_window_s> windows;
  std::vector<std::unique_ptr<data_sheet>> sheets;
  edit_manager documents;
  frame_window_s frame{};
  void* saved_frame = nullptr;
  void* saved_manager = nullptr;
};

constexpr const char* ELO_NOT_A_PROJECT = "Cannot submit project from this window type.";
constexpr const char* ELO_NO_TYPE = "Cannot find submission type. Contact Support.";

TEST_F(SendToEloFormType, EveryProjectViewKindIsAccepted) {
  const uint32_t kinds[] = {EDX_TYPE_EDGAR_VIEW,    EDX_TYPE_XML_13H_VIEW, EDX_TYPE_XML_144_VIEW,
                            EDX_TYPE_XML_TA_VIEW,   EDX_TYPE_XML_MA_VIEW,  EDX_TYPE_XML_RGA_VIEW,
                            EDX_TYPE_XML_CEN_VIEW,  EDX_TYPE_XML_ATS_VIEW, EDX_TYPE_XML_24F2_VIEW,
                            EDX_TYPE_XML_17_VIEW,   EDX_TYPE_XML_17H_VIEW, EDX_TYPE_XML_SDR_VIEW,
                            EDX_TYPE_XML_C_VIEW};
  for (uint32_t kind : kinds) {
    // The kind is read from the word's view field, whatever bits it carries.
    open_project(EDX_TYPE_SUPPORT_EDX | EDX_TYPE_TEXT | kind, {{ELO_DATA_VIEW_WORD, "N-CEN"}});
    EXPECT_EQ(form_type(), "N-CEN") << std::hex << kind;
  }
  EXPECT_TRUE(state.box_texts.empty());
  // The script let go of the sheet it borrowed: it is still the window's.
  EXPECT_STREQ(sheets[0]->get_cell_text(1, 2), "N-CEN");
}

// The script takes the named cell from the first data view and turns to the fifth only if the
// first has no such cell. In the case "fifth" the data views stand at positions 1, 3, 4, 6 and 7,
// so position 7 with "D/A" is the fifth, and the "S-1" in the second is passed over.
TEST_F(SendToEloFormType, FormTypeComesFromTheFirstDataViewElseTheFifth) {
  const uint32_t text_view = EDX_TEXT_VIEW_WORD;
  const struct Case {
    const char* label;
    std::vector<view_s> views;
    const char* form_type;  // "" when the script stops with the message
    const char* message;
  } cases[] = {
      {"first", {{ELO_DATA_VIEW_WORD, "10-K"}, {ELO_DATA_VIEW_WORD, "S-1"}}, "10-K", nullptr},
      // Other views between the data views do not count.
      {"fifth",
       {{ELO_DATA_VIEW_WORD, nullptr},
        {text_view, nullptr},
        {ELO_DATA_VIEW_WORD, "S-1"},
        {ELO_DATA_VIEW_WORD, nullptr},
        {text_view, nullptr},
        {ELO_DATA_VIEW_WORD, nullptr},
        {ELO_DATA_VIEW_WORD, "D/A"}},
       "D/A", nullptr},
      {"no cell in the first and no fifth",
       {{ELO_DATA_VIEW_WORD, nullptr}, {ELO_DATA_VIEW_WORD, nullptr}, {ELO_DATA_VIEW_WORD, nullptr},
        {ELO_DATA_VIEW_WORD, nullptr}, {text_view, nullptr}},
       "", ELO_NO_TYPE},
      {"no cell in either",
       {{ELO_DATA_VIEW_WORD, nullptr}, {ELO_DATA_VIEW_WORD, nullptr}, {ELO_DATA_VIEW_WORD, nullptr},
        {ELO_DATA_VIEW_WORD, nullptr}, {ELO_DATA_VIEW_WORD, nullptr}},
       "", ELO_NO_TYPE},
      // The first view's cell decides, even when it is empty.
      {"empty type",
       {{ELO_DATA_VIEW_WORD, ""}, {ELO_DATA_VIEW_WORD, nullptr}, {ELO_DATA_VIEW_WORD, nullptr},
        {ELO_DATA_VIEW_WORD, nullptr}, {ELO_DATA_VIEW_WORD, "10-Q"}},
       "", ELO_NO_TYPE},
      {"no data view", {{text_view, nullptr}}, "", ELO_NO_TYPE},
      // A data view that shows no sheet holds no cell.
      {"view without a sheet", {{ELO_DATA_VIEW_WORD | EDX_TYPE_READ_ONLY, nullptr, false}}, "", ELO_NO_TYPE},
  };
  for (const Case& c : cases) {
    // The log keeps growing, and the count of one below holds only if it starts empty for each
    // case.
    state.box_texts.clear();
    open_project(EDX_TYPE_XML_CEN_VIEW, c.views);
    EXPECT_EQ(form_type(), c.form_type) << c.label;
    if (c.message == nullptr) {
      EXPECT_TRUE(state.box_texts.empty()) << c.label;
    } else {
      ASSERT_EQ(state.box_texts.size(), 1u) << c.label;
      EXPECT_NE(state.box_texts[0].find(c.message), std::string::npos) << c.label << ": " << state.box_texts[0];
    }
  }
}

// Every case has a data view with a valid "10-K", so the refusal can only come from the kind of
// the active window and not from a missing form type.
TEST_F(SendToEloFormType, OtherWindowsAreRefused) {
  const struct Case {
    const char* label;
    uint32_t kind;
  } cases[] = {
      {"text view", EDX_TEXT_VIEW_WORD},
      {"13F form view", EDX_TYPE_XML_13F_VIEW},
      {"data view", ELO_DATA_VIEW_WORD},
      {"no type", 0},
  };
  for (const Case& c : cases) {
    state.box_texts.clear();
    open_project(c.kind, {{ELO_DATA_VIEW_WORD, "10-K"}});
    EXPECT_EQ(form_type(), "") << c.label;
    ASSERT_EQ(state.box_texts.size(), 1u) << c.label;
    EXPECT_NE(state.box_texts[0].find(ELO_NOT_A_PROJECT), std::string::npos) << c.label;
  }
  // No active window at all.
  state.box_texts.clear();
  // The last case's project stays open; just the active view is gone.
  frame.active_view = nullptr;
  EXPECT_EQ(form_type(), "");
  ASSERT_EQ(state.box_texts.size(), 1u);
  EXPECT_NE(state.box_texts[0].find(ELO_NOT_A_PROJECT), std::string::npos);
}

// The whole hand-over: no form type ends it with ERROR_EXIT before any
// page is made; a 144 amendment read from the window goes to the
// online-forms site.
TEST_F(SendToEloFormType, HandOverUsesTheWindowsFormType) {
  // Answers the clipboard question of the second run with No and stores no tick.
  state.answer = mb::IDNO;
  state.remember = 0;
  open_project(EDX_TYPE_XML_144_VIEW, {{ELO_DATA_VIEW_WORD, nullptr}});
  EXPECT_EQ(qvxedgar::run_send_to_elo_script(nullptr, "/work/p.eis"), ERROR_EXIT);
  // page_copy is written only by the stub xdg-open, so its absence shows that nothing was
  // launched. The single box below shows in turn that the clipboard question was not reached.
  EXPECT_FALSE(fs::exists(page_copy));
  ASSERT_EQ(state.box_texts.size(), 1u);
  EXPECT_NE(state.box_texts[0].find(ELO_NO_TYPE), std::string::npos);

  state.box_texts.clear();
  // The mode is still 0, so these three settings are the credentials that the script gets.
  state.settings = {{"CIK", "0000123456"}, {"CCC", "ab#12cd@"}, {"Password", "legacy-pw"}};
  open_project(EDX_TYPE_XML_144_VIEW, {{ELO_DATA_VIEW_WORD, "144/A"}});
  EXPECT_EQ(qvxedgar::run_send_to_elo_script(nullptr, "/work/p.eis"), 0);
  const std::string page = test_files::read_file(page_copy);
  EXPECT_EQ(elo_field(page, "action: \""), "login_of");
  EXPECT_NE(page.find("Form type <b>144/A</b>"), std::string::npos);
  EXPECT_EQ(elo_field(page, "name=\"cik\" value=\""), "0000123456");
}

}  // namespace
