// Style translation of the styled text block: what an opening style
// element (tag, attributes, CSS) means as an attribute set, the edit
// windows' text-attribute word as a set, and styles moved between element
// records and inline style records or sets.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/html/html_style.h"
#include "FrameWork/SGML/html/html_style_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/color_palette.h"

namespace {

constexpr int text_size = 0x10000;

// Scratch texts of the longest value, one for each use and thread, made
// once and never cleared (every reading ends what it writes with a 0): a
// 64 KB buffer made for every style element cost more than the reading.
enum translate_scratch_e { SCRATCH_FONT_SIZE, SCRATCH_TRANSLATE, SCRATCH_TO_ELEMENT, SCRATCH_KEPT, SCRATCH_COUNT };
char* translate_scratch(translate_scratch_e use) {
  thread_local std::unique_ptr<char[]> kept[SCRATCH_COUNT];
  if (!kept[use]) kept[use].reset(new char[text_size]);
  return kept[use].get();
}

// Where in the source a kept slot stood plays no part in writing it (but
// for a slot on a line of its own): left out, the same attributes give the
// same packed bytes and share an atom.
void kept_clear_positions(sgml_data_s* packed) {
  sgml_data::init_pointers(packed);
  for (int i = 0; i < packed->parameter_count; ++i) {
    sgml_parameter_s& slot = packed->parameters[i];
    if (slot.flags & SGML_PARAM_NEW_LINE) continue;
    slot.column = 0;
    slot.line_offset = 0;
  }
}

// Keyword bytes 4-9, 11 and 12 and their properties, in record order.
struct keyword_field {
  uint32_t property;
  size_t offset;
};
const keyword_field keyword_fields[] = {
    {hs::P_FONT_STRETCH, offsetof(hs_attribute_s, font_stretch)},
    {hs::P_FONT_STYLE, offsetof(hs_attribute_s, font_style)},
    {hs::P_FONT_VARIANT, offsetof(hs_attribute_s, font_variant)},
    {hs::P_FONT_WEIGHT, offsetof(hs_attribute_s, font_weight)},
    {hs::P_DECORATION_LINE, offsetof(hs_attribute_s, decoration_line)},
    {hs::P_DECORATION_STYLE, offsetof(hs_attribute_s, decoration_style)},
    {hs::P_TEXT_TRANSFORM, offsetof(hs_attribute_s, text_transform)},
    {hs::P_UNDERLINE_STYLE, offsetof(hs_attribute_s, underline_style)},
};

// Decoration line combined with line-through (S, STRIKE) or underline (U).
uint8_t with_line_through(uint8_t line) {
  switch (line) {
    case 0: case KEYWORD_NONE: return 2;
    case 1: return 4;
    case 3: return 7;
    case 5: return 6;
    default: return line;
  }
}

uint8_t with_underline(uint8_t line) {
  switch (line) {
    case 0: case KEYWORD_NONE: return 1;
    case 2: return 4;
    case 3: return 5;
    case 7: return 6;
    default: return line;
  }
}

// A font-size value checked by the CSS validators of the element's DTD.
uint32_t css_font_size(dtd* vocabulary, const char* text) {
  sgml_element scratch(vocabulary);
  scratch.clear_element(hs::SPAN);
  const std::string declaration = std::string("font-size:") + text;
  if (scratch.css_string_to_declaration(declaration.c_str(), nullptr, nullptr, 1) < 0) return 0;
  uint32_t word = 0;
  if (scratch.get_parameter(hs::P_FONT_SIZE, &word) < 0) return 0;
  return word;
}

// FONT SIZE: 1-7 the keyword of that number, +n larger, -n smaller.
uint32_t font_size_value(sgml_element& element) {
  // Read into a buffer that is not cleared first: every block of text asks
  // for its styles, and zeroing 64 KB each time cost more than the reading.
  char* read = translate_scratch(SCRATCH_FONT_SIZE);
  read[0] = 0;
  if (element.get_parameter(hs::A_SIZE, read, text_size) < 0) return 0;
  read[text_size - 1] = 0;
  std::string text(read);
  size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return 0;
  text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  const bool sign = text[0] == '+' || text[0] == '-';
  bool digits = text.size() > (sign ? 1u : 0u) && text.size() < 9;
  for (size_t i = sign ? 1 : 0; digits && i < text.size(); ++i) digits = text[i] >= '0' && text[i] <= '9';
  if (digits) {
    const long number = std::strtol(text.c_str(), nullptr, 10);
    if (!sign && number >= 1 && number <= 7) return hs::KEYWORD | static_cast<uint32_t>(number);
    if (sign && number > 0 && number < 8) return hs::KEYWORD | 8;
    if (sign && number < 0) return hs::KEYWORD | 9;
  }
  uint32_t word = 0;
  element.get_parameter(hs::A_SIZE, &word);
  if (!hs::is_heap_word(word) && hs::value_has_data(word)) return word;
  const uint32_t checked = css_font_size(element.sgml_dtd, text.c_str());
  return hs::is_heap_word(checked) ? 0 : checked;
}

}  // namespace

