// Coded output of the styled text block: the characters written back as HTML
// with, at every change of attributes, the closing and opening tags that
// turn the set in force into the next one. Open elements are tracked on a
// stack of 16 so that an inner attribute can end before an outer one; lines
// are wrapped at blanks and the caret and selection are placed in the code.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/html/html_style.h"
#include "FrameWork/SGML/html/html_style_detail.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/thread_kept_room.h"

namespace {

constexpr int stack_size = 16;
constexpr int written_tag_limit = 0x1000000;

// Bytes 1-25 of two sets are equal.
// Every byte but the flags: asked for each character coded, so compared
// eight bytes at a time.
// One change of style coded within a block: the coder's stack and the sets
// before, the tags written and the stack after. A block changes between
// the same few styles again and again (a bold word among plain ones), and
// the same stack and sets always give the same tags.
struct coded_change_s {
  hs_attribute_s in_force, next;
  int depth_before, depth_after;
  hs_code_entry_s stack_before[16], stack_after[16];
  hs_attribute_s carried_before[16], carried_after[16];
  std::string close_tags, open_tags;
  // No set of the change names an atom: its tags hold for any block coded
  // by the same writer.
  bool atom_free;
};

// Only the open entries are compared: the coder never reads past them.
bool same_code_entries(const hs_code_entry_s* a, const hs_code_entry_s* b, int depth) {
  for (int k = 0; k < depth; ++k)
    if (a[k].element != b[k].element || std::memcmp(&a[k].set, &b[k].set, sizeof a[k].set) != 0) return false;
  return true;
}

// The bytes of a set that index the block's atom table.
constexpr size_t coded_atom_bytes[] = {
    offsetof(hs_attribute_s, color),          offsetof(hs_attribute_s, font_family),
    offsetof(hs_attribute_s, font_size),      offsetof(hs_attribute_s, decoration_color),
    offsetof(hs_attribute_s, letter_spacing), offsetof(hs_attribute_s, line_height),
    offsetof(hs_attribute_s, vertical_align), offsetof(hs_attribute_s, word_spacing),
    offsetof(hs_attribute_s, background_color), offsetof(hs_attribute_s, class_atom),
    offsetof(hs_attribute_s, id_atom),        offsetof(hs_attribute_s, cite_atom),
    offsetof(hs_attribute_s, date_time_atom), offsetof(hs_attribute_s, box_atom)};

bool coded_set_atom_free(const hs_attribute_s& set) {
  for (const size_t offset : coded_atom_bytes)
    if (hs::bytes(&set)[offset]) return false;
  return true;
}

// A change whose sets, open entries and carried sets name no atom.
bool coded_change_atom_free(const coded_change_s& c) {
  if (!coded_set_atom_free(c.in_force) || !coded_set_atom_free(c.next)) return false;
  for (int k = 0; k < c.depth_before; ++k)
    if (!coded_set_atom_free(c.stack_before[k].set) || !coded_set_atom_free(c.carried_before[k])) return false;
  for (int k = 0; k < c.depth_after; ++k)
    if (!coded_set_atom_free(c.stack_after[k].set) || !coded_set_atom_free(c.carried_after[k])) return false;
  return true;
}

// What the tags of a change depend on besides its sets and stack: the
// styled block, its writer and the set around the output. Changes kept
// under one context are reused only under the same.
struct coded_context_s {
  const void* owner = nullptr;
  const void* access = nullptr;
  const void* vocabulary = nullptr;
  uint32_t dtd_flags = 0, element_flags = 0, inline_element = 0;
  int code_mode = 0;
  hs_attribute_s base{};
  bool operator==(const coded_context_s& o) const {
    return owner == o.owner && access == o.access && vocabulary == o.vocabulary && dtd_flags == o.dtd_flags &&
           element_flags == o.element_flags && inline_element == o.inline_element && code_mode == o.code_mode &&
           std::memcmp(&base, &o.base, sizeof base) == 0;
  }
};

bool same_style(const hs_attribute_s& a, const hs_attribute_s& b) {
  static_assert(HS_ATTRIBUTE_BYTES == 26);
  const uint8_t* x = hs::bytes(&a) + 1;
  const uint8_t* y = hs::bytes(&b) + 1;
  // Read word by word straight from the sets (copies of them on the stack
  // were written and read back for every comparison).
  const auto word = [](const uint8_t* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
  };
  return ((word(x) ^ word(y)) | (word(x + 8) ^ word(y + 8)) | (word(x + 16) ^ word(y + 16))) == 0 && x[24] == y[24];
}

uint8_t add_underline(uint8_t line) {
  switch (line) {
    case 0: return 1;
    case 2: return 4;
    case 3: return 5;
    case 7: return 6;
    default: return line;
  }
}

uint8_t add_line_through(uint8_t line) {
  switch (line) {
    case 0: return 2;
    case 1: return 4;
    case 3: return 7;
    case 5: return 6;
    default: return line;
  }
}

struct close_entry {
  uint32_t element;
  hs_attribute_s set;
  bool matched;
};

// The close list of one change: at most one entry for each element the
// coder opens (nine), held without an allocation.
struct close_list {
  close_entry entries[12];
  int count = 0;
  void push_back(const close_entry& entry) {
    if (count < 12) entries[count++] = entry;
  }
  bool empty() const { return count == 0; }
  close_entry* begin() { return entries; }
  close_entry* end() { return entries + count; }
};

// The first character left out of coded text (0 or 0x1A) from `at`, or
// `end`: both looked for in one pass, as a text run holds neither.
const char* next_left_out(const char* at, const char* end) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i mark = _mm_set1_epi8(0x1A);
  for (; end - at >= 16; at += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const int found = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, zero), _mm_cmpeq_epi8(v, mark)));
    if (found != 0) return at + __builtin_ctz(static_cast<unsigned>(found));
  }
#endif
  for (; at < end; ++at)
    if (*at == 0 || *at == 0x1A) return at;
  return end;
}

// Text coded into `out` in runs between the characters left out (0 and
// 0x1A); the number of 0x1A left out.
int append_coded_text(std::string* out, const char* from, int count) {
  int skipped = 0;
  const char* at = from;
  const char* const end = from + (count > 0 ? count : 0);
  while (at < end) {
    const char* stop = next_left_out(at, end);
    if (stop > at) out->append(at, static_cast<size_t>(stop - at));
    if (stop == end) break;
    if (*stop == 0x1A) ++skipped;
    at = stop + 1;
  }
  return skipped;
}

}  // namespace

// ---- The stack ----

int html_style::code_stack_push(uint32_t element, const hs_attribute_s* set) {
  if (code_depth >= stack_size) return ERROR_OVERFLOW;
  code_stack[code_depth] = {element, set ? *set : hs_attribute_s{}};
  code_carried[code_depth] = code_stack[code_depth].set;
  ++code_depth;
  return 0;
}

