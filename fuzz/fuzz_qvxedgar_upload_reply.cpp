// Fuzzes the readers of the filing site's reply to an upload: the
// accession numbers after either label and EDGAR's error texts. Every
// number is a non-empty run of digits and hyphens within its bound, taken
// from the page itself; an error is one of the three answers with the
// reason of the fixed table.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Modules/EDGAR/access/submit_transmit.h"
#include "fuzz/fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* page = reinterpret_cast<const char*>(data);
  bool labelled = false;
  const std::vector<std::string> numbers = submit_reply::accession_numbers(page, size, &labelled);
  const std::string text(page, size);
  require(numbers.size() <= size / 17 + 1);
  if (!labelled) require(numbers.size() <= 1);
  for (const std::string& number : numbers) {
    require(!number.empty() && number.size() <= submit_reply::MAX_ACCESSION_RUN);
    require(number.find_first_not_of("0123456789-") == std::string::npos);
    require(text.find(number) != std::string::npos);
  }
  std::string shown;
  const int kind = submit_reply::site_error(page, size, &shown);
  require(kind >= 0 && kind <= 2);
  require((kind == 2) == !shown.empty());
  return 0;
}
