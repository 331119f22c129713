// The document outline: a walk tag by tag that makes one item per block,
// table and page break, classifies blocks by their words, records
// classified words and joins dates; plus the row reader, the getters and
// the diagnostic listings.
#include "FrameWork/SGML/structure/html_outline.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_field.h"
#include "FrameWork/SGML/structure/structure_detail.h"
#include "FrameWork/SGML/structure/table_tokens.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/strings/xstring_classify.h"
#include "FrameWork/Support/strings/xstring_copy.h"
#include "FrameWork/Support/strings/xstring_edit.h"
#include "FrameWork/Support/strings/xstring_leader.h"
#include "FrameWork/Support/strings/xstring_number_words.h"

using namespace tmap;

namespace {

// A tag that ends a block's walk (open or close).
bool ends_block(uint32_t token) { return sgml_code::is_block_element(token) || is_table_structure(token); }

// The item type packs a kind in bits 16-19 and, for words, a letter case in bits 20-22. For
// example 0x00310000 gives kind 1 and case 3, which is_type_titled accepts as a titled word.
uint32_t word_kind(uint32_t type) { return (type >> 16) & 0xF; }
uint32_t word_case(uint32_t type) { return (type >> 20) & 0x7; }

struct description_s {
  uint32_t code;
  const char* text;
};
// Codes are looked up by value, not by position, so gaps such as 0x0D and 0x0E are allowed; a code
// without an entry is shown as "Unknown".
constexpr description_s descriptions[] = {
    {0x01, "Empty"},         {0x02, "General"},     {0x03, "Heading"},      {0x04, "Para"},
    {0x05, "List"},          {0x06, "Table General"}, {0x07, "Table TOC"},  {0x08, "Table Index"},
    {0x09, "Table List"},    {0x0A, "Table Financial"}, {0x0B, "Page Break"}, {0x0C, "Unknown"},
    {0x0F, "ID Group"},      {0x10, "Unknown"}};

}  // namespace

html_outline::html_outline() = default;
html_outline::~html_outline() = default;

// ---- Binding ----

int html_outline::set_mapped_data(mapped_data* target, int x0, int y0, int x1, int y1) {
  document = target;
  return access.setup(target, x0, y0, x1, y1);
}

int html_outline::set_edit_data_exchange(edit_data_exchange* source, int x0, int y0, int x1, int y1) {
  // The exchange is stored before the check, so a call that returns ERROR_PARAMETER has already
  // replaced it, while the document and the access range keep their earlier values.
  exchange = source;
  if (!source || !source->document) return ERROR_PARAMETER;
  document = source->document;
  return access.setup(document, x0, y0, x1, y1);
}

int html_outline::set_file(const char* name) {
  const int rc = access.set_file(name, 0);
  // The access object opens the file itself, so the document pointer is taken from it after the
  // call, whatever the result code; callers have to look at the returned code before scanning.
  document = access.own_document;
  return rc;
}

int html_outline::set_string(const char* text) {
  const int rc = access.set_string(text);
  document = access.own_document;
  // This option makes the scan record absolute offsets beside the x/y positions; without it the
  // offsets stay -1. Options are added with OR here and in scan_section, so it stays on for later
  // scans of this object.
  options |= HO_SOURCE_STRING;
  return rc;
}

int html_outline::set_id_prefix(const char* prefix) {
  const size_t length = prefix ? std::strlen(prefix) : 0;
  // Seven characters plus the terminator is the longest prefix accepted. A longer one is reported
  // and refused, and the earlier prefix stays in force. A null prefix is stored as an empty one,
  // which makes is_id_prefix_match accept every id.
  if (length > 7) {
    mb::internal("html_outline::set_id_prefix", 1, -1);
    return ERROR_CONDITION;
  }
  std::memcpy(id_prefix, prefix ? prefix : "", length);
  id_prefix[length] = 0;
  id_prefix_length = static_cast<int>(length);
  return 0;
}

int html_outline::set_keyword_list(const char* const* list) {
  // The pointer is kept, not the strings, so the list has to outlive the scans that use it. It
  // ends at a null pointer or an empty string, and the position of a keyword becomes the value
  // stored with a matching word.
  keywords = list;
  return 0;
}

int html_outline::set_progress(progress* object) {
  progress_object = object;
  return 0;
}

int html_outline::is_id_prefix_match(const char* text) const {
  // Without a prefix everything matches, a null text included; with one, a null text does not
  // match.
  if (id_prefix_length == 0) return 1;
  return text && std::strncmp(text, id_prefix, static_cast<size_t>(id_prefix_length)) == 0 ? 1 : 0;
}

// ---- Words ----

int html_outline::is_type_titled(uint32_t type) { return word_kind(type) == 1 && word_case(type) == 3 ? 1 : 0; }

int html_outline::is_type_end_sentence(uint32_t type) {
  return word_kind(type) == 1 && (type & WT_WORD_TRAIL_PUNCTUATION) ? 1 : 0;
}

// Classifies one word and adds it to the counters. The type is returned and written to type_out
// even when stats is null, so the function also serves as a plain classifier. Words of kind 1 are
// split by case, the other known kinds have a counter of their own, and the rest go to uw_cnt
// together with kind 1 words of no known case.
uint32_t html_outline::add_word_to_stats(const char* word, ho_w_stats_s* stats, uint32_t* type_out) {
  const uint32_t type = xString::get_item_type(word);
  if (type_out) *type_out = type;
  if (!stats) return type;
  switch (word_kind(type)) {
    case 1:
      if (word_case(type) == 1) ++stats->lc_cnt;
      else if (word_case(type) == 2) ++stats->uc_cnt;
      else if (word_case(type) == 3) ++stats->tw_cnt;
      else ++stats->uw_cnt;
      // Counted on top of the case counter: a titled word with trailing punctuation raises both
      // tw_cnt and sc_cnt, so the counters can add up to more than the number of words.
      if (type & WT_WORD_TRAIL_PUNCTUATION) ++stats->sc_cnt;
      break;
    case 2: ++stats->tn_cnt; break;
    case 3: ++stats->sn_cnt; break;
    case 4: ++stats->fc_cnt; break;
    case 5: ++stats->rc_cnt; break;
    default: ++stats->uw_cnt;
  }
  return type;
}

