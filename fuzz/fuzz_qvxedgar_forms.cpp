// Hostile forms data files: the reader must end, keep every field list and
// name inside its record and leave a library in form-name order in which
// every record's name is found again, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Platform/user_interface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (platform::ui_set_quiet(true), true);
  (void)quiet;
  qvxedgar_man man;
  man.load_forms_text(reinterpret_cast<const char*>(data), static_cast<int>(size));
  int count = man.get_form_count();
  // No more records than section headers could make.
  if (static_cast<size_t>(count) > size / 3 + 1) std::abort();
  char text[4096];
  for (int i = 0; i < count; ++i) {
    const edgar_form_s* form = man.get_form(i);
    if (std::memchr(form->name, 0, sizeof form->name) == nullptr) std::abort();
    if (std::memchr(form->template_name, 0, sizeof form->template_name) == nullptr) std::abort();
    if (std::memchr(form->act, 0, sizeof form->act) == nullptr) std::abort();
    for (const int16_t* list : {form->required_fields, form->optional_fields, form->hidden_fields}) {
      int end = 0;
      while (end < 64 && list[end] != -1) {
        if (list[end] < 0 || list[end] > 184) std::abort();
        ++end;
      }
      if (end > 63) std::abort();  // the end mark always has its place
    }
    if (form->required_fields[0] != 21) std::abort();
    if (i > 0 && qvxedgar_man::compare_forms_by_name(man.get_form(i - 1), form) > 0) std::abort();
    int found = man.lookup_form_type(form->name);
    if (found < 0 || qvxedgar_man::compare_form_name(man.get_form(found)->name, form->name) != 0) std::abort();
    man.get_form_type_desc(i, text, sizeof text);
    man.is_form_feebearing(i);
    man.is_form_coreg_new_file(i);
    man.is_pdf_exhibit(i, "EX-96");
    for (int mode = 0; mode < 4; ++mode) {
      int a = man.compare_forms_by_sort(mode, i, 0), b = man.compare_forms_by_sort(mode, 0, i);
      if ((a > 0) != (b < 0)) std::abort();
    }
  }
  man.get_form_type_desc(count, text, sizeof text);
  if (text[0] != 0) std::abort();
  return 0;
}
