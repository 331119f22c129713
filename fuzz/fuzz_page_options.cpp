// A page view's options text and the style records of its position
// information, over texts the input writes. The options text goes to a
// view over a small composed document as a host sends it (the option
// message); the tag goes into a style record directly and, inside the same
// small document, into the records the caret's position information builds.
// Invariants: the message answers as processed; only the settable option
// bits change, applying a text twice changes nothing more, and the text the
// view writes back sets the same bits again; the repainted (and, when the
// input asks, recomposed) store passes its check; every text a style record
// names lies in the view's pool, an erroneous value is marked as one, and
// more than eight further parameters set the mark for more.
// Input: byte 0 the choices (bit 0: recompose after the options), then the
// options text up to the first NUL byte, the rest the tag (NUL bytes read
// as spaces).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/PageControl/paint/tests/offscreen_view.h"
#include "FrameWork/PageControl/view/page_control.h"
#include "FrameWork/PageControl/view/page_control_detail.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "fuzz_require.h"

namespace {

constexpr int VIEW_WIDTH = 400, VIEW_HEIGHT = 300;
constexpr unsigned WM_OPTIONS_GET = 2434, WM_OPTIONS_SET = 2438;
constexpr LRESULT PROCESSED = 0x20000000;
constexpr uint32_t SETTABLE_BITS = 0xFFF8u;  // Uncoded to Spelling
constexpr uint32_t NOT_GIVEN = 0xFFFFFFFFu;
constexpr uint32_t POOL_VALUE = 0xF8000000u, POOL_ERROR = 0xD8000000u, POOL_MASK = 0xF8000000u;
constexpr uint32_t RECOMPOSE = 0x1;
constexpr int CARET_PLACES = 12;
constexpr size_t TAG_LIMIT = 8192;
// Slots that hold the bare pool index of an attribute's text.
constexpr int TEXT_SLOTS[] = {115, 117, 118, 126, 158, 174, 196, 201};

// The page the options and the tag are tried on: the tag after bold text
// in a paragraph and in a table cell.
std::string page_with(const std::string& tag) {
  return "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>\r\n<P>a <B>b</B> " + tag + "c</P>\r\n"
         "<TABLE BORDER><TR><TD>d " + tag + "e</TD><TD>f</TD></TR></TABLE>\r\n<UL><LI>g</LI></UL>\r\n"
         "</BODY></HTML>\r\n";
}

bool is_pool_reference(uint32_t slot) {
  return (slot & POOL_MASK) == POOL_VALUE || (slot & POOL_MASK) == POOL_ERROR;
}

// Every text the record names lies in the pool; the further entries are
// whole and the mark for more follows them.
void check_style(const page_control* view, const pc_pi_style_s& style) {
  const size_t pool = view->pi_pool.size();
  // The value slots before the further entries (whose first word is the
  // parameter's code, not a text).
  for (int i = 0; i < PC_PI_FURTHER_FIRST; ++i) {
    const uint32_t slot = style.slots[i];
    if (slot != NOT_GIVEN && is_pool_reference(slot)) require((slot & ~POOL_MASK) < pool);
  }
  for (int index : TEXT_SLOTS)
    if (style.slots[index] != NOT_GIVEN && !is_pool_reference(style.slots[index])) require(style.slots[index] < pool);
  int further = 0;
  for (int i = 0; i < PC_PI_FURTHER_COUNT; ++i) {
    const uint32_t* entry = &style.slots[PC_PI_FURTHER_FIRST + 4 * i];
    if (entry[3] == NOT_GIVEN) {
      require(entry[1] == NOT_GIVEN && entry[2] == NOT_GIVEN);
      continue;
    }
    require(further == i);  // filled from the first on
    ++further;
    require(entry[3] == 1 || entry[3] == 2);
    require((entry[1] & POOL_MASK) == POOL_ERROR && (entry[2] & POOL_MASK) == POOL_VALUE);
    require((entry[1] & ~POOL_MASK) < pool && (entry[2] & ~POOL_MASK) < pool);
    const std::string name = view->pi_text(entry[1]);
    if (entry[3] == 2) require(name.size() >= 2 && name.front() == '[' && name.back() == ']');
  }
  const uint32_t more = style.slots[PC_PI_MORE_SLOT];
  require(more == NOT_GIVEN || (more == 1 && further == PC_PI_FURTHER_COUNT));
}

void check_store(page_control* view) {
  require(view->error_mode == 0);
  require(view->compose_object != nullptr);
  require(view->compose_object->check_object_thread() == 0);
}

// The options text through the option message, with its invariants.
void try_options(page_control* view, HWND window, const std::string& text) {
  const uint32_t before = view->options.display_flags;
  std::string sent = text;
  require(win::SendMessageA(window, WM_OPTIONS_SET, 0, reinterpret_cast<LPARAM>(sent.data())) == PROCESSED);
  const uint32_t once = view->options.display_flags;
  require((once & ~SETTABLE_BITS) == (before & ~SETTABLE_BITS));
  require(win::SendMessageA(window, WM_OPTIONS_SET, 0, reinterpret_cast<LPARAM>(sent.data())) == PROCESSED);
  require(view->options.display_flags == once);

  // The text the view writes sets the same bits on a view that had none.
  char written[PC_OPTIONS_TEXT_SIZE + 16];
  std::memset(written, 0x5A, sizeof written);
  require(win::SendMessageA(window, WM_OPTIONS_GET, 0, reinterpret_cast<LPARAM>(written)) == PROCESSED);
  require(std::memchr(written, 0, PC_OPTIONS_TEXT_SIZE) != nullptr);
  view->options.display_flags = once & ~SETTABLE_BITS;
  require(win::SendMessageA(window, WM_OPTIONS_SET, 0, reinterpret_cast<LPARAM>(written)) == PROCESSED);
  require(view->options.display_flags == once);
}

int options_input(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static auto* page = new paint_offscreen::view_window(VIEW_WIDTH, VIEW_HEIGHT);
  page_control* view = page->view;
  if (view == nullptr) return 0;
  const uint8_t choices = data[0];
  const char* begin = reinterpret_cast<const char*>(data + 1);
  const char* end = reinterpret_cast<const char*>(data + size);
  const char* split = std::find(begin, end, '\0');
  const std::string options(begin, split);
  std::string tag(split == end ? end : split + 1, end);
  if (tag.size() > TAG_LIMIT) tag.resize(TAG_LIMIT);
  std::replace(tag.begin(), tag.end(), '\0', ' ');
  std::replace(tag.begin(), tag.end(), '\r', ' ');
  std::replace(tag.begin(), tag.end(), '\n', ' ');

  // The tag alone: its record filled straight from its parameters.
  if (!tag.empty()) {
    mapped_data line;
    uint64_t flags = 0;
    sgml_access parser;
    if (line.map_string(tag.c_str(), &flags, nullptr) >= 0 && parser.setup(&line, -1, -1, -1, -1) >= 0) {
      parser.parse.set_sgml_element_class(&parser.element);
      if (parser.parse.get_tag_at_position(0, 0) >= 0) {
        view->pi_pool.assign(1, "--");
        pc_pi_style_s style{};
        require(view->load_position_info_array_style(&parser.element, &style) == 0);
        check_style(view, style);
      }
    }
  }

  // The page with the tag in it, composed in the view.
  if (page->attach(page_with(tag)) != 0) {
    view->error_mode = 0;
    page->detach();
    return 0;
  }
  check_store(view);

  // The options as a host sends them; the page painted with them.
  const uint32_t saved = view->options.display_flags;
  try_options(view, page->window, options);
  win::UpdateWindow(page->window);
  if (choices & RECOMPOSE) require(view->invalidate_all(pc_detail::INVALIDATE_RECOMPOSE) >= 0);
  check_store(view);

  // The position information where each of the first runs starts.
  compose* object = view->compose_object;
  int places = 0;
  for (int32_t ox = 1; ox <= object->object_count() && places < CARET_PLACES; ++ox) {
    ro_box_s run{};
    run.size = RO_BOX_SIZE;
    if (object->get_object(ox, &run) < 0 || (run.type & RO_KIND_MASK) != RO_TEXT_RUN || run.s_pos < 0) continue;
    ++places;
    view->status.caret_x = run.s_pos, view->status.caret_y = run.s_line;
    view->set_caret_position(run.s_pos, run.s_line, 0);
    view->pi_saved_ox = -1;
    const int result = view->update_position_info(0);
    require(result >= 0 || static_cast<uint32_t>(result) < 0xC0000000u);
    require(view->status.pi_count >= 0 && view->status.pi_count <= PC_PI_COUNT);
    for (int i = 0; i < view->status.pi_count; ++i) check_style(view, view->status.pi_entries[i].style);
  }
  require(view->error_mode == 0);

  view->options.display_flags = saved;
  page->detach();
  return 0;
}

}  // namespace

// One input first, so that what the libraries make once a thread (the
// toolkit, per-thread buffers) is not taken for a leak of the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static const char warm_up[] =
      "\x01"
      "EnableDisplayOption:Blocks Tables;DisableDisplayOption:Spaces;Units:Points\0"
      "<SPAN CLASS=\"x\" STYLE=\"color: red; margin-top: 2pt\" TITLE=\"y\">";
  options_input(reinterpret_cast<const uint8_t*>(warm_up), sizeof warm_up - 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return options_input(data, size); }
