// The form predicates: the families of form types that the submission model
// treats alike, by the form's name, its template or its tabs.
#include <initializer_list>
#include <string_view>

#include "Modules/EDGAR/submission/edgar_text.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"

namespace {

// How a predicate's by-name overload decides: direct compares the given text with the family's
// names, so it works with an empty library, while lookup first finds the form's record and gives 0
// when the library has none.
enum by_name_rule { direct, lookup };

// N comes from the array itself, so a list can grow without a count to update. Whole names are
// compared, never parts of them.
template <size_t N>
bool in_list(const char* text, const char* const (&list)[N]) {
  // A null text belongs to no family, so callers can pass an unchecked name.
  if (!text) return false;
  for (const char* entry : list)
    if (qvxedgar_text::equal_nc(text, entry)) return true;
  return false;
}

// Amendments need their own entries because in_list matches whole names: "S-1" does not cover
// "S-1/A".
constexpr const char* exhibit_96_forms[] = {
    "S-1",    "S-1/A",  "S-3",     "S-3/A",     "S-4",     "S-4/A",     "S-4 POS", "POS AM",   "F-1",     "F-1/A",
    "F-3",    "F-3/A",  "F-4",     "F-4/A",     "F-4 POS", "10-12B",    "10-12B/A", "10-12G",  "10-12G/A", "10-K",
    "10-K/A", "20-F",   "20-F/A",  "20FR12B",   "20FR12B/A", "20FR12G", "20FR12G/A", "1-A",    "1-A/A",   "1-A POS"};
constexpr const char* exhibit_99_forms[] = {"ARS", "ARS/A", "6-K", "6-K/A"};
constexpr const char* coreg_new_file_forms[] = {"N-VP", "N-VP/A"};
constexpr const char* coreg_new_file_templates[] = {"CoReg", "CoReg_Fee"};

}  // namespace

// The parameter type picks the int overload of a predicate when its address is passed. A name that
// is not found becomes index -1, for which get_form gives null and the predicate 0. The search
// follows compare_form_name, so "10-K A" finds the record "10-K/A".
int qvxedgar_man::by_lookup(const char* form_name, int (qvxedgar_man::*by_index)(int) const) const {
  return (this->*by_index)(lookup_form_type(form_name));
}

// Each use defines a name list and both overloads of one predicate. It has to expand at global
// scope, since it opens a namespace and defines members of qvxedgar_man. The index overload tests
// the record's name; the name overload follows the rule given.
#define NAME_FAMILY(predicate, rule, ...)                                                  \
  namespace {                                                                              \
  constexpr const char* predicate##_names[] = {__VA_ARGS__};                               \
  }                                                                                        \
  int qvxedgar_man::predicate(int index) const {                                           \
    const edgar_form_s* form = get_form(index);                                            \
    return form && in_list(form->name, predicate##_names) ? 1 : 0;                         \
  }                                                                                        \
  int qvxedgar_man::predicate(const char* form_name) const {                               \
    if (rule == lookup) return by_lookup(form_name, &qvxedgar_man::predicate);             \
    return in_list(form_name, predicate##_names) ? 1 : 0;                                  \
  }
// The template is known only from a form's record, so the by-name overload has to go through the
// library and gives 0 for every name until forms are loaded.
#define TEMPLATE_FAMILY(predicate, ...)                                                    \
  namespace {                                                                              \
  constexpr const char* predicate##_templates[] = {__VA_ARGS__};                           \
  }                                                                                        \
  int qvxedgar_man::predicate(int index) const {                                           \
    const edgar_form_s* form = get_form(index);                                            \
    return form && in_list(form->template_name, predicate##_templates) ? 1 : 0;            \
  }                                                                                        \
  int qvxedgar_man::predicate(const char* form_name) const {                               \
    return by_lookup(form_name, &qvxedgar_man::predicate);                                 \
  }
#include "Modules/EDGAR/submission/edgar_form_families.inc"
#undef TEMPLATE_FAMILY
#undef NAME_FAMILY

// "/A" anywhere in the name, case kept: the one substring family.
int qvxedgar_man::is_form_amendment(int index) const {
  const edgar_form_s* form = get_form(index);
  return form ? is_form_amendment(form->name) : 0;
}
// Works on the text alone, so the form need not be in the library: "10-K/A" gives 1, "10-K/a" and
// "N-1A" give 0.
int qvxedgar_man::is_form_amendment(const char* form_name) const {
  return form_name && std::string_view(form_name).find("/A") != std::string_view::npos ? 1 : 0;
}

int qvxedgar_man::is_form_feebearing(int index) const {
  const edgar_form_s* form = get_form(index);
  // Any one bit shared with the fees mask is enough; the result is reduced to 1 or 0 rather than
  // the masked bits.
  return form && (form->tabs & edgar_tabs::fees) ? 1 : 0;
}
int qvxedgar_man::is_form_feebearing(const char* form_name) const {
  return by_lookup(form_name, &qvxedgar_man::is_form_feebearing);
}

int qvxedgar_man::is_form_coreg_new_file(int index) const {
  const edgar_form_s* form = get_form(index);
  if (!form) return 0;
  // Either match suffices, so the forms listed by name qualify whatever their template is.
  return in_list(form->template_name, coreg_new_file_templates) || in_list(form->name, coreg_new_file_forms) ? 1 : 0;
}
int qvxedgar_man::is_form_coreg_new_file(const char* form_name) const {
  return by_lookup(form_name, &qvxedgar_man::is_form_coreg_new_file);
}

// Types 1, 3, 4 and 6 qualify; 2 and 5, for example, give 0.
int qvxedgar_man::is_series_class_available(int investment_type) {
  return investment_type == 1 || investment_type == 3 || investment_type == 4 || investment_type == 6 ? 1 : 0;
}

// A subset of the types accepted by is_series_class_available: 4 and 6 pass both tests, 1 and 3
// only that one.
int qvxedgar_man::is_just_class_available(int investment_type) {
  return investment_type == 4 || investment_type == 6 ? 1 : 0;
}

// The result tells which rule matched, not just yes or no: "10-K" with "EX-96.1" gives 1, "6-K"
// with "EX-99.1" gives 2, and "10-K" with "EX-99.1" gives 0. The form must match in full, the
// document type only by its start.
int qvxedgar_man::is_pdf_exhibit(const char* form_name, const char* document_type) {
  if (!form_name || !document_type) return 0;
  if (in_list(form_name, exhibit_96_forms) && qvxedgar_text::starts_with_nc(document_type, "EX-96")) return 1;
  if (in_list(form_name, exhibit_99_forms) && qvxedgar_text::starts_with_nc(document_type, "EX-99")) return 2;
  return 0;
}

int qvxedgar_man::is_pdf_exhibit(int index, const char* document_type) const {
  const edgar_form_s* form = get_form(index);
  return form ? is_pdf_exhibit(form->name, document_type) : 0;
}
