// Hostile fragments and documents conformed to every DTD kind, under the
// option bits of the second byte: each run ends with a result code. A
// conformance that succeeds may leave no text at all (dropping unknown
// elements can remove everything, as `<ont cor>` under the XHTML kind
// does), so only the code is held to.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FrameWork/SGML/structure/sgml_tools.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

// The kinds of the DTD table, 0 (the EDGAR kind) among them.
constexpr int kinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 16, 32, 48, 80, 96, 128, 144};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3 || size > 24 * 1024) return 0;
  platform::ui_set_quiet(true);
  const int kind = kinds[data[0] % (sizeof kinds / sizeof kinds[0])];
  const uint32_t options = data[1];
  const std::string html(reinterpret_cast<const char*>(data + 2), size - 2);
  if (html.find('\0') != std::string::npos) return 0;
  sgml_tools tools;
  tools.flags |= ST_SILENT;
  class log messages;
  tools.set_log(&messages);
  xStringPool pool;
  // Half the runs give the text, half leave it in the pool.
  int offset = 0;
  if (data[0] & 0x80) pool.append_string(html.c_str(), -1, &offset);
  const int result = tools.conform_code_to_dtd(&pool, kind, options, (data[0] & 0x80) ? nullptr : html.c_str());
  require(result >= 0 || (static_cast<uint32_t>(result) & 0x80000000u));
  return 0;
}
