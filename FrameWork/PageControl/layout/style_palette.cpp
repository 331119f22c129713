// The compose object's style palette: one entry per selector of the
// document's style sheets, each holding the merged declarations of every
// rule with that selector, built on the base style sheet.
#include <cstring>
#include <new>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/layout/page_strings.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/file_io.h"
#include "Platform/file_handle.h"
#include "Platform/link_safety.h"

namespace {

// The DTD kind of the compose's own vocabulary (HTML 5).
constexpr int COMPOSE_DTD_KIND = 48;

// Yields 0 when there is no access object or no DTD, and when the lookup leaves the token unset,
// so a caller cannot tell an unknown name from a missing DTD.
uint32_t element_code(sgml_access* access, const char* name) {
  uint32_t token = 0;
  if (access && access->get_dtd()) access->get_dtd()->element_to_token(name, &token);
  return token;
}

}  // namespace

// On any failure handled here both members end up null, and the methods below test the palette
// pointer before they load anything. The DTD has to be set first, since a palette is only made for
// an access object that has one.
void compose::construct_parser_members() {
  try {
    access = std::make_unique<sgml_access>();
    access->set_default_kind(COMPOSE_DTD_KIND);
    if (access->set_dtd(COMPOSE_DTD_KIND) < 0) {
      access.reset();
      return;
    }
    palette = std::make_unique<css>();
    // The palette gets a plain pointer to the access object, which stays owned by this compose.
    // That is why the handler below drops the palette before the access object.
    palette->set_sgml_access_class(access.get());
    palette_entries.reserve(PALETTE_INITIAL);
  } catch (const std::bad_alloc&) {
    palette.reset();
    access.reset();
  }
}

// Finds only a bare element selector: no qualifier on the first part and no second part, so an
// entry for "p.note" or "div p" is passed over. The built-in entries at the front are not
// searched; -1 means no such entry.
int compose::find_palette_element(uint32_t element) const {
  for (int i = PALETTE_BUILT_IN; i < palette_count(); ++i) {
    const css_sel_parts_s* parts = palette_entries[static_cast<size_t>(i)].selector.parts;
    if (parts[0].element == element && parts[0].qualifier == CSS_Q_NONE && parts[1].element == 0) return i;
  }
  return -1;
}

int compose::reset_palette() {
  // This drops the built-in entries as well. Code that indexes from PALETTE_BUILT_IN needs
  // load_base_style_sheet to put them back first.
  palette_entries.clear();
  return palette ? palette->reset_palette() : ERROR_CONDITION;
}

// ---- The base style sheet ----

int compose::load_base_style_sheet() {
  if (!palette) return ERROR_CONDITION;
  // 1. The built-in entries: BODY and TABLE in Times New Roman 12pt.
  palette_entries.clear();
  // The bit added to both codes keeps them apart from plain element codes. It is masked off again
  // below, where BODY's code is passed on as the source element.
  const uint32_t built_in[PALETTE_BUILT_IN] = {element_code(access.get(), "BODY") | 0x10000000u,
                                               element_code(access.get(), "TABLE") | 0x10000000u};
  for (uint32_t element : built_in) {
    palette_entry_s entry{};
    entry.selector.s_next = -1;
    entry.selector.rx = -1;
    entry.selector.parts[0].element = element;
    entry.selector.parts[0].qualifier = PALETTE_BUILT_IN_KIND;
    entry.selector.parts[0].text = "";
    css::css_props_init(&entry.props);
    std::snprintf(entry.props.font_family, sizeof entry.props.font_family, "%s", "Times New Roman");
    entry.props.font_size = PALETTE_DEFAULT_SIZE;
    palette_entries.push_back(entry);
  }
  // 2. The template's sheet, or the built-in one.
  std::string folder = template_folder;
  // The compose's own folder goes before the application's template path. A separator is added
  // only when the folder does not already end in one of either kind.
  if (folder.empty()) folder = support::app()->template_path;
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  const std::string path = folder + "Default HTML.css";
  std::string sheet;
  bool from_file = false;
  if (platform::fs_entry_kind(path.c_str()) != platform::fs_kind::missing) {
    xStringPool pool("Compose");
    const int result = pool.append_from_file(path.c_str());
    // A file that cannot be read is reported and the built-in text takes its place. A file that
    // reads well but holds nothing still counts as read, so the sheet stays empty and the load
    // ends with ERROR_CONDITION.
    if (result < 0) {
      page_strings::show(PC_MSG_BASE_SHEET_UNREADABLE, static_cast<uint32_t>(result));
    } else {
      from_file = true;
      if (pool.is_data_available()) sheet = pool.get_string_pointer(0);
    }
  }
  if (!from_file) sheet = base_style_sheet_text();
  if (sheet.empty()) return ERROR_CONDITION;
  // 3. The sheet as the base source.
  const int result = add_style_sheet(sheet.c_str(), built_in[0] & 0x0FFFFFFFu, true);
  // Errors that are not severe, such as the ERROR_SYNTAX of a bad declaration, are shown to the
  // user and count as success, because the rules that did parse are already in their entries.
  // Severe ones go back to the caller.
  if (result < 0 && !IsSevere(result)) {
    page_strings::show(PC_MSG_BASE_SHEET_ERRORS);
    return 0;
  }
  return result;
}

