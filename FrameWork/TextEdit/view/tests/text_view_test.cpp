// The text_view object with its window: what creation sets up and
// destruction releases, the attachment of documents with their option sets,
// and the fonts and cell metrics (offscreen).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "FrameWork/Frame/frame/frame.h"
#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/ui/wfc.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/options/tv_options.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "FrameWork/TextEdit/view/tv_messages.h"
#include "FrameWork/TextEdit/view/tests/text_view_test_support.h"
#include "Platform/user_interface.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;
namespace fs = std::filesystem;

namespace {

// Checks a text view through its real window: creation, messages, attached documents, fonts and
// sizes. For each test the fixture makes a new 400 by 300 view and afterwards destroys the window
// if it still exists. Many tests walk a table of inputs and expected results on that one view, so
// a row starts from what the row before it left. The application record and the option sets are
// shared by the process, so tests that change them put them back before they end.
class TextView : public ::testing::Test {
 protected:
  void SetUp() override {
    quiet_offscreen_defaults();
    ASSERT_TRUE(text_view::classes_registered());
    make_text_view(400, 300, &window, &view);
    if (HasFatalFailure()) return;
  }
  void TearDown() override {
    // A test may have destroyed the window itself, so the handle is tested before it is used.
    if (window != nullptr && IsWindow(window)) DestroyWindow(window);
    platform::ui_set_quiet(false);
  }
  HWND window = nullptr;
  text_view* view = nullptr;
};

TEST_F(TextView, CreationSetsTheDefaults) {
  EXPECT_EQ(view->object_size, static_cast<int32_t>(sizeof(text_view)));
  EXPECT_EQ(view->own_window, window);
  EXPECT_EQ(view->edit_window, window);
  // Until a document is attached, the view points at the document that is a member of the object
  // itself.
  EXPECT_EQ(view->document, &view->own_document);
  // The mask picks the bits under test: 0x600 and 0x70 must be set, 0x800 and 0x2 must be clear.
  // Bits outside 0xE72 may have any value.
  EXPECT_EQ(view->edit_flags & 0xE72u, 0x670u) << std::hex << view->edit_flags;
  EXPECT_EQ(view->sidebar_width, 70);
  EXPECT_EQ(view->guides[0].column, 80);
  EXPECT_EQ(view->guides[0].colour, 0xFF0000u);
  EXPECT_EQ(view->guides[1].column, 132);
  EXPECT_EQ(view->guides[1].colour, 0x0000FFu);
  EXPECT_EQ(view->guides[1].flags, 0x8000);
  EXPECT_EQ(view->guides[2].flags, 0);
  EXPECT_EQ(view->new_guide.colour, 0xFF4040u);
  EXPECT_EQ(view->view_area.size, 24);
  EXPECT_NE(view->select_area, nullptr);
  EXPECT_GE(view->screen_map_memory.allocated, 16384);
  EXPECT_EQ(view->colour_classes[2].value, 4096);
  EXPECT_EQ(view->colour_classes[31].value, 11);
  EXPECT_EQ(view->colours[0], 0xC04040u);
  EXPECT_EQ(view->brace_match[3], -1);
  EXPECT_EQ(view->drag_point[0], -12354);
  EXPECT_STREQ(view->function_names.owner, "tv:bfp");
  // The message answers with the address of the object's own area and not with a copy, so the
  // pointers themselves are compared.
  EXPECT_EQ(reinterpret_cast<view_area_s*>(SendMessageA(window, WM_GET_VIEW_AREA, 0, 0)), &view->view_area);
}

// A frame that hands out its insert state, as the frame window does.
int frame_insert_state = 1;
int keyboard_requests = 0;
// Counts the requests, so a test can tell one question from several. Everything else gets the
// default handling.
LRESULT keyboard_frame_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_KEYBOARD_STATE_REQUEST) {
    ++keyboard_requests;
    return reinterpret_cast<LRESULT>(&frame_insert_state);
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

// A "text_view" window made the way the frame's containers make it: the
// creation record carries the file type.
HWND make_framed_view(int file_type) {
  fw_create_window_s request{};
  frame::create_windows_cs_init(&request);
  // The number travels in the pointer itself and points at nothing. The record can be a local,
  // because the creation messages that carry it are sent before CreateWindowExA returns.
  request.creation_parameter = reinterpret_cast<void*>(static_cast<uintptr_t>(file_type));
  return CreateWindowExA(0, "text_view", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                         textview::instance(), &request);
}

TEST_F(TextView, CreationChoosesTheRibbonPageByFileType) {
  EXPECT_EQ(view->ribbon_mode, 1);  // no creation record: type 0
  struct row {
    int type;
    uint32_t app_bits;
    int page;
  } rows[] = {
      {26626, 0, 13}, {0x6000, 0, 13}, {0x6FFF, 0, 13}, {6145, 0, 10}, {6149, 0, 10}, {6150, 0, 1},
      {6161, 0, 10},  {6162, 0, 10},   {6163, 0, 1},    {6401, 0, 7},  {6403, 0, 7},  {6404, 0, 1},
      {0, 0, 1},      {26626, 0x100, 1}, {6401, 0x100, 1},
  };
  dll_control_s* record = textview::app();
  const uint32_t saved_bits = record->app_bits;
  for (const row& r : rows) {
    record->app_bits = r.app_bits;
    HWND made = make_framed_view(r.type);
    ASSERT_NE(made, nullptr) << r.type;
    EXPECT_EQ(text_view::from_window(made)->ribbon_mode, r.page) << r.type << " bits " << r.app_bits;
    DestroyWindow(made);
  }
  // The record belongs to the whole process, so the bits go back for the tests that follow.
  record->app_bits = saved_bits;
}

TEST_F(TextView, CreationAsksTheFrameForTheKeyboardState) {
  WNDCLASSEXA window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = keyboard_frame_procedure;
  window_class.lpszClassName = "tv_keyboard_frame";
  RegisterClassExA(&window_class);
  HWND frame_window = CreateWindowExA(0, "tv_keyboard_frame", "", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr,
                                      nullptr, nullptr);
  ASSERT_NE(frame_window, nullptr);
  dll_control_s* record = textview::app();
  HWND saved = record->hwFrame;
  // Without a frame the view holds no insert state.
  EXPECT_EQ(view->insert_state, nullptr);
  record->hwFrame = frame_window;
  // The counter is shared by the file and the view asks during creation, so it is set to 0 just
  // before the window is made.
  keyboard_requests = 0;
  HWND made = make_framed_view(6145);
  // Put back before the assertion, so a failed creation does not leave the record pointing at this
  // test's frame.
  record->hwFrame = saved;
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(keyboard_requests, 1);
  // The view keeps the frame's pointer and not a copy of the number, so it reads the frame's
  // current state through it.
  EXPECT_EQ(text_view::from_window(made)->insert_state, &frame_insert_state);
  DestroyWindow(made);
  DestroyWindow(frame_window);
}

TEST_F(TextView, TheGuidePointersAreMadeOncePerProcess) {
  HCURSOR over = text_view::guide_cursor(false), placing = text_view::guide_cursor(true);
  ASSERT_NE(over, nullptr);
  ASSERT_NE(placing, nullptr);
  EXPECT_NE(over, placing);
  HWND second = nullptr;
  text_view* other = nullptr;
  make_text_view(100, 100, &second, &other);
  if (HasFatalFailure()) return;
  // After a second view has been made the same handles must come back, which shows that creating a
  // view does not load the cursors anew.
  EXPECT_EQ(text_view::guide_cursor(false), over);
  EXPECT_EQ(text_view::guide_cursor(true), placing);
  EXPECT_NE(LoadCursorA(textview::instance(), "CUR_DRAG_GUIDE"), nullptr);
  EXPECT_NE(LoadCursorA(textview::instance(), "cur_drag_guidepos"), nullptr);
  DestroyWindow(second);
}

TEST_F(TextView, HooksAndTheContainerAreSetByMessage) {
  int marker = 0;
  // Slots 0, 4 and 5 are accepted with 0, while 6 is the first one refused. The error code is cast
  // to int32_t so that it widens to a negative LRESULT; as an unsigned number it would be
  // 2147483648 in 64 bits and would not match.
  struct row {
    WPARAM slot;
    LRESULT answer;
  } rows[] = {{0, 0}, {4, 0}, {5, 0}, {6, static_cast<int32_t>(0x80000000u)},
              {static_cast<WPARAM>(-1), static_cast<int32_t>(0x80000000u)}};
  for (const row& r : rows) {
    EXPECT_EQ(SendMessageA(window, WM_SET_HOOK, r.slot, reinterpret_cast<LPARAM>(&marker)), r.answer) << r.slot;
    // The slot is unsigned, so -1 is a huge number here and fails the test like 6 does. The array
    // is read for accepted slots alone.
    if (r.slot < 6) EXPECT_EQ(view->hooks[r.slot], &marker);
  }
  // Slot 1 was not among the rows, so a value here would mean that a hook went into the wrong
  // place.
  EXPECT_EQ(view->hooks[1], nullptr);
  HWND other = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1234));
  EXPECT_EQ(SendMessageA(window, WM_SET_VIEW_CONTAINER_HANDLE, 0, reinterpret_cast<LPARAM>(other)), 1);
  EXPECT_EQ(view->parent_window, other);
  EXPECT_EQ(SendMessageA(window, TVM_STOP_PAINTING, 0, 0), 0x20000000);
  // Both bits, 0x1000000 and 0x1, must be set; the comparison with the full mask fails if one is
  // missing.
  EXPECT_EQ(view->window_flags & 0x1000001u, 0x1000001u);
}