int html_outline::add_text(std::vector<char>* pool, const std::string& text) {
  // The result is an offset because the pool moves when it grows. Offsets stay valid across later
  // additions, but a pointer into the pool, such as one returned by the string getters, does not.
  const int at = static_cast<int>(pool->size());
  pool->insert(pool->end(), text.begin(), text.end());
  pool->push_back(0);
  return at;
}

// Records one word if it belongs to a class. The classes are tried in a fixed order, keyword,
// month, spelled-out number, digits, and the first match wins, so a month name that is also in the
// keyword list is stored as a keyword and word_array_consolidate_dates will not see it as a date.
// A word of no class gives ERROR_EOD unless HO_ALL_WORDS is set; the block and table loaders
// ignore that result.
int html_outline::load_keyword(int item, const char* word, int row, int column) {
  const uint32_t type = xString::get_item_type(word);
  uint32_t word_class = 0;
  char lexicon[256] = {};
  xString::copy_to_lexicon(word, lexicon, sizeof lexicon);
  if (keywords && lexicon[0])
    for (int i = 0; keywords[i] && keywords[i][0]; ++i)
      if (equal_no_case(lexicon, keywords[i])) {
        word_class = HO_WORD_KEYWORD | static_cast<uint32_t>(i);
        break;
      }
  if (!word_class && (options & HO_RECORD_MONTHS) && word_kind(type) == 1 && ((type >> 28) & 3) == 1)
    word_class = HO_WORD_DATE;
  if (!word_class && word_kind(type) == 1) {
    int value = 0;
    if (xString::cardinal_string_to_int(word, &value) >= 0 && value > 0)
      word_class = HO_WORD_CARDINAL | (static_cast<uint32_t>(value) & 0xFFFFFF);
  }
  // Numbers are recorded for dates too: a month name needs its day and year.
  if (!word_class && (options & (HO_RECORD_NUMBERS | HO_RECORD_MONTHS)) && (word_kind(type) == 2 || word_kind(type) == 3)) {
    // Characters other than digits are skipped, so "1,250" gives 1250 and "3.5" gives 35. Stopping
    // after 17 characters keeps the sum well inside 64 bits.
    unsigned long long value = 0;
    for (int i = 0; word[i] && i < 17; ++i)
      if (word[i] >= '0' && word[i] <= '9') value = value * 10 + static_cast<unsigned>(word[i] - '0');
    // The value shares its word with the class and has 24 bits. Anything above 0xFFFFFE (16777214)
    // is stored as 0 rather than cut to its low bits, which would give a wrong but plausible
    // number.
    word_class = HO_WORD_NUMBER | (value > 0xFFFFFE ? 0u : static_cast<uint32_t>(value));
  }
  if (!word_class && !(options & HO_ALL_WORDS)) return ERROR_EOD;
  ho_word_s w{};
  w.class_word = word_class;
  w.type = type;
  // Word texts live in id_pool beside the ids, not in text_pool; item_text and the date joining
  // read them from there.
  w.text = add_text(&id_pool, word);
  const sgml_parse& p = access.parse;
  w.s_x = p.item_start_x;
  w.s_y = p.item_start_y;
  w.e_x = p.item_end_x;
  w.e_y = p.item_end_y;
  w.row = row;
  w.column = column;
  if (row >= 0 && column >= 0) w.class_word |= HO_WORD_IN_CELL;
  w.s_offset = w.e_offset = -1;
  if (options & HO_SOURCE_STRING) {
    access.parse.get_absolute_offset_start(&w.s_offset);
    access.parse.get_absolute_offset_end(&w.e_offset);
  }
  w.item = item;
  // The index is the item's word count before this word is added, so the loaders have to call this
  // method before they raise word_count. It counts words that were not recorded too, which lets
  // the date joining tell whether two recorded words were neighbours in the text.
  w.index = items[static_cast<size_t>(item)].word_count;
  words.push_back(w);
  // During the scan wx is one-based so that 0 can mean "no words yet". The first word of the array
  // sets it to 1, and scan_section lowers it by one at its end, leaving 0 here and -1 for an item
  // without recorded words.
  if (items[static_cast<size_t>(item)].wx == 0) items[static_cast<size_t>(item)].wx = static_cast<int>(words.size());
  return 0;
}

// ---- The scan ----

bool html_outline::stop_now() const { return page_limit > 0 && page_count >= page_limit; }

bool html_outline::all_words_full() const {
  // The limit matters only when every word is recorded. scan_section tests it between items, so a
  // block or table that has been started is read to its end and the array may grow past the limit.
  return (options & HO_WORD_ARRAY) && (options & HO_ALL_WORDS) && static_cast<int>(words.size()) >= word_limit;
}

void html_outline::add_name(std::string* names, const char* name) {
  // A missing or empty name adds nothing, not even a separator; "a" followed by "b" gives "a, b".
  if (!name || !*name) return;
  if (!names->empty()) *names += ", ";
  *names += name;
}

