// Table, row, column, cell, series and complete-fact codes: each family's
// loader from a decoded code into its plain record and its writer back into
// parameters, the row and column label readers, and two tests on codes.
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/SGML/ixbrl/vtq_data.h"
#include "FrameWork/SGML/ixbrl/vtq_detail.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

// The cast makes this negative, so callers that test for a result below zero see a wrong record
// type as a failure.
constexpr int WRONG_KIND = static_cast<int>(0x84008000u);
// Further calculations are dropped without an error when loading, and the writer stops at the same
// number.
constexpr int MAX_CALCULATIONS = 5;

// The position in this table is the value kept in the table record's type, so the order must not
// change: "112" is type 3. Entry 0 stands for no type; the loader never matches it and the writer
// never writes it.
const char* const presentation_types[] = {"0",   "101", "111", "112", "113", "114", "121", "122",
                                          "123", "124", "131", "132", "133", "134", "135"};

bool is_kind(uint32_t type, std::initializer_list<uint32_t> kinds) {
  for (uint32_t k : kinds)
    if (type == k) return true;
  return false;
}

int slot_count(const vtq_data* record) { return record->param_count(); }

// Appends a parameter text (marker included) to the first free slot with its
// kind; underscores are doubled unless the text is already in id form.
int put_param(vtq_data* record, const std::string& text, int16_t kind, bool double_underscores = true) {
  // The parameter count doubles as the index of the first free slot, so parameters lie in the
  // order of the put_param calls.
  const int slot = record->param_count();
  if (slot >= VTQ_MAX_PARAMS) return ERROR_OVERFLOW;
  std::string value = text;
  // Doubling keeps an underscore inside a name apart from the single one that separates
  // parameters: a_b is stored as a__b. It is done before the copy, so the slot's size limit
  // applies to the doubled text.
  if (double_underscores) vtq_detail::replace_all(value, "_", "__");
  vtq_detail::copy_cut(value, record->params[slot].text, VTQ_PARAM_TEXT);
  record->params[slot].kind = kind;
  return 0;
}

// The start of a writer: a cleared record of the type, or the record as it
// stands when appending.
void start_writing(vtq_data* record, uint32_t type, int append) {
  // When appending, the type is left alone as well, so the record must already have the right one.
  if (append) return;
  record->clear();
  record->type = type;
}

// The context of a kind-2 slot (a plain one led by its "c") with "__" made "_".
std::string context_of(const vtq_param_s& slot) {
  char text[VTQ_PARAM_TEXT] = "";
  // A slot that does not convert gives an empty context and no error.
  if (vtq_support::context_to_value(&slot, text) < 0) return std::string();
  std::string context = text;
  vtq_detail::replace_all(context, "__", "_");
  return context;
}

// The element part's parameters that cell codes, date rows and facts share.
void load_element_slot(const vtq_param_s& slot, vtq_element_s* element) {
  switch (slot.kind) {
    case VTQ_PARAM_PRECISION:
      vtq_support::precision_to_values(&slot, element->precision, element->power);
      break;
    case VTQ_PARAM_DISPLAY: {
      uint32_t bits = 0;
      vtq_support::display_type_to_value(&slot, &bits);
      element->display = bits;
      break;
    }
    case VTQ_PARAM_ELEMENT:
      // The text is copied with no marker removed, so the slot must come from a decoded code. The
      // writers below do store the marker letter in the slot.
      vtq_detail::copy_cut(slot.text, element->element, sizeof element->element);
      break;
    case VTQ_PARAM_ROW_DISPLAY:
      vtq_support::rowdata_to_value(&slot, element);
      break;
    case VTQ_PARAM_CALCULATION:
      if (element->calculation_count < MAX_CALCULATIONS) {
        // Parsed into a local first, so a calculation that fails to convert leaves neither a
        // half-filled entry nor a raised count.
        vtq_calc_s calc{};
        if (vtq_support::calculation_to_values(&slot, &calc) >= 0)
          element->calculations[element->calculation_count++] = calc;
      }
      break;
    case VTQ_PARAM_UNIT:
      vtq_support::unit_to_values(&slot, element->unit);
      break;
    // Other kinds are passed over here. Dimensions, contexts, footnotes and continuations are the
    // business of the calling loader.
    default:
      break;
  }
}

