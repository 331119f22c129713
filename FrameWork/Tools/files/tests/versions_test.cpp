// Saved versions: the backup names, the list of a document's backups, the
// dialog's texts and the restore under the document's own name; MHT
// extraction of authored archives and of e-mail samples against Python's
// email package, with hostile part names kept inside the folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Tools/files/versions.h"
#include "FrameWork/Dialog/grid/data_control_types.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Support/core/mb.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace fs = std::filesystem;

namespace {

// Each row gives a directory name and the kind expected for /w/Report.htm: 1 for the plain
// "Report.bak", 2 for "Report htm (...).bak", 0 for the rest. The comparison is by exact bytes, so
// "report.bak" and an upper-case ".BAK" both give 0. Empty parentheses still count as kind 2,
// since nothing between them is looked at.
TEST(VersionNames, SingleAndNumberedBackups) {
  struct row_s {
    const char* candidate;
    int kind;
  } rows[] = {
      {"Report.bak", 1},           {"Report htm (01).bak", 2}, {"Report htm ().bak", 2},
      {"Report htm (x y).bak", 2}, {"report.bak", 0},          {"Report htm (01).BAK", 0},
      {"Report txt (01).bak", 0},  {"Report htm 01.bak", 0},   {"Report htm (01.bak", 0},
      {"Report.htm", 0},           {"Report htm.bak", 0},      {"", 0},
  };
  for (const row_s& row : rows) EXPECT_EQ(version_name_kind("/w/Report.htm", row.candidate), row.kind) << row.candidate;
  // Without an extension the numbered form is built as "Notes" + " " + "" + " (", which is why the
  // matching name has two spaces before the parenthesis. The backslash paths also show that either
  // delimiter is cut.
  EXPECT_EQ(version_name_kind("C:\\w\\Notes", "Notes.bak"), 1);
  EXPECT_EQ(version_name_kind("C:\\w\\Notes", "Notes  (2).bak"), 2);
  // A path that ends in its delimiter leaves an empty base name, which matches nothing.
  EXPECT_EQ(version_name_kind("/w/", "x.bak"), 0);
}

TEST(VersionTexts, SizesAndRows) {
  struct row_s {
    int64_t size;
    const char* text;
  } rows[] = {
      {-1, "(n/a)"},
      {0, "0 bytes"},
      {1024, "1,024 bytes"},
  };
  for (const row_s& row : rows) EXPECT_EQ(versions_size_text(row.size), row.text) << row.size;
  // 1536 is past the 1024 limit for the plain form, so the text becomes a binary unit (1536 / 1024
  // = 1.5) followed by the exact count in parentheses. The name of the unit is left unchecked.
  const std::string big = versions_size_text(1536);
  EXPECT_NE(big.find(" (1,536 bytes)"), std::string::npos) << big;
  // With a position of 0, rfind can only match at the very start, so this is a prefix test.
  EXPECT_NE(big.rfind("1.5", 0), std::string::npos) << big;
  EXPECT_EQ(versions_row_text(nullptr), "--\t--\t(no previous versions available)");
  // A FILETIME of zero ticks stands for an unknown time and prints as "(n/a)".
  version_entry_s entry{"Report htm (01).bak", FILETIME{0, 0}, 12345};
  EXPECT_EQ(versions_row_text(&entry), "(n/a)\t12,345\tReport htm (01).bak");
}

// Gives each test a folder of its own under the temporary directory and keeps message boxes quiet
// while it runs. The process id and the test name are both part of the folder name, so test
// programs running at the same time do not meet.
class SavedVersions : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui_set_quiet(true);
    base = fs::temp_directory_path() / ("versions_" + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids come round again, so a folder left by an earlier run is removed before the test
    // counts on an empty one.
    fs::remove_all(base);
    fs::create_directories(base);
  }
  void TearDown() override {
    platform::ui_set_quiet(false);
    fs::remove_all(base);
  }
  // Writes a file below the test's folder, making its parents first, and returns the full path.
  // Binary mode keeps "\r\n" and "\n" as given, and the temporary stream is closed at the end of
  // its statement, so the bytes are in the file before the path is returned.
  std::string write(const std::string& name, const std::string& text) {
    const fs::path path = base / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  std::vector<std::string> names(const std::vector<version_entry_s>& list) {
    std::vector<std::string> out;
    for (const version_entry_s& entry : list) out.push_back(entry.name);
    return out;
  }
  fs::path base;
};

// Eight neighbours are written and four belong to Report.htm. "Report.htm.bak" is not one of them,
// because the plain form replaces the extension instead of adding to it.
TEST_F(SavedVersions, FourVersionsWithTheSingleBackupFirst) {
  const std::string report = write("Report.htm", "now\n");
  // Each file holds its own name as text, which makes its size known: "Report.bak" must be listed
  // with 10 bytes.
  for (const char* name : {"Report htm (02).bak", "Report htm (01).bak", "Report.bak", "Report htm (03).bak",
                           "Report txt (01).bak", "Reports.bak", "Other.bak", "Report.htm.bak"})
    write(name, name);
  std::vector<version_entry_s> list;
  ASSERT_EQ(versions_list(report.c_str(), &list), 0);
  const std::vector<std::string> listed = names(list);
  ASSERT_EQ(listed.size(), 4u);
  EXPECT_EQ(listed[0], "Report.bak");
  // Only the place of the single backup is fixed. The numbered ones come in the order the
  // directory gives them, so they are sorted before they are compared.
  std::vector<std::string> numbered(listed.begin() + 1, listed.end());
  std::sort(numbered.begin(), numbered.end());
  EXPECT_EQ(numbered, (std::vector<std::string>{"Report htm (01).bak", "Report htm (02).bak", "Report htm (03).bak"}));
  EXPECT_EQ(list[0].size, std::string("Report.bak").size());

  // A folder holding no backups, and a folder that is gone.
  const std::string lonely = write("lonely/Alone.htm", "x");
  // The list still holds the four entries from above, so an empty result also proves that
  // versions_list clears what it is given.
  ASSERT_EQ(versions_list(lonely.c_str(), &list), 0);
  EXPECT_TRUE(list.empty());
  // A folder that cannot be read is reported as success with no entries, not as an error.
  ASSERT_EQ(versions_list((base / "gone" / "x.htm").c_str(), &list), 0);
  EXPECT_TRUE(list.empty());
}

TEST_F(SavedVersions, RestoreKeepsTheNameAndCountsAsModified) {
  const std::string report = write("Report.htm", "<p>current</p>\n<p>two</p>\n");
  const std::string backup = write("Report htm (01).bak", "<p>saved before</p>\n");
  mapped_data document;
  ASSERT_EQ(document.map_file(report.c_str(), MD_MAP_SILENT), 0);
  // The count has to start at 0 for the 1 expected below to come from the restore alone.
  ASSERT_EQ(document.edits_since_save, 0u);
  ASSERT_EQ(versions_restore(&document, backup.c_str()), 0);
  EXPECT_STREQ(document.get_filename(), report.c_str());
  EXPECT_EQ(document.edits_since_save, 1u);
  std::vector<char> line(4096);
  int length = 0;
  // read_line gives the line without its line end, so the text expected has no "\n".
  ASSERT_GE(document.read_line(0, line.data(), &length), 0);
  EXPECT_EQ(std::string(line.data(), static_cast<size_t>(length)), "<p>saved before</p>");
  // The file on disk is not touched until the document is saved.
  std::ifstream on_disk(report);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(on_disk)), std::istreambuf_iterator<char>()),
            "<p>current</p>\n<p>two</p>\n");
  // A backup that cannot be opened leaves the document as it was.
  platform::ui_reset_box_count();
  // The open fails before the document is touched: one box is shown, the result is negative and
  // the change count stays at the 1 left by the first restore.
  EXPECT_LT(versions_restore(&document, (base / "missing.bak").c_str()), 0);
  EXPECT_EQ(platform::ui_box_count(), 1u);
  EXPECT_NE(platform::ui_last_box_text().find("opening the backup file"), std::string::npos);
  EXPECT_EQ(document.edits_since_save, 1u);
}

