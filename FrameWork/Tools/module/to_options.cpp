// The tools library's settings object: the HTML validation options, the PHP
// validation settings, the spelling option bits and the news settings as
// parameter text; the two option pages; and the help addresses answered as
// environment variables.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Tools/help/help_tools.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "FrameWork/Tools/module/tools_module.h"
#include "FrameWork/Tools/php/php_settings.h"
#include "FrameWork/Tools/spell/sc_dialog.h"
#include "FrameWork/Tools/spell/spell_check.h"
#include "FrameWork/Tools/validator/hv_options.h"
#include "FrameWork/Tools/validator/hv_options_page.h"

namespace {

constexpr int OPTIONS_NEWS_CATEGORIES_SIZE = 1024;
constexpr int OPTIONS_HELP_ADDRESS_SIZE = 4096;

// The "HTML Validate" keys and their fields, in the order they are written.
struct options_option_key_s {
  const char* key;
  int32_t hv_options_s::*field;
};
const options_option_key_s options_option_keys[] = {
    {"Error Check Level", &hv_options_s::check_mode},
    {"Display Fatal Errors Only", &hv_options_s::fatal_errors_only},
    {"DTD Mode", &hv_options_s::dtd_mode},
    {"DTD Name", nullptr},
    {"Use XML Conventions", &hv_options_s::xml_conventions},
    {"Test Namespace Unique Names", &hv_options_s::unique_names},
    {"Check Character Entities", &hv_options_s::character_entities},
    {"W3C Compliant Names", &hv_options_s::w3c_names},
    {"Check Tag Nesting", &hv_options_s::tag_nesting},
    {"Warn Uncommon Font on Names", &hv_options_s::uncommon_font_on_names},
    {"Text External URL Links", &hv_options_s::external_links},
    {"Warn of Obsolete/Deprecated Items", &hv_options_s::obsolete_items},
    {"Value Quote Mode", &hv_options_s::value_quoting},
    {"Check CSS Conflicts", &hv_options_s::css_conflicts},
    {"Best Practices Check", &hv_options_s::best_practices},
    {"Symbol Font Check", &hv_options_s::symbol_font},
    {"Ignore Empty CSS Properties", &hv_options_s::ignore_empty_css},
    {"Ignore Unknown CSS Properties", &hv_options_s::ignore_unknown_css},
};
// Recognised and ignored: the empty-element test keeps its default.
constexpr const char* OPTIONS_IGNORED_KEY = "XML Empty Element Space Test";

char options_ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool options_same_no_case(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (options_ascii_lower(*a) != options_ascii_lower(*b)) return false;
  return *a == *b;
}

// Decimal text as a 32-bit value: C-locale digits with an optional sign;
// anything else reads as 0.
int32_t options_decimal(const char* text) {
  char* end = nullptr;
  const long long value = std::strtoll(text, &end, 10);
  return static_cast<int32_t>(value);
}

uint32_t options_hexadecimal(const char* text) {
  const char* digits = (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) ? text + 2 : text;
  return static_cast<uint32_t>(std::strtoull(digits, nullptr, 16));
}

void options_copy_cut(char* out, size_t size, const char* text) { std::snprintf(out, size, "%s", text ? text : ""); }

// Reads every entry of the section the pool stands at.
template <typename Take>
void options_read_entries(ini* reader, xStringPool* pool, Take take) {
  std::string key(256, '\0');
  std::string value(8192, '\0');
  for (;;) {
    const int result = reader->get_next_entry(pool, key.data(), static_cast<int>(key.size()), value.data(),
                                              static_cast<int>(value.size()));
    if (result < 0 && result != ERROR_OVERFLOW) break;
    take(key.c_str(), value.c_str());
  }
}

void options_release_page(dialog_page* page) { delete page; }

// The help addresses by their environment names; the setter's result is
// the variable's.
struct options_help_address_s {
  const char* variable;
  int (*set)(const char* text);
  int (*get)(char* buffer, int size);
};
const options_help_address_s options_help_addresses[] = {
    {"HelpSupportURI", help_tools::set_support_uri, help_tools::get_support_uri},
    {"HelpTutorialURI", help_tools::set_tutorial_uri, help_tools::get_tutorial_uri},
    {"HelpReportURI", help_tools::set_report_uri, help_tools::get_report_uri},
    {"HelpWelcomeURI", help_tools::set_welcome_uri, help_tools::get_welcome_uri},
    {"HelpRSSFeedURI", help_tools::set_rss_feed_uri, help_tools::get_rss_feed_uri},
    {"HelpSystemURI", help_tools::set_help_file, help_tools::get_help_uri},
    {"HelpSDKHelpURI", help_tools::set_help_sdk_file, help_tools::get_sdk_uri},
    {"HelpUpdaterURI", help_tools::set_updater, help_tools::get_updater_uri},
};

}  // namespace

