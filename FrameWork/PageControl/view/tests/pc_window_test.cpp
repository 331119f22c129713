// The page view window offscreen: the edit-control messages, width
// tracking and its timer, the read-only disabled view and its page colour,
// the dialog view's key translator, the default tables and the document a
// host hands over.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/view/tests/pc_window_fixture.h"
#include "FrameWork/SGML/core/dtd.h"
#include "Platform/win/gdi.h"

namespace {

using namespace pc_window_testing;

// Virtual-key code of F5 (0x74), sent as the wparam of WM_KEYDOWN in the key translator test.
constexpr WPARAM vk_f5 = 116;

// Message 177 is EM_SETSEL, with the start in wparam and the end in lparam. The cases pin down
// three outcomes: 0 and -1 select the whole body, equal ends clear the selection, and a real range
// such as 2 to 7 changes nothing. That last case runs from both selection modes, so a handler that
// forced either mode would fail one of them.
TEST_F(PageWindowTest, EditSelectMessagesClearSelectAllOrDoNothing) {
  HWND view = open_view(300, 200);
  ASSERT_NE(view, nullptr);
  page_control* object = object_of(view);
  ASSERT_NE(object, nullptr);
  ASSERT_GT(object->document->get_total_lines(), -1);

  struct select_case {
    WPARAM start;
    LPARAM end;
    int sel_mode_before;
    int sel_mode_after;
  };
  const select_case cases[] = {
      {0, -1, 0, 1},  // selects the whole body
      {5, 5, 1, 0},   // clears
      {2, 7, 1, 1},   // leaves the selection alone
      {2, 7, 0, 0},
  };
  for (const select_case& c : cases) {
    // The starting mode is set by direct calls on the object, so what is checked afterwards can
    // only come from the message under test.
    if (c.sel_mode_before == 1)
      object->select_all_linear(0);
    else
      object->select_reset(0);
    EXPECT_EQ(SendMessageA(view, 177, c.start, c.end), 0);
    EXPECT_EQ(object->status.sel_mode, c.sel_mode_after) << c.start << "," << c.end;
  }

  // The range's messages are answered here, but for four left to the default
  // procedure; messages outside the range go there too.
  for (UINT message : {176u, 178u, 190u, 191u, 192u, 193u, 195u, 202u, 215u, 216u, 175u}) {
    // The packet and the code are fresh for each message. A code still 0 after the call means the
    // view answered the message itself, while ERROR_FUNCTION_NOT_SUPPORTED means it is left to the
    // default procedure.
    wm_packet_s packet{view, message, 0, 0, nullptr, 0, 0, 0};
    int code = 0;
    object->default_message(&packet, &code);
    // The range is 176 to 215 with both ends included. 175 and 216 are in the list to catch an
    // off-by-one at either end.
    const bool to_default = message == 191 || message == 192 || message == 195 || message == 202 || message < 176 ||
                            message > 215;
    EXPECT_EQ(code, to_default ? ERROR_FUNCTION_NOT_SUPPORTED : 0) << message;
  }
}

// A tracked width is the client width less a margin on both sides. Page_left holds one margin in
// layout units, 15 to the pixel: 60 is 4 pixels, so a dialog view gives 300 - 8 = 292, and 75 is 5
// pixels, so a plain view gives 300 - 10 = 290.
TEST_F(PageWindowTest, TrackedComposeWidthFollowsTheClientWidth) {
  struct width_case {
    bool dialog;
    int client_width;
    int compose_width;
  };
  // The 90 pixel cases do not follow the plain subtraction: the expected widths, 91 and 95, are
  // larger than the client area itself.
  const width_case cases[] = {{true, 300, 292}, {false, 300, 290}, {true, 90, 91}, {false, 90, 95}};
  for (const width_case& c : cases) {
    HWND view = open_view(c.client_width, 100, c.dialog ? DIALOG_STYLE : 0);
    ASSERT_NE(view, nullptr);
    page_control* object = object_of(view);
    EXPECT_TRUE(object->is_track_width());
    EXPECT_EQ(object->is_dialog_control() != 0, c.dialog);
    EXPECT_EQ(object->page_left, c.dialog ? 60 : 75);
    ASSERT_EQ(object->size_set(-1, -1), 0);
    ASSERT_EQ(object->size_setup_width(), 0);
    EXPECT_EQ(object->options.compose_width_px, c.compose_width) << (c.dialog ? "dialog " : "view ") << c.client_width;
    // The width is kept in pixels and in layout units, and the two must agree: 292 pixels are 4380
    // units.
    EXPECT_EQ(object->options.compose_width_lu, c.compose_width * 15);
  }
  // A width in pixels is kept as a measure and ends tracking; 0 tracks the
  // window again; a width past the measure's number field is held to it.
  HWND fixed = open_view(300, 100);
  page_control* object = object_of(fixed);
  struct render_case {
    LPARAM width;
    bool tracking;
    uint32_t measure;
    int pixels;
  };
  // The measure is a unit flag, 0x40000000, joined with the width in hundredths, so 640 becomes
  // 64000. The number field ends below 2^26 = 67108864, which holds 671088 whole pixels, or
  // 67108800. The cases share one view and their order matters: 0 has to bring back the tracking
  // that 640 ended.
  const render_case renders[] = {{640, false, 0x40000000u | 64000u, 640},
                                 {0, true, 0x40000000u, 290},
                                 {0x7FFFFFF, false, 0x40000000u | 67108800u, 671088}};
  for (const render_case& c : renders) {
    ASSERT_GE(SendMessageA(fixed, WM_SET_RENDER_WIDTH, 0, c.width), 0) << c.width;
    EXPECT_EQ(object->is_track_width(), c.tracking) << c.width;
    EXPECT_EQ(object->options.compose_width, c.measure) << c.width;
    EXPECT_EQ(object->options.compose_width_px, c.pixels) << c.width;
    // A fixed width also moves the page's left edge, from 75 units (5 pixels) to 150 (10 pixels).
    EXPECT_EQ(object->page_left, c.tracking ? 75 : 150) << c.width;
  }
}

// While the left button is down, as in a sizing drag, a changed width is only marked as pending.
// The timer does the recompose once the button is up, so a drag does not lay the document out at
// each step.
TEST_F(PageWindowTest, WidthTimerRecomposesOnceAfterTheButtonIsReleased) {
  HWND view = open_view(400, 200);
  page_control* object = object_of(view);
  // Messages left from creating the window are handled first, so that they do not count as
  // recomposes after the baseline is taken.
  pump_for(50);
  const int before = object->recompose_count;

  // The button state is set through the platform layer because no real mouse is involved. The
  // fixture releases all keys in TearDown, so a failed assertion below does not leave the button
  // held for the next test.
  platform::set_key_down(VK_LBUTTON, true);
  ASSERT_TRUE(SetWindowPos(view, nullptr, 0, 0, 320, 200, SWP_NOZORDER | SWP_NOMOVE));
  EXPECT_TRUE(object->view_flags & PC_VIEW_TRACK_PENDING);
  // While the button is held the timer keeps ticking and nothing recomposes.
  pump_for(700);
  EXPECT_EQ(object->recompose_count, before);
  EXPECT_TRUE(object->view_flags & PC_VIEW_TRACK_PENDING);

  platform::set_key_down(VK_LBUTTON, false);
  EXPECT_TRUE(pump_until([&] { return object->recompose_count > before; }, 3000)) << "the watchdog ended the wait";
  // A second wait shows that the timer has stopped: if it were still recomposing, the count would
  // go past before + 1.
  pump_for(700);
  EXPECT_EQ(object->recompose_count, before + 1);
  EXPECT_FALSE(object->view_flags & PC_VIEW_TRACK_PENDING);
  // The new client width of 320 less the plain view's two 5 pixel margins.
  EXPECT_EQ(object->options.compose_width_px, 310);
}

// Read-only state and page colour are separate. Both styles block editing, but only the disabled
// view turns grey; a view that is read-only by style keeps the white page.
TEST_F(PageWindowTest, DisabledViewIsReadOnlyAndPaintsItsPageColour) {
  struct paint_case {
    DWORD style;
    bool read_only;
    COLORREF page;
  };
  const paint_case cases[] = {
      {0, false, 0xFFFFFF}, {WS_DISABLED, true, 0xF4F4F4}, {PC_STYLE_READ_ONLY, true, 0xFFFFFF}};
  for (const paint_case& c : cases) {
    HWND view = open_view(120, 80, c.style);
    ASSERT_NE(view, nullptr);
    page_control* object = object_of(view);
    EXPECT_EQ((object->view_flags & PC_VIEW_READ_ONLY) != 0, c.read_only) << c.style;
    EXPECT_EQ(object->is_edit_enabled(), !c.read_only) << c.style;
    // Sending WM_PAINT paints before the call returns, so the pixel can be read at once without
    // pumping messages.
    SendMessageA(view, WM_PAINT, 0, 0);
    HDC dc = GetDC(view);
    // The middle of the 120 by 80 view, away from its borders.
    EXPECT_EQ(GetPixel(dc, 60, 40), c.page) << c.style;
    ReleaseDC(view, dc);
  }
}

// A page view whose keyboard operations count what reaches them.
class counting_view : public page_control {
 public:
  int key_downs = 0;
  // Counts first and then passes the key on, so the view behaves as usual. A key taken by the
  // translator does not get here, which is what the test measures.
  LRESULT key_down_message(wm_packet_s* packet) override {
    ++key_downs;
    return page_control::key_down_message(packet);
  }
};

// Puts a counting_view in the window's user pointer before message_proc sees WM_CREATE, so the
// page view code works on that object. An object already set is left in place. The casts in the
// test below depend on this.
LRESULT counting_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CREATE && wfc::get_window_user_pointer(window) == nullptr)
    wfc::set_window_user_pointer(window, new counting_view);
  return page_control::message_proc(window, message, wparam, lparam);
}

