// The list-load splitter: lines cut after 1016 characters, a CSV record
// whose fields stop the loading at 1023 characters, or words that stop it at
// 1022; every item loses its trailing blanks and empty items are skipped.
#include "FrameWork/Support/fn_windows/script_list_split.h"

#include <cstring>

namespace sl_controls {

namespace {

constexpr size_t LINE_LIMIT = 1016;
constexpr size_t FIELD_LIMIT = 1023;
constexpr size_t WORD_LIMIT = 1022;

bool trailing_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\b'; }
bool word_separator(char c) { return trailing_blank(c); }

int hand_over(std::string item, const std::function<void(const std::string&)>& add) {
  while (!item.empty() && trailing_blank(item.back())) item.pop_back();
  if (item.empty()) return 0;
  add(item);
  return 1;
}

// A line ends at CR, LF, FF or the end; CR LF and LF CR are one line end.
int split_lines(const char* p, const std::function<void(const std::string&)>& add) {
  int count = 0;
  while (*p) {
    std::string line;
    while (*p && *p != '\r' && *p != '\n' && *p != '\f' && line.size() < LINE_LIMIT) line += *p++;
    if (line.size() == LINE_LIMIT && *p && *p != '\r' && *p != '\n' && *p != '\f') {
      count += hand_over(line, add);  // the rest is read as the next line
      continue;
    }
    if (*p == '\r') {
      ++p;
      if (*p == '\n') ++p;
    } else if (*p == '\n') {
      ++p;
      if (*p == '\r') ++p;
    } else if (*p == '\f') {
      ++p;
    }
    count += hand_over(line, add);
  }
  return count;
}

int split_record(const char* p, const std::function<void(const std::string&)>& add) {
  int count = 0;
  while (*p && *p != '\r' && *p != '\n') {
    while (*p == ' ' || *p == '\t') ++p;
    std::string field;
    if (*p == '"') {
      ++p;
      for (;;) {
        if (*p == 0) break;
        if (*p == '"') {
          if (p[1] == '"') {
            if (field.size() >= FIELD_LIMIT) return count;  // an escaped quote is a character too
            field += '"';
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        if (field.size() >= FIELD_LIMIT) return count;
        field += *p++;
      }
      while (*p && *p != ',' && *p != '\r' && *p != '\n') ++p;
      if (*p == ',') ++p;
    } else {
      while (*p && *p != ',' && *p != '\r' && *p != '\n') {
        if (field.size() >= FIELD_LIMIT) return count;
        field += *p++;
      }
      if (*p == ',') ++p;
    }
    count += hand_over(field, add);
  }
  return count;
}

int split_words(const char* p, const std::function<void(const std::string&)>& add) {
  int count = 0;
  while (*p) {
    while (*p && word_separator(*p)) ++p;
    if (*p == 0) break;
    std::string word;
    while (*p && !word_separator(*p)) {
      if (word.size() >= WORD_LIMIT) return count;
      word += *p++;
    }
    count += hand_over(word, add);
  }
  return count;
}

}  // namespace

list_form list_form_of(const char* text) {
  if (std::strchr(text, '\r') != nullptr) return LIST_LINES;
  if (std::strchr(text, ',') != nullptr) return LIST_RECORD;
  return LIST_WORDS;
}

int split_list(const char* text, const std::function<void(const std::string&)>& add) {
  if (text == nullptr) return 0;
  switch (list_form_of(text)) {
    case LIST_LINES:
      return split_lines(text, add);
    case LIST_RECORD:
      return split_record(text, add);
    default:
      return split_words(text, add);
  }
}

}  // namespace sl_controls
