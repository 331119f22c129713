// Instance records of the XBRL model: contexts, units and facts added with
// every parameter checked, contexts and units compared by content, and the
// sorts and look-ups by id of contexts, units and footnotes.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/vocabularies.h"
#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/SGML/xbrl/xbrl_model_detail.h"
#include "FrameWork/SGML/xbrl/xbrl_model_search.h"
#include "FrameWork/SGML/xbrl/xbrl_transform_detail.h"
#include "FrameWork/Support/strings/date.h"
#include "FrameWork/Support/strings/date_parse.h"
#include "FrameWork/Support/strings/xstring.h"

using namespace xm_model;

namespace {

// Both are bits of one options word, so 3 asks for both. The add functions for contexts and units
// test the two; the one for facts tests only SKIP_CHECKS and marks its record as made by script.
constexpr uint32_t SKIP_CHECKS = 1;
constexpr uint32_t MADE_OUTSIDE = 2;

// A fault with one text put in, cut to 64 bytes.
int fault(char* msg, int code, const char* format, const char* item) {
  // A null msg is allowed and only drops the text. Otherwise the caller's buffer must hold
  // MESSAGE_LIMIT bytes. The code comes back unchanged, so a check can report and leave in one
  // return statement.
  if (msg) std::snprintf(msg, xm_xfrm::MESSAGE_LIMIT, format, xm_xfrm::quoted(item, 64).c_str());
  return code;
}

// The id must not be null, since a std::string is built from it; the callers test for empty first.
// The library check gets a writable copy, so the caller's text is never handed to it, and only an
// answer of exactly 1 counts as valid.
bool is_valid_id(const char* id) {
  std::string copy = id;
  return xml_dtd::is_valid_id(copy.data()) == 1;
}

// The text first goes through end_of_day_as_next_day, so both dates of a context are compared in
// the same normalised form. The temporary string lives until the conversion has returned.
bool iso_date(const char* text, FILETIME* time) {
  return date::iso_string_to_file_time(xm_model::end_of_day_as_next_day(text).c_str(), time) >= 0;
}

}  // namespace

// ---- Contexts ----