// Both views use the same window class, so the dialog style alone decides whether there is a key
// translator.
TEST_F(PageWindowTest, DialogKeyTranslatorConsumesFunctionKeys) {
  WNDCLASSEXA counting_class{};
  counting_class.cbSize = sizeof counting_class;
  counting_class.lpfnWndProc = counting_procedure;
  counting_class.lpszClassName = "pc_counting_view";
  RegisterClassExA(&counting_class);

  HWND dialog_view = open_view(200, 100, DIALOG_STYLE, "", "pc_counting_view");
  HWND plain_view = open_view(200, 100, 0, "", "pc_counting_view");
  ASSERT_NE(dialog_view, nullptr);
  ASSERT_NE(plain_view, nullptr);
  auto* dialog_object = static_cast<counting_view*>(object_of(dialog_view));
  auto* plain_object = static_cast<counting_view*>(object_of(plain_view));
  ASSERT_NE(dialog_object->key_translator, nullptr);
  EXPECT_EQ(plain_object->key_translator, nullptr);

  EXPECT_EQ(SendMessageA(dialog_view, WM_KEYDOWN, vk_f5, 0), 0);
  EXPECT_EQ(dialog_object->key_downs, 0) << "the translator took F5";
  SendMessageA(dialog_view, WM_KEYDOWN, 'A', 0);
  EXPECT_EQ(dialog_object->key_downs, 1) << "a plain letter goes on";
  // The control case: the same F5 reaches the plain view's handler, so the zero count above is the
  // translator's doing.
  SendMessageA(plain_view, WM_KEYDOWN, vk_f5, 0);
  EXPECT_EQ(plain_object->key_downs, 1);
}

