// The document type check: which document types a submission type takes,
// the exhibits barred from or reserved to particular submission types, and
// the two cross checks of a CIK against the CIKs the project names.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Modules/EDGAR/submission/edgar_text.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Modules/EDGAR/submission/validation.h"
#include "Modules/EDGAR/submission/value_checks_detail.h"

namespace {

constexpr size_t document_type_limit = 20;

// Headings of the document type lists, never types themselves.
constexpr const char* doctype_headings[] = {
    "XBRL Exhibits",         "Form N-Q Exhibits",         "Form N-CSR Exhibits",
    "Form S-6 Only Exhibits", "Form N-8B-2 Only Exhibits", "Form N-8B-2 and S-6 Exhibits",
    "Form N-6 Exhibits",     "Form N-1A Exhibits",        "Form N-SAR Exhibits",
    "Form N-2 Exhibits",     "Form N-14 Exhibits"};

// The exhibit rules by submission type: a type named in a `refused` row may
// not carry the exhibit; an `only` row lists the only types that may.
struct exhibit_rule {
  const char* exhibit;
  // Selects how forms is read: true makes it the complete list of permitted submission types,
  // false the list of refused ones.
  bool only;
  std::initializer_list<const char*> forms;
};
// Submission types are matched exactly, so an amendment counts just when it is listed: EX-11 is
// refused on 10-K, but this table does not refuse it on 10-K/A. The initializer_list members do
// not own their elements; the arrays last because the table is initialised in place with static
// storage.
const exhibit_rule exhibit_rules[] = {
    {"EX-11", false, {"S-1", "S-4", "S-11", "F-1", "F-4", "10-K", "10-12B", "10-12G", "10-Q"}},
    {"EX-12", false, {"S-1", "S-3", "S-4", "S-11", "F-1", "F-4", "10-K", "10-12B", "10-12G"}},
    {"EX-97", true, {"10-K", "10-K/A", "10-KT", "10-KT/A", "20-F", "20-F/A", "40-F", "40-F/A", "N-CSR", "N-CSR/A"}},
};

bool doctype_is(const char* text, const char* word) { return qvxedgar_text::equal_nc(text, word); }

bool is_module_form(const char* form) { return doctype_is(form, "MODULE") || doctype_is(form, "SEGMENT"); }

// The kinds of submission type with a document type test of their own.
enum class doctype_kind { module, section16, corresp, drsltr, irannotice, rega, sdr, sbsef, ten_d, other };

// The first test that matches decides, so the order matters where a type could meet more than one.
// With tell_sdr false the SDR-CCO types go on to the tests after theirs.
doctype_kind kind_of(const char* form, bool tell_sdr) {
  const qvxedgar_man& forms = qvxedgar_man::instance();
  if (is_module_form(form)) return doctype_kind::module;
  if (forms.is_form_sec_16(form)) return doctype_kind::section16;
  if (doctype_is(form, "CORRESP")) return doctype_kind::corresp;
  if (forms.is_form_drsltr(form)) return doctype_kind::drsltr;
  if (forms.is_form_irannot(form)) return doctype_kind::irannotice;
  if (forms.is_form_rega(form)) return doctype_kind::rega;
  if (tell_sdr && (doctype_is(form, "SDR-CCO") || doctype_is(form, "SDR-CCO/A"))) return doctype_kind::sdr;
  if (forms.is_form_sbsef(form)) return doctype_kind::sbsef;
  if (doctype_is(form, "10-D") || doctype_is(form, "10-D/A")) return doctype_kind::ten_d;
  return doctype_kind::other;
}

// Whether the type is one the submission type's kind takes.
bool satisfies(doctype_kind kind, const char* form, const char* type) {
  // The lookups give a negative number when the type is not found, hence the >= 0 tests. The
  // switch has no default, so a new kind needs a case of its own; without one it would end at the
  // false below.
  switch (kind) {
    case doctype_kind::module: return qvxedgar_man::lookup_document_type_mod(type) >= 0;
    case doctype_kind::section16: return qvxedgar_man::lookup_document_type_s16(type, form) >= 0;
    case doctype_kind::corresp: return qvxedgar_man::lookup_document_type_corresp(type) >= 0;
    case doctype_kind::drsltr: return qvxedgar_man::lookup_document_type_drsltr(type) >= 0;
    case doctype_kind::irannotice: return qvxedgar_man::lookup_document_type_irannot(type) >= 0;
    case doctype_kind::rega: return qvxedgar_man::lookup_document_type_rega(type) >= 0;
    case doctype_kind::sdr:
      // An amended submission type uses a separate list, recognised by "/A" or "/a" anywhere in
      // the form name.
      return std::strstr(form, "/A") || std::strstr(form, "/a") ? qvxedgar_man::lookup_document_type_sdra(type) >= 0
                                                                 : qvxedgar_man::lookup_document_type_sdr(type) >= 0;
    case doctype_kind::sbsef: return qvxedgar_man::lookup_document_type_sbsef(type) >= 0;
    case doctype_kind::ten_d:
      // Two types are accepted besides those in the ordinary list; they are compared exactly,
      // including case.
      return qvxedgar_man::lookup_document_type(type, form) >= 0 || std::strcmp(type, "ABS-EE") == 0 ||
             std::strcmp(type, "ABS-EE/A") == 0;
    case doctype_kind::other: return qvxedgar_man::lookup_document_type(type, form) >= 0;
  }
  return false;
}

int report_id(qvxedgar_validate_s* record, int id) {
  return qvxedgar::validate_write(id, record);
}

// 6044 names no field.
int report_invalid_type(qvxedgar_validate_s* record) {
  // The label is saved, blanked while the message is written and then put back, so the caller's
  // record still names its field afterwards.
  char label[qvxedgar_validate_s::LABEL_SIZE];
  std::memcpy(label, record->label, sizeof label);
  record->label[0] = 0;
  int result = qvxedgar::validate_write(6044, record);
  std::memcpy(record->label, label, sizeof label);
  return result;
}

int report_not_allowed(qvxedgar_validate_s* record) {
  char text[qvxedgar_validate_s::MESSAGE_SIZE];
  // String 6092 serves as the format and must have one %s, for the value. The record keeps the
  // full value, so EX-11.1 is shown as entered although EX-11 was tested.
  std::snprintf(text, sizeof text, edgar_strings::get_string(6092), record->value);
  return qvxedgar::validate_write(text, record);
}

bool is_absee_form(const char* form) {
  const qvxedgar_man& forms = qvxedgar_man::instance();
  // Goes through the form table and compares the name found there. An unknown type gives a
  // negative index, then a null record, and so false.
  const int index = forms.lookup_form_type(form);
  const edgar_form_s* record = index >= 0 ? forms.get_form(index) : nullptr;
  return record && (doctype_is(record->name, "ABS-EE") || doctype_is(record->name, "ABS-EE/A"));
}

}  // namespace

