// The reflow settings record: its defaults, the twenty default layouts made
// from the indent step, and the section "HTML Block Options" of the
// settings text with the layouts as hexadecimal text of their run-length
// code.
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "FrameWork/Format/block/block.h"
#include "FrameWork/Format/tools/settings_text.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/filetypes/rle.h"
#include "FrameWork/Support/strings/xstring_hex.h"

namespace {

// The same marker has to be given to the compressor and the decompressor. A different value would
// make layouts saved earlier unreadable.
constexpr unsigned char LAYOUT_LIST_MARKER = 0xEE;
// read_layouts gives its buffer one byte more than this, so a code that is too long shows up as a
// length above the limit instead of looking like one that just fits.
constexpr int LAYOUT_CODE_LIMIT = 2048;
constexpr int OLD_NUMBERING_BELOW = 16000;

// The default layouts: key, description, first and left indent in steps.
struct default_layout {
  // Rows are matched to the record by position, and read_layouts also takes its replacement keys
  // from here by index. In each group of five the last key ends in 0, so "Flush-5" is 16070 and
  // layout_key_text shows it as Ctrl+0.
  int key;
  const char* description;
  int first_steps, left_steps;
};
constexpr default_layout default_layouts[HTML_FORMAT_LAYOUTS] = {
    {16071, "Hang-1", 0, 1},  {16072, "Hang-2", 1, 2},  {16073, "Hang-3", 2, 3},  {16074, "Hang-4", 3, 4},
    {16075, "Hang-5", 4, 5},  {16076, "Flush-1", 0, 0}, {16077, "Flush-2", 1, 1}, {16078, "Flush-3", 2, 2},
    {16079, "Flush-4", 3, 3}, {16070, "Flush-5", 4, 4}, {16091, "Para-1", 1, 0},  {16092, "Para-2", 2, 1},
    {16093, "Para-3", 3, 2},  {16094, "Para-4", 4, 3},  {16095, "Para-5", 5, 4},  {16096, "Legal-1", 1, 0},
    {16097, "Legal-2", 2, 0}, {16098, "Legal-3", 3, 0}, {16099, "Legal-4", 4, 0}, {16090, "Legal-5", 5, 0},
};

// The keys of the section, in writing order.
enum option_key {
  // The values index option_key_names and set the order in which get_html_options writes, so both
  // lists must change together.
  OPTION_AUTO_INDENT,
  OPTION_WIDTH,
  OPTION_SPACE_BEFORE,
  OPTION_SPACE_AFTER,
  OPTION_GUTTER_SPACE,
  OPTION_FULL_JUSTIFY,
  OPTION_SPECIFIED_FIRST,
  OPTION_SPECIFIED_LEFT,
  OPTION_REFLOW_LIST,
  OPTION_KEY_COUNT
};
constexpr const char* option_key_names[OPTION_KEY_COUNT] = {"Auto Indent Value", "Width",          "Space Before",
                                              "Space After",       "Gutter Space",   "Full Justify",
                                              "As Specified First", "As Specified Left", "Reflow List"};

// Gives reading and writing one shared mapping from key to field. Null marks the two keys that are
// not plain words, full justify and the layout list, which the callers handle themselves.
uint32_t* option_word_field(html_format_s& record, int key) {
  switch (key) {
    case OPTION_AUTO_INDENT: return &record.auto_indent;
    case OPTION_WIDTH: return &record.width;
    case OPTION_SPACE_BEFORE: return &record.space_before;
    case OPTION_SPACE_AFTER: return &record.space_after;
    case OPTION_GUTTER_SPACE: return &record.gutter_space;
    case OPTION_SPECIFIED_FIRST: return &record.specified_first;
    case OPTION_SPECIFIED_LEFT: return &record.specified_left;
    default: return nullptr;
  }
}

// The layouts from their saved code: replaced only by exactly 960 bytes;
// layouts of the older numbering get the default keys.
void read_layouts(html_format_s& record, const char* hex) {
  std::vector<unsigned char> code(LAYOUT_CODE_LIMIT + 1);
  const int length = xString::hex_to_buffer(hex, code.data(), static_cast<int>(code.size()));
  // A bad code is dropped silently here and at the size check below, and the record keeps the
  // layouts it had. Nothing is copied until the whole list has been expanded to the exact size.
  if (length < 0 || length > LAYOUT_CODE_LIMIT) return;
  // Two bytes more than the list: the decoder keeps one free, and a longer
  // expansion is refused before it is written.
  unsigned char list[HTML_FORMAT_LIST_SIZE + 2];
  const int expanded = rle::decompress_buffer(code.data(), length, list, sizeof list, LAYOUT_LIST_MARKER);
  if (expanded != HTML_FORMAT_LIST_SIZE) return;
  std::memcpy(record.layouts, list, HTML_FORMAT_LIST_SIZE);
  // Only the first key is tested, and it decides for the whole list. The keys are then replaced by
  // position, while the saved descriptions and indents stay.
  if (record.layouts[0].key < OLD_NUMBERING_BELOW)
    for (int i = 0; i < HTML_FORMAT_LAYOUTS; ++i) record.layouts[i].key = default_layouts[i].key;
}

}  // namespace