TEST_F(TextView, DestructionReleasesTheObjectWithItsWindow) {
  DestroyWindow(window);
  EXPECT_FALSE(IsWindow(window));
  // Both ways from a handle to its object must give null once the window is gone, so a late
  // message finds no released object.
  EXPECT_EQ(wfc::get_window_user_pointer(window), nullptr);
  EXPECT_EQ(text_view::from_window(window), nullptr);
  // Cleared so that TearDown does not use the destroyed handle.
  window = nullptr;
  // A "text_view_control" container keeps an object of its own as well.
  HWND container = CreateWindowExA(0, "text_view_control", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                   nullptr, textview::instance(), nullptr);
  ASSERT_NE(container, nullptr);
  auto* bookkeeping = static_cast<text_view*>(wfc::get_window_user_pointer(container));
  ASSERT_NE(bookkeeping, nullptr);
  EXPECT_EQ(bookkeeping->own_window, container);
  // The container answers with the area of its own object, by the same message as a text view.
  EXPECT_EQ(reinterpret_cast<view_area_s*>(SendMessageA(container, WM_GET_VIEW_AREA, 0, 0)), &bookkeeping->view_area);
  DestroyWindow(container);
  EXPECT_EQ(wfc::get_window_user_pointer(container), nullptr);
}

