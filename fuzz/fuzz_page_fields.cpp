// Page-field finding, removal and renumbering over HTML bytes with a caret
// taken from the input. The first four bytes pick the command (byte 0), the
// caret's line (bytes 1 and 2) and column (byte 3); the rest is the
// document. Invariants: finding writes nothing and gives an area that opens
// with a Page field's comment; removing the field at the caret leaves the
// text outside it as it was (blank lines aside); every command that wrote
// (removing all breaks after OK among them) is taken back whole by one undo.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "Platform/user_interface.h"

namespace {

int answer_ok(mb::mb_control_s*) { return mb::IDOK; }

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  for (;;) {
    const size_t end = text.find('\n', at);
    std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    for (char& c : line)
      if (c == '\r' || c == 0) c = ' ';
    lines.push_back(line);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return lines;
}

// The offset of (x, y) in text whose lines end with "\n".
size_t offset_of(const std::string& text, int x, int y) {
  size_t at = 0;
  for (int line = 0; line < y; ++line) {
    const size_t end = text.find('\n', at);
    if (end == std::string::npos) return text.size();
    at = end + 1;
  }
  return std::min(text.size(), at + static_cast<size_t>(x));
}

std::string without_blank_lines(const std::string& text) {
  std::string out;
  for (const std::string& line : split_lines(text)) {
    bool blank = true;
    for (char c : line) blank = blank && std::isspace(static_cast<unsigned char>(c));
    if (!blank) out += line + "\n";
  }
  return out;
}

bool opens_page_field(const std::string& text, size_t at) {
  static const char mark[] = "<!-- field: page";
  for (size_t i = 0; mark[i]; ++i)
    if (at + i >= text.size() || std::tolower(static_cast<unsigned char>(text[at + i])) != mark[i]) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  static const bool quiet = [] {
    platform::ui_set_quiet(true);
    mb::set_dialog_runner(answer_ok);
    return true;
  }();
  (void)quiet;
  const int command = data[0] % 4;
  const std::vector<std::string> lines = split_lines(std::string(reinterpret_cast<const char*>(data + 4), size - 4));
  mapped_data document;
  if (document.map_new(MD_MAP_SILENT | MD_MAP_UNDO, 0, 0) < 0) return 0;
  for (size_t i = 0; i < lines.size(); ++i)
    if (document.insert_line(static_cast<int>(i), lines[i].c_str()) < 0) return 0;
  const std::string original = document_text(document);
  edit_data_exchange exchange;
  if (exchange.setup_from_mapped_data(&document) < 0) return 0;
  const int total = document.get_total_lines();
  exchange.caret_line = exchange.edit_line = total > 0 ? (data[1] | data[2] << 8) % total : 0;
  exchange.caret_column = exchange.edit_column = data[3];

  editing tool;
  edit_area_s area{};
  const int found = tool.html_page_break_select(&exchange, &area, 1, command & 1);
  if (document_text(document) != original) std::abort();
  if (found >= 0 && !opens_page_field(original, offset_of(original, area.start_x, area.start_y))) std::abort();

  int result = 0;
  if (command == 2 && found >= 0 && area.end_y > area.start_y) {
    // The caret on the field's closing line: the backward search from the
    // line above finds the same field.
    exchange.caret_column = exchange.edit_column = 0;
    exchange.caret_line = exchange.edit_line = area.end_y;
    // What the removal's own search finds there: another closing comment
    // between can hide the field, and then every break goes (after OK).
    edit_area_s again{};
    editing searcher;
    const bool same = searcher.html_page_break_select(&exchange, &again, 1, 0) >= 0 &&
                      again.start_x == area.start_x && again.start_y == area.start_y && again.end_x == area.end_x &&
                      again.end_y == area.end_y;
    editing remover;
    result = remover.html_page_break_delete(&exchange);
    if (result >= 0 && same) {
      const size_t from = offset_of(original, area.start_x, area.start_y);
      const size_t to = offset_of(original, area.end_x, area.end_y);
      const std::string expected = original.substr(0, from) + original.substr(std::max(from, to));
      if (without_blank_lines(document_text(document)) != without_blank_lines(expected)) std::abort();
    }
  } else if (command == 3) {
    editing renumberer;
    result = renumberer.html_page_break_renumber(&exchange, 1);
  } else {
    return 0;
  }
  const std::string after = document_text(document);
  if (after != original) {
    if (document.undo(1, nullptr) < 0) std::abort();
    if (document_text(document) != original) std::abort();
  }
  (void)result;
  return 0;
}
