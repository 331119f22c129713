// Hostile word files and words: loading a list with its phonetic index,
// look-ups, phonetic keys and edit distances must stay inside their buffers.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FrameWork/Support/strings/dictionary.h"
#include "FrameWork/Support/strings/phonetic.h"
#include "FrameWork/Support/core/string_pool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  size_t split = bytes.find('\0');
  std::string word = split == std::string::npos ? bytes.substr(0, 64) : bytes.substr(0, split);
  std::string file = split == std::string::npos ? bytes : bytes.substr(split + 1);

  xStringPool text, list;
  text.append_string(file.c_str(), static_cast<int>(file.size()));
  dictionary::load(&text, &list, -1);
  char info[dictionary::INFO_SIZE];
  int at = 0;
  dictionary::search_pool(&list, word.c_str(), info, &at);

  doublemetaphone keys(word.c_str());
  static auto distance = std::make_unique<levendistance>();
  distance->compute(word.c_str(), keys.get_primary());
  char out[64];
  dictionary::expand_numbers(word.c_str(), out, sizeof out);
  return 0;
}
