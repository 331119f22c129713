// The settings object of the translation front end: every stored option set
// as section "Translate-Import" of the application settings.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"
#include "FrameWork/Translate/exchange/translate_names.h"
#include "FrameWork/Translate/exchange/translate_options.h"
#include "FrameWork/Translate/exchange/translate_options_detail.h"

using namespace translate_detail;

namespace {

constexpr char SECTION_NAME[] = "Translate-Import";
constexpr int PAD_LINES_LIMIT = 200;
constexpr int PAD_LINES_DEFAULT = 60;
constexpr uint32_t UPGRADE_PPI_VERTICAL_SCALING = 0x1;

translate_dll_options translate_settings_object;

char* tx_settings_field(const settings_key_s& key) {
  stored_sets_s& sets = stored();
  char* base = nullptr;
  switch (key.set) {
    case set_module: return reinterpret_cast<char*>(&translate_options::upgrade_flags);
    case set_hth: base = reinterpret_cast<char*>(&sets.hth); break;
    case set_mth: base = reinterpret_cast<char*>(&sets.mth); break;
    case set_tth: base = reinterpret_cast<char*>(&sets.tth); break;
    case set_rpi: base = reinterpret_cast<char*>(&sets.rpi); break;
    case set_ppi: base = reinterpret_cast<char*>(&sets.ppi); break;
    case set_pth: base = reinterpret_cast<char*>(&sets.pth); break;
  }
  return base + key.offset;
}

const settings_key_s* tx_find_key(const char* name) {
  const settings_key_s* keys = settings_keys();
  for (int i = 0; i < SETTINGS_KEY_COUNT; ++i)
    if (translate_detail::same_name_any_case(name, keys[i].key)) return &keys[i];
  return nullptr;
}

std::string tx_trimmed(const char* text) {
  std::string s(text);
  const size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  const size_t last = s.find_last_not_of(" \t\r\n");
  return s.substr(first, last - first + 1);
}

// Step 2 of the reading: one entry's value into its field.
void tx_take_entry(const settings_key_s& key, const char* text) {
  char* field = tx_settings_field(key);
  const std::string value = tx_trimmed(text);
  switch (key.kind) {
    case fk_upgrade:
    case fk_int:
    case fk_flag: {
      int32_t number;
      if (read_decimal(value.c_str(), &number)) std::memcpy(field, &number, sizeof number);
      break;
    }
    case fk_u16: {
      int32_t number;
      if (read_decimal(value.c_str(), &number)) {
        const uint16_t low = static_cast<uint16_t>(static_cast<uint32_t>(number) & 0xFFFFu);
        std::memcpy(field, &low, sizeof low);
      }
      break;
    }
    case fk_word: {
      uint32_t word;
      if (read_hex(value.c_str(), &word)) std::memcpy(field, &word, sizeof word);
      break;
    }
    case fk_css: {
      uint32_t word;
      if (read_css_measure(value.c_str(), &word)) std::memcpy(field, &word, sizeof word);
      break;
    }
    case fk_text: copy_cut(field, key.limit + 1, text); break;
    case fk_fsr: {
      // A malformed table keeps the bands it has.
      translate_options::string_to_fsr(value.c_str(), reinterpret_cast<hth_font_size_s*>(field));
      break;
    }
  }
}

// Step 1 of the writing: one key's value text.
int tx_put_key(ini* writer, xStringPool* pool, const settings_key_s& key) {
  const char* field = tx_settings_field(key);
  char text[FSR_TEXT_SIZE];
  switch (key.kind) {
    case fk_upgrade:
    case fk_int:
    case fk_flag: {
      int32_t number;
      std::memcpy(&number, field, sizeof number);
      return writer->put_entry(pool, key.key, static_cast<int>(number));
    }
    case fk_u16: {
      uint16_t number;
      std::memcpy(&number, field, sizeof number);
      return writer->put_entry(pool, key.key, static_cast<int>(number));
    }
    case fk_word: {
      uint32_t word;
      std::memcpy(&word, field, sizeof word);
      std::snprintf(text, sizeof text, "0x%08X", word);
      return writer->put_entry(pool, key.key, static_cast<const char*>(text));
    }
    case fk_css: {
      uint32_t word;
      std::memcpy(&word, field, sizeof word);
      xString::pvalue_to_string(word, text);
      return writer->put_entry(pool, key.key, static_cast<const char*>(text));
    }
    case fk_text: return writer->put_entry(pool, key.key, field);
    case fk_fsr:
      translate_options::fsr_to_string(reinterpret_cast<const hth_font_size_s*>(field), text);
      return writer->put_entry(pool, key.key, static_cast<const char*>(text));
  }
  return 0;
}

}  // namespace


translate_dll_options* translate_settings() { return &translate_settings_object; }

translate_dll_options::translate_dll_options() { std::snprintf(name, sizeof name, "%s", "Translate"); }

int translate_dll_options::set_defaults() {
  stored_sets_s& sets = stored();
  set_rpi_defaults(&sets.rpi);
  translate_options::upgrade_flags = 0;
  translate_options::set_hth_defaults(&sets.hth);
  translate_options::set_mth_defaults(&sets.mth);
  set_ppi_defaults(&sets.ppi);
  set_pth_defaults(&sets.pth);
  translate_options::set_tth_defaults(&sets.tth);
  set_eii_defaults(&sets.eii);
  return 0;
}

int translate_dll_options::set_parameters(const char* text) {
  xStringPool pool("Translate Settings");
  if (text) pool.append_string(text);
  ini reader;
  // 1. A missing section changes nothing.
  int result = reader.find_section(&pool, SECTION_NAME);
  if (result < 0) return result;
  // 2. Every entry of the section; unknown keys are skipped.
  std::string key(256, '\0');
  std::string value(8192, '\0');
  for (;;) {
    result = reader.get_next_entry(&pool, key.data(), static_cast<int>(key.size()), value.data(),
                                   static_cast<int>(value.size()));
    if (result < 0 && result != ERROR_OVERFLOW) break;
    const settings_key_s* known = tx_find_key(tx_trimmed(key.c_str()).c_str());
    if (known) tx_take_entry(*known, value.c_str());
  }
  // 3. The one-time upgrade and the bounds of the pad lines.
  stored_sets_s& sets = stored();
  if (!(translate_options::upgrade_flags & UPGRADE_PPI_VERTICAL_SCALING)) {
    sets.ppi.vertical_scaling = 0;
    translate_options::upgrade_flags |= UPGRADE_PPI_VERTICAL_SCALING;
  }
  if (sets.rpi.page_depth_pad_lines < 0 || sets.rpi.page_depth_pad_lines > PAD_LINES_LIMIT)
    sets.rpi.page_depth_pad_lines = PAD_LINES_DEFAULT;
  return 0;
}

int translate_dll_options::get_parameters(xStringPool* pool) {
  if (!pool) return ERROR_PARAMETER;
  if (pool->item_is_initialized()) return 0;
  ini writer;
  int result = writer.put_section(pool, SECTION_NAME);
  for (int i = 0; i < SETTINGS_KEY_COUNT && result >= 0; ++i) result = tx_put_key(&writer, pool, settings_keys()[i]);
  return result < 0 ? result : 0;
}

void* translate_dll_options::get_query_page(int index, uint32_t mode, int) {
  if (index != 0 || (mode & 1) || !query_page_factory) return nullptr;
  return query_page_factory();
}
