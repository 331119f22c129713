// The styled text block: its buffers and atom table, adding text, tags and
// style elements read by a parser, collecting one block element's content
// with its selection and caret, and positions over the text.
#include "FrameWork/SGML/html/html_style.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/html/html_style_detail.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/strings/character_entities.h"

namespace {

constexpr int first_block = 4096;
constexpr int read_tag_limit = 0x100000;

// `count` copies of `set` from `into`, the copied stretch doubling: one
// 26-byte set at a time cost more than reading the text.
void fill_attribute_sets(hs_attribute_s* into, const hs_attribute_s& set, size_t count) {
  if (count == 0) return;
  // A word's few sets are copied one by one, the rest by doubling.
  hs_attribute_s copy;
  std::memcpy(&copy, &set, sizeof copy);
  size_t done = 0;
  for (; done < count && done < 16; ++done) std::memcpy(into + done, &copy, sizeof copy);
  while (done < count) {
    const size_t n = std::min(done, count - done);
    std::memcpy(into + done, into, n * sizeof(hs_attribute_s));
    done += n;
  }
}

// A reference read right before a tag, with no ";" to end it: coded anew
// without that tag, it would run into the text after it and be read with
// it as another reference ("&" + "amp;" as "&amp;", "&#49" + "2" as
// "&#492"). One the entity table resolves is ended by a ";", which reads
// the same; any other (a lone "&", "&nb") is text to a browser, and has its
// "&" written as "&amp;", so that it reads as the same text. The extra
// characters the reading takes (0 where the reference stays as read).
int hs_reference_before_tag(const sgml_parse& parse, std::string* taken) {
  if (parse.item_type != SPI_TYPE_CHAR || parse.item_buffer == nullptr || parse.item_length < 1 ||
      parse.item_buffer[0] != '&' || (parse.item_result & SPI_RC_BREAK_ELEMENT) == 0 ||
      parse.item_buffer[parse.item_length - 1] == ';')
    return 0;
  const std::string ended = std::string(parse.item_buffer, static_cast<size_t>(parse.item_length)) + ";";
  uint32_t code = 0;
  int used = 0;
  const bool resolved = parse.item_length > 1 && character_entities::entity_to_dchar(ended, &code, 0, &used) >= 0 &&
                        used == parse.item_length + 1;
  if (taken != nullptr) *taken = resolved ? ended : "&amp;" + ended.substr(1, ended.size() - 2);
  return resolved ? 1 : 4;
}

bool is_white(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Whether a text run holds words split by single spaces only, none of them
// with white space or a zero byte in it: folded, it is the same text.
bool run_folds_to_itself(const char* run, size_t count) {
  static constexpr auto odd = [] {
    std::array<bool, 256> table{};
    for (unsigned char c : {'\0', '\t', '\r', '\n', '\f', '\v'}) table[c] = true;
    return table;
  }();
  bool after_blank = false;
  size_t i = 0;
#if defined(__SSE2__)
  // 16 characters at a time: the white space refused is 0 and 9 to 13, and
  // a blank may not follow a blank (the one before the 16 included).
  const __m128i zero = _mm_setzero_si128();
  const __m128i nine = _mm_set1_epi8(9);
  const __m128i four = _mm_set1_epi8(4);
  const __m128i blank = _mm_set1_epi8(' ');
  for (; i + 16 <= count; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(run + i));
    // c - 9 <= 4 unsigned: min(c - 9, 4) == c - 9.
    const __m128i less = _mm_sub_epi8(v, nine);
    const __m128i controls = _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(less, four), less), _mm_cmpeq_epi8(v, zero));
    if (_mm_movemask_epi8(controls) != 0) return false;
    const unsigned blanks = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, blank)));
    if (blanks & ((blanks << 1) | (after_blank ? 1u : 0u))) return false;
    after_blank = (blanks & 0x8000u) != 0;
  }
#endif
  for (; i < count; ++i) {
    const unsigned char c = static_cast<unsigned char>(run[i]);
    if (odd[c] || (c == ' ' && after_blank)) return false;
    after_blank = c == ' ';
  }
  return true;
}

bool same_text_no_case(const char* a, const char* b) {
  for (;; ++a, ++b) {
    char x = *a, y = *b;
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
    if (!x) return true;
  }
}

}  // namespace

html_style::html_style() {
  object_size = sizeof(html_style);
  std::memcpy(class_name, "html_style", 11);
  const int width = sgml_code::get_preferred_code_width();
  code_width = width > 0 ? width : 132;
}

html_style::~html_style() = default;

int html_style::is_valid_class(const html_style* object) {
  if (!object) return 0;
  return object->object_size == sizeof(html_style) && std::memcmp(object->class_name, "html_style", 11) == 0 ? 1 : 0;
}

int html_style::internal_error(const char* name, int code) const {
  if (!(flags & HS_QUIET)) mb::internal(name, code, -1);
  return 0;
}

// ---- Lifecycle and binding ----

int html_style::set_sgml_access_class(sgml_access* bound) {
  access = bound;
  inline_element = bound && bound->use_inline_span() ? hs::SPAN : hs::FONT;
  return 0;
}

int html_style::reset() {
  if (!allocated) {
    text.assign(first_block, 0);
    attributes.assign(first_block, hs_attribute_s{});
    atom_area.assign(first_block, 0);
    work_buffer.assign(hs::TAG_BUFFER_SIZE, 0);
    style_stack.reserve(16);
    allocated = true;
  } else {
    // Everything is read up to the length, where a zero character and an
    // empty set stand: what lies past them is written before it is read.
    text[0] = 0;
    attributes[0] = hs_attribute_s{};
  }
  if (!inline_element) inline_element = hs::FONT;
  length = 0;
  atom_used = 0;
  // Only the entries below the count are ever written (a reading set back
  // clears the whole table first): the rest are zero already.
  std::memset(atom_index, 0, sizeof(uint32_t) * static_cast<size_t>(std::clamp(atom_count, 1, 256)));
  atom_count = 1;
  current_attributes = hs_attribute_s{};
  pending_space = text_seen = pending_break = 0;
  last_element = 0;
  style_stack.clear();
  set_run_starts.clear();
  set_runs_known = true;
  flags &= ~HS_ATOMS_REFUSED;
  return 0;
}

int html_style::grow_buffers(int extra) {
  const size_t needed = static_cast<size_t>(length) + static_cast<size_t>(extra) + 2;
  if (needed < text.size()) return 0;
  const size_t capacity = std::max(text.size() + static_cast<size_t>(extra) + 2, needed + 1);
  try {
    text.resize(capacity, 0);
    attributes.resize(capacity, hs_attribute_s{});
  } catch (...) {
    return ERROR_MEMORY;
  }
  return 0;
}

int html_style::get_buffer_size(int* out) const {
  if (out) *out = length;
  return length;
}

int html_style::set_buffer_size(int n) {
  if (n < 0 || n > length) return ERROR_EOD;
  if (const int rc = grow_buffers(0); rc < 0) return rc;
  length = n;
  text[static_cast<size_t>(n)] = 0;
  attributes[static_cast<size_t>(n)] = hs_attribute_s{};
  set_run_starts.erase(std::lower_bound(set_run_starts.begin(), set_run_starts.end(), n), set_run_starts.end());
  return n;
}