// The element part written after the parameters already in the record.
int write_element_part(const vtq_element_s* element, vtq_data* record) {
  // The order of the parameters matters: the row display must come straight after the element,
  // because load_complete_fact recognises a plain slot as row display by that position. From here
  // on a negative rc skips the remaining parameters.
  int rc = put_param(record, std::string("e") + element->element, VTQ_PARAM_ELEMENT);
  char text[VTQ_PARAM_TEXT];
  if (rc >= 0 && vtq_support::value_to_rowdata(element, text) >= 0 && text[0])
    rc = put_param(record, text, VTQ_PARAM_ROW_DISPLAY);
  if (rc >= 0 && (element->precision[0] || element->power[0])) {
    vtq_support::values_to_precision(element->precision, element->power, text);
    rc = put_param(record, text, VTQ_PARAM_PRECISION);
  }
  // Zero is the value a cleared record has, so it is left out and reads back the same.
  if (rc >= 0 && element->display != 0) {
    vtq_support::value_to_display_type(element->display, text);
    rc = put_param(record, text, VTQ_PARAM_DISPLAY);
  }
  if (rc >= 0 && element->unit[0]) rc = put_param(record, std::string("u") + element->unit, VTQ_PARAM_UNIT);
  if (rc >= 0 && element->dimension[0])
    rc = put_param(record, std::string("h") + element->dimension, VTQ_PARAM_DIMENSION);
  static const char modes[] = "ast";
  for (int i = 0; rc >= 0 && i < element->calculation_count && i < MAX_CALCULATIONS; ++i) {
    const vtq_calc_s& calc = element->calculations[i];
    std::string field = "m";
    // The letter is picked by mode: 0 gives a, 1 gives s, 2 gives t, and a larger mode falls back
    // to a. Mode 1 thus writes ms followed by the id.
    field += calc.mode <= 2 ? modes[calc.mode] : 'a';
    field += calc.id;
    rc = put_param(record, field, VTQ_PARAM_CALCULATION);
  }
  return rc < 0 ? rc : 0;
}

// The parameters joined again as a dimension text: plain texts as they are,
// kinds 1 to 5 with their marker letter back, the rest left out.
std::string joined_dimension_text(const vtq_data* record, size_t limit) {
  // Indexed by the slot's kind; the leading blank fills the place of kind 0, which has no marker.
  // The kind test in the loop keeps the index inside the string.
  static const char markers[] = " pcdei";
  std::string text;
  for (int i = 0; i < slot_count(record); ++i) {
    const vtq_param_s& slot = record->params[i];
    if (slot.kind > VTQ_PARAM_ROW_DISPLAY) continue;
    // The separator is added even after an empty slot, so doubled underscores survive: slots A,
    // empty and B give A__B. An empty or omitted first slot leaves one underscore in front, which
    // is removed after the loop.
    if (!text.empty() || i > 0) text += '_';
    if (slot.kind != VTQ_PARAM_PLAIN) text += markers[slot.kind];
    text += slot.text;
  }
  if (!text.empty() && text[0] == '_') text.erase(0, 1);
  // The limit does not count the terminating null, so callers pass their buffer size less one.
  if (text.size() > limit) text.resize(limit);
  return text;
}

// The member after an axis name and its "_" in a series text.
std::string member_after(const std::string& text, const char* axis) {
  // The axis must include its trailing underscore, and the member runs to the next underscore or
  // the end. In dei:LegalEntityAxis_S2_x the member is S2. A missing axis gives an empty string.
  const size_t at = text.find(axis);
  if (at == std::string::npos) return std::string();
  const size_t from = at + std::strlen(axis);
  const size_t to = text.find('_', from);
  return text.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// An empty text counts as blank. A no-break space is accepted as the single byte 0xA0, as the
// entity and as the UTF-8 pair.
bool blank_text(const char* text) {
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    if (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == 0xA0) continue;
    // A no-break space as an entity or in UTF-8.
    if (std::strncmp(reinterpret_cast<const char*>(p), "&nbsp;", 6) == 0) {
      // Five and not six, because the loop's own step adds the last one.
      p += 5;
      continue;
    }
    // Reading p[1] stays inside the string, since p[0] is not the terminator.
    if (p[0] == 0xC2 && p[1] == 0xA0) {
      ++p;
      continue;
    }
    return false;
  }
  return true;
}

}  // namespace

