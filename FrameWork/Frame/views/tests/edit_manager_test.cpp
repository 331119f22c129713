// The edit manager on layer windows with a stand-in container: slot reuse,
// untitled numbers, look-ups by window, name, alias and title, show_view,
// captions, omnibus messages, counts, file status (the sharing case through
// the platform's share locks), edit_access and edit_object.
#include "FrameWork/Frame/views/edit_manager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/file_handle.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/posted_messages.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// What the windows of the test received: (window, message, lParam).
struct received_s {
  HWND window;
  UINT message;
  // Holds the wParam for message 0x0222 (WM_MDIACTIVATE), because that is where the window to
  // activate travels.
  LPARAM lparam;
  // Lets a test compare a whole vector at once, so window, message, lParam and the order of
  // arrival must all match.
  bool operator==(const received_s&) const = default;
};
// One list for all windows of the fixture, so the order of messages between different windows can
// be checked. A posted message appears only once it is dispatched.
std::vector<received_s> received;
// The reply to WM_GET_WINDOW_TYPE for each window. The look-up uses operator[], so a window
// without an entry answers 0.
std::map<HWND, int> window_types;

// Procedure of the windows the fixture makes. WM_CLOSE is answered with 77 and never reaches the
// default procedure, so a "closed" window stays alive, and a test can recognise the container's
// reply when the manager passes it on.
LRESULT recording_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // Only messages from WM_USER up and three system messages are kept; 0x0080 is WM_SETICON.
  // Creation and text messages would otherwise turn up in the lists that tests compare exactly.
  if (message >= WM_USER || message == WM_CLOSE || message == 0x0080 || message == 0x0222)
    received.push_back({hwnd, message, message == 0x0222 ? static_cast<LPARAM>(wparam) : lparam});
  if (message == WM_GET_WINDOW_TYPE) return window_types[hwnd];
  if (message == WM_CLOSE) return 77;
  // The default procedure keeps the window text, which the title look-ups and the caption test
  // read back.
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

// The stand-in containers: each container window's views.
std::map<HWND, std::vector<HWND>> containers;
std::vector<std::string> captions_given;
int tab_updates = 0;

// Fills the caller's array from slot 0 and leaves the slots past the container's last view
// untouched. The array must have room for all the views. A window missing from the map gives
// ERROR_CONDITION, which is how a test plays a window that is no container.
int stand_in_views(HWND container, HWND* views) {
  auto found = containers.find(container);
  if (found == containers.end()) return ERROR_CONDITION;
  for (size_t i = 0; i < found->second.size(); i++) views[i] = found->second[i];
  return 0;
}
// Keeps the text instead of showing it, so a test can tell a caption that went through this
// function from one set straight on the window.
int stand_in_caption(HWND container, const char* text) {
  if (!containers.count(container)) return ERROR_CONDITION;
  captions_given.push_back(text);
  return 0;
}
void stand_in_tab_strip() { tab_updates++; }

