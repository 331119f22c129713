// The style cache: a box's computed presentation made from its CSS
// properties (fonts, text attributes, colours, background, borders,
// spacing), shared through a hash by equal styles, and turned back into
// properties for the boxes inside it.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <strings.h>

#include "FrameWork/Graphics/cache/image_cache.h"
#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/layout/page_strings.h"
#include "FrameWork/PageControl/layout/style_tables.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/strings/xstring_measure.h"

namespace {

// Property values are packed words: these class bits name the unit, and the PT_VALUE_MASK bits
// hold the number or the keyword. Unit tests below compare only the class bits.
constexpr uint32_t PV_CLASS = xString::PT_MASK;

bool is_keyword(int32_t value) {
  return (static_cast<uint32_t>(value) & PV_CLASS) == xString::PT_KEYWORD;
}

// Numbers are kept in hundredths of their unit, so 12pt carries 1200 and 150% carries 15000. When
// the sign bit of the narrower field is set, the bits above it are filled in so that the result is
// a proper negative int32_t.
int32_t pv_number(int32_t value) {
  uint32_t v = static_cast<uint32_t>(value) & xString::PT_VALUE_MASK;
  if (v & xString::PT_SIGN_BIT) v |= xString::PT_SIGN_EXTEND;
  return static_cast<int32_t>(v);
}

// Saturates instead of wrapping: 40000 becomes 32767, where a bare cast to int16_t would turn it
// negative.
int16_t clamp16(long long value) { return static_cast<int16_t>(std::clamp<long long>(value, -32768, 32767)); }

// A length in twips against the content width and the font size (tenths
// of a point); false for values that are no length.
bool length_twips(int32_t value, int32_t content_width, int32_t font_size, int* twips) {
  // The unset marker is tested as a whole word before its class bits are looked at, so it is not
  // taken for a packed value.
  if (value == CSS_PROPS_NO_MEASURE) return false;
  const uint32_t unit = static_cast<uint32_t>(value) & PV_CLASS;
  if (unit == xString::PT_KEYWORD || unit == xString::PT_STRING) return false;
  return xString::pv_to_twips(static_cast<uint32_t>(value), twips, content_width, font_size) == 0;
}

// Percentages, plain numbers and keywords are left out on purpose; the callers give each of those
// a meaning of its own.
bool is_length_unit(uint32_t unit) {
  switch (unit) {
    case xString::PT_PX: case xString::PT_IN: case xString::PT_CM: case xString::PT_MM:
    case xString::PT_PT: case xString::PT_PC: case xString::PT_EM: case xString::PT_EX:
      return true;
    default:
      return false;
  }
}

// ---- The steps of style_from_props ----

void take_weight(const css_props_s& props, style_cache_s* entry) {
  // A zero weight from the table means there is nothing to apply, so the inherited weight stays.
  // The bold bit is then derived again from whatever weight results: 400 clears it, 500 and 700
  // set it.
  const int16_t weight = style_tables::weight_of_keyword(props.font_weight);
  if (weight) entry->font.weight = weight;
  if (entry->font.weight > 400) entry->at |= AT_BOLD;
  else entry->at &= ~AT_BOLD;
}

void take_style_and_variant(const css_props_s& props, style_cache_s* entry) {
  // Any other value leaves the inherited slant alone. The font's style flag and the matching bit
  // in the text attributes change together and must stay in step.
  if (props.font_style == style_tables::FONT_STYLE_ITALIC_KEY || props.font_style == style_tables::FONT_STYLE_OBLIQUE) {
    entry->font.style |= FONT_STYLE_ITALIC;
    entry->at |= AT_ITALIC;
  } else if (props.font_style == style_tables::FONT_STYLE_NORMAL || props.font_style == style_tables::KEYWORD_INITIAL_VALUE) {
    entry->font.style &= ~FONT_STYLE_ITALIC;
    entry->at &= ~AT_ITALIC;
  }
  // Unlike the slant, every value but small-caps clears the variant. An inherited small-caps
  // survives only because props_from_style writes it into the properties again.
  if (props.font_variant == style_tables::FONT_VARIANT_SMALL_CAPS) {
    entry->font.style |= FONT_STYLE_SMALL_CAPS;
    entry->at |= AT_SMALL_CAPS;
  } else {
    entry->font.style &= ~FONT_STYLE_SMALL_CAPS;
    entry->at &= ~AT_SMALL_CAPS;
  }
}

// Kinds 1 and 2 both give the marked bit and 3 gives the deleted one. A kind outside that range
// keeps the bits the entry came with.
void take_revision(int32_t kind, style_cache_s* entry) {
  if (kind < 1 || kind > 3) return;
  entry->at &= ~AT_REVISION_MASK;
  entry->at |= kind == 3 ? AT_REVISION_DELETED : AT_REVISION_MARKED;
}

// TRANSFORM_NONE goes on with zero bits and so clears an inherited transform, while an
// unrecognised value returns before the write and keeps it.
void take_transform(const css_props_s& props, style_cache_s* entry) {
  uint32_t bits = 0;
  switch (props.text_transform) {
    case style_tables::TRANSFORM_CAPITALIZE: bits = AT_CAPITALIZE; break;
    case style_tables::TRANSFORM_UPPERCASE: bits = AT_UPPERCASE; break;
    case style_tables::TRANSFORM_LOWERCASE: bits = AT_LOWERCASE; break;
    case style_tables::TRANSFORM_NONE: break;
    default: return;
  }
  entry->at = (entry->at & ~AT_TRANSFORM_MASK) | bits;
}

void take_decoration(const css_props_s& props, style_cache_s* entry) {
  const uint8_t code = props.text_decoration_line;
  if (code == KEYWORD_NONE) {
    entry->decoration = 0;
    return;
  }
  // Code 0 or one past the table keeps the inherited decoration. The upper bound also guards the
  // table index on the next line.
  if (code == 0 || code >= style_tables::DECORATION_LINE_CODES) return;
  uint32_t word = style_tables::decoration_lines_of_code[code];
  switch (props.text_decoration_style) {
    case style_tables::DECORATION_STYLE_DOUBLE: word |= DECORATION_DOUBLE; break;
    case style_tables::DECORATION_STYLE_DOTTED: word |= DECORATION_DOTTED; break;
    case style_tables::DECORATION_STYLE_DASHED: word |= DECORATION_DASHED; break;
    case style_tables::DECORATION_STYLE_WAVY: word |= DECORATION_WAVY; break;
    default: break;
  }
  entry->decoration = word;
  // The legacy line bits give way to a decoration line.
  entry->at &= ~(AT_LEGACY_LINE_A | AT_LEGACY_LINE_B);
  // An undeclared colour keeps the decoration colour already in the entry.
  if (props.text_decoration_color != CSS_PROPS_NO_COLOR) entry->decoration_color = props.text_decoration_color;
}

void take_vertical_align(const css_props_s& props, style_cache_s* entry) {
  const int32_t value = props.vertical_align;
  if (value == CSS_PROPS_NO_MEASURE) {
    entry->vertical_align = 0;
    return;
  }
  const uint32_t unit = static_cast<uint32_t>(value) & PV_CLASS;
  int twips = 0;
  // Lengths and plain numbers are stored as twips. Percentages, keywords and lengths that fail to
  // convert are stored in their packed form, so a reader of the field has to expect both.
  if ((is_length_unit(unit) || unit == xString::PT_INT || unit == xString::PT_SIGNED_INT) &&
      length_twips(value, 0, entry->font.size, &twips))
    entry->vertical_align = twips;
  else
    entry->vertical_align = value;
}

// A line height not declared keeps the one the entry inherited from its
// parent's style; a keyword is normal (-1).
void take_line_height(const css_props_s& props, style_cache_s* entry) {
  const int32_t value = props.line_height;
  if (value == CSS_PROPS_NO_MEASURE) return;
  // Normal is set before the value is examined, so that the keyword return below, and a unit none
  // of the branches knows, end up with -1.
  entry->line_height = -1;
  if (is_keyword(value)) return;
  const uint32_t unit = static_cast<uint32_t>(value) & PV_CLASS;
  // The font size is in tenths of a point and one tenth is 2 twips, so 12pt (120) gives 240. The
  // arithmetic is done in long long so that a large factor cannot overflow before the clamp.
  const long long size_twips = static_cast<long long>(entry->font.size) * 2;
  const long long number = pv_number(value);
  long long twips = -1;
  if (unit == xString::PT_PERCENT) {
    // With a 12pt font, 150% arrives as 15000 and gives 240 * 15000 / 10000 = 360 twips.
    twips = number < 0 ? -1 : size_twips * number / 10000;
  } else if (unit == xString::PT_INT || unit == xString::PT_SIGNED_INT) {
    // A plain number is a factor of the font size: 1.5 arrives as 150 and gives 240 * 150 / 100 =
    // 360 twips, the same as 150%.
    twips = number < 0 ? -1 : size_twips * number / 100;
  } else if (is_length_unit(unit)) {
    int length = 0;
    if (length_twips(value, 0, entry->font.size, &length)) twips = length;
  }
  // Since -1 stands for normal, every negative result is folded into it and no other negative
  // height is stored.
  entry->line_height = twips < 0 ? -1 : clamp16(twips);
}

// Letter and word spacing: a plain number is pixels; unset keeps the value.
void take_spacing(int32_t value, int16_t font_size, int16_t* out) {
  // The output is written only after a successful conversion. Keywords and failed lengths
  // therefore keep the inherited spacing just as an unset value does.
  int twips = 0;
  if (value == CSS_PROPS_NO_MEASURE || is_keyword(value)) return;
  if (length_twips(value, 0, font_size, &twips)) *out = clamp16(twips);
}

void take_background(const css_props_s& props, int32_t content_width, style_cache_s* entry) {
  // Only the image flag outlives this step, because the image is settled later by
  // background_image. The attachment, percent and repeat flags are rebuilt from the properties
  // each time.
  entry->background_flags &= BG_IMAGE;
  if (props.background_attachment == style_tables::ATTACHMENT_FIXED) entry->background_flags |= BG_FIXED;
  entry->background_color = props.background_color;
  int16_t* positions[2] = {&entry->h_pos, &entry->v_pos};
  // The first auxiliary value is the horizontal position and the second the vertical one; the
  // three arrays run in the same axis order.
  const int32_t given[2] = {props.aux_value_a, props.aux_value_b};
  const uint8_t percent_flags[2] = {BG_H_PERCENT, BG_V_PERCENT};
  for (int axis = 0; axis < 2; ++axis) {
    *positions[axis] = 0;
    const int32_t value = given[axis];
    if (value == CSS_PROPS_NO_MEASURE) continue;
    if ((static_cast<uint32_t>(value) & PV_CLASS) == xString::PT_PERCENT) {
      // The flag tells that the position is a percentage in hundredths and not twips, so 50% is
      // stored as 5000. Negative percentages become 0, and the 16-bit field tops out at 327.67%.
      entry->background_flags |= percent_flags[axis];
      *positions[axis] = clamp16(std::clamp(pv_number(value), 0, 0x7FFF));
      continue;
    }
    int twips = 0;
    // Lengths may be negative here. One that cannot be converted leaves the 0 set at the top of
    // the loop.
    if (length_twips(value, content_width, entry->font.size, &twips)) *positions[axis] = clamp16(twips);
  }
  uint8_t repeat = BG_REPEAT;
  if (props.background_repeat == style_tables::REPEAT_NO_REPEAT) repeat = BG_NO_REPEAT;
  else if (props.background_repeat == style_tables::REPEAT_REPEAT_X) repeat = BG_REPEAT_X;
  else if (props.background_repeat == style_tables::REPEAT_REPEAT_Y) repeat = BG_REPEAT_Y;
  entry->background_flags |= repeat;
}

int16_t border_width_twips(const css_props_side_s& side, int16_t font_size) {
  int32_t value = side.width;
  // An undeclared width is turned into the medium keyword, so it takes the same path as a declared
  // one.
  if (value == CSS_PROPS_NO_MEASURE) value = static_cast<int32_t>(xString::PT_KEYWORD | style_tables::BORDER_WIDTH_MEDIUM);
  if (is_keyword(value)) {
    switch (static_cast<uint32_t>(value) & 0xFF) {
      case style_tables::BORDER_WIDTH_THIN: return style_tables::BORDER_THIN;
      case style_tables::BORDER_WIDTH_MEDIUM: return style_tables::BORDER_MEDIUM;
      case style_tables::BORDER_WIDTH_THICK: return style_tables::BORDER_THICK;
      default: return 0;
    }
  }
  int twips = 0;
  // A negative or unusable width counts as no width, so the layout never gets a negative border.
  if (!length_twips(value, 0, font_size, &twips) || twips < 0) return 0;
  return clamp16(twips);
}

void take_border(const css_props_side_s& side, int16_t font_size, style_border_s* border, int16_t* layout_width) {
  *border = style_border_s{};
  *layout_width = 0;
  // The style decides whether there is a border at all: without one, a declared width or colour is
  // ignored and both outputs stay cleared.
  if (side.style == 0 || side.style == style_tables::BORDER_STYLE_NONE) return;
  border->style = side.style;
  border->color = side.color == CSS_PROPS_NO_COLOR ? 0 : side.color;
  border->width = border_width_twips(side, font_size);
  *layout_width = border->width;
}

}  // namespace