// ---- Table-level codes ----

int vtq_support::load_table_element(vtq_table_s* table, vtq_data* record) {
  if (table == nullptr) return ERROR_PARAMETER;
  if (record == nullptr) record = &current;
  *table = vtq_table_s{};
  // The table is cleared before this test, so after a wrong type the caller holds an empty table
  // and not the values of an earlier one. The other loaders keep the same order.
  if (!is_kind(record->type, {48, 136, 137, 165})) return WRONG_KIND;
  table->code = record->type;
  for (int i = 0; i < slot_count(record); ++i) {
    const vtq_param_s& slot = record->params[i];
    switch (slot.kind) {
      case VTQ_PARAM_PRECISION:
        precision_to_values(&slot, table->precision, table->counted);
        break;
      case VTQ_PARAM_DISPLAY:
        // Letters other than U and D are ignored, and the order of the two does not matter.
        for (const char* p = slot.text; *p; ++p) {
          if (*p == 'U') table->display_u = 1;
          if (*p == 'D') table->display_d = 1;
        }
        break;
      case VTQ_PARAM_ELEMENT:
        vtq_detail::copy_cut(slot.text, table->element, sizeof table->element);
        break;
      case VTQ_PARAM_PLAIN:
        // A plain parameter is a presentation type in code 48 alone. A text that is not in the
        // table leaves type at 0.
        if (record->type == 48)
          for (int t = 1; t < static_cast<int>(std::size(presentation_types)); ++t)
            if (std::strcmp(slot.text, presentation_types[t]) == 0) table->type = t;
        break;
      default:
        break;
    }
  }
  return 0;
}

// Adds the name from the summary and touches nothing else. Call it after the record overload,
// which clears the whole table, the name included.
int vtq_support::load_table_element(vtq_table_s* table, const vtq_summary_s* summary) {
  if (table == nullptr || summary == nullptr) return ERROR_PARAMETER;
  vtq_detail::copy_cut(summary->name, table->name, sizeof table->name);
  return 0;
}

int vtq_support::set_table_element(const vtq_table_s* table, vtq_data* record, int append) {
  if (table == nullptr) return ERROR_PARAMETER;
  if (record == nullptr) record = &current;
  // The type is set to 0 and table->code is not read, so a caller that needs a type in the record
  // sets it after this call or appends to a record that has one.
  start_writing(record, 0, append);
  int rc = 0;
  // The element wins: when both are set, the presentation type is not written. With neither set
  // the record gets no such parameter, and that is not an error.
  if (table->element[0])
    rc = put_param(record, std::string("e") + table->element, VTQ_PARAM_ELEMENT);
  else if (table->type > 0 && table->type < static_cast<int>(std::size(presentation_types)))
    rc = put_param(record, presentation_types[table->type], VTQ_PARAM_PLAIN);
  char text[32];
  if (rc >= 0 && (table->precision[0] || table->counted[0])) {
    values_to_precision(table->precision, table->counted, text);
    rc = put_param(record, text, VTQ_PARAM_PRECISION);
  }
  if (rc >= 0 && (table->display_u || table->display_d)) {
    // The leading d is the parameter's marker, so both flags together give dUD.
    std::string display = "d";
    if (table->display_u) display += 'U';
    if (table->display_d) display += 'D';
    rc = put_param(record, display, VTQ_PARAM_DISPLAY);
  }
  return rc < 0 ? rc : 0;
}

// ---- Row and column elements ----