std::string window_text(HWND window) {
  // Zeroed first, so a window without text reads as an empty string. Longer titles are cut to 511
  // characters.
  char text[512] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

class EditManagerTest : public ::testing::Test {
 protected:
  // The window class is registered once for the suite, before the first SetUp creates a window of
  // it.
  static void SetUpTestSuite() {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = recording_proc;
    wc.lpszClassName = "edit_manager_test_window";
    RegisterClassExA(&wc);
  }
  void SetUp() override {
    // The whole record is copied before the lines below overwrite its frame, manager and client
    // window; TearDown writes the copy back.
    saved = *support::app();
    platform::ui_set_quiet(true);
    // A document keeps only the c_str() of a string in this vector. If the vector grew it would
    // move its strings, and the pointers to short ones would dangle, so one test may name at most
    // 64 documents.
    names.reserve(64);  // documents point at their names
    ASSERT_EQ(manager.init(), 0);
    frame = frame_window_s{};
    // The manager sees the fixture's own record, so a test changes the frame's flags simply by
    // writing to frame.flags.
    manager.frame_record = &frame;
    support::app()->frame = &frame;
    support::app()->edit_manager = &manager;
    support::app()->hwMDIClient = make_window("client");
    // The call hands back the functions installed before, which TearDown needs to restore them.
    saved_seam = edit_manager::set_container_seam({stand_in_views, stand_in_caption, stand_in_tab_strip});
    received.clear();
    containers.clear();
    captions_given.clear();
    window_types.clear();
    tab_updates = 0;
  }
  void TearDown() override {
    // The windows are still there at this point because recording_proc never lets WM_CLOSE destroy
    // one.
    for (HWND window : windows) DestroyWindow(window);
    // A message posted but not dispatched by this test must not reach the next one.
    win_testing::drop_posted_messages();
    // The containers' own seam, once they are installed, serves the tests
    // after this one.
    edit_manager::set_container_seam(saved_seam);
    platform::ui_set_quiet(false);
    *support::app() = saved;
  }
  HWND make_window(const char* text) {
    // HWND_MESSAGE makes a message-only window: it is never shown and gets no broadcasts that
    // could disturb the recorded list. The fixture owns the handle through the windows vector.
    HWND window = CreateWindowExA(0, "edit_manager_test_window", text, 0, 0, 0, 50, 50, HWND_MESSAGE, nullptr, nullptr,
                                  nullptr);
    windows.push_back(window);
    return window;
  }
  // An entry with a container and views titled as given.
  int open_entry(const char* file_name, std::vector<const char*> view_titles = {"main"}) {
    int index = -1;
    EXPECT_EQ(manager.new_entry(&index), 0);
    em_entry_s* entry = manager.get_entry(index, 0);
    // With a null name the entry stays as new_entry made it, which the manager treats as untitled.
    if (file_name) {
      names.push_back(file_name);
      entry->data->current_name = names.back().c_str();
    }
    entry->container = make_window("container");
    // The list must exist before the sync below, which asks the container for its views. With no
    // titles given the container would not enter the map, and the sync would fail with
    // ERROR_CONDITION.
    for (const char* title : view_titles) containers[entry->container].push_back(make_window(title));
    // Brings the container's views into entry->views, which the tests read afterwards.
    EXPECT_EQ(manager.sync_mdi_container_data(index), 0);
    return index;
  }
  std::string temp_path(const char* name) { return ::testing::TempDir() + "/" + name; }

  dll_control_s saved;
  em_container_seam_s saved_seam{};
  edit_manager manager;
  frame_window_s frame;
  std::vector<HWND> windows;
  // Storage behind the documents' current_name pointers; it has to last as long as the entries use
  // them.
  std::vector<std::string> names;
};

TEST_F(EditManagerTest, SlotsAreReusedAndTheCountKeepsItsHighWaterMark) {
  for (int i = 0; i < 5; i++) EXPECT_EQ(open_entry(nullptr), i);
  // Deleting empties the slot but leaves the later entries where they are, so the indexes held by
  // others stay good.
  EXPECT_EQ(manager.delete_entry(3), 0);
  EXPECT_EQ(manager.get_entry(3, 0)->flags, 0u);
  EXPECT_EQ(manager.get_entry(3, 0)->container, nullptr);
  EXPECT_EQ(manager.delete_entry(3), ERROR_CONDITION);  // not in use
  int index = -1;
  EXPECT_EQ(manager.new_entry(&index), 0);
  // The freed slot 3 is taken before a new slot 5 would be opened.
  EXPECT_EQ(index, 3);
  EXPECT_EQ(manager.get_entry(3, 0)->flags, EM_IN_USE | EM_MADE_BY_MANAGER);
  // The total counts slots ever used: it stayed 5 while slot 3 was empty, and filling that slot
  // again does not raise it to 6.
  EXPECT_EQ(manager.get_total_entries(), 5);
  // Past the first allocation the table grows.
  for (int i = 5; i < 40; i++) EXPECT_EQ(manager.new_entry(&index), 0);
  EXPECT_EQ(index, 39);
  EXPECT_EQ(manager.get_total_entries(), 40);
  // Most of these entries came straight from new_entry and have no container, yet they count as
  // open.
  EXPECT_EQ(manager.get_open_entry_count(), 40);
}

// While an untitled document is open, each call gives the next higher number. The fourth call
// returns 4 with only two untitled documents open, so the number is not simply their count plus
// one. Once the last of them is gone it starts again at 1.
TEST_F(EditManagerTest, UntitledNumbersCountUpWhileUntitledDocumentsStayOpen) {
  EXPECT_EQ(manager.get_untitled_window_number(), 1);
  int first = open_entry(nullptr);
  EXPECT_EQ(manager.get_untitled_window_number(), 2);
  int second = open_entry(nullptr);
  EXPECT_EQ(manager.get_untitled_window_number(), 3);
  int titled = open_entry("/docs/a.htm");
  EXPECT_EQ(manager.get_untitled_window_number(), 4);
  manager.delete_entry(first);
  manager.delete_entry(second);
  // The argument is the index where the search begins; ERROR_SOFT means that nothing was found
  // from there on.
  EXPECT_EQ(manager.find_untitled_entry(0), ERROR_SOFT);
  EXPECT_EQ(manager.get_untitled_window_number(), 1);
  // The titled document is still open in slot 2, so it did not stop the numbering from starting
  // again.
  EXPECT_EQ(titled, 2);
  // An entry kept out of the open windows does not hold the numbering.
  int hidden = open_entry(nullptr);
  manager.get_entry(hidden, 0)->flags |= EM_NOT_COUNTED;
  EXPECT_EQ(manager.get_untitled_window_number(), 1);
  int counted = open_entry(nullptr);
  // The hidden entry is untitled too, but the search passes over it because of EM_NOT_COUNTED.
  EXPECT_EQ(manager.find_untitled_entry(0), counted);
  EXPECT_EQ(manager.find_untitled_entry(counted + 1), ERROR_SOFT);
  EXPECT_EQ(manager.get_untitled_window_number(), 2);
}

TEST_F(EditManagerTest, LookUpsByWindowNameAliasDocumentAndTitle) {
  // The first two titles differ only in case, so the table further down can show that view titles
  // are matched exactly.
  int a = open_entry("/docs/Report.htm", {"Source", "source", "Preview"});
  int b = open_entry("/docs/other.txt");
  em_entry_s* entry = manager.get_entry(a, 0);
  std::snprintf(entry->data->title, sizeof entry->data->title, "%s", "Annual Report");
  // Starts at a value no look-up should return, so the checks prove that the call writes it.
  int slot = 7;
  EXPECT_EQ(manager.find_entry(entry->container, &slot), a);
  // The container itself matched, not one of its views, hence -1 with a valid entry index.
  EXPECT_EQ(slot, -1);
  EXPECT_EQ(manager.find_entry(entry->views[2], &slot), a);
  EXPECT_EQ(slot, 2);
  EXPECT_EQ(manager.find_entry(make_window("stray"), &slot), ERROR_SOFT);
  // A failed search also resets the slot to -1.
  EXPECT_EQ(slot, -1);
  struct {
    const char* name;
    int index;
  } by_name[] = {{"/docs/Report.htm", a}, {"/docs/report.htm", ERROR_SOFT}, {"/docs/other.txt", b}, {"", ERROR_SOFT}};
  // File names are compared with case, and an empty name matches no entry, even though names are
  // optional.
  for (const auto& c : by_name) EXPECT_EQ(manager.find_entry(c.name), c.index) << c.name;
  // The alias is the document's title. Case does not matter here, but the whole title must match:
  // "Annual" alone finds nothing.
  EXPECT_EQ(manager.find_entry_by_alias("ANNUAL report"), a);
  EXPECT_EQ(manager.find_entry_by_alias("Annual"), ERROR_SOFT);
  // The cast selects the overload that searches by document.
  EXPECT_EQ(manager.find_entry(static_cast<const mapped_data*>(entry->data)), a);
  struct {
    const char* title;
    int slot;
  } by_title[] = {{"source", 1}, {"Source", 0}, {"SOURCE", ERROR_SOFT}, {"Preview", 2}, {"main", ERROR_SOFT}};
  // "main" is the title of the other document's view, so its failure shows that the search stays
  // within entry a.
  for (const auto& c : by_title) EXPECT_EQ(manager.find_view(a, c.title), c.slot) << c.title;
  // An index outside the table gives ERROR_EOD, unlike a title that is merely not found, which
  // gives ERROR_SOFT.
  EXPECT_EQ(manager.find_view(99, "Source"), ERROR_EOD);
  EXPECT_EQ(manager.get_container_handle(entry->views[1]), entry->container);
  EXPECT_EQ(manager.get_view_count(a), 3);
  EXPECT_EQ(manager.get_view_count(99), ERROR_EOD);
  EXPECT_EQ(manager.is_valid_view(a, 2), 1);
  // Slot 3 is in range but empty and slot 512 is past the last slot; both answer 0.
  EXPECT_EQ(manager.is_valid_view(a, 3), 0);
  EXPECT_EQ(manager.is_valid_view(a, 512), 0);
  EXPECT_EQ(manager.get_view_handle(a, 512), nullptr);
}

TEST_F(EditManagerTest, ShowViewActivatesTheContainerAndShowsTheSlot) {
  int a = open_entry("/docs/a.htm", {"one", "two"});
  em_entry_s* entry = manager.get_entry(a, 0);
  HWND client = support::app()->hwMDIClient;
  // Slot -1 asks for the container alone, so the client window gets one activation and no view is
  // sent anything.
  EXPECT_EQ(manager.show_view(a, -1, 1), 0);
  EXPECT_EQ(received, (std::vector<received_s>{{client, 0x0222, reinterpret_cast<LPARAM>(entry->container)}}));
  received.clear();
  EXPECT_EQ(manager.show_view(a, 1, 0), 0);
  ASSERT_EQ(received.size(), 2u);
  // The first message is the activation again. The second goes to the view itself, with its own
  // handle as lParam, and the last argument of 0 chooses the quiet form.
  EXPECT_EQ(received[1], (received_s{entry->views[1], WM_MDI_SHOW_VIEW_QUIET, reinterpret_cast<LPARAM>(entry->views[1])}));
  // The cast is needed because the unsigned constant does not fit an int; as a result code it is
  // negative.
  EXPECT_EQ(manager.show_view(a, 512, 1), static_cast<int>(0xC6000002u));
  EXPECT_EQ(manager.show_view(a, 5, 1), 0);  // an empty slot only activates
  entry->container = nullptr;
  // The entry exists but has no container to activate, a softer failure than the index without an
  // entry below.
  EXPECT_EQ(manager.show_view(a, 0, 1), ERROR_SOFT);
  EXPECT_EQ(manager.show_view(9, 0, 1), ERROR_CONDITION);
}

// Without a name the caption is built from the untitled number, a path is cut to its last part
// with either kind of slash, and a web address loses only its scheme. The read-only mark needs
// both the document's state and the frame's flag; the state alone changes nothing.
TEST_F(EditManagerTest, CaptionsFollowTheDocument) {
  struct {
    const char* name;
    uint64_t state;
    uint32_t frame_flags;
    const char* caption;
  } cases[] = {
      {nullptr, 0, 0, "Untitled: 4"},
      {"/docs/sub/report.htm", 0, 0, "report.htm"},
      {"/docs/sub/report.htm", MD_STATE_READ_ONLY, 0, "report.htm"},
      {"/docs/sub/report.htm", MD_STATE_READ_ONLY, FW_READ_ONLY_CAPTION, "report.htm (read only)"},
      {"C:\\Docs\\Old.TXT", 0, 0, "Old.TXT"},
      {"https://www.sec.gov/Archives/a.htm", 0, 0, "www.sec.gov/Archives/a.htm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    int index = open_entry(c.name);
    em_entry_s* entry = manager.get_entry(index, 0);
    // Set for every case, but only the document without a name shows it.
    entry->untitled = 4;
    entry->data->state = c.state;
    frame.flags = c.frame_flags;
    tab_updates = 0;
    EXPECT_EQ(manager.set_caption(index, nullptr), 0);
    EXPECT_EQ(window_text(entry->container), c.caption);
    // One caption change refreshes the tab strip exactly once.
    EXPECT_EQ(tab_updates, 1);
  }
  // A given text goes to the container's own caption.
  int index = open_entry("/docs/x.htm");
  EXPECT_EQ(manager.set_caption(index, "Given"), 0);
  EXPECT_EQ(captions_given, std::vector<std::string>{"Given"});
  // This window is not in the container map, so both the caption and the view list are refused.
  manager.get_entry(index, 0)->container = make_window("not a container");
  EXPECT_EQ(manager.set_caption(index, "Given"), ERROR_CONDITION);
  EXPECT_EQ(manager.sync_mdi_container_data(index), ERROR_CONDITION);
}

TEST_F(EditManagerTest, AUrlWithoutPathShowsTheDefaultExtension) {
  int index = open_entry("https://www.example.com/");
  em_entry_s* entry = manager.get_entry(index, 0);
  entry->data->file_type = 6401;
  const std::string caption = manager.build_caption(*entry);
  // rfind with position 0 tests for a prefix. The extension itself is left open here; only the
  // host, the opening text and the closing parenthesis are fixed.
  EXPECT_EQ(caption.rfind("www.example.com/(default.", 0), 0u) << caption;
  EXPECT_EQ(caption.back(), ')');
}

TEST_F(EditManagerTest, OmnibusMessagesReachEveryViewOfTheDocument) {
  int a = open_entry("/docs/a.htm", {"one", "two"});
  // A second document that must receive nothing; the exact comparisons below would show a message
  // sent to its view.
  open_entry("/docs/b.htm", {"other"});
  em_entry_s* entry = manager.get_entry(a, 0);
  const std::vector<received_s> both = {{entry->views[0], WM_USER + 5, 9}, {entry->views[1], WM_USER + 5, 9}};
  EXPECT_EQ(manager.send_omnibus_message(a, WM_USER + 5, 0, 9), 0);
  EXPECT_EQ(received, both);
  received.clear();
  // Any view's window stands for the whole document, and the view named also gets the message
  // itself.
  EXPECT_EQ(manager.send_omnibus_message(entry->views[1], WM_USER + 5, 0, 9), 0);
  EXPECT_EQ(received, both);
  received.clear();
  EXPECT_EQ(manager.send_omnibus_message(entry->data, WM_USER + 5, 0, 9), 0);
  EXPECT_EQ(received, both);
  received.clear();
  EXPECT_EQ(manager.post_omnibus_message(entry->container, WM_USER + 5, 0, 9), 0);
  // Posted messages wait in the queue, so nothing is recorded until the loop below dispatches
  // them.
  EXPECT_TRUE(received.empty());
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  EXPECT_EQ(received, both);
  EXPECT_EQ(manager.send_omnibus_message(make_window("stray"), WM_USER, 0, 0), ERROR_SOFT);
  // A valid document that was never entered in the table, so the search by document fails softly.
  mapped_data loose;
  EXPECT_EQ(manager.post_omnibus_message(&loose, WM_USER, 0, 0), ERROR_SOFT);
  EXPECT_EQ(manager.send_omnibus_message(7, WM_USER, 0, 0), ERROR_CONDITION);
  received.clear();
  EXPECT_EQ(manager.set_edx(a), 0);
  ASSERT_EQ(received.size(), 2u);
  // Each view is handed the pointer of the document that the entry holds, not a copy.
  EXPECT_EQ(received[0], (received_s{entry->views[0], WM_VIEW_SET_DOCUMENT, reinterpret_cast<LPARAM>(entry->data)}));
}

TEST_F(EditManagerTest, CountsClosingAndTheOpenWindowTest) {
  int a = open_entry("/docs/a.htm");
  int b = open_entry("/docs/b.htm");
  // The type is asked of the container window; recording_proc answers from this map.
  window_types[manager.get_entry(a, 0)->container] = 7;
  window_types[manager.get_entry(b, 0)->container] = 2;
  EXPECT_EQ(manager.get_window_type_count(7), 1);
  EXPECT_EQ(manager.get_window_type_count(3), 0);
  manager.get_entry(b, 0)->data->edits_since_save = 2;
  // Two unsaved edits in one document still count as one modified entry.
  EXPECT_EQ(manager.get_modified_entry_count(), 1);
  EXPECT_EQ(edit_manager::is_edit_window_open(), 1);
  manager.get_entry(a, 0)->flags |= EM_NOT_COUNTED;
  manager.get_entry(b, 0)->flags |= EM_NOT_COUNTED;
  EXPECT_EQ(edit_manager::is_edit_window_open(), 0);
  received.clear();
  // The plain close returns what the container answers to WM_CLOSE, here 77. With 1 the forced
  // message is sent instead, which recording_proc leaves to the default procedure.
  EXPECT_EQ(manager.window_close(a, 0), 77);
  EXPECT_EQ(manager.window_close(a, 1), 0);
  EXPECT_EQ(received[0].message, static_cast<UINT>(WM_CLOSE));
  EXPECT_EQ(received[1].message, WM_MDI_CLOSE_FORCE);
  HICON icon = reinterpret_cast<HICON>(0x1234);
  manager.default_icon = reinterpret_cast<HICON>(0x99);
  received.clear();
  EXPECT_EQ(manager.set_icon(a, icon), 0);
  // A null icon stands for the manager's default icon, so the second message carries 0x99.
  EXPECT_EQ(manager.set_icon(a, nullptr), 0);
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].lparam, reinterpret_cast<LPARAM>(icon));
  EXPECT_EQ(received[1].lparam, 0x99);
}