// Adds an item that starts at the current parse item and returns its index. The push may move the
// array, so references and pointers to items taken earlier are invalid afterwards; callers keep
// the index and look the item up again. The end stays at -1 until the caller fills it in.
int html_outline::append_item(uint32_t token) {
  ho_item_s item{};
  item.p_type = HO_TYPE_GENERAL << 16;
  item.s_x = access.parse.item_start_x;
  item.s_y = access.parse.item_start_y;
  item.e_x = item.e_y = -1;
  item.s_offset = item.e_offset = -1;
  if (options & HO_SOURCE_STRING) access.parse.get_absolute_offset_start(&item.s_offset);
  // Row, column and span of -1 mean that the item has no place in a table; cells and id groups
  // found inside tables overwrite them.
  item.r_x = item.c_x = item.c_s = -1;
  item.block_token = token;
  items.push_back(item);
  return static_cast<int>(items.size()) - 1;
}

void html_outline::set_entry_id(int index) {
  char id[512] = {};
  // Reads the element the parser is standing on, so the loaders call this before their first
  // next_item replaces it.
  if (access.element.get_parameter(HA_ID, id, sizeof id) < 0 || !id[0]) return;
  if (!(options & HO_COLLECT_IDS) || !is_id_prefix_match(id)) return;
  items[static_cast<size_t>(index)].id = add_text(&id_pool, id);
}

int html_outline::field_item(bool* stop) {
  sgml_field field;
  field.set_sgml_access(&access);
  if (field.sgml_element_to_field(&access.element) < 0) return 0;
  const uint32_t kind = field.name_token;
  // Closing halves of fields make no items; where one matters, for page data, it is found from its
  // opening field below.
  if (kind & SGML_FIELD_CLOSE) return 0;
  sgml_parse& p = access.parse;
  const int sx = p.item_start_x, sy = p.item_start_y, ex = p.item_end_x, ey = p.item_end_y;
  if (kind == SGML_FIELD_NAME_INCLUDE_TEXT) has_included_text = 1;
  if (kind == SGML_FIELD_NAME_PAGE_DATA) {
    const int index = append_item(kind);
    int sequence = 0;
    char text[64] = {};
    if (field.get_parameter(static_cast<int>(SGML_FIELD_PROP_SEQUENCE), text, sizeof text) >= 0)
      sequence = std::atoi(text);
    ho_item_s& item = items[static_cast<size_t>(index)];
    // The sequence shares the word with the type and keeps 16 bits, so 65537 would be stored as 1.
    // A field without a sequence gives 0, which get_type_description leaves out of its text.
    item.p_type = (HO_TYPE_PAGE_BREAK << 16) | (static_cast<uint32_t>(sequence) & 0xFFFF);
    item.e_x = ex;
    item.e_y = ey;
    // The item runs to the end of the closing field when there is one, otherwise to the end of the
    // opening field itself.
    edit_area_s close{-1, -1, -1, -1};
    if (field.get_field_close(ex, ey, &close, nullptr, 0) >= 0 && close.end_y >= 0) {
      item.e_x = close.end_x;
      item.e_y = close.end_y;
    }
    // The walk goes on after the item, so whatever lies between the opening page field and its
    // close is not outlined as separate blocks.
    p.set_data_range(item.e_x, item.e_y, -1, -1);
    ++page_count;
    if (stop_now()) *stop = true;
    (void)sx;
    (void)sy;
    return 0;
  }
  if (kind == SGML_FIELD_NAME_SET && (options & HO_SET_FIELDS)) {
    const int index = append_item(kind);
    ho_item_s& item = items[static_cast<size_t>(index)];
    item.p_type = HO_TYPE_SET << 16;
    item.e_x = ex;
    item.e_y = ey;
    char text[4096] = {};
    if (field.get_parameter(static_cast<int>(SGML_FIELD_PROP_NAME), text, sizeof text) >= 0 && text[0])
      item.names = add_text(&text_pool, text);
    // Cleared because the buffer still holds the name: a look-up that succeeded without writing
    // would otherwise store the name as the id.
    text[0] = 0;
    if (field.get_parameter(static_cast<int>(SGML_FIELD_PROP_ID), text, sizeof text) >= 0 && text[0])
      item.id = add_text(&id_pool, text);
  }
  return 0;
}

