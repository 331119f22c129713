// Hostile placeholder texts: process_string and the writers' template
// expansion never read past the text, copy unknown groups as they stand,
// and give a result no longer than the known values allow.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Print/proof/proof.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 64 * 1024) return 0;
  platform::ui_set_quiet(true);
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string source = text.substr(0, text.find('\0'));
  static xStringPool& fields = *[] {
    auto* pool = new xStringPool;
    pool->item_set_entry("Color", "red");
    return pool;
  }();
  proof run;
  run.job = "J";
  run.name = "N";
  run.user_fields = &fields;
  run.extra_fields = &fields;
  run.file_pages = 3;
  // Every placeholder gives at most a short value: bound the result.
  std::vector<char> result(source.size() * 64 + 4096);
  require(run.process_string(source.c_str(), result.data()) == 0);
  require(std::strlen(result.data()) < result.size());
  std::string expanded;
  run.expand_template(source.c_str(), static_cast<proof::template_writer>(data[0] % 3), &expanded,
                      "<!-- heading -->");
  // Without braces the text is copied (line feeds dropped in headers); a
  // cover's head end, in any letter case, takes the heading.
  std::string lower = source;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (source.find('{') == std::string::npos && data[0] % 3 == proof::TW_COVER &&
      lower.find("</head>") == std::string::npos)
    require(expanded == source);
  return 0;
}
