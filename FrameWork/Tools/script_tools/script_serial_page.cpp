// The serial number page: the format, the alignment and the start, end and
// increment of the numbers written into a block selection.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Tools/script_tools/script_tools.h"

namespace {

namespace script_serial_control {
constexpr int FORMAT = 201, ALIGNMENT = 202, START = 203, END = 204, INCREMENT = 205;
}  // namespace script_serial_control

std::string script_serial_trim(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  size_t lead = 0;
  while (lead < text.size() && (text[lead] == ' ' || text[lead] == '\t')) ++lead;
  return text.substr(lead);
}

// A whole decimal (or 0x hexadecimal) number of a field: 1 with the
// value, 0 for an empty field, -1 for anything else.
int script_serial_number(const std::string& typed, int* value) {
  const std::string text = script_serial_trim(typed);
  if (text.empty()) return 0;
  errno = 0;
  char* end = nullptr;
  const long long n = std::strtoll(text.c_str(), &end, 0);
  if (errno != 0 || end == nullptr || *end != 0 || n < INT32_MIN || n > INT32_MAX) return -1;
  *value = static_cast<int>(n);
  return 1;
}

}  // namespace

script_serial_page::script_serial_page(int span) : line_span(span) {
  std::snprintf(template_name, sizeof template_name, "%s", "ScriptSerialNumber01Dlg");
  module = script_tools::instance();
}

script_serial_page::~script_serial_page() = default;

int script_serial_page::load() {
  using namespace script_serial_control;
  cb_load_list(script_tools::instance(), FORMAT, script_tools_messages::FORMAT_LIST);
  cb_select_lb_item(FORMAT, 0);
  cb_load_list(script_tools::instance(), ALIGNMENT, script_tools_messages::ALIGNMENT_LIST);
  cb_select_lb_item(ALIGNMENT, 0);
  if (line_span == 0) ctrl_disable(ALIGNMENT);
  tc_set(START, 0);
  tc_set(END, line_span);
  if (line_span != 0) ctrl_disable(END);
  tc_set(INCREMENT, 1);
  return 1;
}

int script_serial_page::validate() {
  using namespace script_serial_control;
  // The format: a list entry leaves only its format, a typed one is taken
  // as typed.
  char typed[256] = "";
  cb_get_edit_text(FORMAT, typed, static_cast<int>(sizeof typed));
  std::string text = typed;
  if (const size_t cut = text.find('('); cut != std::string::npos) text.resize(cut);
  text = script_serial_trim(text);
  if (text.empty()) return report_required_error(FORMAT, "Format");
  if (text.size() > 63) return report_syntax_error(FORMAT, "Format");
  std::string probe;
  if (script_tools::format_serial(text.c_str(), 0, 1, SCRIPT_SERIAL_LEFT, &probe) < 0)
    return report_syntax_error(FORMAT, "Format");
  std::snprintf(format, sizeof format, "%s", text.c_str());
  const int chosen = cb_get_lb_current_selection(ALIGNMENT);
  alignment = chosen >= SCRIPT_SERIAL_RIGHT && chosen <= SCRIPT_SERIAL_LEFT ? chosen : SCRIPT_SERIAL_RIGHT;
  // The numbers: start required; end and increment required and not 0.
  struct {
    int id;
    const char* name;
    int* value;
    bool non_zero;
  } const fields[] = {{START, "Start", &start, false}, {END, "End", &end, true},
                      {INCREMENT, "Increment", &increment, true}};
  for (const auto& f : fields) {
    char field[64] = "";
    tc_get(f.id, field, static_cast<int>(sizeof field));
    int value = 0;
    const int got = script_serial_number(field, &value);
    if (got == 0) return report_required_error(f.id, f.name);
    if (got < 0 || (f.non_zero && value == 0)) return report_syntax_error(f.id, f.name);
    *f.value = value;
  }
  return 0;
}
