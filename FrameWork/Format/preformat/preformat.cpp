// The `preformat` object: its copy of the text properties, the default
// reflow styles and the quick-key names, and the line reads and writes that
// every tool of the object shares.
#include "FrameWork/Format/preformat/preformat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/xstring_copy.h"

namespace {

constexpr uint32_t PREFORMAT_SIZE_STAMP = static_cast<uint32_t>(sizeof(preformat));

// The application defaults when the format module has not set them yet.
void builtin_text_props(p_format_prop_s* props) {
  std::memset(props, 0, sizeof *props);
  props->auto_indent = 6;
  props->reflow_width = 80;
  props->full_justify = 1;
  props->first_indent = 6;
  props->left_indent = 0;
  preformat::initialize_text_props(props);
  std::snprintf(props->fill_string, sizeof props->fill_string, ".");
}

// One group of five default styles: its name, the keys of n = 1 to 5, and
// the indents as multiples of the unit: first = (n + first_add) u, left =
// (n + left_add) u, or 0 when left_zero.
struct default_group_s {
  const char* name;
  int keys[5];
  int first_add;
  int left_add;
  bool left_zero;
};
constexpr default_group_s default_groups[4] = {
    {"Hang", {16071, 16072, 16073, 16074, 16075}, -1, 0, false},
    {"Flush", {16076, 16077, 16078, 16079, 16070}, -1, -1, false},
    {"Para", {16091, 16092, 16093, 16094, 16095}, 0, -1, false},
    {"Legal", {16096, 16097, 16098, 16099, 16090}, 0, 0, true},
};

}  // namespace

p_format_prop_s& preformat::application_defaults() {
  static p_format_prop_s defaults{};
  return defaults;
}

preformat::preformat() : size_stamp(PREFORMAT_SIZE_STAMP), word_pool("Format") {
  set_to_application_defaults();
}

preformat::~preformat() { size_stamp = 0; }

int preformat::initialize_text_props(p_format_prop_s* given) {
  if (given == nullptr) return ERROR_PARAMETER;
  const int u = given->auto_indent;
  int index = 0;
  for (const default_group_s& group : default_groups) {
    for (int n = 1; n <= 5; ++n, ++index) {
      p_format_reflow_s& style = given->reflow[index];
      std::memset(&style, 0, sizeof style);
      style.function_id = group.keys[n - 1];
      std::snprintf(style.description, sizeof style.description, "%s-%d", group.name, n);
      style.first_indent = (n + group.first_add) * u;
      style.left_indent = group.left_zero ? 0 : (n + group.left_add) * u;
      style.right_margin = P_FORMAT_AUTO;
      style.justify = P_FORMAT_AUTO;
    }
  }
  return 0;
}

int preformat::set_to_application_defaults() {
  const p_format_prop_s& defaults = application_defaults();
  // A module that never set its defaults leaves a zero margin.
  if (defaults.reflow_width == 0)
    builtin_text_props(&props);
  else
    props = defaults;
  std::snprintf(props.fill_string, sizeof props.fill_string, ".");
  paragraphs.clear();
  paragraph_count = 0;
  roll_level = 0;
  roll_window = nullptr;
  std::fill(std::begin(roll_place), std::end(roll_place), -1);
  roll_pattern = -1;
  return 0;
}

int preformat::set_preformatted_props(const p_format_prop_s* given) {
  if (given == nullptr) return ERROR_PARAMETER;
  props = *given;
  props.fill_string[sizeof props.fill_string - 1] = 0;
  return 0;
}

int preformat::get_preformatted_props(p_format_prop_s* out) {
  if (out == nullptr) return ERROR_PARAMETER;
  *out = props;
  return 0;
}

int preformat::get_key_description(int key, char* out, int size) {
  if (out == nullptr || size < 1) return ERROR_PARAMETER;
  out[0] = 0;
  if (key >= PF_KEY_CTRL_0 && key <= PF_KEY_CTRL_9)
    std::snprintf(out, static_cast<size_t>(size), "Ctrl+%d", key - PF_KEY_CTRL_0);
  else if (key >= PF_KEY_ALT_0 && key <= PF_KEY_ALT_9)
    std::snprintf(out, static_cast<size_t>(size), "Alt+%d", key - PF_KEY_ALT_0);
  return 0;
}

// ---- Lines ----

int preformat::tab_width() const {
  const int width = document != nullptr ? static_cast<int>(document->tab_size) : 8;
  return width > 0 && width <= 64 ? width : 8;
}

int preformat::read_line(int line, std::string* text) {
  text->clear();
  if (document == nullptr) return ERROR_CONDITION;
  const size_t room = static_cast<size_t>(std::max(document->max_line_length, 0)) + 16;
  if (line_buffer.size() < room) line_buffer.resize(room);
  int length = 0;
  const int result = document->read_line(line, line_buffer.data(), &length);
  if (result < 0) return result;
  text->assign(line_buffer.data(), static_cast<size_t>(std::max(length, 0)));
  return 0;
}

int preformat::read_expanded(int line, std::string* text, int* native_length) {
  std::string raw;
  if (const int result = read_line(line, &raw); result < 0) return result;
  if (native_length != nullptr) *native_length = static_cast<int>(raw.size());
  // NUL characters would end the C-string helpers early, and a CR or LF
  // written back would break the line in two: all are blanks here.
  for (char& c : raw)
    if (c == '\0' || c == '\r' || c == '\n') c = ' ';
  if (raw.find('\t') == std::string::npos) {
    *text = raw;
    return 0;
  }
  const int width = tab_width();
  const size_t room = raw.size() * static_cast<size_t>(width) + 16;
  if (expand_buffer.size() < room) expand_buffer.resize(room);
  const int length = xString::expand_tabs(raw.c_str(), expand_buffer.data(), static_cast<int>(room), width, ' ');
  if (length < 0) return length;
  text->assign(expand_buffer.data(), static_cast<size_t>(length));
  return 0;
}

int preformat::replace_line(int line, int native_length, const std::string& text) {
  exchange->set_segment(line, line, 0, native_length);
  exchange->segment.text = const_cast<char*>(text.data());
  exchange->segment.size = static_cast<int>(text.size());
  const int result = exchange->write_segment();
  exchange->segment.text = nullptr;
  exchange->segment.size = 0;
  return result;
}

bool preformat::is_blank(int line) {
  std::string text;
  if (read_line(line, &text) < 0) return true;
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; });
}
