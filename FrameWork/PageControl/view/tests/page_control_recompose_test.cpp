// The full recompose a page view runs: its progress window, a cancel that
// keeps the part composed and tells the user once, errors that leave the
// view busy until reset, and a request made while composing.
#include <gtest/gtest.h>

#include <filesystem>

#include <string>

#include "FrameWork/Graphics/cache/image_cache.h"
#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/layout/tests/test_bitmap.h"
#include "FrameWork/PageControl/view/tests/pc_window_fixture.h"
#include "FrameWork/Support/core/tests/box_answers.h"
#include "FrameWork/Support/ui/progress.h"

namespace {

using namespace pc_window_testing;

const char* const CANCELLED_TEXT =
    "Composition CANCELED. Page View will not operate properly and will only display part of the document.";

// What the stand-in compose saw, and what it does.
struct compose_script {
  int calls = 0;
  std::string caption, message;
  uint32_t flags = 0;
  int answer = 0;  // 0: compose; 1: the user cancels half way; else the error to return
  int nested_result = 1;
  HWND other_view = nullptr;
};
compose_script& compose_answers() {
  static compose_script s;
  return s;
}

// Composes one text run, as far as a compose of its own goes.
int add_one_run(compose* object) {
  ro_box_s run{};
  run.size = sizeof run;
  run.type = RO_TEXT_RUN;
  run.width = 300;
  run.height = 240;
  return object->add_object(&run, 0);
}

int stand_in_compose(compose* object, progress* window) {
  compose_script& s = compose_answers();
  ++s.calls;
  s.caption = window->caption();
  s.message = window->message();
  s.flags = window->get_flags() & 0xFFF;
  if (s.other_view != nullptr) {
    // Another view of the document asks for a recompose meanwhile.
    s.nested_result = static_cast<int>(page_control::from_window(s.other_view)->invalidate_all(1));
  }
  if (s.answer == 0) return add_one_run(object) < 0 ? -1 : 0;
  if (s.answer == 1) {
    add_one_run(object);
    window->cancel();
    return window->update(50);
  }
  return s.answer;
}

class PageRecompose : public PageWindowTest {
 protected:
  void SetUp() override {
    PageWindowTest::SetUp();
    compose_answers() = compose_script{};
    saved_entry = page_control::compose_entry;
    page_control::compose_entry = stand_in_compose;
    test_boxes::box_texts().clear();
    mb::set_dialog_runner(test_boxes::answer_box<1>);
    uint64_t flags = 0;
    ASSERT_GE(document.map_string("<HTML><BODY>\r\n<P>text</P>\r\n</BODY></HTML>\r\n", &flags, nullptr), 0);
    window = open_view(300, 200);
    view = object_of(window);
    ASSERT_NE(view, nullptr);
  }
  void TearDown() override {
    for (HWND v : views)
      if (IsWindow(v)) SendMessageA(v, WM_SET_MAP_CLASS, 1, 0);
    page_control::compose_entry = saved_entry;
    mb::set_dialog_runner(nullptr);
    PageWindowTest::TearDown();
  }
  int boxes_with(const char* text) const {
    int n = 0;
    for (const std::string& shown : test_boxes::box_texts()) n += shown.find(text) != std::string::npos;
    return n;
  }

