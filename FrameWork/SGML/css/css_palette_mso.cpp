// Conversions over CSS slots: Office's "mso-" properties rewritten into
// standard ones and then marked deleted, and page breaks read and written
// as CSS 2 (page-break-*) or CSS 3 (break-*) properties by the process-wide
// legacy switch.
#include <cstring>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/css/css_palette.h"
#include "FrameWork/SGML/css/css_palette_detail.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// Rewrites parameter slots in place, by changing a token or value or setting flag bits, so a
// record's slot count stays the same throughout. Translation must run before scrubbing: it moves a
// slot to a token outside the mso range, where the scrub no longer finds it, while a slot scrubbed
// first would keep its deleted flag through translation. The break getters try the CSS 3 token
// before the CSS 2 one whatever the legacy switch says; the switch steers the setters. Forms
// without a bundle work on the palette's own access.
constexpr uint32_t mso_first = 0x700001F5u;
constexpr uint32_t mso_last = 0x70000256u;
constexpr uint32_t mso_margin_top_alt = 0x70000229u;
constexpr uint32_t mso_margin_bottom_alt = 0x70000228u;
constexpr uint32_t mso_number_format = 0x7000022Bu;
constexpr uint32_t text_underline_style = 0x7000011Au;
constexpr uint32_t text_align = 0x700000F9u;
constexpr uint32_t keyword_2 = 0x38000002u;  // "Double" for underlines, "Right" for alignment
constexpr uint32_t translated = 0x10000000u;
constexpr uint32_t kept_beside = 0x20000000u;

constexpr uint32_t break_before = 0x7000004Au;
constexpr uint32_t break_after = 0x70000049u;
constexpr uint32_t break_inside = 0x7000004Bu;
constexpr uint32_t page_break_before = 0x700000D4u;
constexpr uint32_t page_break_after = 0x700000D3u;
constexpr uint32_t page_break_inside = 0x700000D5u;

// Folds the case of text only, so part must be given in lower case. Each position of text is tried
// in turn: "Double-Accounting" matches "double-accounting" at the first one.
bool contains_nc(const char* text, const char* part) {
  const size_t n = std::strlen(part);
  for (; *text; ++text) {
    size_t i = 0;
    while (i < n && text[i]) {
      char x = text[i], y = part[i];
      if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
      if (x != y) break;
      ++i;
    }
    // A match needs the whole of part; text that runs out early leaves i below n.
    if (i == n) return true;
  }
  return false;
}

// The first live slot of the token other than `except`; -1 when none.
int live_slot(sgml_data_s* d, uint32_t token, int except) {
  // Deleted slots are passed over, so a property removed by an earlier step does not count as
  // present.
  for (int i = 0; i < d->parameter_count; ++i)
    if (i != except && d->parameters[i].token == token && !(d->parameters[i].flags & SGML_PARAM_DELETED)) return i;
  return -1;
}

const char* heap_text(sgml_data_s* d, uint32_t word) {
  // Null for a value that is not a pt string, so callers test the text before comparing it.
  if (!sgml_element::is_pt_string(word)) return nullptr;
  return sgml_data::get_string_pointer(d, word);
}

// The break ordinal of a record: the first property given, as a keyword.
int break_ordinal(sgml_element* e, uint32_t css3, uint32_t css2) {
  uint32_t word = 0;
  // The CSS 2 token is asked for only when the CSS 3 one is absent, so a record holding both
  // answers with CSS 3.
  if (sgml_element::get_parameter(&e->data, css3, &word) < 0 && sgml_element::get_parameter(&e->data, css2, &word) < 0)
    return 0;
  // Only words in the keyword range carry an ordinal: 0x38000003 gives 3. Another kind of value
  // gives 0, the same answer as no property at all.
  return word >= 0x38000000u && word <= 0x3FFFFFFFu ? static_cast<int>(word & 0xFFFF) : 0;
}

