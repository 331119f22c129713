// `html_outline`: the outline of an HTML document: one item per block,
// table, page break (and optionally per table cell and element ID) with its
// position, first words, word statistics and a rough class (empty, general,
// heading, paragraph with or without a lead-in); optionally a word array of
// numbers, numbers in words, month names and keywords, with month-day-year
// phrases joined into dates.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"

class edit_data_exchange;
class mapped_data;
class progress;

// Scan options.
constexpr uint32_t HO_RECORD_NUMBERS = 0x1, HO_RECORD_MONTHS = 0x2, HO_KEEP_EMPTY = 0x10000,
                   HO_SOURCE_STRING = 0x20000, HO_TABLE_CELLS = 0x80000, HO_COLLECT_IDS = 0x100000,
                   HO_WORD_ARRAY = 0x200000, HO_SET_FIELDS = 0x400000, HO_ALL_WORDS = 0x1000000;

// Item types (bits 16-23 of p_type).
constexpr uint32_t HO_TYPE_EMPTY = 0x01, HO_TYPE_GENERAL = 0x02, HO_TYPE_HEADING = 0x03, HO_TYPE_PARA = 0x04,
                   HO_TYPE_LIST = 0x05, HO_TYPE_TABLE = 0x06, HO_TYPE_PAGE_BREAK = 0x0B, HO_TYPE_SET = 0x0C,
                   HO_TYPE_ID_GROUP = 0x0F, HO_TYPE_CELL = 0x10;
constexpr uint32_t HO_LEAD_IN = 0x10, HO_HAS_BR = 0x100, HO_HAS_IMG = 0x200;

// The ten word counters of an item, in order.
struct ho_w_stats_s {
  uint16_t uc_cnt, lc_cnt, tw_cnt, sn_cnt, tn_cnt, rc_cnt, uw_cnt, sc_cnt, ws_cnt, fc_cnt;
};

struct ho_item_s {
  int32_t data_offset;
  int32_t word_count;
  ho_w_stats_s stats;
  uint8_t fwb_flag;
  uint32_t p_type;
  uint32_t s_type;
  int32_t s_x, s_y, e_x, e_y;
  int32_t s_offset, e_offset;
  int32_t r_x, c_x, c_s;
  uint32_t block_token;
  int32_t id;
  int32_t names;
  int32_t wx;
  uint32_t c_type, c_flags, c_i1, c_i2;
};

// Word classes (bits 24-27 of the class word).
constexpr uint32_t HO_WORD_NUMBER = 0x1000000, HO_WORD_DATE = 0x2000000, HO_WORD_CARDINAL = 0x3000000,
                   HO_WORD_KEYWORD = 0x4000000, HO_WORD_IN_CELL = 0x10000000, HO_WORD_CONSUMED = 0x80000000u;

struct ho_word_s {
  uint32_t class_word;
  uint32_t type;
  int32_t text;  // offset in the ID pool
  int32_t s_x, s_y, e_x, e_y;
  int32_t row, column;
  int32_t s_offset, e_offset;
  int32_t item, index;
};

// One cell of scan_row.
struct ho_cell_s {
  int32_t s_x, s_y, e_x, e_y;
  uint32_t flags;  // 1 an entity without an ANSI form, 2 the cell holds tags
  std::string text;
};

class html_outline {
 public:
  html_outline();
  ~html_outline();
  html_outline(const html_outline&) = delete;
  html_outline& operator=(const html_outline&) = delete;

  int set_mapped_data(mapped_data* document, int x0, int y0, int x1, int y1);
  int set_edit_data_exchange(edit_data_exchange* exchange, int x0, int y0, int x1, int y1);
  int set_file(const char* name);
  int set_string(const char* text);
  int set_id_prefix(const char* prefix);
  int set_keyword_list(const char* const* list);
  int set_progress(progress* object);

  int scan_section(uint32_t options);
  int scan_pages(int limit, uint32_t options);
  int scan_row(std::vector<ho_cell_s>* cells, int x, int y);
  int get_outline_position(int x, int y, int* from);
  int word_array_consolidate_dates();

  const char* get_outline_string(int index);
  const char* get_id_string(int index);
  const char* get_names_string(int index);
  const char* get_word_string(int index);
  static int get_type_description(uint32_t p_type, char* out);
  // The outline's own bundle, whose parser reads the outlined document.
  sgml_access& get_access() { return access; }

  int dump_outline();
  int dump_id_list();
  int dump_word_stats();

  static uint32_t add_word_to_stats(const char* word, ho_w_stats_s* stats, uint32_t* type);
  static int is_type_titled(uint32_t type);
  static int is_type_end_sentence(uint32_t type);
  int is_id_prefix_match(const char* text) const;

  // ---- What the outline holds ----
  std::vector<ho_item_s> items;
  std::vector<ho_word_s> words;
  mapped_data* document = nullptr;
  edit_data_exchange* exchange = nullptr;
  int page_count = 0;
  int page_limit = -1;
  uint32_t options = 0;
  const char* const* keywords = nullptr;
  int word_limit = 3000;
  int text_words = 25;
  char id_prefix[8] = {};
  int id_prefix_length = 0;
  int has_included_text = 0;

 private:
  int load_block(int index);
  int load_table(int index);
  int load_keyword(int item, const char* word, int row, int column);
  int add_text(std::vector<char>* pool, const std::string& text);
  void set_entry_id(int item);
  void add_name(std::string* names, const char* name);
  int field_item(bool* stop);
  int append_item(uint32_t token);
  bool stop_now() const;
  bool all_words_full() const;
  // An item's outline text (0), ID (1) or names (2), or a word's text (3).
  const char* item_text(const char* method, int index, int kind);

  sgml_access access;
  progress* progress_object = nullptr;
  std::vector<char> text_pool;
  std::vector<char> id_pool;
};
