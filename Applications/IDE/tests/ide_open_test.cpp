// The IDE's open functions before a window is made: backups asked about,
// shortcuts followed one step, the "Filename" parameter and the response,
// the open-file dialog's answer, and the recovery list's rows and journals.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "Applications/IDE/app_root.h"
#include "Applications/IDE/ide_host.h"
#include "Applications/IDE/ide_open.h"
#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/box_answers.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "FrameWork/Support/files/file_temporary.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"
#include "Platform/key_state.h"
#include "Platform/user_interface.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/win_defs.h"

namespace {

namespace fs = std::filesystem;

// Writes value low byte first at offset at, whatever the machine's own byte order. A string that
// ends before the field is grown with zero bytes: on an empty string, offset 4 and value 0x11 give
// eight bytes, the fifth of them 0x11.
void put_u32(std::string* bytes, size_t at, uint32_t value) {
  if (bytes->size() < at + 4) bytes->resize(at + 4, '\0');
  for (int i = 0; i < 4; i++) (*bytes)[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A Windows shortcut whose link information names a local target.
std::string shortcut_to(const std::string& target) {
  static const uint8_t class_id[] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                     0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
  // The header is 76 bytes long, and its first field repeats that length as 0x4C. Fields not
  // written below stay zero.
  std::string bytes(76, '\0');
  put_u32(&bytes, 0, 0x4C);
  std::memcpy(&bytes[4], class_id, sizeof class_id);
  put_u32(&bytes, 20, 0x02);  // has link information
  const size_t base = bytes.size();
  // Offsets in the block count from its own start. The volume part follows a 0x1C byte header and
  // takes 0x11 bytes, so the path starts at 45. A target of 20 characters then puts the suffix at
  // 66, after the path's closing zero, and makes the block 67 bytes long.
  const uint32_t volume = 0x1C, path = volume + 0x11;
  const uint32_t suffix = path + static_cast<uint32_t>(target.size()) + 1;
  const uint32_t size = suffix + 1;
  // Zero filling supplies the path's terminator and the one byte of the empty suffix, so neither
  // is written below.
  std::string block(size, '\0');
  put_u32(&block, 0, size);
  put_u32(&block, 4, 0x1C);
  put_u32(&block, 8, 0x01);  // volume and local base path
  put_u32(&block, 12, volume);
  put_u32(&block, 16, path);
  put_u32(&block, 24, suffix);
  // The volume part's size is 16 bytes of fields and one byte of label. The label offset 0x10
  // points at that last byte, which stays zero, so the label is empty.
  put_u32(&block, volume, 0x11);
  put_u32(&block, volume + 4, 3);
  put_u32(&block, volume + 12, 0x10);
  std::memcpy(&block[path], target.data(), target.size());
  bytes.resize(base);
  bytes += block;
  // A zero size ends the list of extra data after the link information, and these bytes supply it.
  bytes += std::string(64, '\0');
  return bytes;
}

// Shared between a test and answer_open_dialog: a test fills it before the call that opens the
// dialog.
std::vector<std::string> dialog_answer;

// The open-file dialog answering the test's list: folder, then names.
int answer_open_dialog(file_browse_s* request) {
  // Each part is copied with its terminator, and one more zero ends the list: a folder and two
  // names become folder, 0, one.txt, 0, two.txt, 0, 0. An empty answer leaves just the closing
  // zero.
  char* out = request->multi_list;
  for (const std::string& part : dialog_answer) {
    std::memcpy(out, part.c_str(), part.size() + 1);
    out += part.size() + 1;
  }
  *out = 0;
  return 0;
}

// Each test gets its own random folder, but the edit table, the record, the box lists and the key
// states belong to the process. SetUp and TearDown therefore reset them, so that no test sees what
// another left.
class IdeOpen : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("ide_open_" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    // A failed ASSERT in SetUp skips the test's body, but TearDown still runs, so it has to cope
    // with a setup that stopped here.
    ASSERT_EQ(0, ide::register_resources());
    // The program's start makes the table later in this process: this
    // test's own goes again at its end.
    if (ide_root().edits.entries == nullptr) {
      ASSERT_GE(ide_root().edits.init(), 0);
      // Set only after init has succeeded, so TearDown never releases a table that this test did
      // not make.
      made_table = true;
    }
    // Texts and answers outlive a test: an old text could satisfy a search in boxes(), and an
    // unused answer could go to the wrong box.
    test_boxes::box_texts().clear();
    test_boxes::box_answers().clear();
    mb::set_dialog_runner(test_boxes::answer_box<mb::IDOK>);
    ide::set_open_dialog(answer_open_dialog);
    platform::release_all_keys();
    record().cf_message[0] = 0;
    record().c_function_params = nullptr;
  }
  void TearDown() override {
    mb::set_dialog_runner(nullptr);
    ide::set_open_dialog(nullptr);
    // EscapeHeldStopsTheDialogsFiles leaves Escape down, and a held key would stop the opens of
    // later tests.
    platform::release_all_keys();
    // The pointer may still lead into a string local to the test's body, which is gone by now.
    record().c_function_params = nullptr;
    ide_root().recovery_list.clear();
    fs::remove_all(folder);
    if (made_table) {
      edit_manager& edits = ide_root().edits;
      // The pointer and both counts go back to zero along with the memory. SetUp looks at entries
      // alone to decide whether to call init, so a stale pointer would make the next test use
      // released memory.
      edits.entry_memory.release();
      edits.entries = nullptr;
      edits.entry_count = 0;
      edits.entry_capacity = 0;
    }
  }
  // A reference, so what a test writes here is what the open functions read.
  static dll_control_s& record() { return ide_root().record; }
  std::string file(const char* name, const std::string& bytes = "text\r\n") {
    fs::path path = folder / name;
    test_files::write_file(path, bytes);
    return path.string();
  }
  // Joins the texts of all boxes shown so far, one to a line, so a test can search them without
  // knowing how many there were, and print them when it fails.
  static std::string boxes() {
    std::string all;
    for (const std::string& text : test_boxes::box_texts()) all += text + "\n";
    return all;
  }

  fs::path folder;
  bool made_table = false;
};

TEST_F(IdeOpen, BackupFileAsksAndCancelOpensNothing) {
  std::string backup = file("notes.bak");
  // The answer has to be queued first, because the box is shown and answered inside open_file.
  test_boxes::box_answers().push_back(mb::IDCANCEL);
  int result = ide::open_file(backup.c_str(), 0, 0);
  // Either form of a cancel passes: the plain result 2 or a code whose class is ERROR_CANCEL.
  EXPECT_TRUE(result == 2 || GetErrorClass(result) == ERROR_CANCEL) << std::hex << result;
  EXPECT_NE(std::string::npos, boxes().find("File is a backup file, are you sure you want to open it?")) << boxes();
  EXPECT_EQ(0, ide_root().edits.get_open_entry_count());
}

TEST_F(IdeOpen, ShortcutToShortcutIsRefused) {
  // real.txt is never made. The refusal has to come from finding that outer.lnk leads to another
  // shortcut, not from the final target.
  std::string inner = file("inner.lnk", shortcut_to((folder / "real.txt").string()));
  std::string outer = file("outer.lnk", shortcut_to(inner));
  EXPECT_EQ(ERROR_CANCEL, ide::open_file(outer.c_str(), 0, 0));
  EXPECT_NE(std::string::npos, boxes().find("Cannot open a shortcut to a shortcut.")) << boxes();
  EXPECT_EQ(0, ide_root().edits.get_open_entry_count());
}

TEST_F(IdeOpen, FilenameParameterIsTheResponse) {
  const std::string wanted = (folder / "wanted.txt").string();
  const std::string huge = (folder / std::string(100000, 'n')).string();
  struct parameter_case {
    std::string parameters;
    std::string response;
  };
  // The first three cases take the name from the parameters, with blanks around it dropped and the
  // ";" optional. The last two fall back to the name passed to file_open.
  const std::vector<parameter_case> cases = {
      {"Mode: 1; Filename: " + wanted + "; Other: x", "Filename: " + wanted},
      {"Filename:" + wanted, "Filename: " + wanted},                 // no ";" at all
      {"  Filename :  " + wanted + "  ;", "Filename: " + wanted},   // blanks around
      {"filename: " + wanted, "Filename: ignored.txt"},              // names are exact
      // longer than a parameter item may be: not read, the name given stays
      {"Filename: " + huge, "Filename: ignored.txt"},
  };
  for (const parameter_case& c : cases) {
    // A writable copy, since the record holds a plain char pointer and the case is const. It has
    // to live until file_open returns.
    std::string parameters = c.parameters;
    record().c_function_params = parameters.data();
    // Without this, a case that wrote no response would be compared with the one before it.
    record().cf_message[0] = 0;
    // No frame here: the open itself fails, after the response is written.
    ide::file_open("ignored.txt");
    // The cut to 80 characters keeps the case with the 100000 letter name from flooding the
    // failure text.
    EXPECT_EQ(c.response, std::string(record().cf_message)) << c.parameters.substr(0, 80);
  }
}

// The menu of File New's popup, tracked by the application's menu object,
// which sends the chosen function to the frame.
TEST_F(IdeOpen, FileNewPopupSendsTheChosenType) {
  // The last argument 0 keeps a platform that the environment has already chosen.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui_set_quiet(true);
  HWND frame = win::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  menu_support menu;
  dll_control_s* records[] = {&record(), support::app()};
  // Both records are saved before either is changed. The menu is local to this test and the frame
  // is destroyed at its end, so the old values have to go back or the records would point at
  // things that are gone.
  void* saved_menus[] = {records[0]->menu, records[1]->menu};
  HWND saved_frames[] = {records[0]->hwFrame, records[1]->hwFrame};
  for (dll_control_s* each : records) {
    each->menu = &menu;
    each->hwFrame = frame;
  }
  struct pick_case {
    std::vector<WPARAM> keys;
    int id;
  };
  const std::vector<pick_case> cases = {
      {{win::VK_DOWN, win::VK_RETURN}, 11264},                                  // Cadrel Script
      {{win::VK_DOWN, win::VK_DOWN, win::VK_RETURN}, 11262},                    // past the separator
      {{win::VK_UP, win::VK_RETURN}, 11271},                                    // the last: Text
  };
  for (const pick_case& c : cases) {
    // The keys are posted before the popup opens, because file_new_popup returns only after the
    // choice. They wait in the queue until the menu reads them.
    for (WPARAM key : c.keys) win::PostMessageA(frame, win::WM_KEYDOWN, key, 0);
    win::POINT at{20, 20};
    EXPECT_EQ(0, ide::file_new_popup(nullptr, &at));
    win::MSG sent{};
    // The filter lets only WM_COMMAND through, and PM_REMOVE takes it out so the next case cannot
    // find this one's choice. The id is in the low 16 bits of wParam.
    ASSERT_TRUE(win::PeekMessageA(&sent, frame, win::WM_COMMAND, win::WM_COMMAND, win::PM_REMOVE)) << c.id;
    EXPECT_EQ(static_cast<WPARAM>(c.id), sent.wParam & 0xFFFF);
  }
  for (int i = 1; i >= 0; i--) {
    records[i]->menu = saved_menus[i];
    records[i]->hwFrame = saved_frames[i];
  }
  win::DestroyWindow(frame);
}

TEST_F(IdeOpen, EscapeHeldStopsTheDialogsFiles) {
  dialog_answer = {folder.string(), "one.txt", "two.txt"};
  // Held before the open starts, so neither of the two names is opened. The call still returns 0,
  // and the box alone tells of the stop.
  platform::set_key_down(win::VK_ESCAPE, true);
  EXPECT_EQ(0, ide::file_open(folder.string().c_str()));
  EXPECT_NE(std::string::npos, boxes().find("Open process canceled. Not all files opened.")) << boxes();
  EXPECT_EQ(0, ide_root().edits.get_open_entry_count());
}

TEST_F(IdeOpen, RecoveryRows) {
  std::string kept = file("kept.txt");
  struct row_case {
    std::string name;
    int modified;
    uint64_t saved;
    std::vector<std::string> cells;  // status, file, path (type and time aside)
    bool has_time;
  };
  // The folder "gone" is not there either, which is why the status is error 3, path not found. The
  // error takes the place of "Modified", though the entry is marked modified.
  const std::string missing = (folder / "gone" / "lost.txt").string();
  const std::vector<row_case> cases = {
      {kept, 1, 0, {"Modified", "kept.txt", folder.string() + "/"}, false},
      {kept, 0, 133000000000000000ull, {"No Change", "kept.txt", folder.string() + "/"}, true},
      {"", 1, 0, {"Modified", "(untitled)", "--"}, false},
      {missing, 1, 0, {"ERROR 3", "lost.txt", (folder / "gone").string() + "/"}, false},
  };
  for (const row_case& c : cases) {
    ide::recovery_entry_s entry;
    entry.document_name = c.name;
    entry.modified = c.modified;
    entry.view_type = 7;
    // A file time is one 64-bit number kept in two halves. With both halves zero the row shows
    // "--" as the time.
    entry.last_save.dwLowDateTime = static_cast<DWORD>(c.saved);
    entry.last_save.dwHighDateTime = static_cast<DWORD>(c.saved >> 32);
    std::vector<std::string> row = ide::recovery_row(entry);
    // Stops here on a wrong count, since the checks below index up to row[5].
    ASSERT_EQ(6u, row.size()) << c.name;
    // The first cell is the check mark. The test never sets it, so a new entry starts out checked.
    EXPECT_EQ("1", row[0]);
    EXPECT_FALSE(row[1].empty());
    EXPECT_EQ(c.cells[0], row[2]) << c.name;
    EXPECT_EQ(c.has_time, row[3] != "--") << c.name << " " << row[3];
    EXPECT_EQ(c.cells[1], row[4]) << c.name;
    EXPECT_EQ(c.cells[2], row[5]) << c.name;
  }
}

// The dialog stands in: "Ignore", or "Recover" with nothing checked.
int ignore_recovery(std::vector<ide::recovery_entry_s>*) { return 2; }
// Returns 1 for "Recover", so only the cleared marks keep the entries from being opened.
int recover_none(std::vector<ide::recovery_entry_s>* entries) {
  for (auto& entry : *entries) entry.selected = 0;
  return 1;
}

TEST_F(IdeOpen, EveryJournalIsDeletedAfterTheDialog) {
  for (auto runner : {ignore_recovery, recover_none}) {
    std::vector<std::string> journals;
    // The files really exist beforehand, so finding them gone below proves the deletion. The first
    // record keeps an empty side file name, and the second names b.side.
    for (const char* name : {"a.frj", "b.frj", "b.side"}) journals.push_back(file(name, "journal"));
    md_recovery_record_s first{}, second{};
    std::snprintf(first.journal_name, sizeof first.journal_name, "%s", journals[0].c_str());
    std::snprintf(second.journal_name, sizeof second.journal_name, "%s", journals[1].c_str());
    std::snprintf(second.side_file_name, sizeof second.side_file_name, "%s", journals[2].c_str());
    ide_root().recovery_list = {first, second};
    ide::set_recovery_dialog(runner);
    // The order matters: recovery needs the list and the journals, and delete_recovery_files does
    // away with both.
    ide::recover_files();
    ide::delete_recovery_files();
    ide::set_recovery_dialog(nullptr);
    for (const std::string& journal : journals) EXPECT_FALSE(fs::exists(journal)) << journal;
    EXPECT_TRUE(ide_root().recovery_list.empty());
  }
}

TEST_F(IdeOpen, FailedRecoveryIsReportedAndTheOthersTried) {
  std::vector<ide::recovery_entry_s> entries(2);
  entries[0].document_name = (folder / "first.txt").string();
  entries[0].journal_name = (folder / "missing1.frj").string();
  entries[0].view_type = 7;
  entries[1].document_name = (folder / "second.txt").string();
  // This entry has no journal name either. Its failure is reported with the code 80000000.
  entries[1].view_type = 3;  // not a text edit window
  // A document open already is not opened a second time.
  std::string open_name = file("open.txt");
  // Makes a table entry and maps the file into it, which is what makes open.txt count as open.
  int index = -1;
  ASSERT_GE(ide_root().edits.new_entry(&index), 0);
  ASSERT_GE(ide_root().edits.get_entry(index, 1)->data->map_file(open_name.c_str(), 0), 0);
  ide::recovery_entry_s open_entry;
  open_entry.document_name = open_name;
  open_entry.journal_name = (folder / "missing3.frj").string();
  open_entry.view_type = 7;
  entries.push_back(open_entry);
  // The result is 0 even though two entries fail: failures show only in the boxes, and the first
  // does not stop the second.
  EXPECT_EQ(0, ide::recover_entries(&entries));
  // The entry has to go before TearDown, which releases just the table's memory, and other tests
  // expect a count of no open entries.
  ide_root().edits.delete_entry(index);
  file::tfm_destroy();
  const std::string shown = boxes();
  EXPECT_NE(std::string::npos, shown.find("Unable to recover file \"first.txt\"")) << shown;
  EXPECT_NE(std::string::npos, shown.find("Unable to recover file \"second.txt\" (error 80000000")) << shown;
  // The journal missing3.frj does not exist, so trying this entry would have failed. No box about
  // it means it was passed over.
  EXPECT_EQ(std::string::npos, shown.find("open.txt")) << shown;
}

TEST_F(IdeOpen, RecoveryDialogListsAndRecoversTheCheckedOnes) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui_set_quiet(true);
  std::string kept = file("kept.txt");
  // The file has to exist, or its row would show an error where "No Change" is expected.
  file("two.txt");
  std::vector<std::string> journals = {file("one.frj", "x"), file("two.frj", "x")};
  md_recovery_record_s first{}, second{};
  std::snprintf(first.document_name, sizeof first.document_name, "%s", kept.c_str());
  std::snprintf(first.journal_name, sizeof first.journal_name, "%s", journals[0].c_str());
  // The only entry count that is set: the first row reads "Modified", the second, with a count of
  // zero, "No Change".
  first.entry_count = 3;
  std::snprintf(second.document_name, sizeof second.document_name, "%s", (folder / "two.txt").c_str());
  std::snprintf(second.journal_name, sizeof second.journal_name, "%s", journals[1].c_str());
  ide_root().recovery_list = {first, second};
  std::vector<std::vector<std::string>> rows;
  // The step runs while recover_files is waiting in the dialog. It copies the cells out, because
  // the grid is gone once the dialog closes.
  int result = modal_steps::run("File Recovery", {[&](HWND dialog) {
    for (int row = 0; row < dc_ctrl::get_row_count(dialog, 201); row++) {
      std::vector<std::string> cells;
      for (int column = 0; column < 6; column++) {
        char cell[4096] = "";
        dc_ctrl::get_cell_text(dialog, 201, row, column, cell);
        cells.push_back(cell);
      }
      rows.push_back(cells);
    }
    dc_ctrl::set_cell_text(dialog, 201, 1, 0, "0");  // the second one stays
    // Posted, not sent, so the step finishes before the dialog handles its OK.
    win::PostMessageA(dialog, win::WM_COMMAND, mb::IDOK, 0);
  }}, [] {
    int recovered = ide::recover_files();
    ide::delete_recovery_files();
    return recovered;
  });
  EXPECT_EQ(0, result);
  ASSERT_EQ(2u, rows.size());
  EXPECT_EQ("1", rows[0][0]);
  EXPECT_EQ("Modified", rows[0][2]);
  EXPECT_EQ("kept.txt", rows[0][4]);
  EXPECT_EQ("No Change", rows[1][2]);
  EXPECT_EQ("two.txt", rows[1][4]);
  // Only the checked one was tried: without a frame it fails with 24035.
  const std::string shown = boxes();
  EXPECT_NE(std::string::npos, shown.find("Unable to recover file \"kept.txt\"")) << shown;
  EXPECT_EQ(std::string::npos, shown.find("two.txt")) << shown;
  // The journal of the unchecked entry is deleted as well: leaving a file out of the recovery does
  // not keep its journal for later.
  for (const std::string& journal : journals) EXPECT_FALSE(fs::exists(journal)) << journal;
}

}  // namespace