void html_style::note_set_run(int at, int count, int new_line_at) {
  if (!set_runs_known || count <= 0) return;
  // A start past the text's end would say nothing true of what follows.
  if (!set_run_starts.empty() && set_run_starts.back() > at) {
    forget_set_runs();
    return;
  }
  try {
    const auto start = [this](int k) {
      if (set_run_starts.empty() || set_run_starts.back() < k) set_run_starts.push_back(k);
    };
    start(at);
    // The character taking a waiting line break differs from its run by
    // its flags.
    if (new_line_at >= at && new_line_at < at + count) {
      start(new_line_at);
      if (new_line_at + 1 < at + count) start(new_line_at + 1);
    }
  } catch (...) {
    forget_set_runs();
  }
}

// Where the characters from `from` that share its set end, at most at
// `limit`: the runs are stepped over, each compared by its first set.
int html_style::set_run_end(int from, int limit) const {
  const hs_attribute_s* sets = attributes.data();
  // The first run starting past `from`. A coding asks from one place after
  // another, so the search starts where the last one ended (when every run
  // before that starts at or before `from`): a few steps, then by halves.
  const auto first = set_run_starts.begin(), last = set_run_starts.end();
  auto next = first + static_cast<std::ptrdiff_t>(std::min(set_run_hint, set_run_starts.size()));
  if (next != first && *(next - 1) > from) next = first;
  for (int step = 0; next != last && *next <= from && step < 4; ++step) ++next;
  if (next != last && *next <= from) next = std::upper_bound(next, last, from);
  set_run_hint = static_cast<size_t>(next - first);
  for (;; ++next) {
    const int k = next == set_run_starts.end() ? length : *next;
    if (k >= limit) return limit;
    if (std::memcmp(sets + k, sets + from, sizeof(hs_attribute_s)) != 0) return k;
  }
}

// ---- Adding ----

int html_style::add_item(const char* item, uint8_t item_flags) {
  if (!item) return 0;
  const int count = static_cast<int>(std::strlen(item));
  if (const int rc = grow_buffers(count); rc < 0) return rc;
  // One attribute set for the whole item, built once: a tag's text comes
  // here whole, and only its first character may start a new line.
  const size_t at = static_cast<size_t>(length);
  std::memcpy(text.data() + at, item, static_cast<size_t>(count));
  if (count > 0) {
    // The item's flags go on after the copy: a set changed in a byte and
    // then copied whole is read back slowly.
    hs_attribute_s* into = attributes.data() + at;
    fill_attribute_sets(into, current_attributes, static_cast<size_t>(count));
    if (item_flags)
      for (int i = 0; i < count; ++i) into[i].flags = static_cast<uint8_t>(into[i].flags | item_flags);
  }
  const bool new_line = pending_break && count > 0;
  if (new_line) {
    attributes[at].flags |= HSA_NEW_LINE;
    pending_break = 0;
  }
  note_set_run(static_cast<int>(at), count, new_line ? static_cast<int>(at) : -1);
  length += count;
  text[static_cast<size_t>(length)] = 0;
  attributes[static_cast<size_t>(length)] = hs_attribute_s{};
  return 0;
}

int html_style::add_item(const char* item, hs_attribute_s set, int /*length: reservation only*/) {
  if (!item) return 0;
  const hs_attribute_s saved = current_attributes;
  current_attributes = set;
  const int rc = add_item(item, 0);
  current_attributes = saved;
  return rc;
}

// Adds the pending blank. White space collapses: a blank never follows
// another, or two runs split by tags would come back as one and coding the
// block again would change it.
int html_style::add_pending_blank() {
  if (!pending_space) return 0;
  pending_space = 0;
  if (length > 0 && text[static_cast<size_t>(length) - 1] == ' ' &&
      !(attributes[static_cast<size_t>(length) - 1].flags & HSA_MARKUP))
    return 0;
  return add_item(" ", 0);
}

// A word and the blank pending before it go in as one run: both take the
// attributes in force, and a line break waiting goes on the run's first
// character, as on the blank added alone.
int html_style::add_word(const char* word, int count) {
  if (!word) return add_pending_blank();
  size_t n = std::strlen(word);
  if (count > 0 && static_cast<size_t>(count) < n) n = static_cast<size_t>(count);
  bool blank = false;
  if (pending_space) {
    pending_space = 0;
    blank = !(length > 0 && text[static_cast<size_t>(length) - 1] == ' ' &&
              !(attributes[static_cast<size_t>(length) - 1].flags & HSA_MARKUP));
  }
  return add_text_run(word, n, blank);
}

int html_style::add_text_run(const char* word, size_t count, bool blank_first) {
  const int total = static_cast<int>(count) + (blank_first ? 1 : 0);
  if (const int rc = grow_buffers(total); rc < 0) return rc;
  const size_t at = static_cast<size_t>(length);
  char* into = text.data() + at;
  if (blank_first) *into++ = ' ';
  if (count > 0) std::memcpy(into, word, count);
  if (total > 0) {
    fill_attribute_sets(attributes.data() + at, current_attributes, static_cast<size_t>(total));
    const bool new_line = pending_break != 0;
    if (new_line) {
      attributes[at].flags |= HSA_NEW_LINE;
      pending_break = 0;
    }
    note_set_run(static_cast<int>(at), total, new_line ? static_cast<int>(at) : -1);
  }
  length += total;
  text[static_cast<size_t>(length)] = 0;
  attributes[static_cast<size_t>(length)] = hs_attribute_s{};
  return 0;
}

int html_style::add_tag() {
  if (!access) {
    internal_error("html_style::add_tag", 1);
    return ERROR_PARAMETER + 1;
  }
  if (const int rc = add_pending_blank(); rc < 0) return rc;
  const uint32_t token = access->element.data.element;
  const char* read = access->parse.item_buffer;
  // Comments and other markup declarations travel exactly as they were
  // read, and so does what the parser could not read as an element ("<>"):
  // written again it would become other text.
  const uint32_t kind = token & 0xF0000000u;
  if ((kind == 0x40000000u || (kind != 0x10000000u && kind != 0x20000000u)) && read && *read)
    return add_item(read, HSA_MARKUP);
  if (work_buffer.size() < static_cast<size_t>(hs::TAG_BUFFER_SIZE)) work_buffer.assign(hs::TAG_BUFFER_SIZE, 0);
  for (;;) {
    const int rc = access->element.element_to_string(work_buffer.data(), static_cast<int>(work_buffer.size()));
    if (rc >= 0) break;
    if (rc != ERROR_OVERFLOW || work_buffer.size() >= static_cast<size_t>(read_tag_limit)) return rc;
    work_buffer.assign(work_buffer.size() * 4, 0);
  }
  return add_item(work_buffer.data(), HSA_MARKUP);
}