// What the open elements and the surrounding set put in force.
hs_attribute_s html_style::code_in_force() const {
  hs_attribute_s set = code_base;
  set.flags = 0;
  for (int k = 0; k < code_depth; ++k) {
    const uint32_t element = code_stack[k].element;
    if (element == hs::U) {
      set.decoration_line = add_underline(set.decoration_line);
    } else if (element == hs::STRIKE || element == hs::S) {
      set.decoration_line = add_line_through(set.decoration_line);
    } else {
      for (int b = 1; b < HS_ATTRIBUTE_BYTES; ++b)
        if (hs::bytes(&code_carried[k])[b]) hs::bytes(&set)[b] = hs::bytes(&code_carried[k])[b];
    }
  }
  return set;
}

int html_style::code_stack_dump(const char* label) {
  support::adm_printf("html_style::code_stack_dump() - %s\n", label ? label : "");
  for (int k = 0; k < code_depth; ++k) {
    char name[256] = "";
    if (access && access->get_dtd()) access->get_dtd()->token_to_element(code_stack[k].element, name);
    support::adm_printf("  %2d %08X %s\n", k, code_stack[k].element, name);
  }
  return 0;
}

// ---- Tags ----

// Writes the access's element record, as prepared, as the tag `token`.
int html_style::code_write_tag(std::string* output, uint32_t token) {
  sgml_element& element = access->element;
  element.data.element = token;
  if (tag_buffer.size() < static_cast<size_t>(hs::TAG_BUFFER_SIZE)) tag_buffer.assign(hs::TAG_BUFFER_SIZE, 0);
  const uint32_t saved_flags = element.element_flags;
  element.element_flags |= SGML_ELEMENT_NO_FONT_SHORTHAND;
  int rc = 0;
  for (;;) {
    rc = element.element_to_string(tag_buffer.data(), static_cast<int>(tag_buffer.size()));
    if (rc >= 0 || rc != ERROR_OVERFLOW || tag_buffer.size() >= static_cast<size_t>(written_tag_limit)) break;
    tag_buffer.assign(tag_buffer.size() * 4, 0);
  }
  element.element_flags = saved_flags;
  if (rc < 0) return rc;
  if (output) output->append(tag_buffer.data());
  return 0;
}

int html_style::code_add_style_parameters(const hs_attribute_s* set) {
  if (!set || !access) return ERROR_PARAMETER;
  sgml_element& element = access->element;
  char text[4096];
  int count = 0;
  auto put_text = [&](uint8_t atom, uint32_t property) {
    if (!atom) return 0;
    if (get_atom(atom, text, sizeof text) == ERROR_CONDITION) return ERROR_CONDITION;
    if (!hs::text_has_data(text)) return 0;
    if (element.set_parameter(property, text) >= 0) ++count;
    return 0;
  };
  auto put_value = [&](uint8_t atom, uint32_t property) {
    if (!atom) return 0;
    unsigned long word = 0;
    if (get_atom(atom, &word) < 0) return ERROR_CONDITION;
    if (hs::value_has_data(static_cast<uint32_t>(word)) && element.set_parameter(property, static_cast<uint32_t>(word)) >= 0)
      ++count;
    return 0;
  };
  auto put_keyword = [&](uint8_t byte, uint32_t property) {
    if (byte && element.set_parameter(property, hs::KEYWORD | byte) >= 0) ++count;
  };
  int rc = 0;
  if ((rc = put_text(set->color, hs::P_COLOR)) < 0) return rc;
  if ((rc = put_text(set->font_family, hs::P_FONT_FAMILY)) < 0) return rc;
  if ((rc = put_value(set->font_size, hs::P_FONT_SIZE)) < 0) return rc;
  put_keyword(set->font_stretch, hs::P_FONT_STRETCH);
  put_keyword(set->font_style, hs::P_FONT_STYLE);
  put_keyword(set->font_variant, hs::P_FONT_VARIANT);
  put_keyword(set->font_weight, hs::P_FONT_WEIGHT);
  put_keyword(set->decoration_line, hs::P_DECORATION_LINE);
  put_keyword(set->decoration_style, hs::P_DECORATION_STYLE);
  if ((rc = put_text(set->decoration_color, hs::P_DECORATION_COLOR)) < 0) return rc;
  put_keyword(set->text_transform, hs::P_TEXT_TRANSFORM);
  put_keyword(set->underline_style, hs::P_UNDERLINE_STYLE);
  if ((rc = put_value(set->letter_spacing, hs::P_LETTER_SPACING)) < 0) return rc;
  if ((rc = put_value(set->line_height, hs::P_LINE_HEIGHT)) < 0) return rc;
  if ((rc = put_value(set->vertical_align, hs::P_VERTICAL_ALIGN)) < 0) return rc;
  if ((rc = put_value(set->word_spacing, hs::P_WORD_SPACING)) < 0) return rc;
  if ((rc = put_text(set->background_color, hs::P_BACKGROUND_COLOR)) < 0) return rc;
  if (inline_element == hs::SPAN && set->redline == 1 && element.set_parameter(hs::P_REDLINE, hs::KEYWORD | 1) >= 0)
    ++count;
  return count;
}

// What entry `index` puts in force once opened again: the default inline
// element only the properties it can write (none: it is not opened), DEL
// and INS without their CITE and DATETIME.
hs_attribute_s html_style::reopened_set(int index) const {
  const hs_code_entry_s& entry = code_stack[index];
  hs_attribute_s carried{};
  if (entry.element == inline_element) {
    for (int b = 1; b <= 17; ++b) hs::bytes(&carried)[b] = hs::bytes(&entry.set)[b];
    if (inline_element == hs::SPAN && entry.set.redline == 1) carried.redline = 1;
  } else {
    carried = entry.set;
    carried.cite_atom = carried.date_time_atom = 0;
  }
  return carried;
}

// Opens entry `index` again after the elements above it were closed; 1 when
// the inline element had nothing to write and was left out.
int html_style::code_reopen(int index, std::string* output) {
  hs_code_entry_s& entry = code_stack[index];
  sgml_element& element = access->element;
  element.clear_element(entry.element);
  if (entry.element == inline_element) {
    const int count = code_add_style_parameters(&entry.set);
    if (count < 0) return count;
    if (count == 0) return 1;
  }
  code_carried[index] = reopened_set(index);
  const int rc = code_write_tag(output, entry.element);
  return rc < 0 ? rc : 0;
}

