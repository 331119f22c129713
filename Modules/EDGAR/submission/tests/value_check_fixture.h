// A validation record for one value, with or without a log, and the
// reference data the checks read (the shipped forms library and the
// generated ISO files).
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "Modules/EDGAR/submission/edgar_text.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Modules/EDGAR/submission/validation.h"

namespace value_check_testing {

inline void load_reference_data() {
  // Other suites load forms of their own into the library: take the
  // shipped file again.
  qvxedgar_man::instance().load_forms_library(EDGAR_FORMS_FILE);
  // Other tests load their own ISO fixtures: take the generated files again.
  qvxedgar_man::unload_iso_lists();
  qvxedgar_man::load_iso_states(EDGAR_REFERENCE_DIR "/ISO States.dat");
  qvxedgar_man::iso3166_1_load(EDGAR_REFERENCE_DIR "/ISO 3166-1.dat");
}

// A quiet record without a log: a failed check returns ERROR_SYNTAX and
// leaves its message in the record.
inline std::unique_ptr<qvxedgar_validate_s> quiet_record(const char* value, const char* form = "10-K") {
  auto record = std::make_unique<qvxedgar_validate_s>();
  std::memset(record.get(), 0, sizeof *record);
  qvxedgar_text::copy(record->label, "Field");
  qvxedgar_text::copy(record->value, value);
  qvxedgar_text::copy(record->form_name, form);
  record->quiet = 1;
  for (int& s : record->selection) s = -1;
  return record;
}

}  // namespace value_check_testing
