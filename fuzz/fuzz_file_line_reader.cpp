// ReadLine's splitter over arbitrary bytes with block reads and position
// changes between lines: after every step the file position is exactly
// where the step left it, and no line is longer than the limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "fuzz/fuzz_require.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_object.h"
#include "FrameWork/Support/fn_files/file_line_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  // The first quarter steers the steps, the rest is the file.
  size_t steps = size / 4;
  std::string bytes(reinterpret_cast<const char*>(data + steps), size - steps);
  // A file of this process's own (tools/run_fuzz.sh puts the temporary
  // folder in memory): runs of the target in other processes never share it.
  static const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("cadrel_fuzz_line_reader_" + std::to_string(std::random_device{}()) + ".txt");
  static const struct remover {
    ~remover() { std::filesystem::remove(path); }
  } remove_at_exit;
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  file_object file;
  int code = 0;
  if (file.open(path.c_str(), 0, &code, nullptr) != 0) return 0;
  file_line_reader* reader = file_line_reader::of(&file);
  uint64_t expected = 0;
  for (size_t i = 0; i < steps; ++i) {
    uint8_t step = data[i];
    if (step < 160) {
      std::string line;
      uint32_t word = 0;
      int result = reader->read_line(&file, &line, &word);
      require(line.size() <= file_line_reader::LINE_LIMIT);
      require(result != 0 || (word & 0xFFFF) == (line.size() & 0xFFFF));
      // The line's bytes are the file's bytes from where it began.
      require(bytes.compare(expected, line.size(), line) == 0);
      uint64_t at = 0;
      file.get_position(&at);
      require(at >= expected + line.size() && at <= expected + line.size() + 2);
      expected = at;
    } else if (step < 200) {
      char block[16];
      int done = 0;
      file.read(block, step % 16, &done);
      expected += static_cast<uint64_t>(done);
    } else {
      expected = (static_cast<uint64_t>(step) * 7919u) % (bytes.size() + 1);
      file.set_position(expected, 0);
    }
    uint64_t at = 0;
    file.get_position(&at);
    require(at == expected);
  }
  file_line_reader::release(&file);
  return 0;
}