int html_style::code_close_all(std::string* output) {
  for (int k = code_depth - 1; k >= 0; --k) {
    access->element.clear_element(hs::closing(code_stack[k].element));
    if (const int rc = code_write_tag(output, hs::closing(code_stack[k].element)); rc < 0) return rc;
  }
  code_depth = 0;
  return 0;
}

int html_style::code_close_sequence(hs_attribute_s* in_force, const hs_attribute_s* next, std::string* output) {
  if (!in_force || !output) return ERROR_PARAMETER;
  if (!access) {
    internal_error("html_style::code_close_sequence", 1);
    return ERROR_PARAMETER + 1;
  }
  const uint8_t keep_flags = in_force->flags;
  hs_attribute_s p = code_in_force();

  // 1: the closing set.
  hs_attribute_s c{};
  for (int b = 1; b < HS_ATTRIBUTE_BYTES; ++b)
    if (!next || hs::bytes(&p)[b] != hs::bytes(next)[b]) hs::bytes(&c)[b] = hs::bytes(&p)[b];

  // 2: the close list.
  close_list list;
  bool taken[HS_ATTRIBUTE_BYTES] = {};
  const bool span = inline_element == hs::SPAN;
  auto take = [&](uint32_t element, size_t offset) {
    hs_attribute_s set{};
    hs::bytes(&set)[offset] = hs::bytes(&c)[offset];
    list.push_back({element, set, false});
    taken[offset] = true;
  };
  if (code_mode != 2) {
    if (c.vertical_align) {
      unsigned long word = 0;
      if (get_atom(c.vertical_align, &word) < 0) return ERROR_CONDITION;
      if (word == hs::KEYWORD_SUB) take(hs::SUB, offsetof(hs_attribute_s, vertical_align));
      if (word == hs::KEYWORD_SUPER) take(hs::SUP, offsetof(hs_attribute_s, vertical_align));
    }
    if (c.decoration_line && !c.decoration_style && !c.decoration_color && !span) {
      const uint8_t line = c.decoration_line;
      if (line == 1 || line == 4) list.push_back({hs::U, hs_attribute_s{}, false});
      if (line == 2 || line == 4) list.push_back({hs::STRIKE, hs_attribute_s{}, false});
      if (line == 1 || line == 2 || line == 4) taken[offsetof(hs_attribute_s, decoration_line)] = true;
    }
    if (c.font_style == 2) take(hs::I, offsetof(hs_attribute_s, font_style));
    if (c.font_weight == 2) take(hs::B, offsetof(hs_attribute_s, font_weight));
    if (c.deleted) take(hs::DEL, offsetof(hs_attribute_s, deleted));
    if (c.inserted) take(hs::INS, offsetof(hs_attribute_s, inserted));
    if (c.redline == 1 && !span) take(hs::R, offsetof(hs_attribute_s, redline));
  }
  hs_attribute_s rest{};
  bool any = false;
  for (int b = 1; b < HS_ATTRIBUTE_BYTES; ++b) {
    if ((b > 19 && b != 22 && b != 25) || taken[b]) continue;
    hs::bytes(&rest)[b] = hs::bytes(&c)[b];
    any = any || hs::bytes(&c)[b];
  }
  if (any) list.push_back({inline_element, rest, false});
  // 3: close from the top until the list is matched.
  bool stays[stack_size];
  std::fill(stays, stays + stack_size, true);
  int lowest = code_depth;
  for (int k = code_depth - 1; k >= 0 && !list.empty(); --k) {
    if (next) {
      const int saved = code_depth;
      code_depth = k + 1;
      const hs_attribute_s now = code_in_force();
      code_depth = saved;
      if (same_style(now, *next)) break;
    }
    const uint32_t element = code_stack[k].element;
    access->element.clear_element(hs::closing(element));
    if (const int rc = code_write_tag(output, hs::closing(element)); rc < 0) return rc;
    lowest = k;
    close_entry* found = nullptr;
    for (close_entry& e : list)
      if (e.element == element && !e.matched) {
        found = &e;
        break;
      }
    if (!found) continue;
    stays[static_cast<size_t>(k)] = false;
    if (element == inline_element && !same_style(code_stack[k].set, found->set)) {
      for (int b = 1; b < HS_ATTRIBUTE_BYTES; ++b)
        if (hs::bytes(&code_stack[k].set)[b]) hs::bytes(&found->set)[b] = 0;
      found->matched = attribute_is_empty(&found->set) != 0;
    } else {
      found->matched = true;
    }
    if (std::all_of(list.begin(), list.end(), [](const close_entry& e) { return e.matched; })) break;
  }

  // 4: drop what was closed for good and open the rest again, bottom first.
  int depth = lowest;
  for (int k = lowest; k < code_depth; ++k) {
    if (!stays[static_cast<size_t>(k)]) continue;
    code_stack[depth] = code_stack[k];
    code_carried[depth] = code_carried[k];
    ++depth;
  }
  const int closed_to = lowest;
  code_depth = depth;

  // What is still in force must not outlast the change: a decoration line
  // opened together with a style or colour is not named by the close list,
  // and a value the next set drops may sit on an element that would be
  // opened again. Then everything is closed instead, which is always right.
  bool close_everything = false;
  if (next) {
    const int saved_depth = code_depth;
    hs_attribute_s saved[stack_size];
    std::copy(code_carried, code_carried + stack_size, saved);
    for (int k = closed_to; k < code_depth; ++k) code_carried[k] = reopened_set(k);
    const hs_attribute_s after = code_in_force();
    std::copy(saved, saved + stack_size, code_carried);
    code_depth = saved_depth;
    for (int b = 1; b < HS_ATTRIBUTE_BYTES && !close_everything; ++b) {
      const uint8_t have = hs::bytes(&after)[b];
      if (!have || have == hs::bytes(next)[b] || have == hs::bytes(&code_base)[b]) continue;
      close_everything = b == static_cast<int>(offsetof(hs_attribute_s, decoration_line)) || hs::bytes(next)[b] == 0;
    }
  }
  if (close_everything) {
    code_depth = closed_to;
    if (const int rc = code_close_all(output); rc < 0) return rc;
  }
  for (int k = closed_to; k < code_depth;) {
    const int rc = code_reopen(k, output);
    if (rc < 0) return rc;
    if (rc == 1) {
      std::copy(code_stack + k + 1, code_stack + code_depth, code_stack + k);
      std::copy(code_carried + k + 1, code_carried + code_depth, code_carried + k);
      --code_depth;
      continue;
    }
    ++k;
  }
  *in_force = code_in_force();
  in_force->flags = keep_flags;
  return 0;
}

