// Hostile documents through the HTML validator in eight modes (plain HTML,
// XML conventions, EDGAR HTML, an ad hoc XBRL fact, EDGAR iXBRL, iXBRL outside
// EDGAR mode, and EDGAR HTML and iXBRL with every switch), with a caller's
// log. Nothing may fault or hang; the run answers 0 or a code; every log line
// fits; the log stays within its limit plus the stop line; the document is
// unchanged. The document is named in the link fixtures' folder, so relative
// links are tested against those files only, and web links are never tested.
// fuzz_html_validate.dict mixes in revision markers, entities and attributes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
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
constexpr unsigned long FUZZ_HV_SWITCHES = HV_RUN_OPTION_MASK & ~(HV_RUN_DTD_MASK | HV_RUN_EXTERNAL_LINKS);
// The head of an Inline XBRL document, laid before the input in the iXBRL
// modes (the input may bring its own as well).
constexpr const char* FUZZ_HV_IXBRL_HEAD =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:ix=\"http://www.xbrl.org/2013/inlineXBRL\">\n"
    "<head><meta http-equiv=\"Content-Type\" content=\"text/html\" /><title>t</title></head><body><div>\n";
#ifndef CADREL_FUZZ_LINK_FIXTURES
#define CADREL_FUZZ_LINK_FIXTURES "tests/data/validator/links"
#endif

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
  static const bool offline = [] {
    hv_options_s options = hv_options::get();
    options.external_links = 0;
    hv_options::set(options);
    return true;
  }();
  (void)offline;
  const int mode = data[0] & 7;
  const unsigned long extra = data[1];
  std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
  text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
  if (mode == 4 || mode == 5 || mode == 7) text.insert(0, FUZZ_HV_IXBRL_HEAD);

  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  md_map_control request;
  std::snprintf(request->file_name, sizeof request->file_name, "%s", CADREL_FUZZ_LINK_FIXTURES "/page.htm");
  if (document.map_string(text.c_str(), &flags, request.get()) < 0) return 0;
  const std::string before = fuzz_hv_lines(document);

  unsigned long run_flags = 0;
  record.flags = 0;
  switch (mode) {
    case 0:  // the options as they stand, perhaps a fragment
      run_flags = (extra & 1) ? HV_RUN_FRAGMENT : 0;
      break;
    case 1:  // XML conventions with everything on
      run_flags = FUZZ_HV_SWITCHES | ((extra & 1) ? 6 : 7);
      break;
    case 2:  // EDGAR HTML
      record.flags = FUZZ_HV_EDGAR;
      run_flags = (extra & 1) ? (1 | HV_RUN_TAG_NESTING | HV_RUN_UNIQUE_NAMES | HV_RUN_W3C_NAMES) : 0;
      break;
    case 3:  // an ad hoc XBRL fact
      run_flags = HV_RUN_XBRL_FACT | ((extra & 1) ? HV_RUN_XBRL_FATAL_ONLY : 0) | ((extra & 2) ? HV_RUN_FORCED_XHTML : 0);
      break;
    case 4:  // EDGAR iXBRL, the options as they stand
      record.flags = FUZZ_HV_EDGAR;
      run_flags = (extra & 1) ? HV_RUN_FRAGMENT : 0;
      break;
    case 5:  // iXBRL outside EDGAR mode
      run_flags = (extra & 1) ? (FUZZ_HV_SWITCHES | 7) : 0;
      break;
    default:  // EDGAR HTML (HTML 3.2) or iXBRL with every switch
      record.flags = FUZZ_HV_EDGAR;
      run_flags = FUZZ_HV_SWITCHES | (mode == 6 ? 3 : 7) | ((extra & 1) ? HV_RUN_FRAGMENT : 0);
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