// ---- Adding a style sheet ----

int compose::add_style_sheet(const char* text, uint32_t source_element, bool base_sheet) {
  if (!palette || !text) return ERROR_CONDITION;
  // 1. The load, on a copy the parser may write into.
  const int first_rule = palette->get_rule_count();
  std::string copy;
  try {
    copy = text;
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  palette->line = -1;
  uint32_t load_flags = 0;
  int result = palette->load_string(copy.data(), &load_flags);
  // Both calls come before the result is tested, so they also run after a failed load.
  palette->normalize_selector_pointers();
  palette->normalize_pointers();
  if (result < 0) return result;
  // 2. and 3. Each new rule's selectors into their entries.
  for (int rule = first_rule; rule < palette->get_rule_count(); ++rule) {
    result = add_palette_rule(rule, source_element, base_sheet);
    if (result < 0) return result;
  }
  // 4. Entries point into the palette's string pool.
  refresh_palette_pointers();
  // 5. Syntax errors.
  return (load_flags & CSS_LOAD_DECLARATION_ERRORS) ? ERROR_SYNTAX : 0;
}

int compose::add_palette_rule(int rule, uint32_t source_element, bool base_sheet) {
  css_rule_s& record = palette->get_rules()[rule];
  // A rule without declarations makes no entry and is no error.
  if (!record.dd) return 0;
  int component = record.s_link;
  if (component < 0) return ERROR_CONDITION;
  while (component >= 0) {
    // The call takes the component by address and has to move it on to the next one; the loop ends
    // when it turns negative.
    css_selector_s* selector = palette->get_selector_component(&component);
    if (!selector) return ERROR_CONDITION;
    int found = -1;
    // The search starts behind the built-in entries, so a sheet's own BODY rule gets an entry of
    // its own and leaves the built-in one as it was.
    for (int i = PALETTE_BUILT_IN; i < palette_count() && found < 0; ++i)
      if (palette->compare_selectors(palette_entries[static_cast<size_t>(i)].selector.parts, selector->parts) == 0)
        found = i;
    if (found < 0) {
      palette_entry_s entry{};
      entry.selector = *selector;
      css::css_props_init(&entry.props);
      // Set only when the entry is created. An entry first made by another sheet keeps 0 even if a
      // base rule reaches it later.
      entry.base_flags = base_sheet ? 0xFFFFFFFFu : 0;
      try {
        palette_entries.push_back(entry);
      } catch (const std::bad_alloc&) {
        return ERROR_MEMORY;
      }
      found = palette_count() - 1;
    }
    // Taken only after the possible push_back, which may move the vector's storage and would leave
    // an earlier reference dangling.
    palette_entry_s& entry = palette_entries[static_cast<size_t>(found)];
    // The base sheet never overrides what it gave an entry before; other
    // sheets' later rules win.
    int result = 0;
    if (base_sheet) {
      css_props_s given;
      css::css_props_init(&given);
      result = css::css_element_to_props(record.dd, &given, 0, 1, nullptr);
      if (result >= 0) {
        // The direction matters: the rule is converted into a fresh record, the entry's existing
        // properties are folded into that, and the result replaces the entry's.
        css::css_foldin_props(&given, &entry.props);
        entry.props = given;
      }
    } else {
      result = css::css_element_to_props(record.dd, &entry.props, 0, 1, nullptr);
    }
    if (result < 0) return result;
    // Takes the first free slot, 0 meaning free. The same element can fill several slots, one for
    // each rule, and once all are taken further sources are not recorded.
    for (uint32_t& source : entry.sources)
      if (source == 0) {
        source = source_element;
        break;
      }
  }
  return 0;
}

// The offset is the lasting reference to a part's text and the pointer is only derived from it.
// All entries are redone, not just the new ones, because each load works on the same pool.
void compose::refresh_palette_pointers() {
  for (palette_entry_s& entry : palette_entries)
    for (css_sel_parts_s& part : entry.selector.parts) part.text = palette->get_text(part.text_offset);
}