int html_style::style_translate(hs_attribute_s* set) {
  if (!set) return ERROR_PARAMETER;
  if (!access) {
    internal_error("html_style::style_translate", 1);
    return ERROR_PARAMETER + 1;
  }
  sgml_element& element = access->element;
  sgml_data_s* record = &element.data;
  char* text = translate_scratch(SCRATCH_TRANSLATE);  // not cleared, as above
  text[0] = 0;
  // An atom the table has no room for loses what the element said: the
  // reader is told (HS_ATOMS_REFUSED) rather than the set left short.
  bool refused = false;
  auto set_atom = [&](auto value, uint8_t* atom) {
    if (this->set_atom(value, atom) < 0) refused = true;
  };
  auto attribute_atom = [&](uint32_t attribute, uint8_t* atom) {
    if (element.get_parameter(attribute, text, text_size) >= 0 && *text) set_atom(static_cast<const char*>(text), atom);
  };

  // 1: the element itself.
  switch (hs::opening(record->element)) {
    case hs::B: case hs::STRONG: set->font_weight = 2; break;
    case hs::BIG: set_atom(static_cast<unsigned long>(hs::KEYWORD | 8), &set->font_size); break;
    case hs::SMALL: set_atom(static_cast<unsigned long>(hs::KEYWORD | 9), &set->font_size); break;
    case hs::EM: case hs::I: set->font_style = 2; break;
    case hs::DEL: case hs::INS:
      (hs::opening(record->element) == hs::DEL ? set->deleted : set->inserted) = 1;
      attribute_atom(hs::A_CITE, &set->cite_atom);
      attribute_atom(hs::A_DATETIME, &set->date_time_atom);
      break;
    case hs::FONT: {
      attribute_atom(hs::A_FACE, &set->font_family);
      if (const uint32_t size = font_size_value(element); size) set_atom(static_cast<unsigned long>(size), &set->font_size);
      attribute_atom(hs::A_COLOR, &set->color);
      break;
    }
    case hs::S: case hs::STRIKE: set->decoration_line = with_line_through(set->decoration_line); break;
    case hs::U: set->decoration_line = with_underline(set->decoration_line); break;
    case hs::SUB: set_atom(static_cast<unsigned long>(hs::KEYWORD_SUB), &set->vertical_align); break;
    case hs::SUP: set_atom(static_cast<unsigned long>(hs::KEYWORD_SUPER), &set->vertical_align); break;
    case hs::TT: set_atom("Monospace", &set->font_family); break;
    case hs::R: set->redline = 1; break;
    default: break;
  }

  // An element without attributes (a plain B or I, most of a text's) has
  // said all it says by its name.
  if (record->parameter_count == 0) {
    if (!refused) return 0;
    flags |= HS_ATOMS_REFUSED;
    return ERROR_OVERFLOW;
  }

  // 2: CLASS and ID of any element.
  attribute_atom(hs::A_CLASS, &set->class_atom);
  if (element.get_parameter(hs::A_ID, text, text_size) >= 0 && *text) {
    set_atom(text, &set->id_atom);
    flags |= HS_HAD_ID;
  }

  // 3: the CSS properties, overriding what the element said.
  hs_ex_css_s box{};
  bool box_taken = false;
  // The slots this translation takes; a SPAN's or FONT's others are kept.
  std::vector<bool> taken(static_cast<size_t>(record->parameter_count), false);
  for (int i = 0; i < record->parameter_count; ++i) {
    const sgml_parameter_s& slot = record->parameters[i];
    if (slot.token == hs::A_CLASS || slot.token == hs::A_ID ||
        (hs::opening(record->element) == hs::FONT &&
         (slot.token == hs::A_FACE || slot.token == hs::A_SIZE || slot.token == hs::A_COLOR)))
      taken[static_cast<size_t>(i)] = true;
    if ((slot.token & 0xF0000000u) != 0x70000000u || (slot.flags & SGML_PARAM_DELETED)) continue;
    const uint32_t word = slot.value;
    if ((word & 0xF8000000u) == 0xD8000000u) continue;
    taken[static_cast<size_t>(i)] = true;
    auto color_atom = [&](uint8_t* atom) {
      if (sgml_element::pv_color_to_string(record, word, text) >= 0 && *text) set_atom(text, atom);
    };
    auto value_atom = [&](uint8_t* atom) {
      if (!hs::is_heap_word(word)) set_atom(static_cast<unsigned long>(word), atom);
    };
    switch (slot.token) {
      case hs::P_COLOR: color_atom(&set->color); continue;
      case hs::P_DECORATION_COLOR: color_atom(&set->decoration_color); continue;
      case hs::P_BACKGROUND_COLOR: color_atom(&set->background_color); continue;
      case hs::P_FONT_FAMILY:
        if (element.pv_to_string(record, word, text, text_size, slot.token) >= 0 && *text) set_atom(text, &set->font_family);
        continue;
      case hs::P_FONT_SIZE: value_atom(&set->font_size); continue;
      case hs::P_LETTER_SPACING: value_atom(&set->letter_spacing); continue;
      case hs::P_LINE_HEIGHT: value_atom(&set->line_height); continue;
      case hs::P_VERTICAL_ALIGN: value_atom(&set->vertical_align); continue;
      case hs::P_WORD_SPACING: value_atom(&set->word_spacing); continue;
      case hs::P_REDLINE: set->redline = 1; continue;
      default: break;
    }
    bool keyword_done = false;
    for (const keyword_field& field : keyword_fields) {
      if (field.property != slot.token) continue;
      if (sgml_element::is_pt_keyword(word)) hs::bytes(set)[field.offset] = static_cast<uint8_t>(word & 0xFF);
      keyword_done = true;
    }
    if (keyword_done) continue;
    // Borders, margins and paddings go to the box record; words that live in
    // the element's heap cannot leave it.
    bool boxed = false;
    for (int side = 0; side < 4; ++side) {
      if (slot.token == hs::P_BORDER[side][0]) {
        char colour[256] = "";
        if (sgml_element::pv_color_to_string(record, word, colour) >= 0) {
          std::snprintf(box.border[side].color, sizeof box.border[side].color, "%s", colour);
          box_taken = boxed = true;
        }
      } else if (!hs::is_heap_word(word)) {
        uint32_t* target = slot.token == hs::P_BORDER[side][1]   ? &box.border[side].style
                           : slot.token == hs::P_BORDER[side][2] ? &box.border[side].width
                           : slot.token == hs::P_MARGIN[side]     ? &box.margin[side]
                           : slot.token == hs::P_PADDING[side]    ? &box.padding[side]
                                                                  : nullptr;
        if (target) {
          *target = word;
          box_taken = boxed = true;
        }
      }
    }
    if (!boxed) taken[static_cast<size_t>(i)] = false;
  }
  const uint32_t kind = hs::opening(record->element);
  std::vector<uint64_t> own_kept;
  if (kind == hs::SPAN || kind == hs::FONT) {
    const int packed = translate_pack_kept(taken, &own_kept);
    if (packed < 0) refused = true;
    if (packed > 0) box_taken = true;
  }
  if (box_taken) {
    // The element's own record takes the place of the one around it: what
    // the outer element's box and attributes held stays with the text.
    if (translate_inherit_box(&box, set->box_atom, own_kept.empty() ? nullptr : &own_kept) < 0) refused = true;
    box.has_data = 1;
    if (translate_store_box(box, &set->box_atom) < 0) refused = true;
  }
  if (refused) {
    flags |= HS_ATOMS_REFUSED;
    return ERROR_OVERFLOW;
  }
  return 0;
}

