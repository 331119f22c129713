// Hostile parameter texts and command lines: the parameter reader, its
// escapes and the command-line splitter must stay inside their buffers.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/cl_parameters.h"
#include "FrameWork/Support/core/parameter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The input is split at its first NUL into a text and an item name.
  std::string input(reinterpret_cast<const char*>(data), size);
  size_t split = input.find('\0');
  std::string text = input.substr(0, split);
  std::string key = split == std::string::npos ? "" : input.substr(split + 1);
  key = key.substr(0, key.find('\0'));

  parameter reader;
  reader.set_parameter_string(text.c_str());
  reader.has_parameters();
  char small[5];
  char area[256];
  reader.get_parameter(key.c_str(), small, sizeof small, "dflt");
  reader.get_parameter(key.c_str(), area, 0, nullptr);
  int number = 0;
  uint16_t word = 0;
  uint32_t dword = 0;
  wchar16 unit = 0;
  reader.get_parameter(key.c_str(), &number, 3);
  reader.get_parameter(key.c_str(), &word);
  reader.get_parameter(key.c_str(), &dword);
  reader.get_parameter(key.c_str(), &unit);
  reader.get_parameter_as_boolean(key.c_str(), &number);
  reader.get_parameter_as_pvalue(key.c_str(), &dword);
  const char* keywords[] = {"left", "center", "right", ""};
  reader.get_parameter_as_keyword(key.c_str(), keywords, &number);
  reader.is_silent();
  parameter::is_silent(text.c_str());

  // Escapes both ways: decoding what was encoded gives the text back.
  std::string encoded(text.size() * 3 + 1, '\0');
  if (parameter::encode_parameter(text.c_str(), encoded.data(), 0) != 0) __builtin_trap();
  std::string decoded(text.size() + 1, '\0');
  if (parameter::decode_parameter(encoded.c_str(), decoded.data(), 0) != 0) __builtin_trap();
  if (std::strcmp(decoded.c_str(), text.c_str()) != 0) __builtin_trap();
  char tight[7];
  parameter::encode_parameter(text.c_str(), tight, sizeof tight);
  parameter::decode_parameter(text.c_str(), tight, sizeof tight);
  char built[64] = "A: 1";
  parameter::append_parameter(key.c_str(), text.c_str(), built, sizeof built);

  cl_parameters line;
  line.load_parameters(text.c_str());
  line.get_parameter_value(key.c_str());
  for (int i = line.find_parameter(key.c_str(), 0); i >= 0; i = line.find_parameter(key.c_str(), i + 1)) {
  }
  line.load_parameters(key.c_str());
  return 0;
}
