// The options of a run: the built-in defaults, the process-wide remembered
// record, the section "ASCII Reformat" of the settings file and the option
// dialogs that edit a working copy before a run.
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "FrameWork/Format/reformat/reformat.h"
#include "FrameWork/Format/reformat/reformat_options_pages.h"
#include "FrameWork/Format/reformat/reformat_strings.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Platform/key_state.h"
#include "Platform/win/win_defs.h"

namespace {

// options_load and options_save both reach the settings through this section, by way of
// open_settings.
constexpr char SETTINGS_SECTION[] = "ASCII Reformat";

// The eleven keys and the fields (all 32 bits) they hold, in the dialog's
// order.
struct settings_key {
  // The key text is what ties a stored value to its field, so changing it makes values saved under
  // the old text unreachable.
  const char* name;
  size_t offset;
};
// Loading and saving both walk this table, so a field added here takes part in both. Fields
// without an entry, such as scope and html_line_width, are neither read from nor written to the
// settings. options_load also asks for the first key by its literal name, so the two spellings
// must stay the same.
constexpr settings_key SETTINGS_KEYS[] = {
    {"Add EDGAR Tags", offsetof(rt_options_s, add_edgar_tags)},
    {"Character Set Mode", offsetof(rt_options_s, character_set_mode)},
    {"Convert Multi-character Quotes", offsetof(rt_options_s, convert_multi_character_quotes)},
    {"Convert White Text Flag", offsetof(rt_options_s, convert_white_text)},
    {"Fill Blank Spaces Mode", offsetof(rt_options_s, fill_blank_spaces_mode)},
    {"Capital Character Flag", offsetof(rt_options_s, capital_character_flag)},
    {"Reflow Right Margin Value", offsetof(rt_options_s, reflow_right_margin)},
    {"Full Justify Text Flag", offsetof(rt_options_s, full_justify)},
    {"Single Line Paragraph Flag", offsetof(rt_options_s, single_line_paragraph)},
    {"Indent Level Calculation", offsetof(rt_options_s, indent_level_calculation)},
    {"Fixed Indent Value", offsetof(rt_options_s, fixed_indent_value)},
};

// The four bytes are copied as they lie, so an unsigned field passes through int32_t with its bit
// pattern unchanged. The offset has to come from offsetof and name a 32-bit field.
int32_t get_field(const rt_options_s* options, size_t offset) {
  int32_t value = 0;
  std::memcpy(&value, reinterpret_cast<const char*>(options) + offset, sizeof value);
  return value;
}
// Four bytes are overwritten at the offset; a narrower field in the table would have its neighbour
// overwritten too.
void set_field(rt_options_s* options, size_t offset, int32_t value) {
  std::memcpy(reinterpret_cast<char*>(options) + offset, &value, sizeof value);
}

// The settings file of the application record the library reads, or the
// application's own when the library has none yet.
void open_settings(ini* settings) {
  const char* name = format::app()->ini_name;
  if (name[0] != 0) settings->set_filename(name, nullptr);
  // The callers pass key names alone, so the section has to be chosen before their first read or
  // write.
  settings->set_section(SETTINGS_SECTION);
}

// The page lives in the caller's frame; the dialog must not delete it.
void keep_page(dialog_page*) {}

// snprintf cuts a name or caption that is too long for its array and still ends it with a zero.
void prepare_page(dialog_page* page, const char* template_name, const char* caption) {
  std::snprintf(page->template_name, sizeof page->template_name, "%s", template_name);
  std::snprintf(page->page_text, sizeof page->page_text, "%s", caption);
  page->module = reformat_strings::instance();
  page->release = &keep_page;
}

}  // namespace

// The record is cleared first, so a field not set below is 0 when html_defaults gets it. The
// result is that of html_defaults, which runs last.
int reformat::options_set_default(rt_options_s* options) {
  if (options == nullptr) return ERROR_PARAMETER;
  std::memset(options, 0, sizeof *options);
  // This mark makes the two query methods keep the record's values instead of setting the defaults
  // again.
  options->initialised = 1;
  options->scope = RT_SCOPE_ENTIRE;
  options->add_edgar_tags = 1;
  options->character_set_mode = 0;
  options->convert_multi_character_quotes = 1;
  options->convert_white_text = 1;
  // A nonzero value is the threshold of blank spaces and 0 turns the filling off; the options page
  // shows 5 as a ticked box with 5 in its field.
  options->fill_blank_spaces_mode = 5;
  // The value is a set of style bits: the options page reads 1 as bold without italic or
  // underline.
  options->capital_character_flag = 1;
  // As with the blank spaces, 0 would mean no reflow; 80 lies within the 40 to 256 the options
  // page checks against.
  options->reflow_right_margin = 80;
  options->full_justify = 1;
  options->single_line_paragraph = 1;
  options->indent_level_calculation = 1;
  options->fixed_indent_value = 4;
  options->html_line_width = -1;
  options->paragraph_width = 0xFFFFFFFFu;
  return html_defaults(options);
}

// One record serves the whole process and callers receive a pointer to it, so a change made by one
// is seen by the others. It starts zeroed, hence not initialised, and options_query fills it with
// defaults on its first use with a dialog.
rt_options_s* reformat::remembered_options() {
  static rt_options_s remembered{};
  return &remembered;
}