// Walks the bound document and appends to items. Non-tag content between blocks is passed over
// here; the loaders consume the content of a block or table and leave the parser where the next
// item begins. A severe code is returned at once, while any other nonzero code from the parser,
// such as the end of the data, ends the scan with 0.
int html_outline::scan_section(uint32_t scan_options) {
  options |= scan_options;
  sgml_parse& p = access.parse;
  if (!p.get_mapped_data()) return ERROR_CONDITION;
  p.set_progress_mode(progress_object, nullptr, nullptr);
  p.set_comment_mode(2);
  // Both pools begin with a dummy string, so the first real text lands at offset 3 and offset 0 is
  // free to mean "no text". pool_text and dump_id_list rely on this.
  text_pool.assign({'-', '-', 0});
  id_pool.assign({'-', '-', 0});
  if (!(options & HO_WORD_ARRAY)) words.clear();
  // Remembers where this scan's items begin, because the wx correction at the end may touch an
  // item once only.
  const size_t first_new = items.size();
  char* buffer = access.get_item_buffer();
  const int size = access.get_item_buffer_size();
  int rc = 0;
  bool stop = false;
  while (!stop && !stop_now() && !all_words_full()) {
    rc = p.next_item(buffer, size);
    if (rc != 0) break;
    if (p.item_type != SPI_TYPE_TAG) continue;
    const uint32_t token = access.element.data.element;
    if (token == HT_COMMENT) {
      if ((rc = field_item(&stop)) < 0) break;
      continue;
    }
    // The top four bits tell opening tags (1) from closing ones (2). Items begin at opening tags,
    // so a stray closing tag is skipped.
    if ((token & 0xF0000000u) != 0x10000000u) continue;
    const bool table = is_table_structure(token);
    if (!table && sgml_code::is_block_element(token) != 1) continue;
    uint32_t word = PV_DEFAULT;
    if (sgml_element::get_parameter(&access.element.data, HP_BREAK_AFTER, &word) == 0 ||
        sgml_element::get_parameter(&access.element.data, HP_PAGE_BREAK_AFTER, &word) == 0)
      page_count += 2;
    const int index = append_item(token);
    rc = table ? load_table(index) : load_block(index);
    if (IsSevere(rc)) return rc;
    ho_item_s& item = items[static_cast<size_t>(index)];
    // The end is wherever the loader stopped: after a closing tag it consumed, or at the start of
    // the next block's opening tag, to which load_block steps back.
    p.get_parse_position(&item.e_x, &item.e_y);
    if (options & HO_SOURCE_STRING) p.get_absolute_position(item.e_x, item.e_y, &item.e_offset);
    // load_block adds no items of its own, so the one removed here is the last and no other index
    // shifts. Tables are exempt, even empty ones, since the cells and id groups they appended
    // stand behind them.
    if (!(options & HO_KEEP_EMPTY) && item.word_count == 0 && (item.p_type >> 16) != HO_TYPE_TABLE)
      items.erase(items.begin() + index);
    rc = 0;
  }
  if (IsSevere(rc)) return rc;
  // Turns the one-based wx values into real positions in the word array, with -1 for items that
  // have none.
  for (size_t i = first_new; i < items.size(); ++i) items[i].wx -= 1;
  return 0;
}

int html_outline::scan_pages(int limit, uint32_t scan_options) {
  // A limit of 0 or less means no limit; the value stays set for later calls of scan_section.
  page_limit = limit;
  return scan_section(scan_options);
}

// Reads one block up to the next block or table tag, collecting its text, word types and counters,
// and then classifies it from those. The element's alignment and id have to be read before the
// loop, because next_item overwrites the current element.
int html_outline::load_block(int index) {
  sgml_parse& p = access.parse;
  sgml_element& element = access.element;
  element.normalize_to_css(0);
  uint32_t align = 0, word = PV_DEFAULT;
  // Only a keyword value counts, and its low four bits are the alignment; a missing or non-keyword
  // value leaves 0, which the heading test below treats like 1.
  if (sgml_element::get_parameter(&element.data, HP_TEXT_ALIGN, &word) == 0 && (word & PV_CLASS_MASK) == PT_KEYWORD)
    align = word & 0xF;
  set_entry_id(index);
  std::string text, names;
  std::vector<uint32_t> types;
  bool pending = false;
  uint32_t flags = 0;
  ho_w_stats_s stats{};
  int count = 0;
  char* buffer = access.get_item_buffer();
  const int size = access.get_item_buffer_size();
  // White space is held back until something follows it, so a run becomes one blank and the text
  // neither begins nor ends with one.
  auto add_piece = [&](const std::string& piece) {
    if (pending && !text.empty()) text += ' ';
    pending = false;
    text += piece;
  };
  int rc = 0;
  while ((rc = p.next_item(buffer, size)) == 0) {
    if (p.item_type == SPI_TYPE_SPACE) {
      if (count > 0) pending = true;
      continue;
    }
    if (p.item_type == SPI_TYPE_TAG) {
      const uint32_t token = element.data.element;
      if ((token & 0xF0000000u) == 0x10000000u || (token & 0xF0000000u) == 0x20000000u) {
        if (ends_block(token)) {
          // An opening tag belongs to the next item, so the parser is put back before it; without
          // this the scan would miss that block. A closing tag is consumed. In a DIV directly
          // followed by a P, the DIV therefore ends empty and the P becomes its own item.
          if ((token & 0xF0000000u) == 0x10000000u) p.set_parse_position(p.item_start_x, p.item_start_y);
          break;
        }
        char value[512] = {};
        // Ids and names of inline elements are gathered into the item's list of names, apart from
        // the block's own id, which set_entry_id has stored.
        if (element.get_parameter(HA_ID, value, sizeof value) >= 0) add_name(&names, value);
        value[0] = 0;
        if (element.get_parameter(HA_NAME, value, sizeof value) >= 0) add_name(&names, value);
        if (token == HT_BR) flags |= HO_HAS_BR;
        if (token == HT_IMG) flags |= HO_HAS_IMG;
      }
      continue;
    }
    if (p.item_type == SPI_TYPE_CHAR) {
      char16_t unit = 0;
      int length = 0;
      char byte = 0;
      if (character_entities::entity_to_wchar(buffer, &unit, 0, &length) < 0) continue;
      unicode::unicode_char_to_ansi(unit, &byte);
      const unsigned char c = static_cast<unsigned char>(byte);
      // The byte starts at 0, so a character for which the conversion writes nothing is treated as
      // white space too.
      if (unit == ' ' || unit == 0xA0 || c <= ' ') {
        pending = true;
      } else {
        // A character entity goes into the text but is not a word: it changes neither the count
        // nor the types used for classification.
        add_piece(std::string(1, byte));
        if ((options & HO_WORD_ARRAY) && (options & HO_ALL_WORDS)) load_keyword(index, std::string(1, byte).c_str(), -1, -1);
      }
      continue;
    }
    // A word.
    if (options & HO_WORD_ARRAY) load_keyword(index, buffer, -1, -1);
    // Words beyond text_words are left out of the stored text but are still counted and
    // classified, so the block's type does not depend on how much text is kept.
    if (count < text_words) add_piece(buffer);
    uint32_t type = 0;
    add_word_to_stats(buffer, &stats, &type);
    types.push_back(type);
    ++count;
    items[static_cast<size_t>(index)].word_count = count;
  }
  if (IsSevere(rc)) return rc;
  ho_item_s& item = items[static_cast<size_t>(index)];
  item.word_count = count;
  item.stats = stats;
  item.data_offset = add_text(&text_pool, text);
  if (!names.empty()) item.names = add_text(&text_pool, names);
  // The lead-in: up to the first word that ends a sentence or is a dash.
  bool lead_in = false;
  {
    size_t end = 0;
    bool found = false;
    for (; end < types.size(); ++end)
      if (is_type_end_sentence(types[end]) || word_kind(types[end]) == 7) {
        found = true;
        break;
      }
    if (found) {
      bool all_upper = true;
      int titled = 0;
      for (size_t i = 0; i <= end; ++i) {
        if (word_case(types[i]) != 2 || word_kind(types[i]) != 1) all_upper = false;
        if (is_type_titled(types[i])) ++titled;
      }
      // Either every word up to the end is upper case, or the first and last are titled and about
      // half of them are. "Use of the Proceeds." ends at index 3 with 2 titled words, and 4 >= 3
      // passes; "Terms of the sale of the Notes." ends at index 6, and 4 >= 6 fails.
      lead_in = all_upper || (is_type_titled(types[0]) && is_type_titled(types[end]) &&
                              titled * 2 >= static_cast<int>(end));
    }
  }
  uint32_t kind = HO_TYPE_GENERAL;
  const int n = count;
  const bool first_titled = n > 0 && is_type_titled(types[0]);
  const bool last_ends = n > 0 && is_type_end_sentence(types[static_cast<size_t>(n - 1)]);
  // Leaves before the flags are added, so a block holding nothing but an image or a line break is
  // plain "empty", and scan_section drops it unless HO_KEEP_EMPTY is set.
  if (n == 0) {
    item.p_type = HO_TYPE_EMPTY << 16;
    return 0;
  }
  // The order of the tests decides. "Notes to the Financial Statements" has 5 words, 3 of them
  // titled, and no final punctuation: 6 >= 5 makes it a heading. With a final period it fails here
  // and becomes a paragraph, being titled at the start and ended like a sentence. With alignment 2
  // to 4 and at most 8 words it stays general in both cases, while an all upper case line under 15
  // words is a heading under any alignment.
  if (n < 15 && (stats.uc_cnt == n || ((align == 0 || align == 1) && stats.tw_cnt * 2 >= n && first_titled && !last_ends)))
    kind = HO_TYPE_HEADING;
  else if ((align >= 2 && align <= 4) && n <= 8)
    kind = HO_TYPE_GENERAL;
  else if (n >= 20 || (first_titled && last_ends))
    kind = HO_TYPE_PARA;
  // The type sits above bit 16, the alignment in the low four bits and the content flags between
  // them. The lead-in flag is stored for paragraphs alone.
  item.p_type = (kind << 16) | align | flags | (kind == HO_TYPE_PARA && lead_in ? HO_LEAD_IN : 0u);
  return 0;
}

