// The spell checker's word rules: a raw word (text gathered from a plain or
// HTML line, with the source lengths of the character entities met in it)
// is conditioned into the word to look up, with its flags and the range it
// covers in the document; the option bits decide which words are never
// judged; the ignore-all list is shared by every run of the process.
#pragma once
#include <cstdint>
#include <string>

#include <vector>

#include "FrameWork/Support/core/string_pool.h"

class mapped_data;
struct edit_area_s;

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
  static constexpr int ENTITY_SLOTS = 16;
  static constexpr int SUGGESTION_SIZE = 4096;
  // The longest source a word may span.
  static constexpr int WORD_SOURCE_LIMIT = 0xFFFFE;

  // The ignore-all list (words each ended by a NUL) and the option bits.
  static xStringPool i_pool;
  static uint32_t opt_flags;

  // Starts a run over whole lines: from column 0 of the first line to the
  // end of the last (limited to the document's last line). 0, ERROR_EOD for
  // a document without lines, or a read error.
  int reset(mapped_data* document, int first_line, int last_line);
  // The next raw word of the run (plain text): 0 with the word and its
  // range, ERROR_EOD at the stop position, or a read error.
  int get_next_word();
  // The next word the dictionaries do not know: 0 with the word shown to
  // the user and its range; ERROR_EOD when the run has ended or is disabled;
  // read and dictionary errors are passed up.
  int get_next_mistake();
  // 1 when the word is on the ignore-all list or every character of its
  // range on the current line carries the ignored-once mark.
  int is_ignored();
  int okaytospell() const { return enabled ? 1 : 0; }

  // The text view's operations on a marked word. Ignore all: the word joins
  // the ignore-all list and the misspelt marks of its first occurrence in
  // each line are cleared (0x40000000 where a word would become 0); 0 or the
  // first read or write error. Ignore once: the area's characters on its
  // line lose both marks and carry the ignored-once mark, under the
  // document's lock.
  static int mnu_ignore_all_words(mapped_data* document, const char* word);
  static int mnu_ignore_once(mapped_data* document, const edit_area_s* area);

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
  bool enabled = true;
  bool suggestions_wanted = false;
  std::string suggestions;

 private:
  int read_line_at(int number);
  // Looks a form of the word up in the dictionaries and the ignore list.
  int known(const std::string& form, bool* found);
};
