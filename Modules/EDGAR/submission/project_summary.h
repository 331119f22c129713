// The project summary: the state of one run of qvxedgar::create_summary and
// the blocks of its template (an HTML file with marker lines).
#pragma once
#include <string>
#include <vector>

#include "Platform/win_types.h"

class qvxedgar;

// One run: the output file, the field and list entry being written, the
// base the entry numbers count from, the hide switches and the value text.
struct qvxedgar_summary_data_s {
  HANDLE output = INVALID_HANDLE_VALUE;
  int field = -1;
  int entry = 0;
  int base = 0;
  int hide_protected = 0;
  int hide_optional = 0;
  int hide_graphics = 0;
  std::string value;
  const qvxedgar* project = nullptr;
  int form = -1;
  int hide_names = 0;
};

// The seven blocks of a summary template, each a run of lines.
struct qvxedgar_summary_template_s {
  std::vector<std::string> header, section_header, data_item, section_footer, section_spacer, data_spacer, footer;
  bool has_data_item = false;
};

namespace qvxedgar_summary {

// Splits a template's text into its blocks: a marker is a line that, less
// its leading blanks and tabs, equals the marker exactly.
qvxedgar_summary_template_s split_template(const std::string& text);
// The template file to read instead of the program folder's (tests and
// tools); null restores the program folder's.
void set_template_path(const char* path);

}  // namespace qvxedgar_summary
