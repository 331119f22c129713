// The code-list operations of the manager: text to code (lookup_...) and
// code to text (get_...) over the runs of the library's string table, and
// the converters of flags and yes/no answers.
#include <cstring>
#include <string_view>

#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Modules/EDGAR/submission/edgar_text.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"

namespace {

// Translates between display text and numeric codes, naming each run of the string table by its
// first id. The list members pass through list_at, which turns an unknown id into an empty list,
// and then on to the shared lookup or get; a few add a synonym, a catch-all or a blank for "none"
// around that step. Some document type lookups also match the form's own name. The flag and answer
// converters use no list: they compare words directly, with 6 for yes and 7 for no.
const edgar_strings::code_list& list_at(int first_id) {
  static const edgar_strings::code_list none{"", 0, 0, nullptr};
  const edgar_strings::code_list* list = edgar_strings::find_code_list(first_id);
  return list ? *list : none;
}

int lookup_in(int first_id, const char* text) { return edgar_strings::lookup(list_at(first_id), text); }

int get_from(int first_id, int index, char* buffer, size_t size) {
  return edgar_strings::get(list_at(first_id), index, buffer, size);
}

// Codes treated apart from the plain list rules: 10 catches label text the list lacks, and 9 is
// blanked unless the caller asks to see it.
constexpr int investment_type_other = 10;
constexpr int investment_type_none = 9;

}  // namespace

// Defines a lookup and get pair per list: PLAIN_CODE_LIST(act, ...) yields lookup_act and get_act.
// A list with a synonym or a special code is written out below instead.
#define PLAIN_CODE_LIST(name, first)                                           \
  int qvxedgar_man::lookup_##name(const char* text) { return lookup_in(first, text); } \
  int qvxedgar_man::get_##name(int index, char* buffer, size_t size) { return get_from(first, index, buffer, size); }

PLAIN_CODE_LIST(absasset_class, edgar_strings::absasset_class)
PLAIN_CODE_LIST(abssubasset_class, edgar_strings::abssubasset_class)
PLAIN_CODE_LIST(accelerated_status, edgar_strings::accelerated_status)
PLAIN_CODE_LIST(act, edgar_strings::act)
PLAIN_CODE_LIST(filer_relation, edgar_strings::filer_relation)
PLAIN_CODE_LIST(item2, edgar_strings::item2)
PLAIN_CODE_LIST(item_sub_type, edgar_strings::item_sub_type)
PLAIN_CODE_LIST(offering_name, edgar_strings::offering_security_type)
PLAIN_CODE_LIST(offering_payment, edgar_strings::offering_payment)
PLAIN_CODE_LIST(offset_form, edgar_strings::offset_form)
PLAIN_CODE_LIST(payment_type, edgar_strings::fee_payment_method)
PLAIN_CODE_LIST(rule_15ga1_item, edgar_strings::rule_15ga1_item)
PLAIN_CODE_LIST(rule_15ga2_item, edgar_strings::rule_15ga2_item)
PLAIN_CODE_LIST(sro, edgar_strings::sro)
#undef PLAIN_CODE_LIST

int qvxedgar_man::get_asset_class(int index, char* buffer, size_t size) {
  return get_from(edgar_strings::asset_class, index, buffer, size);
}

int qvxedgar_man::lookup_asset_class(const char* text) {
  int code = lookup_in(edgar_strings::asset_class, text);
  // The older name of the debt securities class.
  if (code < 0 && text && qvxedgar_text::equal_nc(text, "Corporate Debt")) code = 13;
  return code;
}

int qvxedgar_man::lookup_investment_type(const char* text) { return lookup_in(edgar_strings::investment_type, text); }

// The result of get_from is dropped and 0 returned for any index, so the caller can judge only by
// the buffer. With show_none 0, the text of index 9 is written first and then blanked.
int qvxedgar_man::get_investment_type(int index, char* buffer, size_t size, int show_none) {
  get_from(edgar_strings::investment_type, index, buffer, size);
  if (show_none == 0 && index == investment_type_none) qvxedgar_text::copy(buffer, size, "");
  return 0;
}

int qvxedgar_man::lookup_investment_type_lbl(const char* text) {
  if (!text || !*text) return -1;
  // Non-empty text never comes back negative: a label missing from the list becomes 10, which
  // get_investment_type_lbl turns into "OTHER", so the wording itself is not kept.
  int code = lookup_in(edgar_strings::investment_type_label, text);
  return code < 0 ? investment_type_other : code;
}

int qvxedgar_man::get_investment_type_lbl(int index, char* buffer, size_t size, int show_none) {
  // Answered before the list is read, since 10 is the catch-all code and its text is fixed here.
  if (index == investment_type_other) {
    qvxedgar_text::copy(buffer, size, "OTHER");
    return 0;
  }
  get_from(edgar_strings::investment_type_label, index, buffer, size);
  if (show_none == 0 && index == investment_type_none) qvxedgar_text::copy(buffer, size, "");
  return 0;
}

int qvxedgar_man::lookup_item(const char* text) { return lookup_in(edgar_strings::item, text); }