int html_style::add_parsed_text(const char* item) {
  if (!item) item = "";
  if (is_white(item[0]) && !(flags & HS_KEEP_WHITE_SPACE)) {
    // A text item may open with white space the tokenizer keeps in text (a
    // vertical tab, a form feed): that stands for a blank, and the rest is
    // a word, never dropped with it.
    const char* rest = item;
    while (is_white(*rest)) ++rest;
    if (*rest) {
      last_element = 0;
      if (length > 0) pending_space = 1;
      text_seen = 1;
      return add_word(rest, 0);
    }
  }
  if (is_white(item[0])) {
    if (last_element == hs::BR && (std::strchr(item, '\r') || std::strchr(item, '\n'))) pending_break = 1;
    last_element = 0;
    if (!(flags & HS_KEEP_WHITE_SPACE)) {
      if (length > 0) pending_space = 1;
      return 0;
    }
  } else {
    text_seen = 1;
  }
  last_element = 0;
  return add_word(item, 0);
}

// A text run of the tokenizer (words and the blanks between them, see
// sgml_parse::set_text_runs) taken as its words and blanks would be one by
// one, in a single pass: each blank stretch leaves a blank pending, each
// word takes it as add_word would, and the characters added share the
// attributes in force, so they are filled once.
int html_style::add_parsed_run(const char* run, size_t count) {
  if (const int rc = grow_buffers(static_cast<int>(count) + 1); rc < 0) return rc;
  const bool keep_white = (flags & HS_KEEP_WHITE_SPACE) != 0;
  const size_t start = static_cast<size_t>(length);
  size_t out = start;
  char* into = text.data();
  const bool own_markup = (current_attributes.flags & HSA_MARKUP) != 0;
  // Only the run's first character can take a waiting line break (a break
  // waits after a BR, and every word and blank ends that wait).
  size_t first_line_break = std::numeric_limits<size_t>::max();
  // One word or blank stretch, as add_word takes it.
  auto put = [&](const char* from, size_t n) {
    bool blank = false;
    if (pending_space) {
      pending_space = 0;
      if (out > 0 && into[out - 1] == ' ') {
        const bool markup = out > start ? own_markup : (attributes[out - 1].flags & HSA_MARKUP) != 0;
        blank = markup;
      } else {
        blank = true;
      }
    }
    if (blank || n > 0) {
      if (pending_break) {
        if (first_line_break > out) first_line_break = out;
        pending_break = 0;
      }
    }
    if (blank) into[out++] = ' ';
    std::memcpy(into + out, from, n);
    out += n;
  };
  // Most runs are words split by single spaces (the blanks before a tag
  // after them): those words fold to themselves.
  size_t at = 0;
  size_t words_end = count;
  while (words_end > 0 && (run[words_end - 1] == ' ' || run[words_end - 1] == '\t')) --words_end;
  if (words_end > 0 && run[0] != ' ' && run_folds_to_itself(run, words_end)) {
    text_seen = 1;
    last_element = 0;
    put(run, words_end);
    at = words_end;
  }
  const bool has_zero = at < count && std::memchr(run + at, 0, count - at) != nullptr;
  while (at < count) {
    const size_t from = at;
    if (run[at] == ' ' || run[at] == '\t') {
      while (at < count && (run[at] == ' ' || run[at] == '\t')) ++at;
      // A blank stretch, as add_parsed_text takes a space item.
      last_element = 0;
      if (!keep_white) {
        if (out > 0) pending_space = 1;
      } else {
        put(run + from, at - from);
      }
      continue;
    }
    while (at < count && run[at] != ' ' && run[at] != '\t') ++at;
    // A word; as a text of its own it would end at a zero byte.
    const char* word = run + from;
    const size_t n = has_zero ? strnlen(word, at - from) : at - from;
    if (n == 0) {
      text_seen = 1;
      last_element = 0;
      put(word, 0);
      continue;
    }
    if (is_white(word[0])) {
      size_t rest = 0;
      while (rest < n && is_white(word[rest])) ++rest;
      if (!keep_white && rest < n) {
        last_element = 0;
        if (out > 0) pending_space = 1;
        text_seen = 1;
        put(word + rest, n - rest);
        continue;
      }
      if (last_element == hs::BR && (std::memchr(word, '\r', n) || std::memchr(word, '\n', n))) pending_break = 1;
      last_element = 0;
      if (!keep_white) {
        if (out > 0) pending_space = 1;
        continue;
      }
    } else {
      text_seen = 1;
    }
    last_element = 0;
    put(word, n);
  }
  if (out > start) {
    fill_attribute_sets(attributes.data() + start, current_attributes, out - start);
    const bool new_line = first_line_break < out;
    if (new_line) attributes[first_line_break].flags |= HSA_NEW_LINE;
    note_set_run(static_cast<int>(start), static_cast<int>(out - start),
                 new_line ? static_cast<int>(first_line_break) : -1);
  }
  length = static_cast<int>(out);
  text[out] = 0;
  attributes[out] = hs_attribute_s{};
  return 0;
}

int html_style::add_parsed_element(const char* item) { return add_parsed_text(item); }

int html_style::add_style_element(uint32_t token, bool element_form) {
  if (element_form || text_seen) {
    if (const int rc = add_pending_blank(); rc < 0) return rc;
  }
  if (!element_form) text_seen = 0;
  if (sgml_element::is_close_tag(token)) {
    const uint32_t open = hs::opening(token);
    for (size_t i = style_stack.size(); i-- > 0;) {
      if (style_stack[i].element != open) continue;
      current_attributes = style_stack[i].previous;
      style_stack.resize(i);
      break;
    }
    return 0;
  }
  hs_attribute_s set = current_attributes;
  style_translate(&set);
  style_stack.push_back({hs::opening(token), set, current_attributes});
  current_attributes = set;
  return 0;
}

int html_style::add_parsed_element() {
  if (!access) {
    internal_error("html_style::add_parsed_element", 1);
    return ERROR_PARAMETER + 1;
  }
  if (access->parse.item_type == SPI_TYPE_TEXT && (access->parse.get_parser_flags() & SPF_TEXT_RUNS) &&
      access->parse.item_buffer)
    return add_parsed_run(access->parse.item_buffer, static_cast<size_t>(access->parse.item_length));
  if (std::string taken; hs_reference_before_tag(access->parse, &taken) > 0) return add_parsed_text(taken.c_str());
  if (access->parse.item_type != SPI_TYPE_TAG) return add_parsed_text(access->parse.item_buffer);
  const uint32_t token = access->element.data.element;
  if (!token) return add_parsed_text(access->parse.item_buffer);
  last_element = token;
  if (sgml_code::is_block_element(token)) {
    internal_error("html_style::add_parsed_element", 3);
    return ERROR_PARAMETER + 1;
  }
  if (!sgml_code::is_inline_style_element(token) && !sgml_code::is_revision_element(token)) return add_tag();
  return add_style_element(token, false);
}

