// A small pull reader of the sheet XML form: tags with their attributes,
// text runs, and the skipping of declarations, comments and CDATA markers.
// Entities are decoded in two ways: cell texts turn references above 127
// into UTF-8, other values take each reference as the byte of its value.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ds_xml {

enum item_kind { ITEM_END, ITEM_START, ITEM_CLOSE, ITEM_EMPTY, ITEM_TEXT, ITEM_BAD };

struct item_s {
  item_kind kind = ITEM_END;
  std::string name;  // local name, any prefix dropped
  std::vector<std::pair<std::string, std::string>> attributes;  // values undecoded
  const char* text = nullptr;  // raw text of ITEM_TEXT
  size_t text_length = 0;
};

class scanner {
 public:
  scanner(const char* text, int64_t size);
  // The next item; white-space-only text is reported too.
  const item_s& next();
  const item_s& current() const { return item; }
  // Reads the next item again on the following next().
  void push_back() { pushed = true; }
  int64_t position() const { return at; }
  int line() const { return line_number; }
  int64_t column() const { return at - line_start; }

 private:
  const char* text;
  int64_t size;
  int64_t at = 0;
  int line_number = 0;
  int64_t line_start = 0;
  item_s item;
  bool pushed = false;

  void advance_to(int64_t to);
  bool skip_special();
  void read_tag();
};

// Decodes entities: cell mode turns references above 127 into UTF-8 (128 to
// 159 through Windows-1252, unmapped ones dropped); byte mode takes each
// reference below 256 as one byte. False on a malformed entity.
bool decode(const char* text, size_t length, bool cell_mode, std::string& out);
const std::string* find(const item_s& item, const char* name);
bool is_blank(const item_s& item);

}  // namespace ds_xml