// One index serves both runs, so the item and title lists must keep the same order. Only title
// equal to 1 picks the titles.
int qvxedgar_man::get_item(int index, char* buffer, size_t size, int title) {
  return get_from(title == 1 ? edgar_strings::item_title : edgar_strings::item, index, buffer, size);
}

int qvxedgar_man::lookup_related_form(const char* text) { return lookup_in(edgar_strings::related_form, text); }
int qvxedgar_man::lookup_rule_13p1_item(const char* text) { return lookup_in(edgar_strings::rule_13p1_item, text); }
int qvxedgar_man::lookup_rule_13q1_item(const char* text) { return lookup_in(edgar_strings::rule_13q1_item, text); }

// ---- Document types ----

namespace {

// A text not in the list that equals the form's own name, byte for byte,
// stands for the primary document (code 0).
int lookup_with_form_name(int first_id, const char* text, const char* form_name) {
  int code = lookup_in(first_id, text);
  // The list wins over the form name, so a form named like a listed type gets the list's code.
  // Without text or form name the list's own negative result is passed on.
  if (code >= 0 || !text || !form_name) return code;
  return std::strcmp(text, form_name) == 0 ? 0 : -1;
}

}  // namespace

// A missing form leaves the name null, and then only the list decides.
int qvxedgar_man::lookup_document_type(const char* text, int form_index) const {
  const edgar_form_s* form = get_form(form_index);
  return lookup_with_form_name(edgar_strings::document_type, text, form ? form->name : nullptr);
}

int qvxedgar_man::lookup_document_type(const char* text, const char* form_name) {
  return lookup_with_form_name(edgar_strings::document_type, text, form_name);
}

int qvxedgar_man::lookup_document_type_s16(const char* text, int form_index) const {
  const edgar_form_s* form = get_form(form_index);
  return lookup_with_form_name(edgar_strings::document_type_s16, text, form ? form->name : nullptr);
}

int qvxedgar_man::lookup_document_type_s16(const char* text, const char* form_name) {
  return lookup_with_form_name(edgar_strings::document_type_s16, text, form_name);
}

int qvxedgar_man::lookup_document_type_mod(const char* text) {
  int code = lookup_in(edgar_strings::document_type, text);
  // Exact case is needed here: "type1" is not turned into 0.
  if (code < 0 && text && std::strcmp(text, "TYPE1") == 0) code = 0;
  return code;
}

int qvxedgar_man::lookup_document_type_corresp(const char* text) {
  return lookup_in(edgar_strings::document_type_corresp, text);
}
int qvxedgar_man::lookup_document_type_drsltr(const char* text) {
  return lookup_in(edgar_strings::document_type_drsltr, text);
}
int qvxedgar_man::lookup_document_type_irannot(const char* text) {
  return lookup_in(edgar_strings::document_type_irannot, text);
}
int qvxedgar_man::lookup_document_type_rega(const char* text) {
  return lookup_in(edgar_strings::document_type_rega, text);
}
int qvxedgar_man::lookup_document_type_sbsef(const char* text) {
  return lookup_in(edgar_strings::document_type_sbsef, text);
}
int qvxedgar_man::lookup_document_type_sdr(const char* text) {
  return lookup_in(edgar_strings::document_type_sdr, text);
}
int qvxedgar_man::lookup_document_type_sdra(const char* text) {
  return lookup_in(edgar_strings::document_type_sdra, text);
}

// ---- Flags and questions ----

namespace {

bool is(const char* text, const char* word) { return text && qvxedgar_text::equal_nc(text, word); }

}  // namespace

// Null and unlisted words count as off, so "yes" gives 0. The second argument is ignored.
int qvxedgar_man::parse_flag(const char* text, int) {
  return is(text, "1") || is(text, "true") || is(text, "on") ? 1 : 0;
}

int qvxedgar_man::parse_quest(const char* text) { return is(text, "Y") ? 6 : is(text, "N") ? 7 : -1; }

// Takes only 1, 0, true and false; "Y" gives -1 here, as does null.
int qvxedgar_man::parse_quest_tf(const char* text) {
  if (is(text, "1") || is(text, "true")) return 6;
  if (is(text, "0") || is(text, "false")) return 7;
  return -1;
}

// Only 1 is true. An answer code such as 6 would come out as "false"; those belong to
// get_question_tf.
int qvxedgar_man::get_flag(int value, char* buffer, size_t size) {
  qvxedgar_text::copy(buffer, size, value == 1 ? "true" : "false");
  return 0;
}

int qvxedgar_man::get_flag_sum(int value, char* buffer, size_t size) {
  qvxedgar_text::copy(buffer, size, value == 1 ? "Yes" : "No");
  return 0;
}

// Reverses parse_quest: 6 gives "Y", 7 gives "N", and -1 or any other value gives empty text,
// which parse_quest reads back as -1.
int qvxedgar_man::get_question(int value, char* buffer, size_t size) {
  qvxedgar_text::copy(buffer, size, value == 6 ? "Y" : value == 7 ? "N" : "");
  return 0;
}

int qvxedgar_man::get_question_tf(int value, char* buffer, size_t size) {
  qvxedgar_text::copy(buffer, size, value == 6 ? "true" : value == 7 ? "false" : "");
  return 0;
}
