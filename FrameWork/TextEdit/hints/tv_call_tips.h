// The call tips of a program or script view: the functions of the
// language's help file ("Help/cadrel.cci", "js.cci", "php.cci"), one CSV
// record of four fields a line, sorted by name; the name before an
// opening parenthesis looked up in them; the tooltip's text.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct tv_call_tip_s {
  std::string result;       // field 1, e.g. the result type
  std::string name;         // field 2, the sort key
  std::string parameters;   // field 3
  std::string description;  // field 4
};

class tv_call_tips {
 public:
  static constexpr int FIELD_SIZE = 2048;      // characters a field keeps
  static constexpr int LINE_SIZE = 1048575;    // characters a line is read to

  // The records of the text, one a line, replacing the table's; a record
  // without a name is skipped. The count kept.
  int load_text(const std::string& text);
  // The help file's records; a missing file leaves the table empty (0).
  int load_file(const char* path);
  // The entry of a name, or ERROR_EOD.
  int find(const std::string& name) const;
  int count() const { return static_cast<int>(entries.size()); }
  const tv_call_tip_s& at(int index) const { return entries[static_cast<size_t>(index)]; }
  // Field 1, "<b>" field 2 "</b>", field 3, two returns and field 4.
  std::string tip_text(int index) const;

 private:
  std::vector<tv_call_tip_s> entries;
};

// The help file of a file type ("" for a type with none), under "Help/".
const char* tv_call_tip_file(uint32_t file_type);

// The name a call tip is looked up by: the word left of the '(' at column
// (spaces between skipped); "" when there is none.
std::string tv_call_tip_name(const std::string& line, int column);