TEST_F(TextView, ANeverAttachedViewEditsItsOwnDocument) {
  mapped_data* shown = view->document;
  ASSERT_EQ(shown, &view->own_document);
  ASSERT_GE(shown->insert_line(0, "typed"), 0);
  const char* text = nullptr;
  int length = 0;
  ASSERT_GE(shown->read_line_in_place(0, &text, &length), 0);
  // The text is read in place, so it is compared by the length returned and not by a closing zero.
  EXPECT_EQ(std::string(text, static_cast<size_t>(length)), "typed");
}

TEST_F(TextView, AttachingTakesTheSetOfTheDocumentsType) {
  struct row {
    uint32_t type;
    int sidebar;
    uint32_t colour_code;
  } rows[] = {
      {6401, 70, 0x200},    // "HTML"
      {0x2000, 0, 0x200},   // "XML": no side bar
      {6406, 70, 0},        // "Log/Info File": no colouring
      {26630, 70, 0x200},   // "Program/Script" by its family
  };
  for (const row& r : rows) {
    auto document = std::make_unique<mapped_data>();
    ASSERT_GE(document->map_new(0x3000, static_cast<int>(r.type), 7), 0);
    document->file_type = r.type;
    ASSERT_GE(document->insert_line(0, "abc"), 0);
    view->caret_line = 40;
    view->caret_column = 12;
    EXPECT_EQ(SendMessageA(window, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(document.get())), 0);
    EXPECT_EQ(view->document, document.get());
    EXPECT_EQ(view->sidebar_width, r.sidebar) << r.type;
    EXPECT_EQ(view->edit_flags & 0x200u, r.colour_code) << r.type;
    // Of the three low bits just 0x1 may be set while a document is attached; detaching sets 0x2,
    // as checked below.
    EXPECT_EQ(view->document_flags & 0x7u, 0x1u);
    EXPECT_EQ(view->caret_line, 0);
    EXPECT_EQ(view->caret_column, 3);
    // The link goes both ways: the document lists the view's window, and detaching must take it
    // out again.
    EXPECT_EQ(document->get_window(0), window);
    // Detached again before the document goes.
    SendMessageA(window, WM_SET_MAP_CLASS, 0, 0);
    EXPECT_EQ(view->document, nullptr);
    EXPECT_EQ(view->document_flags & 0x2u, 0x2u);
    EXPECT_EQ(document->get_window(0), nullptr);
  }
  // With no document given, the first parameter decides: 0 above left the view with none, while 1
  // returns it to its own document and clears the flags.
  SendMessageA(window, WM_SET_MAP_CLASS, 1, 0);
  EXPECT_EQ(view->document, &view->own_document);
  EXPECT_EQ(view->document_flags, 0u);
}

