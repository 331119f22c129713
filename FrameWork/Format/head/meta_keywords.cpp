// The Meta Search Keywords list: the comma-separated keywords of a META
// CONTENT as items, checked, edited, cased, sorted and joined again.
#include "FrameWork/Format/head/meta_keywords.h"

#include <algorithm>
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/csv_string.h"

namespace {

char lower_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }
char upper_ascii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c; }

bool equal_ignoring_case(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
  return true;
}

bool less_ignoring_case(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(lower_ascii(x)) < static_cast<unsigned char>(lower_ascii(y));
  });
}

bool is_word_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// The words of a keyword joined by single spaces, at most 256 bytes.
std::string normalize_spaces(const std::string& text) {
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && is_word_space(text[at])) ++at;
    size_t end = at;
    while (end < text.size() && !is_word_space(text[end])) ++end;
    if (end > at) {
      if (!out.empty()) out += ' ';
      out.append(text, at, end - at);
    }
    at = end;
  }
  if (out.size() > 256) out.resize(256);
  return out;
}

bool good_syntax(const std::string& text) {
  if (text.empty()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == ',' || c == '<' || c == '>' || c >= 128) return false;
    if (c == ' ' && i + 1 < text.size() && text[i + 1] == ' ') return false;
  }
  return true;
}

}  // namespace

meta_keyword_tools_s& process_meta_keyword_tools() {
  static meta_keyword_tools_s tools;
  return tools;
}

int meta_keyword_list::load(const char* content) {
  items.clear();
  selected = -1;
  if (content == nullptr) return 0;
  csvString reader;
  reader.set_record(content);
  // The reader refuses a field longer than its buffer, so each field is read
  // whole (it is never longer than the record) and cut here.
  int cut = 0;
  std::vector<char> field(std::strlen(content) + 1);
  for (;;) {
    const int result = reader.get_field(field.data(), static_cast<int>(field.size()));
    if (result < 0) break;
    std::string keyword(field.data(), static_cast<size_t>(result));
    if (keyword.size() > META_KEYWORD_MAX) {
      keyword.resize(META_KEYWORD_MAX);
      cut = 1;
    }
    items.push_back(normalize_spaces(keyword));
    if (reader.field_flags & CSV_FIELD_RECORD_END) break;
  }
  return cut;
}

int meta_keyword_list::check(const std::string& text) const {
  if (!good_syntax(text)) return MSG_META_KEYWORD_SYNTAX;
  for (size_t i = 0; i < items.size(); ++i)
    if (static_cast<int>(i) != selected && equal_ignoring_case(items[i], text)) return MSG_META_KEYWORD_DUPLICATE;
  return 0;
}

int meta_keyword_list::add(const std::string& text) {
  if (const int message = check(text)) return message;
  const int at = selected < 0 ? 0 : selected + 1;
  items.insert(items.begin() + at, text);
  selected = at;
  return 0;
}

int meta_keyword_list::apply(const std::string& text) {
  if (selected < 0) return ERROR_EOD;
  if (const int message = check(text)) return message;
  items[selected] = text;
  return 0;
}

int meta_keyword_list::remove() {
  if (selected < 0 || selected >= static_cast<int>(items.size())) return ERROR_EOD;
  items.erase(items.begin() + selected);
  if (items.empty())
    selected = -1;
  else if (selected >= static_cast<int>(items.size()))
    selected = static_cast<int>(items.size()) - 1;
  return 0;
}

int meta_keyword_list::move_up() {
  if (selected < 0) return ERROR_EOD;
  if (selected > 0) {
    std::swap(items[selected], items[selected - 1]);
    --selected;
  }
  return 0;
}

int meta_keyword_list::move_down() {
  if (selected < 0) return ERROR_EOD;
  if (selected + 1 < static_cast<int>(items.size())) {
    std::swap(items[selected], items[selected + 1]);
    ++selected;
  }
  return 0;
}

void meta_keyword_list::select(int index) {
  selected = (index >= 0 && index < static_cast<int>(items.size())) ? index : -1;
}

void meta_keyword_list::change_case(meta_keyword_tools_s& tools) {
  const int turn = tools.case_turn;
  tools.case_turn = (turn + 1) % 3;
  for (std::string& item : items) {
    for (size_t i = 0; i < item.size(); ++i) {
      char& c = item[i];
      if (turn == 1)
        c = upper_ascii(c);
      else if (turn == 2 && (i == 0 || item[i - 1] == ' '))
        c = upper_ascii(c);
      else
        c = lower_ascii(c);
    }
  }
  selected = -1;
}

int meta_keyword_list::remove_duplicates(int* removed) {
  int count = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    for (size_t j = i + 1; j < items.size();) {
      if (equal_ignoring_case(items[i], items[j])) {
        items.erase(items.begin() + static_cast<long>(j));
        ++count;
      } else {
        ++j;
      }
    }
  }
  selected = -1;
  if (removed) *removed = count;
  return count == 0 ? MSG_META_NO_DUPLICATES : count == 1 ? MSG_META_ONE_DUPLICATE : MSG_META_DUPLICATES;
}

void meta_keyword_list::sort(meta_keyword_tools_s& tools) {
  if (tools.descending)
    std::stable_sort(items.begin(), items.end(),
                     [](const std::string& a, const std::string& b) { return less_ignoring_case(b, a); });
  else
    std::stable_sort(items.begin(), items.end(), less_ignoring_case);
  tools.descending = !tools.descending;
  selected = -1;
}

void meta_keyword_list::clear() {
  items.clear();
  selected = -1;
}

size_t meta_keyword_list::size_bytes() const {
  size_t size = 0;
  for (const std::string& item : items) size += item.size();
  if (!items.empty()) size += 2 * (items.size() - 1);
  return size;
}

std::string meta_keyword_list::join() const {
  std::string content;
  for (const std::string& item : items) {
    const size_t grown = content.size() + (content.empty() ? 0 : 2) + item.size();
    if (grown >= META_CONTENT_SIZE) continue;
    if (!content.empty()) content += ", ";
    content += item;
  }
  return content;
}

std::string meta_keyword_list::selected_text() const {
  if (selected < 0 || selected >= static_cast<int>(items.size())) return std::string();
  const std::string& item = items[selected];
  return item.size() > META_KEYWORD_MAX ? item.substr(0, META_KEYWORD_MAX) : item;
}