// The packed record of the element's attributes this translation did not
// take, into `packed`; 1 when there is one, 0 when none is kept.
int html_style::translate_pack_kept(const std::vector<bool>& taken, std::vector<uint64_t>* packed) {
  sgml_data_s* record = &access->element.data;
  sgml_data::init_pointers(record);
  bool any = false;
  for (int i = 0; i < record->parameter_count; ++i) {
    const sgml_parameter_s& slot = record->parameters[i];
    if (slot.token && !(slot.flags & SGML_PARAM_DELETED) && !taken[static_cast<size_t>(i)]) any = true;
  }
  if (!any) return 0;
  const size_t size = static_cast<size_t>(sgml_data::get_required_size(record));
  packed->assign((size + 7) / 8, 0);
  auto* copy = reinterpret_cast<sgml_data_s*>(packed->data());
  if (access->element.sgml_data_copy(record, copy, 0) < 0) {
    packed->clear();
    return 0;
  }
  sgml_data::init_pointers(copy);
  for (int i = 0; i < copy->parameter_count; ++i)
    if (taken[static_cast<size_t>(i)]) copy->parameters[i].flags |= SGML_PARAM_DELETED;
  kept_clear_positions(copy);
  return 1;
}

// Stores a packed record as the box's kept atom; an atom holding the same
// bytes already (the same attributes on another element) is shared.
int html_style::translate_store_kept(const std::vector<uint64_t>& packed, hs_ex_css_s* box) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(packed.data());
  const size_t size = static_cast<size_t>(sgml_data::get_required_size(reinterpret_cast<const sgml_data_s*>(bytes)));
  std::vector<unsigned char> stored;
  for (int i = 1; i < atom_count; ++i) {
    if (atom_kind(i) != 3 || get_atom_bytes(i, &stored) != static_cast<int>(size)) continue;
    if (std::memcmp(stored.data(), bytes, size) == 0) {
      box->kept_atom = i;
      return 0;
    }
  }
  uint8_t atom = 0;
  if (const int rc = set_atom_bytes(bytes, static_cast<int>(size), &atom); rc < 0) return rc;
  box->kept_atom = atom;
  return 0;
}

