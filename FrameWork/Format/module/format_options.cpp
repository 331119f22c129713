// The module's settings object: the preformatted text options reset, read
// from and written to the section "Preformatted Text" of the settings text,
// the reflow list as hexadecimal text of its run-length code.
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "FrameWork/Format/block/block.h"
#include "FrameWork/Format/module/format.h"
#include "FrameWork/Format/preformat/preformat.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tools/settings_text.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/filetypes/rle.h"
#include "FrameWork/Support/strings/xstring_hex.h"

namespace format {

const int reflow_function_ids[P_FORMAT_REFLOW_COUNT] = {16071, 16072, 16073, 16074, 16075, 16076, 16077,
                                                        16078, 16079, 16070, 16091, 16092, 16093, 16094,
                                                        16095, 16096, 16097, 16098, 16099, 16090};

}  // namespace format

namespace {

// The keys of "Preformatted Text", in writing order.
enum key_index {
  AUTO_INDENT,
  REFLOW_WIDTH,
  FULL_JUSTIFY,
  FIRST_INDENT,
  LEFT_INDENT,
  REFLOW_LIST,
  FILL_STRING,
  FILL_BLANK_LINES,
  FILL_TIGHT_IN,
  KEY_COUNT
};
constexpr const char* key_names[KEY_COUNT] = {"Auto Indent Value",
                                              "Reflow and Reference Width",
                                              "Full Justify",
                                              "As Specified First Indent",
                                              "As Specified Left Indent",
                                              "Reflow List",
                                              "Fill String",
                                              "Fill Blank Lines Flag",
                                              "Fill Tight In Flag"};

int32_t* int_field(p_format_prop_s& props, int key) {
  switch (key) {
    case AUTO_INDENT: return &props.auto_indent;
    case REFLOW_WIDTH: return &props.reflow_width;
    case FULL_JUSTIFY: return &props.full_justify;
    case FIRST_INDENT: return &props.first_indent;
    case LEFT_INDENT: return &props.left_indent;
    case FILL_BLANK_LINES: return &props.fill_blank_lines;
    case FILL_TIGHT_IN: return &props.fill_tight_in;
    default: return nullptr;
  }
}

// The reflow list from its saved code: replaced only by exactly 720 bytes;
// a list of the older numbering gets this numbering's function ids.
void read_reflow_list(p_format_prop_s& props, const char* hex) {
  std::vector<unsigned char> code(format::REFLOW_LIST_CODE_LIMIT + 1);
  const int length = xString::hex_to_buffer(hex, code.data(), static_cast<int>(code.size()));
  if (length < 0 || length > format::REFLOW_LIST_CODE_LIMIT) return;
  // One byte more than the list, so that a longer expansion shows.
  unsigned char list[P_FORMAT_REFLOW_LIST_SIZE + 2];
  const int expanded = rle::decompress_buffer(code.data(), length, list, sizeof list, format::REFLOW_LIST_MARKER);
  if (expanded != P_FORMAT_REFLOW_LIST_SIZE) return;
  std::memcpy(props.reflow, list, P_FORMAT_REFLOW_LIST_SIZE);
  if (props.reflow[0].function_id < format::REFLOW_FIRST_FUNCTION)
    for (int i = 0; i < P_FORMAT_REFLOW_COUNT; ++i) props.reflow[i].function_id = format::reflow_function_ids[i];
}

void take_entry(p_format_prop_s& props, std::string_view name, const char* value, bool value_whole) {
  for (int key = 0; key < KEY_COUNT; ++key) {
    if (!format_settings::same_key(name, key_names[key])) continue;
    if (int32_t* field = int_field(props, key)) {
      *field = format_settings::decimal_value(value);
    } else if (key == FILL_STRING) {
      std::snprintf(props.fill_string, sizeof props.fill_string, "%.*s", P_FORMAT_FILL_STRING_LENGTH, value);
    } else if (key == REFLOW_LIST && value_whole) {
      // A code cut by the reader is longer than any list's code.
      read_reflow_list(props, value);
    }
    return;
  }
}

}  // namespace