// Reads a table as one item, with optional further items for its cells and for elements that carry
// ids. Those are appended while the walk runs, so the table and the open cell are tracked by
// index, and the item pointer is fetched again after the loop.
int html_outline::load_table(int index) {
  sgml_parse& p = access.parse;
  sgml_element& element = access.element;
  ho_item_s* item = &items[static_cast<size_t>(index)];
  item->p_type = HO_TYPE_TABLE << 16;
  set_entry_id(index);
  char* buffer = access.get_item_buffer();
  const int size = access.get_item_buffer_size();
  int row = -1, column = 0, span = 0, level = 0, cell_item = -1;
  ho_w_stats_s stats{};
  int count = 0;
  // A TABLE start or an element inside one: the walk sees the element itself first.
  const bool from_table = element.data.element == HT_TABLE;
  // When the scan meets a row or cell tag without its TABLE, stepping back lets the loop read that
  // tag again and open the row or cell through the normal path.
  if (!from_table) p.set_parse_position(p.item_start_x, p.item_start_y);
  // Ends a cell whose closing tag was left out: it stops at the start of the tag that implies the
  // end. An explicit closing tag, handled below, is included in the cell instead.
  auto close_cell = [&]() {
    if (cell_item >= 0) {
      items[static_cast<size_t>(cell_item)].e_x = p.item_start_x;
      items[static_cast<size_t>(cell_item)].e_y = p.item_start_y;
    }
    cell_item = -1;
  };
  int rc = 0;
  while ((rc = p.next_item(buffer, size)) == 0) {
    if (p.item_type == SPI_TYPE_SPACE) continue;
    if (p.item_type == SPI_TYPE_TAG) {
      const uint32_t token = element.data.element;
      if (token == HT_TABLE) {
        ++level;
        continue;
      }
      if (token == HT__TABLE) {
        if (level == 0 || --level == 0) {
          close_cell();
          if (level == 0) break;
        }
        continue;
      }
      if (token == HT_TR) {
        close_cell();
        ++row;
        column = 0;
        span = 0;
      } else if (token == HT_TD || token == HT_TH) {
        close_cell();
        // Columns count grid positions, not cells. After a first cell with a colspan of 2 the next
        // one starts at 0 + 2 = 2; the row start resets the span to 0 so that its first cell lands
        // in column 0.
        column += span;
        int colspan = 1;
        // A missing, unreadable, zero or negative colspan counts as 1, so each new cell still
        // moves the column forward.
        if (sgml_element::get_parameter(&element.data, HA_COLSPAN, &colspan) < 0 || colspan <= 0) colspan = 1;
        span = colspan;
        // Row and column are tracked even without cell items, because load_keyword stores them
        // with the words.
        if (options & HO_TABLE_CELLS) {
          cell_item = append_item(token);
          ho_item_s& c = items[static_cast<size_t>(cell_item)];
          c.p_type = HO_TYPE_CELL << 16;
          c.r_x = row;
          c.c_x = column;
          c.c_s = span;
          c.e_x = p.item_end_x;
          c.e_y = p.item_end_y;
        }
      } else if (token == HT__TD || token == HT__TH || token == HT__TR) {
        if (cell_item >= 0) {
          items[static_cast<size_t>(cell_item)].e_x = p.item_end_x;
          items[static_cast<size_t>(cell_item)].e_y = p.item_end_y;
          cell_item = -1;
        }
      } else if (cell_item >= 0 && token == HT_BR) {
        items[static_cast<size_t>(cell_item)].p_type |= HO_HAS_BR;
      } else if (cell_item >= 0 && token == HT_IMG) {
        items[static_cast<size_t>(cell_item)].p_type |= HO_HAS_IMG;
      }
      // An element with a matching id gets an item of its own that covers just its opening tag and
      // notes the row and column reached. A TD with an id can thus give both a cell and an id
      // group starting at the same place.
      if ((token & 0xF0000000u) == 0x10000000u && (options & HO_COLLECT_IDS)) {
        char id[512] = {};
        if (element.get_parameter(HA_ID, id, sizeof id) >= 0 && id[0] && is_id_prefix_match(id)) {
          const int group = append_item(token);
          ho_item_s& g = items[static_cast<size_t>(group)];
          g.p_type = HO_TYPE_ID_GROUP << 16;
          g.r_x = row;
          g.c_x = column;
          g.c_s = span;
          g.e_x = p.item_end_x;
          g.e_y = p.item_end_y;
          g.id = add_text(&id_pool, id);
        }
      }
      continue;
    }
    std::string piece = buffer;
    if (p.item_type == SPI_TYPE_CHAR) {
      char16_t unit = 0;
      int length = 0;
      char byte = 0;
      if (character_entities::entity_to_wchar(buffer, &unit, 0, &length) < 0) continue;
      unicode::unicode_char_to_ansi(unit, &byte);
      if (unit == ' ' || unit == 0xA0 || static_cast<unsigned char>(byte) <= ' ') continue;
      piece.assign(1, byte);
    }
    // Words are attached to the table item and not to the cell, so cell items end up with a wx of
    // -1 and a word is traced to its cell by row and column.
    if (options & HO_WORD_ARRAY) load_keyword(index, piece.c_str(), row, column);
    add_word_to_stats(piece.c_str(), &stats, nullptr);
    // Visible character entities count as words here, unlike in load_block.
    ++count;
    items[static_cast<size_t>(index)].word_count = count;
    if (cell_item >= 0) ++items[static_cast<size_t>(cell_item)].word_count;
  }
  if (IsSevere(rc)) return rc;
  item = &items[static_cast<size_t>(index)];
  item->word_count = count;
  item->stats = stats;
  // Stores an empty string: the text of a table is not kept in the outline, and its content is
  // reached through the word array.
  item->data_offset = add_text(&text_pool, "");
  return 0;
}