// Unlike break_ordinal, hands back the raw word whatever its kind, and tells an absent property
// apart with ERROR_EOD.
int break_word(sgml_element* e, uint32_t css3, uint32_t css2, uint32_t* word) {
  if (sgml_element::get_parameter(&e->data, css3, word) >= 0) return 0;
  return sgml_element::get_parameter(&e->data, css2, word) >= 0 ? 0 : ERROR_EOD;
}

}  // namespace

// ---- MSO translation ----

int css::translate_mso_properties(sgml_data_s* d) {
  if (!d) return ERROR_PARAMETER;
  sgml_data::init_pointers(d);
  for (int i = 0; i < d->parameter_count; ++i) {
    sgml_parameter_s& slot = d->parameters[i];
    const char* text = heap_text(d, slot.value);
    // Only the value "auto" is carried over to the standard margin; a slot with another value
    // keeps its mso token and is left to the scrub.
    if ((slot.token == mso_margin_top_alt || slot.token == mso_margin_bottom_alt) && text &&
        css_palette_detail::equals_nc(text, "auto")) {
      const uint32_t standard =
          slot.token == mso_margin_top_alt ? css_palette_detail::MARGIN_TOP : css_palette_detail::MARGIN_BOTTOM;
      const int earlier = live_slot(d, standard, i);
      // The standard margin already in the record gives way to this slot. With two "auto" slots
      // for the same side, the first has been renamed by the time the second is reached, so it is
      // found here and deleted in turn.
      if (earlier >= 0) d->parameters[earlier].flags |= SGML_PARAM_DELETED;
      slot.token = standard;
    } else if (slot.token == text_underline_style && slot.value >= 0xD8000000u && slot.value <= 0xDFFFFFFFu) {
      const char* stored = sgml_data::get_string_pointer(d, slot.value);
      if (stored && contains_nc(stored, "double-accounting")) {
        // The value becomes a proper keyword, so the error bits that came with the stored text are
        // cleared along with it.
        slot.value = keyword_2;
        slot.flags &= ~SGML_PARAM_ERROR_BITS;
      }
    } else if (slot.token == mso_number_format && text && !css_palette_detail::equals_nc(text, "general") &&
               !css_palette_detail::equals_nc(text, "\\@")) {
      const int aligned = live_slot(d, text_align, i);
      if (aligned >= 0) {
        // An alignment given in the record wins over the one implied by the number format: it is
        // only flagged, and the mso slot stays as it is.
        d->parameters[aligned].flags |= kept_beside;
      } else {
        // With no live alignment, the slot itself becomes one: a format of "0.00" turns into a
        // right text-align flagged as translated. "General" and "\@" do not get this far.
        slot.token = text_align;
        slot.value = keyword_2;
        slot.flags = (slot.flags & ~SGML_PARAM_ERROR_BITS) | translated;
      }
    }
  }
  return 0;
}

int css::translate_mso_properties() {
  // Run before the loop reads dd from the rules. A rule without a record is skipped, which also
  // rules out the one error that the per-record form returns.
  normalize_pointers();
  for (css_rule_s& rule : rules)
    if (rule.dd) translate_mso_properties(rule.dd);
  return 0;
}

int css::scrub_mso_properties(sgml_data_s* d) {
  if (!d) return ERROR_PARAMETER;
  sgml_data::init_pointers(d);
  // The range test is on the token the slot has now, so a margin renamed from 0x70000229 to
  // 0x700000B0 survives.
  for (int i = 0; i < d->parameter_count; ++i)
    if (d->parameters[i].token >= mso_first && d->parameters[i].token <= mso_last)
      d->parameters[i].flags |= SGML_PARAM_DELETED;
  return 0;
}

int css::scrub_mso_properties() {
  normalize_pointers();
  for (css_rule_s& rule : rules)
    if (rule.dd) scrub_mso_properties(rule.dd);
  return 0;
}

// ---- Page breaks ----

int css::is_legcacy_page_break_enabled() { return sgml_code::get_css_lpb_flag(); }

