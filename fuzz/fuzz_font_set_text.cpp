// Hostile character-set table texts: the parser must stay inside its input
// and its fields whatever the header, separators, escapes and codes; a set
// it loads must translate strings of every form within their sizes, and its
// records must keep their texts within their fields.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Font/charset/charset.h"
#include "fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  const int before = charset::get_set_count();
  const int result = charset::load_table_set_text(text, static_cast<int>(size));
  const int count = charset::get_set_count();
  require(count >= before);
  if (result >= 0) {
    for (int index = 0; index < count; ++index) {
      const charset_set_s* set = charset::get_set(index);
      require(std::memchr(set->set_name, 0, sizeof set->set_name) != nullptr);
      require(std::memchr(set->font_name, 0, sizeof set->font_name) != nullptr);
      require(set->char_count >= 0);
    }
    // Translate the input itself, as bytes and as UTF-16, through every
    // set the load touched (the last one is new or replaced).
    charset translator;
    for (int index = 0; index < count; ++index) {
      require(translator.set_current_set(index) == 0);
      std::string bytes(text, size);
      bytes = bytes.substr(0, bytes.find('\0'));
      std::u16string wide;
      for (size_t i = 0; i + 1 < size && wide.size() < 512; i += 2)
        if (char16_t unit = static_cast<char16_t>(data[i] | data[i + 1] << 8)) wide.push_back(unit);
      // Replacement texts are at most 23 characters.
      std::vector<char> narrow(bytes.size() * 23 + 2);
      int done = translator.translate_string(bytes.c_str(), narrow.data(), static_cast<int>(narrow.size()));
      require(done >= 0 && done <= static_cast<int>(narrow.size()));
      for (int room : {3, 17, 0}) {
        std::vector<char> out(room > 0 ? room : wide.size() * 23 + 2);
        int got = translator.translate_string(wide.c_str(), out.data(), room > 0 ? room : static_cast<int>(out.size()));
        require(got == static_cast<int>(0x83000000u) || (got >= 0 && got <= static_cast<int>(out.size())));
        require(std::memchr(out.data(), 0, out.size()) != nullptr);
      }
      std::vector<char16_t> out16(wide.size() * 23 + 2);
      int got16 = translator.translate_string(wide.c_str(), out16.data(), static_cast<int>(out16.size()));
      require(got16 >= 0 && got16 <= static_cast<int>(out16.size()));
      for (uint16_t code : {uint16_t{0x20}, uint16_t{0x41}, uint16_t{0x80}, uint16_t{0xFFFF}}) {
        uint16_t target = 0;
        char replacement[24], klass = 0, description[charset::DESCRIPTION_SIZE];
        translator.translate_char(code, &target, replacement, &klass, description);
        require(std::memchr(replacement, 0, sizeof replacement) != nullptr);
        require(std::memchr(description, 0, sizeof description) != nullptr);
      }
      translator.reset_error_data();
    }
    require(translator.set_current_set(-1) == 0);
  }
  charset::drop_loaded_sets();
  return 0;
}
