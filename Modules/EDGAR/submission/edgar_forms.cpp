// The manager object and the forms library's read side: the form-name order,
// the look-up by name, the sort modes and the record accessors.
#include <algorithm>
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/submission/edgar_fields.h"
#include "Modules/EDGAR/submission/edgar_text.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"

// The description pool starts with a single NUL, so offset 0 is an empty text. A record whose
// offset was never set, and is therefore 0, reads as having no description.
qvxedgar_man::qvxedgar_man()
    : size_stamp(sizeof(qvxedgar_man)), descriptions(1, '\0'), forms_version{}, allow_legacy_section16(0),
      load_messages(0) {}

qvxedgar_man::~qvxedgar_man() = default;

qvxedgar_man& qvxedgar_man::instance() {
  static qvxedgar_man manager;
  return manager;
}

// Reports success even for a null argument, in which case nothing is stored.
int qvxedgar_man::get_pointer(qvxedgar_man** manager) {
  if (manager) *manager = &instance();
  return 0;
}

// Returns to the state the constructor sets up. Both loaders call this first, so the Section 16
// permission does not carry over from one data file to the next. Record pointers obtained earlier
// from get_form are no longer valid afterwards.
void qvxedgar_man::clear_forms_library() {
  forms.clear();
  descriptions.assign(1, '\0');
  forms_version[0] = 0;
  allow_legacy_section16 = 0;
  load_messages = 0;
}

// Null for an index out of range, including the -1 of a failed look-up, which lets callers pass
// that result straight in. The pointer refers into the forms vector and lasts only until the
// library is reloaded or cleared.
const edgar_form_s* qvxedgar_man::get_form(int index) const {
  return index >= 0 && index < get_form_count() ? &forms[index] : nullptr;
}

edgar_form_s* qvxedgar_man::get_form(int index) {
  return index >= 0 && index < get_form_count() ? &forms[index] : nullptr;
}

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// One character of a compared name: a blank reads as '/'.
char name_char(const char* text, size_t at) { return text[at] == ' ' ? '/' : text[at]; }

// Compares the digit runs a[i..ia) and b[j..jb) by value. Runs of up to 15
// digits always fit; longer ones compare by their length without leading
// zeros, then digit by digit, which is the same order.
int compare_runs(const char* a, size_t i, size_t ia, const char* b, size_t j, size_t jb) {
  while (i + 1 < ia && a[i] == '0') ++i;
  while (j + 1 < jb && b[j] == '0') ++j;
  // With leading zeros skipped, the longer run is the larger number: 9 comes before 10.
  if (ia - i != jb - j) return ia - i < jb - j ? -1 : 1;
  for (; i < ia; ++i, ++j)
    if (a[i] != b[j]) return a[i] < b[j] ? -1 : 1;
  return 0;
}

}  // namespace

// The one order of form names, used both to sort the library and to search it, so a change here
// affects both. Digit runs compare as numbers, which puts "S-3" before "S-11"; a blank equals '/',
// and letter case counts. Null reads as an empty name.
int qvxedgar_man::compare_form_name(const char* first, const char* second) {
  if (!first) first = "";
  if (!second) second = "";
  size_t i = 0, j = 0;
  for (;;) {
    char a = name_char(first, i), b = name_char(second, j);
    if (is_digit(a) && is_digit(b)) {
      size_t ia = i, jb = j;
      while (is_digit(first[ia])) ++ia;
      while (is_digit(second[jb])) ++jb;
      int order = compare_runs(first, i, ia, second, j, jb);
      if (order) return order;
      // After equal numbers, a name that ends here comes before one that goes on: "10" before
      // "10-K".
      bool second_ends = second[jb] == 0, first_ends = first[ia] == 0;
      if (second_ends) return first_ends ? 0 : 1;
      if (first_ends) return -1;
      i = ia;
      j = jb;
      continue;
    }
    if (a == 0 && b == 0) return 0;
    if (a == 0) return -1;
    // Compared as unsigned so that bytes above 0x7F follow ASCII. This also settles the case where
    // only the second name has ended, as its 0 is the lowest value.
    if (a != b) return static_cast<unsigned char>(a) < static_cast<unsigned char>(b) ? -1 : 1;
    ++i;
    ++j;
  }
}

