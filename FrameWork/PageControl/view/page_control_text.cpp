// The edit-control messages of a page view, so that dialogs and hosts can
// treat it like an edit control: replacing, reading and measuring the whole
// text, inserting at the caret and EM_SETSEL; and the display options read
// and written as an options text.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/view/page_control.h"
#include "FrameWork/PageControl/view/pc_messages.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/xstring_edit.h"
#include "FrameWork/Support/strings/xstring_parameter.h"
#include "FrameWork/Support/strings/xstring_pointer.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr int MAX_SET_TEXT_LINE = 0xFFFFF;
constexpr int OPTION_VALUE_SIZE = 256;
constexpr uint32_t UNIT_MASK = 0x7000000u;
constexpr int UNIT_SHIFT = 24;
constexpr uint32_t SET_TEXT_CARET_FLAGS = 0x20001;

// The option bits the options text names, in their order.
struct option_name_s {
  uint32_t bit;
  const char* name;
};
constexpr option_name_s option_names[] = {
    {0x1, "DisplayNone"}, {0x2, "Extras"},     {0x4, "Sidebar"},        {0x8, "Uncoded"},
    {0x10, "Anchors"},    {0x20, "Blocks"},    {0x40, "Spaces"},        {0x80, "Elements"},
    {0x100, "Pages"},     {0x200, "Tables"},   {0x400, "Fields"},       {0x800, "Revisions"},
    {0x1000, "BnW"},      {0x2000, "Divisions"}, {0x4000, "Lists"},     {0x8000, "Spelling"},
    {0x10000, "Browser"}, {0x10000000, "TrackWidth"},
};
constexpr const char* unit_names[7] = {"Pixels", "Points", "Picas", "InchFraction", "InchTenths", "Millimeters",
                                       "Characters"};

// The keywords an options text may set or clear: {keyword, kind, bit}.
struct option_keyword_s {
  const char* keyword;
  int kind;
  uint32_t bit;
};
constexpr option_keyword_s settable_options[] = {
    {"uncoded", 0, 0x8},      {"anchors", 0, 0x10},   {"blocks", 0, 0x20},     {"spaces", 0, 0x40},
    {"elements", 0, 0x80},    {"pages", 0, 0x100},    {"tables", 0, 0x200},    {"fields", 0, 0x400},
    {"revisions", 0, 0x800},  {"bnw", 0, 0x1000},     {"divisions", 0, 0x2000}, {"lists", 0, 0x4000},
    {"spelling", 0, 0x8000},  {"", 0, 0},
};

// The placeholder paragraph of an empty text by DTD type.
const char* placeholder_line(int32_t dtd_type) {
  switch (dtd_type) {
    case 2: case 6: case 7: case 80: case 96: case 128: case 144: return "<p style=\"margin: 0pt\">&#160;</p>";
    case 48: return "<p style=\"margin: 0pt\">&nbsp;</p>";
    default: return "<P STYLE=\"margin: 0pt\">&nbsp;</P>";
  }
}

// ASCII case-insensitive equality.
bool same_word(const char* keyword, const std::string& word) {
  if (std::strlen(keyword) != word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    char c = word[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != keyword[i]) return false;
  }
  return true;
}

// Sets (set true) or clears the bits of the settable words of a value.
void apply_option_words(const char* value, bool set, uint32_t* flags) {
  const char* at = value;
  while (*at) {
    while (*at == ' ' || *at == '\t' || *at == ',') ++at;
    const char* end = at;
    while (*end && *end != ' ' && *end != '\t' && *end != ',') ++end;
    if (end == at) break;
    const std::string word(at, static_cast<size_t>(end - at));
    for (const option_keyword_s& row : settable_options) {
      if (row.keyword[0] == 0) break;
      if (row.kind != 0 || !same_word(row.keyword, word)) continue;
      if (set)
        *flags |= row.bit;
      else
        *flags &= ~row.bit;
      break;
    }
    at = end;
  }
}

}  // namespace

// ---- The whole text ----

LRESULT page_control::set_text_message(wm_packet_s* p) {
  const char* text = reinterpret_cast<const char*>(p->lparam);
  if (xString::is_bad_string_pointer(text, "set_text_message", 256) != 0) return 0;
  return set_text_message(text);
}

int page_control::clear_layout() {
  if (compose_object == nullptr) return 0;
  compose_object->clear_store();
  int result = compose_object->reset_palette();
  if (result < 0) return result;
  compose_object->state_flags = 2;
  return 0;
}

int page_control::set_text_message(const char* text) {
  if (!is_dialog_control()) return ERROR_FUNCTION_NOT_SUPPORTED;
  if (document == nullptr || text == nullptr) return ERROR_PARAMETER;
  // 1.
  int result = clear_layout();
  if (result < 0) return result;
  select_reset(0);
  if ((result = clear_layout()) < 0) return result;
  // 2.
  if ((result = document->map_clear_contents()) < 0) return result;
  // 3. The text line by line.
  xStringPool reader;
  reader.set_pool_pointer(const_cast<char*>(text), -1, -1);
  reader.set_max_read_size(MAX_SET_TEXT_LINE);
  std::vector<char> line(static_cast<size_t>(MAX_SET_TEXT_LINE) + 2);
  int read = reader.read_line(line.data());
  if (read == ERROR_EOD) {
    // 4. An empty text: the placeholder paragraph and an empty line.
    if ((result = document->insert_line(0, placeholder_line(dtd_type))) < 0) return result;
    if ((result = document->insert_line(1, "")) < 0) return result;
  } else {
    // 5.
    // A last line without its end, and a line cut at the read size, are lines too.
    auto is_line = [](int code) {
      return code >= 0 || code == xStringPool::READ_LINE_NO_END || code == xStringPool::READ_LINE_FULL;
    };
    while (is_line(read)) {
      if ((result = document->insert_line(document->get_total_lines(), line.data())) < 0) return result;
      read = reader.read_line(line.data());
    }
    if (read == ERROR_EOD && (result = document->insert_line(document->get_total_lines(), "")) < 0) return result;
  }
  // 6.
  invalidate_all(9);
  set_caret_position(0, 0, SET_TEXT_CARET_FLAGS);
  return 0;
}