// Adds the attributes a document's SPAN or FONT held besides those the
// coder writes itself (see translate_pack_kept) to the element being
// opened; 1 when any was added.
int html_style::code_put_kept_attributes(int kept_atom) {
  std::vector<unsigned char> bytes;
  if (get_atom_bytes(kept_atom, &bytes) < 0) return ERROR_CONDITION;
  if (bytes.size() < 64) return 0;
  std::vector<uint64_t> aligned((bytes.size() + 7) / 8, 0);
  std::memcpy(aligned.data(), bytes.data(), bytes.size());
  auto* packed = reinterpret_cast<sgml_data_s*>(aligned.data());
  sgml_data::init_pointers(packed);
  sgml_element& element = access->element;
  int added = 0;
  for (int i = 0; i < packed->parameter_count; ++i) {
    const sgml_parameter_s& slot = packed->parameters[i];
    if (slot.token && !(slot.flags & SGML_PARAM_DELETED)) ++added;
  }
  if (!added) return 0;
  // The element was just cleared: the kept slots are copied in with their
  // heap, and the element keeps its own name.
  sgml_data_s* target = &element.data;
  sgml_data::init_pointers(target);
  const uint32_t name = target->element, space = target->name_space;
  const uint16_t flags = target->flags;
  if (element.sgml_data_copy(packed, target, 1) < 0) return ERROR_CONDITION;
  int live = 0;
  for (int i = 0; i < target->parameter_count; ++i)
    if (target->parameters[i].token && !(target->parameters[i].flags & SGML_PARAM_DELETED)) ++live;
  target->parameter_count = static_cast<uint16_t>(live);
  target->element = name;
  target->name_space = space;
  target->flags = flags;
  return 1;
}

// Sets the borders, margins and paddings of `box` on the element being
// opened; true when any was set.
bool html_style::code_put_box_fields(const hs_ex_css_s& box) {
  sgml_element& element = access->element;
  bool written = false;
  for (int side = 0; side < 4; ++side) {
    if (hs::text_has_data(box.border[side].color)) {
      char colour[33];
      std::memcpy(colour, box.border[side].color, 32);
      colour[32] = 0;
      written = element.set_parameter(hs::P_BORDER[side][0], colour) >= 0 || written;
    }
    if (hs::value_has_data(box.border[side].style))
      written = element.set_parameter(hs::P_BORDER[side][1], box.border[side].style) >= 0 || written;
    if (hs::value_has_data(box.border[side].width))
      written = element.set_parameter(hs::P_BORDER[side][2], box.border[side].width) >= 0 || written;
  }
  for (int side = 0; side < 4; ++side)
    if (hs::value_has_data(box.margin[side]))
      written = element.set_parameter(hs::P_MARGIN[side], box.margin[side]) >= 0 || written;
  for (int side = 0; side < 4; ++side)
    if (hs::value_has_data(box.padding[side]))
      written = element.set_parameter(hs::P_PADDING[side], box.padding[side]) >= 0 || written;
  return written;
}

// Sets the inline element's properties for the opening set `open`; what it
// records (bytes 1-17 written as CSS) and what it puts in force.
int html_style::code_inline_properties(const hs_attribute_s* open, bool all_css, hs_attribute_s* recorded,
                                       hs_attribute_s* carried) {
  sgml_element& element = access->element;
  const bool span = inline_element == hs::SPAN;
  char text[4096];
  int count = 0;
  // The document's own attributes go in first: what follows may replace them.
  bool kept_written = false;
  if (open->box_atom) {
    hs_ex_css_s box{};
    if (get_atom(open->box_atom, &box) < 0) return ERROR_CONDITION;
    if (box.kept_atom) {
      const int rc = code_put_kept_attributes(box.kept_atom);
      if (rc < 0) return rc;
      kept_written = rc > 0;
    }
  }
  auto mark = [&](size_t offset) {
    hs::bytes(recorded)[offset] = hs::bytes(open)[offset];
    hs::bytes(carried)[offset] = hs::bytes(open)[offset];
    ++count;
  };
  auto put_text = [&](size_t offset, uint32_t property) {
    const uint8_t atom = hs::bytes(open)[offset];
    if (!atom) return 0;
    if (get_atom(atom, text, sizeof text) == ERROR_CONDITION) return ERROR_CONDITION;
    if (hs::text_has_data(text) && element.set_parameter(property, text) >= 0) mark(offset);
    return 0;
  };
  auto put_value = [&](size_t offset, uint32_t property) {
    const uint8_t atom = hs::bytes(open)[offset];
    if (!atom) return 0;
    unsigned long word = 0;
    if (get_atom(atom, &word) < 0) return ERROR_CONDITION;
    if (hs::value_has_data(static_cast<uint32_t>(word)) &&
        element.set_parameter(property, static_cast<uint32_t>(word)) >= 0)
      mark(offset);
    return 0;
  };
  auto put_keyword = [&](size_t offset, uint32_t property) {
    const uint8_t byte = hs::bytes(open)[offset];
    if (byte && element.set_parameter(property, hs::KEYWORD | byte) >= 0) mark(offset);
  };
  int rc = 0;
  if ((rc = put_text(offsetof(hs_attribute_s, font_family), hs::P_FONT_FAMILY)) < 0) return rc;
  if ((rc = put_value(offsetof(hs_attribute_s, font_size), hs::P_FONT_SIZE)) < 0) return rc;
  put_keyword(offsetof(hs_attribute_s, font_stretch), hs::P_FONT_STRETCH);
  if (all_css || open->font_style != 2) put_keyword(offsetof(hs_attribute_s, font_style), hs::P_FONT_STYLE);
  put_keyword(offsetof(hs_attribute_s, font_variant), hs::P_FONT_VARIANT);
  if (all_css || open->font_weight != 2) put_keyword(offsetof(hs_attribute_s, font_weight), hs::P_FONT_WEIGHT);
  const uint8_t line = open->decoration_line;
  if (line && (open->decoration_style || open->decoration_color || line == 3 || line == 5 || line == 6 ||
               line == 7 || line == 246 || span || all_css))
    put_keyword(offsetof(hs_attribute_s, decoration_line), hs::P_DECORATION_LINE);
  put_keyword(offsetof(hs_attribute_s, decoration_style), hs::P_DECORATION_STYLE);
  if ((rc = put_text(offsetof(hs_attribute_s, decoration_color), hs::P_DECORATION_COLOR)) < 0) return rc;
  put_keyword(offsetof(hs_attribute_s, text_transform), hs::P_TEXT_TRANSFORM);
  put_keyword(offsetof(hs_attribute_s, underline_style), hs::P_UNDERLINE_STYLE);
  if ((rc = put_text(offsetof(hs_attribute_s, color), hs::P_COLOR)) < 0) return rc;
  if ((rc = put_value(offsetof(hs_attribute_s, letter_spacing), hs::P_LETTER_SPACING)) < 0) return rc;
  if ((rc = put_value(offsetof(hs_attribute_s, line_height), hs::P_LINE_HEIGHT)) < 0) return rc;
  if (open->vertical_align) {
    unsigned long word = 0;
    if (get_atom(open->vertical_align, &word) < 0) return ERROR_CONDITION;
    if (all_css || (word != hs::KEYWORD_SUB && word != hs::KEYWORD_SUPER))
      if ((rc = put_value(offsetof(hs_attribute_s, vertical_align), hs::P_VERTICAL_ALIGN)) < 0) return rc;
  }
  if ((rc = put_value(offsetof(hs_attribute_s, word_spacing), hs::P_WORD_SPACING)) < 0) return rc;
  if ((rc = put_text(offsetof(hs_attribute_s, background_color), hs::P_BACKGROUND_COLOR)) < 0) return rc;

  // CLASS, ID, the box and a SPAN's redline are carried but not recorded.
  for (const auto& [offset, attribute] : {std::pair{offsetof(hs_attribute_s, class_atom), hs::A_CLASS},
                                          std::pair{offsetof(hs_attribute_s, id_atom), hs::A_ID}}) {
    const uint8_t atom = hs::bytes(open)[offset];
    if (!atom) continue;
    if (get_atom(atom, text, sizeof text) == ERROR_CONDITION) return ERROR_CONDITION;
    if (*text && element.set_parameter(attribute, text) >= 0) {
      hs::bytes(carried)[offset] = atom;
      ++count;
    }
  }
  if (open->box_atom) {
    hs_ex_css_s box{};
    if (get_atom(open->box_atom, &box) < 0) return ERROR_CONDITION;
    const bool written = code_put_box_fields(box) || kept_written;
    if (written) {
      carried->box_atom = open->box_atom;
      ++count;
    }
  }
  if (open->redline == 1 && span && element.set_parameter(hs::P_REDLINE, hs::KEYWORD | 1) >= 0) {
    carried->redline = 1;
    ++count;
  }
  return count;
}