// Fields are replaced one at a time in a record that should already hold usable values, which is
// why options_query sets the defaults first.
int reformat::options_load(rt_options_s* options) {
  if (options == nullptr) return ERROR_PARAMETER;
  ini settings;
  open_settings(&settings);
  int value = 0;
  // Without the first key the section is taken as missing.
  int result = settings.read("Add EDGAR Tags", &value);
  // The return comes before any field is touched, so the caller's values stand when the section is
  // missing.
  if (result < 0) return result;
  // A later key that cannot be read leaves its field as it was and does not fail the load. The
  // first key is read again here, this time to be stored.
  for (const settings_key& key : SETTINGS_KEYS)
    if (settings.read(key.name, &value) >= 0) set_field(options, key.offset, value);
  return 0;
}

// Writing stops at the first key that fails, and the keys after it are not attempted.
int reformat::options_save(const rt_options_s* options) {
  if (options == nullptr) return ERROR_PARAMETER;
  ini settings;
  open_settings(&settings);
  for (const settings_key& key : SETTINGS_KEYS) {
    int result = settings.write(key.name, static_cast<int>(get_field(options, key.offset)));
    if (result < 0) return result;
  }
  return 0;
}

int reformat::options_query(rt_options_s* options, int flags, int no_selection) {
  if (options == nullptr) return ERROR_PARAMETER;
  // Without a dialog the record is returned exactly as it came, with neither defaults nor scope
  // flags applied.
  if (flags & RT_NO_DIALOG) return 0;
  if (!options->initialised) {
    options_set_default(options);
    // The scope is set after the defaults, which would reset it to RT_SCOPE_ENTIRE. The load that
    // follows cannot disturb it, since scope has no key.
    options->scope = (no_selection & 1) ? RT_SCOPE_ENTIRE : RT_SCOPE_SELECTION;
    // The result is not needed: with no stored section the defaults set above remain.
    options_load(options);
  }
  // These flags override the scope of an already initialised record as well. If both are given,
  // the converted scope wins because it is set last.
  if (flags & RT_SCOPE_CLIPBOARD_FLAG) options->scope = RT_SCOPE_CLIPBOARD;
  if (flags & RT_SCOPE_CONVERTED_FLAG) options->scope = RT_SCOPE_CONVERTED;

  // The page edits a copy, so Cancel discards the edits; defaults and scope set above are already
  // in the caller's record and stay there.
  rt_options_s copy = *options;
  rt_options_text page(&copy, no_selection);
  prepare_page(&page, "AutoFormat01Dlg", "AutoFormat Text Options");
  // One page in a sheet: the sheet gives the page its OK and Cancel.
  ::dialog box;
  box.mode = ::dialog::PROPERTY_SHEET;
  box.hinstance = page.module;
  std::snprintf(box.caption, sizeof box.caption, "%s", "AutoFormat Text Options");
  box.pages[0] = &page;
  const int result = box.open();
  // Zero means the sheet was accepted. A negative result is passed on as an error, and a positive
  // one becomes ERROR_CANCEL.
  if (result != 0) return result < 0 ? result : ERROR_CANCEL;
  *options = copy;
  // Control held while the dialog closes: the options are saved instead.
  if (platform::key_is_down(win::VK_CONTROL)) {
    // The edits are already in the caller's record, so they are kept even when saving fails and
    // its error is returned. RT_OPTIONS_SAVED tells the caller that the dialog ended in a save.
    const int saved = options_save(options);
    return saved < 0 ? saved : RT_OPTIONS_SAVED;
  }
  return 0;
}

int reformat::html_options_query(rt_options_s* options, int flags, int no_selection) {
  if (options == nullptr) return ERROR_PARAMETER;
  if (flags & RT_NO_DIALOG) return 0;
  // The settings file is not consulted here, and the scope stays RT_SCOPE_ENTIRE whatever
  // no_selection says.
  if (!options->initialised) options_set_default(options);
  rt_options_s copy = *options;
  // The three pages are given the same copy, so accepting the sheet takes over their edits
  // together. The pages are declared before the sheet and therefore outlive it.
  rt_options_html_a general(&copy, no_selection);
  rt_options_html_b font(&copy, no_selection);
  rt_options_html_c revisions(&copy, no_selection);
  prepare_page(&general, "DaruZovuHTML01aDlg", "General");
  prepare_page(&font, "DaruZovuHTML01bDlg", "Font/Style");
  prepare_page(&revisions, "DaruZovuHTML01cDlg", "Revisions");
  ::dialog sheet;
  sheet.mode = ::dialog::PROPERTY_SHEET;
  sheet.hinstance = general.module;
  std::snprintf(sheet.caption, sizeof sheet.caption, "%s", "DaruZovu HTML Options");
  sheet.pages[0] = &general;
  sheet.pages[1] = &font;
  sheet.pages[2] = &revisions;
  const int result = sheet.open();
  // The results are mapped as in options_query; on any nonzero one the copy is dropped.
  if (result != 0) return result < 0 ? result : ERROR_CANCEL;
  *options = copy;
  return 0;
}