// ---- Dates ----

int html_outline::word_array_consolidate_dates() {
  // The low 24 bits hold the value and bits 24-27 the class, as load_keyword stored them. The
  // array therefore has to come from a scan with HO_WORD_ARRAY and HO_RECORD_MONTHS, or there are
  // no month words to join.
  auto value_of = [](const ho_word_s& w) { return static_cast<int>(w.class_word & 0xFFFFFF); };
  auto is_number = [](const ho_word_s& w) { return (w.class_word & 0x0F000000u) == HO_WORD_NUMBER; };
  for (size_t i = 0; i + 1 < words.size(); ++i) {
    ho_word_s& date = words[i];
    if ((date.class_word & 0x0F000000u) != HO_WORD_DATE || (date.class_word & HO_WORD_CONSUMED)) continue;
    ho_word_s& second = words[i + 1];
    // Neighbours in the array need not be neighbours in the text. In "May the 5" the middle word
    // may be unrecorded, so the indexes are 0 and 2 and the two are not joined.
    if (second.item != date.item || second.index != date.index + 1 || !is_number(second)) continue;
    auto join = [&](std::initializer_list<ho_word_s*> parts) {
      // The parts are copied into a separate string first, since add_text may move the pool that
      // the pointers lead into. The joined text is added as a new string, and the parts keep
      // theirs.
      std::string text;
      for (ho_word_s* w : parts) {
        if (!text.empty()) text += ' ';
        text += &id_pool[static_cast<size_t>(w->text)];
      }
      if (text.size() > 255) text.resize(255);
      date.text = add_text(&id_pool, text);
    };
    const bool third = i + 2 < words.size() && words[i + 2].item == date.item &&
                       words[i + 2].index == date.index + 2 && is_number(words[i + 2]) &&
                       value_of(words[i + 2]) >= 1901 && value_of(words[i + 2]) <= 2099;
    // A month with the values 31 and 2024 becomes one date, as does a month followed directly by
    // 2024. A month and a day with no year from 1901 to 2099 after them are left as separate
    // words.
    if (third && value_of(second) >= 1 && value_of(second) <= 31) {
      ho_word_s& year = words[i + 2];
      join({&date, &second, &year});
      date.e_x = year.e_x;
      date.e_y = year.e_y;
      // Joined words are marked, not removed, so positions in the array, including each item's wx,
      // stay valid.
      second.class_word |= HO_WORD_CONSUMED;
      year.class_word |= HO_WORD_CONSUMED;
      i += 2;
    } else if (value_of(second) >= 1901 && value_of(second) <= 2099) {
      join({&date, &second});
      date.e_x = second.e_x;
      date.e_y = second.e_y;
      second.class_word |= HO_WORD_CONSUMED;
      i += 1;
    }
  }
  return 0;
}

