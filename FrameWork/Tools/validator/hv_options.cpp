// The validator's process-wide options and their settings keys. Until the
// tools module keeps its own settings object, the defaults live here.
#include "FrameWork/Tools/validator/hv_options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/profile_file.h"

namespace {

// Holds one process-wide options record behind a mutex and carries option values to and from a
// profile file. get and set copy the whole record under the lock, so a caller edits its own copy
// and the last set wins. read_settings, write_settings and apply_run_flags touch only the record
// they are given, so values read from a profile become process-wide only through a later set.
std::mutex& hv_options_lock() {
  static std::mutex lock;
  return lock;
}

// Built from defaults() on the first call, so the default DTD is sampled once, at that moment. The
// reference is to the shared record itself: use it only while hv_options_lock is held, as get and
// set do.
hv_options_s& hv_options_record() {
  static hv_options_s record = hv_options::defaults();
  return record;
}

constexpr const char* HV_OPTIONS_SECTION = "HTML Validate";

// The keyed fields in settings order (the XHTML empty element switch has
// no key and keeps its default).
struct hv_options_key {
  const char* key;
  // Takes int32_t fields only, which is why dtd_name is read and written apart from the table.
  int32_t hv_options_s::*field;
};
constexpr hv_options_key HV_OPTIONS_KEYS[] = {
    {"Error Check Level", &hv_options_s::check_mode},
    {"Display Fatal Errors Only", &hv_options_s::fatal_errors_only},
    {"DTD Mode", &hv_options_s::dtd_mode},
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
    {"Link Timeout", &hv_options_s::link_timeout_ms},
    {"Link Size Limit", &hv_options_s::link_size_limit_kb},
};

// A stored number as the profile engine reads integers: leading digits,
// anything else 0.
int32_t hv_options_number(const char* text, int32_t fallback) {
  // read_settings asks with an empty default, so a missing key and an empty value both end here
  // and keep the field's present value.
  if (text == nullptr || *text == 0) return fallback;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  // When nothing converts, end stays at text: "abc" gives 0, while "12ab" gives 12.
  return end == text ? 0 : static_cast<int32_t>(value);
}

}  // namespace

namespace hv_options {

hv_options_s defaults() {
  // Zeroes everything first, so only the fields that start nonzero are listed and dtd_name starts
  // empty.
  hv_options_s o{};
  o.check_mode = 1;
  o.dtd_mode = dtd::get_default_html();
  o.unique_names = 1;
  o.character_entities = 1;
  o.tag_nesting = 1;
  o.external_links = 1;
  o.value_quoting = 1;
  o.xhtml_empty_syntax = 1;
  o.link_timeout_ms = 10000;
  o.link_size_limit_kb = 64 * 1024;
  return o;
}

hv_options_s get() {
  std::lock_guard<std::mutex> hold(hv_options_lock());
  return hv_options_record();
}

void set(const hv_options_s& options) {
  std::lock_guard<std::mutex> hold(hv_options_lock());
  hv_options_record() = options;
}

void apply_run_flags(hv_options_s* o, uint32_t flags) {
  // Higher bits alone, such as HV_RUN_FRAGMENT, change nothing. Otherwise the word replaces the
  // switches instead of adding to them: 0x1001 gives DTD mode 1 and tag nesting on, and turns off
  // the other switches assigned below.
  if ((flags & HV_RUN_OPTION_MASK) == 0) return;
  auto bit = [flags](uint32_t mask) { return (flags & mask) ? 1 : 0; };
  o->dtd_mode = static_cast<int32_t>(flags & HV_RUN_DTD_MASK);
  o->xml_conventions = bit(HV_RUN_XML);
  o->unique_names = bit(HV_RUN_UNIQUE_NAMES);
  o->character_entities = bit(HV_RUN_CHARACTER_ENTITIES);
  o->w3c_names = bit(HV_RUN_W3C_NAMES);
  o->tag_nesting = bit(HV_RUN_TAG_NESTING);
  o->uncommon_font_on_names = bit(HV_RUN_UNCOMMON_FONT);
  o->external_links = bit(HV_RUN_EXTERNAL_LINKS);
  o->obsolete_items = bit(HV_RUN_OBSOLETE);
  // 0x10000 alone gives 1, 0x10100 gives 2, and 0x100 without the quoting bit gives 0.
  o->value_quoting = (flags & HV_RUN_QUOTING) ? ((flags & HV_RUN_XML) ? 2 : 1) : 0;
  o->css_conflicts = bit(HV_RUN_CSS_CONFLICTS);
  o->xhtml_empty_syntax = bit(HV_RUN_XHTML_EMPTY);
  o->best_practices = bit(HV_RUN_BEST_PRACTICES);
  o->symbol_font = bit(HV_RUN_SYMBOL_FONT);
  o->ignore_empty_css = bit(HV_RUN_IGNORE_EMPTY_CSS);
  o->ignore_unknown_css = bit(HV_RUN_IGNORE_UNKNOWN_CSS);
}

int read_settings(const char* profile, hv_options_s* options) {
  if (profile == nullptr || options == nullptr) return ERROR_PARAMETER;
  char text[256];
  for (const hv_options_key& k : HV_OPTIONS_KEYS) {
    platform::profile_get_string(HV_OPTIONS_SECTION, k.key, "", text, sizeof text, profile);
    options->*k.field = hv_options_number(text, options->*k.field);
  }
  if (options->dtd_mode == 0) options->dtd_mode = dtd::get_default_html();
  // The current name serves as the default for a missing key, so the answer goes to text first and
  // not over its own source. Both buffers hold 256 bytes, so the copy back cuts nothing.
  platform::profile_get_string(HV_OPTIONS_SECTION, "DTD Name", options->dtd_name, text, sizeof text, profile);
  std::snprintf(options->dtd_name, sizeof options->dtd_name, "%s", text);
  return 0;
}

int write_settings(const char* profile, const hv_options_s& options) {
  if (profile == nullptr) return ERROR_PARAMETER;
  char text[32];
  for (const hv_options_key& k : HV_OPTIONS_KEYS) {
    std::snprintf(text, sizeof text, "%d", options.*k.field);
    // Stops at the first failure; keys written before it are not rolled back.
    if (!platform::profile_write_string(HV_OPTIONS_SECTION, k.key, text, profile)) return ERROR_FILE_IO;
  }
  if (!platform::profile_write_string(HV_OPTIONS_SECTION, "DTD Name", options.dtd_name, profile))
    return ERROR_FILE_IO;
  return 0;
}

}  // namespace hv_options