int xbrl_model::add_context(xm_context_p_s* c, char* msg, uint32_t options) {
  // The work runs in three stages: check the caller's pointer form, copy its texts into the pool
  // and the dates into a stored record, then hand that record to the overload for xm_context_s. A
  // failure in the first two stages returns before any context is added. The result is the new
  // index or a negative code.
  if (c == nullptr) return ERROR_PARAMETER;
  if (msg) msg[0] = 0;
  // The dimension, domain and member checks below look concepts up, so a pending sort of the
  // concepts has to be done first.
  if (control & XM_CONTROL_CONCEPTS_UNSORTED) sort_concepts();
  if (!(options & SKIP_CHECKS)) {
    if (empty(c->id)) return fault(msg, ERROR_SYNTAX, "Parameter 'id' is required");
    if (!is_valid_id(c->id)) return fault(msg, ERROR_SYNTAX, "Parameter 'id' syntax error");
    if (empty(c->entity)) return fault(msg, ERROR_SYNTAX, "Parameter 'entity' is required");
    if (empty(c->scheme)) return fault(msg, ERROR_SYNTAX, "Parameter 'scheme' is required");
    if (empty(c->date_a)) return fault(msg, ERROR_SYNTAX, "Parameter 'date_a' is required");
    // "forever" stands alone as a period: it is not parsed as a date, and a date_b beside it is
    // refused.
    if (std::strcmp(c->date_a, "forever") == 0) {
      if (!empty(c->date_b)) return fault(msg, ERROR_PARAMETER, "'date_a' as date required for 'date_b'");
    } else {
      FILETIME a{}, b{};
      if (!iso_date(c->date_a, &a)) return fault(msg, ERROR_SYNTAX, "Syntax error in 'date_a' field");
      // Without date_b the context is an instant and date_a needs only to parse. With it, the two
      // times are compared after parsing and not as text; equal times pass.
      if (!empty(c->date_b)) {
        if (!iso_date(c->date_b, &b)) return fault(msg, ERROR_SYNTAX, "Syntax error in 'date_b' field");
        if (date::compare_file_times(a, b) > 0) return fault(msg, ERROR_PARAMETER, "'date_a' must be before 'date_b'");
      }
    }
    // Slots are filled from the front. The first empty dimension ends the list, so with slots 0
    // and 2 filled and slot 1 empty, slot 2 is neither checked here nor stored below.
    for (int slot = 0; slot < XM_CONTEXT_MAX_MEMBERS && !empty(c->dimension[slot]); ++slot) {
      if (find_concept_element(c->dimension[slot]) < 0)
        return fault(msg, ERROR_PARAMETER, "Dimension '%s' not found or syntax error", c->dimension[slot]);
      char number[64];
      // The domain decides the kind of member. Without one the member is explicit and its value
      // must be a known concept. With one it is typed: the domain must be a known concept, while
      // the value only has to be present.
      if (empty(c->domain[slot])) {
        if (empty(c->value[slot])) {
          std::snprintf(number, sizeof number, "'member' %d is required with dimension", slot);
          return fault(msg, ERROR_PARAMETER, number);
        }
        if (find_concept_element(c->value[slot]) < 0)
          return fault(msg, ERROR_PARAMETER, "Member '%s' not found or syntax error", c->value[slot]);
      } else {
        if (find_concept_element(c->domain[slot]) < 0)
          return fault(msg, ERROR_PARAMETER, "Domain '%s' not found or syntax error", c->domain[slot]);
        if (empty(c->value[slot])) {
          std::snprintf(number, sizeof number, "'member' %d is required with domain", slot);
          return fault(msg, ERROR_PARAMETER, number);
        }
      }
    }
  }
  // Zeroing the record matters: offset 0 reads as the empty text, so slots and fields that are not
  // filled below are already valid.
  xm_context_s record{};
  int result;
  if ((result = store(pool, c->id, &record.id)) < 0 || (result = store(pool, c->entity, &record.entity)) < 0 ||
      (result = store(pool, c->scheme, &record.scheme)) < 0)
    return result;
  const char* date_b = c->date_b ? c->date_b : "";
  // The dates are kept inside the record, not in the pool. The array of 32 bytes takes 31
  // characters and the terminator, so a text of 32 or more is refused before strcpy runs. This
  // test also holds when the checks were skipped.
  if (std::strlen(c->date_a ? c->date_a : "") >= XM_DATE_SIZE || std::strlen(date_b) >= XM_DATE_SIZE)
    return ERROR_OVERFLOW;
  std::strcpy(record.date_a, c->date_a ? c->date_a : "");
  if (!empty(date_b)) std::strcpy(record.date_b, date_b);
  for (int slot = 0; slot < XM_CONTEXT_MAX_MEMBERS && !empty(c->dimension[slot]); ++slot) {
    if ((result = store(pool, c->dimension[slot], &record.dimension[slot])) < 0) return result;
    // This is the same rule as in the checks, now recorded in the slot's flag: a domain makes it
    // XM_MEMBER_TYPED, no domain XM_MEMBER_EXPLICIT. The domain offset of an explicit member stays
    // 0.
    const bool typed = !empty(c->domain[slot]);
    if (typed && (result = store(pool, c->domain[slot], &record.domain[slot])) < 0) return result;
    if ((result = store(pool, c->value[slot], &record.value[slot])) < 0) return result;
    record.member_flags[slot] = typed ? XM_MEMBER_TYPED : XM_MEMBER_EXPLICIT;
  }
  record.c_sx = record.c_sy = record.c_ex = record.c_ey = -1;
  record.ct_flags = (options & MADE_OUTSIDE) ? XM_RECORD_OUTSIDE_SOURCE : 0;
  const int index = add_context(&record);
  // The mark is set only once the record is in the table. It makes the next add of a fact sort the
  // contexts before looking one up; as that sort is by id, the index returned here may then belong
  // to another context.
  if (index >= 0) control |= XM_CONTROL_CONTEXTS_ADDED;
  return index;
}

