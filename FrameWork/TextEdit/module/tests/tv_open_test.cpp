// Documents opened in text edit windows through a frame made offscreen:
// new windows by type, files with the reports after opening, the quiet
// flag, failed opens and the files the opening must not touch.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Frame/frame/tests/frame_jig.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/function_response.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/TextEdit/module/text_view_control.h"
#include "FrameWork/TextEdit/options/tv_options.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "Platform/module_path.h"
#include "Platform/process.h"

using namespace win;
namespace fs = std::filesystem;

namespace {

// Runs the opening code of text edit windows against a real edit manager and an offscreen frame,
// and checks what is left behind: the entry, its document and view, the message boxes, the status
// note and the bytes on disk. The fixture puts its manager and a status callback into the
// program's record, where the opening code finds them, so that shared record is set up and cleared
// around each test. The recovery test starts this same program a second time as a child, kills it
// and recovers the journal it leaves.
constexpr uint64_t OPEN_FLAGS = 0x0000100000113014ull;

std::string status_text;
// Takes the place of the status bar through the record's sb_set_status. The text is copied, so a
// test can compare it after the open has returned; only the last note is kept.
int record_status(void* text) {
  status_text = static_cast<const char*>(text);
  return 0;
}

class TextViewOpen : public frame_jig::FrameTest {
 protected:
  // The manager and the callback go into the record before set_app_data receives it. The option
  // sets go back to their defaults because they decide on tabs and live in one settings object
  // that the tests share.
  void SetUp() override {
    FrameTest::SetUp();
    dialog_module::register_window_classes();
    ASSERT_NE(make_frame(1 | FW_STATUS_BAR), nullptr);
    ASSERT_EQ(manager.init(), 0);
    support::app()->edit_manager = &manager;
    support::app()->sb_set_status = &record_status;
    ASSERT_EQ(text_view_control::set_app_data(support::app()), 0);
    tv_option_sets::settings().set_defaults();
    // One folder per test name, so the tests of this fixture do not meet each other's files.
    folder = fs::temp_directory_path() /
             ("text_view_open_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(folder);
    status_text.clear();
  }
  // The windows go while the record still names the manager, then pending messages are pumped. The
  // pointer is cleared after that because the manager is a member and dies with the fixture, while
  // the record lives on.
  void TearDown() override {
    for (int i = 0; i < manager.get_total_entries(); ++i)
      if (em_entry_s* entry = manager.get_entry(i, 1); entry && (entry->flags & EM_IN_USE) && entry->container)
        DestroyWindow(entry->container);
    frame_jig::pump();
    support::app()->edit_manager = nullptr;
    fs::remove_all(folder);
    FrameTest::TearDown();
  }
  // Binary mode keeps line ends and zero bytes as given. The stream is a temporary, closed at the
  // end of its statement, so the file is complete when the path is returned.
  std::string write(const std::string& name, const std::string& bytes) {
    const fs::path path = folder / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  // Opens by name, with no handle and no icon, and returns the entry's index or a negative code.
  // The type travels as an argument; open_file writes it into the request itself.
  int open(const std::string& name, int type, uint64_t extra_flags = 0) {
    md_map_control request;
    std::snprintf(request->file_name, sizeof request->file_name, "%s", name.c_str());
    request->handle = INVALID_HANDLE_VALUE;
    // The base flags lack 0x800, so an opened file takes no untitled number, and lack 0x80000, so
    // reports appear unless a test adds that bit.
    request->map_flags = OPEN_FLAGS | extra_flags;
    frame_jig::watchdog guard;
    return text_view_control::mdi_open_file(request.get(), type, 0, nullptr);
  }
  int entries_in_use() {
    int count = 0;
    for (int i = 0; i < manager.get_total_entries(); ++i)
      if (em_entry_s* entry = manager.get_entry(i, 1); entry && (entry->flags & EM_IN_USE)) ++count;
    return count;
  }
  // The view of an entry's first window.
  text_view* view_of(int index) {
    em_entry_s* entry = manager.get_entry(index, 1);
    return entry != nullptr ? text_view::from_window(entry->views[0]) : nullptr;
  }

  edit_manager manager;
  fs::path folder;
};

// The rows follow mdi_new_window: 6402 is stored as 6401, the option set decides on tabs, and
// set_document_dtd gives a DTD to the HTML and data-sheet types but none to 6145 or 26630.
TEST_F(TextViewOpen, NewWindowsByType) {
  struct row {
    int type;
    uint32_t stored;
    bool keeps_tabs, own_dtd;
  } rows[] = {
      {6145, 6145, false, false},  // "Default": spaces
      {6402, 6401, true, true},    // HTML: its set keeps tabs, an HTML DTD
      {26630, 26630, true, false}, // "Program/Script" by family
      {11265, 11265, true, true},  // data sheets: the "XML" set, the data-sheet DTD
      {11266, 11266, true, true},
  };
  for (const row& r : rows) {
    // Cleared for each row, so the handles found below were published by this call and not by the
    // one before.
    support::clear_function_response();
    const int index = text_view_control::mdi_new_window(r.type, 0, nullptr);
    ASSERT_GE(index, 0) << r.type;
    em_entry_s* entry = manager.get_entry(index, 1);
    ASSERT_NE(entry, nullptr);
    mapped_data* document = entry->data;
    EXPECT_EQ(document->file_type, r.stored) << r.type;
    EXPECT_EQ((document->state & MD_MAP_KEEP_TABS) != 0, r.keeps_tabs) << r.type;
    EXPECT_EQ(document->document_dtd != nullptr, r.own_dtd) << r.type;
    // The data sheets' vocabulary knows their CELL element; HTML's does not.
    if (document->document_dtd != nullptr) {
      uint32_t token = 0;
      // Checked in both directions: 11265 and 11266 must give token 0x10000066 for CELL and HTML
      // must not, which shows that the vocabulary was loaded for the data sheets alone.
      const bool data_sheet = r.type == 11265 || r.type == 11266;
      EXPECT_EQ(static_cast<dtd*>(document->document_dtd)->element_to_token("CELL", &token) >= 0 && token == 0x10000066u,
                data_sheet)
          << r.type;
    }
    EXPECT_EQ(document->line_count, 1);
    EXPECT_GT(entry->untitled, 0);
    text_view* view = view_of(index);
    ASSERT_NE(view, nullptr) << r.type;
    EXPECT_EQ(view->document, document);
    const std::string response = support::app()->cf_message;
    EXPECT_NE(response.find("ClientWindow: 0x"), std::string::npos) << response;
    EXPECT_NE(response.find("FirstWindow: 0x"), std::string::npos) << response;
  }
  // The windows of earlier rows stay open until TearDown, so five rows leave five entries.
  EXPECT_EQ(entries_in_use(), 5);
}

TEST_F(TextViewOpen, FilesWithTheReportsAfterOpening) {
  // The length is passed because the text holds zero bytes: two bytes for the mark and two for
  // each of the four characters make 10.
  const std::string utf16("\xFF\xFEh\0i\0\r\0\n\0", 10);
  // 1048575 + 10 = 1048585 characters, ten over the limit named in the message.
  const std::string long_line(1048575 + 10, 'x');
  struct row {
    const char* name;
    std::string bytes;
    int type;
    const char* report;  // a part of the box text, or null for none
    uint64_t flags;
  } rows[] = {
      {"plain.txt", "one\r\ntwo\r\n", 6145, nullptr, 0},
      {"binary.txt", std::string("a\0b\r\n", 5), 6145, "binary data", 0},
      {"wide.txt", utf16, 6145, "UNICODE format", 0},
      {"long.txt", long_line, 6145, "maximum of 1048575 characters", 0},
      {"quiet.txt", std::string("a\0b\r\n", 5), 6145, nullptr, 0x80000},
      {"page.html", "<p>\r\n", 6402, nullptr, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::string name = write(r.name, r.bytes);
    frame_jig::box_texts().clear();
    const int index = open(name, r.type, r.flags);
    ASSERT_GE(index, 0);
    if (r.report == nullptr) {
      EXPECT_TRUE(frame_jig::box_texts().empty()) << frame_jig::box_texts()[0];
    } else {
      // Exactly one box is expected. Each state bit shows a box of its own, so wide.txt, whose
      // bytes hold zeros as well, must not be reported as binary too.
      ASSERT_EQ(frame_jig::box_texts().size(), 1u);
      EXPECT_NE(frame_jig::box_texts()[0].find(r.report), std::string::npos) << frame_jig::box_texts()[0];
    }
    text_view* view = view_of(index);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->document->file_type, static_cast<uint32_t>(r.type == 6402 ? 6401 : r.type));
    EXPECT_EQ(frame_jig::read_file(name), r.bytes) << "opening leaves the file alone";
  }
}

// Both files end in .txt and hold the same tab, so the type makes the difference. For 6145 the
// tabs are not kept and open_file sends the note; for 6402 the HTML set adds MD_MAP_KEEP_TABS and
// no note comes.
TEST_F(TextViewOpen, TabsOfAFileTypeWithoutTabsAreNoted) {
  struct row {
    int type;
    bool noted;
  } rows[] = {{6145, true}, {6402, false}};  // "Default" converts; "HTML" keeps tabs
  for (const row& r : rows) {
    status_text.clear();
    ASSERT_GE(open(write("tabs" + std::to_string(r.type) + ".txt", "a\tb\r\n"), r.type), 0);
    EXPECT_EQ(status_text == "Note: Tabs were converted to spaces for this file type", r.noted) << status_text;
  }
}

TEST_F(TextViewOpen, FailedOpensLeaveNoEntry) {
  const std::string fifo = (folder / "pipe").string();
  // Opening a pipe that has no writer can block, so this row also checks that the call returns at
  // all.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directories(folder / "sub");
  struct row {
    std::string name;
    uint64_t flags;
    bool reported;
  } rows[] = {
      {(folder / "missing.txt").string(), 0, true},
      {(folder / "missing.txt").string(), 0x80000, false},  // quiet
      {(folder / "sub").string(), 0, true},
      {fifo, 0, true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    frame_jig::box_texts().clear();
    // Compared with the count after the call: a failed open has to give back the entry it took
    // before mapping the file.
    const int before = entries_in_use();
    const int result = open(r.name, 6145, r.flags);
    EXPECT_LT(result, 0);
    EXPECT_EQ(entries_in_use(), before);
    EXPECT_EQ(!frame_jig::box_texts().empty(), r.reported);
  }
  // A device without end is read as far as its reported size: it opens at
  // once and does not hang.
  EXPECT_GE(open("/dev/zero", 6145, 0x80000), 0);
  // Without an edit manager: the internal error, unless quiet.
  support::app()->edit_manager = nullptr;
  // The missing manager is noticed before the file is looked at, so a readable file changes
  // nothing: the code is the same both times and only the box depends on the flag.
  for (uint64_t flags : {uint64_t{0}, uint64_t{0x80000}}) {
    frame_jig::box_texts().clear();
    EXPECT_EQ(open(write("a.txt", "a"), 6145, flags), ERROR_CONDITION);
    EXPECT_EQ(frame_jig::box_texts().size(), flags ? 0u : 1u);
  }
  EXPECT_EQ(text_view_control::mdi_new_window(6145, 0, nullptr), ERROR_CONDITION);
  support::app()->edit_manager = &manager;
}

// Run as a child (the environment names the folder): opens a journalled
// document, types a line into it, says it is ready and waits to be killed.
TEST(TextViewRecoveryChild, EditAndWait) {
  const char* where = std::getenv("TV_RECOVERY_CHILD");
  // In an ordinary run the variable is not set and the test skips; without this the endless loop
  // below would hang the whole run.
  if (where == nullptr) GTEST_SKIP() << "runs only as the recovery test's child";
  const std::string folder = where;
  static mapped_data document;  // never destroyed: the process is killed
  md_map_control_s request{};
  std::snprintf(request.file_name, sizeof request.file_name, "%s/source.txt", folder.c_str());
  request.map_flags = MD_MAP_JOURNAL | MD_MAP_UNDO;
  request.file_type = 6145;
  ASSERT_EQ(document.map_file(&request), 0);
  document.file_type = 6145;
  // One journalled transaction: a line typed in before the second.
  md_change_s change{};
  ASSERT_GE(document.transaction_open(nullptr, &change), 0);
  // The region is empty, so the text is inserted and replaces nothing; its own line end pushes
  // "last" one line down.
  md_segment_s segment{};
  segment.region = {0, 1, 0, 1};
  char typed[] = "typed before the crash\n";
  segment.text = typed;
  ASSERT_GE(document.write_segment(&segment), 0);
  // Closed before the ready file appears, so the parent does not kill the process halfway through
  // the edit.
  document.transaction_close();
  std::ofstream(folder + "/ready") << "1";
  for (;;) platform::sleep_milliseconds(1000);
}

TEST_F(TextViewOpen, AJournalOfAKilledProcessIsRecoveredIntoAWindow) {
  const std::string source = write("source.txt", "first\nlast\n");
  // Set before the start so that the child inherits it, and removed right after, so this process
  // itself would still skip the child test.
  setenv("TV_RECOVERY_CHILD", folder.c_str(), 1);
  uint32_t child = 0;
  // The address of a function in this program leads to the program's own file, which is then
  // started with a filter that picks the child test alone.
  const std::string self = platform::module_file_name(reinterpret_cast<const void*>(&record_status));
  ASSERT_TRUE(platform::start_process(self.c_str(), {self, "--gtest_filter=TextViewRecoveryChild.EditAndWait"},
                                      INVALID_HANDLE_VALUE, &child));
  unsetenv("TV_RECOVERY_CHILD");
  // Waits up to 3000 times 10 ms, about 30 seconds. A child that fails earlier does not write the
  // file, and the assertion after the loop ends the test.
  for (int i = 0; i < 3000 && !fs::exists(folder / "ready"); ++i) platform::sleep_milliseconds(10);
  ASSERT_TRUE(fs::exists(folder / "ready"));
  ASSERT_TRUE(platform::end_process(child));
  int code = 0;
  // Waits for the child's end, so it no longer runs when the recovery list is read.
  platform::wait_process(child, true, &code);

  std::vector<md_recovery_record_s> list;
  ASSERT_GE(mapped_data::recover_get_list(&list), 1);
  const md_recovery_record_s* found = nullptr;
  // The list may hold journals of other documents too, so the record is matched by the path of the
  // source file.
  for (const auto& record : list)
    if (source == record.document_name) found = &record;
  ASSERT_NE(found, nullptr);
  const std::string journal = found->journal_name, side = found->side_file_name;
  const int index = text_view_control::mdi_recover_file(journal.c_str());
  ASSERT_GE(index, 0);
  text_view* view = view_of(index);
  ASSERT_NE(view, nullptr);
  mapped_data* document = view->document;
  ASSERT_EQ(document->line_count, 4);  // first, typed, last and the empty end
  const char* text = nullptr;
  int length = 0;
  // Lines count from zero, so 1 is the typed line. Its length comes separately and leaves out the
  // line end.
  ASSERT_GE(document->read_line_in_place(1, &text, &length), 0);
  EXPECT_EQ(std::string(text, static_cast<size_t>(length)), "typed before the crash");
  EXPECT_EQ(frame_jig::read_file(source), "first\nlast\n") << "the file stays as it was";
  // A journal that is not there: no entry is left.
  const int before = entries_in_use();
  EXPECT_LT(text_view_control::mdi_recover_file((folder / "none.frj").c_str()), 0);
  EXPECT_EQ(entries_in_use(), before);
  // TearDown removes only the test's folder, so both recovery files are deleted by the names the
  // record gave.
  fs::remove(journal);
  fs::remove(side);
}

}  // namespace
