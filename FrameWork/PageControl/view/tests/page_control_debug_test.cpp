// The layout's debug dump over a real composed page: every section reaches
// the debug log, the lines show the objects stamped into them, and the
// thread check's result reaches the status bar, also for a broken thread.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/layout/display_records.h"
#include "FrameWork/PageControl/paint/tests/offscreen_view.h"
#include "FrameWork/PageControl/view/pc_control.h"
#include "FrameWork/PageControl/view/pc_messages.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "Platform/module_path.h"

namespace {

using namespace win;
namespace fs = std::filesystem;

// The status callback is a plain function that receives only a text and a colour, so the texts are
// collected in a static list. It outlives each test, and SetUp empties it.
std::vector<std::string>& debug_status_texts() {
  static std::vector<std::string> texts;
  return texts;
}
void record_debug_status(const char* text, COLORREF) { debug_status_texts().push_back(text); }

bool dump_has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

constexpr char DEBUG_PAGE[] = "<HTML><BODY>\n<P>Hello world</P>\n<P>Second line</P>\n</BODY></HTML>\n";

class LayoutDebugDump : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(paint_offscreen::start());
    // The whole application record is kept as bytes, so TearDown can undo the log name and
    // anything else a test changed in it.
    std::memcpy(&saved, support::app(), sizeof saved);
    // The process id keeps test processes that run at the same time out of each other's log.
    log = platform::temp_folder() + "pc_debug_dump_" + std::to_string(::getpid()) + ".log";
    std::snprintf(support::app()->fnADM, sizeof(support::app()->fnADM), "%s", log.c_str());
    // The log's name must already be in the record when logging is started.
    support::adm_force_start();
    window = CreateWindowExA(0, "page_control", "", WS_VISIBLE, 0, 0, 500, 240, nullptr, nullptr, nullptr, nullptr);
    view = page_control::from_window(window);
    ASSERT_NE(view, nullptr);
    uint64_t flags = 0;
    ASSERT_GE(document.map_string(DEBUG_PAGE, &flags, nullptr), 0);
    ASSERT_EQ(SendMessageA(window, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(&document)), 0);
    ASSERT_NE(view->compose_object, nullptr);
    view->status_callback = record_debug_status;
    debug_status_texts().clear();
    // Discards what opening and composing the page has logged, so a test's own take returns only
    // the lines that follow.
    take();
  }
  void TearDown() override {
    if (IsWindow(window)) {
      // Releases the document while the window still exists, and before the fixture's mapped_data
      // is destroyed.
      SendMessageA(window, WM_SET_MAP_CLASS, 1, 0);
      DestroyWindow(window);
    }
    std::memcpy(support::app(), &saved, sizeof saved);
    fs::remove(log);
  }
  // Returns the log and empties it, so a second call gives only later lines; a test that needs the
  // text twice must keep the copy.
  std::string take() {
    std::ifstream in(log, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::ofstream(log, std::ios::binary | std::ios::trunc);
    return text;
  }
  // The box of the paragraph starting on a line.
  int32_t paragraph_on(int line) {
    compose* store = view->compose_object;
    for (int32_t ox = 1; ox <= store->object_count(); ox++) {
      box_state_s box{};
      box.size = BOX_STATE_SIZE;
      if (store->get_object(ox, &box) < 0 || (box.type & 0xFF000000u) != BOX_TYPE_BOX) continue;
      if (box.element == 0x10000055u && box.s_y == line) return ox;
    }
    return -1;
  }

  dll_control_s saved;
  std::string log;
  HWND window = nullptr;
  page_control* view = nullptr;
  mapped_data document;
};

TEST_F(LayoutDebugDump, EverySectionReachesTheLogAndTheResultTheStatusBar) {
  const int32_t first = paragraph_on(1);
  ASSERT_GT(first, 0);
  // A record stored and released again leaves its index listed as deleted.
  ro_special_s item{};
  item.size = RO_SPECIAL_SIZE;
  item.type = 0x09000000u;
  ASSERT_EQ(view->compose_object->add_object(&item, 0), 0);
  ASSERT_EQ(view->compose_object->release_object(item.ox), 0);
  ASSERT_EQ(view->debug_check_thread(), 0);
  const std::string text = take();
  char deleted[32];
  std::snprintf(deleted, sizeof deleted, "\t%5d (deleted)\r\n", item.ox);
  EXPECT_TRUE(dump_has(text, deleted)) << text;
  const char* sections[] = {"dump_object_thread", "om_dump_all() ---", "ra_dump_all() ---",
                            "om_dump_at_objects() 0/0 0/5", "Style Cache Dump:", "Font Index Dump:",
                            "Font Width Dump:"};
  size_t at = 0;
  for (const char* s : sections) {
    // Each search starts where the last section was found, so a section that is present but out of
    // order fails as well.
    const size_t found = text.find(s, at);
    ASSERT_NE(found, std::string::npos) << s << " in order, in:\n" << text;
    at = found;
  }
  // The line holding the paragraph, then the object stamped at its start.
  EXPECT_TRUE(dump_has(text, "\t   1 : <P>Hello world</P>\r\n\t\tObject " + std::to_string(first) + "\r\n")) << text;
  char record[64];
  // A box's record line opens with its number padded to five places and its type as eight
  // hexadecimal digits.
  std::snprintf(record, sizeof record, "\t%5d %08X fl_ad ", first, BOX_TYPE_BOX);
  EXPECT_TRUE(dump_has(text, record)) << text;
  EXPECT_TRUE(dump_has(text, ": box\r\n"));
  EXPECT_TRUE(dump_has(text, ": text run\r\n"));
  ASSERT_FALSE(debug_status_texts().empty());
  EXPECT_EQ(debug_status_texts().back(), "Thread Check Result 00000000");
}

