// Edits a small document on an offscreen page view as a user would: typed
// characters (entities, quotes and spaces among them), Delete, Backspace,
// Enter, Shift+Enter and clicks at positions the input chooses. After the
// script the view's display store must pass its consistency check, the
// edited text must compose afresh in a second view with a consistent store,
// and undoing every step must give back the original text byte for byte.
// Input: byte 0 the number of steps, then two bytes a step (what, and its
// argument), the rest the document (NUL bytes read as spaces).
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/PageControl/paint/tests/offscreen_view.h"
#include "Platform/key_state.h"
#include "Platform/win/input.h"
#include "fuzz_require.h"

namespace {

constexpr int VIEW_WIDTH = 480, VIEW_HEIGHT = 320;
constexpr int MAX_STEPS = 40;
constexpr int UNDO_LIMIT = 4000;
constexpr unsigned CARET_CENTRED = 2;
constexpr uint32_t KEY_DELETE = 46, KEY_SHIFT = 0x10;
// What a typed step types: letters, the characters that become entities or
// typographic quotes, spaces (doubled spaces are refused or move on) and
// a character above 0x7F.
constexpr unsigned char TYPED[] = {'a', 'Z', '1', ' ', ' ', '"', '\'', '<', '>', '&', ';', '-', '.', 0xE9, 0xA0, '\t'};

struct editor {
  HWND parent = nullptr, window = nullptr;
  page_control* view = nullptr;
  std::unique_ptr<mapped_data> document;

  editor() {
    if (!paint_offscreen::start()) return;
    parent = win::CreateWindowExA(0, "pc_offscreen_parent", "parent", win::WS_VISIBLE, 0, 0, VIEW_WIDTH,
                                  VIEW_HEIGHT, nullptr, nullptr, nullptr, nullptr);
    if (!parent) return;
    window = win::CreateWindowExA(0, "page_control", "", win::WS_CHILD | win::WS_VISIBLE, 0, 0, VIEW_WIDTH,
                                  VIEW_HEIGHT, parent, nullptr, nullptr, nullptr);
    view = window ? page_control::from_window(window) : nullptr;
  }
  // The text mapped with undo on and composed in the view; the attach's answer.
  int open(const std::string& text) {
    close();
    document = std::make_unique<mapped_data>();
    uint64_t flags = MD_MAP_KEEP_TABS | MD_MAP_UNDO;
    if (document->map_string(text.c_str(), &flags, nullptr) < 0) {
      document.reset();
      return -1;
    }
    document->state |= MD_MAP_UNDO;
    const int attached =
        static_cast<int>(win::SendMessageA(window, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(document.get())));
    view->repaint_view(false);
    return attached;
  }
  void close() {
    if (document && window && win::IsWindow(window)) win::SendMessageA(window, WM_SET_MAP_CLASS, 1, 0);
    document.reset();
  }
  std::string text() const {
    std::string all;
    std::vector<char> buffer;
    for (int y = 0; y < document->get_total_lines(); ++y) {
      buffer.resize(static_cast<size_t>(std::max(document->longest_line, 0)) + 65536);
      int length = 0;
      require(document->read_line(y, buffer.data(), &length) >= 0);
      all.append(buffer.data(), static_cast<size_t>(length));
      all += '\n';
    }
    return all;
  }
  void character(unsigned char c) { win::SendMessageA(window, win::WM_CHAR, c, 1); }
  void click(int x, int y, bool shift) {
    platform::set_key_down(KEY_SHIFT, shift);
    const WPARAM keys = win::MK_LBUTTON | (shift ? win::MK_SHIFT : 0);
    win::SendMessageA(window, win::WM_LBUTTONDOWN, keys, win::MAKELPARAM(x, y));
    win::SendMessageA(window, win::WM_LBUTTONUP, 0, win::MAKELPARAM(x, y));
    platform::set_key_down(KEY_SHIFT, false);
  }
  // What the steps posted (copy, undo, notices) is handled before the next input.
  void drain() {
    win::MSG msg;
    for (int i = 0; i < 256 && win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_REMOVE); ++i) win::DispatchMessageA(&msg);
  }
};