// Stores a box record, sharing an atom that holds the same one.
int html_style::translate_store_box(const hs_ex_css_s& box, uint8_t* index) {
  for (int i = 1; i < atom_count; ++i) {
    if (atom_kind(i) != 2) continue;
    hs_ex_css_s stored{};
    if (get_atom(i, &stored) == 0 && std::memcmp(&stored, &box, sizeof box) == 0) {
      *index = static_cast<uint8_t>(i);
      return 0;
    }
  }
  return set_atom(&box, index);
}

namespace {

// An attribute name (a token, or an unknown name held in the heap) in both
// records, names compared case-blind.
bool kept_same_name(sgml_data_s* a, const sgml_parameter_s& x, sgml_data_s* b, const sgml_parameter_s& y) {
  const bool x_text = sgml_is_heap_string(x.token), y_text = sgml_is_heap_string(y.token);
  if (x_text != y_text) return false;
  if (!x_text) return x.token == y.token && x.name_space == y.name_space;
  const char* one = sgml_data::get_string_pointer(a, x.token);
  const char* two = sgml_data::get_string_pointer(b, y.token);
  return one && two && sgml_ascii::equal_no_case(one, two);
}

// Adds the live slot `slot` of `from` to `to`, with what its words point at
// in from's heap written again into to's; a value that is more than a text
// goes through its text and the property's check. Below 0 when it cannot.
int kept_copy_slot(sgml_element& to, sgml_data_s* from, const sgml_parameter_s& slot) {
  sgml_data_s* target = &to.data;
  uint32_t token = slot.token;
  if (sgml_is_heap_string(token)) {
    const char* name = sgml_data::get_string_pointer(from, token);
    if (!name || sgml_data::put_string(target, name, &token) < 0) return ERROR_CONDITION;
  }
  uint32_t word = slot.value;
  const uint32_t kind = word & 0xF8000000u;
  const bool no_heap = !hs::is_heap_word(word) || (kind == 0x28000000u && !(word & 0x02000000u)) ||
                       (kind == 0xD8000000u && (word & SGML_HEAP_POSITION_MASK) == SGML_HEAP_POSITION_MASK);
  if (!no_heap && (kind == SGML_HEAP_STRING || kind == 0xD8000000u || kind == 0x28000000u)) {
    const char* text = sgml_data::get_string_pointer(from, word);
    if (!text) return ERROR_CONDITION;
    uint32_t fresh = 0;
    if (kind == 0x28000000u) {
      uint32_t rgb = 0;
      if (sgml_data::get_pvalue(from, word, &rgb) < 0 || sgml_data::put_color(target, rgb, text, &fresh) < 0 ||
          fresh == (SGML_HEAP_OVERFLOW_MARK | SGML_HEAP_COLOR_TEXT))
        return ERROR_CONDITION;
    } else if (sgml_data::put_string(target, text, &fresh) < 0) {
      return ERROR_CONDITION;
    }
    word = (word & ~SGML_HEAP_POSITION_MASK) | (fresh & SGML_HEAP_POSITION_MASK);
  } else if (!no_heap) {
    if (sgml_is_heap_string(slot.token)) return ERROR_CONDITION;
    char* text = translate_scratch(SCRATCH_KEPT);
    text[0] = 0;
    if (to.pv_to_string(from, word, text, text_size, slot.token) < 0 || !*text) return ERROR_CONDITION;
    text[text_size - 1] = 0;
    return to.set_parameter(slot.token, text) < 0 ? ERROR_CONDITION : 0;
  }
  const int index = sgml_data::add_parameter(target, token, slot.name_space, word);
  if (index < 0) return index;
  sgml_parameter_s& added = target->parameters[index];
  added.name_offset = slot.name_offset;
  added.column = slot.column;
  added.line_offset = slot.line_offset;
  added.flags = slot.flags;
  return 0;
}

}  // namespace