// ---- Hash and sharing ----

uint32_t compose::style_hash(const style_cache_s& entry) {
  // The hash covers every byte after hash_id, which must therefore remain the first member.
  // Padding bytes would count as well, so entries meant to be shared have to agree in all their
  // bytes.
  const auto* bytes = reinterpret_cast<const uint8_t*>(&entry) + sizeof entry.hash_id;
  uint32_t hash = 0;
  // Each round rotates the hash left by 4 bits and mixes in a byte. The rotation carries the top
  // bits round, so 0x10000001 becomes 0x00000011 before the XOR and early bytes still count.
  for (size_t i = 0; i < sizeof entry - sizeof entry.hash_id; ++i) hash = ((hash << 4) | (hash >> 28)) ^ bytes[i];
  return hash;
}

int compose::style_find_or_add(style_cache_s* entry, int32_t* index) {
  if (!entry || !index) return ERROR_PARAMETER;
  // The hash is stored in the caller's entry first, because the comparison below covers the whole
  // structure including hash_id.
  entry->hash_id = style_hash(*entry);
  const auto [first, last] = style_by_hash.equal_range(entry->hash_id);
  for (auto at = first; at != last; ++at) {
    // Equal hashes are only candidates; an index is shared only when all the bytes match.
    if (std::memcmp(&style_cache[static_cast<size_t>(at->second)], entry, sizeof *entry) != 0) continue;
    *index = at->second;
    return 0;
  }
  // Indexes are handed out as int32_t, so the cache stops growing before its size could exceed
  // that range.
  if (style_cache.size() >= static_cast<size_t>(INT32_MAX - 2)) return ERROR_MEMORY;
  try {
    // Room is made ahead of need: with 14 entries in a capacity of 16, the vector grows to 48.
    // Growing moves the entries, so callers should hold on to indexes and not to pointers into the
    // cache.
    if (style_cache.size() + 2 >= style_cache.capacity()) style_cache.reserve(style_cache.capacity() * 2 + 16);
    style_cache.push_back(*entry);
    style_by_hash.emplace(entry->hash_id, static_cast<int32_t>(style_cache.size() - 1));
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  *index = static_cast<int32_t>(style_cache.size() - 1);
  return 0;
}

// Changes an entry in place, so whoever holds the index sees the new style. The entry comes by
// value, which lets a caller pass one read from the cache itself. No search for an equal style is
// made, so two indexes may end up with the same contents.
int compose::style_replace(int32_t index, style_cache_s entry) {
  if (index < 0 || index >= style_count()) return ERROR_PARAMETER;
  style_cache_s& kept = style_cache[static_cast<size_t>(index)];
  // The old hash is needed to find the map record, so this must happen before the entry is
  // overwritten. Several styles can share a hash, hence the match on the index and not on the hash
  // alone.
  const auto [first, last] = style_by_hash.equal_range(kept.hash_id);
  for (auto at = first; at != last; ++at) {
    if (at->second != index) continue;
    style_by_hash.erase(at);
    break;
  }
  entry.hash_id = style_hash(entry);
  kept = entry;
  style_by_hash.emplace(entry.hash_id, index);
  return 0;
}

// ---- Properties to a style ----

int compose::style_from_props(const css_props_s* props, style_cache_s* entry, int32_t content_width) {
  // The entry is both input and output: it arrives with the inherited style, and most undeclared
  // properties leave it as it is. The order matters, since the size must be settled before line
  // height, spacing, background and borders convert lengths that depend on the font size. An error
  // return can leave the entry partly updated.
  if (!props || !entry) return ERROR_PARAMETER;
  // 1. The family, through the font index.
  if (props->font_family[0]) {
    int32_t face = 0;
    // A family not seen before is added to the font index, and the entry keeps only its number
    // there.
    if (font_index_find(props->font_family, &face) < 0) {
      const int result = font_index_add(props->font_family, &face);
      if (result < 0) return result;
    }
    entry->font.face = face;
  }
  // 2. The size.
  if (props->font_size != CSS_PROPS_NO_MEASURE) {
    // Relative sizes are worked out from the size still in the entry, the inherited one. If the
    // value is no usable size that one stays; otherwise the result is held to at least 1pt (10
    // tenths).
    int32_t size = entry->font.size;
    if (font_size_points(entry, props->font_size, &size) == 0)
      entry->font.size = static_cast<int16_t>(std::clamp(size, 10, 32767));
  }
  // 3. to 7. Weight, style and variant, revision, transform, decoration.
  take_weight(*props, entry);
  take_style_and_variant(*props, entry);
  // The revision kind is state of the compose object and not a CSS property, so it applies to
  // every style made while it is set.
  take_revision(revision_kind, entry);
  take_transform(*props, entry);
  take_decoration(*props, entry);
  // 8. to 11. Vertical align, colour, line height, spacing.
  take_vertical_align(*props, entry);
  if (props->color != CSS_PROPS_NO_COLOR) entry->fc = props->color;
  take_line_height(*props, entry);
  take_spacing(props->letter_spacing, entry->font.size, &entry->letter_spacing);
  take_spacing(props->word_spacing, entry->font.size, &entry->word_spacing);
  // 12. and 13. Background and borders.
  take_background(*props, content_width, entry);
  take_border(props->border_top, entry->font.size, &entry->border_top, &entry->border_width_top);
  take_border(props->border_right, entry->font.size, &entry->border_right, &entry->border_width_right);
  take_border(props->border_bottom, entry->font.size, &entry->border_bottom, &entry->border_width_bottom);
  take_border(props->border_left, entry->font.size, &entry->border_left, &entry->border_width_left);
  // 14. Cursor and display.
  if (props->cursor < style_tables::GLOBAL_KEYWORDS) entry->cursor = props->cursor;
  entry->display = props->display;
  return 0;
}

int compose::spacing_from_props(const css_props_s* props, style_cache_s* entry, box_state_s* box) {
  if (!props || !entry || !box) return ERROR_PARAMETER;
  // Percentages on all eight sides, top and bottom included, are taken from the content width.
  const int32_t width = box->content.width;
  struct side {
    int32_t value;
    int16_t* out;
    uint16_t implied;
    bool margin;
  };
  const side sides[] = {
      {props->padding_top, &entry->padding_top, IMPLIED_PADDING_TOP, false},
      {props->padding_right, &entry->padding_right, IMPLIED_PADDING_RIGHT, false},
      {props->padding_bottom, &entry->padding_bottom, IMPLIED_PADDING_BOTTOM, false},
      {props->padding_left, &entry->padding_left, IMPLIED_PADDING_LEFT, false},
      {props->margin_top, &entry->margin_top, IMPLIED_MARGIN_TOP, true},
      {props->margin_right, &entry->margin_right, IMPLIED_MARGIN_RIGHT, true},
      {props->margin_bottom, &entry->margin_bottom, IMPLIED_MARGIN_BOTTOM, true},
      {props->margin_left, &entry->margin_left, IMPLIED_MARGIN_LEFT, true},
  };
  for (const side& s : sides) {
    int twips = 0;
    *s.out = 0;
    // The side has been set to 0 by now. An undeclared side is noted as implied, and so is a
    // margin given as a keyword such as auto; a padding that is declared but unusable is just 0.
    // The bits are only added here, never cleared.
    if (!length_twips(s.value, width, entry->font.size, &twips)) {
      if (s.value == CSS_PROPS_NO_MEASURE || s.margin) box->implied_sides |= s.implied;
      continue;
    }
    // Padding is never negative; margins may be.
    *s.out = s.margin ? clamp16(twips) : clamp16(std::max(twips, 0));
  }
  // Zero means no alignment was declared, and the box keeps the one it has.
  if (props->text_align) box->text_align = props->text_align;
  return 0;
}

int compose::make_style(const css_props_s* props, box_state_s* box, style_cache_s* entry) {
  if (!props || !box || !entry) return ERROR_PARAMETER;
  // Kept to tell afterwards whether the properties changed the font, since style_from_props
  // overwrites it in place.
  const font_spec_s before = entry->font;
  // 1. and 2. The style, and the spacing of boxes that have geometry.
  int result = style_from_props(props, entry, box->content.width);
  if (result < 0) return result;
  constexpr uint8_t DISPLAY_INLINE = 6, DISPLAY_NONE = 14;
  // Boxes displayed inline or not at all skip the spacing step, so their entry keeps the padding
  // and margins it came with.
  if (entry->display != DISPLAY_INLINE && entry->display != DISPLAY_NONE) {
    result = spacing_from_props(props, entry, box);
    if (result < 0) return result;
  }
  // 3. The page-0 width table of a changed font.
  if (std::memcmp(&before, &entry->font, sizeof before) != 0 || !entry->hFont) {
    // The width table is loaded only when the font differs from the inherited one or has no handle
    // yet. The table index and the font handle are then set together, as both belong to the same
    // font.
    int32_t widths = 0;
    result = font_load_widths(entry->font, 0, &widths);
    if (result < 0) return result;
    entry->fw_x = static_cast<uint16_t>(widths);
    entry->hFont = font_widths[static_cast<size_t>(widths)].font;
  }
  // 4. The background image.
  if (props->background_image[0]) return background_image(props, entry);
  // With no image declared, the entry keeps the image and image flag it arrived with.
  return 0;
}

// ---- A style back to properties (inheritance) ----

int compose::props_from_style(css_props_s* props, const style_cache_s* entry, uint32_t element) {
  if (!props || !entry) return ERROR_PARAMETER;
  // Spacing, borders, background, vertical alignment and the newer decoration word are not carried
  // over below; they stay as this call leaves them.
  css::css_props_init(props);
  if (entry->font.face >= 0 && entry->font.face < font_index_count())
    std::snprintf(props->font_family, sizeof props->font_family, "%s",
                  font_index[static_cast<size_t>(entry->font.face)].s_name);
  // Converts tenths of a point to the hundredths of a packed value: 120 becomes 1200, which
  // font_size_points divides back to 120.
  props->font_size = static_cast<int32_t>(xString::PT_PT | static_cast<uint32_t>(entry->font.size * 10));
  constexpr uint8_t WEIGHT_BOLD = 2, STYLE_ITALIC = 2;
  // Only the distinction bold or not is passed on, so weights of 500 and 900 both come back as the
  // bold keyword.
  if (entry->font.weight > 400) props->font_weight = WEIGHT_BOLD;
  if (entry->font.style & FONT_STYLE_ITALIC) props->font_style = STYLE_ITALIC;
  if (entry->font.style & FONT_STYLE_SMALL_CAPS) props->font_variant = style_tables::FONT_VARIANT_SMALL_CAPS;
  // The legacy decoration bits as decoration lines (codes of the merged keyword).
  constexpr uint8_t LINE_UNDERLINE = 1, LINE_THROUGH = 2, LINE_OVER = 3;
  // Each legacy field is several bits wide and its value is compared as a whole; testing single
  // bits would confuse underline (0x100) with overline (0x700).
  const uint32_t legacy_a = entry->at & AT_LEGACY_LINE_A, legacy_b = entry->at & AT_LEGACY_LINE_B;
  if (legacy_a == 0x100) css::css_merge_text_decoration_line(&props->text_decoration_line, LINE_UNDERLINE);
  else if (legacy_a == 0x700) css::css_merge_text_decoration_line(&props->text_decoration_line, LINE_OVER);
  if (legacy_b == 0x800) css::css_merge_text_decoration_line(&props->text_decoration_line, LINE_THROUGH);
  else if (legacy_b == 0x1800) css::css_merge_text_decoration_line(&props->text_decoration_line, LINE_OVER);
  switch (entry->at & AT_TRANSFORM_MASK) {
    case AT_CAPITALIZE: props->text_transform = style_tables::TRANSFORM_CAPITALIZE; break;
    case AT_UPPERCASE: props->text_transform = style_tables::TRANSFORM_UPPERCASE; break;
    case AT_LOWERCASE: props->text_transform = style_tables::TRANSFORM_LOWERCASE; break;
    default: break;
  }
  if (entry->fc != CSS_PROPS_NO_COLOR) props->color = entry->fc;
  // One twip is 5 hundredths of a point, so 240 twips become 1200, or 12pt. The inner box thus
  // receives a fixed length and not a factor of its own font size. A normal height (-1) is left
  // undeclared.
  if (entry->line_height >= 0)
    props->line_height = static_cast<int32_t>(xString::PT_PT | static_cast<uint32_t>(entry->line_height * 5));
  props->cursor = entry->cursor;
  props->display = entry->display;
  // Stays 0 when there is no element or no DTD to ask, which switches the table case off.
  uint32_t table = 0;
  if (element && access && access->get_dtd()) access->get_dtd()->element_to_token("TABLE", &table);
  // Only the low 16 bits identify the element. A table starts again from default size, slant,
  // variant, weight, decoration, transform and the document's text colour, while family, line
  // height, cursor and display still come from the style around it.
  if (element && table && (element & 0xFFFFu) == (table & 0xFFFFu)) {
    props->font_size = PALETTE_DEFAULT_SIZE;
    props->font_style = style_tables::FONT_STYLE_NORMAL;
    props->font_variant = 1;
    props->font_weight = 1;
    props->text_decoration_line = KEYWORD_NONE;
    props->text_transform = style_tables::TRANSFORM_NONE;
    props->color = doc.text;
  }
  return 0;
}

// ---- Background ----

int compose::check_background_context(const css_props_s* props) {
  // The messages concern background properties that have no image to act on, so a declared image
  // ends the check at once.
  if (!props || props->background_image[0]) return 0;
  const char* context = page_strings::text(PC_MSG_BACKGROUND_CONTEXT);
  if (!context) return 0;
  const char* text = context;
  if (props->background_attachment) message(3, text, "background-attachment");
  if (props->aux_value_a != CSS_PROPS_NO_MEASURE || props->aux_value_b != CSS_PROPS_NO_MEASURE)
    message(3, text, "background-position");
  if (props->background_repeat) message(3, text, "background-repeat");
  return 0;
}

// One cache serves all compose objects of the process. It is made on the first call, and image
// indexes stored in styles refer to it.
image_cache& compose::shared_images() {
  static image_cache shared;
  return shared;
}

namespace {

// The address a background-image value names: the text inside "url(...)"
// without its quotes and outer spaces, or the value as written.
std::string background_address(const char* value) {
  std::string text(value);
  auto trim = [](std::string& t) {
    const size_t first = t.find_first_not_of(" \t\r\n");
    // Text made only of blanks becomes empty, which background_image reads as no image.
    if (first == std::string::npos) return t.clear();
    t = t.substr(first, t.find_last_not_of(" \t\r\n") - first + 1);
  };
  trim(text);
  if (text.size() >= 4 && strncasecmp(text.c_str(), "url(", 4) == 0) {
    // The last closing parenthesis is taken, so an address containing parentheses stays whole; if
    // there is none, the rest of the text is used. For example, url( "a.gif" ) yields "a.gif"
    // after the second trim and a.gif once the quotes go.
    const size_t close = text.rfind(')');
    text = text.substr(4, close == std::string::npos || close < 4 ? std::string::npos : close - 4);
    trim(text);
  }
  // At least two characters are required, so a lone quote is not taken for a pair. Spaces inside
  // the quotes are kept.
  if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
    text = text.substr(1, text.size() - 2);
  return text;
}

}  // namespace

int compose::background_image(const css_props_s* props, style_cache_s* entry) {
  if (!props || !entry) return ERROR_PARAMETER;
  // The inherited image is dropped first, so an empty address or an error further down leaves the
  // entry with no image.
  entry->image = -1;
  entry->background_flags &= static_cast<uint8_t>(~BG_IMAGE);
  const std::string address = background_address(props->background_image);
  if (address.empty()) return 0;
  // The name qualified against the base location, else as written (a
  // rooted name under a local base is its own qualified form).
  char qualified[4096];
  int flags = 0;
  // A rooted path counts as local unless the base is a URI with a scheme; against such a base it
  // has to be qualified like any other address.
  const bool local_root = file::is_path_root(address.c_str()) && !(doc.base[0] && file::is_uri_scheme(doc.base));
  const int qualify = local_root ? -1
                      : doc.base[0] ? file::qualify_url(doc.base, address.c_str(), qualified, &flags, sizeof qualified)
                                  : document ? file::qualify_url(document, address.c_str(), qualified, &flags)
                                             : -1;
  // When there is nothing to qualify against, or qualifying fails, the address is used as written,
  // cut to the buffer if it is longer.
  if (qualify < 0 || (flags & QU_ERROR)) std::snprintf(qualified, sizeof qualified, "%s", address.c_str());
  // The shared cache's entry, the view's window among its owners.
  image_cache& cache = shared_images();
  int index = -1;
  // The lookup comes before the add, so styles naming the same qualified address share one cache
  // entry.
  if (cache.find_file(qualified, &index) < 0) {
    const int added = cache.add_file(qualified, &index);
    if (added < 0) return added;    // A compose without a window owns what it adds: freed with it.
    if (!window) unowned_images.push_back(index);
  }
  if (window) {
    // The window is registered even when the image was already cached, as another window may have
    // added it. Only a severe result ends the call; lesser ones are accepted.
    const int owned = cache.add_owner(index, window);
    if (IsSevere(owned)) return owned;
  }
  // Only an image that loads (or may yet) is kept.
  const ic_entry_s* cached = cache.get_ic_pointer(index);
  if (cached && (cached->flags & 0xFF) < 16) {
    entry->image = index;
    entry->background_flags |= BG_IMAGE;
  }
  // An image that cannot be used is no error: the style is still made, just without the image
  // flag.
  return 0;
}

// ---- Font sizes ----

int compose::font_size_points(style_cache_s* entry, int32_t pvalue, int32_t* out) {
  // The result is in tenths of a point, while the number in the value is in hundredths of its
  // unit. On an error the output is left untouched, and style_from_props then keeps the old size.
  if (!entry || !out) return ERROR_PARAMETER;
  const uint32_t unit = static_cast<uint32_t>(pvalue) & PV_CLASS;
  const long long c = pv_number(pvalue);
  const long long size = entry->font.size;
  // Keeps the step within 1 to SIZE_STEPS before it indexes the table, and records it in the entry
  // so that a later relative size starts from there. Lengths and percentages do not touch the
  // recorded step.
  auto step_size = [entry](long long step) {
    entry->sr = static_cast<int32_t>(std::clamp<long long>(step, 1, style_tables::SIZE_STEPS));
    return static_cast<long long>(style_tables::size_step_points[entry->sr]);
  };
  long long r = 0;
  switch (unit) {
    case xString::PT_INT: r = size * (c * 10) / 10000; break;  // the current size times the number / 10
    // A signed number moves by whole steps: +1 arrives as 100 and goes one step up from the
    // recorded one.
    case xString::PT_SIGNED_INT: r = step_size(entry->sr + c / 100); break;
    case xString::PT_MM: r = c * 284 / 1000; break;
    // With a current size of 120, 150% arrives as 15000 and gives 15000 * 120 / 10000 = 180, or
    // 18pt.
    case xString::PT_PERCENT: r = c * size / 10000; break;
    case xString::PT_CM: r = c * 284 / 100; break;
    case xString::PT_KEYWORD: {
      const long long ordinal = static_cast<uint32_t>(pvalue) & xString::PT_KEYWORD_MASK;
      // Ordinals from 1 up to SIZE_STEPS choose a step directly; larger and smaller move one step
      // from the recorded one and stay put at either end. Ordinal 0 takes the first step, and
      // other keywords are refused.
      if (ordinal >= 1 && ordinal <= style_tables::SIZE_STEPS) r = step_size(ordinal);
      else if (ordinal == style_tables::FONT_SIZE_LARGER) r = step_size(entry->sr + 1);
      else if (ordinal == style_tables::FONT_SIZE_SMALLER) r = step_size(entry->sr - 1);
      else if (ordinal == 0) r = step_size(1);
      else return ERROR_EOD;
      break;
    }
    // A pixel counts as 100/135 of a point: 16px arrives as 1600 and gives 16000 / 135 = 118, or
    // 11.8pt.
    case xString::PT_PX: r = c * 10 / 135; break;
    case xString::PT_EM: r = c * size / 100; break;
    // An ex is taken as half an em, whatever the font's real letter height.
    case xString::PT_EX: r = c * size / 200; break;
    case xString::PT_IN: r = c * 7227 / 100000; break;
    case xString::PT_PC: r = c * 12 / 10; break;
    case xString::PT_PT: r = c / 10; break;
    default: return ERROR_EOD;
  }
  *out = static_cast<int32_t>(std::clamp<long long>(r, INT32_MIN, INT32_MAX));
  return 0;
}
