// text_tools: finds a search text in a document line by line, with case,
// whole-word and loose white-space options, line-end escapes, a search
// range, one wrap-around to the top and progress reports.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class mapped_data;
class progress;

// A stretch of a document: start column and line, end column and line
// (the end is the column after the last character).
struct edit_area_s {
  int32_t start_x;
  int32_t start_y;
  int32_t end_x;
  int32_t end_y;
};

constexpr uint32_t TF_WRAPPED = 0x200;
constexpr uint32_t TF_NO_WRAP = 0x10000;
constexpr uint32_t TT_SILENT = 0x10000;

// The find request; the caller clears it and fills the options and text.
struct text_find_s {
  int32_t origin_x, origin_y;
  int32_t bound_x, bound_y;
  int32_t end_x, end_y;
  edit_area_s found;
  uint32_t flags;
  const char* text;
  int32_t whole_word;
  int32_t match_case;
  int32_t loose_white_space;
};

class text_tools {
 public:
  text_tools();

  // 0 with the match in find->found, ERROR_EOD, ERROR_CANCEL,
  // ERROR_CONDITION without a document, or a severe error. A start
  // column of -1 starts after the previous match.
  int find_string_loop(text_find_s* find, int start_x, int start_y);
  // One scan of `region`: 0 with the match in `match`, ERROR_EOD, or an
  // error from the document or the progress window.
  int find_string_basic(const edit_area_s* region, edit_area_s* match, text_find_s* find);
  // The search text with its escapes translated; 0, or the position of a
  // bad escape ORed with ERROR_SOFT. `output` holds strlen(text) + 1 bytes.
  static int find_string_translate(const char* text, char* output);

  mapped_data* document;
  uint32_t flags;
  ::progress* progress_window;
  void (*status_callback)(const char* text);
  int32_t line_span;
  int32_t first_line;
  int32_t current_line;
  uint32_t percent;
  uint32_t shown_percent;
  uint32_t replaced_count;
  uint64_t bytes_done;
  uint64_t bytes_total;

 private:
  struct cursor {
    int32_t x, y;
  };
  int load_line(int line);
  int char_at(cursor at, char* c);
  int report_progress(int line, int length);
  int try_match(const std::string& pattern, const text_find_s* find, cursor start, cursor* end);

  std::vector<char> line_text_;
  int loaded_line_ = -1;
  int loaded_length_ = 0;
};