int format_dll_options::set_defaults() {
  // The leading fields; the preformatted text tools complete the record.
  p_format_prop_s& props = format::preformat_props();
  props.auto_indent = 6;
  props.reflow_width = 80;
  props.full_justify = 1;
  props.first_indent = 6;
  props.left_indent = 0;
  preformat::initialize_text_props(&props);
  block::set_format_defaults(&format::block_format());
  table::set_striping_defaults();
  return 0;
}

int format_dll_options::set_parameters(const char* text) {
  xStringPool pool("Format Settings");
  if (text != nullptr) pool.append_string(text);
  ini reader;
  // 1. Without the section nothing is read, not even the other tools' options.
  int result = reader.find_section(&pool, format::PREFORMAT_SECTION);
  if (result < 0) return result;
  // 2. Into a copy, so that a failed read leaves no half-written record.
  p_format_prop_s props = format::preformat_props();
  std::vector<char> name(256);
  // Room for the longest reflow list code read, with white space.
  std::vector<char> value(4 * format::REFLOW_LIST_CODE_LIMIT + 16);
  for (;;) {
    result = reader.get_next_entry(&pool, name.data(), static_cast<int>(name.size()), value.data(),
                                   static_cast<int>(value.size()));
    if (result < 0 && result != ERROR_OVERFLOW) break;
    take_entry(props, format_settings::trimmed_key(name.data()), value.data(), result != ERROR_OVERFLOW);
  }
  format::preformat_props() = props;
  // 3. The block options; the table options join here when their tool lands.
  block::set_html_options(text);
  table::set_striping_parameters(text);
  return 0;
}

int format_dll_options::get_parameters(xStringPool* pool) {
  if (pool == nullptr) return ERROR_PARAMETER;
  // 1. A pool of item records takes no ini text.
  if (pool->item_is_initialized()) return 0;
  // 2.
  const p_format_prop_s& props = format::preformat_props();
  ini writer;
  int result = writer.put_section(pool, format::PREFORMAT_SECTION);
  for (int key = 0; key < KEY_COUNT && result >= 0; ++key) {
    if (int32_t* field = int_field(const_cast<p_format_prop_s&>(props), key)) {
      result = writer.put_entry(pool, key_names[key], static_cast<int>(*field));
    } else if (key == FILL_STRING) {
      char fill[P_FORMAT_FILL_STRING_LENGTH + 1];
      std::snprintf(fill, sizeof fill, "%.*s", P_FORMAT_FILL_STRING_LENGTH, props.fill_string);
      result = writer.put_entry(pool, key_names[key], fill);
    } else {
      // A run of n equal bytes codes in three: the code is never longer than
      // the list plus its lone markers, each coded in two.
      unsigned char code[2 * P_FORMAT_REFLOW_LIST_SIZE];
      const int length = rle::compress_buffer(reinterpret_cast<const unsigned char*>(props.reflow),
                                              P_FORMAT_REFLOW_LIST_SIZE, code, sizeof code, format::REFLOW_LIST_MARKER);
      if (length < 0) return length;
      std::vector<char> hex(2 * static_cast<size_t>(length) + 1);
      xString::hex_buffer_to_string(code, hex.data(), length);
      result = writer.put_entry(pool, key_names[key], hex.data());
    }
  }
  if (result < 0) return result;
  // 3. The block options; the table options join here when their tool lands.
  block::get_html_options(pool);
  return table::get_striping_parameters(pool);
}

void* format_dll_options::get_query_page(int index, uint32_t flags, int) {
  if (flags & 1) return nullptr;
  // Page 0 is the preformatted text options page, which has not landed.
  if (index != 1) return nullptr;
  auto* page = new block_reflow_page(format::block_format(), false);
  page->module = format::instance();
  page->release = [](dialog_page* made) { block_reflow_page::delete_page(made); };
  return page;
}