TEST_F(EditManagerTest, WithoutATableEveryOperationRefuses) {
  // This manager had no init call, so it has no entry table. Functions that return a code give
  // ERROR_CONDITION, those that return a pointer give null, and the total is a plain 0.
  edit_manager bare;
  EXPECT_EQ(bare.find_entry("/x"), ERROR_CONDITION);
  EXPECT_EQ(bare.find_entry(static_cast<HWND>(nullptr), nullptr), ERROR_CONDITION);
  EXPECT_EQ(bare.find_entry_by_alias("x"), ERROR_CONDITION);
  EXPECT_EQ(bare.send_omnibus_message(0, WM_USER, 0, 0), ERROR_CONDITION);
  EXPECT_EQ(bare.get_window_type_count(1), ERROR_CONDITION);
  EXPECT_EQ(bare.get_entry(0, 1), nullptr);
  EXPECT_EQ(bare.get_container_handle(0), nullptr);
  int index = 5;
  EXPECT_EQ(bare.new_entry(&index), ERROR_CONDITION);
  EXPECT_EQ(bare.delete_entry(0), ERROR_CONDITION);
  EXPECT_EQ(bare.get_total_entries(), 0);
}

TEST_F(EditManagerTest, TheStampTellsALiveManager) {
  EXPECT_EQ(edit_manager::is_valid_class(&manager), 1);
  EXPECT_EQ(edit_manager::is_valid_class(nullptr), 0);
  // The storage outlives the object built in it, so the address can still be handed to the check
  // after the destructor has run. By then the stamp must no longer match.
  alignas(edit_manager) unsigned char storage[sizeof(edit_manager)];
  auto* gone = new (storage) edit_manager();
  ASSERT_EQ(edit_manager::is_valid_class(gone), 1);
  gone->~edit_manager();
  EXPECT_EQ(edit_manager::is_valid_class(gone), 0);
}