int html_style::add_element() {
  if (!access) {
    internal_error("html_style::add_element", 1);
    return ERROR_PARAMETER + 1;
  }
  const uint32_t token = access->element.data.element;
  last_element = token;
  if (sgml_code::is_block_element(token)) {
    internal_error("html_style::add_element", 2);
    return ERROR_PARAMETER + 1;
  }
  if (!sgml_code::is_inline_style_element(token)) return add_tag();
  return add_style_element(token, true);
}

int html_style::get_stack_record(hs_add_stack_s* record) const {
  if (!record) return ERROR_PARAMETER;
  if (style_stack.empty()) {
    *record = hs_add_stack_s{};
    return ERROR_EOD;
  }
  *record = style_stack.back();
  return 0;
}

int html_style::clear_current_attributes() {
  current_attributes = hs_attribute_s{};
  return 0;
}

int html_style::style_initialize(hs_attribute_s* set) {
  if (set) *set = hs_attribute_s{};
  return 0;
}

// ---- Collecting one block ----

int html_style::add_block(edit_area_s* area, edit_area_s* select, int caret_x, int caret_y) {
  if (!access) {
    internal_error("html_style::add_block", 1);
    return ERROR_CONDITION;
  }
  sgml_parse& parser = access->parse;
  int rc = parser.next_item();
  if (flags & HS_STRING_MODE) {
    // A text that opens with its block's start tag is that block's
    // content: the tag does not end it before it begins.
    if (rc == 0 && parser.item_type == SPI_TYPE_TAG && sgml_code::is_block_element(access->element.data.element) &&
        !sgml_element::is_close_tag(access->element.data.element))
      rc = parser.next_item();
    if (area && rc == 0) {
      area->start_x = parser.item_start_x;
      area->start_y = parser.item_start_y;
    }
  } else {
    if ((static_cast<uint32_t>(rc) & 0xC0000000u) == 0xC0000000u) return rc;
    if (rc < 0) return ERROR_EOD;
    const uint32_t token = access->element.data.element;
    if (parser.item_type != SPI_TYPE_TAG || !sgml_code::is_block_element(token)) {
      if (!(flags & HS_QUIET)) {
        mb::internal("html_style::add_block", 3, -1);
        support::adm_printf("html_style::add_block - element %08X\n", token);
        support::adm_printf("   Pos: %d : %d\n", parser.item_start_y, parser.item_start_x);
        support::adm_printf("   ib : %s\n", parser.item_buffer ? parser.item_buffer : "");
      }
      return ERROR_CONDITION;
    }
    if (area) {
      area->start_x = parser.item_end_x;
      area->start_y = parser.item_end_y;
    }
    rc = parser.next_item();
  }
  while (rc == 0) {
    const bool tag = parser.item_type == SPI_TYPE_TAG;
    const uint32_t token = tag ? access->element.data.element : 0;
    if (tag && sgml_code::is_block_element(token)) {
      if (area) {
        area->end_x = parser.item_start_x;
        area->end_y = parser.item_start_y;
      }
      return 0;
    }
    if (!tag && parser.item_type == SPI_TYPE_TEXT && (parser.get_parser_flags() & SPF_TEXT_RUNS) &&
        parser.item_buffer) {
      const int added = add_block_text_run(select, caret_x, caret_y);
      if ((static_cast<uint32_t>(added) & 0xC0000000u) == 0xC0000000u) return added;
      rc = parser.next_item();
      continue;
    }
    int n = length;
    // A word, like a tag, is preceded by the blank still pending: that
    // blank stands before the item's first source column.
    const bool blank_expected = pending_space && (!tag || token);
    const int added = add_parsed_element();
    if ((static_cast<uint32_t>(added) & 0xC0000000u) == 0xC0000000u) return added;
    mark_new_characters(n, blank_expected, select, caret_x, caret_y);
    rc = parser.next_item();
  }
  if ((static_cast<uint32_t>(rc) & 0xC0000000u) == 0xC0000000u) return rc;
  if (area) parser.get_parse_position(&area->end_x, &area->end_y);
  return 0;
}

size_t hs_reading_s::bytes() const {
  return sizeof *this + text.size() + attribute_runs.size() * sizeof(hs_attribute_run_s) + atoms.size() +
         atom_index.size() * sizeof(uint32_t) + style_stack.size() * sizeof(hs_add_stack_s);
}