// A failed read returns a marker text, so a comparison shows it as unreadable and not as an empty
// line.
std::string line_text(mapped_data* document, int line) {
  std::vector<char> text(MD_MAX_LINE_LENGTH + 1, 0);
  int length = 0;
  if (document->read_line(line, text.data(), &length) < 0) return "(unreadable)";
  return std::string(text.data(), static_cast<size_t>(length));
}

TEST_F(PageWindowTest, DialogViewShowsItsTextAfterTheEmptyParagraph) {
  HWND view = open_view(200, 100, DIALOG_STYLE, "<P>Hello</P>");
  page_control* object = object_of(view);
  ASSERT_EQ(object->document, &object->own_document);
  ASSERT_EQ(object->document->get_total_lines(), 2);
  EXPECT_EQ(line_text(object->document, 0), "<P STYLE=\"margin: 0pt\">&nbsp;</P>");
  EXPECT_EQ(line_text(object->document, 1), "<P>Hello</P>");
}

TEST_F(PageWindowTest, DefaultColoursAndExtraMarkersMatchTheirTables) {
  HWND view = open_view(100, 100);
  page_control* object = object_of(view);
  const std::pair<int, uint32_t> set_entries[] = {
      {0, 1},         {1, 0xFFFFFF},  {2, 0xF4F4F4},  {3, 0x008000},  {4, 0xBFAB50},  {5, 0x80E080},  {6, 0xE8F0E8},
      {7, 0xF4FFF4},  {8, 0xE0E0FF},  {9, 0x00FFFF},  {10, 0xC2E1C3}, {11, 0xE0E0E0}, {12, 0xC04040}, {13, 0x7F7F7F},
      {14, 0xB4B4B4}, {16, 0x0000E0}, {17, 0xC0C0C0}, {18, 0xF8F8F8}, {21, 0x0000E0}, {22, 0xFF0000}, {23, 0x0000C0},
      {24, 0xFF2020}, {26, 0x0000A0}, {27, 0x606060}, {31, 0x202020}, {32, 0xFF4040}, {33, 0x000080}, {34, 0xC00000},
      {35, 0x0000C0}, {41, 0xD9D9D9}, {42, 0xFCD3BA}, {44, 0x404040}, {45, 0xFFFFFF}, {46, 0x0000C0}, {47, 0xC0C0C0},
      {48, 0x404040}, {51, 0xFFFF00}, {55, 0xC0C0C0}, {56, 0x404040}, {57, 0x808080}, {58, 0x404040}, {61, 0xE0C0C0},
      {62, 0xE0A0A0}, {63, 0xFCBA92}, {64, 0xFCBA92}, {71, 0x008000}, {72, 0xFFFFFF}, {73, 0x24F7FA}, {74, 0x00C000},
      {75, 0x55E3F8}, {76, 0x5030FF}};
  // Entries missing from the list above, such as 15, 19 and 20, stay zero here, so the loop also
  // checks that the view leaves them at zero.
  uint32_t expected[PC_COLOR_COUNT] = {};
  for (auto [entry, value] : set_entries) expected[entry] = value;
  for (int entry = 0; entry < PC_COLOR_COUNT; entry++)
    EXPECT_EQ(object->options.colors[entry], expected[entry]) << "entry " << entry;

  const uint16_t codes[PC_EXTRA_MARKER_COUNT] = {88, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149, 176, 177, 178};
  EXPECT_EQ(object->extra_markers.counters[0], 0);
  EXPECT_EQ(object->extra_markers.counters[1], 0);
  for (int slot = 0; slot < PC_EXTRA_MARKER_COUNT; slot++) {
    EXPECT_EQ(object->extra_markers.slots[slot].code, codes[slot]) << slot;
    EXPECT_EQ(object->extra_markers.slots[slot].color, 0xFF000000u) << slot;
  }
  // Defaults of the view's record a host reads.
  EXPECT_EQ(object->guide_default_color, 0x80FF80u);
  EXPECT_EQ(object->current_guide, -1);
  EXPECT_EQ(object->frame_color, 0xF8F8F8u);
  EXPECT_EQ(object->options.zoom, 100);
  EXPECT_EQ(object->pixel_lu, 15);
  EXPECT_EQ(object->hundred_px_lu, 1500);
}

