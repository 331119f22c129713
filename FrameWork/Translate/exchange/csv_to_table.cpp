// The CSV conversions: the data table reads the CSV and writes the result;
// this driver binds the streams, moves the progress window through its two
// phases and explains the text form's too-wide error.
#include "FrameWork/Translate/exchange/csv_to_table.h"

#include "FrameWork/Database/tables/data_table.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Translate/exchange/translate_strings.h"

int csv_to_table::csv_to_text(const char* /*title*/) { return convert(true); }

int csv_to_table::csv_to_html(const char* /*title*/) { return convert(false); }

int csv_to_table::convert(bool text) {
  data_table table;
  if (progress_window != nullptr) {
    int phase = 0, phases = 0;
    progress_window->get_phase_data(&phase, &phases);
    if (phases == 0) progress_window->set_number_of_phases(2);
  }
  int result = table.create_table_from_csv(input_stream, nullptr, progress_window);
  if (result < 0) return result;
  if (progress_window != nullptr) progress_window->set_phase(-1);
  const dt_export_s settings;
  if (!text) return table.export_table_html(output_stream, &settings, progress_window);
  result = table.export_table_text(output_stream, &settings, progress_window);
  if (result < 0 && static_cast<uint32_t>(result) < 0xC0000000u) {
    if ((static_cast<uint32_t>(result) & 0xFF000000u) == static_cast<uint32_t>(ERROR_OVERFLOW)) {
      translate_strings::register_tables();
      mb::ok(translate_strings::module(), translate_strings::MSG_OUTPUT_TOO_WIDE);
    } else {
      mb::internal("csv_to_table::csv_to_text", 1, result);
    }
  }
  return result;
}
