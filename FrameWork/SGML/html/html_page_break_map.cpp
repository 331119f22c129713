// The page map of a document (every Page field, CSS page break and legacy
// DIV group in order, with their extents and, on request, their Page field
// records), look-ups over it, its merged properties, and the renumbering of
// the document's Sequence values and page-number fields.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_field.h"
#include "FrameWork/SGML/html/html_page_break.h"
#include "FrameWork/SGML/html/html_page_break_detail.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/ui/progress.h"

using hpb_detail::equal_no_case;
using hpb_detail::texts_of;

namespace {

constexpr uint32_t DIV_END = 0x20000023u;

const char* const LEGACY_IDS[] = {"PGBRK", "FTR", "GLFTR", "PN", "HDR", "GLHDR", "LIST"};
const char* const PAGE_NUMBER_TYPES[] = {"Arabic", "UpperLetter", "LowerLetter", "UpperRoman",
                                         "LowerRoman", "Cardinal", "Legal"};
enum page_number_type { ARABIC, UPPER_LETTER, LOWER_LETTER, UPPER_ROMAN, LOWER_ROMAN, CARDINAL, LEGAL };

std::string lower(const char* text) {
  std::string out = text;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

hpb_map_entry_s* entries_of(mem_object* map, int* count) {
  *count = map && map->is_allocated() ? map->acd.used : 0;
  return *count ? static_cast<hpb_map_entry_s*>(map->get_pointer()) : nullptr;
}

uint32_t break_word(sgml_element& e, uint32_t token, uint32_t fallback) {
  uint32_t word = 0xFFFFFFFFu;
  if (sgml_element::get_parameter(&e.data, token, &word) < 0 &&
      sgml_element::get_parameter(&e.data, fallback, &word) < 0)
    word = 0xFFFFFFFFu;
  return word;
}

// A page number as a page-number field shows it. Roman numerals are made
// for 1 to 99; a number below 1 has no form at all.
std::string page_number_text(int number, int type) {
  if (number < 1) return "--";
  if (type == UPPER_LETTER || type == LOWER_LETTER) {
    std::string text;
    for (int n = number - 1; n >= 0; n = n / 26 - 1)
      text.insert(text.begin(), static_cast<char>((type == UPPER_LETTER ? 'A' : 'a') + n % 26));
    return text;
  }
  if (type == UPPER_ROMAN || type == LOWER_ROMAN) {
    if (number > 99) return "--";
    static const char* const tens[] = {"", "X", "XX", "XXX", "XL", "L", "LX", "LXX", "LXXX", "XC"};
    static const char* const ones[] = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
    std::string text = std::string(tens[number / 10]) + ones[number % 10];
    if (type == LOWER_ROMAN) text = lower(text.c_str());
    return text;
  }
  return std::to_string(number);
}

int page_number_type_of(const char* text) {
  for (int i = 0; i < 7; ++i)
    if (equal_no_case(text, PAGE_NUMBER_TYPES[i])) return i;
  return ARABIC;
}

hpb_entry_p_s* new_record() { return static_cast<hpb_entry_p_s*>(std::calloc(1, sizeof(hpb_entry_p_s))); }

}  // namespace

int html_page_break::map_pages_get_formavex_id_type(const char* id) {
  if (!id) return ERROR_EOD;
  for (int i = 0; i < 7; ++i)
    if (equal_no_case(id, LEGACY_IDS[i])) return i;
  return ERROR_EOD;
}

int html_page_break::map_pages_formavex_break(hpb_entry_s* record) {
  if (!access) {
    mb::internal("html_page_break::map_pages_formavex_break", 1, -1);
    return ERROR_CONDITION;
  }
  if (record) std::memset(record, 0, sizeof *record);
  sgml_parse& p = access->parse;
  sgml_element& e = access->element;
  char* buffer = access->get_item_buffer();
  const int size = access->get_item_buffer_size();
  int depth = 1;
  int part = -1;  // which part of the group follows; its texts are not kept
  while (depth > 0) {
    const int rc = p.next_item(buffer, size);
    if (rc != 0) return rc < 0 ? rc : ERROR_EOD;
    if (p.item_type != SPI_TYPE_TAG) continue;
    if (e.data.element == DIV_END) {
      --depth;
    } else if (e.data.element == hpb_detail::DIV) {
      ++depth;
      char id[64] = "";
      if (e.get_parameter(hpb_detail::A_ID, id, sizeof id) < 0) id[0] = 0;
      const int type = map_pages_get_formavex_id_type(id);
      if (type == 0) return HPB_LEGACY_NESTED;
      if (type > 0) part = type;
    }
  }
  (void)part;
  return 0;
}

int html_page_break::map_pages(mem_object* map, uint32_t options) {
  if (!access) {
    mb::internal("html_page_break::map_pages", 1, -1);
    return ERROR_CONDITION;
  }
  if (!map) return ERROR_PARAMETER;
  if (map->is_allocated()) {
    map_release_resources(map);
    map->reset(1);
  } else if (int rc = map->alloc(sizeof(hpb_map_entry_s), "page map", "html_page_break", 64); rc < 0) {
    return rc;
  }
  current_map = map;
  sgml_parse& p = access->parse;
  sgml_element& e = access->element;
  char* buffer = access->get_item_buffer();
  const int size = access->get_item_buffer_size();
  p.set_comment_mode(2);
  if (p.set_data_range(0, 0, -1, -1) < 0) return 0;
  int result = 0;
  int count = 0;
  for (;;) {
    const int rc = p.next_item(buffer, size);
    if (rc != 0) break;
    if (p.item_type != SPI_TYPE_TAG) continue;
    void* block = nullptr;
    map->acd.used = count;
    if (int r = map->auto_realloc(&block, 0); r < 0) return r;
    hpb_map_entry_s entry{};
    entry.s_x = p.item_start_x;
    entry.s_y = p.item_start_y;
    entry.e_x = p.item_end_x;
    entry.e_y = p.item_end_y;
    entry.page_no = -1;
    const uint32_t token = e.data.element;
    char id[64] = "";
    if (token == hpb_detail::DIV && e.get_parameter(hpb_detail::A_ID, id, sizeof id) >= 0 &&
        map_pages_get_formavex_id_type(id) >= 0) {
      // 1: a legacy group, to the end of its opening DIV.
      const int walked = map_pages_formavex_break(nullptr);
      if (IsSevere(walked)) return walked;
      entry.kind = HPB_KIND_LEGACY_GROUP;
      if (walked == HPB_LEGACY_NESTED) {
        // Cut short: the nested group starts a break of its own.
        result |= HPB_MAP_CUT_SHORT;
        entry.e_x = p.item_start_x;
        entry.e_y = p.item_start_y;
        p.set_data_range(p.item_start_x, p.item_start_y, -1, -1);
      } else {
        p.get_parse_position(&entry.e_x, &entry.e_y);
      }
    } else if (token != hpb_detail::COMMENT &&
               (is_css_page_break(break_word(e, hpb_detail::P_BREAK_BEFORE, hpb_detail::P_PAGE_BREAK_BEFORE)) ||
                is_css_page_break(break_word(e, hpb_detail::P_BREAK_AFTER, hpb_detail::P_PAGE_BREAK_AFTER)))) {
      // 2: a CSS break, to its closing tag; the walk goes on inside it.
      entry.kind = static_cast<uint32_t>(get_page_break_type(nullptr));
      if (!sgml_code::is_self_contained_element(token) && !sgml_element::is_empty_element(&e.data)) {
        const int after_x = p.item_end_x, after_y = p.item_end_y;
        edit_area_s area{entry.s_x, entry.s_y, -1, -1};
        const int found = p.find_closing_element(&area, nullptr, 0, 0, nullptr);
        if (IsSevere(found)) return found;
        if (found < 0) {
          result |= HPB_MAP_CUT_SHORT;
        } else {
          entry.e_x = area.end_x;
          entry.e_y = area.end_y;
        }
        p.set_data_range(after_x, after_y, -1, -1);
      }
    } else if (token == hpb_detail::COMMENT && get_page_break_type(buffer) == HPB_KIND_PAGE_FIELD) {
      // 3: a Page field, to its closing comment.
      sgml_field field;
      field.set_sgml_access(access);
      if (field.sgml_element_to_field(&e) < 0) continue;
      char text[64] = "";
      if (field.get_parameter(static_cast<int>(SGML_FIELD_PROP_SEQUENCE), text, sizeof text) >= 0)
        entry.page_no = std::atoi(text);
      edit_area_s close{-1, -1, -1, -1};
      if (field.get_field_close(entry.s_x, entry.s_y, &close, nullptr, 0) < 0 || close.end_y < 0) {
        p.set_data_range(entry.e_x, entry.e_y, -1, -1);
        continue;
      }
      entry.e_x = close.end_x;
      entry.e_y = close.end_y;
      entry.kind = HPB_KIND_PAGE_FIELD;
      if (options & HPB_MAP_READ_PROPERTIES) {
        hpb_entry_p_s* record = new_record();
        if (!record) {
          mb::memory("html_page_break::map_pages", ERROR_MEMORY);
          return ERROR_MEMORY;
        }
        entry.props = record;
        entry.owns_props = 1;
        edit_area_s area{entry.s_x, entry.s_y, entry.e_x, entry.e_y};
        const int read = read_break_string(&area, record);
        entry.read_result = read;
        if (IsSevere(read)) {
          std::free(record);
          return read;
        }
        if (read < 0) result |= HPB_MAP_SOFT_READ_ERROR;
        if (record->sns_flag) entry.kind |= HPB_MAP_NEW_SECTION;
        if (record->spb_flag) entry.kind |= HPB_MAP_SPB;
        if (record->sbb_flag) entry.kind |= HPB_MAP_SBB;
        entry.page_no = record->page_no;
      }
      p.set_data_range(entry.e_x, entry.e_y, -1, -1);
    } else {
      continue;
    }
    static_cast<hpb_map_entry_s*>(block)[count++] = entry;
  }
  map->acd.used = count;
  return result;
}

// ---- Records of entries ----

int html_page_break::map_release_resource(int index, mem_object* map) {
  if (!map) map = current_map;
  int count = 0;
  hpb_map_entry_s* entries = entries_of(map, &count);
  if (index < 0 || index >= count) return ERROR_RANGE;
  hpb_map_entry_s& entry = entries[index];
  if (entry.owns_props) std::free(entry.props);
  entry.props = nullptr;
  entry.owns_props = 0;
  return 0;
}

int html_page_break::map_release_resources(mem_object* map) {
  if (!map) map = current_map;
  int count = 0;
  entries_of(map, &count);
  for (int i = 0; i < count; ++i) map_release_resource(i, map);
  return 0;
}

int html_page_break::copy_page_resource(const hpb_entry_s* record, int index, mem_object* map, const char* name) {
  if (!record) return ERROR_PARAMETER;
  if (!map) map = current_map;
  int count = 0;
  hpb_map_entry_s* entries = entries_of(map, &count);
  if (index < 0 || index >= count) return ERROR_RANGE;
  hpb_map_entry_s& entry = entries[index];
  // The texts first: the record may be the entry's own.
  hpb_entry_s copy = *record;
  char** from[8];
  texts_of(&copy, from);
  std::string texts[8];
  for (int i = 0; i < 8; ++i) texts[i] = *from[i] ? *from[i] : "";
  if (!entry.props) {
    entry.props = new_record();
    if (!entry.props) {
      mb::memory(name, ERROR_MEMORY);
      return ERROR_MEMORY;
    }
    entry.owns_props = 1;
  }
  static_cast<hpb_entry_s&>(*entry.props) = copy;
  xStringPool pool;
  if (int rc = hpb_text_area_pool(entry.props, &pool); rc < 0) return rc;
  char** to[8];
  texts_of(entry.props, to);
  for (int i = 0; i < 8; ++i) {
    *to[i] = nullptr;
    if (pool.put_string(texts[i].c_str(), static_cast<int>(texts[i].size()), to[i]) < 0) *to[i] = nullptr;
  }
  return read_break_correct_nulls(&pool, entry.props);
}

int html_page_break::map_set_page_resource(const hpb_entry_s* record, int index, mem_object* map) {
  return copy_page_resource(record, index, map, "html_page_break::map_set_page_resource");
}

int html_page_break::map_merge_page_resource(const hpb_entry_s* record, int index, mem_object* map) {
  return copy_page_resource(record, index, map, "html_page_break::map_merge_page_resource");
}

// ---- Look-ups ----

int html_page_break::map_find_caret_index(int x, int y, int* index, mem_object* map) {
  if (!index) return ERROR_PARAMETER;
  if (!map) map = current_map;
  int count = 0;
  const hpb_map_entry_s* entries = entries_of(map, &count);
  *index = -1;
  for (int i = 0; i < count; ++i) {
    if (entries[i].s_y > y || (entries[i].s_y == y && entries[i].s_x > x)) break;
    *index = i;
  }
  return 0;
}

int html_page_break::map_find_section_end_points(int index, int* first, int* end, mem_object* map) {
  if (!first || !end) return ERROR_PARAMETER;
  if (!map) map = current_map;
  int count = 0;
  const hpb_map_entry_s* entries = entries_of(map, &count);
  if (count == 0 || index < 0 || index >= count) return ERROR_EOD;
  *first = 0;
  for (int i = index; i >= 0; --i) {
    if (entries[i].kind & HPB_MAP_NEW_SECTION) {
      *first = i;
      break;
    }
  }
  *end = count;
  for (int i = index + 1; i < count; ++i) {
    if (entries[i].kind & HPB_MAP_NEW_SECTION) {
      *end = i;
      break;
    }
  }
  return 0;
}

int html_page_break::map_renumber_map_pages(mem_object* map) {
  if (!map) map = current_map;
  int count = 0;
  hpb_map_entry_s* entries = entries_of(map, &count);
  int page = 1;
  for (int i = 0; i < count; ++i) {
    if ((entries[i].kind & HPB_MAP_NEW_SECTION) && entries[i].props && entries[i].props->page_no >= 2)
      page = entries[i].props->page_no;
    entries[i].page_no = page++;
  }
  return 0;
}

int html_page_break::map_aggregate_page_data(hpb_entry_p_s* merged, mem_object* map) {
  if (!merged) return ERROR_PARAMETER;
  if (!map) map = current_map;
  int count = 0;
  const hpb_map_entry_s* entries = entries_of(map, &count);
  // 1-2: the first entry's record with its texts, "(mixed)" in the pool.
  std::string texts[8];
  bool from_first = count > 0 && entries[0].props;
  char** slots[8];
  if (from_first) {
    static_cast<hpb_entry_s&>(*merged) = *entries[0].props;
    texts_of(entries[0].props, slots);
    for (int i = 0; i < 8; ++i) texts[i] = *slots[i] ? *slots[i] : "";
  } else {
    texts_of(merged, slots);
    for (int i = 0; i < 8; ++i) texts[i] = *slots[i] ? *slots[i] : "";
  }
  xStringPool pool;
  if (int rc = hpb_text_area_pool(merged, &pool); rc < 0) return rc;
  char* mixed = nullptr;
  pool.put_string("(mixed)", -1, &mixed);
  texts_of(merged, slots);
  for (int i = 0; i < 8; ++i) {
    *slots[i] = nullptr;
    pool.put_string(texts[i].c_str(), static_cast<int>(texts[i].size()), slots[i]);
  }
  read_break_correct_nulls(&pool, merged);
  // 3: every later record against the merged one.
  for (int n = 1; n < count; ++n) {
    const hpb_entry_p_s* other = entries[n].props;
    if (!other) continue;
    if (std::strcmp(merged->section, other->section) != 0)
      std::snprintf(merged->section, sizeof merged->section, "%s", "(mixed)");
    if (merged->sns_flag != other->sns_flag) merged->sns_flag = -2;
    if (merged->spb_flag != other->spb_flag) merged->spb_flag = -2;
    if (merged->sbb_flag != other->sbb_flag) merged->sbb_flag = -2;
    if (merged->page_no != other->page_no) merged->page_no = -2;
    hpb_group_s* groups[2] = {&merged->footer, &merged->header};
    const hpb_group_s* others[2] = {&other->footer, &other->header};
    char** other_slots[8];
    texts_of(const_cast<hpb_entry_p_s*>(other), other_slots);
    for (int g = 0; g < 2; ++g) {
      map_aggregate_style(&groups[g]->style_default, &others[g]->style_default);
      map_aggregate_style(&groups[g]->style_left, &others[g]->style_left);
      map_aggregate_style(&groups[g]->style_center, &others[g]->style_center);
      map_aggregate_style(&groups[g]->style_right, &others[g]->style_right);
      if (groups[g]->format != others[g]->format) groups[g]->format = -2;
      if (groups[g]->space != others[g]->space) groups[g]->space = 0xFFFFFFFEu;
      for (int i = 4 * g; i < 4 * g + 4; ++i) {
        if (*slots[i] == mixed && mixed) continue;
        if (map_compare_html(*slots[i], *other_slots[i]) != 0 && mixed) *slots[i] = mixed;
      }
    }
  }
  return 0;
}

// ---- Renumbering ----

int html_page_break::renumber_report_progress(int line, int* shown) {
  if (!progress_window || line_count <= 0) return 0;
  const int percent = static_cast<int>(static_cast<int64_t>(line) * 100 / line_count);
  if (percent == *shown) return 0;
  if (*shown < 0) {
    progress_window->set_message("Renumber Pages");
    progress_window->set_submessage("%s", "");
  }
  *shown = percent;
  return progress_window->update(percent);
}

namespace {

// The tokenizer's white space and name characters.
bool is_tag_space(unsigned char c) { return c == ' ' || (c >= 8 && c <= 13 && c != 11); }
bool is_tag_name_char(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == ':' || c == '_';
}

// The end of the start or end tag at `at` (a "<"), when the whole tag stands
// on this line and holds no other "<": then it is one item for the
// tokenizer too (its name, attribute names, "=" and bare or quoted values,
// read by the tokenizer's rules) and no comment can begin inside it. 0 for
// anything else: a comment, a declaration, a tag running on to the next
// line or holding a "<", which the tokenizer reads itself.
int pass_over_tag(const char* line, int length, int at) {
  int i = at + 1;
  if (i < length && line[i] == '/') ++i;
  if (i >= length || !is_tag_name_char(static_cast<unsigned char>(line[i])) || line[i] == '-' || line[i] == '.')
    return 0;
  while (i < length && is_tag_name_char(static_cast<unsigned char>(line[i]))) ++i;
  auto skip_spaces = [&] {
    while (i < length && is_tag_space(static_cast<unsigned char>(line[i]))) ++i;
  };
  while (true) {
    skip_spaces();
    if (i >= length) return 0;
    const char c = line[i];
    if (c == '>') return i + 1;
    if (c == '<') return 0;
    if (c == '/') {
      ++i;
      continue;
    }
    // An attribute's name, then perhaps "=" and its value.
    while (i < length && !is_tag_space(static_cast<unsigned char>(line[i])) && line[i] != '=' && line[i] != '>' &&
           line[i] != '/') {
      if (line[i] == '<') return 0;
      ++i;
    }
    skip_spaces();
    if (i >= length) return 0;
    if (line[i] != '=') continue;
    ++i;
    skip_spaces();
    if (i >= length) return 0;
    if (line[i] == '"' || line[i] == '\'') {
      const void* close = std::memchr(line + i + 1, line[i], static_cast<size_t>(length - i - 1));
      if (close == nullptr) return 0;
      const int end = static_cast<int>(static_cast<const char*>(close) - line);
      if (std::memchr(line + i + 1, '<', static_cast<size_t>(end - i - 1)) != nullptr) return 0;
      i = end + 1;
    } else {
      while (i < length && !is_tag_space(static_cast<unsigned char>(line[i])) && line[i] != '>') {
        if (line[i] == '<') return 0;
        ++i;
      }
    }
  }
}

// The end of a field's closing comment at `at` written in its usual form
// ("<!-- Field: /" and no "--" before the comment's own end, on one line),
// else 0. Renumbering reads no closing comment where it walks, so these are
// passed over like whole tags.
int pass_over_field_close(const char* line, int length, int at) {
  static constexpr char start[] = "<!-- Field: /";
  static constexpr int start_length = static_cast<int>(sizeof start) - 1;
  if (length - at < start_length || std::memcmp(line + at, start, start_length) != 0) return 0;
  for (int i = at + start_length; i + 1 < length; ++i) {
    if (line[i] != '-' || line[i + 1] != '-') continue;
    return i + 2 < length && line[i + 2] == '>' ? i + 3 : 0;
  }
  return 0;
}

// A run of lines read where they are stored, good until the document is
// read any other way or written: it is dropped whenever the walk stops for
// the tokenizer. Runs start short (the walk often stops on the next line)
// and grow while nothing stops it.
struct renumber_line_run {
  static constexpr int MOST = 64;
  int first = 0, count = 0, next_size = 2;
  const char* texts[MOST] = {};
  int lengths[MOST] = {};
  void drop() {
    count = 0;
    next_size = 2;
  }
};

// Moves (x, y) to the next "<" that may begin a field: text before it,
// whole one-line tags and closing field comments start no item that could
// be one, so the tokenizer need not read them. A line stored wide (its columns are not bytes) is
// left to the tokenizer. 0 at the end. `line` is sized on first use: most
// lines are read where they are stored.
int next_markup(mapped_data* target, int lines, std::string* line, renumber_line_run* run, int* x, int* y) {
  for (; *y < lines; ++*y, *x = 0) {
    // The line where it is stored when it can be, else a copy. A line that
    // cannot be read in place may be a wide one.
    const char* text = nullptr;
    int length = 0;
    if (*y >= run->first && *y < run->first + run->count) {
      text = run->texts[*y - run->first];
      length = run->lengths[*y - run->first];
    } else {
      const int want = run->next_size;
      run->next_size = std::min(run->next_size * 4, renumber_line_run::MOST);
      const int read = target->read_lines_in_place(*y, want, run->texts, run->lengths);
      if (read < 0) {
        run->drop();
        return 1;
      }
      run->first = *y;
      run->count = read;
      if (read > 0) {
        text = run->texts[*y - run->first];
        length = run->lengths[0];
      } else {
        run->drop();
        uint16_t flags = 0;
        if (target->get_line_flags(*y, &flags) < 0 || (flags & MD_LINE_WIDE)) return 1;
        if (line->empty()) line->resize(MD_MAX_LINE_LENGTH + 2, '\0');
        if (target->read_line(*y, line->data(), &length) < 0) return 1;
        length = std::min(length, static_cast<int>(line->size()) - 1);
        text = line->data();
      }
    }
    while (*x < length) {
      const void* at = std::memchr(text + *x, '<', static_cast<size_t>(length - *x));
      if (at == nullptr) break;
      *x = static_cast<int>(static_cast<const char*>(at) - text);
      int after = pass_over_field_close(text, length, *x);
      if (after == 0) after = pass_over_tag(text, length, *x);
      if (after == 0) {
        run->drop();
        return 1;
      }
      *x = after;
    }
  }
  run->drop();
  return 0;
}

// The column of a page number's close when the line holds it in its usual
// form right after the text from column `from`, with no other markup
// between; -1 when the tokenizer has to look.
constexpr char plain_number_close[] = "<!-- Field: /Sequence -->";
constexpr int plain_number_close_length = static_cast<int>(sizeof plain_number_close) - 1;

int plain_number_close_at(mapped_data* target, int y, int from) {
  const char* text = nullptr;
  int length = 0;
  if (target->read_line_in_place(y, &text, &length) != 1 || from < 0 || from >= length) return -1;
  const void* at = std::memchr(text + from, '<', static_cast<size_t>(length - from));
  if (at == nullptr) return -1;
  const int column = static_cast<int>(static_cast<const char*>(at) - text);
  if (length - column < plain_number_close_length ||
      std::memcmp(text + column, plain_number_close, plain_number_close_length) != 0)
    return -1;
  return column;
}

}  // namespace

int html_page_break::renumber_pages(hpb_renumber_s* result) {
  if (!access) {
    mb::internal("html_page_break::renumber_pages", 1, -1);
    return ERROR_CONDITION;
  }
  if (!result) return ERROR_PARAMETER;
  *result = hpb_renumber_s{};
  sgml_parse& p = access->parse;
  sgml_element& e = access->element;
  mapped_data* target = p.get_mapped_data();
  if (!target) return ERROR_CONDITION;
  if (!line_count) line_count = target->get_total_lines();
  char* buffer = access->get_item_buffer();
  const int size = access->get_item_buffer_size();
  p.set_comment_mode(2);
  int sequence = 0, page = 0, missing_closes = 0, shown = -1;
  char text[SGML_FIELD_TEXT_BLOCK];
  // Only items starting at a "<" are read; the parser is set again only
  // where text was passed over or the document was written.
  const int lines = target->get_total_lines();
  std::string line;
  int x = 0, y = 0, parser_x = -1, parser_y = -1;
  // One field object reads every comment in turn (reading one clears it).
  sgml_field field, probe;
  field.set_sgml_access(access);
  probe.set_sgml_access(access);
  // The parser reads lines where they are stored: after every write it is
  // set again before it reads on.
  sgml_parse_reads_in_place in_place(&p);
  renumber_line_run run;
  while (next_markup(target, lines, &line, &run, &x, &y)) {
    if (x != parser_x || y != parser_y)
      if (int rc = p.set_data_range(x, y, -1, -1); rc < 0) return rc;
    if (p.next_item(buffer, size) != 0) break;
    if (int rc = renumber_report_progress(p.item_start_y, &shown); rc < 0) return rc;
    const int sx = p.item_start_x, sy = p.item_start_y, ex = p.item_end_x, ey = p.item_end_y;
    x = parser_x = ex;
    y = parser_y = ey;
    if (ey < sy || (ey == sy && ex <= sx)) {
      x = sx + 1;  // an empty item: step past it
      y = sy;
      parser_x = parser_y = -1;
    }
    if (p.item_type != SPI_TYPE_TAG || e.data.element != hpb_detail::COMMENT || !sgml_field::is_field(buffer)) continue;
    parser_x = parser_y = -1;  // reading the field may move the parser
    if (field.sgml_element_to_field(&e) < 0) continue;
    // Closing comments and other fields are passed over before their
    // parameters are read.
    if (field.name_token != SGML_FIELD_NAME_PAGE_DATA && field.name_token != SGML_FIELD_NAME_SEQUENCE) continue;
    char options[256] = "", value[64] = "";
    if (field.get_parameter(static_cast<int>(SGML_FIELD_PROP_OPTIONS), options, sizeof options) < 0) options[0] = 0;
    if (field.get_parameter(static_cast<int>(SGML_FIELD_PROP_VALUE), value, sizeof value) < 0) value[0] = 0;
    const std::string lowered = lower(options);
    md_segment_s segment{};
    if (field.name_token == SGML_FIELD_NAME_PAGE_DATA) {
      // 1: a Page field: the section's first page and the sequence.
      if (lowered.find("newsection") != std::string::npos) page = std::max(std::atoi(value) - 1, 0);
      ++sequence;
      char current[64] = "";
      if (field.get_parameter(static_cast<int>(SGML_FIELD_PROP_SEQUENCE), current, sizeof current) < 0) current[0] = 0;
      if (current[0] && std::atoi(current) == sequence) continue;
      field.set_parameter(static_cast<int>(SGML_FIELD_PROP_SEQUENCE), sequence);
      if (int rc = field.field_to_string(text, sizeof text); rc < 0) return rc;
      segment.region = {sx, sy, ex, ey};
      segment.text = text;
      if (int rc = target->write_segment(&segment); rc < 0) return rc;
      ++result->sequences_changed;
    } else if (field.name_token == SGML_FIELD_NAME_SEQUENCE) {
      // 2: a page-number field: its text between the comments.
      char name[64] = "", type[64] = "";
      if (field.get_parameter(static_cast<int>(SGML_FIELD_PROP_NAME), name, sizeof name) < 0 ||
          !equal_no_case(name, "PageNo"))
        continue;
      if (field.get_parameter(static_cast<int>(SGML_FIELD_PROP_TYPE), type, sizeof type) < 0) type[0] = 0;
      char* end = nullptr;
      const long given = value[0] ? std::strtol(value, &end, 10) : 0;
      if (value[0] && end && *end == 0)
        page = static_cast<int>(given);
      else
        ++page;
      edit_area_s close{-1, -1, -1, -1};
      // A field without its close, or one whose text holds other fields
      // (writing the number would delete them), is counted and left alone:
      // the first field comment after the opening one must be its close.
      // One walk from the opening comment's end finds it.
      bool closed = false;
      if (const int column = plain_number_close_at(target, ey, ex); column >= 0) {
        close = edit_area_s{column, ey, column + plain_number_close_length, ey};
        closed = true;
      } else if (p.set_data_range(ex, ey, -1, -1) >= 0) {
        while (p.next_item(buffer, size) == 0) {
          if (p.item_type != SPI_TYPE_TAG || e.data.element != hpb_detail::COMMENT) continue;
          if (probe.sgml_element_to_field(&e) < 0) break;
          if (probe.name_token == (SGML_FIELD_NAME_SEQUENCE | SGML_FIELD_CLOSE)) {
            close = edit_area_s{probe.start_x, probe.start_y, probe.end_x, probe.end_y};
            closed = true;
            break;
          }
          if (probe.name_token == SGML_FIELD_NAME_SEQUENCE || sgml_field::is_field(buffer)) break;
        }
      }
      if (!closed) {
        ++missing_closes;
        parser_x = parser_y = -1;  // the close search moved the parser
        continue;
      }
      const std::string shown_text =
          lowered.find("hidden") != std::string::npos ? "&nbsp;" : page_number_text(page, page_number_type_of(type));
      segment.region = {ex, ey, close.start_x, close.start_y};
      const size_t shown_size = std::min(shown_text.size(), sizeof text - 1);
      std::memcpy(text, shown_text.data(), shown_size);
      text[shown_size] = 0;
      segment.text = text;
      if (int rc = target->write_segment(&segment); rc < 0) return rc;
      ++result->page_numbers_written;
    } else {
      continue;
    }
    x = segment.end_column_after;
    y = segment.end_line_after;
    parser_x = parser_y = -1;
  }
  const int written = result->sequences_changed + result->page_numbers_written;
  return missing_closes ? (written | ERROR_SYNTAX) : written;
}