// ---- Rows ----

int html_outline::scan_row(std::vector<ho_cell_s>* cells, int x, int y) {
  // Reads the cells of one row starting at a given position. It moves the shared parser, so a scan
  // cannot simply be resumed afterwards. The row ends at its closing tag, at the next TR or at the
  // end of the data, and a row without cells gives ERROR_EOD.
  if (!cells) return ERROR_PARAMETER;
  cells->clear();
  sgml_parse& p = access.parse;
  sgml_element& element = access.element;
  if (const int rc = p.set_data_range(x, y, -1, -1); rc < 0) return rc;
  char* buffer = access.get_item_buffer();
  const int size = access.get_item_buffer_size();
  ho_cell_s* cell = nullptr;
  bool pending = false, real = false;
  auto finish = [&]() {
    // Does nothing when no cell is open, so it can be called at every possible end. The cell's
    // range stops before the current item, and padding is trimmed on a terminated copy because the
    // trim works in place.
    if (!cell) return;
    cell->e_x = p.item_start_x;
    cell->e_y = p.item_start_y;
    std::vector<char> t(cell->text.begin(), cell->text.end());
    t.push_back(0);
    xString::trim_padding_nb(t.data());
    cell->text = t.data();
  };
  int rc = 0;
  bool first_tag = true;
  while ((rc = p.next_item(buffer, size)) == 0) {
    if (p.item_type == SPI_TYPE_TAG) {
      const uint32_t token = element.data.element;
      // The position may be that of the row's own TR or a place after it; a TR counts as the end
      // of the row unless it is the first tag met.
      if (first_tag && token == HT_TR) {
        first_tag = false;
        continue;
      }
      first_tag = false;
      if (token == HT_TR || token == HT__TR) {
        if (cells->empty()) return ERROR_EOD;
        finish();
        return 0;
      }
      if (token == HT_TD || token == HT_TH) {
        finish();
        cells->push_back({});
        // Adding a cell may move the vector, so the pointer is taken again after each push, and
        // the previous cell is finished before it.
        cell = &cells->back();
        // The range begins after the cell's tag, so it covers the content alone.
        cell->s_x = p.item_end_x;
        cell->s_y = p.item_end_y;
        pending = real = false;
        continue;
      }
      if (is_table_structure(token)) {
        finish();
        cell = nullptr;
        continue;
      }
      // Flag 2 tells that the cell holds markup besides its text.
      if (cell) cell->flags |= 2;
      continue;
    }
    if (!cell) continue;
    if (p.item_type == SPI_TYPE_SPACE) {
      // Blanks before the first real content are dropped; later runs become one blank, written
      // when more content follows.
      if (real) pending = true;
      continue;
    }
    std::string piece = buffer;
    if (p.item_type == SPI_TYPE_CHAR) {
      char16_t unit = 0;
      int length = 0;
      char byte = 0;
      if (character_entities::entity_to_wchar(buffer, &unit, 0, &length) >= 0 &&
          unicode::unicode_char_to_ansi(unit, &byte) >= 0) {
        piece.assign(1, byte);
        // Non-breaking spaces are kept as they come but do not count as real content, so ordinary
        // blanks after leading ones are still dropped; finish trims the padding.
        if (unit == 0xA0) {
          cell->text += piece;
          continue;
        }
      } else {
        // Flag 1 marks a character that could not be converted; the entity's source text is then
        // kept in the cell.
        cell->flags |= 1;
      }
    }
    if (pending) cell->text += ' ';
    pending = false;
    cell->text += piece;
    real = true;
  }
  if (IsSevere(rc)) return rc;
  if (cells->empty()) return ERROR_EOD;
  finish();
  return 0;
}

// ---- Look-ups and getters ----

int html_outline::get_outline_position(int x, int y, int* from) {
  // Finds the first item containing a position, with the start included and the end excluded. A
  // caller looking up rising positions can pass the same cursor again to avoid starting over; a
  // negative cursor starts at 0. A table stands before its cells, so a position inside a cell
  // yields the table when the search starts at or before it.
  int i = from ? std::max(0, *from) : 0;
  for (; i < static_cast<int>(items.size()); ++i) {
    const ho_item_s& item = items[static_cast<size_t>(i)];
    // Items are taken to be in order of their start, so the first one starting after the position
    // ends the search.
    if (item.s_y > y || (item.s_y == y && item.s_x > x)) break;
    const bool after_start = item.s_y < y || (item.s_y == y && item.s_x <= x);
    const bool before_end = item.e_y > y || (item.e_y == y && item.e_x > x);
    if (after_start && before_end) {
      if (from) *from = i;
      return i;
    }
  }
  if (from) *from = i;
  return -1;
}

namespace {

const char* pool_text(const std::vector<char>& pool, int offset) {
  // Offset 0 belongs to the dummy string and means that no text was stored.
  if (offset <= 0 || static_cast<size_t>(offset) >= pool.size()) return nullptr;
  return &pool[static_cast<size_t>(offset)];
}

}  // namespace

