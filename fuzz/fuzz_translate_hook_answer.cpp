// Hostile result texts of a pre-process hook applied to a request: the
// names stay ended within their arrays, the conversion stays an index of
// the list, and only an answer that ends the conversion gives a result.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Translate/exchange/translate.h"
#include "FrameWork/Translate/exchange/translate_file_detail.h"
#include "fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  static const int listed = translate::initialize_conversion_list();
  (void)listed;
  const std::string text(reinterpret_cast<const char*>(data), size);
  translate_select_s select{};
  std::snprintf(select.source, sizeof select.source, "%s", "/tmp/in.htm");
  std::snprintf(select.destination, sizeof select.destination, "%s", "/tmp/out.htm");
  select.source_format = FT_HTML;
  select.destination_format = FT_HTML;
  select.conversion = translate::xlcl_find_by_format(FT_HTML, FT_HTML);
  int result = 0x12345678;
  const int ended = translate_detail::apply_pre_process_answer(text.c_str(), &select, &result);
  require(ended == 0 || ended == 1);
  if (ended == 0) require(result == 0x12345678);
  require(std::memchr(select.source, 0, sizeof select.source) != nullptr);
  require(std::memchr(select.destination, 0, sizeof select.destination) != nullptr);
  require(select.conversion >= 0 && select.conversion < XLCL_ENTRY_COUNT);
  return 0;
}