namespace {

// The content order of contexts: entity, scheme, the dates, then each
// slot's dimension, domain and value.
template <typename Compare, typename End>
int context_order(const xm_context_p_s* a, const xm_context_p_s* b, Compare compare, End slot_end) {
  // The id is left out on purpose of the order: contexts with different ids but the same entity,
  // scheme, dates and slots compare as 0. The first difference decides, so a later field counts
  // only when those before it are equal.
  const char* const fields_a[] = {a->entity, a->scheme, a->date_a, a->date_b};
  const char* const fields_b[] = {b->entity, b->scheme, b->date_a, b->date_b};
  for (int i = 0; i < 4; ++i)
    if (const int c = compare(fields_a[i], fields_b[i])) return c;
  for (int slot = 0; slot < XM_CONTEXT_MAX_MEMBERS; ++slot) {
    // Entry i belongs to a and entry i + 3 to b, which is what the loop below pairs up. How null
    // texts compare and when a slot counts as the end are left to the two function objects, the
    // only points where the callers differ.
    const char* const six[] = {a->dimension[slot], a->domain[slot], a->value[slot],
                               b->dimension[slot], b->domain[slot], b->value[slot]};
    if (slot_end(six)) break;
    for (int i = 0; i < 3; ++i)
      if (const int c = compare(six[i], six[i + 3])) return c;
  }
  return 0;
}

// Folds a comparison to -1, 0 or 1, so -7 becomes -1 and 12 becomes 1.
int sign_of(int c) { return c < 0 ? -1 : c > 0 ? 1 : 0; }

}  // namespace

// Here a slot ends the comparison only when all six pointers are null; an empty text that is not
// null keeps it going. A null record gives ERROR_PARAMETER, which a caller must not read as an
// order.
int xbrl_model::compare_record(const xm_context_p_s* a, const xm_context_p_s* b) {
  if (a == nullptr || b == nullptr) return ERROR_PARAMETER;
  return context_order(
      a, b, [](const char* x, const char* y) { return sign_of(xString::compare_strings(x, y)); },
      [](const char* const* six) {
        for (int i = 0; i < 6; ++i)
          if (six[i] != nullptr) return false;
        return true;
      });
}

// Unlike compare_record, this takes null and empty as the same text, both in the comparison and in
// the test for the last slot. The result keeps whatever size xm_text::compare gives it, so only
// its sign should be used.
int xbrl_model::contexts_compare_all(const xm_context_p_s* a, const xm_context_p_s* b) {
  if (a == nullptr || b == nullptr) return ERROR_PARAMETER;
  return context_order(
      a, b, [](const char* x, const char* y) { return xm_text::compare(x ? x : "", y ? y : ""); },
      [](const char* const* six) {
        for (int i = 0; i < 6; ++i)
          if (six[i] != nullptr && six[i][0] != 0) return false;
        return true;
      });
}

// Walks the table from the start and returns the first context with equal content, whatever its
// id. It needs no sorted table, but its cost grows with the number of contexts. ERROR_EOD means
// that none matches.
int xbrl_model::match_record(xm_context_p_s* record) {
  if (record == nullptr) return ERROR_PARAMETER;
  xm_context_p_s stored;
  for (int i = 0; i < contexts.count(); ++i) {
    context_structure_to_string_pointers(contexts.at(i), &stored);
    if (compare_record(&stored, record) == 0) return i;
  }
  return ERROR_EOD;
}

// Sorting clears the mark of contexts (units) added since the last sort, so
// that the next checking add of a fact does not sort again.
int xbrl_model::sort_contexts() {
  control &= ~XM_CONTROL_CONTEXTS_ADDED;
  return xm_search::sort_records(contexts, xm_search::by(this, &xm_context_s::id));
}

// Looks an id up in the order that sort_contexts makes; it does not sort by itself, so after
// adding contexts the sort must come first, as add_fact does it. A null id is reported as not
// found.
int xbrl_model::find_context(const char* id) {
  if (xm_search::search_busy(this, "xbrl_model::find_context")) return ERROR_CONTEXT;
  if (id == nullptr) return ERROR_EOD;
  // The key need not be in the pool. The hold gives the model the text to look for, and the
  // probe's offset XM_SEARCH_KEY tells the comparator to read that text. The hold must be made
  // before the search and last until it returns; the busy test above comes before it, so a search
  // under way keeps its own key.
  xm_search::key_hold hold(this, id);
  xm_context_s probe{};
  probe.id = XM_SEARCH_KEY;
  return xm_search::search_records(this, contexts, xm_search::by(this, &xm_context_s::id), probe, false);
}

