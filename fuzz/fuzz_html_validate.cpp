// Hostile documents through the HTML validator in four modes (plain HTML,
// XML conventions, EDGAR, an ad hoc XBRL fact), with a caller's log. Nothing
// may fault or hang; the run answers 0 or a code; every log line fits; the
// log stays within its limit plus the stop line; the document is unchanged.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "FrameWork/Tools/validator/hv_options.h"
#include "FrameWork/Tools/validator/hv_state.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

constexpr uint64_t FUZZ_HV_EDGAR = 0x1000000u;

std::string fuzz_hv_lines(mapped_data& document) {
  std::string all;
  std::vector<char> line(MD_MAX_LINE_LENGTH + 1);
  for (int i = 0; i < document.line_count; ++i) {
    int length = 0;
    if (document.read_line(i, line.data(), &length) < 0) break;
    all.append(line.data(), static_cast<size_t>(std::max(length, 0)));
    all += '\n';
  }
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 128 * 1024) return 0;
  platform::ui_set_quiet(true);
  static dll_control_s record = [] {
    dll_control_s r{};
    r.cs_size = APP_RECORD_SIZE;
    return r;
  }();
  html_tools::keep_app_record(&record);
  const int mode = data[0] & 3;
  const unsigned long extra = data[1];
  std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
  text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());

  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string(text.c_str(), &flags, nullptr) < 0) return 0;
  const std::string before = fuzz_hv_lines(document);

  unsigned long run_flags = 0;
  record.flags = 0;
  switch (mode) {
    case 0:  // the options as they stand, perhaps a fragment
      run_flags = (extra & 1) ? HV_RUN_FRAGMENT : 0;
      break;
    case 1:  // XML conventions with everything on
      run_flags = 6 | HV_RUN_OPTION_MASK;
      run_flags &= ~HV_RUN_DTD_MASK;
      run_flags |= (extra & 1) ? 6 : 7;
      break;
    case 2:  // EDGAR
      record.flags = FUZZ_HV_EDGAR;
      run_flags = (extra & 1) ? (1 | HV_RUN_TAG_NESTING | HV_RUN_UNIQUE_NAMES | HV_RUN_W3C_NAMES) : 0;
      break;
    default:  // an ad hoc XBRL fact
      run_flags = HV_RUN_XBRL_FACT | ((extra & 1) ? HV_RUN_XBRL_FATAL_ONLY : 0) | ((extra & 2) ? HV_RUN_FORCED_XHTML : 0);
      break;
  }
  info_view_log log;
  const int rc = html_tools::html_validator(1, &document, &log, nullptr, run_flags);
  require(rc == 0 || rc < 0);
  require(log.get_message_count() <= HV_LOG_LIMIT + 2);
  std::vector<char> line(8192);
  for (int i = 0; i < log.get_message_count(); ++i) {
    int length = static_cast<int>(line.size()) - 1;
    require(log.text->read_line(i, line.data(), &length) >= 0);
    require(length >= 0 && length < static_cast<int>(line.size()));
  }
  require(fuzz_hv_lines(document) == before);
  record.flags = 0;
  html_tools::keep_app_record(nullptr);
  return 0;
}
