// The spell checker's word rules: a raw word (text gathered from a plain or
// HTML line, with the source lengths of the character entities met in it)
// is conditioned into the word to look up, with its flags and the range it
// covers in the document; the option bits decide which words are never
// judged; the ignore-all list is shared by every run of the process.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include <memory>
#include <vector>

#include "FrameWork/Support/core/string_pool.h"
#include "Platform/win_types.h"

class dialog;
class edit_data_exchange;
class mapped_data;
class sgml_access;
struct edit_area_s;

// The edit window's messages the checker sends and posts.
namespace spell_messages {
constexpr UINT WM_EDIT_SET_CARET_POS = 0x984;
constexpr UINT WM_EDIT_GET_EDX = 0x98A;
constexpr UINT WM_INVALIDATE_LINES = 0x9A4;
constexpr UINT WM_UPDATE_WINDOW = 0x9A8;
constexpr UINT WM_EDIT_SELECT = 0x9B2;
constexpr UINT WM_SPELL_CHECK_DONE = 0x9C2;
// Answers a pointer to the view's visible-line record.
constexpr UINT WM_GET_VISIBLE_LINES = 0x91A;
}  // namespace spell_messages

// The spelling marks in a document's attribute words.
constexpr uint32_t SPELL_MARK_MISSPELT = 0x10000000;
constexpr uint32_t SPELL_MARK_IGNORED_ONCE = 0x20000000;
constexpr uint32_t SPELL_MARK_NONZERO = 0x40000000;

// The spelling option bits.
constexpr uint32_t SPELL_IGNORE_CAPITALS = 0x1;
constexpr uint32_t SPELL_IGNORE_NUMBERS = 0x2;
constexpr uint32_t SPELL_IGNORE_SMALL_PARENTHESES = 0x4;
constexpr uint32_t SPELL_IGNORE_SMALL_PERIOD = 0x8;
constexpr uint32_t SPELL_ON_SCREEN = 0x10000;
constexpr uint32_t SPELL_DEFAULT_OPTIONS = 0x1000C;

// A word's place in the document: native character positions, end exclusive.
struct sc_range_s {
  int32_t start_column = 0, start_line = 0, end_column = 0, end_line = 0;
};

// What conditioning found out about a word.
struct sc_word_flags_s {
  int32_t lead_count = 0;  // non-letters before the word
  int32_t word_end = 0;    // index in the raw word where the word ends
  bool all_capitals = false;
  bool initial_capital = false;
  bool has_capital = false;
  bool trailing_period = false;
  bool possessive = false;
  bool has_digit = false;
  bool numeric = false;
  bool currency = false;
  bool open_parenthesis = false;
  bool close_parenthesis = false;
  bool markup = false;  // an inline tag lies inside the word (HTML)
};

class spell_check {
 public:
  spell_check();
  virtual ~spell_check();
  spell_check(const spell_check&) = delete;
  spell_check& operator=(const spell_check&) = delete;

  static constexpr int ENTITY_SLOTS = 16;
  static constexpr int SUGGESTION_SIZE = 4096;
  // The longest source a word may span.
  static constexpr int WORD_SOURCE_LIMIT = 0xFFFFE;

  // The ignore-all list (words each ended by a NUL) and the option bits.
  static xStringPool i_pool;
  // The option bits, read by every run and the background workers; the
  // tools settings read and write this same word.
  static std::atomic<uint32_t> opt_flags;

  // ---- The interactive check (spell_dialog_run.cpp) ----
  // The run of the spelling dialog and the modeless dialog hosting its
  // page, or null.
  static spell_check* cur_spell;
  static ::dialog* dlg;
  // The library's resources: the two dialog templates and the messages.
  static HINSTANCE instance();
  // Starts or continues the interactive check of the exchange's window.
  static int run_check(edit_data_exchange* exchange);
  // Follows the newly active edit window (the host's spell_view_change).
  static int swap_or_reset(HWND window);
  static int swap_or_reset(edit_data_exchange* exchange);
  // Ends the interactive check: the dialog and the run go.
  static int close();
  // The next mistake: the page reloads (0); none: the dialog hides and,
  // unless quiet, "Spell Check Complete." is shown and WM_SPELL_CHECK_DONE
  // posted to the run's window (ERROR_CANCEL).
  int next(int quiet);
  int ignore(int all);
  int add_word();
  int undo();
  int is_undo_available();
  // Changes the word (all: and its later occurrences) in one undo step.
  int change(const char* replacement, int all);
  int change_text(const char* replacement, int all);
  int change_html(const char* replacement, int all);
  // The narrower conditioning of the Change All scan, adjusting the segment.
  int condition_word(sc_range_s* segment);