int qvxedgar::check_exhibit_for_form(const char* form_type, const char* document_type) {
  if (!form_type || !document_type) return 0;
  for (const exhibit_rule& rule : exhibit_rules) {
    if (!doctype_is(document_type, rule.exhibit)) continue;
    bool named = false;
    for (const char* form : rule.forms) named = named || std::strcmp(form, form_type) == 0;
    // Fails when membership and the kind of rule disagree. EX-11 on 10-K is named in a refusing
    // row, and EX-97 on 10-Q is absent from an "only" row, so both give ERROR_EOD. EX-97 on 10-K/A
    // passes, as does an exhibit without a row.
    if (named != rule.only) return ERROR_EOD;
  }
  return 0;
}

int qvxedgar::validate_document_type(qvxedgar_validate_s* record) {
  if (!record) return ERROR_PARAMETER;
  // PASS means that checking goes on; any other result is already the answer and is returned.
  int result = value_checks::required_and_length(record, document_type_limit);
  if (result != value_checks::PASS) return result;
  // Ends the name at the array's last byte, so the string functions below cannot run past it.
  record->form_name[qvxedgar_validate_s::FORM_NAME_SIZE - 1] = 0;
  const char* form = record->form_name;
  const char* value = record->value;
  // A document type equal to the submission type needs no list lookup, except for MODULE and
  // SEGMENT, which go on to the lists.
  if (!is_module_form(form) && std::strcmp(value, form) == 0) return value_checks::characters(record);
  for (const char* heading : doctype_headings)
    if (doctype_is(value, heading)) return report_invalid_type(record);
  // Without a submission type there is no list to compare with, so just the characters are
  // checked.
  if (!form[0]) return value_checks::characters(record);

  // First pass: the value as it stands.
  if (satisfies(kind_of(form, true), form, value) && check_exhibit_for_form(form, value) == 0)
    return value_checks::characters(record);

  // Second pass: a numbered exhibit as its main number (EX-10.1 as EX-10).
  char type[qvxedgar_validate_s::VALUE_SIZE];
  // The cut is made in a copy, because record->value must stay whole for the messages and the
  // character check.
  qvxedgar_text::copy(type, value);
  if (char* dot = std::strchr(type, '.')) {
    *dot = 0;
    // Reached just for a type with a dot that failed the first pass, such as EX-102.1.
    if (doctype_is(type, "ex-102") && is_absee_form(form)) {
      result = value_checks::warning(record, "The SEC recommends using only \"EX-102\" for ABS-EE Exhibit 102 XML files.");
      // The cast lets codes with the top bit set, negative as int, compare as large numbers. A
      // result below the bound does not stop the check.
      if (static_cast<uint32_t>(result) >= 0xC0000000u) return result;
    }
  }
  const doctype_kind kind = kind_of(form, false);
  if (!satisfies(kind, form, type)) return report_invalid_type(record);
  // An exhibit refused in the first pass arrives here too. For EX-11 on 10-K, if the type is in
  // the list, this gives the message that it is not allowed and not the one for an unknown type.
  if (kind == doctype_kind::other && check_exhibit_for_form(form, type) != 0) return report_not_allowed(record);
  return value_checks::characters(record);
}