// Appends what the style buffer holds to the arrays given (the sets as
// runs: a block's characters share few sets, and a set kept for each of
// them made keeping a document's blocks cost more than reading them again).
void html_style::append_reading_parts(std::vector<char>* kept_text, std::vector<hs_attribute_run_s>* runs,
                                      std::vector<unsigned char>* kept_atoms, std::vector<uint32_t>* index,
                                      std::vector<hs_add_stack_s>* stack) const {
  const size_t n = static_cast<size_t>(length);
  kept_text->insert(kept_text->end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
  const hs_attribute_s* sets = attributes.data();
  for (size_t i = 0; i < n;) {
    const size_t j = set_runs_known ? static_cast<size_t>(set_run_end(static_cast<int>(i), static_cast<int>(n)))
                                    : i + 1;
    size_t k = std::max(j, i + 1);
    while (k < n && std::memcmp(&sets[k], &sets[i], sizeof(hs_attribute_s)) == 0) ++k;
    runs->push_back({static_cast<uint32_t>(k - i), sets[i]});
    i = k;
  }
  kept_atoms->insert(kept_atoms->end(), atom_area.begin(), atom_area.begin() + atom_used);
  index->insert(index->end(), atom_index, atom_index + atom_count);
  stack->insert(stack->end(), style_stack.begin(), style_stack.end());
}

int html_style::keep_reading(hs_reading_s* out) const {
  if (!out) return ERROR_PARAMETER;
  try {
    out->text.clear();
    out->attribute_runs.clear();
    out->atoms.clear();
    out->atom_index.clear();
    out->style_stack.clear();
    append_reading_parts(&out->text, &out->attribute_runs, &out->atoms, &out->atom_index, &out->style_stack);
  } catch (...) {
    return ERROR_MEMORY;
  }
  out->current = current_attributes;
  out->pending_space = pending_space;
  out->text_seen = text_seen;
  out->pending_break = pending_break;
  out->last_element = last_element;
  return 0;
}

size_t hs_reading_book::bytes() const {
  return entries.size() * sizeof(entry_s) + text.size() + attribute_runs.size() * sizeof(hs_attribute_run_s) +
         atoms.size() + atom_index.size() * sizeof(uint32_t) + style_stack.size() * sizeof(hs_add_stack_s);
}

size_t hs_reading_book::capacity() const {
  return entries.capacity() * sizeof(entry_s) + text.capacity() +
         attribute_runs.capacity() * sizeof(hs_attribute_run_s) + atoms.capacity() +
         atom_index.capacity() * sizeof(uint32_t) + style_stack.capacity() * sizeof(hs_add_stack_s);
}

void hs_reading_book::swap(hs_reading_book& other) noexcept {
  entries.swap(other.entries);
  text.swap(other.text);
  attribute_runs.swap(other.attribute_runs);
  atoms.swap(other.atoms);
  atom_index.swap(other.atom_index);
  style_stack.swap(other.style_stack);
}

void hs_reading_book::clear() {
  entries.clear();
  text.clear();
  attribute_runs.clear();
  atoms.clear();
  atom_index.clear();
  style_stack.clear();
}

void hs_reading_book::drop_last() {
  if (entries.empty()) return;
  const entry_s& e = entries.back();
  text.resize(e.text_at);
  attribute_runs.resize(e.runs_at);
  atoms.resize(e.atoms_at);
  atom_index.resize(e.index_at);
  style_stack.resize(e.stack_at);
  entries.pop_back();
}

int html_style::keep_reading(hs_reading_book* book) const {
  if (!book) return ERROR_PARAMETER;
  hs_reading_book::entry_s e{};
  e.text_at = book->text.size(), e.runs_at = book->attribute_runs.size(), e.atoms_at = book->atoms.size();
  e.index_at = book->atom_index.size(), e.stack_at = book->style_stack.size();
  try {
    append_reading_parts(&book->text, &book->attribute_runs, &book->atoms, &book->atom_index, &book->style_stack);
    e.text_count = book->text.size() - e.text_at, e.runs_count = book->attribute_runs.size() - e.runs_at;
    e.atoms_count = book->atoms.size() - e.atoms_at, e.index_count = book->atom_index.size() - e.index_at;
    e.stack_count = book->style_stack.size() - e.stack_at;
    e.current = current_attributes;
    e.pending_space = pending_space;
    e.text_seen = text_seen;
    e.pending_break = pending_break;
    e.last_element = last_element;
    book->entries.push_back(e);
  } catch (...) {
    // Nothing of this reading stays in the book.
    book->text.resize(e.text_at);
    book->attribute_runs.resize(e.runs_at);
    book->atoms.resize(e.atoms_at);
    book->atom_index.resize(e.index_at);
    book->style_stack.resize(e.stack_at);
    return ERROR_MEMORY;
  }
  return 0;
}

int html_style::set_reading(const hs_reading_s& kept) {
  const reading_parts_s parts{kept.text.data(),       kept.text.size(),       kept.attribute_runs.data(),
                              kept.attribute_runs.size(), kept.atoms.data(),  kept.atoms.size(),
                              kept.atom_index.data(), kept.atom_index.size(), kept.style_stack.data(),
                              kept.style_stack.size()};
  if (const int rc = restore_reading(parts); rc < 0) return rc;
  current_attributes = kept.current;
  pending_space = kept.pending_space;
  text_seen = kept.text_seen;
  pending_break = kept.pending_break;
  last_element = kept.last_element;
  return 0;
}

int html_style::set_reading(const hs_reading_book& book, size_t number) {
  static const hs_attribute_s none{};
  return set_reading(book, number, none, none, 0, 0);
}

int html_style::set_reading(const hs_reading_book& book, size_t number, const hs_attribute_s& keep,
                            const hs_attribute_s& add, int start, int end) {
  if (number >= book.entries.size()) return ERROR_PARAMETER;
  const hs_reading_book::entry_s& e = book.entries[number];
  const reading_parts_s parts{book.text.data() + e.text_at,
                              e.text_count,
                              book.attribute_runs.data() + e.runs_at,
                              e.runs_count,
                              book.atoms.data() + e.atoms_at,
                              e.atoms_count,
                              book.atom_index.data() + e.index_at,
                              e.index_count,
                              book.style_stack.data() + e.stack_at,
                              e.stack_count};
  const bool masked = start < end;
  if (const int rc = restore_reading(parts, masked ? &keep : nullptr, masked ? &add : nullptr, start, end); rc < 0)
    return rc;
  current_attributes = e.current;
  pending_space = e.pending_space;
  text_seen = e.text_seen;
  pending_break = e.pending_break;
  last_element = e.last_element;
  return 0;
}

int html_style::apply_composite_style_to_reading(const css_inline_s* record, int start, int end,
                                                 const hs_reading_book& book, size_t number) {
  if (!record) return ERROR_PARAMETER;
  if (number >= book.entries.size() || book.entries[number].text_count != static_cast<size_t>(length))
    return ERROR_PARAMETER;
  hs_attribute_s keep, add{};
  if (const int rc = style_masks_over(record, &keep, &add, &start, &end); rc < 0) return rc;
  if (start < 0) start = 0;
  // Every character of a run takes the same new set: it is worked out once
  // and copied over the run's part in the range.
  const hs_reading_book::entry_s& e = book.entries[number];
  const hs_attribute_run_s* runs = book.attribute_runs.data() + e.runs_at;
  forget_set_runs();
  int at = 0;
  for (size_t r = 0; r < e.runs_count && at < end; ++r) {
    const int run_end = at + static_cast<int>(runs[r].count);
    const int from = std::max(at, start), to = std::min(run_end, end);
    if (from < to) {
      hs_attribute_s set = runs[r].set;
      attribute_mask_and_add(&set, &keep, &add);
      fill_attribute_sets(attributes.data() + from, set, static_cast<size_t>(to - from));
    }
    at = run_end;
  }
  return 0;
}

int html_style::restore_reading(const reading_parts_s& kept, const hs_attribute_s* keep, const hs_attribute_s* add,
                                int from, int to) {
  size_t run_total = 0;
  for (size_t r = 0; r < kept.run_count; ++r) run_total += kept.runs[r].count;
  if (kept.index_count == 0 || kept.index_count > std::size(atom_index) || run_total != kept.text_count)
    return ERROR_PARAMETER;
  // As reset() leaves the buffers, without clearing what is written next.
  if (!allocated) {
    if (const int rc = reset(); rc < 0) return rc;
  }
  if (!inline_element) inline_element = hs::FONT;
  const int n = static_cast<int>(kept.text_count);
  if (const int rc = grow_buffers(n); rc < 0) return rc;
  if (length > n) {
    const size_t end = std::min<size_t>(text.size(), static_cast<size_t>(length) + 1);
    std::fill(text.begin() + n + 1, text.begin() + static_cast<std::ptrdiff_t>(end), 0);
    std::fill(attributes.begin() + n + 1, attributes.begin() + static_cast<std::ptrdiff_t>(end), hs_attribute_s{});
  }
  std::memset(atom_index, 0, sizeof atom_index);
  if (atom_area.size() < kept.atom_count + 2) {
    try {
      atom_area.resize(kept.atom_count + 256);
    } catch (...) {
      return ERROR_MEMORY;
    }
  }
  if (n > 0) std::memcpy(text.data(), kept.text, kept.text_count);
  size_t at = 0;
  set_run_starts.clear();
  set_runs_known = true;
  if (keep == nullptr || add == nullptr) from = to = 0;
  const size_t lo = static_cast<size_t>(std::clamp(from, 0, n)), hi = static_cast<size_t>(std::clamp(to, 0, n));
  for (size_t r = 0; r < kept.run_count; ++r) {
    const size_t count = kept.runs[r].count, run_end = at + count;
    if (run_end <= lo || at >= hi) {
      fill_attribute_sets(attributes.data() + at, kept.runs[r].set, count);
      note_set_run(static_cast<int>(at), static_cast<int>(count), -1);
    } else {
      // The run's part in the range takes its set masked, the rest its own.
      const size_t a = std::max(at, lo), b = std::min(run_end, hi);
      hs_attribute_s set = kept.runs[r].set;
      attribute_mask_and_add(&set, keep, add);
      fill_attribute_sets(attributes.data() + at, kept.runs[r].set, a - at);
      fill_attribute_sets(attributes.data() + a, set, b - a);
      fill_attribute_sets(attributes.data() + b, kept.runs[r].set, run_end - b);
      note_set_run(static_cast<int>(at), static_cast<int>(a - at), -1);
      note_set_run(static_cast<int>(a), static_cast<int>(b - a), -1);
      note_set_run(static_cast<int>(b), static_cast<int>(run_end - b), -1);
    }
    at = run_end;
  }
  length = n;
  text[static_cast<size_t>(n)] = 0;
  attributes[static_cast<size_t>(n)] = hs_attribute_s{};
  if (kept.atom_count > 0) std::memcpy(atom_area.data(), kept.atoms, kept.atom_count);
  atom_used = static_cast<int>(kept.atom_count);
  std::copy(kept.index, kept.index + kept.index_count, atom_index);
  atom_count = static_cast<int>(kept.index_count);
  try {
    style_stack.assign(kept.stack, kept.stack + kept.stack_count);
  } catch (...) {
    return ERROR_MEMORY;
  }
  return 0;
}

int html_style::add_block_text_run(const edit_area_s* select, int caret_x, int caret_y) {
  const sgml_parse& parser = access->parse;
  const char* run = parser.item_buffer;
  const size_t count = parser.item_length > 0 ? static_cast<size_t>(parser.item_length) : 0;
  size_t words_end = count;
  while (words_end > 0 && (run[words_end - 1] == ' ' || run[words_end - 1] == '\t')) --words_end;
  // Words split by single spaces fold to themselves: each character added
  // stands at its own column of the run.
  if (!(flags & HS_KEEP_WHITE_SPACE) && words_end > 0 && run[0] != ' ' && run[0] != '\t' &&
      run_folds_to_itself(run, words_end)) {
    const int n = length;
    const bool blank_expected = pending_space != 0;
    if (const int rc = add_parsed_run(run, count); rc < 0) return rc;
    mark_run_characters(n, blank_expected, select, caret_x, caret_y);
    return 0;
  }
  // Otherwise the run goes in as the words and blank stretches the
  // tokenizer gives one by one without runs, each marked from its column.
  std::string stretch;
  for (size_t at = 0; at < count;) {
    const size_t from = at;
    const bool blank = run[at] == ' ' || run[at] == '\t';
    while (at < count && (run[at] == ' ' || run[at] == '\t') == blank) ++at;
    stretch.assign(run + from, at - from);
    const int n = length;
    const bool blank_expected = pending_space != 0;
    if (const int rc = add_parsed_text(stretch.c_str()); rc < 0) return rc;
    mark_new_characters_from(n, blank_expected, select, caret_x, caret_y, parser.item_start_x + static_cast<int>(from),
                             parser.item_start_y, false);
  }
  return 0;
}

// The start of marking an item's new characters read from line y at
// column x: false when the line holds neither selected columns nor the
// caret. A blank expected before them (the one folded in front of the item)
// is selected when the character before it is and the item's start is in
// the selection, and is stepped over (n moves past it). On one line the
// selected columns are one run, [from, to).
bool html_style::marking_columns(int* n, bool blank_expected, const edit_area_s* select, int x, int y, int caret_y,
                                 int* from, int* to) {
  const bool in_select_lines = select && y >= select->start_y && y <= select->end_y;
  if (!in_select_lines && y != caret_y) return false;
  if (blank_expected && *n < length && text[static_cast<size_t>(*n)] == ' ') {
    if (in_select_lines && edit_data_exchange::is_x_y_in_region(select, x, y) && *n > 0 &&
        (attributes[static_cast<size_t>(*n) - 1].flags & HSA_SELECTED)) {
      forget_set_runs();
      attributes[static_cast<size_t>(*n)].flags |= HSA_SELECTED;
    }
    ++*n;
  }
  *from = *to = 0;
  if (in_select_lines) {
    *from = y == select->start_y ? select->start_x : std::numeric_limits<int>::min();
    *to = y == select->end_y ? select->end_x : std::numeric_limits<int>::max();
  }
  return true;
}

// The characters a run that folds to itself added: a word's characters by
// their columns; a blank between two words as the blank added with the
// word after it: selected when the character before it is and the word
// starts inside the selection, never the caret's.
void html_style::mark_run_characters(int n, bool blank_expected, const edit_area_s* select, int caret_x,
                                     int caret_y) {
  const sgml_parse& parser = access->parse;
  int x = parser.item_start_x;
  const int y = parser.item_start_y;
  int from = 0, to = 0;
  if (!marking_columns(&n, blank_expected, select, x, y, caret_y, &from, &to)) return;
  // On the run's line the selection is the columns [from, to): a word's
  // character is selected inside it, a blank when the characters on both
  // sides of it are (the one before by its column, the word after by its
  // start).
  const int x_end = x + (length - n);
  const int lo = std::max(from, x), hi = std::min(to, x_end);
  forget_set_runs();
  for (int c = lo; c < hi; ++c) {
    const int i = n + (c - x);
    if (i > n && text[static_cast<size_t>(i)] == ' ' && !(c - 1 >= from && c + 1 < to)) continue;
    attributes[static_cast<size_t>(i)].flags |= HSA_SELECTED;
  }
  if (y == caret_y && caret_x >= x && caret_x < x_end) {
    const int i = n + (caret_x - x);
    if (!(i > n && text[static_cast<size_t>(i)] == ' ')) attributes[static_cast<size_t>(i)].flags |= HSA_CARET;
  }
}

// Marks the characters added for the last item as selected and carrying the
// caret by the item's source position.
void html_style::mark_new_characters(int n, bool blank_expected, const edit_area_s* select, int caret_x,
                                     int caret_y) {
  const sgml_parse& parser = access->parse;
  mark_new_characters_from(n, blank_expected, select, caret_x, caret_y, parser.item_start_x, parser.item_start_y,
                           parser.item_type == SPI_TYPE_CHAR);
}

void html_style::mark_new_characters_from(int n, bool blank_expected, const edit_area_s* select, int caret_x,
                                          int caret_y, int x, int y, bool reference) {
  int from = 0, to = 0;
  if (!marking_columns(&n, blank_expected, select, x, y, caret_y, &from, &to)) return;
  forget_set_runs();
  const bool caret_line = y == caret_y;
  bool any_selected = false;
  // A reference taken with more characters than read (see
  // hs_reference_before_tag): its source columns go on the characters read,
  // past the "amp;" put after its "&", never on an added ";".
  const sgml_parse& parser = access->parse;
  const int extra = reference ? hs_reference_before_tag(parser, nullptr) : 0;
  const int source_end = extra > 0 ? std::min(length, n + parser.item_length + (extra == 4 ? 4 : 0)) : length;
  for (int i = n; i < source_end; ++i, ++x) {
    if (extra == 4 && i == n + 1) i += 4;
    if (i >= source_end) break;
    if (x >= from && x < to) {
      attributes[static_cast<size_t>(i)].flags |= HSA_SELECTED;
      any_selected = true;
    }
    if (caret_line && x == caret_x) attributes[static_cast<size_t>(i)].flags |= HSA_CARET;
  }
  // A character reference is one character: a selection edge inside it
  // moves to its start or end so that the whole reference is selected, and
  // the coder never writes a tag between its "&" and the rest.
  if (any_selected && reference)
    for (int i = n; i < length; ++i) attributes[static_cast<size_t>(i)].flags |= HSA_SELECTED;
}

int html_style::normalize_blocks(char*, xStringPool*) { return normalize_blocks(nullptr); }

int html_style::normalize_blocks(xStringPool*) {
  if (!access) return 0;
  while (access->parse.next_item() == 0) {
  }
  return 0;
}

// ---- Attribute sets ----

int html_style::attribute_mask_and_add(hs_attribute_s* set, const hs_attribute_s* mask, const hs_attribute_s* add) {
  if (!set || !mask || !add) return ERROR_PARAMETER;
  // Eight bytes at a time: this runs for every character a style touches.
  uint8_t* s = hs::bytes(set);
  const uint8_t* m = hs::bytes(mask);
  const uint8_t* a = hs::bytes(add);
  int i = 0;
  for (; i + 8 <= HS_ATTRIBUTE_BYTES; i += 8) {
    uint64_t sw, mw, aw;
    std::memcpy(&sw, s + i, 8);
    std::memcpy(&mw, m + i, 8);
    std::memcpy(&aw, a + i, 8);
    sw = (sw & mw) | aw;
    std::memcpy(s + i, &sw, 8);
  }
  for (; i < HS_ATTRIBUTE_BYTES; ++i) s[i] = static_cast<uint8_t>((s[i] & m[i]) | a[i]);
  return 0;
}

int html_style::attribute_remove_selected_items(hs_attribute_s* set, const hs_attribute_s* selection) {
  if (!set || !selection) return ERROR_PARAMETER;
  for (int i = 0; i < HS_ATTRIBUTE_BYTES; ++i)
    if (hs::bytes(selection)[i]) hs::bytes(set)[i] = 0;
  return 0;
}

int html_style::attribute_is_empty(const hs_attribute_s* set) const {
  if (!set) set = &current_attributes;
  for (int i = 0; i < HS_ATTRIBUTE_BYTES; ++i)
    if (hs::bytes(set)[i]) return 0;
  return 1;
}

int html_style::attribute_is_same(const hs_attribute_s* a, const hs_attribute_s* b) {
  return a && b && hs::same(*a, *b) ? 1 : 0;
}

// ---- Atoms ----

int html_style::set_atom_position(int size, uint8_t* index) {
  if (size < 0 || !index) return ERROR_PARAMETER;
  const size_t needed = static_cast<size_t>(size) + static_cast<size_t>(atom_used) + 2;
  if (atom_area.size() < needed) {
    try {
      atom_area.resize(std::max(atom_area.size() + static_cast<size_t>(size) + 256, needed));
    } catch (...) {
      return ERROR_MEMORY;
    }
  }
  if (atom_count > 254) return ERROR_OVERFLOW + 0x101;
  *index = static_cast<uint8_t>(atom_count);
  atom_index[atom_count] = static_cast<uint32_t>(atom_used);
  ++atom_count;
  return 0;
}

int html_style::find_atom(const char* value) const {
  if (!value) return ERROR_EOD;
  for (int i = 1; i < atom_count; ++i) {
    if ((atom_index[i] >> 28) != 0) continue;
    const char* stored = reinterpret_cast<const char*>(atom_area.data() + (atom_index[i] & 0xFFFFFF));
    if (same_text_no_case(stored, value)) return i;
  }
  return ERROR_EOD;
}

int html_style::find_atom(unsigned long value) const {
  const uint32_t wanted = static_cast<uint32_t>(value);
  for (int i = 1; i < atom_count; ++i) {
    if ((atom_index[i] >> 28) != 1) continue;
    uint32_t stored = 0;
    std::memcpy(&stored, atom_area.data() + (atom_index[i] & 0xFFFFFF), 4);
    if (stored == wanted) return i;
  }
  return ERROR_EOD;
}

int html_style::set_atom(const char* value, uint8_t* index) {
  if (!value || !index) return ERROR_PARAMETER;
  if (const int found = find_atom(value); found > 0) {
    *index = static_cast<uint8_t>(found);
    return 0;
  }
  const int size = static_cast<int>(std::strlen(value)) + 1;
  if (const int rc = set_atom_position(size, index); rc < 0) return rc;
  std::memcpy(atom_area.data() + atom_used, value, static_cast<size_t>(size));
  atom_used += size;
  return 0;
}

int html_style::set_atom(unsigned long value, uint8_t* index) {
  if (!index) return ERROR_PARAMETER;
  if (const int found = find_atom(value); found > 0) {
    *index = static_cast<uint8_t>(found);
    return 0;
  }
  if (const int rc = set_atom_position(4, index); rc < 0) return rc;
  const uint32_t word = static_cast<uint32_t>(value);
  std::memcpy(atom_area.data() + atom_used, &word, 4);
  atom_index[*index] |= 1u << 28;
  atom_used += 4;
  return 0;
}

int html_style::set_atom(const hs_ex_css_s* box, uint8_t* index) {
  if (!box || !index) return ERROR_PARAMETER;
  if (const int rc = set_atom_position(static_cast<int>(sizeof *box), index); rc < 0) return rc;
  std::memcpy(atom_area.data() + atom_used, box, sizeof *box);
  atom_index[*index] |= 2u << 28;
  atom_used += static_cast<int>(sizeof *box);
  return 0;
}

// Bytes of any length, kept with their count in front.
int html_style::set_atom_bytes(const void* bytes, int size, uint8_t* index) {
  if (!bytes || size < 0 || !index) return ERROR_PARAMETER;
  if (const int rc = set_atom_position(size + 4, index); rc < 0) return rc;
  const uint32_t count = static_cast<uint32_t>(size);
  std::memcpy(atom_area.data() + atom_used, &count, 4);
  std::memcpy(atom_area.data() + atom_used + 4, bytes, static_cast<size_t>(size));
  atom_index[*index] |= 3u << 28;
  atom_used += size + 4;
  return 0;
}

int html_style::get_atom_bytes(int index, std::vector<unsigned char>* out) {
  const int kind = atom_kind(index);
  if (kind != 3 || !out) {
    internal_error("html_style::get_atom_bytes", kind < 0 ? 401 : 402);
    return ERROR_CONDITION;
  }
  const unsigned char* at = atom_area.data() + (atom_index[index] & 0xFFFFFF);
  uint32_t count = 0;
  std::memcpy(&count, at, 4);
  if (static_cast<int64_t>(atom_index[index] & 0xFFFFFF) + 4 + count > static_cast<int64_t>(atom_used)) {
    internal_error("html_style::get_atom_bytes", 403);
    return ERROR_CONDITION;
  }
  out->assign(at + 4, at + 4 + count);
  return static_cast<int>(count);
}

// The kind of a valid atom, or -1 for an index outside the table.
int html_style::atom_kind(int index) const {
  if (index <= 0 || index >= atom_count) return -1;
  if (static_cast<int>(atom_index[index] & 0xFFFFFF) >= atom_used) return -1;
  return static_cast<int>(atom_index[index] >> 28);
}

int html_style::get_atom(int index, char* out, int size) {
  const int kind = atom_kind(index);
  if (kind != 0) {
    internal_error("html_style::get_atom", kind < 0 ? 101 : 102);
    if (out && size > 0) out[0] = 0;
    return ERROR_CONDITION;
  }
  const char* stored = reinterpret_cast<const char*>(atom_area.data() + (atom_index[index] & 0xFFFFFF));
  const int count = static_cast<int>(std::strlen(stored));
  if (!out || size <= 0) return count;
  if (count >= size) {
    std::memcpy(out, stored, static_cast<size_t>(size) - 1);
    out[size - 1] = 0;
    return ERROR_OVERFLOW;
  }
  std::memcpy(out, stored, static_cast<size_t>(count) + 1);
  return count;
}

int html_style::get_atom(int index, unsigned long* value) {
  const int kind = atom_kind(index);
  if (kind != 1) {
    internal_error("html_style::get_atom", kind < 0 ? 201 : 202);
    return ERROR_CONDITION;
  }
  uint32_t word = 0;
  std::memcpy(&word, atom_area.data() + (atom_index[index] & 0xFFFFFF), 4);
  if (value) *value = word;
  return 0;
}

int html_style::get_atom(int index, hs_ex_css_s* box) {
  const int kind = atom_kind(index);
  if (kind != 2) {
    internal_error("html_style::get_atom", kind < 0 ? 301 : 302);
    return ERROR_CONDITION;
  }
  if (box) std::memcpy(box, atom_area.data() + (atom_index[index] & 0xFFFFFF), sizeof *box);
  return 0;
}

// ---- Positions ----

namespace {

// The length of a blank entity starting at text, or 0.
int blank_entity_at(const char* text) {
  if (std::strncmp(text, "&nbsp;", 6) == 0 || std::strncmp(text, "&#160;", 6) == 0) return 6;
  if (std::strncmp(text, "&#9;", 4) == 0) return 4;
  return 0;
}

}  // namespace

int html_style::move_forward_to_text(int pos) const {
  if (pos < 0) pos = 0;
  while (pos < length) {
    const char* at = text.data() + pos;
    if (is_white(*at)) {
      ++pos;
    } else if (const int entity = blank_entity_at(at); entity) {
      pos += entity;
    } else {
      break;
    }
  }
  return std::min(pos, length);
}

int html_style::move_backward_to_text(int pos) const {
  if (pos < 0 || pos > length) pos = length;
  if (pos == 0) return 0;
  while (pos > 1) {
    const char c = text[static_cast<size_t>(pos) - 1];
    if (is_white(c)) {
      --pos;
      continue;
    }
    if (c == ';') {
      int entity = 0;
      for (int size : {6, 4})
        if (pos - size > 0 && blank_entity_at(text.data() + pos - size) == size) entity = size;
      if (entity) {
        pos -= entity;
        continue;
      }
    }
    break;
  }
  return pos;
}

int html_style::shift_text(int start, int count) {
  if (start < 0 || start >= length || count == 0) return ERROR_RANGE;
  forget_set_runs();
  if (count > 0) {
    // The buffers grow for the gap, as adding does.
    if (const int rc = grow_buffers(count); rc < 0) return rc;
    std::memmove(text.data() + start + count, text.data() + start, static_cast<size_t>(length - start) + 1);
    std::memmove(attributes.data() + start + count, attributes.data() + start,
                 (static_cast<size_t>(length - start) + 1) * sizeof(hs_attribute_s));
    length += count;
    return 0;
  }
  if (start + count < 0) return ERROR_RANGE;
  const int gone = -count;
  std::memmove(text.data() + start - gone, text.data() + start, static_cast<size_t>(length - start));
  std::memmove(attributes.data() + start - gone, attributes.data() + start,
               static_cast<size_t>(length - start) * sizeof(hs_attribute_s));
  length -= gone;
  text[static_cast<size_t>(length)] = 0;
  attributes[static_cast<size_t>(length)] = hs_attribute_s{};
  return 0;
}

int html_style::get_select_positions(int* start, int* end) const {
  int s = 0, e = length;
  int first = -1;
  for (int i = 0; i < length; ++i)
    if (attributes[static_cast<size_t>(i)].flags & HSA_SELECTED) {
      first = i;
      break;
    }
  if (first >= 0) {
    s = first;
    e = first;
    while (e < length && (attributes[static_cast<size_t>(e)].flags & HSA_SELECTED)) ++e;
  }
  if (start) *start = s;
  if (end) *end = e;
  return first >= 0 ? 0 : ERROR_SOFT;
}

int html_style::get_caret_position(int* pos) const {
  if (pos) *pos = length;
  for (int i = 0; i < length; ++i)
    if (attributes[static_cast<size_t>(i)].flags & HSA_CARET) {
      if (pos) *pos = i;
      return 0;
    }
  return ERROR_SOFT;
}

int html_style::selection_range(int* start, int* end) const {
  if (get_select_positions(start, end) < 0) {
    *start = 0;
    *end = length;
  }
  return 0;
}

// ---- Dumps ----

namespace {

const char* const dump_heading =
    "Pos  Ch   FL CO FF FS ST SY VA WE DL DS DC TT US LS LH VA WS BG CL ID  DEL/INS RL CI DT BX";

}  // namespace

int html_style::dump_buffer_area(int start, int end) {
  support::adm_printf("%s\n", dump_heading);
  for (int i = std::max(start, 0); i < end && i < length && text[static_cast<size_t>(i)]; ++i) {
    char row[3 * HS_ATTRIBUTE_BYTES + 1] = "";
    const uint8_t* set = hs::bytes(&attributes[static_cast<size_t>(i)]);
    for (int b = 0; b < HS_ATTRIBUTE_BYTES; ++b) {
      if (set[b])
        std::snprintf(row + 3 * b, 4, " %02X", set[b]);
      else
        std::memcpy(row + 3 * b, " --", 4);
    }
    support::adm_printf("%3d  %c    %s\n", i, text[static_cast<size_t>(i)], row);
  }
  return 0;
}

int html_style::dump_buffer(int label) {
  support::adm_printf("Buffer Dump (%d):\n", label);
  for (int page = 0; page < length; page += 150) {
    int end = std::min(page + 150, length);
    for (int i = page; i < end; ++i)
      if (!text[static_cast<size_t>(i)]) end = i;
    dump_buffer_area(page, end);
  }
  return 0;
}