TEST_F(EditManagerTest, ViewTypeDescriptions) {
  struct {
    int type;
    const char* text;
  } cases[] = {{0, "None"}, {7, "TextView"}, {8, ""}, {9, "PDF View"}, {31, "Section 16 Complete"}, {34, "Form 144"}, {-1, ""}};
  for (const auto& c : cases) {
    // Filled beforehand, so an unknown type such as 8 or -1 proves that the text is emptied and
    // not just left alone.
    char out[64] = "junk";
    EXPECT_EQ(edit_manager::get_view_type_description(c.type, out), 0);
    EXPECT_STREQ(out, c.text) << c.type;
  }
}

TEST_F(EditManagerTest, FileStatusGivesEachOfItsTexts) {
  const std::string present = temp_path("em_status_present.txt");
  // The temporary stream closes at the end of the statement, so the test itself holds no handle on
  // the file.
  std::ofstream(present) << "text\n";
  const std::string open_here = temp_path("em_status_open.txt");
  std::ofstream(open_here) << "text\n";
  open_entry(open_here.c_str());
  char out[1024];
  EXPECT_EQ(edit_manager::get_file_status(present.c_str(), out), 0);
  EXPECT_STREQ(out, "OK (available for editing)");
  // Nothing holds this file open on disk; the answer comes from the manager's table. The low 16
  // bits are 0x20, that is 32, the system's sharing violation.
  EXPECT_EQ(edit_manager::get_file_status(open_here.c_str(), out), static_cast<int>(0x80000020u));
  EXPECT_STREQ(out, "Open Locally");
  int missing = edit_manager::get_file_status(temp_path("em_status_missing.txt").c_str(), out);
  EXPECT_LT(missing, 0);
  // The low 16 bits carry the system error: 2 for a missing file, 3 for a missing folder, 32 for a
  // file in use.
  EXPECT_EQ(missing & 0xFFFF, 2);
  EXPECT_STREQ(out, "Error: File Not Found");
  EXPECT_EQ(edit_manager::get_file_status((temp_path("no_such_folder") + "/x.txt").c_str(), out) & 0xFFFF, 3);
  EXPECT_STREQ(out, "Error: Path Not Found");

  // Another open that shares nothing.
  platform::file_open_request exclusive;
  exclusive.share_read = false;
  exclusive.share_write = false;
  HANDLE holder = platform::file_open_shared(present.c_str(), exclusive);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  // The status is taken while the exclusive handle is open and checked after it is closed.
  int shared = edit_manager::get_file_status(present.c_str(), out);
  platform::file_close(holder);
  EXPECT_EQ(shared & 0xFFFF, 32);
  EXPECT_STREQ(out, "Open by another user or application");

  // The function is static and reaches the manager through the app record, so without one even a
  // present file gives ERROR_CONDITION.
  support::app()->edit_manager = nullptr;
  EXPECT_EQ(edit_manager::get_file_status(present.c_str(), out), ERROR_CONDITION);
}