namespace format {

html_format_s& block_format() {
  // Built with the defaults on the first call and shared from then on. Callers get a reference to
  // the record itself, and set_html_options and get_html_options fall back to it when they are
  // given no record.
  static html_format_s record = [] {
    html_format_s made{};
    block::set_format_defaults(&made);
    return made;
  }();
  return record;
}

void layout_key_text(int key, char* out, int size) {
  if (size <= 0) return;
  // The last digit of the key becomes the digit shown: 16073 gives "Ctrl+3" and 16090 gives
  // "Alt+0". Keys between the two ranges, such as 16080, give an empty text.
  if (key >= 16070 && key <= 16079)
    std::snprintf(out, static_cast<size_t>(size), "Ctrl+%d", key - 16070);
  else if (key >= 16090 && key <= 16099)
    std::snprintf(out, static_cast<size_t>(size), "Alt+%d", key - 16090);
  else
    out[0] = 0;
}

}  // namespace format

int block::set_format_defaults(html_format_s* record) {
  if (record == nullptr) return ERROR_PARAMETER;
  record->auto_indent = 0x800007D0u;
  record->width = 0xFFFFFFFFu;
  record->space_before = 0;
  record->space_after = 0x80000258u;
  record->gutter_space = 0x800001F4u;
  record->full_justify = 1;
  record->specified_first = 0x800003E8u;
  record->specified_left = 0;
  // This comes last because the layouts are computed from auto_indent, which must be set by then.
  return initialize_format_props(record);
}

int block::initialize_format_props(html_format_s* record) {
  if (record == nullptr) return ERROR_PARAMETER;
  // The word is split into unit bits at the top and a 26-bit amount. With 0x800007D0 the step is
  // 2000, so "Hang-2" gets a first indent of 0x800007D0 and a left indent of two steps, 4000, as
  // 0x80000FA0. Masking the product keeps a large step from spilling into the unit bits.
  const uint32_t unit = record->auto_indent & 0xF8000000u;
  const uint32_t step = record->auto_indent & 0x03FFFFFFu;
  auto steps = [&](int n) {
    if (n == 0) return 0u;  // the plain word 0
    return unit | ((static_cast<uint32_t>(n) * step) & 0x03FFFFFFu);
  };
  for (int i = 0; i < HTML_FORMAT_LAYOUTS; ++i) {
    html_set_s& layout = record->layouts[i];
    // Assigning a fresh record drops everything the slot held before, so calling this on a record
    // in use discards its edited layouts.
    layout = html_set_s{};
    layout.key = default_layouts[i].key;
    std::snprintf(layout.description, sizeof layout.description, "%s", default_layouts[i].description);
    layout.first_indent = steps(default_layouts[i].first_steps);
    layout.left_indent = steps(default_layouts[i].left_steps);
    layout.gutter = layout.width = layout.space_before = layout.space_after = 0xFFFFFFFFu;
    layout.justify = -1;
  }
  return 0;
}

