// Paints arbitrary lines with arbitrary attribute words in an offscreen text
// edit window: display options, selection, scroll position, caret and
// marker chosen by the input, tabs kept or not, markup colour coding on or
// off. Nothing may crash, hang or read past a line; the screen map marks no
// cell past a line's end cell.
// Input: byte 0 the display options, byte 1 the select mode, bytes 2 to 5
// the selection's corners, byte 6 the tab width (bit 0x80: tabs kept),
// byte 7 the file type, byte 8 the top line, byte 9 the left column; the
// rest lines of text, each an attribute word per byte taken from the input
// itself (so words with every bit set occur).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/options/tv_options.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "FrameWork/TextEdit/view/tv_messages.h"
#include "Platform/user_interface.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"
#include "fuzz_require.h"

using namespace win;

namespace {

constexpr int FUZZ_WIDTH = 400, FUZZ_HEIGHT = 200;
constexpr uint32_t FILE_TYPES[] = {6145, 6401, 0x2000, 26626};
// The display options byte 0 may switch.
constexpr uint32_t OPTION_BITS[] = {TVE_SHOW_LINE_ENDINGS, TVE_SHOW_GUIDES,  TVE_SHOW_LINE_NUMBERS, TVE_SHOW_LINE_MARKERS,
                                    TVE_SHOW_REVISIONS,    TVE_SHOW_SPACES,  TVE_COLOR_CODE,        TVE_SPELL_CHECK};

struct harness {
  HWND window = nullptr;
  text_view* view = nullptr;
  harness() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui_set_quiet(true);
    tv_option_sets::settings().set_defaults();
    text_view::register_classes();
    window = CreateWindowExA(0, "text_view", "", WS_OVERLAPPEDWINDOW, 0, 0, FUZZ_WIDTH, FUZZ_HEIGHT, nullptr,
                             nullptr, textview::instance(), nullptr);
    view = text_view::from_window(window);
    if (view != nullptr) SendMessageA(window, WM_SIZE, 0, MAKELPARAM(FUZZ_WIDTH, FUZZ_HEIGHT));
  }
};

uint32_t word_at(const uint8_t* data, size_t size, size_t at) {
  uint32_t word = 0;
  for (size_t i = 0; i < 4; ++i) word = word << 8 | data[(at + i) % size];
  return word;
}

int paint_input(const uint8_t* data, size_t size) {
  if (size < 11) return 0;
  static harness* shot = new harness;
  text_view* view = shot->view;
  if (view == nullptr) return 0;
  mapped_data document;
  if (document.map_new(0x3000, static_cast<int>(FILE_TYPES[data[7] % 4]), 0) < 0) return 0;
  document.file_type = FILE_TYPES[data[7] % 4];
  if (data[6] & 0x80) document.state |= MD_MAP_KEEP_TABS;
  document.tab_size = data[6] & 0x3F;  // 0 and over 32 included
  // The lines and their words.
  const uint8_t* text = data + 10;
  const size_t length = size - 10;
  int line = 0;
  for (size_t start = 0; start <= length && line < 400;) {
    size_t end = start;
    while (end < length && text[end] != '\n') ++end;
    std::string bytes(reinterpret_cast<const char*>(text + start), end - start);
    std::replace(bytes.begin(), bytes.end(), '\0', ' ');
    std::vector<uint32_t> words(bytes.size() + 1, 0);
    for (size_t i = 0; i < bytes.size(); ++i) words[i] = word_at(data, size, start + i) | 1;  // 0 ends the list
    if (document.insert_line(line++, bytes.c_str(), words.data()) < 0) break;
    start = end + 1;
  }
  if (SendMessageA(shot->window, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(&document)) < 0) return 0;
  // Options, selection, scroll position, caret and marker.
  for (size_t bit = 0; bit < 8; ++bit) {
    if (data[0] & (1u << bit)) view->edit_flags |= OPTION_BITS[bit];
    else view->edit_flags &= ~OPTION_BITS[bit];
  }
  view->window_flags |= TVW_FOCUSED;
  edx_select_s area{data[2] % 64 - 8, data[3] * 4 - 100, data[4] % 64 - 8, data[5] * 4 - 100, 0};
  view->select_mode = data[1] % 4;
  *view->areas() = area;
  view->select_area_count = 1;
  const tv_position_s top_left{data[9] * 16, data[8] % std::max(line, 1)};
  SendMessageA(shot->window, TVM_SET_TOP_LEFT, 1, reinterpret_cast<LPARAM>(&top_left));
  const tv_position_s caret{data[9] * 8 - 50, data[8] - 20};
  SendMessageA(shot->window, WM_EDIT_SET_CARET_POS, 0, reinterpret_cast<LPARAM>(&caret));
  SendMessageA(shot->window, WM_EDIT_SET_MARKER_POS, 0, reinterpret_cast<LPARAM>(&caret));
  InvalidateRect(shot->window, nullptr, TRUE);
  SendMessageA(shot->window, WM_PAINT, 0, 0);
  // No cell past a line's end cell is marked.
  if (!(view->window_flags & 0x1) && view->document == &document) {
    const auto* map = static_cast<const uint8_t*>(view->screen_map_memory.pointer);
    const int row_length = view->visible_columns + 1;
    std::u16string shown;
    std::vector<uint32_t> attributes;
    for (int row = 0; row <= view->visible_lines; ++row) {
      const int at = view->view_area.top_line + row;
      if (at >= document.line_count) break;
      require(view->read_paint_line(at, &shown, &attributes) == 0);
      require(shown.size() == attributes.size());
      for (int cell = 0; cell < row_length; ++cell)
        if (view->view_area.left_column + cell > static_cast<int>(shown.size()))
          require(map[row * row_length + cell] == 0);
    }
  }
  // Unfocused: the bitmap goes after painting.
  view->window_flags &= ~TVW_FOCUSED;
  InvalidateRect(shot->window, nullptr, TRUE);
  SendMessageA(shot->window, WM_PAINT, 0, 0);
  require(view->paint_dc == nullptr);
  view->window_flags &= ~0x1u;
  view->select_mode = 0;
  SendMessageA(shot->window, WM_SET_MAP_CLASS, 0, 0);
  return 0;
}

}  // namespace

// Every file type and select mode once first, so that what the libraries
// make once a thread (the toolkit, per-thread buffers) is not taken for a
// leak of the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static const char warm_up[] = "\xFF\x01\x00\x02\x00\x09\x84\x01\x00\x00<p>a\tb &amp; c</p>\n\fpage\n\t\txyz \xA0";
  std::string input(warm_up, sizeof warm_up - 1);
  for (int type = 0; type < 4; ++type)
    for (int mode = 0; mode < 4; ++mode)
      for (int options : {0x00, 0xFF}) {
        input[0] = static_cast<char>(options);
        input[1] = static_cast<char>(mode);
        input[7] = static_cast<char>(type);
        paint_input(reinterpret_cast<const uint8_t*>(input.data()), input.size());
      }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return paint_input(data, size); }