int vtq_support::load_table_cell_element(vtq_element_s* element, vtq_data* record) {
  if (element == nullptr) return ERROR_PARAMETER;
  if (record == nullptr) record = &current;
  *element = vtq_element_s{};
  if (!is_kind(record->type, {64, 72})) return WRONG_KIND;
  element->code = static_cast<int32_t>(record->type);
  for (int i = 0; i < slot_count(record); ++i) {
    const vtq_param_s& slot = record->params[i];
    // Taken here because load_element_slot passes over dimensions.
    if (slot.kind == VTQ_PARAM_DIMENSION)
      vtq_detail::copy_cut(slot.text, element->dimension, sizeof element->dimension);
    else
      load_element_slot(slot, element);
  }
  return 0;
}

int vtq_support::set_table_cell_element(const vtq_element_s* element, vtq_data* record, int append) {
  if (element == nullptr) return ERROR_PARAMETER;
  if (record == nullptr) record = &current;
  start_writing(record, static_cast<uint32_t>(element->code), append);
  // The record has already been cleared by this point unless appending, so a missing element
  // returns an error with the record's old content gone. The other writers with required fields
  // behave the same way.
  if (!element->element[0]) return VTQ_ERROR_FIELD;
  return write_element_part(element, record);
}

// ---- Row and column contexts ----

int vtq_support::load_table_cell_context(vtq_context_s* context, vtq_data* record) {
  if (context == nullptr) return ERROR_PARAMETER;
  if (record == nullptr) record = &current;
  *context = vtq_context_s{};
  if (!is_kind(record->type, {65, 73})) return WRONG_KIND;
  context->code = static_cast<int32_t>(record->type);
  std::string joined;
  for (int i = 0; i < slot_count(record); ++i) {
    // Plain parameters alone make up the context; the code splits it at single underscores, and
    // they are joined with one again.
    if (record->params[i].kind != VTQ_PARAM_PLAIN) continue;
    if (!joined.empty()) joined += '_';
    joined += record->params[i].text;
  }
  vtq_detail::copy_cut(joined, context->context, sizeof context->context);
  return 0;
}

int vtq_support::set_table_cell_context(const vtq_context_s* context, vtq_data* record, int append) {
  if (context == nullptr) return ERROR_PARAMETER;
  if (record == nullptr) record = &current;
  start_writing(record, static_cast<uint32_t>(context->code), append);
  if (!context->context[0]) return VTQ_ERROR_FIELD;
  // The whole context goes into one slot with its underscores doubled, so it is not split at them
  // when decoded.
  const int rc = put_param(record, context->context, VTQ_PARAM_PLAIN);
  return rc < 0 ? rc : 0;
}

// ---- Date rows ----

int vtq_support::load_table_row_context_element(vtq_row_ce_s* row, vtq_data* record) {
  if (row == nullptr) return ERROR_PARAMETER;
  if (record == nullptr) record = &current;
  *row = vtq_row_ce_s{};
  if (record->type != 67) return WRONG_KIND;
  row->element.code = 67;
  for (int i = 0; i < slot_count(record); ++i) {
    const vtq_param_s& slot = record->params[i];
    // A context slot has to be converted and its doubled underscores undone, while the element
    // kinds listed below are shared with the cell codes. Other kinds in a date row are ignored.
    if (slot.kind == VTQ_PARAM_CONTEXT)
      vtq_detail::copy_cut(context_of(slot), row->context, sizeof row->context);
    else if (slot.kind == VTQ_PARAM_PRECISION || slot.kind == VTQ_PARAM_DISPLAY || slot.kind == VTQ_PARAM_ELEMENT ||
             slot.kind == VTQ_PARAM_ROW_DISPLAY)
      load_element_slot(slot, &row->element);
  }
  return 0;
}

int vtq_support::set_table_row_context_element(const vtq_row_ce_s* row, vtq_data* record, int append) {
  if (row == nullptr) return ERROR_PARAMETER;
  if (record == nullptr) record = &current;
  start_writing(record, 67, append);
  // The context is required and the element is optional, so a row may carry a date alone. The
  // context is written first.
  if (!row->context[0]) return VTQ_ERROR_FIELD;
  int rc = put_param(record, std::string("c") + row->context, VTQ_PARAM_CONTEXT);
  if (rc >= 0 && row->element.element[0]) rc = write_element_part(&row->element, record);
  return rc < 0 ? rc : 0;
}