int block::set_html_options(const char* text, html_format_s* given) {
  html_format_s& record = given != nullptr ? *given : format::block_format();
  xStringPool pool("HTML Block Options");
  if (text != nullptr) pool.append_string(text);
  ini reader;
  // 1.
  int result = reader.find_section(&pool, format::BLOCK_OPTIONS_SECTION);
  // Returns before the record is touched. Once the section is found, entries are applied one by
  // one over the present values: a key that is absent keeps its old value, and a repeated word key
  // ends with its last value.
  if (result < 0) return result;
  // 2. and 3.
  std::vector<char> name(256);
  // Room for the longest code read, with white space around it.
  std::vector<char> value(4 * LAYOUT_CODE_LIMIT + 16);
  for (;;) {
    result = reader.get_next_entry(&pool, name.data(), static_cast<int>(name.size()), value.data(),
                                   static_cast<int>(value.size()));
    // An entry too long for the buffers does not stop the reading; any other negative result ends
    // the loop, and the function then returns 0.
    if (result < 0 && result != ERROR_OVERFLOW) break;
    const std::string_view key_name = format_settings::trimmed_key(name.data());
    for (int key = 0; key < OPTION_KEY_COUNT; ++key) {
      if (!format_settings::same_key(key_name, option_key_names[key])) continue;
      // The order of the tests matters, because whatever is neither a word field nor full justify
      // is taken for the layout list. A new key of another kind needs its own branch before that.
      // Reading a new indent step does not recompute the layouts.
      if (uint32_t* field = option_word_field(record, key))
        *field = format_settings::hex_word(value.data());
      else if (key == OPTION_FULL_JUSTIFY)
        record.full_justify = format_settings::decimal_value(value.data());
      else if (result != ERROR_OVERFLOW)  // a code cut by the reader is longer than any list's
        read_layouts(record, value.data());
      break;
    }
  }
  return 0;
}

int block::get_html_options(xStringPool* pool, html_format_s* given) {
  if (pool == nullptr) return ERROR_PARAMETER;
  const html_format_s& record = given != nullptr ? *given : format::block_format();
  ini writer;
  int result = writer.put_section(pool, format::BLOCK_OPTIONS_SECTION);
  for (int key = 0; key < OPTION_KEY_COUNT && result >= 0; ++key) {
    char text[32];
    // The cast is needed only because option_word_field takes a changeable record; the field is
    // read through a const pointer and nothing is modified.
    if (const uint32_t* field = option_word_field(const_cast<html_format_s&>(record), key)) {
      std::snprintf(text, sizeof text, "0x%08X", *field);
      result = writer.put_entry(pool, option_key_names[key], text);
    } else if (key == OPTION_FULL_JUSTIFY) {
      std::snprintf(text, sizeof text, "%d", record.full_justify);
      result = writer.put_entry(pool, option_key_names[key], text);
    } else {
      // A run codes in three bytes, a lone marker in two: never more than
      // twice the list.
      std::vector<unsigned char> code(2 * HTML_FORMAT_LIST_SIZE + 4);
      // The layouts are saved as the raw bytes of the array, so the size and member order of
      // html_set_s are part of the saved format. If they change, older text either fails the size
      // check in read_layouts or is read into the wrong members.
      const int length = rle::compress_buffer(reinterpret_cast<const unsigned char*>(record.layouts),
                                              HTML_FORMAT_LIST_SIZE, code.data(), static_cast<int>(code.size()),
                                              LAYOUT_LIST_MARKER);
      // Leaves with the section heading and the earlier entries already in the pool, so the caller
      // must not take the pool as complete after a negative result.
      if (length < 0) return length;
      std::vector<char> hex(2 * static_cast<size_t>(length) + 1);
      xString::hex_buffer_to_string(code.data(), hex.data(), length);
      result = writer.put_entry(pool, option_key_names[key], hex.data());
    }
  }
  return result < 0 ? result : 0;
}
