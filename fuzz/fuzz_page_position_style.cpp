// The page view's options text and the position information's style
// record over arbitrary element parameters: the options text is applied to
// an offscreen page view and read back, and one start tag (or one comment,
// read as a comment-coded field) is parsed and turned into its 284-slot
// style record. Nothing may crash; the options read back fit their buffer,
// each slot holds "not given", a value, or a pool index the view can read,
// and the further-parameter entries and their overflow mark stay in shape.
// Input: byte 0 picks the element (its low bit: a comment instead of a
// tag), then the options text up to the first NUL, then the parameters.
#include <cstdint>
#include <string>

#include "FrameWork/PageControl/paint/tests/offscreen_view.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "fuzz_require.h"

namespace {

constexpr uint32_t NOT_GIVEN = 0xFFFFFFFFu;
constexpr uint32_t POOL_VALUE = 0xF8000000u, POOL_ERROR = 0xD8000000u;
constexpr const char* ELEMENTS[] = {"P", "TD", "IMG", "INPUT", "TABLE", "DIV", "LI", "A"};

bool pool_slot(uint32_t slot, size_t pool_size) {
  const uint32_t kind = slot & 0xF8000000u;
  if (kind != POOL_VALUE && kind != POOL_ERROR) return false;
  return (slot & 0x07FFFFFFu) < pool_size;
}

int position_input(const uint8_t* data, size_t size) {
  static paint_offscreen::view_window* page = new paint_offscreen::view_window(160, 120);
  page_control* view = page->view;
  if (view == nullptr || size < 1) return 0;
  const uint8_t pick = data[0];
  std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const size_t split = rest.find('\0');
  std::string options = rest.substr(0, split);
  std::string parameters = split == std::string::npos ? std::string() : rest.substr(split + 1);
  for (char& c : parameters)
    if (c == 0) c = ' ';

  // The options text, applied and read back.
  view->edit_set_options(options.data());
  char back[PC_OPTIONS_TEXT_SIZE + 16];
  std::fill(std::begin(back), std::end(back), '\x7F');
  require(view->edit_get_options(back) == 0);
  const std::string read(back);
  require(read.size() < PC_OPTIONS_TEXT_SIZE);

  // One element's parameters.
  const bool comment = (pick & 1) != 0;
  const std::string tag = comment ? "<!-- " + parameters + " -->"
                                  : std::string("<") + ELEMENTS[(pick >> 1) % std::size(ELEMENTS)] + " " +
                                        parameters + ">";
  sgml_access parser;
  if (parser.set_string(tag.c_str()) < 0) return 0;
  parser.parse.set_comment_mode(2);
  parser.parse.set_sgml_element_class(&parser.element);
  if (parser.parse.next_item() < 0 || parser.parse.item_type != SPI_TYPE_TAG) return 0;
  view->pi_pool.assign(1, "--");
  pc_pi_style_s style;
  require(view->load_position_info_array_style(&parser.element, &style) == 0);
  const size_t pool = view->pi_pool.size();
  for (int i = 0; i < PC_PI_FURTHER_FIRST; ++i) {
    const uint32_t slot = style.slots[i];
    if (slot == NOT_GIVEN) continue;
    // Text slots hold bare pool indexes; others values or marked indexes.
    if (slot < pool) continue;
    if ((slot & 0xF8000000u) == POOL_VALUE || (slot & 0xF8000000u) == POOL_ERROR) require(pool_slot(slot, pool));
    (void)view->pi_text(slot);
  }
  for (int entry = 0; entry < PC_PI_FURTHER_COUNT; ++entry) {
    const uint32_t* e = &style.slots[PC_PI_FURTHER_FIRST + 4 * entry];
    if (e[0] == NOT_GIVEN) {
      // Entries fill in order: none after the first free one.
      for (int later = entry; later < PC_PI_FURTHER_COUNT; ++later)
        require(style.slots[PC_PI_FURTHER_FIRST + 4 * later] == NOT_GIVEN);
      require(style.slots[PC_PI_MORE_SLOT] == NOT_GIVEN);
      break;
    }
    require(pool_slot(e[1], pool) && pool_slot(e[2], pool));
    require(e[3] == 1 || e[3] == 2);
  }
  require(style.slots[PC_PI_MORE_SLOT] == NOT_GIVEN || style.slots[PC_PI_MORE_SLOT] == 1);
  return 0;
}

}  // namespace

// One input first, so that what the libraries make once a thread (the
// toolkit, the thread's message queue) is not taken for a leak of the first.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static const char warm_up[] = "\x00Units:Points\x00STYLE=\"color: red\" ID=a";
  position_input(reinterpret_cast<const uint8_t*>(warm_up), sizeof warm_up - 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return position_input(data, size); }