int qvxedgar_man::compare_forms_by_name(const edgar_form_s* first, const edgar_form_s* second) {
  return compare_form_name(first->name, second->name);
}

int qvxedgar_man::compare_forms_by_sort(int mode, int first_index, int second_index) const {
  const edgar_form_s* a = get_form(first_index);
  const edgar_form_s* b = get_form(second_index);
  // An index without a record sorts before one with a record; two such indexes are equal.
  if (!a || !b) return (a ? 1 : 0) - (b ? 1 : 0);
  int order = 0;
  if (mode == 1) {
    order = std::strcmp(a->template_name, b->template_name);
  } else if (mode == 2) {
    // Act "3340" is kept behind all other acts, wherever plain text order would put it.
    bool a_last = std::strcmp(a->act, "3340") == 0, b_last = std::strcmp(b->act, "3340") == 0;
    order = a_last != b_last ? (a_last ? 1 : -1) : std::strcmp(a->act, b->act);
  } else if (mode == 3) {
    order = int(a->category) - int(b->category);
  }
  // Ties, and modes other than 1 to 3, fall back to the name order.
  return order ? order : compare_forms_by_name(a, b);
}

// Gives the position of the name or -1. The records must already be sorted by compare_form_name;
// with null records the library is searched and the passed count is ignored.
int qvxedgar_man::lookup_form_type(const char* name, const edgar_form_s* records, int count) const {
  if (!name) return -1;
  if (!records) {
    records = forms.data();
    count = get_form_count();
  }
  if (count <= 0) return -1;
  // A bounded search: at most log2(n) + 2 probes, as the library always made.
  int probes = 2;
  // Five records give 4 probes: 2 to start with, plus one each for n = 5 and n = 2.
  for (int n = count; n > 1; n >>= 1) ++probes;
  // The name, if present, lies in [low, high). Since low moves to the probe and not past it, the
  // range never becomes empty, and only the probe count ends a failed search.
  int low = 0, high = count;
  while (probes-- > 0) {
    int probe = (low + high) / 2;
    int order = compare_form_name(name, records[probe].name);
    if (order == 0) return probe;
    if (order < 0)
      high = probe;
    else
      low = probe;
  }
  return -1;
}

// An unknown index yields an empty text and still returns 0, so the result code does not reveal
// it.
int qvxedgar_man::get_form_type(int index, char* buffer, size_t size) const {
  const edgar_form_s* form = get_form(index);
  qvxedgar_text::copy(buffer, size, form ? form->name : "");
  return 0;
}

std::string qvxedgar_man::get_form_description(int index) const {
  const edgar_form_s* form = get_form(index);
  // The description is an offset into the shared pool, where each text ends with its own NUL; an
  // offset outside the pool gives an empty string.
  if (!form || form->description < 0 || static_cast<size_t>(form->description) >= descriptions.size()) return {};
  return std::string(descriptions.c_str() + form->description);
}

int qvxedgar_man::get_form_type_desc(int index, char* buffer, size_t size) const {
  std::string text = get_form_description(index);
  // Three line breaks in a row, as the reader puts before the fee sentence, shrink to a single CR.
  // The search resumes after that CR.
  for (size_t at = 0; (at = text.find("\r\n\r\n\r\n", at)) != std::string::npos; ++at) text.replace(at, 6, "\r");
  qvxedgar_text::copy(buffer, size, text);
  return 0;
}

int qvxedgar_man::get_field_name(int field, char* buffer, size_t size) {
  bool known = field >= 0 && field < qvxedgar_fields::field_count;
  qvxedgar_text::copy(buffer, size, known ? edgar_field_names[field] : "");
  return 0;
}
