// The HTML export's options: defaults, the process's last confirmed
// choices (behind one mutex), named sets in the style settings file and
// parameter text.
#include "FrameWork/Translate/exchange/export_html.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/strings/xstring_parameter.h"
#include "FrameWork/Support/strings/xstring_word.h"

namespace {

// A local static is built on first use, and the language guards that step against two threads, so
// the lock works even while other globals are still being constructed.
std::mutex& eh_defaults_lock() {
  static std::mutex lock;
  return lock;
}

// Clears the whole record first, which also empties the destination, then sets the numbers. Modes
// are word positions in eh_choices: destination 1 is Clipboard, optimize 2 is Word, revision 2 is
// HTML, page break 2 is Optimize. DTD code 48 is HTML 5 in dtd_table.
void eh_fill_defaults(export_html_s* o) {
  *o = export_html_s{};
  o->destination_mode = 1;
  o->optimize_mode = 2;
  o->dtd_version = 48;
  o->add_header = 1;
  o->remove_comments = 1;
  o->remove_css_style = 0;
  o->collapse_borders = 1;
  o->remove_row_striping = 1;
  o->remove_images = 0;
  o->ids_to_names = 1;
  o->remove_ids = 0;
  o->revision_mode = 2;
  o->page_break_mode = 2;
}

// Hands out a reference to the one shared record, so hold eh_defaults_lock for as long as it is
// read or written.
export_html_s& eh_defaults_record() {
  static export_html_s record = [] {
    export_html_s made;
    eh_fill_defaults(&made);
    return made;
  }();
  return record;
}

// The settings keys of the numeric options, in record order.
struct eh_key_s {
  const char* key;
  // The member pointer lets one loop reach whichever int option a row names.
  int export_html_s::*field;
};
// These strings are the keys in the settings file, so changing one cuts off values already saved
// under it. The destination path has no row and is neither saved nor loaded.
constexpr eh_key_s eh_keys[] = {
    {"Destination Mode", &export_html_s::destination_mode},
    {"Optimize Export 'For' Mode", &export_html_s::optimize_mode},
    {"DTD Version", &export_html_s::dtd_version},
    {"Add HTML Header Flag", &export_html_s::add_header},
    {"Remove HTML Comments and Fields", &export_html_s::remove_comments},
    {"Remove CSS Style", &export_html_s::remove_css_style},
    {"Collapse Table Borders", &export_html_s::collapse_borders},
    {"Remove Row Striping", &export_html_s::remove_row_striping},
    {"Remove Image Objects", &export_html_s::remove_images},
    {"IDs to Names (VTQ)", &export_html_s::ids_to_names},
    {"Remove IDs (VTQ)", &export_html_s::remove_ids},
    {"Revision Conversion Mode", &export_html_s::revision_mode},
    {"Remove Page Breaks", &export_html_s::page_break_mode},
};

// The boolean keywords of parameter text.
constexpr eh_key_s eh_flag_words[] = {
    {"AddHeader", &export_html_s::add_header},
    {"RemoveHTMLComments", &export_html_s::remove_comments},
    {"RemoveCSSStyle", &export_html_s::remove_css_style},
    {"CollapseTableBorders", &export_html_s::collapse_borders},
    {"RemoveRowStriping", &export_html_s::remove_row_striping},
    {"RemoveImagesObjects", &export_html_s::remove_images},
    {"VTQIDsToNames", &export_html_s::ids_to_names},
    {"RemoveIDs", &export_html_s::remove_ids},
};

// The keywords whose value is one of a list of words (their index).
struct eh_choice_s {
  const char* keyword;
  int export_html_s::*field;
  // A word's position is the number stored, so reordering a list changes what the numbers mean. A
  // null entry pads a shorter list.
  const char* words[3];
};
constexpr eh_choice_s eh_choices[] = {
    {"ExportTo", &export_html_s::destination_mode, {"File", "Clipboard", nullptr}},
    {"Optimize", &export_html_s::optimize_mode, {"None", "XBRL", "Word"}},
    {"Revisions", &export_html_s::revision_mode, {"None", "Leave", "HTML"}},
    {"PageBreaks", &export_html_s::page_break_mode, {"None", "Remove", "Optimize"}},
};

// Items end at a line end or a semicolon.
constexpr const char EH_DELIMITERS[] = ";";

int eh_section(ini* settings, const char* name) {
  char section[ini::SECTION_NAME_SIZE];
  // A null or empty name selects "HTML Export - Default". A name too long for the buffer is cut.
  std::snprintf(section, sizeof section, "HTML Export - %s", name != nullptr && name[0] ? name : "Default");
  const char* style = support::app()->style_path;
  if (style[0] == 0) return ERROR_EOD;  // no style settings file
  if (const int result = settings->set_filename(style, nullptr); result < 0) return result;
  return settings->set_section(section);
}

bool eh_is_true(const char* value) { return xString::is_true(value) != 0; }

}  // namespace