int html_style::code_open_sequence(hs_attribute_s* in_force, const hs_attribute_s* next, std::string* output) {
  if (!in_force || !next || !output) return ERROR_PARAMETER;
  if (!access) {
    internal_error("html_style::code_open_sequence", 1);
    return ERROR_PARAMETER + 1;
  }
  const bool span = inline_element == hs::SPAN;
  auto opening_set = [&]() {
    const hs_attribute_s p = code_in_force();
    hs_attribute_s o{};
    for (int b = 1; b < HS_ATTRIBUTE_BYTES; ++b)
      if (hs::bytes(&p)[b] != hs::bytes(next)[b]) hs::bytes(&o)[b] = hs::bytes(next)[b];
    return o;
  };
  hs_attribute_s o = opening_set();
  if (attribute_is_empty(&o)) return 0;

  // The elements an opening takes: R, INS, DEL, the inline element, B, I,
  // U and STRIKE, SUB or SUP. The stack holds 16: past that everything but
  // the revision elements goes through the inline element as CSS, and with
  // no room even for that everything is closed first, so that no element is
  // written that cannot be closed.
  auto needed = [&](bool all_css) {
    int count = (o.redline == 1 && !span) + (o.inserted != 0) + (o.deleted != 0) + 1;
    if (!all_css) {
      count += (o.font_weight == 2) + (o.font_style == 2) + (o.decoration_line == 4 ? 2 : 1);
      count += o.vertical_align ? 1 : 0;
    }
    return count;
  };
  bool all_css = code_mode == 2;
  if (code_depth + needed(all_css) > stack_size) all_css = true;
  if (code_depth + needed(all_css) > stack_size) {
    if (const int rc = code_close_all(output); rc < 0) return rc;
    o = opening_set();
  }
  sgml_element& element = access->element;
  auto push = [&](uint32_t token, const hs_attribute_s& recorded, const hs_attribute_s& carried) {
    if (code_depth >= stack_size) return;
    code_stack[code_depth] = {token, recorded};
    code_carried[code_depth] = carried;
    ++code_depth;
  };
  auto simple = [&](uint32_t token, size_t offset, uint8_t value) {
    element.clear_element(token);
    if (const int rc = code_write_tag(output, token); rc < 0) return rc;
    hs_attribute_s set{};
    hs::bytes(&set)[offset] = value;
    push(token, set, set);
    return 0;
  };
  char text[4096];
  int rc = 0;

  // 1-3: revision elements.
  if (o.redline == 1 && !span && (rc = simple(hs::R, offsetof(hs_attribute_s, redline), 1)) < 0) return rc;
  for (const uint32_t token : {hs::INS, hs::DEL}) {
    const bool ins = token == hs::INS;
    if (!(ins ? o.inserted : o.deleted)) continue;
    element.clear_element(token);
    hs_attribute_s set{};
    (ins ? set.inserted : set.deleted) = 1;
    hs_attribute_s carried = set;
    if (next->date_time_atom && get_atom(next->date_time_atom, text, sizeof text) >= 0 && *text) {
      element.set_parameter(hs::A_DATETIME, text);
      carried.date_time_atom = next->date_time_atom;
    }
    if (next->cite_atom && get_atom(next->cite_atom, text, sizeof text) >= 0 && *text) {
      element.set_parameter(hs::A_CITE, text);
      carried.cite_atom = next->cite_atom;
    }
    if ((rc = code_write_tag(output, token)) < 0) return rc;
    push(token, set, carried);
  }

  // 4: the default inline element.
  element.clear_element(inline_element);
  hs_attribute_s recorded{}, carried{};
  const int count = code_inline_properties(&o, all_css, &recorded, &carried);
  if (count < 0) return count;
  if (count > 0) {
    if ((rc = code_write_tag(output, inline_element)) < 0) return rc;
    push(inline_element, recorded, carried);
  }

  // 5-8: the elements of their own.
  if (o.font_weight == 2 && !carried.font_weight && (rc = simple(hs::B, offsetof(hs_attribute_s, font_weight), 2)) < 0)
    return rc;
  if (o.font_style == 2 && !carried.font_style && (rc = simple(hs::I, offsetof(hs_attribute_s, font_style), 2)) < 0)
    return rc;
  if (!carried.decoration_line) {
    const uint8_t line = o.decoration_line;
    if ((line == 1 || line == 4) && (rc = simple(hs::U, offsetof(hs_attribute_s, decoration_line), 1)) < 0) return rc;
    if ((line == 2 || line == 4) && (rc = simple(hs::STRIKE, offsetof(hs_attribute_s, decoration_line), 2)) < 0)
      return rc;
  }
  if (o.vertical_align && !carried.vertical_align) {
    unsigned long word = 0;
    if (get_atom(o.vertical_align, &word) < 0) return ERROR_CONDITION;
    const uint32_t token = word == hs::KEYWORD_SUB ? hs::SUB : word == hs::KEYWORD_SUPER ? hs::SUP : 0;
    if (token) {
      element.clear_element(token);
      if ((rc = code_write_tag(output, token)) < 0) return rc;
      hs_attribute_s set{};
      set.vertical_align = o.vertical_align;
      push(token, set, set);
    }
  }
  return 0;
}