// A broken thread does not stop the dump: the last section is still written and the call answers
// 0. The fault shows only in the status text, which carries 81000000 instead of zeros.
TEST_F(LayoutDebugDump, ABrokenLinkIsStillListedWithItsResult) {
  const int32_t second = paragraph_on(2);
  ASSERT_GT(second, 0);
  // The second paragraph's back link no longer names the box before it.
  box_state_s box{};
  box.size = BOX_STATE_SIZE;
  ASSERT_EQ(view->compose_object->get_object(second, &box), 0);
  // The box now names itself as the one before it, a link that can be read but is wrong.
  box.l_ox = second;
  ASSERT_EQ(view->compose_object->put_object(&box), 0);
  ASSERT_EQ(view->debug_check_thread(), 0);
  const std::string text = take();
  EXPECT_TRUE(dump_has(text, "Font Width Dump:")) << text;
  ASSERT_FALSE(debug_status_texts().empty());
  EXPECT_EQ(debug_status_texts().back(), "Thread Check Result 81000000");
}

// Here the box is gone altogether, unlike the wrong link above. The call returns the severe result
// itself, stops before the object listing and sends nothing to the status bar.
TEST_F(LayoutDebugDump, AnUnreadableBoxEndsItWithTheCheckSevereResult) {
  const int32_t first = paragraph_on(1);
  ASSERT_GT(first, 0);
  ASSERT_EQ(view->compose_object->release_object(first), 0);
  EXPECT_EQ(view->debug_check_thread(), static_cast<int>(0xC8000000u));
  const std::string text = take();
  EXPECT_FALSE(dump_has(text, "om_dump_all() ---")) << text;
  EXPECT_TRUE(debug_status_texts().empty());
}

UINT& toggles_heard() {
  static UINT heard = 0;
  return heard;
}
// Keeps the key carried by message 2368, which is how the test sees that the view told its frame
// about the toggle.
LRESULT frame_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == 2368) toggles_heard() = static_cast<UINT>(wparam);
  return DefWindowProcA(window, message, wparam, lparam);
}

// The frame must hear of both keys whatever the diagnostic flag says; the dump, recognised by its
// status text, must follow only when the flag is 1.
TEST_F(LayoutDebugDump, InsertAndScrollLockDumpOnlyInDiagnosticMode) {
  WNDCLASSEXA frame_class{};
  frame_class.cbSize = sizeof frame_class;
  frame_class.lpfnWndProc = frame_procedure;
  frame_class.lpszClassName = "pc_debug_test_frame";
  RegisterClassExA(&frame_class);
  HWND frame = CreateWindowExA(0, "pc_debug_test_frame", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  dll_control_s* record = pc_control::app();
  const HWND kept_frame = record->hwFrame;
  const auto kept_flag = record->adm_flag;
  record->hwFrame = frame;
  for (int key : {VK_INSERT, VK_SCROLL}) {
    for (int diagnostic : {1, 0}) {
      record->adm_flag = diagnostic;
      // Both records are cleared for each round, or the key and status text of the round before
      // could satisfy the checks.
      toggles_heard() = 0;
      debug_status_texts().clear();
      SendMessageA(window, WM_KEYDOWN, static_cast<WPARAM>(key), 0);
      EXPECT_EQ(toggles_heard(), static_cast<UINT>(key)) << "the frame toggles its state";
      // Compares two truth values: the result text must be there with the flag at 1 and absent
      // with it at 0.
      EXPECT_EQ(!debug_status_texts().empty() && debug_status_texts().back() == "Thread Check Result 00000000",
                diagnostic == 1)
          << key << " " << diagnostic;
    }
  }
  // The record gets its former frame back before the test frame is destroyed, so it never names a
  // dead window.
  record->hwFrame = kept_frame;
  record->adm_flag = kept_flag;
  DestroyWindow(frame);
}

TEST_F(LayoutDebugDump, WithoutALayoutNothingIsDumped) {
  compose* held = view->compose_object;
  view->compose_object = nullptr;
  EXPECT_EQ(view->debug_check_thread(), static_cast<int>(0x81000000u));
  // The layout is put back before TearDown, which releases the document through the same view and
  // would otherwise find no layout there.
  view->compose_object = held;
  EXPECT_TRUE(debug_status_texts().empty());
}

}  // namespace