// The document's destroyed-callback tells whether a document was deleted.
int documents_deleted = 0;
// Counts a document's deletion through its DTD release callback, releasing
// the DTD the view's parser gave the document as the callback it stands for.
int note_document_deleted(mapped_data* document) {
  if (document->document_dtd != nullptr) dtd::release_edit_file_dtd(document);
  ++documents_deleted;
  return 0;
}

// Returns a one-line document on the heap, owned by the caller until a view takes it over. EXPECT
// is used because the ASSERT macros cannot be used in a function that returns a value.
mapped_data* new_host_document() {
  auto* document = new mapped_data;
  EXPECT_GE(document->map_new(0x6000, 6401, 0), 0);
  EXPECT_GE(document->insert_line(0, "<P>host</P>"), 0);
  document->dtd_release = note_document_deleted;
  return document;
}

// Follows the ownership that each mode of WM_SET_MAP_CLASS gives, using the deletion count. The
// handed document is gone once its view is destroyed, so its pointer is not used after that.
TEST_F(PageWindowTest, DocumentHandedOverGoesWithTheView) {
  // The counter is global and other tests delete documents with the same callback, so it has to
  // start from zero here.
  documents_deleted = 0;
  // Mode 2 hands the document over: closing the view deletes it.
  HWND view = open_view(200, 100);
  mapped_data* handed = new_host_document();
  ASSERT_GE(SendMessageA(view, WM_SET_MAP_CLASS, 2, reinterpret_cast<LPARAM>(handed)), 0);
  // Set again after the attach, because the count depends on this callback still being in place
  // when the document is deleted.
  handed->dtd_release = note_document_deleted;
  EXPECT_EQ(object_of(view)->document, handed);
  EXPECT_TRUE(object_of(view)->status.status_flags & PC_STATUS_HANDED_OVER);
  DestroyWindow(view);
  EXPECT_EQ(documents_deleted, 1);

  // Mode 0 only shows it: the host keeps and deletes it.
  HWND shown_view = open_view(200, 100);
  mapped_data* kept = new_host_document();
  ASSERT_GE(SendMessageA(shown_view, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(kept)), 0);
  kept->dtd_release = note_document_deleted;
  DestroyWindow(shown_view);
  EXPECT_EQ(documents_deleted, 1);
  delete kept;
  // The step from 1 to 2 also proves that the callback was still in place, so the unchanged count
  // after closing the view was a real result.
  EXPECT_EQ(documents_deleted, 2);

  // Detaching keeps the compose object; falling back shows the private document.
  HWND third = open_view(200, 100);
  page_control* object = object_of(third);
  // Mode 0 with no document detaches the view: the document becomes null and both status bits are
  // set together. Mode 1 below needs no document, as it returns to the private one.
  ASSERT_GE(SendMessageA(third, WM_SET_MAP_CLASS, 0, 0), 0);
  EXPECT_EQ(object->document, nullptr);
  EXPECT_EQ(object->status.status_flags & (PC_STATUS_ATTACHED | PC_STATUS_DETACHED), PC_STATUS_ATTACHED | PC_STATUS_DETACHED);
  EXPECT_NE(object->compose_object, nullptr);
  ASSERT_GE(SendMessageA(third, WM_SET_MAP_CLASS, 1, 0), 0);
  EXPECT_EQ(object->document, &object->own_document);
}

