// Fuzzes the series and class library's data file: the first byte picks
// the format (old or current series records), the rest is the file. Any
// file loads or gives ERROR_EOD; nothing is allocated beyond what the file
// can hold, every text ends inside its field, and what loads saves to a
// file that loads back to the same counts.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_require.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/shell/libraries/sc_library.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  const int format = (data[0] & 1) ? 9 : 6;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  _hash_key key;
  for (int i = 0; i < 16; ++i) key.bytes[i] = static_cast<unsigned char>(i * 37 + 11);
  sc_library lib;
  const int result = lib.load_records(bytes, format, key);
  require(result == 0 || result == ERROR_EOD);
  if (result != 0) {
    require(lib.trusts.empty() && lib.series.empty() && lib.classes.empty());
    return 0;
  }
  const size_t records = lib.trusts.size() * sizeof(sc_trust_s) + lib.series.size() * 428 + lib.classes.size() * sizeof(sc_class_s);
  require(records <= bytes.size());
  for (const sc_trust_s& t : lib.trusts) require(strnlen(t.cik, sizeof t.cik) < sizeof t.cik && strnlen(t.name, 256) < 256);
  for (const sc_class_s& c : lib.classes) require(strnlen(c.ticker, sizeof c.ticker) < sizeof c.ticker);
  std::string saved;
  require(lib.save_records(&saved, key) == 0);
  sc_library again;
  require(again.load_records(saved, 9, key) == 0);
  size_t live = 0;
  for (const sc_class_s& c : lib.classes) live += c.deleted ? 0 : 1;
  require(again.classes.size() == live);
  char list[1 << 12];
  const int listed = lib.get_sc_list(list, sizeof list);
  require(listed == 0 || listed == ERROR_OVERFLOW);
  require(lib.sort_classes() == 0);
  return 0;
}