int to_options::set_defaults() {
  hv_options_s html = hv_options::get();
  html.check_mode = 1;
  html.fatal_errors_only = 0;
  html.dtd_mode = dtd::get_default_html();
  html.dtd_name[0] = 0;
  html.xml_conventions = 0;
  html.unique_names = 1;
  html.character_entities = 1;
  html.w3c_names = 0;
  html.tag_nesting = 1;
  html.uncommon_font_on_names = 0;
  html.external_links = 1;
  html.obsolete_items = 0;
  html.value_quoting = 1;
  html.css_conflicts = 0;
  html.xhtml_empty_syntax = 1;
  html.best_practices = 0;
  html.symbol_font = 0;
  html.ignore_empty_css = 0;
  html.ignore_unknown_css = 0;
  hv_options::set(html);
  php_settings::set(php_settings::defaults());
  help_tools::upd_check = 1;
  help_tools::rss_check = 1;
  help_tools::rss_settings = 0;
  return 0;
}

int to_options::set_parameters(const char* text) {
  xStringPool pool("Tools Settings");
  if (text) pool.append_string(text);
  ini reader;
  // 1. "Spelling": its first entry, when it is "options".
  if (reader.find_section(&pool, "Spelling") >= 0) {
    char key[256] = "", value[64] = "";
    const int read = reader.get_next_entry(&pool, key, sizeof key, value, sizeof value);
    if ((read >= 0 || read == ERROR_OVERFLOW) && options_same_no_case(key, "options"))
      tools::set_spelling_options(static_cast<uint32_t>(options_decimal(value)));
  }
  // 2. "News".
  pool.read_line_set_position(0);
  if (reader.find_section(&pool, "News") >= 0) {
    options_read_entries(&reader, &pool, [](const char* key, const char* value) {
      if (options_same_no_case(key, "Check")) help_tools::upd_check = options_decimal(value);
      else if (options_same_no_case(key, "Check News")) help_tools::rss_check = options_decimal(value);
      else if (options_same_no_case(key, "News Settings")) help_tools::rss_settings = options_hexadecimal(value);
      else if (options_same_no_case(key, "News Categories")) options_copy_cut(help_tools::rss_cats, OPTIONS_NEWS_CATEGORIES_SIZE, value);
    });
  }
  // 3. "HTML Validate": missing, the reading stops here.
  pool.read_line_set_position(0);
  int result = reader.find_section(&pool, "HTML Validate");
  if (result < 0) return result;
  hv_options_s html = hv_options::get();
  options_read_entries(&reader, &pool, [&html](const char* key, const char* value) {
    if (options_same_no_case(key, OPTIONS_IGNORED_KEY)) return;
    for (const options_option_key_s& option : options_option_keys) {
      if (!options_same_no_case(key, option.key)) continue;
      if (option.field != nullptr) html.*option.field = options_decimal(value);
      else options_copy_cut(html.dtd_name, sizeof html.dtd_name, value);
      return;
    }
  });
  if (html.dtd_mode == 0) html.dtd_mode = dtd::get_default_html();
  hv_options::set(html);
  // 4. "PHP Validate".
  pool.read_line_set_position(0);
  result = reader.find_section(&pool, "PHP Validate");
  if (result < 0) return result;
  php_settings_s php = php_settings::get();
  options_read_entries(&reader, &pool, [&php](const char* key, const char* value) {
    if (options_same_no_case(key, "PHP Validator")) options_copy_cut(php.interpreter, sizeof php.interpreter, value);
    else if (options_same_no_case(key, "Check HTML Errors")) php.check_html = options_decimal(value);
  });
  php_settings::set(php);
  help_tools::rss_legacy_update_59a();
  return 0;
}