// The box record of an element inside another that had one: the outer
// box's borders, margins and paddings the element does not set itself, and
// the outer element's kept attributes it does not name (its own win).
int html_style::translate_inherit_box(hs_ex_css_s* box, uint8_t inherited, std::vector<uint64_t>* own_kept) {
  if (!box) return ERROR_PARAMETER;
  // The element's own kept attributes, when the outer ones are not merged in.
  auto keep_own = [&]() { return own_kept ? translate_store_kept(*own_kept, box) : 0; };
  if (!inherited || atom_kind(inherited) != 2) return keep_own();
  hs_ex_css_s outer{};
  if (get_atom(inherited, &outer) < 0 || !outer.has_data) return keep_own();
  for (int side = 0; side < 4; ++side) {
    hs_ex_border_s& mine = box->border[side];
    const hs_ex_border_s& theirs = outer.border[side];
    if (!mine.color[0]) std::memcpy(mine.color, theirs.color, sizeof mine.color);
    if (!hs::value_has_data(mine.style)) mine.style = theirs.style;
    if (!hs::value_has_data(mine.width)) mine.width = theirs.width;
    if (!hs::value_has_data(box->margin[side])) box->margin[side] = outer.margin[side];
    if (!hs::value_has_data(box->padding[side])) box->padding[side] = outer.padding[side];
  }
  if (!outer.kept_atom || atom_kind(outer.kept_atom) != 3) return keep_own();
  std::vector<unsigned char> bytes;
  if (get_atom_bytes(outer.kept_atom, &bytes) < 64) return keep_own();
  std::vector<uint64_t> outer_aligned((bytes.size() + 7) / 8, 0);
  std::memcpy(outer_aligned.data(), bytes.data(), bytes.size());
  auto* outer_record = reinterpret_cast<sgml_data_s*>(outer_aligned.data());
  sgml_data::init_pointers(outer_record);
  // The outer slots the element does not name itself, whether it keeps or
  // takes its own.
  sgml_data_s* own = &access->element.data;
  sgml_data::init_pointers(own);
  std::vector<int> wanted;
  bool dropped = false;
  for (int i = 0; i < outer_record->parameter_count; ++i) {
    const sgml_parameter_s& slot = outer_record->parameters[i];
    if (!slot.token || (slot.flags & SGML_PARAM_DELETED)) continue;
    bool named = false;
    for (int k = 0; k < own->parameter_count && !named; ++k) {
      const sgml_parameter_s& mine = own->parameters[k];
      named = mine.token && !(mine.flags & SGML_PARAM_DELETED) && kept_same_name(outer_record, slot, own, mine);
    }
    if (named)
      dropped = true;
    else
      wanted.push_back(i);
  }
  if (wanted.empty()) return keep_own();
  if (!own_kept && !dropped) {
    box->kept_atom = outer.kept_atom;
    return 0;
  }
  sgml_element merged(access->element.sgml_dtd);
  merged.clear_element(access->element.data.element);
  if (own_kept) {
    auto* inner_record = reinterpret_cast<sgml_data_s*>(own_kept->data());
    sgml_data::init_pointers(inner_record);
    if (merged.sgml_data_copy(inner_record, &merged.data, 1) < 0) return keep_own();
  }
  int copied = 0;
  for (const int i : wanted)
    if (kept_copy_slot(merged, outer_record, outer_record->parameters[i]) >= 0) ++copied;
  if (!copied) return keep_own();
  const size_t size = static_cast<size_t>(sgml_data::get_required_size(&merged.data));
  std::vector<uint64_t> packed((size + 7) / 8, 0);
  auto* copy = reinterpret_cast<sgml_data_s*>(packed.data());
  if (merged.sgml_data_copy(&merged.data, copy, 0) < 0) return keep_own();
  kept_clear_positions(copy);
  return translate_store_kept(packed, box);
}