const eh_dtd_s export_html::dtd_table[8] = {
    {"Generic HTML", 0},  {"HTML 3.2", 3},   {"HTML 4", 4},
    {"HTML 5", 48},       {"XHTML 1.0", 80}, {"XHTML 1.1", 128},
    {"EDGAR Hybrid HTML 3.2", 1}, {"XHTML/XBRL EDGAR 1.0/3.2", 2},
};

// The match is exact, including case. Code 0 is a real entry, so -1 marks an unknown name.
int export_html::find_dtd(const char* name) {
  if (name == nullptr) return -1;
  for (const eh_dtd_s& entry : dtd_table)
    if (std::strcmp(entry.name, name) == 0) return entry.code;
  return -1;
}

// A new exporter starts from the last confirmed choices; default_options brings back the built-in
// ones.
export_html::export_html() : object_size(sizeof(export_html)), options(process_defaults()) {}

// The returned copy is made before the lock is released, so the caller needs no lock to use it.
export_html_s export_html::process_defaults() {
  std::lock_guard<std::mutex> hold(eh_defaults_lock());
  return eh_defaults_record();
}

void export_html::set_process_defaults(const export_html_s& chosen) {
  std::lock_guard<std::mutex> hold(eh_defaults_lock());
  eh_defaults_record() = chosen;
}

int export_html::default_options(export_html_s* target) {
  eh_fill_defaults(target != nullptr ? target : &options);
  return 0;
}

// A null target loads into the object's own options. The result is 0 even when no set was found.
int export_html::options_load(export_html_s* target, const char* name) {
  export_html_s& o = target != nullptr ? *target : options;
  ini settings;
  if (eh_section(&settings, name) < 0) return 0;
  int value = 0;
  // A set that was never saved leaves the record as it is.
  if (settings.read("Destination Mode", &value) < 0) return 0;
  // A key missing from the section leaves its field at the value it had.
  for (const eh_key_s& key : eh_keys)
    if (settings.read(key.key, &value) >= 0) o.*key.field = value;
  return 0;
}

int export_html::options_save(const export_html_s* source, const char* name) {
  const export_html_s& o = source != nullptr ? *source : options;
  ini settings;
  if (eh_section(&settings, name) < 0) return 0;
  for (const eh_key_s& key : eh_keys) settings.write(key.key, o.*key.field);
  return 0;
}

// Changes only the options whose keywords occur in the text; the rest of the record stays.
int export_html::set_options(const char* text, export_html_s* target) {
  export_html_s& o = target != nullptr ? *target : options;
  if (text == nullptr) return 0;
  char value[4096];
  for (const eh_choice_s& choice : eh_choices) {
    if (xString::get_parameter_value(text, choice.keyword, value, sizeof value, EH_DELIMITERS) < 0) continue;
    // The position of the matching word is stored: "xbrl" for Optimize gives 1. An unknown word
    // changes nothing.
    for (int i = 0; i < 3; ++i)
      if (choice.words[i] != nullptr && xString::detail::compare_no_case(value, choice.words[i]) == 0) o.*choice.field = i;
  }
  for (const eh_key_s& flag : eh_flag_words)
    if (xString::get_parameter_value(text, flag.key, value, sizeof value, EH_DELIMITERS) >= 0)
      o.*flag.field = eh_is_true(value) ? 1 : 0;
  // Sets the path only; destination_mode changes through ExportTo alone.
  if (xString::get_parameter_value(text, "Destination", value, sizeof value, EH_DELIMITERS) >= 0)
    std::snprintf(o.destination, sizeof o.destination, "%s", value);
  if (xString::get_parameter_value(text, "DTD", value, sizeof value, EH_DELIMITERS) >= 0) {
    const int code = find_dtd(value);
    if (code >= 0) o.dtd_version = code;
  }
  // NoQuery is not stored in the record; it is reported to the caller as the result 1.
  return xString::get_parameter_value(text, "NoQuery", value, sizeof value, EH_DELIMITERS) >= 0 && eh_is_true(value)
             ? 1
             : 0;
}