int to_options::get_parameters(xStringPool* pool) {
  if (pool == nullptr) return ERROR_PARAMETER;
  if (pool->item_is_initialized()) return 0;
  ini writer;
  const hv_options_s html = hv_options::get();
  int result = writer.put_section(pool, "HTML Validate");
  for (const options_option_key_s& option : options_option_keys) {
    if (result < 0) return result;
    result = option.field != nullptr ? writer.put_entry(pool, option.key, static_cast<int>(html.*option.field))
                                     : writer.put_entry(pool, option.key, static_cast<const char*>(html.dtd_name));
  }
  const php_settings_s php = php_settings::get();
  if (result >= 0) result = writer.put_section(pool, "PHP Validate");
  if (result >= 0) result = writer.put_entry(pool, "PHP Validator", static_cast<const char*>(php.interpreter));
  if (result >= 0) result = writer.put_entry(pool, "Check HTML Errors", static_cast<int>(php.check_html));
  if (result >= 0) result = writer.put_section(pool, "Spelling");
  if (result >= 0) result = writer.put_entry(pool, "options", static_cast<int>(tools::spelling_options()));
  if (result >= 0) result = writer.put_section(pool, "News");
  if (result >= 0) result = writer.put_entry(pool, "Check", static_cast<int>(help_tools::upd_check));
  if (result >= 0) result = writer.put_entry(pool, "Check News", static_cast<int>(help_tools::rss_check));
  if (result >= 0) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%X", help_tools::rss_settings);
    result = writer.put_entry(pool, "News Settings", static_cast<const char*>(hex));
  }
  if (result >= 0) result = writer.put_entry(pool, "News Categories", static_cast<const char*>(help_tools::rss_cats));
  return result < 0 ? result : 0;
}

void* to_options::get_query_page(int index, uint32_t flags, int) {
  if (flags & 1) return nullptr;
  if (index == 1) return new (std::nothrow) sp_options_page(spell_check::opt_flags.load(), options_release_page);
  if (index != 0) return nullptr;
  return new (std::nothrow) hv_options_page(hv_options::get(), html_tools::instance(), options_release_page);
}

int to_options::set_environment_variable(const char* variable, const char* value) {
  if (variable == nullptr) return ERROR_EOD;
  for (const options_help_address_s& address : options_help_addresses) {
    if (std::strcmp(variable, address.variable) != 0) continue;
    std::string cut = value != nullptr ? value : "";
    if (cut.size() > OPTIONS_HELP_ADDRESS_SIZE - 1) cut.resize(OPTIONS_HELP_ADDRESS_SIZE - 1);
    return address.set(cut.c_str());
  }
  return ERROR_EOD;
}

int to_options::get_environment_variable(const char* variable, char* out, int size) {
  if (variable == nullptr) return ERROR_EOD;
  for (const options_help_address_s& address : options_help_addresses) {
    if (std::strcmp(variable, address.variable) != 0) continue;
    if (out == nullptr || size <= 0) return ERROR_PARAMETER;
    std::string value(OPTIONS_HELP_ADDRESS_SIZE, '\0');
    const int result = address.get(value.data(), OPTIONS_HELP_ADDRESS_SIZE);
    if (result < 0) return result;
    options_copy_cut(out, static_cast<size_t>(size), value.c_str());
    return 0;
  }
  return ERROR_EOD;
}
