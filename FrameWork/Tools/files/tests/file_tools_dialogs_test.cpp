// file_tools: the dialogs (Split File, Assemble Files, Delete Split Segment
// Files, Insert Split Marker, Split Segment Markers), offscreen, driven by
// steps posted from a timer, each run guarded by a watchdog.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Tools/files/file_tools.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace fs = std::filesystem;

namespace {

// ---- The driver: steps run one per tick while the dialog is open ----

struct dialogs_driver_s {
  // The title the tick and the watchdog look the dialog up by, so it has to match the open
  // window's caption exactly.
  std::string caption;
  std::vector<std::function<void(HWND)>> steps;
  // Index of the next step to run. It equals steps.size() once all have run, which dialogs_drive
  // checks at the end.
  size_t next = 0;
  bool watchdog_fired = false;
};
// Timer procedures are plain functions with no argument for a test's own data, so the state sits
// in one static object. One command can be driven at a time.
dialogs_driver_s& dialogs_driver() {
  static dialogs_driver_s driver;
  return driver;
}
// Runs at most one step per tick. Ticks that come before the dialog has opened, or after the last
// step, do nothing, so a test need not know how long opening takes.
void dialogs_step(HWND, UINT, win::UINT_PTR, DWORD) {
  dialogs_driver_s& d = dialogs_driver();
  HWND window = win::FindWindowA(nullptr, d.caption.c_str());
  if (window == nullptr || d.next >= d.steps.size()) return;
  // The index moves on before the step is called, so a tick that arrives while a step is still
  // running takes the following step instead of repeating this one.
  d.steps[d.next++](window);
}
// Ends a dialog whose steps left it open. The timer is killed first so this runs once per drive,
// and the posted IDCANCEL lets the command return so that the test fails instead of hanging.
void dialogs_watchdog(HWND, UINT, win::UINT_PTR timer, DWORD) {
  win::KillTimer(nullptr, timer);
  dialogs_driver().watchdog_fired = true;
  if (HWND open = win::FindWindowA(nullptr, dialogs_driver().caption.c_str()))
    win::PostMessageA(open, win::WM_COMMAND, win::IDCANCEL, 0);
}

// Runs a command while the steps drive its dialog.
int dialogs_drive(const char* caption, std::vector<std::function<void(HWND)>> steps, const std::function<int()>& command) {
  // The command blocks in its dialog, and the two timers work from inside that dialog's message
  // loop. They belong to no window, so they can be set before the dialog exists. A command that
  // returns without a dialog leaves the steps unrun and fails the count check below.
  dialogs_driver_s& d = dialogs_driver();
  // Clears the index and the watchdog flag of the drive before, as the driver object outlives each
  // test.
  d = dialogs_driver_s{};
  d.caption = caption;
  d.steps = std::move(steps);
  const win::UINT_PTR stepper = win::SetTimer(nullptr, 0, 20, dialogs_step);
  const win::UINT_PTR dog = win::SetTimer(nullptr, 0, 8000, dialogs_watchdog);
  const int result = command();
  win::KillTimer(nullptr, stepper);
  win::KillTimer(nullptr, dog);
  EXPECT_FALSE(d.watchdog_fired) << caption;
  // A dialog that closed early, or did not open, leaves next short of the number of steps even
  // when the result is the expected one.
  EXPECT_EQ(d.next, d.steps.size()) << caption;
  return result;
}

std::string dialogs_text(HWND window, int id) {
  char text[512] = "";
  win::GetDlgItemTextA(window, id, text, sizeof text);
  return text;
}
// Reads a list box row by row. An error count of -1 gives an empty list, as the loop does not
// start. LB_GETTEXT is told no buffer size, so a row has to fit into 511 characters and the
// terminator.
std::vector<std::string> dialogs_list(HWND window, int id) {
  std::vector<std::string> rows;
  const int count = static_cast<int>(win::SendDlgItemMessageA(window, id, win::LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[512] = "";
    win::SendDlgItemMessageA(window, id, win::LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    rows.push_back(text);
  }
  return rows;
}
// Posts a control's notification as the control itself would send it: code in the high word, id in
// the low word, so code 1 of control 201 is 65536 + 201 = 65737. It is posted, so the step returns
// before the dialog handles it, and the tests look at the effect in a later step.
void dialogs_command(HWND window, int id, int code) {
  win::PostMessageA(window, win::WM_COMMAND, static_cast<WPARAM>((code << 16) | id),
                    reinterpret_cast<LPARAM>(win::GetDlgItem(window, id)));
}
// CB_SETCURSEL changes the selection without telling the parent, so the selection notice is posted
// by hand. Without it the dialog would not react to the new choice.
void dialogs_choose(HWND window, int id, int index) {
  win::SendDlgItemMessageA(window, id, win::CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  dialogs_command(window, id, win::CBN_SELCHANGE);
}
// Posted rather than sent, so the step has returned to the message loop before the dialog acts on
// the button and perhaps closes.
void dialogs_ok(HWND window) { win::PostMessageA(window, win::WM_COMMAND, win::IDOK, 0); }
void dialogs_cancel(HWND window) { win::PostMessageA(window, win::WM_COMMAND, win::IDCANCEL, 0); }

// ---- The view: what the marker dialog asks of the text edit window ----

std::vector<std::vector<int>>& dialogs_view_calls() {
  static std::vector<std::vector<int>> calls;
  return calls;
}
// Stands in for the edit window. The integers behind lparam are copied at once, since they belong
// to the sender. The 0x20000000 returned for 2436 is the value the browsing test expects back as
// wparam of the 2482 that follows.
LRESULT dialogs_view_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == 2436) {
    const int* at = reinterpret_cast<const int*>(lparam);
    dialogs_view_calls().push_back({2436, static_cast<int>(wparam), at[0], at[1]});
    return 0x20000000;
  }
  if (message == 2482) {
    const int* area = reinterpret_cast<const int*>(lparam);
    dialogs_view_calls().push_back({2482, static_cast<int>(wparam), area[0], area[1], area[2], area[3]});
    return 0;
  }
  return win::DefWindowProcA(window, message, wparam, lparam);
}

std::vector<std::string>& dialogs_boxes() {
  static std::vector<std::string> shown;
  return shown;
}
// Replaces the message box: keeps the text, sets both remember fields to 0 and answers OK, so a
// command that reports something goes on without a second window for the driver to handle.
int dialogs_record_box(mb::mb_control_s* box) {
  dialogs_boxes().push_back(box->text);
  box->remember = 0;
  box->remember_choice = 0;
  return mb::IDOK;
}

// Gives each test its own folder, Trash, recorded boxes and recorded view calls, and puts the
// process-wide settings back afterwards.
class FileToolsDialogs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The last argument 0 keeps a platform already chosen in the environment, so the tests can
    // still be watched on a screen.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    win::WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = dialogs_view_procedure;
    wc.lpszClassName = "file_tools_recording_view";
    win::RegisterClassExA(&wc);
  }
  void SetUp() override {
    platform::ui_set_quiet(true);
    dialogs_boxes().clear();
    dialogs_view_calls().clear();
    mb::set_dialog_runner(dialogs_record_box);
    // The process id and the test's name keep runs side by side out of each other's folders. What
    // an earlier run left under the same name is removed first.
    base = fs::temp_directory_path() / ("file_tools_dialogs_" + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(base);
    fs::create_directories(base / "share");
    const char* data = getenv("XDG_DATA_HOME");
    // Copied because the pointer from getenv may not survive the setenv below. Unset and empty are
    // both kept as an empty string, and TearDown unsets the variable for both.
    kept_data = data ? data : "";
    // Recycled files go to the Trash below this folder, so the tests can look for them there and
    // the user's own Trash stays untouched.
    setenv("XDG_DATA_HOME", (base / "share").c_str(), 1);
    // The dialog's last choices live as long as the process. Without the reset, a test's first
    // view of the dialog would depend on which tests ran before it.
    file_tools::remembered_mode() = 0;
    file_tools::remembered_count() = 0;
    file_tools::remembered_overwrite() = 0;
  }
  void TearDown() override {
    mb::set_dialog_runner(nullptr);
    // The exchange was set up from the document's pointer, so it goes first, then the document,
    // and last the view that was registered with the document.
    exchange.reset();
    document.reset();
    if (view) win::DestroyWindow(view);
    if (kept_data.empty()) unsetenv("XDG_DATA_HOME");
    else setenv("XDG_DATA_HOME", kept_data.c_str(), 1);
    platform::ui_set_quiet(false);
    fs::remove_all(base);
  }
  // Binary mode keeps "\r\n" as written. The stream is a temporary, so the file is closed and
  // complete before the path is returned.
  std::string write(const std::string& name, const std::string& text) {
    const std::string path = (base / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // Maps a file and builds an exchange over it. The old exchange is dropped before its document is
  // replaced. Undo is asked for because the marker test takes its edit back. A file_type of 0
  // keeps the type found by mapping.
  void open(const std::string& path, uint32_t file_type = 0) {
    exchange.reset();
    document = std::make_unique<mapped_data>();
    ASSERT_EQ(document->map_file(path.c_str(), MD_MAP_SILENT | MD_MAP_UNDO), 0);
    if (file_type) document->file_type = file_type;
    exchange = std::make_unique<edit_data_exchange>();
    ASSERT_GE(exchange->setup_from_mapped_data(document.get()), 0);
  }
  std::string text() {
    std::string all;
    EXPECT_EQ(split_read_area(document.get(), 0, 0, 0, document->get_total_lines(), &all), 0);
    return all;
  }
  // Names of the segment files in the folder, told by the number in the name. Sorted because
  // directory order is unspecified, and without folders, so "share" does not count.
  std::vector<std::string> segments() {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(base))
      if (item.is_regular_file() && split_segment_number(item.path().filename().string()) > 0)
        names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::string numbered(int count) {
    std::string all;
    for (int i = 0; i < count; ++i) all += "line " + std::to_string(i) + "\r\n";
    return all;
  }

  fs::path base;
  std::string kept_data;
  std::unique_ptr<mapped_data> document;
  // Declared after the document it points into, so it would be destroyed first even without
  // TearDown.
  std::unique_ptr<edit_data_exchange> exchange;
  // Stays null unless a test creates a recording view; TearDown destroys it only when it is set.
  HWND view = nullptr;
};

// Each row drives one split through the dialog. With 250 lines, 100 gives 0-99, 100-199 and
// 200-249, so three files; 10001 is refused with the dialog still open, and 200 then gives two.
TEST_F(FileToolsDialogs, SplitFileDialogChoosesModeAndCount) {
  struct row_s {
    const char* name;
    int mode;                 // chosen in the combo
    std::vector<std::string> counts;  // typed before each OK
    std::vector<std::string> boxes;   // messages of refused OKs
    int result, segments;
  } rows[] = {
      {"lines by 100", SPLIT_MODE_LINES, {"100"}, {"3 segments were written"}, 0, 3},
      {"10,001 is refused, then 200", SPLIT_MODE_LINES, {"10001", "200"}, {"Increment", "2 segments were written"}, 0,
       2},
      {"0 is refused, then cancel", SPLIT_MODE_LINES, {"0"}, {"Increment"}, ERROR_CANCEL, 0},
      {"sections of a text file", SPLIT_MODE_SECTIONS, {""}, {"The section split option only works for HTML files."},
       ERROR_CANCEL, 0},
  };
  for (const row_s& row : rows) {
    SCOPED_TRACE(row.name);
    // Segments of the row before would be counted with this row's, and would be old files to the
    // next split.
    for (const std::string& name : segments()) fs::remove(base / name);
    // Each row starts from the process's first options.
    file_tools::remembered_mode() = file_tools::remembered_count() = file_tools::remembered_overwrite() = 0;
    open(write("Report.txt", numbered(250)));
    dialogs_boxes().clear();
    std::vector<std::string> modes, units;
    std::vector<std::function<void(HWND)>> steps;
    // The controls are read before the mode is changed, as this step is the one chance to see how
    // the dialog opens. The combo index is the mode value itself.
    steps.push_back([&](HWND w) {
      for (int i = 0; i < 4; ++i) {
        char text[128] = "";
        win::SendDlgItemMessageA(w, 201, win::CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        modes.push_back(text);
      }
      units.push_back(dialogs_text(w, 204) + "/" + dialogs_text(w, 203));
      dialogs_choose(w, 201, row.mode);
    });
    // The choice was only posted by the step before, so the changed unit and count can first be
    // read here.
    steps.push_back([&](HWND w) { units.push_back(dialogs_text(w, 204) + "/" + dialogs_text(w, 203)); });
    for (const std::string& count : row.counts) {
      // The count is copied into the step, which runs after this loop has ended. The sections mode
      // leaves the field alone and just presses OK.
      steps.push_back([&row, count](HWND w) {
        if (row.mode == SPLIT_MODE_LINES) win::SetDlgItemTextA(w, 203, count.c_str());
        dialogs_ok(w);
      });
    }
    // A refused OK leaves the dialog open, so rows that end in a cancel need one step more to
    // close it.
    if (row.result != 0) steps.push_back(dialogs_cancel);
    file_tools tools;
    // Mode -1 and count 0 leave both choices to the dialog.
    const int result = dialogs_drive("Split File", steps, [&] { return tools.split_file(exchange.get(), -1, 0, 0); });
    EXPECT_EQ(result, row.result);
    EXPECT_EQ(modes, (std::vector<std::string>{"Split by Pages", "Split by Markers", "Split by Number of Lines",
                                               "Split by Sections (Financial)"}));
    // Opened on pages with the count 1; lines resets it to 100.
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0], "pages/1");
    // Sections need no count, so the unit and the number are both blank and join to "/".
    EXPECT_EQ(units[1], row.mode == SPLIT_MODE_LINES ? "lines/100" : "/");
    ASSERT_EQ(dialogs_boxes().size(), row.boxes.size());
    for (size_t i = 0; i < row.boxes.size(); ++i)
      EXPECT_NE(dialogs_boxes()[i].find(row.boxes[i]), std::string::npos) << dialogs_boxes()[i];
    EXPECT_EQ(static_cast<int>(segments().size()), row.segments);
    if (row.result == 0) {
      EXPECT_EQ(file_tools::remembered_mode(), SPLIT_MODE_LINES);
    }
  }
}

// First cancels over a sequence with a gap, then assembles the whole one. The control 203 stands
// for saving the master and 204 for deleting the segments, which the dialog allows only together
// with a save.
TEST_F(FileToolsDialogs, AssemblyDialogListsSegmentsAndTiesDeleteToSave) {
  const std::string source = numbered(250);
  const std::string master = write("Notes.txt", source);
  open(master);
  {
    file_tools tools;
    ASSERT_EQ(tools.split_file(exchange.get(), SPLIT_MODE_LINES, 100, 0), 0);
  }
  // Drops the report of the split just made, so the single box counted further down is the one
  // about the gap.
  dialogs_boxes().clear();
  // A missing middle segment: the list shows the gap and the message says so.
  const std::string third = (base / "Notes [split 0003].txt").string();
  // Leaves the numbers 1, 2 and 4, so the third row has the status Gap while the two before it
  // stay OK.
  fs::rename(third, (base / "Notes [split 0004].txt"));
  open(master);
  std::vector<std::string> rows;
  // Both start with values the checks below reject, so a step that did not run cannot pass for a
  // good result.
  bool delete_enabled_after_clear = true;
  int delete_checked_after_clear = -1;
  {
    file_tools tools;
    const int result = dialogs_drive(
        "Assemble Files",
        {[&](HWND w) {
           rows = dialogs_list(w, 202);
           // Setting a check mark by message does not notify the dialog, so the click on 203 is
           // posted as well. Both boxes are on before the next step clears 203, which shows that
           // 204 is cleared and not merely left off.
           win::SendDlgItemMessageA(w, 203, win::BM_SETCHECK, 1, 0);
           win::SendDlgItemMessageA(w, 204, win::BM_SETCHECK, 1, 0);
           dialogs_command(w, 203, win::BN_CLICKED);
         },
         [&](HWND w) {
           win::SendDlgItemMessageA(w, 203, win::BM_SETCHECK, 0, 0);
           dialogs_command(w, 203, win::BN_CLICKED);
         },
         [&](HWND w) {
           delete_enabled_after_clear = win::IsWindowEnabled(win::GetDlgItem(w, 204)) != 0;
           delete_checked_after_clear = static_cast<int>(win::SendDlgItemMessageA(w, 204, win::BM_GETCHECK, 0, 0));
           dialogs_cancel(w);
         }},
        [&] { return tools.assemble_files(exchange.get(), ""); });
    EXPECT_EQ(result, ERROR_CANCEL);
  }
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].rfind("OK\t", 0), 0u) << rows[0];
  EXPECT_EQ(rows[2].rfind("Gap\t", 0), 0u) << rows[2];
  EXPECT_NE(rows[2].find("\tNotes [split 0004].txt"), std::string::npos) << rows[2];
  EXPECT_FALSE(delete_enabled_after_clear);
  EXPECT_EQ(delete_checked_after_clear, 0);
  ASSERT_EQ(dialogs_boxes().size(), 1u);
  EXPECT_NE(dialogs_boxes()[0].find("Files are Missing/Out of Sequence"), std::string::npos) << dialogs_boxes()[0];
  EXPECT_EQ(text(), source);
  // Save and delete chosen: the master is refilled, saved, the segments go.
  fs::rename((base / "Notes [split 0004].txt"), third);
  open(master);
  file_tools tools;
  const int result = dialogs_drive("Assemble Files",
                                   {[&](HWND w) {
                                     // Saving is ticked in this step and deleting in the next, so
                                     // the dialog has handled the click on 203 before 204, which
                                     // depends on it, is set.
                                     win::SendDlgItemMessageA(w, 203, win::BM_SETCHECK, 1, 0);
                                     dialogs_command(w, 203, win::BN_CLICKED);
                                   },
                                    [&](HWND w) {
                                      win::SendDlgItemMessageA(w, 204, win::BM_SETCHECK, 1, 0);
                                      dialogs_ok(w);
                                    }},
                                   [&] { return tools.assemble_files(exchange.get(), ""); });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(segments().empty());
  // The segments are moved to the Trash in the test's own data folder, not erased.
  EXPECT_TRUE(fs::exists(base / "share" / "Trash" / "files" / "Notes [split 0002].txt"));
}