TEST_F(TextView, ADocumentPastTheSizeLimitStartsNoWorkersButShows) {
  const fs::path folder = fs::temp_directory_path() / "text_view_large";
  fs::create_directories(folder);
  // The two sizes lie on either side of the limit: 134217726 bytes still allow workers, and one
  // byte more, 128 MiB less 1, does not.
  struct row {
    uint64_t size;
    bool workers;
  } rows[] = {{134217726, true}, {134217727, false}};
  for (const row& r : rows) {
    const fs::path name = folder / ("file_" + std::to_string(r.size) + ".txt");
    { std::ofstream(name) << "line\n"; }
    fs::resize_file(name, r.size);  // sparse: no disk is used
    mapped_data document;
    ASSERT_GE(document.map_new(0x3000, 6145, 7), 0);
    ASSERT_GE(document.insert_line(0, "line"), 0);
    int opened = 0;
    ASSERT_GE(document.file.open(name.c_str(), 0, &opened, "test"), 0) << name;
    document.current_name = document.caller_local_alloc_data_a(name.c_str(), 0);
    EXPECT_EQ(SendMessageA(window, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(&document)), 0);
    EXPECT_EQ(view->workers_allowed(), r.workers) << r.size;
    // Holds for both sizes: attaching does not start spelling even where workers are allowed.
    EXPECT_EQ(view->edit_flags & TVE_SPELL_STARTED, 0u);
    EXPECT_EQ(view->document, &document) << "shown all the same";
    // The order matters: the view lets go of the document first, then the file is closed, and the
    // folder is removed after the loop when no file in it is open.
    SendMessageA(window, WM_SET_MAP_CLASS, 0, 0);
    document.file.close();
  }
  fs::remove_all(folder);
}

TEST_F(TextView, FontSizesAndTheirMetrics) {
  // Sizes are in tenths of a point, so 80 is 8 pt. The stored size is set by hand for each row,
  // which keeps the rows independent of each other.
  struct row {
    int stored_before, asked, stored_after;
  } rows[] = {
      {30, 0, 80},    // below 4 pt: 8 pt
      {80, 0, 80},
      {80, 120, 120},
      {80, -5, 80},   // 0 or less keeps the size
  };
  for (const row& r : rows) {
    view->font_size = r.stored_before;
    ASSERT_EQ(view->create_fonts(r.asked), 0);
    EXPECT_EQ(view->font_size, r.stored_after) << r.stored_before << " " << r.asked;
    EXPECT_GT(view->char_width, 0);
    // A line may be taller than its text but not lower, otherwise neighbouring lines would
    // overlap.
    EXPECT_GE(view->line_height, view->text_height);
    EXPECT_GE(view->small_char_offset, 0);
    EXPECT_GE(view->small_ascent_offset, 0);
  }
  // Larger sizes give taller and wider cells.
  view->create_fonts(80);
  const int small_height = view->text_height, small_width = view->char_width;
  view->create_fonts(200);
  EXPECT_GT(view->text_height, small_height);
  EXPECT_GT(view->char_width, small_width);
  // -1 only releases.
  EXPECT_EQ(view->create_fonts(-1), 0);
  EXPECT_EQ(view->fonts[0].get_hfont(), nullptr);
  EXPECT_EQ(view->font_size, 200);
}