// ---- Column dimensions and series ----

int vtq_support::load_table_col_context_element(vtq_col_ce_s* column, vtq_data* record) {
  if (column == nullptr) return ERROR_PARAMETER;
  if (record == nullptr) record = &current;
  *column = vtq_col_ce_s{};
  if (record->type != 75) return WRONG_KIND;
  vtq_detail::copy_cut(joined_dimension_text(record, VTQ_MAX_ID), column->context, sizeof column->context);
  return 0;
}

int vtq_support::set_table_col_context_element(const vtq_col_ce_s* column, vtq_data* record, int append) {
  if (column == nullptr) return ERROR_PARAMETER;
  if (record == nullptr) record = &current;
  start_writing(record, 75, append);
  if (!column->context[0]) return VTQ_ERROR_FIELD;
  // The text is already in id form: its single underscores separate axis and member, and doubling
  // them would turn them into part of a name.
  const int rc = put_param(record, column->context, VTQ_PARAM_PLAIN, false);
  return rc < 0 ? rc : 0;
}

// Unlike the loaders, it does not test the record's type, so the parameters of any code can be
// joined. A text too long for the buffer is cut to size - 1 characters.
int vtq_support::load_dimension_text(const vtq_data* record, char* output, int size) {
  if (record == nullptr) record = &current;
  if (output == nullptr || size <= 0) return ERROR_PARAMETER;
  vtq_detail::copy_cut(joined_dimension_text(record, static_cast<size_t>(size - 1)), output,
                       static_cast<size_t>(size));
  return 0;
}

int vtq_support::load_rr_series(vtq_rr_series_s* series, vtq_data* record) {
  if (series == nullptr) return ERROR_PARAMETER;
  if (record == nullptr) record = &current;
  *series = vtq_rr_series_s{};
  if (record->type != 160) return WRONG_KIND;
  // Both members are looked up in the same joined text, cut at 255 characters, so their order in
  // the code does not matter.
  const std::string text = joined_dimension_text(record, 255);
  vtq_detail::copy_cut(member_after(text, "dei:LegalEntityAxis_"), series->legal_entity, sizeof series->legal_entity);
  vtq_detail::copy_cut(member_after(text, "dei:DocumentInformationDocumentAxis_"), series->document,
                       sizeof series->document);
  return 0;
}

int vtq_support::set_rr_series(const vtq_rr_series_s* series, vtq_data* record, int append) {
  if (series == nullptr) return ERROR_PARAMETER;
  if (record == nullptr) record = &current;
  start_writing(record, 160, append);
  // The legal entity is required and the document optional. With document D1 and entity S2 the
  // text is dei:DocumentInformationDocumentAxis_D1_dei:LegalEntityAxis_S2, which load_rr_series
  // takes apart again.
  if (!series->legal_entity[0]) return VTQ_ERROR_FIELD;
  std::string text;
  if (series->document[0])
    text = std::string("dei:DocumentInformationDocumentAxis_") + series->document + "_dei:LegalEntityAxis_" +
           series->legal_entity;
  else
    text = std::string("dei:LegalEntityAxis_") + series->legal_entity;
  const int rc = put_param(record, text, VTQ_PARAM_PLAIN, false);
  return rc < 0 ? rc : 0;
}

// ---- Complete facts ----