void step(editor& e, uint8_t what, uint8_t argument) {
  page_control* view = e.view;
  switch (what % 8) {
    case 0:
    case 1:
    case 2: e.character(TYPED[argument % sizeof TYPED]); break;
    case 3: win::SendMessageA(e.window, win::WM_KEYDOWN, KEY_DELETE, 1); break;
    case 4: e.character('\b'); break;
    case 5:
      // Enter, with Shift when the argument is odd.
      platform::set_key_down(KEY_SHIFT, argument & 1);
      e.character('\r');
      platform::set_key_down(KEY_SHIFT, false);
      break;
    case 6:
      // A click on a 16 x 16 grid of the window, Shift held on the top bit.
      e.click((argument & 15) * VIEW_WIDTH / 16 + 3, ((argument >> 4) & 7) * VIEW_HEIGHT / 8 + 5, argument & 0x80);
      break;
    default: {
      // The caret on a document position: a line, then a column in it.
      const int lines = std::max(e.document->get_total_lines(), 1);
      const int y = argument % lines;
      int size = 0, attributes = 0;
      e.document->get_native_data_size(y, &size, &attributes);
      const int x = size > 0 ? (argument * 37) % (size + 1) : 0;
      view->status.caret_x = x, view->status.caret_y = y;
      view->set_caret_position(x, y, CARET_CENTRED);
      break;
    }
  }
  e.drain();
}

int edit_input(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static editor* e = new editor;
  static editor* fresh = new editor;
  if (!e->view || !fresh->view) return 0;
  // The click series of all views would go on from the last input's clicks
  // when it ran within the double-click time: each input starts its own, so
  // that what it finds replays from its file alone.
  page_control::click_series_reset();
  const size_t steps = std::min<size_t>(data[0] % (MAX_STEPS + 1), (size - 1) / 2);
  std::string text(reinterpret_cast<const char*>(data + 1 + 2 * steps), size - 1 - 2 * steps);
  std::replace(text.begin(), text.end(), '\0', ' ');

  if (e->open(text) != 0 || e->view->compose_object == nullptr) {
    e->view->error_mode = 0;
    e->close();
    return 0;
  }
  const std::string original = e->text();
  for (size_t i = 0; i < steps; ++i) step(*e, data[1 + 2 * i], data[2 + 2 * i]);
  require(e->view->error_mode == 0);

  // The store the edits left is consistent.
  require(e->view->compose_object != nullptr);
  require(e->view->compose_object->check_object_thread() == 0);

  // The edited text composes again from scratch.
  const std::string edited = e->text();
  std::string reread = edited;
  if (!reread.empty()) reread.pop_back();
  require(fresh->open(reread) == 0);
  require(fresh->view->compose_object != nullptr && fresh->view->compose_object->check_object_thread() == 0);
  fresh->close();

  // Undo gives back the original.
  md_undo_entry_s selection{};
  for (int i = 0; i < UNDO_LIMIT && e->document->undo(1, &selection) >= 0; ++i) {
  }
  require(e->text() == original);
  e->close();
  return 0;
}

}  // namespace

// One edit first, so that what the libraries make once a thread (the
// toolkit, per-thread buffers) is not taken for a leak of the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static const char warm_up[] =
      "\x04\x07\x05\x00\x01\x05\x00\x03\x00"
      "<HTML><BODY><P>a <B>b</B> c</P><UL><LI>d</UL><TABLE BORDER><TR><TD>e<TD>f</TABLE></BODY></HTML>";
  edit_input(reinterpret_cast<const uint8_t*>(warm_up), sizeof warm_up - 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return edit_input(data, size); }
