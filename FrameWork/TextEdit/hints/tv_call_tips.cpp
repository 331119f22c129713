/*
 * Loads function descriptions from CSV text and answers lookups by name. load_file reads a whole
 * file and hands it to load_text, which cuts it into lines, parses up to four fields of each and
 * sorts the entries by name; the binary search in find depends on that order. The index find
 * returns is the one tip_text takes, and it holds only until the next load. A separate helper cuts
 * the name to look up out of a line of source text.
 */
#include "FrameWork/TextEdit/hints/tv_call_tips.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/csv_string.h"

namespace {

bool call_tip_name_before(const tv_call_tip_s& entry, const std::string& name) { return entry.name < name; }

// Space, tab and the other white space a word ends at.
bool call_tip_space(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == 8; }

// strchr also finds the terminating zero of its string, so the second test keeps a zero character
// from counting as a delimiter.
bool call_tip_delimiter(char c) { return std::strchr("!%&()*+-./<=>|~", c) != nullptr && c != 0; }

}  // namespace

int tv_call_tips::load_text(const std::string& text) {
  entries.clear();
  std::vector<char> record;
  std::vector<char> field(FIELD_SIZE + 1);
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    size_t length = end - at;
    if (length > 0 && text[at + length - 1] == '\r') --length;
    if (length > static_cast<size_t>(LINE_SIZE)) length = LINE_SIZE;
    record.assign(text.begin() + static_cast<std::ptrdiff_t>(at), text.begin() + static_cast<std::ptrdiff_t>(at + length));
    // set_record gets a bare pointer with no length, so the copy needs its own terminator.
    record.push_back(0);
    at = end + 1;
    csvString reader;
    if (reader.set_record(record.data()) < 0) continue;
    tv_call_tip_s entry;
    std::string* fields[4] = {&entry.result, &entry.name, &entry.parameters, &entry.description};
    for (std::string* target : fields) {
      field[0] = 0;
      if (reader.get_field(field.data(), FIELD_SIZE + 1) < 0) break;
      field[FIELD_SIZE] = 0;
      target->assign(field.data(), strnlen(field.data(), FIELD_SIZE));
      // A record that ends early leaves its remaining fields empty; it is still kept if the name
      // was reached.
      if (reader.is_last_field()) break;
    }
    if (!entry.name.empty()) entries.push_back(std::move(entry));
  }
  // The stable sort leaves equal names in file order and lower_bound finds the first of them, so
  // the earliest record of a name wins.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const tv_call_tip_s& a, const tv_call_tip_s& b) { return a.name < b.name; });
  return count();
}

int tv_call_tips::load_file(const char* path) {
  entries.clear();
  if (path == nullptr) return 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) return 0;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return load_text(text);
}

int tv_call_tips::find(const std::string& name) const {
  if (name.empty()) return ERROR_EOD;
  auto found = std::lower_bound(entries.begin(), entries.end(), name, call_tip_name_before);
  if (found == entries.end() || found->name != name) return ERROR_EOD;
  return static_cast<int>(found - entries.begin());
}

std::string tv_call_tips::tip_text(int index) const {
  if (index < 0 || index >= count()) return "";
  const tv_call_tip_s& entry = at(index);
  return entry.result + " <b>" + entry.name + "</b> " + entry.parameters + "\r\r" + entry.description;
}

const char* tv_call_tip_file(uint32_t file_type) {
  switch (file_type) {
    case 26640: return "cadrel.cci";
    case 26631: return "js.cci";
    case 26633: return "php.cci";
    default: return "";
  }
}

std::string tv_call_tip_name(const std::string& line, int column) {
  if (column <= 0 || static_cast<size_t>(column) > line.size()) return "";
  // For "a=max (b" and column 6, the space moves end to 5, the '=' stops start at 2, and the
  // result is "max".
  int end = column;  // one past the name
  while (end > 0 && call_tip_space(static_cast<unsigned char>(line[static_cast<size_t>(end - 1)]))) --end;
  int start = end;
  while (start > 0) {
    const char c = line[static_cast<size_t>(start - 1)];
    if (call_tip_space(static_cast<unsigned char>(c)) || call_tip_delimiter(c)) break;
    --start;
  }
  return line.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}