int html_style::set_text_style(unsigned long word) {
  hs_attribute_s& set = current_attributes;
  set = hs_attribute_s{};
  if (word & TA_CI_MASK) {
    char name[64] = "";
    if (color_palette::ta_color_to_name(word & TA_CI_MASK, name) >= 0 && name[0]) set_atom(name, &set.color);
  }
  if (word & TA_BOLD) set.font_weight = 2;
  switch (word & TA_UL_MASK) {
    case TA_UL_SINGLE: case TA_UL_THICK: set.decoration_line = 1; break;
    case TA_UL_DOUBLE: set.decoration_line = 1; set.decoration_style = 2; break;
    case TA_UL_DOTTED: set.decoration_line = 1; set.decoration_style = 3; break;
    case TA_UL_DASHED: set.decoration_line = 1; set.decoration_style = 4; break;
    case TA_UL_WAVE: set.decoration_line = 1; set.decoration_style = 5; break;
    case TA_UL_OVERLINE: set.decoration_line = 3; break;
    default: break;
  }
  switch (word & TA_LT_MASK) {
    case TA_LT_SINGLE: set.decoration_line = 2; break;
    case TA_LT_DOUBLE: set.decoration_line = 2; set.decoration_style = 2; break;
    case TA_LT_OVER: set.decoration_line = 3; break;
    default: break;
  }
  if (word & TA_TC_SMALL_CAPS) {
    set.font_variant = 2;
  } else {
    switch (word & TA_TC_MASK) {
      case TA_TC_CAPITALIZE: set.text_transform = 1; break;
      case TA_TC_UPPER: set.text_transform = 2; break;
      case TA_TC_LOWER: set.text_transform = 3; break;
      default: break;
    }
  }
  if (word & TA_VP_SUPERSCRIPT)
    set_atom(static_cast<unsigned long>(hs::KEYWORD_SUPER), &set.vertical_align);
  else if (word & TA_VP_SUBSCRIPT)
    set_atom(static_cast<unsigned long>(hs::KEYWORD_SUB), &set.vertical_align);
  return 0;
}