  pc_compose_entry saved_entry = nullptr;
  mapped_data document;
  HWND window = nullptr;
  page_control* view = nullptr;
};

TEST_F(PageRecompose, AttachComposesWithAProgressWindow) {
  ASSERT_EQ(SendMessageA(window, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(&document)), 0);
  EXPECT_EQ(compose_answers().calls, 1);
  EXPECT_EQ(compose_answers().caption, "Composing");
  EXPECT_EQ(compose_answers().message, "Creating Page View");
  EXPECT_EQ(compose_answers().flags, 256u);
  EXPECT_EQ(view->is_destroyed, 0);
  EXPECT_EQ(view->compose_object->object_count(), 1);
  // The compose options are cleared after the compose.
  EXPECT_EQ(view->compose_object->options, 0u);
}

TEST_F(PageRecompose, ACancelShowsItsMessageOnceAndKeepsThePartComposed) {
  compose_answers().answer = 1;
  ASSERT_EQ(SendMessageA(window, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(&document)), 0);
  EXPECT_EQ(boxes_with(CANCELLED_TEXT), 1);
  // The view is usable: not busy, the partial page kept, and it composes again.
  EXPECT_EQ(view->is_destroyed, 0);
  EXPECT_EQ(view->compose_object->object_count(), 1);
  EXPECT_EQ(view->document, &document);
  compose_answers().answer = 0;
  EXPECT_EQ(static_cast<uint32_t>(SendMessageA(window, WM_RECOMPOSE_ALL, 0, 0)), 0x20000000u);
  EXPECT_EQ(compose_answers().calls, 2);
  EXPECT_EQ(boxes_with(CANCELLED_TEXT), 1);
}

TEST_F(PageRecompose, AnErrorLeavesTheViewBusyUntilReset) {
  ASSERT_EQ(SendMessageA(window, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(&document)), 0);
  compose_answers().answer = static_cast<int>(0xC8000102u);
  EXPECT_EQ(static_cast<uint32_t>(view->invalidate_all(1)), 0xC8000102u);
  EXPECT_EQ(view->is_destroyed, 0);  // the busy mark is restored
  // An error before the compose keeps the mark.
  view->is_destroyed = 1;
  EXPECT_EQ(static_cast<uint32_t>(SendMessageA(window, WM_RECOMPOSE_ALL, 0, 0)), 0x80000000u);
  compose_answers().answer = 0;
  EXPECT_EQ(static_cast<uint32_t>(SendMessageA(window, WM_RECOMPOSE_ALL, 1, 0)), 0x20000000u);
  EXPECT_EQ(view->is_destroyed, 0);
}

TEST_F(PageRecompose, ARequestWhileComposingIsMarkedOnTheComposeObject) {
  HWND second = open_view(300, 200);
  ASSERT_EQ(SendMessageA(window, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(&document)), 0);
  ASSERT_EQ(SendMessageA(second, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(&document)), 0);
  const int calls = compose_answers().calls;
  compose_answers().other_view = second;
  ASSERT_EQ(view->invalidate_all(1), 0);
  EXPECT_EQ(compose_answers().calls, calls + 1);  // the second view did not compose inside
  EXPECT_EQ(compose_answers().nested_result, 0);
}

TEST_F(PageRecompose, TheDialogSettingAndFlag8ComposeWithoutCancel) {
  HWND dialog_view = open_view(300, 200, PC_STYLE_DIALOG);
  ASSERT_NE(dialog_view, nullptr);
  EXPECT_GE(compose_answers().calls, 1);
  EXPECT_EQ(compose_answers().flags, 258u);
  ASSERT_EQ(SendMessageA(window, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(&document)), 0);
  EXPECT_EQ(compose_answers().flags, 256u);
  ASSERT_EQ(view->invalidate_all(1 | 8), 0);
  EXPECT_EQ(compose_answers().flags, 258u);
}

}  // namespace

// Flag 2 tries this view's failed images again before composing; without it
// a failed image stays failed.
TEST_F(PageRecompose, FlagTwoRetriesTheViewsFailedImages) {
  ASSERT_EQ(SendMessageA(window, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(&document)), 0);
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "pc_retry_images";
  std::filesystem::create_directories(folder);
  const std::string file = (folder / "late.bmp").string();
  std::filesystem::remove(file);
  image_cache& cache = compose::shared_images();
  int index = -1;
  ASSERT_GE(cache.add_file(file.c_str(), &index), 0);
  ASSERT_GE(cache.add_owner(index, window), 0);
  cache.get_ic_pointer(index)->flags |= IC_FLAG_FAILED;
  compose_test::write_bmp(file);
  for (uint32_t flags : {1u, 3u}) {
    ASSERT_EQ(view->invalidate_all(flags), 0);
    const bool failed = (cache.get_ic_pointer(index)->flags & IC_FLAG_FAILURE_MASK) != 0;
    EXPECT_EQ(failed, flags == 1u) << "flags " << flags;
  }
  cache.release_object(index, window);
  std::filesystem::remove_all(folder);
}