TEST_F(EditManagerTest, AccessFileLendsAnOpenDocumentAndMapsOthers) {
  const std::string open_here = temp_path("em_access_open.txt");
  std::ofstream(open_here) << "open\n";
  const std::string closed = temp_path("em_access_closed.txt");
  std::ofstream(closed) << "first line\nsecond line";
  int index = open_entry(open_here.c_str());
  mapped_data* window_document = manager.get_mapped_data(index);
  {
    edit_access access;
    EXPECT_EQ(access.is_file_open(open_here.c_str()), 1);
    EXPECT_EQ(access.is_file_open(closed.c_str()), 0);
    int status = -1;
    // The very same pointer comes back, with status 0 for a lent document. The entry goes on
    // owning it, so release_file must not free it.
    EXPECT_EQ(access.access_file(open_here.c_str(), &status, 0), window_document);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(access.release_file(), 0);
    EXPECT_EQ(manager.get_mapped_data(index), window_document);
    EXPECT_EQ(mapped_data::is_valid_class(window_document), 1);

    mapped_data* mapped = access.access_file(closed.c_str(), &status, 0);
    ASSERT_NE(mapped, nullptr);
    // Status 1 tells that the file was mapped for this access and did not come from a window.
    EXPECT_EQ(status, 1);
    // The last line has no line break and still counts.
    EXPECT_EQ(mapped->get_total_lines(), 2);
    EXPECT_EQ(manager.find_entry(static_cast<const mapped_data*>(mapped)), ERROR_SOFT);

    EXPECT_EQ(access.access_file(temp_path("em_access_missing.txt").c_str(), &status, 0), nullptr);
    EXPECT_LT(status, 0);
    EXPECT_EQ(access.show_window(closed.c_str()), ERROR_EOD);
    EXPECT_EQ(access.close_edit_window(closed.c_str(), 0), ERROR_EOD);
    // The container's own reply to WM_CLOSE comes through.
    EXPECT_EQ(access.close_edit_window(open_here.c_str(), 0), 77);
  }
  // The lent document outlives the access object.
  EXPECT_EQ(mapped_data::is_valid_class(window_document), 1);
}

