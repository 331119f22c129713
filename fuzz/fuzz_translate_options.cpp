// Hostile text through the option sets' readers: the three parameter-string
// parsers, section "Translate-Import" and the font-size bands' text. Every
// text keeps the records' strings ended within their arrays, and the pad
// lines in their bounds; a settings text that reads back is written and
// read again to the same sets.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Translate/exchange/translate_options.h"
#include "fuzz_require.h"

namespace {

template <size_t N>
bool ended(const char (&field)[N]) {
  return std::memchr(field, 0, N) != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const char* c = text.c_str();
  // The parameter strings, on records of their defaults.
  hth_options_s hth{};
  translate_options::set_hth_defaults(&hth);
  translate_options::set_hth_options(c, &hth);
  require(ended(hth.image_sub_path) && ended(hth.image_base_filename) && ended(hth.default_font_name));
  mth_options_s mth{};
  translate_options::set_mth_defaults(&mth);
  translate_options::set_mth_options(c, &mth);
  require(ended(mth.image_sub_path) && ended(mth.text_font_color) && ended(mth.text_font_family));
  tth_options_s tth{};
  translate_options::set_tth_defaults(&tth);
  translate_options::set_tth_options(c, &tth);
  require(ended(tth.preformatted_font_name) && ended(tth.preformatted_class) && ended(tth.simple_font_name));
  // The bands: written only on success, and then written back the same.
  hth_font_size_s bands{};
  translate_options::set_default_fsr(&bands);
  if (translate_options::string_to_fsr(c, &bands) == 0) {
    char written[FSR_TEXT_SIZE];
    translate_options::fsr_to_string(&bands, written);
    hth_font_size_s again{};
    require(translate_options::string_to_fsr(written, &again) == 0);
    require(std::memcmp(&again, &bands, sizeof bands) == 0);
  }
  // The settings section, as given and behind a heading.
  translate_dll_options* settings = translate_settings();
  settings->set_defaults();
  settings->set_parameters(c);
  settings->set_parameters(("[Translate-Import]\r\n" + text).c_str());
  rpi_options_s rpi{};
  translate_options::get_rpi_options(&rpi);
  require(rpi.page_depth_pad_lines >= 0 && rpi.page_depth_pad_lines <= 200);
  hth_options_s stored{};
  translate_options::get_hth_options(&stored);
  require(ended(stored.image_sub_path) && ended(stored.default_font_name));
  xStringPool first("fuzz");
  require(settings->get_parameters(&first) == 0);
  const std::string written = first.get_string_pointer(0);
  settings->set_parameters(written.c_str());
  xStringPool second("fuzz");
  require(settings->get_parameters(&second) == 0);
  require(written == second.get_string_pointer(0));
  return 0;
}