int vtq_support::load_complete_fact(vtq_fact_s* fact, vtq_data* record) {
  if (fact == nullptr) return ERROR_PARAMETER;
  if (record == nullptr) record = &current;
  *fact = vtq_fact_s{};
  // Starts at -1 so that a fact without a continuation parameter is not taken for one with order
  // 0.
  fact->grouping.order = -1;
  // Points into the fact itself. A fact copied by assignment still points at the text of the one
  // it was copied from, so the pointer must be set again in the copy. It is set before the type
  // test, so it also holds when the type is wrong.
  fact->element.value_override = fact->override_text;
  if (!is_kind(record->type, {144, 152})) return WRONG_KIND;
  fact->code = static_cast<int32_t>(record->type);
  fact->element.code = fact->code;
  for (int i = 0; i < slot_count(record); ++i) {
    const vtq_param_s& slot = record->params[i];
    switch (slot.kind) {
      case VTQ_PARAM_PLAIN:
        // A plain value right after the element is its row display.
        if (i > 0 && record->params[i - 1].kind == VTQ_PARAM_ELEMENT) rowdata_to_value(slot.text, &fact->element);
        break;
      case VTQ_PARAM_CONTEXT:
        vtq_detail::copy_cut(context_of(slot), fact->context, sizeof fact->context);
        break;
      case VTQ_PARAM_FOOTNOTES:
        footref_to_values(slot.text, fact->footnote_refs);
        break;
      case VTQ_PARAM_CONTINUATION:
        grouping_to_values(&slot, &fact->grouping);
        break;
      // Dimensions are passed over for facts, so the element's dimension stays empty.
      case VTQ_PARAM_DIMENSION:
        break;
      default:
        load_element_slot(slot, &fact->element);
        break;
    }
  }
  // Set once more because the slot readers were handed the element and may have changed the
  // pointer.
  fact->element.value_override = fact->override_text;
  return 0;
}

int vtq_support::set_complete_fact(const vtq_fact_s* fact, vtq_data* record, int append) {
  if (fact == nullptr) return ERROR_PARAMETER;
  if (record == nullptr) record = &current;
  start_writing(record, static_cast<uint32_t>(fact->code), append);
  // A fact needs both its element and its context; either one missing gives the field error.
  if (!fact->element.element[0] || !fact->context[0]) return VTQ_ERROR_FIELD;
  int rc = write_element_part(&fact->element, record);
  if (rc >= 0) rc = put_param(record, std::string("c") + fact->context, VTQ_PARAM_CONTEXT);
  char text[VTQ_PARAM_TEXT];
  if (rc >= 0 && fact->footnote_refs[0]) {
    // A failed conversion leaves rc negative, which also skips the grouping below and is returned
    // to the caller.
    rc = values_to_footrefs(fact->footnote_refs, text);
    // The encoded references are in id form already.
    if (rc >= 0) rc = put_param(record, text, VTQ_PARAM_FOOTNOTES, false);
  }
  if (rc >= 0 && fact->grouping.id[0]) {
    rc = values_to_grouping(&fact->grouping, text);
    if (rc >= 0) rc = put_param(record, text, VTQ_PARAM_CONTINUATION);
  }
  return rc < 0 ? rc : 0;
}

// ---- Labels ----