TEST_F(TextView, DisplayOptionsFromASet) {
  tv_options& settings = tv_option_sets::settings();
  // An empty edit font keeps the view's face.
  std::snprintf(view->font_face, sizeof view->font_face, "%s", "DejaVu Sans Mono");
  settings.sets[2].edit_font_name[0] = 0;
  // The low part 0x3E8 is 1000, in hundredths of a point, and the view stores it as 100 tenths.
  settings.sets[2].edit_font_size = static_cast<int32_t>(0x800003E8u);  // 10 pt
  settings.sets[2].show_line_endings = 1;
  settings.sets[2].display_side_bar_on_open = 0;
  // Set by hand before the options are applied, so the check below can show that applying a set
  // leaves this flag as it was.
  view->edit_flags |= TVE_SHOW_LINE_MARKERS;
  EXPECT_EQ(view->apply_display_options(2), 0);
  EXPECT_STREQ(view->font_face, "DejaVu Sans Mono");
  EXPECT_EQ(view->font_size, 100);
  EXPECT_EQ(view->sidebar_width, 0);
  EXPECT_TRUE(view->edit_flags & TVE_SHOW_LINE_ENDINGS);
  EXPECT_TRUE(view->edit_flags & TVE_SHOW_LINE_MARKERS) << "not taken from the set";
  EXPECT_FALSE(view->edit_flags & TVE_SPELL_CHECK);
  // -1: only an exact code counts; a family code does not, and set 0 serves.
  view->document->file_type = 26630;
  EXPECT_EQ(view->apply_display_options(-1), 0);
  EXPECT_EQ(view->sidebar_width, 70);
  EXPECT_STREQ(view->font_face, "Courier New");
  EXPECT_EQ(view->font_size, 80);
  // The sets are shared by the process, so the changes to set 2 are undone for later tests.
  settings.set_defaults();
}

TEST_F(TextView, NarrowWindowsShowNoColumns) {
  view->sidebar_width = 70;
  struct row {
    // With a side bar of 70, text needs more than 74 pixels: at 74 there is no column, and one
    // character width more gives the first.
    int width;
    bool none;
  } rows[] = {{60, true}, {74, true}, {74 + view->char_width, false}, {400, false}};
  for (const row& r : rows) {
    ASSERT_EQ(view->wm_size(r.width, 200), 0);
    EXPECT_EQ(view->visible_columns == 0, r.none) << r.width;
    EXPECT_EQ(view->view_area.right_column, view->view_area.left_column + view->visible_columns);
    // The division drops the remainder, so a line that fits just partly at the bottom is not
    // counted.
    EXPECT_EQ(view->visible_lines, 200 / view->line_height);
  }
}

TEST_F(TextView, CourierNewIsDrawnWithLiberationMono) {
  ASSERT_EQ(view->create_fonts(80), 0);
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, view->fonts[0].get_hfont());
  char face[64] = {};
  // This gives the face the device really selected, which can differ from the name the font was
  // asked for by.
  GetTextFaceA(dc, sizeof face, face);
  SIZE wide{}, narrow{};
  GetTextExtentPoint32A(dc, "MMMMMMMMMM", 10, &wide);
  GetTextExtentPoint32A(dc, "iiiiiiiiii", 10, &narrow);
  // The font belongs to the view, so the previous one is selected again before the device context
  // is released.
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  EXPECT_STREQ(face, "Liberation Mono");
  // A fixed pitch: every character advances by the cell width.
  EXPECT_EQ(wide.cx, narrow.cx);
  EXPECT_EQ(wide.cx, 10 * view->char_width);
}

}  // namespace