// Shared by the four getters: kind 0 is the text, 1 the id, 2 the names and 3 a word, whose index
// counts words instead of items. A bad index is reported and gives null, while a valid entry
// without text gives an empty string, so the two cases can be told apart.
const char* html_outline::item_text(const char* method, int index, int kind) {
  const bool word = kind == 3;
  if (index < 0 || index >= static_cast<int>(word ? words.size() : items.size())) {
    mb::internal(method, 1, -1);
    return nullptr;
  }
  const size_t at = static_cast<size_t>(index);
  const char* t = word        ? pool_text(id_pool, words[at].text)
                  : kind == 0 ? pool_text(text_pool, items[at].data_offset)
                  : kind == 1 ? pool_text(id_pool, items[at].id)
                              : pool_text(text_pool, items[at].names);
  return t ? t : "";
}

const char* html_outline::get_outline_string(int index) {
  return item_text("html_outline::get_outline_string", index, 0);
}

const char* html_outline::get_id_string(int index) { return item_text("html_outline::get_id_string", index, 1); }

const char* html_outline::get_names_string(int index) {
  return item_text("html_outline::get_names_string", index, 2);
}

const char* html_outline::get_word_string(int index) { return item_text("html_outline::get_word_string", index, 3); }

// The caller supplies the buffer, and its size is not checked. The longest page break text, "Page
// Break (65535)", needs 19 bytes with the terminator; the listings here pass 64.
int html_outline::get_type_description(uint32_t p_type, char* out) {
  if (!out) return ERROR_PARAMETER;
  const uint32_t code = (p_type >> 16) & 0xFF;
  const char* text = "Unknown";
  for (const description_s& d : descriptions)
    if (d.code == code) text = d.text;
  std::strcpy(out, text);
  if (code == HO_TYPE_PARA && (p_type & HO_LEAD_IN)) std::strcat(out, " Lead-In");
  if (code == HO_TYPE_PAGE_BREAK && (p_type & 0xFFFF)) std::sprintf(out + std::strlen(out), " (%d)", p_type & 0xFFFF);
  return 0;
}

// ---- Listings ----

int html_outline::dump_outline() {
  support::adm_printf("Outline Dump:");
  support::adm_printf(
      "\t Pos  --Type----Descrption----------  SX    SY   EX    EY  -Offset- Words   Element --------Caller--------   "
      "String");
  char description[64];
  for (size_t i = 0; i < items.size(); ++i) {
    const ho_item_s& t = items[i];
    get_type_description(t.p_type, description);
    support::adm_printf("\t%4d  %08X %-21s %3d %5d  %3d %5d  %08X   %3d  %08X (%08X %5d %5d) : %s",
                        static_cast<int>(i), t.p_type, description, t.s_x, t.s_y, t.e_x, t.e_y, t.s_offset,
                        t.word_count, t.block_token, t.c_flags, t.c_i1, t.c_i2, get_outline_string(static_cast<int>(i)));
  }
  return 0;
}

int html_outline::dump_id_list() {
  support::adm_printf("Outline ID List Dump:");
  support::adm_printf(
      "\t Pos  --Type----Descrption----------  SX    SY   EX    EY   RX  CX -Offset- Words   Element "
      "--------Caller--------   ID");
  char description[64];
  for (size_t i = 0; i < items.size(); ++i) {
    const ho_item_s& t = items[i];
    // Offset 0 means the item has no id, so it is left out, while the printed position remains the
    // item's index in the full outline.
    if (!t.id) continue;
    get_type_description(t.p_type, description);
    support::adm_printf("\t%4d  %08X %-21s %3d %5d  %3d %5d  %3d %3d %08X   %3d  %08X (%08X %5d %5d) : %s",
                        static_cast<int>(i), t.p_type, description, t.s_x, t.s_y, t.e_x, t.e_y, t.r_x, t.c_x,
                        t.s_offset, t.word_count, t.block_token, t.c_flags, t.c_i1, t.c_i2,
                        get_id_string(static_cast<int>(i)));
  }
  return 0;
}

int html_outline::dump_word_stats() {
  support::adm_printf("Outline Dump:");
  support::adm_printf(
      "\t Pos    wn --Type----Descrption----------  SX    SY   uc  lc  tw  sn  tn  rc  uw  sc  ws  fc fwb   String");
  char description[64];
  for (size_t i = 0; i < items.size(); ++i) {
    const ho_item_s& t = items[i];
    const ho_w_stats_s& s = t.stats;
    get_type_description(t.p_type, description);
    support::adm_printf("\t%4d ------ %08X %-21s %3d %5d  %3d %3d %3d %3d %3d %3d %3d %3d %3d %3d   %1d : %s",
                        static_cast<int>(i), t.p_type, description, t.s_x, t.s_y, s.uc_cnt, s.lc_cnt, s.tw_cnt,
                        s.sn_cnt, s.tn_cnt, s.rc_cnt, s.uw_cnt, s.sc_cnt, s.ws_cnt, s.fc_cnt, t.fwb_flag,
                        get_outline_string(static_cast<int>(i)));
    // An item without recorded words has a wx of -1, which must not reach the conversion to an
    // unsigned index below.
    if (t.wx < 0) continue;
    // An item's words are stored one after another while it is loaded, so the run ends at the
    // first word of another item.
    for (size_t w = static_cast<size_t>(t.wx); w < words.size() && words[w].item == static_cast<int>(i); ++w)
      support::adm_printf("\t      %5d\t\t\t\t\t\t    %08X %08X %4d %5d  %3d %3d - %s", words[w].index,
                          words[w].class_word, words[w].type, words[w].s_x, words[w].s_y, words[w].row,
                          words[w].column, get_word_string(static_cast<int>(w)));
  }
  return 0;
}
