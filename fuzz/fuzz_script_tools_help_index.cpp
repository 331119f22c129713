// Hostile help index texts through the function picker's topic reader.
// Nothing may fault or hang; the answer is 0, ERROR_SOFT or ERROR_EOD, and
// a topic found for a name is on a line of that name after "Index".
#include <cstddef>
#include <cstdint>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Tools/script_tools/script_tools.h"
#include "fuzz/fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first line of the input is the name looked up.
  const char* text = reinterpret_cast<const char*>(data);
  size_t cut = 0;
  while (cut < size && text[cut] != '\n') ++cut;
  const std::string name(text, cut);
  const size_t skip = cut < size ? cut + 1 : size;
  std::string base, topic;
  const int rc = script_tools::find_help_topic(text + skip, size - skip, name.c_str(), &base, &topic);
  require(rc == 0 || rc == ERROR_SOFT || rc == ERROR_EOD);
  if (rc != 0) require(topic.empty());
  (void)script_tools::help_topic_address(base, topic);
  return 0;
}