TEST_F(FileToolsDialogs, DeleteDialogShowsTheSegments) {
  const std::string master = write("Report.txt", "x");
  write("Report [split 0001].txt", "a");
  write("Report [split 0002].txt", "b");
  open(master);
  // Cancel comes first because it has to leave both files for the second round, where OK removes
  // them.
  for (const bool accept : {false, true}) {
    std::vector<std::string> rows;
    file_tools tools;
    const int result = dialogs_drive("Delete Split Segment Files",
                                     {[&](HWND w) {
                                       rows = dialogs_list(w, 201);
                                       accept ? dialogs_ok(w) : dialogs_cancel(w);
                                     }},
                                     [&] { return tools.split_delete_files(exchange.get()); });
    EXPECT_EQ(result, accept ? 0 : ERROR_CANCEL);
    EXPECT_EQ(rows, (std::vector<std::string>{"OK\tReport [split 0001].txt", "OK\tReport [split 0002].txt"}));
    EXPECT_EQ(segments().size(), accept ? 0u : 2u);
  }
}

TEST_F(FileToolsDialogs, InsertMarkerDialogTakesTheName) {
  open(write("Doc.htm", "<HTML>\r\n<BODY>\r\n<P>one</P>\r\n<P>two</P>\r\n</BODY></HTML>"), 6401);
  // Both are counted from 0, so this is inside "<P>two</P>", the fourth line. The marker is
  // expected on a line of its own in front of it.
  exchange->caret_column = 4;
  exchange->caret_line = 3;
  file_tools tools;
  const int result = dialogs_drive("Insert Split Marker",
                                   {[](HWND w) {
                                     win::SetDlgItemTextA(w, 201, "Notes");
                                     dialogs_ok(w);
                                   }},
                                   [&] { return tools.split_marker_insert(exchange.get(), ""); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(text(),
            "<HTML>\r\n<BODY>\r\n<P>one</P>\r\n<!-- Field: Split-Segment; Name: Notes -->\r\n<P>two</P>\r\n</BODY></HTML>");
}

TEST_F(FileToolsDialogs, MarkerDialogBrowsesRenamesAndDeletes) {
  std::string source;
  for (int i = 0; i < 80; ++i) {
    if (i == 9) source += split_marker_field("Intro") + "\r\n";
    else if (i == 39) source += split_marker_field("Notes") + "\r\n";
    else if (i == 69) source += split_marker_field("") + "\r\n";
    else source += "line " + std::to_string(i) + "\r\n";
  }
  open(write("Marked.txt", source));
  // A message-only window is enough, as the view is just there to receive the dialog's messages
  // and draws nothing.
  view = win::CreateWindowExA(0, "file_tools_recording_view", "", 0, 0, 0, 100, 100, win::HWND_MESSAGE, nullptr,
                              nullptr, nullptr);
  ASSERT_GE(document->register_window(view), 0);
  exchange->window = view;
  exchange->caret_line = 54;
  std::vector<std::string> seen;
  file_tools tools;
  const int result = dialogs_drive(
      "Split Segment Markers",
      {[&](HWND w) {
         seen.push_back(dialogs_text(w, 202) + "|" + dialogs_text(w, 201));
         // 205 and 206 work; 207 and 208 too (not the last).
         for (int id : {205, 206, 207, 208}) seen.push_back(win::IsWindowEnabled(win::GetDlgItem(w, id)) ? "on" : "off");
         // A new name typed, then on to the next marker.
         win::SetDlgItemTextA(w, 201, "Notes - renamed");
         // The text was set from outside, so the edit notice is posted by hand. It is queued ahead
         // of the click on 207, so the new name is taken for marker 2 before the dialog moves to
         // marker 3.
         dialogs_command(w, 201, win::CBN_EDITCHANGE);
         dialogs_command(w, 207, win::BN_CLICKED);
       },
       [&](HWND w) {
         seen.push_back(dialogs_text(w, 202) + "|" + dialogs_text(w, 201));
         seen.push_back(win::IsWindowEnabled(win::GetDlgItem(w, 207)) ? "on" : "off");
         dialogs_command(w, 203, win::BN_CLICKED);
       },
       [&](HWND w) {
         seen.push_back(dialogs_text(w, 202) + "|" + dialogs_text(w, 203));
         // Goes back to the renamed marker, whose text must now say Altered. The deleted one keeps
         // its mark meanwhile.
         dialogs_command(w, 206, win::BN_CLICKED);
       },
       [&](HWND w) {
         seen.push_back(dialogs_text(w, 202));
         dialogs_ok(w);
       }},
      [&] { return tools.split_marker_properties(exchange.get()); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"2 of 3 (line 40)|Notes", "on", "on", "on", "on",
                                            "3 of 3 (line 70)|(Untitled line 70)", "off",
                                            "3 of 3 (line 70) - Deleted|&Undelete", "2 of 3 (line 40) - Altered"}));
  // The view was asked to show the markers: caret and mark of line 40 first.
  ASSERT_GE(dialogs_view_calls().size(), 2u);
  EXPECT_EQ(dialogs_view_calls()[0], (std::vector<int>{2436, 2, 0, 39}));
  EXPECT_EQ(dialogs_view_calls()[1],
            (std::vector<int>{2482, 0x20000000, 39, 0, 39, static_cast<int>(split_marker_field("Notes").size())}));
  // One transaction: the renamed marker and the deleted one's line.
  std::string expected;
  for (int i = 0; i < 80; ++i) {
    if (i == 9) expected += split_marker_field("Intro") + "\r\n";
    else if (i == 39) expected += split_marker_field("Notes - renamed") + "\r\n";
    else if (i == 69) continue;
    else expected += "line " + std::to_string(i) + "\r\n";
  }
  EXPECT_EQ(text(), expected);
  // One undo step brings back both the old name and the removed line, so the two changes were
  // stored as a single transaction.
  ASSERT_GE(document->undo(1, nullptr), 0);
  EXPECT_EQ(text(), source);
  // Without markers: 7151 and no dialog.
  open(write("Plain.txt", "no markers"));
  file_tools none;
  EXPECT_EQ(none.split_marker_properties(exchange.get()), ERROR_CANCEL);
  EXPECT_EQ(none.message_id, file_tools_messages::MARKERS_NONE);
}

// The click on 204 marks both markers, and the dialog stays open showing the first as deleted. On
// OK both marker lines go with their line ends, so "a", "b" and "c" are left.
TEST_F(FileToolsDialogs, MarkerDialogDeleteAllRemovesEveryMarkerLine) {
  const std::string source = "a\r\n" + split_marker_field("One") + "\r\nb\r\n" + split_marker_field("") + "\r\nc";
  open(write("Marked.txt", source));
  std::string shown;
  file_tools tools;
  const int result = dialogs_drive("Split Segment Markers",
                                   {[](HWND w) { dialogs_command(w, 204, win::BN_CLICKED); },
                                    [&](HWND w) {
                                      shown = dialogs_text(w, 202) + "|" + dialogs_text(w, 203);
                                      dialogs_ok(w);
                                    }},
                                   [&] { return tools.split_marker_properties(exchange.get()); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(shown, "1 of 2 (line 2) - Deleted|&Undelete");
  EXPECT_EQ(text(), "a\r\nb\r\nc");
}

}  // namespace