int html_style::code_open_sequence(const css_inline_s* record, std::string*) {
  if (!record) return ERROR_PARAMETER;
  if (!access) {
    internal_error("html_style::code_open_sequence", 1);
    return ERROR_PARAMETER + 1;
  }
  sgml_element& element = access->element;
  element.clear_element(inline_element ? inline_element : hs::FONT);
  auto text = [&](const char* value, uint32_t property) {
    if (hs::text_has_data(value)) element.set_parameter(property, value);
  };
  auto value = [&](uint32_t word, uint32_t property) {
    if (hs::value_has_data(word)) element.set_parameter(property, word);
  };
  text(record->font_family, hs::P_FONT_FAMILY);
  value(record->font_size, hs::P_FONT_SIZE);
  text(record->color, hs::P_COLOR);
  value(record->font_variant, hs::P_FONT_VARIANT);
  if (record->decoration_line != (hs::KEYWORD | 1)) value(record->decoration_line, hs::P_DECORATION_LINE);
  value(record->text_transform, hs::P_TEXT_TRANSFORM);
  value(record->underline_style, hs::P_UNDERLINE_STYLE);
  value(record->letter_spacing, hs::P_LETTER_SPACING);
  value(record->word_spacing, hs::P_WORD_SPACING);
  value(record->line_height, hs::P_LINE_HEIGHT);
  text(record->background_color, hs::P_BACKGROUND_COLOR);
  value(record->font_weight, hs::P_FONT_WEIGHT);
  value(record->font_stretch, hs::P_FONT_STRETCH);
  value(record->font_style, hs::P_FONT_STYLE);
  value(record->vertical_align, hs::P_VERTICAL_ALIGN);
  return 0;
}

// ---- Writing ----

int html_style::code_append_string(xStringPool* pool, const char* from, int count) {
  if (!pool || !from) return ERROR_PARAMETER;
  std::string kept;
  const int skipped = append_coded_text(&kept, from, count);
  if (!kept.empty())
    if (const int rc = pool->append_string(kept.data(), static_cast<int>(kept.size())); rc < 0) return rc;
  return skipped;
}

// Where the run from `from` of characters sharing its set (flags too) ends
// before `to`: at the first other set, or, for text, at the first blank
// from where the column (`column` at `from`) reaches `width`, where the
// line is to break.
int html_style::code_run_end(int from, int to, int column, int width) const {
  const hs_attribute_s* sets = attributes.data();
  int limit = to;
  if (!(sets[from].flags & HSA_MARKUP)) {
    const int blank_from = from + std::max(0, width - column);
    if (blank_from < limit)
      if (const void* blank = std::memchr(text.data() + blank_from, ' ', static_cast<size_t>(limit - blank_from)))
        limit = static_cast<int>(static_cast<const char*>(blank) - text.data());
  }
  if (from >= limit) return from;
  if (set_runs_known) return set_run_end(from, limit);
  // A stretch of sets equal to the one before each is equal to the first:
  // whole stretches are compared at once, the rest one set at a time.
  constexpr int stretch = 32;
  int k = from + 1;
  while (k + stretch <= limit && std::memcmp(sets + k - 1, sets + k, stretch * sizeof(hs_attribute_s)) == 0)
    k += stretch;
  while (k < limit && std::memcmp(sets + k, sets + from, sizeof(hs_attribute_s)) == 0) ++k;
  return k;
}