int css::css2_to_css3_page_break(int ordinal) {
  // Takes a bare ordinal or a whole keyword word, as the upper bits are dropped: 0x38000009 counts
  // as 9 and gives 2.
  const int k = ordinal & 0xFFFF;
  switch (k) {
    // Several ordinals merge (1, 2 and 9 all give 2), so the mapping cannot be undone from its
    // result.
    case 1: case 9: return 2;
    case 10: return 8;
    case 13: return 12;
    case 2: case 3: case 8: case 11: case 12: return k;
    case 4: case 5: case 6: case 7: return ERROR_FUNCTION_NOT_SUPPORTED;
    default: return ERROR_RANGE;
  }
}

int css::css2_to_css3_page_break_inside(int ordinal) {
  // Narrower than the before/after mapping: 3 is the one ordinal accepted, and 2, which the other
  // returns unchanged, is a range error here.
  const int k = ordinal & 0xFFFF;
  if (k == 3) return 3;
  if (k >= 4 && k <= 7) return ERROR_FUNCTION_NOT_SUPPORTED;
  return ERROR_RANGE;
}

int css::get_page_break_before(sgml_access* bundle) {
  // A null bundle reads as 0, just like a record with no break property.
  return bundle ? break_ordinal(&bundle->element, break_before, page_break_before) : 0;
}
int css::get_page_break_after(sgml_access* bundle) {
  return bundle ? break_ordinal(&bundle->element, break_after, page_break_after) : 0;
}
int css::get_page_break_inside(sgml_access* bundle) {
  return bundle ? break_ordinal(&bundle->element, break_inside, page_break_inside) : 0;
}
int css::get_page_break_before() { return get_page_break_before(access); }
int css::get_page_break_after() { return get_page_break_after(access); }
int css::get_page_break_inside() { return get_page_break_inside(access); }

int css::get_page_break_before(sgml_access* bundle, uint32_t* word) {
  // A null bundle is an error in this form, so the form without a bundle fails with
  // ERROR_PARAMETER when the palette has no access.
  if (!bundle || !word) return ERROR_PARAMETER;
  return break_word(&bundle->element, break_before, page_break_before, word);
}
int css::get_page_break_after(sgml_access* bundle, uint32_t* word) {
  if (!bundle || !word) return ERROR_PARAMETER;
  return break_word(&bundle->element, break_after, page_break_after, word);
}
int css::get_page_break_inside(sgml_access* bundle, uint32_t* word) {
  if (!bundle || !word) return ERROR_PARAMETER;
  return break_word(&bundle->element, break_inside, page_break_inside, word);
}
int css::get_page_break_before(uint32_t* word) { return get_page_break_before(access, word); }
int css::get_page_break_after(uint32_t* word) { return get_page_break_after(access, word); }
int css::get_page_break_inside(uint32_t* word) { return get_page_break_inside(access, word); }

int css::set_page_break_before(sgml_access* bundle, uint32_t word) {
  if (!bundle) return ERROR_PARAMETER;
  // The word is stored as given under the token that the switch picks, without the ordinal mapping
  // of the keyword form.
  return bundle->element.set_parameter(is_legcacy_page_break_enabled() ? page_break_before : break_before, word);
}
int css::set_page_break_before(uint32_t word) { return set_page_break_before(access, word); }

int css::set_page_break_before_keyword(sgml_access* bundle, int ordinal) {
  if (!bundle) return ERROR_PARAMETER;
  if (is_legcacy_page_break_enabled()) {
    const int mapped = css2_to_css3_page_break(ordinal);
    if (mapped >= 0)
      return bundle->element.set_parameter(page_break_before, 0x38000000u + static_cast<uint32_t>(mapped & 0xFFFF));
  }
  // Reached with the switch off, and also with it on when the mapping refuses the ordinal: 5 is
  // then stored as 0x38000005 under the CSS 3 token.
  return bundle->element.set_parameter(break_before, 0x38000000u + static_cast<uint32_t>(ordinal & 0xFFFF));
}
int css::set_page_break_before_keyword(int) { return 0; }