TEST_F(PageWindowTest, DocumentsKnowTheViewThatShowsThem) {
  // The private document is shown from creation: it knows the view, hands it
  // to an attached document and takes it back when the view falls back.
  HWND view = open_view(200, 100);
  page_control* object = object_of(view);
  EXPECT_EQ(object->own_document.get_window(0), view);
  mapped_data* shown = new_host_document();
  ASSERT_GE(SendMessageA(view, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(shown)), 0);
  EXPECT_EQ(object->own_document.get_window(0), nullptr);
  EXPECT_EQ(shown->get_window(0), view);
  ASSERT_GE(SendMessageA(view, WM_SET_MAP_CLASS, 1, 0), 0);
  EXPECT_EQ(shown->get_window(0), nullptr);
  EXPECT_EQ(object->own_document.get_window(0), view);
  // The view must take up one slot only; an entry in slot 1 would mean that falling back had
  // registered it twice.
  EXPECT_EQ(object->own_document.get_window(1), nullptr);
  DestroyWindow(view);
  delete shown;
}

// The compose object belongs to the document and counts its holders, one for each view showing it.
// Both views attach in mode 0, so the document outlives them and the test deletes it last.
TEST_F(PageWindowTest, ViewsOfOneDocumentShareItsComposeObject) {
  mapped_data* shown = new_host_document();
  HWND first = open_view(200, 100);
  HWND second = open_view(200, 100);
  ASSERT_GE(SendMessageA(first, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(shown)), 0);
  ASSERT_GE(SendMessageA(second, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(shown)), 0);
  compose* shared = object_of(first)->compose_object;
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(object_of(second)->compose_object, shared);
  EXPECT_EQ(compose::of_document(shown), shared);
  EXPECT_EQ(shared->holder_count(), 2);
  // Closing either view leaves the object to the other; the last frees it.
  DestroyWindow(first);
  EXPECT_EQ(compose::of_document(shown), shared);
  EXPECT_EQ(shared->holder_count(), 1);
  DestroyWindow(second);
  EXPECT_EQ(compose::of_document(shown), nullptr);
  delete shown;
}

}  // namespace