// ---- Units ----

int xbrl_model::add_unit(xm_unit_p_s* u, char* msg, uint32_t options) {
  if (u == nullptr) return ERROR_PARAMETER;
  if (msg) msg[0] = 0;
  if (!(options & SKIP_CHECKS)) {
    if (empty(u->id)) return fault(msg, ERROR_SYNTAX, "Parameter 'id' is required");
    if (!is_valid_id(u->id)) return fault(msg, ERROR_SYNTAX, "Parameter 'id' syntax error");
    // A unit is either a list of measures or a numerator with a denominator, and measure[0] alone
    // decides which. A numerator without a denominator fails the first test below; a measure
    // together with either divide part fails the second.
    const bool measure = !empty(u->measure[0]);
    if (!measure && (empty(u->divide_numerator) || empty(u->divide_denominator)))
      return fault(msg, ERROR_SYNTAX, "'measure' or divide parameters required");
    if (measure && (!empty(u->divide_numerator) || !empty(u->divide_denominator)))
      return fault(msg, ERROR_SYNTAX, "'measure' cannot be used with divide parameters");
  }
  xm_unit_s record{};
  int result;
  if ((result = store(pool, u->id, &record.id)) < 0) return result;
  // As with the slots of a context, the first empty measure ends the list, and at most ten are
  // stored. The rest stay at offset 0.
  for (int i = 0; i < XM_UNIT_MAX_MEASURES && !empty(u->measure[i]); ++i)
    if ((result = store(pool, u->measure[i], &record.measure[i])) < 0) return result;
  if (!empty(u->divide_numerator) && (result = store(pool, u->divide_numerator, &record.divide_numerator)) < 0)
    return result;
  if (!empty(u->divide_denominator) && (result = store(pool, u->divide_denominator, &record.divide_denominator)) < 0)
    return result;
  record.u_sx = record.u_sy = -1;
  record.un_flags = (options & MADE_OUTSIDE) ? XM_RECORD_OUTSIDE_SOURCE : 0;
  const int index = add_unit(&record);
  // add_fact reads this mark and sorts the units before it looks a unit_id up.
  if (index >= 0) control |= XM_CONTROL_UNITS_ADDED;
  return index;
}

// Measures are compared slot by slot, so their order counts. The loop ends only when both slots
// are empty: with one measure against two, the second slot is still compared and decides. The id
// takes no part.
int xbrl_model::compare_record(const xm_unit_p_s* a, const xm_unit_p_s* b) {
  if (a == nullptr || b == nullptr) return ERROR_PARAMETER;
  for (int i = 0; i < XM_UNIT_MAX_MEASURES; ++i) {
    if (empty(a->measure[i]) && empty(b->measure[i])) break;
    if (const int c = sign_of(xString::compare_strings(a->measure[i], b->measure[i]))) return c;
  }
  if (const int c = sign_of(xString::compare_strings(a->divide_numerator, b->divide_numerator))) return c;
  return sign_of(xString::compare_strings(a->divide_denominator, b->divide_denominator));
}

// A unit with an id but no measure and no divide part still counts as empty, and so does a null
// pointer.
int xbrl_model::is_record_empty(const xm_unit_p_s* record) {
  if (record == nullptr) return 1;
  return empty(record->measure[0]) && empty(record->divide_numerator) && empty(record->divide_denominator) ? 1 : 0;
}

int xbrl_model::match_record(xm_unit_p_s* record) {
  if (record == nullptr) return ERROR_PARAMETER;
  xm_unit_p_s stored;
  for (int i = 0; i < units.count(); ++i) {
    unit_structure_to_string_pointers(units.at(i), &stored);
    if (compare_record(&stored, record) == 0) return i;
  }
  return ERROR_EOD;
}

int xbrl_model::sort_units() {
  control &= ~XM_CONTROL_UNITS_ADDED;
  return xm_search::sort_records(units, xm_search::by(this, &xm_unit_s::id));
}