namespace {

// The top four bits of a token tell its kind, which is why the test masks with 0xF0000000. TD_END
// carries the same kind bits.
constexpr uint32_t CLOSING_KIND = 0x20000000u;
constexpr uint32_t TD_END = 0x2000006Fu;

// The text from the parser's position up to the next closing tag (its
// token into closing, 0 at the end of the document).
void text_to_closing_tag(sgml_parse* parser, char* output, int size, uint32_t* closing) {
  // Emptied on entry, so a caller that loops gets the text of the last stretch alone and not a
  // running total. The size must be at least 1 for the terminator.
  output[0] = 0;
  *closing = 0;
  int used = 0;
  char item[4096];
  while (parser->next_item(item, sizeof item) == 0) {
    if (parser->item_type == SPI_TYPE_TAG) {
      sgml_element* element = parser->get_sgml_element_class();
      // A tag without an element gets token 0, which does not count as closing, so reading goes on
      // past it.
      const uint32_t token = element != nullptr ? element->data.element : 0;
      if ((token & 0xF0000000u) == CLOSING_KIND) {
        *closing = token;
        return;
      }
      // Opening tags add nothing and do not stop the text, while a closing tag of any element ends
      // it. The text of <td><b>Cash</b> thus ends at the closing b.
      continue;
    }
    const int length = static_cast<int>(std::strlen(item));
    const int room = size - 1 - used;
    // Once the buffer is full, take is 0 but the loop keeps reading, so the closing tag is still
    // found when the label is cut.
    const int take = length < room ? length : room;
    std::memcpy(output + used, item, static_cast<size_t>(take));
    used += take;
    output[used] = 0;
  }
}

// Runs a label read from the code's element, with the parser reading on to
// the document's end and put back where it stood afterwards.
template <class Read>
int read_label(sgml_parse* parser, const char* where, char* output, int size, Read read) {
  // Cleared ahead of the checks, so a caller that ignores the result still sees an empty label.
  if (output != nullptr && size > 0) output[0] = 0;
  if (parser == nullptr || parser->get_mapped_data() == nullptr) {
    mb::internal(where, 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  if (output == nullptr || size <= 0) return ERROR_PARAMETER;
  // The position is saved before the range is widened and the callback moves the parser. The
  // callback returns nothing, so its early returns also pass through the restore below.
  sgml_parse_state_s start{};
  parser->save_position(&start);
  // The label lies past the code's element: read on to the document's end.
  parser->set_data_end_range(0, parser->get_mapped_data()->get_total_lines());
  read();
  parser->restore_position(&start);
  // Reading on may have left a different line in the parser's buffer, so the line at the restored
  // position is loaded again.
  parser->reload_line_buffer();
  return 0;
}

}  // namespace

// Gives the first filled cell of the row. With a first cell of &nbsp; and a second of Cash, the
// first pass ends at the closing td with blank text and the second returns Cash. The result is 0
// even when no label was found; the output is then empty.
int vtq_support::load_table_row_label(char* output, int size) {
  return read_label(parser, "vtq_support::load_table_row_label", output, size, [&] {
    // On to the next tag; then the first cell whose text is not blank.
    char item[4096];
    int rc = 0;
    while ((rc = parser->next_item(item, sizeof item)) == 0 && parser->item_type != SPI_TYPE_TAG) {
    }
    if (rc != 0) return;
    uint32_t closing = 0;
    do {
      text_to_closing_tag(parser, output, size, &closing);
    } while (closing == TD_END && blank_text(output));
    // No closing tag before the end of the document means the text belongs to no cell, so it is
    // dropped.
    if (closing == 0) output[0] = 0;
  });
}

// Takes the text up to the first closing tag as it is. Blank cells are not skipped here, since the
// next cell belongs to another column.
int vtq_support::load_table_column_label(char* output, int size) {
  return read_label(parser, "vtq_support::load_table_column_label", output, size, [&] {
    uint32_t closing = 0;
    text_to_closing_tag(parser, output, size, &closing);
    if (closing == 0) output[0] = 0;
  });
}

// ---- Tests ----

int vtq_support::is_heading(const vtq_data* record) {
  // Null and other types answer 0, not an error, so the result can be used directly as a
  // condition.
  if (record == nullptr || (record->type != 64 && record->type != 72)) return 0;
  const int slot = record->find_code(VTQ_PARAM_ROW_DISPLAY);
  if (slot < 0) return 0;
  // The letter B anywhere in the row display text marks a heading; a record without that parameter
  // is not one.
  return std::strchr(record->params[slot].text, 'B') != nullptr ? 1 : 0;
}

// Output may be null when the caller just wants to know whether the code has an element. A wrong
// type and a missing element both give ERROR_SOFT, with the output emptied.
int vtq_support::get_element_param(const vtq_data* record, char* output) {
  if (output != nullptr) output[0] = 0;
  if (record == nullptr || !is_kind(record->type, {64, 128, 132, 136, 144, 152})) return ERROR_SOFT;
  const int slot = record->find_code(VTQ_PARAM_ELEMENT);
  if (slot < 0) return ERROR_SOFT;
  // No size is passed, so the caller's buffer must have room for a whole slot text, VTQ_PARAM_TEXT
  // characters.
  if (output != nullptr) std::strcpy(output, record->params[slot].text);
  return 0;
}
