// Hostile texts of the print library: page-range texts (every page of the
// list in range, errors with their text), header and footer codes (the
// output and error text ended and bounded, the position inside the source)
// and settings text with "Print Options" and "Browser Locations" (every
// field ended within its buffer). The first byte picks the reader.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Print/print/i_print.h"
#include "FrameWork/Print/print/page_list.h"
#include "FrameWork/Print/print/print.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

void ranges(const std::string& text) {
  i_print engine;
  mem_acd_s list{};
  char error[256];
  std::memset(error, 'x', sizeof error);
  const int result = engine.parse_page_range(text.c_str(), &list, error);
  require(result == 0 || result == ERROR_EOD);
  require(std::memchr(error, 0, sizeof error) != nullptr);
  int count = 0;
  print_page_s* pages = page_list::pages(&list, &count);
  for (int i = 0; i < count; ++i) require(pages[i].page_number >= 1 && pages[i].page_number <= 9999);
  if (result == 0) require(error[0] == 0);
  page_list::release(&list);
}

void codes(const std::string& text) {
  i_print engine;
  job_info_s job{};
  job.start_time = SYSTEMTIME{2024, 3, 0, 5, 14, 7, 9, 0};
  job.file_name = "/tmp/some <file> & name.htm";
  job.page_number = 3;
  job.sequence_number = 7;
  job.project_name = "A&B";
  engine.job = &job;
  char out[4096 + 64];
  std::memset(out, 'x', sizeof out);
  char error[256];
  int position = -1;
  const int result = engine.head_translate(text.c_str(), out, error, &position);
  require(result == 0 || result == ERROR_SYNTAX);
  require(std::strlen(out) <= 4095);
  require(std::memchr(error, 0, sizeof error) != nullptr);
  require(position >= 0 && size_t(position) <= text.size());
}

void settings(const std::string& text) {
  static print_dll_options& options = *new print_dll_options;
  const int result = options.set_parameters(text.c_str());
  require(result == 0 || result < 0);
  const print_options_s& po = print::po;
  require(std::memchr(po.header_data, 0, sizeof po.header_data) && std::memchr(po.footer_data, 0, sizeof po.footer_data));
  require(std::memchr(po.proof_shell_path, 0, sizeof po.proof_shell_path));
  require(std::memchr(po.revision_style, 0, sizeof po.revision_style) &&
          std::memchr(po.ixbrl_tag_style, 0, sizeof po.ixbrl_tag_style));
  for (int i = 0; i < BROWSER_ENTRY_COUNT; ++i)
    require(std::strlen(print_dll_options::browser_entry(i)) < size_t(BROWSER_ENTRY_SIZE));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 64 * 1024) return 0;
  platform::ui_set_quiet(true);
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  text.resize(std::strlen(text.c_str()));
  switch (data[0] % 3) {
    case 0: ranges(text); break;
    case 1: codes(text); break;
    default: settings(text); break;
  }
  return 0;
}
