// The known META keywords and the Meta Search Keywords dialog's list of
// search keywords without its window: load from the CONTENT text, the
// keyword check, the list edits and tools, and the joined CONTENT again.
#pragma once

#include <string>
#include <vector>

// One known keyword: its caption in the General Meta Entry dialog, its help
// text (string-table id) and its kind bits (1 HTTP-EQUIV, 4 PROPERTY,
// neither NAME; 2 the value is the SCHEME). "Keywords" has kind -1: it is
// edited in the Meta Search Keywords dialog.
struct meta_keyword_s {
  const char* keyword;
  const char* caption;
  int help_id;
  int kind;
};

constexpr int META_KEYWORD_COUNT = 27;
constexpr int META_KEYWORD_KEYWORDS = 8;

// The keyword's index in the table, compared ignoring case; -1 when it is
// not known (also for "(make a selection)" and an empty text).
int meta_keyword_index(const char* keyword);
const meta_keyword_s& meta_keyword(int index);

// Messages of the keyword list (texts in the module's string table).
constexpr int MSG_META_KEYWORDS_TRUNCATED = 3511;
constexpr int MSG_META_KEYWORD_SYNTAX = 3513;
constexpr int MSG_META_KEYWORD_UNAPPLIED = 3514;
constexpr int MSG_META_KEYWORD_DUPLICATE = 3518;
constexpr int MSG_META_NO_DUPLICATES = 3520;
constexpr int MSG_META_ONE_DUPLICATE = 3521;
constexpr int MSG_META_DUPLICATES = 3522;

// The keyword tools' case rotation and sort direction; the dialog uses the
// process-wide one, which starts at lower case and ascending.
struct meta_keyword_tools_s {
  int case_turn = 0;  // 0 lower, 1 upper, 2 initial capitals
  bool descending = false;
};
meta_keyword_tools_s& process_meta_keyword_tools();

// Longest keyword kept from a loaded list, and the CONTENT area's size.
constexpr size_t META_KEYWORD_MAX = 127;
constexpr size_t META_CONTENT_SIZE = 4096;

class meta_keyword_list {
 public:
  // Reads CONTENT as one CSV record, a keyword per field. Returns 1 when a
  // keyword was cut to 127 bytes (message 3511), else 0. Nothing selected.
  int load(const char* content);

  // 0 when `text` may be added or applied; else 3513 (syntax) or 3518 (a
  // duplicate, ignoring case, of an item other than the selected one).
  int check(const std::string& text) const;

  // The list edits. Each returns 0, the check's message, or ERROR_EOD when
  // it needs a selection and there is none.
  int add(const std::string& text);
  int apply(const std::string& text);
  int remove();
  int move_up();
  int move_down();
  void select(int index);

  // The Tools popup's functions; remove_duplicates answers its message.
  void change_case(meta_keyword_tools_s& tools);
  int remove_duplicates(int* removed = nullptr);
  void sort(meta_keyword_tools_s& tools);
  void clear();

  // "Size (bytes):" — the length of the joined text.
  size_t size_bytes() const;
  // The record's CONTENT: the items joined with ", ", leaving out any item
  // that would make the text reach 4096 bytes.
  std::string join() const;
  // The text the edit shows for the selected item (empty without one).
  std::string selected_text() const;

  std::vector<std::string> items;
  int selected = -1;
};