int html_style::get_coded_block(xStringPool* pool, const hs_attribute_s* initial, hs_coding_s* coding,
                                int empty_block, int start, int end) {
  if (!pool) return ERROR_PARAMETER;
  if (!access) {
    internal_error("html_style::get_coded_block", 1);
    return ERROR_PARAMETER + 1;
  }
  // The code is gathered in a text of its own and goes to the pool at once:
  // a block's few dozen pieces each taken by the pool (its lock, its room)
  // cost more than writing them. The room is kept per thread from block to
  // block; a block coded inside another's coding has its own.
  struct coded_output_tag {};
  thread_kept_room<std::string, coded_output_tag> kept_output{size_t{4} << 20};
  std::string& output = kept_output.room();
  output.clear();
  try {
    return code_block_into(pool, &output, initial, coding, empty_block, start, end);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
}

int html_style::code_block_into(xStringPool* pool, std::string* output, const hs_attribute_s* initial,
                                hs_coding_s* coding, int empty_block, int start, int end) {
  const int size_before = pool->get_pool_size();
  std::string& out = *output;
  // What is gathered so far, into the pool.
  const auto put_out = [&]() {
    if (out.empty()) return 0;
    const int rc = pool->append_string(out.data(), static_cast<int>(out.size()));
    out.clear();
    return rc < 0 ? rc : 0;
  };

  // 1: settle the record and the state.
  normalize_underline_style();
  code_depth = 0;
  code_base = initial ? *initial : hs_attribute_s{};
  code_base.flags = 0;
  hs_attribute_s in_force = code_base;
  hs_coding_s local{};
  hs_coding_s& record = coding ? *coding : local;
  record.caret_column = record.caret_line = -1;
  record.select_start_column = record.select_start_line = -1;
  record.select_end_column = record.select_end_line = -1;
  if (record.code_width <= 0) {
    const int preferred = sgml_code::get_preferred_code_width();
    record.code_width = preferred > 0 ? preferred : 132;
  }
  const int width = record.code_width;
  if (record.indent < 0) record.indent = 0;
  if (record.indent * 3 > width) record.indent = width / 3;
  const int indent = record.indent;
  int column = record.column, line = record.line;
  if (start < 0) start = 0;
  if (end < 0 || end > length) end = length;
  if (start > end) start = end;

  bool text_written = false;
  bool selected = false;
  int pos = start;
  std::string tags;
  // The changes of style coded so far in this block, looked up before
  // coding one again: kept per thread so that their room is reused from
  // block to block (a block coded inside another's coding keeps none).
  // Changes that name no atom stay from block to block while the context
  // is the same (an object destroyed and another made at its address
  // codes through the same writer for the same context).
  thread_local std::vector<coded_change_s> kept_changes;
  thread_local coded_context_s kept_context;
  // How many of kept_changes hold changes (the rest is room).
  thread_local size_t kept_valid = 0;
  thread_local bool changes_in_use = false;
  const bool memo_owner = !changes_in_use;
  size_t changes_known = 0;
  constexpr size_t changes_carried = 8, changes_limit = 16;
  if (memo_owner) {
    coded_context_s now;
    now.owner = this;
    now.access = access;
    now.vocabulary = access->element.sgml_dtd;
    now.dtd_flags = access->element.sgml_dtd ? access->element.sgml_dtd->dtd_flags : 0;
    now.element_flags = access->element.element_flags;
    now.inline_element = inline_element;
    now.code_mode = code_mode;
    now.base = code_base;
    if (now == kept_context) {
      for (size_t n = 0; n < kept_valid && changes_known < changes_carried; ++n) {
        if (!kept_changes[n].atom_free) continue;
        if (n != changes_known) std::swap(kept_changes[changes_known], kept_changes[n]);
        ++changes_known;
      }
    }
    kept_context = now;
    kept_valid = changes_known;
  }
  // Entries from changes_known on are room to reuse, not changes.
  if (memo_owner) kept_changes.resize(std::min(kept_changes.size(), changes_limit));
  struct memo_release_s {
    bool owner;
    ~memo_release_s() {
      if (owner) changes_in_use = false;
    }
  } memo_release{memo_owner};
  changes_in_use = true;
  auto flush = [&](int to) {
    if (to <= pos) return 0;
    const int skipped = append_coded_text(&out, text.data() + pos, to - pos);
    column -= skipped;
    if (to - pos > skipped) text_written = true;
    pos = to;
    return 0;
  };
  auto line_break = [&]() {
    out.push_back('\n');
    ++line;
    column = indent;
    out.append(static_cast<size_t>(indent), ' ');
    return 0;
  };

  // 2: walk the characters.
  // The document's own tags of the block, in room kept from block to block
  // (a nested coding has its own).
  thread_local std::vector<hs_markup_item_s> kept_markup_items;
  std::vector<hs_markup_item_s> own_markup_items;
  std::vector<hs_markup_item_s>& markup_items = memo_owner ? kept_markup_items : own_markup_items;
  code_pair_markup(start, end, &markup_items);
  size_t next_markup = 0;
  std::vector<hs_code_entry_s> closed_for_markup;
  int i = start;
  while (i < end) {
    const hs_attribute_s* sets = attributes.data();
    // The document's own tags: a coded element open around only one end
    // of such an element is closed before the tag and opened after it.
    while (next_markup < markup_items.size() && markup_items[next_markup].start < i) ++next_markup;
    if (next_markup < markup_items.size() && markup_items[next_markup].start == i && same_style(sets[i], in_force)) {
      hs_markup_item_s& item = markup_items[next_markup++];
      bool uniform = item.partner >= 0;
      for (int k = item.start; k < item.end && uniform; ++k)
        uniform = same_style(sets[k], in_force) && !(sets[k].flags & HSA_NEW_LINE);
      int depth = code_depth;
      if (uniform && item.opening) {
        if (code_depth > 0 &&
            !code_span_keeps(item.end, markup_items[static_cast<size_t>(item.partner)].end, in_force))
          depth = 0;
        item.depth = depth;
      } else if (uniform && markup_items[static_cast<size_t>(item.partner)].depth >= 0) {
        depth = std::min(depth, markup_items[static_cast<size_t>(item.partner)].depth);
      }
      if (uniform && depth < code_depth) {
        if (int rc = flush(i); rc < 0) return rc;
        tags.clear();
        if (int rc = code_close_down_to(depth, &tags, &closed_for_markup); rc < 0) return rc;
        out.append(tags);
        column += static_cast<int>(tags.size());
        for (int k = item.start; k < item.end; ++k, ++column) {
          if ((sets[k].flags & HSA_CARET) && record.caret_column < 0) {
            record.caret_column = column;
            record.caret_line = line;
          }
          if (((sets[k].flags & HSA_SELECTED) != 0) != selected) {
            selected = !selected;
            if (selected && record.select_start_column < 0) {
              record.select_start_column = column;
              record.select_start_line = line;
            } else if (!selected && record.select_start_column >= 0 && record.select_end_column < 0) {
              record.select_end_column = column;
              record.select_end_line = line;
            }
          }
        }
        i = item.end;
        if (int rc = flush(i); rc < 0) return rc;
        // What changes right after the tag is opened by the change itself.
        if (i < end && !same_style(sets[i], in_force)) {
          const uint8_t keep_flags = in_force.flags;
          in_force = code_in_force();
          in_force.flags = keep_flags;
          continue;
        }
        tags.clear();
        if (int rc = code_reopen_closed(closed_for_markup, &in_force, &tags); rc < 0) return rc;
        out.append(tags);
        column += static_cast<int>(tags.size());
        continue;
      }
    }
    const int run_end = next_markup < markup_items.size() ? std::min(end, std::max(i + 1, markup_items[next_markup].start)) : end;
    // A run in the style in force, of one set throughout without a caret,
    // a new line or a change of selection, goes through at once up to a
    // blank where the line is to break.
    if (const uint8_t run_flags = sets[i].flags;
        !(run_flags & (HSA_CARET | HSA_NEW_LINE)) && ((run_flags & HSA_SELECTED) != 0) == selected &&
        same_style(sets[i], in_force)) {
      const int k = code_run_end(i, run_end, column, width);
      column += k - i;
      if (k > i) {
        i = k;
        continue;
      }
    }
    const hs_attribute_s& set = attributes[static_cast<size_t>(i)];
    const char ch = text[static_cast<size_t>(i)];
    if ((set.flags & HSA_CARET) && record.caret_column < 0) {
      record.caret_column = column;
      record.caret_line = line;
    }
    if (((set.flags & HSA_SELECTED) != 0) != selected) {
      selected = !selected;
      if (selected && record.select_start_column < 0) {
        record.select_start_column = column;
        record.select_start_line = line;
      } else if (!selected && record.select_start_column >= 0 && record.select_end_column < 0) {
        record.select_end_column = column;
        record.select_end_line = line;
      }
    }
    const bool markup = set.flags & HSA_MARKUP;
    if (!markup && ((same_style(set, in_force) && ch == ' ' && column >= width) || (set.flags & HSA_NEW_LINE))) {
      if (int rc = flush(i); rc < 0) return rc;
      if (int rc = line_break(); rc < 0) return rc;
      // The break stands for a blank; a visible character marked for a new
      // line is kept.
      if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n') {
        ++i;
        pos = i;
        continue;
      }
    }
    if (same_style(set, in_force)) {
      ++i;
      ++column;
      continue;
    }
    if (int rc = flush(i); rc < 0) return rc;
    static_assert(sizeof code_stack / sizeof code_stack[0] == 16 && sizeof code_carried / sizeof code_carried[0] == 16);
    coded_change_s* known = nullptr;
    for (size_t n = 0; n < changes_known; ++n)
      if (coded_change_s& c = kept_changes[n];
          c.depth_before == code_depth && std::memcmp(&c.in_force, &in_force, sizeof in_force) == 0 &&
          std::memcmp(&c.next, &set, sizeof set) == 0 && same_code_entries(c.stack_before, code_stack, code_depth) &&
          std::memcmp(c.carried_before, code_carried, sizeof(hs_attribute_s) * static_cast<size_t>(code_depth)) == 0) {
        known = &c;
        break;
      }
    if (known != nullptr) {
      out.append(known->close_tags);
      column += static_cast<int>(known->close_tags.size());
      tags = known->open_tags;
      code_depth = known->depth_after;
      std::copy(known->stack_after, known->stack_after + code_depth, code_stack);
      std::copy(known->carried_after, known->carried_after + code_depth, code_carried);
    } else {
      coded_change_s scratch;
      const bool keep = memo_owner && changes_known < changes_limit;
      if (keep && kept_changes.size() <= changes_known) kept_changes.emplace_back();
      coded_change_s& change = keep ? kept_changes[changes_known] : scratch;
      change.in_force = in_force;
      change.next = set;
      change.depth_before = code_depth;
      std::copy(code_stack, code_stack + 16, change.stack_before);
      std::copy(code_carried, code_carried + 16, change.carried_before);
      tags.clear();
      if (int rc = code_close_sequence(&in_force, &set, &tags); rc < 0) return rc;
      out.append(tags);
      column += static_cast<int>(tags.size());
      change.close_tags = tags;
      tags.clear();
      if (int rc = code_open_sequence(&in_force, &set, &tags); rc < 0) return rc;
      change.open_tags = tags;
      change.depth_after = code_depth;
      std::copy(code_stack, code_stack + 16, change.stack_after);
      std::copy(code_carried, code_carried + 16, change.carried_after);
      change.atom_free = coded_change_atom_free(change);
      if (keep) kept_valid = ++changes_known;
    }
    in_force = set;
    if (tags.empty()) continue;
    if (ch == ' ' && !markup) {
      if (column >= width) {
        if (int rc = line_break(); rc < 0) return rc;
      } else {
        // Counted: read again, the blank stands before the tags as text.
        out.push_back(' ');
        ++column;
      }
      ++i;
      pos = i;
    }
    out.append(tags);
    column += static_cast<int>(tags.size());
  }

  // 3-5: the rest of the text, an empty block's blank, and the final close.
  if (int rc = flush(end); rc < 0) return rc;
  if (empty_block && !text_written) {
    // The blanks trimmed may be the pool's from before this block.
    if (int rc = put_out(); rc < 0) return rc;
    int size = pool->get_pool_size();
    if (size > 0) {
      const char* data = pool->get_string_pointer(0);
      while (size > 0 && (data[size - 1] == ' ' || data[size - 1] == '\t' || data[size - 1] == '\r' ||
                          data[size - 1] == '\n'))
        --size;
      pool->set_last_position_and_truncate(size);
    }
    out.append("&nbsp;", 6);
    column += 6;
  }
  tags.clear();
  if (int rc = code_close_all(&tags); rc < 0) return rc;
  out.append(tags);
  column += static_cast<int>(tags.size());
  if (int rc = put_out(); rc < 0) return rc;

  // 6: a selection running to the end ends there.
  if (record.select_start_column >= 0 && record.select_end_column < 0) {
    record.select_end_column = column;
    record.select_end_line = line;
  }
  record.column = column;
  record.line = line;
  return pool->get_pool_size() - size_before;
}

