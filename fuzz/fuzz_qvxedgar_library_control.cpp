// Fuzzes the reading of the library control file "libctrl.bin": any bytes
// decode to a header or a refusal; a header that decodes is written back as
// format 9 and reads again to the same password and key.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_require.h"
#include "Modules/EDGAR/shell/libraries/library_control_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  library_control::header_s header;
  if (library_control::decode(data, size, &header) < 0) return 0;
  require(std::strlen(header.password()) < size_t(library_control::PASSWORD_SIZE));
  std::string stored;
  require(library_control::encode(header, &stored) == 0);
  require(stored.size() == size_t(library_control::HEADER_SIZE));
  library_control::header_s again;
  require(library_control::decode(reinterpret_cast<const unsigned char*>(stored.data()), stored.size(), &again) == 0);
  require(std::strncmp(again.password(), header.password(), library_control::MAX_PASSWORD) == 0);
  require(std::memcmp(again.bytes + library_control::AT_KEY, header.bytes + library_control::AT_KEY, 16) == 0);
  require(std::memcmp(again.bytes + 2, header.bytes + 2, 3) == 0);
  return 0;
}
