// The HTML validator's options: one process-wide record that every
// html_tools copies when it is made, its "HTML Validate" settings keys and
// the run-flag word that overrides it for one run.
#pragma once
#include <cstdint>

struct hv_options_s {
  int32_t check_mode;           // 0 Loose, 1 Moderate, 2 Strict, 3 Custom
  int32_t fatal_errors_only;
  int32_t dtd_mode;             // the built-in DTD kind used when a document declares none
  char dtd_name[256];
  int32_t xml_conventions;
  int32_t unique_names;
  int32_t character_entities;
  int32_t w3c_names;
  int32_t tag_nesting;
  int32_t uncommon_font_on_names;
  int32_t external_links;
  int32_t obsolete_items;
  int32_t value_quoting;        // 0 loose, 1 HTML, 2 strict XML
  int32_t css_conflicts;
  int32_t xhtml_empty_syntax;
  int32_t best_practices;
  int32_t symbol_font;
  int32_t ignore_empty_css;
  int32_t ignore_unknown_css;
  // Bounds of one web link's download: the time of the whole transfer in
  // milliseconds and the largest answer in kilobytes (0: none).
  int32_t link_timeout_ms;
  int32_t link_size_limit_kb;
};

// Run-flag bits of html_tools::html_validator and html_validate.
constexpr uint32_t HV_RUN_DTD_MASK = 0xFFu;
constexpr uint32_t HV_RUN_XML = 0x100u;
constexpr uint32_t HV_RUN_UNIQUE_NAMES = 0x200u;
constexpr uint32_t HV_RUN_CHARACTER_ENTITIES = 0x400u;
constexpr uint32_t HV_RUN_W3C_NAMES = 0x800u;
constexpr uint32_t HV_RUN_TAG_NESTING = 0x1000u;
constexpr uint32_t HV_RUN_UNCOMMON_FONT = 0x2000u;
constexpr uint32_t HV_RUN_EXTERNAL_LINKS = 0x4000u;
constexpr uint32_t HV_RUN_OBSOLETE = 0x8000u;
constexpr uint32_t HV_RUN_QUOTING = 0x10000u;
constexpr uint32_t HV_RUN_CSS_CONFLICTS = 0x20000u;
constexpr uint32_t HV_RUN_XHTML_EMPTY = 0x40000u;
constexpr uint32_t HV_RUN_BEST_PRACTICES = 0x80000u;
constexpr uint32_t HV_RUN_SYMBOL_FONT = 0x100000u;
constexpr uint32_t HV_RUN_IGNORE_EMPTY_CSS = 0x200000u;
constexpr uint32_t HV_RUN_IGNORE_UNKNOWN_CSS = 0x400000u;
constexpr uint32_t HV_RUN_OPTION_MASK = 0x7FFFFFu;
constexpr uint32_t HV_RUN_FRAGMENT = 0x1000000u;
constexpr uint32_t HV_RUN_FORCED_XHTML = 0x4000000u;
constexpr uint32_t HV_RUN_XBRL_FACT = 0x10000000u;
constexpr uint32_t HV_RUN_XBRL_FATAL_ONLY = 0x20000000u;

namespace hv_options {

// The first-use values (Moderate; the process default HTML DTD).
hv_options_s defaults();
// A copy of the process-wide record, taken under its lock.
hv_options_s get();
void set(const hv_options_s& options);
// The switches of a run-flag word laid over a copy of the options; the
// copy stands when bits 0 to 22 are all clear.
void apply_run_flags(hv_options_s* options, uint32_t run_flags);

// The "HTML Validate" section of a profile file: read over the defaults
// (a stored DTD mode of 0 takes the process default), and written back.
int read_settings(const char* profile, hv_options_s* options);
int write_settings(const char* profile, const hv_options_s& options);

}  // namespace hv_options