// Both arguments are null as well, but the edit manager is checked before them, so the answer is
// ERROR_CONDITION and not ERROR_PARAMETER. This needs an application record without a valid
// manager, one reason why the next test puts the old pointer back.
TEST_F(SavedVersions, CommandNeedsTheEditManager) {
  EXPECT_EQ(versions(nullptr, nullptr), ERROR_CONDITION);
}

// The command end to end: a window's document in an edit manager, the
// dialog replaced by a chooser that records what it was shown.
int fv_choice = 0;
// Starts at -1, a value the command does not pass: it hands its runner 0 or 1.
int fv_modified_seen = -1;
std::vector<std::string> fv_listed;
// Has the signature of a dialog runner. It notes what the command passed and returns fv_choice as
// if the user had picked that row.
int fv_choose(const char*, const std::vector<version_entry_s>& list, int modified) {
  fv_modified_seen = modified;
  fv_listed.clear();
  for (const version_entry_s& entry : list) fv_listed.push_back(entry.name);
  return fv_choice;
}

// Runs versions() against a real edit manager, once per row of the table. The list is the same
// each time, so choice 0 is "Report.bak" and choice 1 is "Report htm (01).bak".
TEST_F(SavedVersions, CommandRestoresTheChoiceIntoTheWindowsDocument) {
  const std::string report = write("Report.htm", "<p>current</p>\n");
  write("Report.bak", "<p>single backup</p>\n");
  write("Report htm (01).bak", "<p>numbered backup</p>\n");
  edit_manager manager;
  ASSERT_EQ(manager.init(), 0);
  int index = -1;
  ASSERT_EQ(manager.new_entry(&index), 0);
  mapped_data* window = manager.get_mapped_data(index);
  ASSERT_NE(window, nullptr);
  dll_control_s* record = support::app();
  // The command finds its manager through the application record, so the test lends it a local one
  // and remembers the pointer it replaces.
  void* kept_manager = record->edit_manager;
  record->edit_manager = &manager;
  versions_set_dialog_runner(fv_choose);
  const auto first_line = [](mapped_data* document) {
    std::vector<char> line(4096);
    int length = 0;
    document->read_line(0, line.data(), &length);
    return std::string(line.data(), static_cast<size_t>(std::max(length, 0)));
  };
  // line_after is the first line expected once the command returns; it stays "<p>current</p>"
  // wherever nothing may be restored. The last row picks 2 from a list of two entries, one past
  // the last index, and must come back as a cancel.
  const struct {
    const char* name;
    int choice;
    bool modified, name_only;
    int expected;
    const char* line_after;
  } rows[] = {
      {"the numbered backup is restored", 1, false, false, 0, "<p>numbered backup</p>"},
      {"a modified window is said so", 0, true, false, 0, "<p>single backup</p>"},
      {"only the name is asked for", 1, false, true, 0, "<p>current</p>"},
      {"the dialog cancelled", ERROR_CANCEL, false, false, ERROR_CANCEL, "<p>current</p>"},
      {"a choice past the list", 2, false, false, ERROR_CANCEL, "<p>current</p>"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Maps the file again for each row. A restore does not write to disk, so this brings back
    // "<p>current</p>" and an unmodified state, which the check of fv_modified_seen relies on.
    ASSERT_EQ(window->map_file(report.c_str(), MD_MAP_SILENT), 0);
    // Any count other than zero will do; the runner is told 1, not 3.
    if (row.modified) window->edits_since_save = 3;
    edit_data_exchange exchange;
    exchange.document = window;
    fv_choice = row.choice;
    char name[4096] = "";
    // With a name buffer the command only reports the chosen name and leaves the document alone;
    // with null it restores the backup.
    EXPECT_EQ(versions(&exchange, row.name_only ? name : nullptr), row.expected);
    EXPECT_EQ(fv_listed, (std::vector<std::string>{"Report.bak", "Report htm (01).bak"}));
    EXPECT_EQ(fv_modified_seen, row.modified ? 1 : 0);
    EXPECT_EQ(first_line(window), row.line_after);
    EXPECT_STREQ(window->get_filename(), report.c_str());
    if (row.name_only) {
      EXPECT_STREQ(name, "Report htm (01).bak");
    }
    if (row.expected == 0 && !row.name_only) {
      EXPECT_NE(window->edits_since_save, 0u);
    }
  }
  // A document no window of the manager holds, and documents without a
  // name of their own.
  const std::string stray_file = write("Stray.htm", "<p>current</p>\n");
  // The backup is needed to get far enough: with an empty list, choice 0 would already end as a
  // cancel, before the manager is searched for the document.
  write("Stray.bak", "<p>stray backup</p>\n");
  mapped_data stray;
  ASSERT_EQ(stray.map_file(stray_file.c_str(), MD_MAP_SILENT), 0);
  edit_data_exchange exchange;
  exchange.document = &stray;
  fv_choice = 0;
  // The document is looked up before the restore starts, so it keeps its contents when the lookup
  // fails.
  EXPECT_EQ(versions(&exchange, nullptr), ERROR_CONDITION);
  EXPECT_EQ(first_line(&stray), "<p>current</p>");
  platform::ui_reset_box_count();
  // One name is empty and the other holds "://". Each is refused with its own box before a list is
  // made, which accounts for the count of 2 below.
  for (const char* alias : {"", "http://example.com/Report.htm"}) {
    mapped_data unnamed;
    unnamed.current_name = alias;
    exchange.document = &unnamed;
    EXPECT_EQ(versions(&exchange, nullptr), ERROR_CANCEL) << alias;
  }
  EXPECT_EQ(platform::ui_box_count(), 2u);
  versions_set_dialog_runner(nullptr);
  // The manager is a local of this test, so the record must not go on pointing at it after the
  // return.
  record->edit_manager = kept_manager;
}

// ---- The dialog, offscreen with posted input and a watchdog ----

std::vector<std::function<void(HWND)>> fv_steps;
// Index of the next step to run. Once it equals the size of fv_steps, all of them have run.
size_t fv_next = 0;
bool fv_watchdog_fired = false;
std::vector<std::string> fv_boxes;
// The button fv_box answers with. A step may change it while the dialog is open, so that the next
// box gets another answer.
int fv_answer = mb::IDOK;
// Timer callback that runs at most one step per tick, and none until the dialog can be found by
// its title. The index moves on before the step is called, so a tick that arrives while a step is
// still running cannot start the same step again.
void fv_step(HWND, UINT, win::UINT_PTR, DWORD) {
  if (fv_next >= fv_steps.size()) return;
  if (HWND w = win::FindWindowA(nullptr, "Saved Versions")) fv_steps[fv_next++](w);
}
// Fires once, as it stops its own timer. It cancels a dialog that no step has closed, so that a
// failing test ends instead of hanging, and sets the flag that fv_drive reports.
void fv_watchdog(HWND, UINT, win::UINT_PTR timer, DWORD) {
  win::KillTimer(nullptr, timer);
  fv_watchdog_fired = true;
  if (HWND w = win::FindWindowA(nullptr, "Saved Versions")) win::PostMessageA(w, win::WM_COMMAND, win::IDCANCEL, 0);
}
int fv_box(mb::mb_control_s* box) {
  fv_boxes.push_back(box->text);
  return fv_answer;
}
// Runs the default dialog and returns its result. The runner does not return until the dialog is
// closed, so the steps have to come from timers set beforehand. fv_steps and fv_answer must be
// filled in by the caller; the other counters are reset here.
int fv_drive(const std::string& path, const std::vector<version_entry_s>& list, int modified) {
  // The last argument, 0, keeps a platform already chosen in the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  mb::set_dialog_runner(fv_box);
  fv_next = 0;
  fv_watchdog_fired = false;
  fv_boxes.clear();
  // Steps are tried every 20 ms; the watchdog allows the whole dialog 8 seconds.
  const win::UINT_PTR stepper = win::SetTimer(nullptr, 0, 20, fv_step);
  const win::UINT_PTR dog = win::SetTimer(nullptr, 0, 8000, fv_watchdog);
  const int rc = versions_default_dialog_runner()(path.c_str(), list, modified);
  // Both timers end before the return, because the steps hold references to locals of the calling
  // test.
  win::KillTimer(nullptr, stepper);
  win::KillTimer(nullptr, dog);
  mb::set_dialog_runner(nullptr);
  EXPECT_FALSE(fv_watchdog_fired);
  // A smaller number means the dialog closed before every step had its turn.
  EXPECT_EQ(fv_next, fv_steps.size());
  return rc;
}
bool fv_enabled(HWND w, int id) { return win::IsWindowEnabled(win::GetDlgItem(w, id)) != 0; }
std::string fv_text(HWND w, int id) {
  char text[4096] = "";
  win::GetDlgItemTextA(w, id, text, sizeof text);
  return text;
}

// The entries are made up and need no files, since the dialog only shows them. Report.htm does
// exist, with 2000 bytes, so that its size can be displayed.
TEST_F(SavedVersions, DialogAsksBeforeAModifiedWindowIsReplaced) {
  const std::string report = write("Report.htm", std::string(2000, 'x'));
  std::vector<version_entry_s> list = {{"Report.bak", FILETIME{0, 0}, 10}, {"Report htm (01).bak", FILETIME{0, 0}, 20}};
  // Both flags start with the opposite of what is expected, so a step that never ran cannot pass
  // the checks.
  bool ok_before = true, ok_after = false;
  std::string name, size, row;
  fv_answer = mb::IDCANCEL;
  fv_steps = {[&](HWND w) {
                ok_before = fv_enabled(w, win::IDOK);
                name = fv_text(w, 201);
                size = fv_text(w, 203);
                char text[4096] = "";
                dc_ctrl::get_row_text(w, 205, 1, text, '\t');
                row = text;
                dc_ctrl::set_row_selection(w, 205, 1);
                // The selection was set from code, so the test sends the change notification
                // itself: the notification code in the high word, control id 205 in the low word.
                // It is sent, not posted, so the dialog has dealt with it before the OK button is
                // looked at again.
                win::SendMessageA(w, win::WM_COMMAND, (static_cast<unsigned>(DCN_SELECT_CHANGE) << 16) | 205u,
                                  reinterpret_cast<LPARAM>(win::GetDlgItem(w, 205)));
                ok_after = fv_enabled(w, win::IDOK);
                // Posted, so that this step has returned before the dialog acts on OK and asks its
                // question.
                win::PostMessageA(w, win::WM_COMMAND, win::IDOK, 0);
              },
              // 7102 answered Cancel: still open; now answered OK.
              [&](HWND w) {
                fv_answer = mb::IDOK;
                win::PostMessageA(w, win::WM_COMMAND, win::IDOK, 0);
              }};
  // The result is the index of the selected row, reached only after the second question was
  // answered with OK.
  EXPECT_EQ(fv_drive(report, list, 1), 1);
  EXPECT_FALSE(ok_before);
  EXPECT_TRUE(ok_after);
  EXPECT_EQ(name, "Report.htm");
  EXPECT_NE(size.find("(2,000 bytes)"), std::string::npos) << size;
  EXPECT_NE(row.find("Report htm (01).bak"), std::string::npos) << row;
  // One question for each press of OK: the first was cancelled, the second confirmed.
  ASSERT_EQ(fv_boxes.size(), 2u) << fv_boxes.back();
  EXPECT_NE(fv_boxes[0].find("The selected window has been modified."), std::string::npos);
}

// With an empty list the grid shows the placeholder row, and both the grid and OK are disabled.
// Cancel is the way out used here.
TEST_F(SavedVersions, DialogWithoutBackupsCannotRecover) {
  const std::string lonely = write("Alone.htm", "x");
  bool ok_enabled = true, grid_enabled = true;
  std::string row;
  fv_steps = {[&](HWND w) {
    ok_enabled = fv_enabled(w, win::IDOK);
    grid_enabled = fv_enabled(w, 205);
    char text[4096] = "";
    dc_ctrl::get_row_text(w, 205, 0, text, '\t');
    row = text;
    win::PostMessageA(w, win::WM_COMMAND, win::IDCANCEL, 0);
  }};
  // A negative result tells versions() that nothing was chosen, as 0 would be a valid index.
  EXPECT_LT(fv_drive(lonely, {}, 0), 0);
  EXPECT_FALSE(ok_enabled);
  EXPECT_FALSE(grid_enabled);
  EXPECT_NE(row.find("(no previous versions available)"), std::string::npos) << row;
}

// ---- MHT extraction ----

std::string peer_script() { return std::string(CADREL_TEST_DATA) + "/../../FrameWork/Tools/files/tests/mht_extraction_peer.py"; }

// True only if that interpreter starts and can import the email package; without it the comparison
// is skipped, not failed.
bool have_python() { return std::system("/usr/bin/python3 -c 'import email' 2>/dev/null") == 0; }

TEST_F(SavedVersions, ExtractionRefusesOtherTypes) {
  const std::string text = write("notes.txt", "x");
  platform::ui_reset_box_count();
  EXPECT_EQ(file_extraction(text.c_str(), nullptr, 0), ERROR_FUNCTION_NOT_SUPPORTED);
  EXPECT_NE(platform::ui_last_box_text().find("File type not supported for exracting files."), std::string::npos);
  EXPECT_TRUE(fs::is_empty(base / "notes.txt") == false);
}

// Extracts each message with file_extraction and lets the Python script compare the output folder
// with its own reading of the same archive. Messages that are refused or differ are collected and
// checked against a fixed list at the end.
TEST_F(SavedVersions, ExtractionEqualsPythonsEmailPackage) {
  if (!have_python()) GTEST_SKIP() << "no python3";
  std::vector<fs::path> messages;
  for (const char* name : {"extra_b64.mht", "extra_qp.mht"}) messages.push_back(fs::path(CADREL_TEST_DATA) / "mht" / name);
  for (const auto& item : fs::directory_iterator(fs::path(CADREL_TEST_DATA) / "test_email"))
    if (item.path().extension() == ".txt") messages.push_back(item.path());
  // Directory order is not defined, so sorting keeps the report the same from run to run.
  std::sort(messages.begin(), messages.end());
  int compared = 0;
  std::vector<std::string> differing;
  for (const fs::path& message : messages) {
    const fs::path folder = base / message.stem();
    fs::create_directories(folder / "out");
    const fs::path archive = folder / (message.stem().string() + ".mht");
    // The copy is given an .mht name because file_extraction goes by the extension, and most
    // samples end in .txt.
    fs::copy_file(message, archive);
    const int extracted = file_extraction(archive.c_str(), (folder / "out").c_str(), 0);
    // Nothing lands beside the folder.
    std::vector<std::string> beside;
    // Looked at before the script runs, since its report, peer.txt, is written into this same
    // folder.
    for (const auto& item : fs::directory_iterator(folder)) beside.push_back(item.path().filename().string());
    std::sort(beside.begin(), beside.end());
    EXPECT_EQ(beside, (std::vector<std::string>{archive.filename().string(), "out"})) << message;
    if (extracted < 0) {
      differing.push_back(message.filename().string() + " (refused)");
      continue;
    }
    // The script's exit status gives the verdict, zero for agreement; what it prints goes to
    // peer.txt and is read back only on a mismatch.
    const std::string check = "/usr/bin/python3 " + peer_script() + " '" + archive.string() + "' '" +
                              (folder / "out").string() + "' > '" + (folder / "peer.txt").string() + "'";
    ++compared;
    if (std::system(check.c_str()) != 0) {
      std::ifstream report(folder / "peer.txt");
      differing.push_back(message.filename().string() + ": " +
                          std::string((std::istreambuf_iterator<char>(report)), std::istreambuf_iterator<char>()));
    }
  }
  // Keeps the test from passing on a nearly empty sample folder. Refused messages are not counted.
  EXPECT_GE(compared, 40);
  // Python's defect samples that the two readers take apart differently;
  // any other difference, or one of these going away, fails.
  const std::vector<std::pair<std::string, const char*>> known = {
      {"msg_15.txt", "a nested boundary equal to its parent's, and base64 of plain words"},
      {"msg_16.txt", "message/delivery-status: email reads header blocks, the reader writes it as sent"},
      {"msg_19.txt", "no header at all: the first lines are read as a header by one and as text by the other"},
      {"msg_33.txt", "an RFC 2231 boundary* parameter, which the reader does not read"},
      {"msg_35.txt", "a header without the blank line that ends it"},
      {"msg_36.txt", "message/external-body"},
      {"msg_37.txt", "empty parts between repeated boundary lines"},
      {"msg_38.txt", "an enclosing boundary line inside a nested part, which email takes as the end"},
      {"msg_39.txt", "an enclosing boundary line inside a nested part, which email takes as the end"},
      {"msg_40.txt", "a boundary parameter on a type that is not multipart"},
      {"msg_42.txt", "an attached message holding an empty multipart"},
      {"msg_43.txt", "message/delivery-status: email reads header blocks, the reader writes it as sent"},
  };
  std::string listed;
  std::vector<std::string> unexpected;
  for (const std::string& line : differing) {
    // Cuts the file name off at the first colon or space, so "msg_15.txt (refused)" and
    // "msg_15.txt: ..." both give "msg_15.txt".
    const std::string name = line.substr(0, line.find_first_of(": "));
    if (std::none_of(known.begin(), known.end(), [&name](const auto& k) { return k.first == name; }))
      unexpected.push_back(line);
    listed += line + "\n";
  }
  EXPECT_TRUE(unexpected.empty()) << listed;
  // A message adds at most one line, so with nothing unexpected an equal count means that every
  // known sample still differs.
  EXPECT_EQ(differing.size(), known.size()) << listed;
}

// Three parts try to leave the folder in different ways: by climbing with "../..", by a file URL
// with an absolute path, and by an absolute path inside a nested multipart.
TEST_F(SavedVersions, HostilePartNamesStayInTheFolder) {
  const std::string archive = write("hostile.mht",
                                    "MIME-Version: 1.0\r\n"
                                    "Content-Type: multipart/related; boundary=\"B\"\r\n\r\n"
                                    "--B\r\n"
                                    "Content-Type: text/plain\r\n"
                                    "Content-Transfer-Encoding: 7bit\r\n"
                                    "Content-Disposition: attachment; filename=\"../../escaped.txt\"\r\n\r\n"
                                    "up\r\n"
                                    "--B\r\n"
                                    "Content-Type: text/plain\r\n"
                                    "Content-Transfer-Encoding: 7bit\r\n"
                                    "Content-Location: file:///etc/evil.txt\r\n\r\n"
                                    "root\r\n"
                                    "--B\r\n"
                                    "Content-Type: multipart/alternative; boundary=\"C\"\r\n\r\n"
                                    "--C\r\n"
                                    "Content-Type: text/plain\r\n"
                                    "Content-Transfer-Encoding: base64\r\n"
                                    "Content-Location: /abs/inner.txt\r\n\r\n"
                                    "aW5uZXI=\r\n"
                                    "--C--\r\n"
                                    "--B--\r\n");
  // The target lies three levels down, so that two steps up from it still end inside the test's
  // folder, where the walk below would find the file.
  fs::create_directories(base / "a" / "b" / "target");
  // The result is not checked; what matters here is where files end up, whether or not the
  // extraction succeeds.
  file_extraction(archive.c_str(), (base / "a" / "b" / "target").c_str(), 0);
  for (const auto& item : fs::recursive_directory_iterator(base)) {
    if (!item.is_regular_file()) continue;
    const std::string path = item.path().string();
    // The added "/" keeps a neighbour whose name merely starts with "target" from counting as
    // inside.
    const bool inside = path.rfind((base / "a" / "b" / "target").string() + "/", 0) == 0;
    EXPECT_TRUE(inside || item.path() == fs::path(archive)) << path;
  }
  EXPECT_FALSE(fs::exists(base / "escaped.txt"));
  // Two levels above the target, where "../../escaped.txt" would lead if it were followed.
  EXPECT_FALSE(fs::exists(base / "a" / "escaped.txt"));
}

}  // namespace