int xbrl_model::find_unit(const char* id) {
  if (xm_search::search_busy(this, "xbrl_model::find_unit")) return ERROR_CONTEXT;
  if (id == nullptr) return ERROR_EOD;
  xm_search::key_hold hold(this, id);
  xm_unit_s probe{};
  probe.id = XM_SEARCH_KEY;
  return xm_search::search_records(this, units, xm_search::by(this, &xm_unit_s::id), probe, true);
}

// ---- Facts ----

int xbrl_model::add_fact(xm_fact_p_s* f, char* msg, uint32_t options) {
  if (f == nullptr) return ERROR_PARAMETER;
  if (msg) msg[0] = 0;
  // Pending sorts run first, since the look-ups below need their tables in order. They run even
  // with SKIP_CHECKS. Indices of contexts and units taken before this call may be out of date
  // afterwards.
  if (control & XM_CONTROL_CONTEXTS_ADDED) sort_contexts();
  if (control & XM_CONTROL_UNITS_ADDED) sort_units();
  if (control & XM_CONTROL_CONCEPTS_UNSORTED) sort_concepts();
  // These three start as the caller's texts, and the checks complete them. With SKIP_CHECKS they
  // are stored just as given, and no name is derived from another.
  std::string element = f->element ? f->element : "", prefix = f->prefix ? f->prefix : "",
              concept_name = f->concept_ ? f->concept_ : "";
  if (!(options & SKIP_CHECKS)) {
    if (!empty(f->fact_id) && !is_valid_id(f->fact_id)) return fault(msg, ERROR_SYNTAX, "Parameter 'fact_id' syntax error");
    const bool has_element = !empty(f->element), has_concept = !empty(f->concept_);
    if (!has_element && !has_concept) return fault(msg, ERROR_PARAMETER, "Parameter 'element' or 'concept' required");
    if (has_element && has_concept) return fault(msg, ERROR_PARAMETER, "Either 'element' or 'concept' required");
    if (has_concept) {
      if (empty(f->prefix)) return fault(msg, ERROR_PARAMETER, "Parameter 'prefix' required");
      if (find_concept(f->concept_, f->prefix) < 0) return fault(msg, ERROR_PARAMETER, "Parameter 'element' not found");
      // The caller names the concept in one of two ways and the other is worked out. Prefix "p"
      // and concept "Cash" give the element "p:Cash"; the element "p:Cash" gives the two parts.
      // The joined name is held under 4096 characters, the size of the buffer used for splitting.
      element = prefix + ":" + concept_name;
      if (element.size() >= 4096) return fault(msg, ERROR_PARAMETER, "Parameter 'element' to large");
    } else {
      if (!empty(f->prefix)) return fault(msg, ERROR_PARAMETER, "Conflct 'prefix/element'");
      char p[256], n[4096];
      if (xString::sgml_get_qname_parts(f->element, p, sizeof p, n, sizeof n) < 0)
        return fault(msg, ERROR_PARAMETER, "Parameter 'element' to large");
      if (find_concept(n, p) < 0) return fault(msg, ERROR_PARAMETER, "Parameter 'element' not found");
      // The parts are copied out because the two buffers end with this block, while the names are
      // stored after it.
      prefix = p;
      concept_name = n;
    }
    // Every checked fact needs a known context, but a unit is looked up only when one is named, so
    // facts without a unit pass.
    if (empty(f->context_id)) return fault(msg, ERROR_PARAMETER, "Parameter 'context_id' required");
    if (find_context(f->context_id) < 0) return fault(msg, ERROR_SYNTAX, "Parameter 'context_id' not found");
    if (!empty(f->unit_id) && find_unit(f->unit_id) < 0) return fault(msg, ERROR_SYNTAX, "Parameter 'unit_id' not found");
  }
  xm_fact_s record{};
  int result;
  if (!empty(f->fact_id) && (result = store(pool, f->fact_id, &record.fact_id)) < 0) return result;
  record.precision = f->precision;
  record.decimals = f->decimals;
  record.nil = f->nil;
  if ((result = store(pool, element.c_str(), &record.element)) < 0 ||
      (result = store(pool, prefix.c_str(), &record.prefix)) < 0 ||
      (result = store(pool, concept_name.c_str(), &record.concept_)) < 0 ||
      (result = store(pool, f->context_id, &record.context_id)) < 0)
    return result;
  if (!empty(f->unit_id) && (result = store(pool, f->unit_id, &record.unit_id)) < 0) return result;
  if (!empty(f->language) && (result = store(pool, f->language, &record.language)) < 0) return result;
  record.transform = f->transform;
  record.sign = f->sign;
  // Where the fact stands in its source, as the caller gives it.
  record.o_sx = f->o_sx, record.o_sy = f->o_sy, record.o_ex = f->o_ex, record.o_ey = f->o_ey;
  record.d_sx = f->d_sx, record.d_sy = f->d_sy, record.d_ex = f->d_ex, record.d_ey = f->d_ey;
  record.c_sx = f->c_sx, record.c_sy = f->c_sy, record.c_ex = f->c_ex, record.c_ey = f->c_ey;
  const int code = f->transform;
  // With 0, -1, -2 or -4 the data is stored as it is and raw_data stays empty. With any other code
  // the caller's text goes to raw_data and the transformed text to data.
  if (code != 0 && code != -1 && code != -2 && code != -4) {
    const char* data = f->data ? f->data : "";
    if (!empty(data) && (result = store(pool, data, &record.raw_data)) < 0) return result;
    if (std::strlen(data) > 4046) return fault(msg, ERROR_PARAMETER, "Transform source data is too large");
    char output[4096];
    char message[xm_xfrm::MESSAGE_LIMIT] = "";
    const int transformed =
        load_ixbrl_apply_transformation(static_cast<uint32_t>(code), 1, data, output, message, sizeof output);
    // The transformation writes into a local message because msg may be null. Its text is copied
    // out only on failure, its negative code is returned, and the fact is not added.
    if (transformed < 0) {
      if (msg) std::snprintf(msg, xm_xfrm::MESSAGE_LIMIT, "%s", message);
      return transformed;
    }
    // An empty result is not stored; data keeps offset 0, which already means the empty text.
    if (output[0] && (result = store(pool, output, &record.data)) < 0) return result;
  } else if (!empty(f->data) && (result = store(pool, f->data, &record.data)) < 0) {
    return result;
  }
  // The caller's flags are kept and the script mark is added: 0x100 becomes 0x4100.
  record.attributes = f->attributes | XM_RECORD_BY_SCRIPT;
  return add_fact(&record);
}