TEST_F(EditManagerTest, EditObjectsCarryTextThroughAPoolOrATemporaryFile) {
  {
    edit_object object;
    EXPECT_EQ(edit_object::object_check(&object), 0);
    xStringPool out;
    // Nothing has been added yet, so there is no data to give.
    EXPECT_EQ(object.get_object_data(&out), ERROR_CONDITION);
    EXPECT_EQ(object.add_data_to_pool("abc", -1), 0);
    EXPECT_EQ(object.add_data_to_pool("de", 2), 0);
    EXPECT_EQ(object.object_flags, EO_OWNS_POOL);
    EXPECT_EQ(object.get_object_data(&out), 0);
    // Length -1 takes "abc" with its terminator, 4 bytes; the given length 2 takes just "de".
    // Together that is 6.
    ASSERT_EQ(out.get_pool_size(), 6);
    // memcmp is used because a string compare would stop at the embedded zero.
    EXPECT_EQ(std::memcmp(out.get_string_pointer(0), "abc\0de", 6), 0);
  }
  edit_object object;
  EXPECT_EQ(object.add_data_to_temp_file("line one\nline", -1), 0);
  EXPECT_EQ(object.add_data_to_temp_file(" two\n", -1), 0);
  EXPECT_EQ(object.object_flags, EO_MADE_TEMP_FILE);
  EXPECT_NE(object.temp_file_name[0], 0);
  // The handle is closed between calls; only the file's name is kept for the next write or read.
  EXPECT_EQ(object.temp_file, INVALID_HANDLE_VALUE);
  xStringPool out;
  EXPECT_EQ(object.get_object_data(&out), 0);
  // Reading back drops the line breaks, so "line one" and "line two" run together. The second call
  // continued the line that the first had left open.
  EXPECT_STREQ(out.get_string_pointer(0), "line oneline two");

  alignas(edit_object) unsigned char storage[sizeof(edit_object)];
  auto* gone = new (storage) edit_object();
  gone->~edit_object();
  EXPECT_EQ(edit_object::object_check(gone), ERROR_PARAMETER);
  EXPECT_EQ(edit_object::object_check(nullptr), ERROR_PARAMETER);
}

}  // namespace