int html_style::get_coded_non_stacked_block(xStringPool* pool) {
  if (!pool) return ERROR_PARAMETER;
  if (!access) {
    internal_error("html_style::get_coded_non_stacked_block", 1);
    return ERROR_PARAMETER + 1;
  }
  if (length == 0) return 0;
  hs_attribute_s in_force{};
  bool open = false;
  int pos = 0;
  std::string tag;
  auto close = [&]() {
    if (!open) return 0;
    access->element.clear_element(hs::closing(hs::SPAN));
    tag.clear();
    if (const int rc = code_write_tag(&tag, hs::closing(hs::SPAN)); rc < 0) return rc;
    open = false;
    return pool->append_string(tag.c_str(), static_cast<int>(tag.size()));
  };
  for (int i = 0; i <= length; ++i) {
    const bool at_end = i == length;
    if (!at_end && hs::same(attributes[static_cast<size_t>(i)], in_force)) continue;
    if (i > pos) {
      if (const int rc = pool->append_string(text.data() + pos, i - pos); rc < 0) return rc;
    }
    pos = i;
    if (const int rc = close(); rc < 0) return rc;
    if (at_end) break;
    in_force = attributes[static_cast<size_t>(i)];
    if (attribute_is_empty(&in_force)) continue;
    access->element.clear_element(hs::SPAN);
    // The document's own attributes first, as on the stacked path: the
    // look written after them replaces any of the same name.
    hs_ex_css_s box{};
    if (in_force.box_atom) {
      if (get_atom(in_force.box_atom, &box) < 0) return ERROR_CONDITION;
      if (box.kept_atom) {
        if (const int rc = code_put_kept_attributes(box.kept_atom); rc < 0) return rc;
      }
    }
    const uint32_t saved = inline_element;
    inline_element = hs::SPAN;
    const int count = code_add_style_parameters(&in_force);
    inline_element = saved;
    if (count < 0) return count;
    if (in_force.box_atom) code_put_box_fields(box);
    tag.clear();
    if (const int rc = code_write_tag(&tag, hs::SPAN); rc < 0) return rc;
    if (const int rc = pool->append_string(tag.c_str(), static_cast<int>(tag.size())); rc < 0) return rc;
    open = true;
  }
  return 0;
}

int html_style::normalize_block(xStringPool* pool) {
  if (!pool) return ERROR_PARAMETER;
  if (!access) {
    internal_error("html_style::normalize_block", 1);
    return ERROR_PARAMETER + 1;
  }
  const int size = pool->get_pool_size();
  const std::string fragment(size > 0 ? pool->get_string_pointer(0) : "", static_cast<size_t>(std::max(size, 0)));
  if (const int rc = access->set_string(fragment.c_str()); rc < 0) return rc;
  if (const int rc = reset(); rc < 0) return rc;
  while (access->parse.next_item() == 0) {
    if (const int rc = add_parsed_element(); rc < 0) return rc;
  }
  pool->reset();
  const int rc = get_coded_block(pool, nullptr, nullptr, 0, -1, -1);
  return rc < 0 ? rc : 0;
}