LRESULT page_control::get_text_message(wm_packet_s* p) {
  const auto size = static_cast<int64_t>(p->wparam);
  if (size == 0) return ERROR_FUNCTION_NOT_SUPPORTED;
  char* buffer = reinterpret_cast<char*>(p->lparam);
  if (size < 0 || size > 0x7FFFFFFF || xString::is_bad_write_pointer(buffer, "get_text_message", static_cast<int>(size)) != 0)
    return ERROR_PARAMETER | 2;
  buffer[0] = 0;
  if (document == nullptr) return 0;
  const int limit = static_cast<int>(size);
  int position = 0;
  std::vector<char> line(static_cast<size_t>(MD_MAX_LINE_LENGTH) * 3 + 8);
  const int lines = document->get_total_lines();
  for (int i = 0; i < lines; ++i) {
    int length = 0;
    int result = document->read_line(i, line.data(), &length);
    if (result < 0) return result;
    line[static_cast<size_t>(std::max(length, 0))] = 0;
    if (i > 0 && xString::append_string("\r\n", buffer, &position, limit) < 0) break;
    if (xString::append_string(line.data(), buffer, &position, limit) < 0) break;
  }
  return position;
}

LRESULT page_control::get_text_length_message(wm_packet_s*) {
  if (document == nullptr) return 1;
  int64_t total = 1;
  const int lines = document->get_total_lines();
  for (int i = 0; i < lines; ++i) {
    int size = 0, attributes = 0;
    int result = document->get_native_data_size(i, &size, &attributes);
    if (result < 0) return result;
    total += size + (i + 1 < lines ? 2 : 0);
  }
  return static_cast<LRESULT>(total);
}

// ---- Inserting at the caret ----

int page_control::insert_text_message(const char* text, int x, int y) {
  // 1.
  if (x >= 0 && y >= 0) {
    int result = set_caret_position(x, y, 0);
    if (result < 0) return result;
  }
  // 2. One transaction through the exchange.
  edit_data_exchange exchange;
  int result = get_edx(&exchange);
  if (result < 0) return result;
  if ((result = exchange.transaction_open(0)) < 0) return result;
  exchange.set_segment(exchange.caret_line, exchange.caret_line, exchange.caret_column, exchange.caret_column);
  std::string written(text);
  exchange.segment.text = written.data();
  exchange.segment.size = static_cast<int>(written.size());
  result = exchange.write_segment();
  exchange.segment.text = nullptr;
  if (result < 0) return result;
  // 3.
  if ((result = exchange.transaction_close()) < 0) return result;
  exchange.set_caret_position(-1, -1);
  status.caret_x = exchange.segment.end_column_after;
  status.caret_y = exchange.segment.end_line_after;
  return 0;
}

// ---- EM_SETSEL ----

int page_control::em_set_select(int start, int end) {
  if (start == end)
    select_reset(1);
  else if (start == 0 && end == -1)
    select_all_linear(1);
  return 0;
}

int page_control::dialog_control_message(wm_packet_s* p) {
  if (p == nullptr || p->message != 177) return 0;
  // Compared as the 64-bit values they are, so that only -1 itself selects all.
  const auto start = static_cast<int64_t>(p->wparam), end = static_cast<int64_t>(p->lparam);
  if (start == end)
    select_reset(1);
  else if (start == 0 && end == -1)
    select_all_linear(1);
  return 0;
}

int page_control::dialog_control_menu_function(int) { return 0; }

// ---- The options text ----

int page_control::edit_get_options(char* out) {
  if (out == nullptr || xString::is_bad_write_pointer(out, "edit_get_options", PC_OPTIONS_TEXT_SIZE) != 0)
    return ERROR_PARAMETER | 1;
  out[0] = 0;
  // 1. and 2.
  std::string names;
  for (const option_name_s& o : option_names) {
    if (!(options.display_flags & o.bit)) continue;
    if (!names.empty()) names += ' ';
    names += o.name;
  }
  std::string text;
  if (!names.empty()) text = "EnableDisplayOption:" + names;
  // 3.
  const uint32_t unit = (options.display_flags & UNIT_MASK) >> UNIT_SHIFT;
  if (unit < 7) {
    if (!text.empty()) text += ';';
    text += "Units:";
    text += unit_names[unit];
  }
  const size_t length = std::min<size_t>(text.size(), PC_OPTIONS_TEXT_SIZE - 1);
  std::memcpy(out, text.data(), length);
  out[length] = 0;
  return 0;
}

int page_control::edit_set_options(char* text) {
  // An unreadable text sets nothing, as an empty one does.
  if (text != nullptr && xString::is_bad_string_pointer(text, "edit_set_options", 0) == 0) {
    char value[OPTION_VALUE_SIZE];
    // 1. and 2. Units and the read-only names are not read.
    if (xString::get_parameter_value(text, "EnableDisplayOption", value, sizeof value, ";") >= 0)
      apply_option_words(value, true, &options.display_flags);
    if (xString::get_parameter_value(text, "DisableDisplayOption", value, sizeof value, ";") >= 0)
      apply_option_words(value, false, &options.display_flags);
  }
  // 4.
  parent_notify(PCN_STATUS_CHANGED, hwnd);
  mrt_reset();
  InvalidateRect(hwnd, nullptr, TRUE);
  UpdateWindow(hwnd);
  return 0;
}