// The value is accepted if it equals the filer's, the subject company's or a co-registrant's CIK.
// Otherwise the message lists where it could have come from.
int qvxedgar::cross_check_cik_used(qvxedgar_validate_s* record) {
  if (!record) return ERROR_PARAMETER;
  const char* value = record->value;
  if (std::strcmp(value, oFiler.sCIK) == 0 || std::strcmp(value, sSubComCIK) == 0) return 0;
  for (const qvxedgar_filer_s& entry : CoReg)
    if (std::strcmp(value, entry.sCIK) == 0) return 0;
  const qvxedgar_man& forms = qvxedgar_man::instance();
  // A negative fSubmissionType means no form, so no field counts as present and names stays empty.
  auto on_form = [&](int field) { return fSubmissionType >= 0 && forms.is_field_on_form(fSubmissionType, field) == 1; };
  std::string names;
  auto add = [&](const char* name) {
    if (!names.empty()) names += ", ";
    names += name;
  };
  // Names just the CIK fields the form has: with 33 and 16 but not 6 the text is "Filer CIK,
  // Coregistrant CIK".
  if (on_form(33)) add("Filer CIK");
  if (on_form(16)) add("Coregistrant CIK");
  if (on_form(6)) add("Subject-Company CIK");
  char text[qvxedgar_validate_s::MESSAGE_SIZE];
  std::snprintf(text, sizeof text, edgar_strings::get_string(6050), value, record->label, names.c_str());
  return validate_write(text, record);
}

// The counterpart for the filer's CIK, called from rule_filer_cik: the value must not equal a
// co-registrant's. The first match is reported and ends the search.
int qvxedgar::cross_check_cik_not_used(qvxedgar_validate_s* record) {
  if (!record) return ERROR_PARAMETER;
  for (const qvxedgar_filer_s& entry : CoReg)
    if (std::strcmp(record->value, entry.sCIK) == 0) return report_id(record, 6069);
  return 0;
}
