// `html_diff`: compares a base and a revised HTML document word by word
// (markup words included), finds the shortest edit script with Myers'
// linear-space middle-snake search and writes the base with the changes
// marked by INS/DEL, the base with the changes applied, or a plain copy.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class mapped_data;
class progress;
class sgml_access;

// One word of a document: its span (start inclusive, end exclusive, in
// columns and lines), its kind (the tokenizer's item kind, or 8 and 9 for the
// structure words), the flags of what was absorbed into it and its text.
struct html_diff_word_s {
  int start_x, start_y, end_x, end_y;
  uint8_t kind;
  uint8_t flags;
  uint32_t token;
  uint32_t text_offset, text_length;
};

// One run of the edit script.
struct html_diff_edit_s {
  uint8_t kind;  // 0 same, 1 delete, 2 insert
  int position;
  int count;
};

// One change: kind 2 delete, 3 insert, 5 replace; base words [bs, be),
// revised words [rs, re).
struct html_diff_operation_s {
  int kind;
  int bs, rs, be, re;
};

struct middle_snake_s {
  int xs, ys, xe, ye;
};

class html_diff {
 public:
  enum { EDIT_SAME = 0, EDIT_DELETE = 1, EDIT_INSERT = 2 };
  enum { OP_DELETE = 2, OP_INSERT = 3, OP_REPLACE = 5 };
  enum { OUTPUT_APPLIED = 1, OUTPUT_BASE = 2, OUTPUT_MARKED = 3 };

  html_diff();
  ~html_diff();
  html_diff(const html_diff&) = delete;
  html_diff& operator=(const html_diff&) = delete;

  // Options, set directly on the object; all 0 after construction.
  int detect_case_changes = 0;
  int detect_spacing_changes = 0;
  int compare_entities = 0;
  int structure_mode = 0;
  int compare_tags = 0;
  int compare_style = 0;
  int line_mode = 0;
  int quiet = 0;

  // Compares the two documents (which must stay open until the last
  // create_output); a progress of the caller's or null. 0 or an error.
  int build_differences(mapped_data* base, mapped_data* revised, progress* caller_progress = nullptr);
  int build_differences(const char* base, const char* revised, progress* caller_progress = nullptr);
  // Writes the result in mode 1 (applied), 2 (base) or 3 (INS/DEL marked),
  // lines ended by CR LF. 0 or an error.
  int create_output(int mode, std::string* result);
  int reset();

  const std::vector<html_diff_word_s>& base_words() const { return base_words_; }
  const std::vector<html_diff_word_s>& revised_words() const { return revised_words_; }
  const std::vector<html_diff_edit_s>& edits() const { return edits_; }
  const std::vector<html_diff_operation_s>& operations() const { return operations_; }
  std::string word_text(const html_diff_word_s& word) const { return pool_.substr(word.text_offset, word.text_length); }
  // The edit distance of the last comparison (deleted plus inserted words).
  int distance() const;

 private:
  int convert_to_words(mapped_data* document, bool is_base);
  int process_parsed_item(sgml_access& access, std::vector<html_diff_word_s>& words);
  int post_process_words();
  int sort_words() { return 0; }
  int compare_matching_words();
  int shortest_edit_sequence(int x, int n, int y, int m);
  int find_middle_snake(int x, int n, int y, int m, middle_snake_s* snake);
  int add_edit(int kind, int position, int count);
  int build_operations();
  int number_words();
  bool words_equal(int base_index, int revised_index) const;
  int report_progress(int percent);

  std::vector<html_diff_word_s> base_words_, revised_words_;
  std::vector<int> base_ids_, revised_ids_;  // equal texts, equal numbers
  std::vector<html_diff_edit_s> edits_;
  std::vector<html_diff_operation_s> operations_;
  std::vector<int> table_;  // forward and reverse diagonals, interleaved
  int table_offset_ = 0;
  std::string pool_;
  // Bare tag texts by element and namespace, for the DTD they were made with.
  std::unordered_map<uint64_t, std::string> bare_tags_;
  const void* bare_tags_dtd_ = nullptr;
  std::unique_ptr<mapped_data> own_base_, own_revised_;
  mapped_data* base_ = nullptr;
  mapped_data* revised_ = nullptr;
  progress* progress_ = nullptr;
  int last_percent_ = -1;
  int total_ = 0;
};