// ---- Footnotes ----

int xbrl_model::sort_footnotes() {
  // Each table is put in the order its own finder searches by: footnotes by label, locators by
  // href, arcs by from. The three find functions below do not sort, so this has to run after the
  // tables have changed.
  xm_search::sort_records(footnotes, xm_search::by(this, &xm_footnote_s::label));
  xm_search::sort_records(footnote_locators, xm_search::by(this, &xm_locator_s::href));
  return xm_search::sort_records(footnote_arcs, xm_search::by(this, &xm_arc_s::from));
}

int xbrl_model::find_footnote(const char* label) {
  if (xm_search::search_busy(this, "xbrl_model::find_footnote")) return ERROR_CONTEXT;
  if (label == nullptr) return ERROR_EOD;
  xm_search::key_hold hold(this, label);
  xm_footnote_s probe{};
  probe.label = XM_SEARCH_KEY;
  return xm_search::search_records(this, footnotes, xm_search::by(this, &xm_footnote_s::label), probe, false);
}

int xbrl_model::find_footnote_loc(const char* href) {
  if (xm_search::search_busy(this, "xbrl_model::find_footnote_loc")) return ERROR_CONTEXT;
  if (href == nullptr) return ERROR_EOD;
  xm_search::key_hold hold(this, href);
  xm_locator_s probe{};
  probe.href = XM_SEARCH_KEY;
  return xm_search::search_records(this, footnote_locators, xm_search::by(this, &xm_locator_s::href), probe, true);
}

int xbrl_model::find_footnote_arc(const char* from) {
  if (xm_search::search_busy(this, "xbrl_model::find_footnote_arc")) return ERROR_CONTEXT;
  if (from == nullptr) return ERROR_EOD;
  xm_search::key_hold hold(this, from);
  xm_arc_s probe{};
  probe.from = XM_SEARCH_KEY;
  return xm_search::search_records(this, footnote_arcs, xm_search::by(this, &xm_arc_s::from), probe, true);
}