  // Starts a run over whole lines: from column 0 of the first line to the
  // end of the last (limited to the document's last line). 0, ERROR_EOD for
  // a document without lines, or a read error.
  int reset(mapped_data* document, int first_line, int last_line);
  // Starts a run at the caret of an edit window: from the start of the word
  // at the caret round the end of the document back to it. The run's own
  // document keeps its position (0). 0, ERROR_EOD for a document without
  // lines, or a read error.
  int reset(edit_data_exchange* exchange);
  // The next raw word of the run: 0 with the word and its range, ERROR_EOD
  // at the stop position, or a read error. HTML documents assemble a word
  // across inline tags and character entities.
  int get_next_word();
  // The next word the dictionaries do not know: 0 with the word shown to
  // the user and its range; ERROR_EOD when the run has ended or is disabled;
  // read and dictionary errors are passed up.
  int get_next_mistake();
  // 1 when the word is on the ignore-all list or every character of its
  // range on the current line carries the ignored-once mark.
  int is_ignored();
  int okaytospell() const { return enabled.load() ? 1 : 0; }

  // The text view's operations on a marked word. Ignore all: the word joins
  // the ignore-all list and the misspelt marks of its first occurrence in
  // each line are cleared (0x40000000 where a word would become 0); 0 or the
  // first read or write error. Ignore once: the area's characters on its
  // line lose both marks and carry the ignored-once mark, under the
  // document's lock.
  static int mnu_ignore_all_words(mapped_data* document, const char* word);
  static int mnu_ignore_once(mapped_data* document, const edit_area_s* area);
  // Adds the word to the user's custom dictionary: 0 or its error.
  static int mnu_add_to_dict(const char* word);

  // Turns the raw word into the word to look up, setting the flags and
  // moving the range to the word's characters; ERROR_SYNTAX when it holds no
  // word (then the word and range are left as they were).
  int condition_word();
  // The source length of the word's character at an index: its entity
  // length when the entity table has that character there, else 1.
  int size_of_ent(unsigned char character, int index) const;
  // Records an entity met while assembling: its source length, the
  // character it stands for and its index in the word; false when full.
  bool add_entity(int source_length, unsigned char character, int index);
  void clear_entities();
  // Whether the option bits (and the fixed rules for numbers and amounts)
  // keep the conditioned word from being judged.
  bool skipped_by_options(uint32_t options) const;
  // 1 when the word is on the ignore-all list (any letter case).
  static int is_on_ignore_list(const char* word);
  // Appends a word to the ignore-all list.
  static int add_to_ignore_list(const char* word);

  std::string word;  // the raw word, then the conditioned word
  sc_range_s range;
  sc_word_flags_s flags;
  uint32_t entities[ENTITY_SLOTS] = {};

  mapped_data* document = nullptr;
  HWND window = nullptr;  // the edit window that asked for the run
  int undo_level = 0;     // the run's changes not undone yet
  // Where each of those changes began (column, line), the latest last.
  std::vector<std::pair<int, int>> change_places;
  // HTML: the tokenizer over the document, and the source place (line,
  // column) of each character of the assembled raw word.
  bool is_html = false;
  std::unique_ptr<sgml_access> html;
  std::vector<std::pair<int, int>> raw_places;
  std::vector<char> html_item;
  // Whether the tokenizer may keep its loaded line for the next word.
  bool html_line_kept = false;
  // Where the last word left the walk when the tokenizer stands just past
  // the item that ended it (then the next word goes on from there).
  bool html_resume = false;
  int html_resume_column = 0, html_resume_line = 0;
  // The document's text-change count when the walk last read its lines.
  uint64_t walk_text_changes = 0;
  // The conditioned word of the current mistake (before it is restored to
  // the word shown), which Change in HTML replaces.
  std::string conditioned;
  // The current line's text and attribute words.
  std::string line_text;
  std::vector<uint32_t> line_attributes;
  std::vector<char> read_buffer;
  std::vector<uint32_t> attribute_buffer;
  int last_line_read = -1;
  int column = 0, line = 0;  // where the scan goes on
  int stop_column = 0, stop_line = 0;
  bool first_pass = false;
  bool done = false;
  std::atomic<bool> enabled{true};
  bool suggestions_wanted = false;
  std::string suggestions;

 protected:
  int read_line_at(int number);
  // The document's line count, read under its lock (a worker asks while
  // the editor writes).
  int total_lines() const;
  int get_next_plain_word();
  // The word shown to the user: the line's characters of the range (plain
  // text), the assembled characters of the range (HTML).
  std::string shown_plain_word() const;
  std::string shown_html_word(const std::string& raw) const;
  int get_next_html_word();
  // Whether the HTML walk may go on from the tokenizer's place after a
  // word (off: each word is read from its start position, as a new run).
  bool resume_allowed = true;
  // HTML: binds the tokenizer to the document (its DTD made when missing).
  int setup_html();
  // After a write: lines read before are read again.
  void forget_lines();
  // Change All over the rest of the run: each later occurrence of the old
  // word (any case) gets the replacement in its case.
  int change_all_rest(const std::string& old_word, const std::string& replacement, bool html_text);
  // Writes text over a range in the open transaction.
  int write_over(const sc_range_s& area, const std::string& text);
  // Shows the dialog, made with its page when there is none.
  static int show_dialog();
  static void hide_dialog();
  static void reload_page();
  // HTML: the start of the tag that holds the position, or the position.
  void move_to_tag_start(int* column, int* line);
  // The caret rule of a run's start: left to the word's start; a start on
  // '>' moves one right.
  int start_at_caret(int* column, int caret_line);
  // Looks a form of the word up in the dictionaries and the ignore list.
  int known(const std::string& form, bool* found);
};