int html_style::set_text_style(const css_inline_s* record) {
  if (!record) return ERROR_PARAMETER;
  hs_attribute_s keep, add{};
  std::memset(&keep, 0xFF, sizeof keep);
  if (const int rc = get_style_masks(record, &keep, &add); rc < 0) return rc;
  return attribute_mask_and_add(&current_attributes, &keep, &add);
}

// ---- Element records and inline style records ----

namespace {

enum class field_kind { text, value };
struct inline_field {
  uint32_t property;
  size_t offset;
  field_kind kind;
  int width;
};
#define TEXT_FIELD(p, f) {p, offsetof(css_inline_s, f), field_kind::text, static_cast<int>(sizeof(css_inline_s::f))}
#define VALUE_FIELD(p, f) {p, offsetof(css_inline_s, f), field_kind::value, 4}
// The seventeen properties of an inline style record, in writing order.
const inline_field inline_fields[] = {
    TEXT_FIELD(hs::P_FONT_FAMILY, font_family),        VALUE_FIELD(hs::P_FONT_SIZE, font_size),
    VALUE_FIELD(hs::P_FONT_WEIGHT, font_weight),        VALUE_FIELD(hs::P_FONT_STRETCH, font_stretch),
    VALUE_FIELD(hs::P_FONT_STYLE, font_style),          VALUE_FIELD(hs::P_FONT_VARIANT, font_variant),
    VALUE_FIELD(hs::P_DECORATION_LINE, decoration_line), TEXT_FIELD(hs::P_DECORATION_COLOR, decoration_color),
    VALUE_FIELD(hs::P_DECORATION_STYLE, decoration_style), VALUE_FIELD(hs::P_TEXT_TRANSFORM, text_transform),
    VALUE_FIELD(hs::P_UNDERLINE_STYLE, underline_style), TEXT_FIELD(hs::P_COLOR, color),
    VALUE_FIELD(hs::P_LETTER_SPACING, letter_spacing),  VALUE_FIELD(hs::P_LINE_HEIGHT, line_height),
    VALUE_FIELD(hs::P_VERTICAL_ALIGN, vertical_align),  VALUE_FIELD(hs::P_WORD_SPACING, word_spacing),
    TEXT_FIELD(hs::P_BACKGROUND_COLOR, background_color),
};
#undef TEXT_FIELD
#undef VALUE_FIELD

}  // namespace

int html_style::element_to_style(css_inline_s* out) {
  if (!out) return ERROR_PARAMETER;
  if (!access) {
    internal_error("html_style::element_to_style", 1);
    return ERROR_PARAMETER + 1;
  }
  sgml_element& element = access->element;
  for (const inline_field& field : inline_fields) {
    char* base = reinterpret_cast<char*>(out) + field.offset;
    if (field.kind == field_kind::text) {
      base[0] = 0;
      uint32_t property = field.property;
      // The background shorthand gives the field; parsed styles keep only
      // its longhands, so the colour longhand stands in when it is absent.
      if (property == hs::P_BACKGROUND_COLOR)
        property = element.find_parameter(hs::P_BACKGROUND) >= 0 &&
                           !sgml_element::is_parameter_deleted(&element.data, element.find_parameter(hs::P_BACKGROUND))
                       ? hs::P_BACKGROUND
                       : hs::P_BACKGROUND_COLOR;
      if (element.get_parameter(property, base, field.width) < 0) base[0] = 0;
      base[field.width - 1] = 0;
    } else {
      uint32_t word = 0xFFFFFFFFu;
      if (element.get_parameter(field.property, &word) < 0) word = 0xFFFFFFFFu;
      std::memcpy(base, &word, 4);
    }
  }
  return 0;
}

int html_style::style_to_element(const css_inline_s* in, unsigned long style_flags) {
  if (!in) return ERROR_PARAMETER;
  if (style_flags & 0x10) return 0;
  if (!access) {
    internal_error("html_style::style_to_element", 1);
    return ERROR_PARAMETER + 1;
  }
  sgml_element& element = access->element;
  const bool merge = style_flags & 0x1;
  for (const inline_field& field : inline_fields) {
    const char* base = reinterpret_cast<const char*>(in) + field.offset;
    if (field.kind == field_kind::text) {
      std::string value(base, strnlen(base, static_cast<size_t>(field.width)));
      if (hs::text_has_data(value.c_str())) {
        if (const int rc = element.set_parameter(field.property, value.c_str()); rc < 0) return rc;
        continue;
      }
    } else {
      uint32_t word = 0;
      std::memcpy(&word, base, 4);
      if (hs::value_has_data(word)) {
        if (const int rc = element.set_parameter(field.property, word); rc < 0) return rc;
        continue;
      }
    }
    if (!merge) element.delete_parameter(&element.data, field.property, 0);
  }
  return 0;
}

int html_style::style_to_element(const hs_attribute_s* set, sgml_access* target) {
  if (!set) return ERROR_PARAMETER;
  if (!target) target = access;
  if (!target) {
    internal_error("html_style::style_to_element", 1);
    return ERROR_PARAMETER + 1;
  }
  sgml_element& element = target->element;
  constexpr int heap_limit = 4 * 1024 * 1024;
  // get_atom ends every text it gives, even a refusal's, with a 0.
  char* buffer = translate_scratch(SCRATCH_TO_ELEMENT);
  buffer[0] = 0;
  auto write_text = [&](uint8_t atom, uint32_t property) {
    if (!atom) return 0;
    const int count = get_atom(atom, buffer, text_size);
    if (count == ERROR_CONDITION) return ERROR_CONDITION;
    if (element.data.heap_last_position + static_cast<int>(std::strlen(buffer)) + 1 > heap_limit) return 0;
    element.set_parameter(property, buffer);
    return 0;
  };
  auto write_value = [&](uint8_t atom, uint32_t property) {
    if (!atom) return 0;
    unsigned long word = 0;
    if (get_atom(atom, &word) < 0) return ERROR_CONDITION;
    element.set_parameter(property, static_cast<uint32_t>(word));
    return 0;
  };
  int rc = 0;
  if ((rc = write_text(set->color, hs::P_COLOR)) < 0) return rc;
  if ((rc = write_text(set->font_family, hs::P_FONT_FAMILY)) < 0) return rc;
  if ((rc = write_text(set->decoration_color, hs::P_DECORATION_COLOR)) < 0) return rc;
  if ((rc = write_text(set->background_color, hs::P_BACKGROUND_COLOR)) < 0) return rc;
  if ((rc = write_value(set->font_size, hs::P_FONT_SIZE)) < 0) return rc;
  for (const keyword_field& field : keyword_fields) {
    const uint8_t byte = hs::bytes(set)[field.offset];
    if (byte) element.set_parameter(field.property, hs::KEYWORD | byte);
  }
  if ((rc = write_value(set->letter_spacing, hs::P_LETTER_SPACING)) < 0) return rc;
  if ((rc = write_value(set->line_height, hs::P_LINE_HEIGHT)) < 0) return rc;
  if ((rc = write_value(set->vertical_align, hs::P_VERTICAL_ALIGN)) < 0) return rc;
  if ((rc = write_value(set->word_spacing, hs::P_WORD_SPACING)) < 0) return rc;
  return 0;
}
