// The built-in DTD kinds (HTML 2.0 to 5, the XHTML variants, the EDGAR
// profiles): loading one into a dtd with its tables, case and maps; the kind
// tests; and reading and writing DOCTYPE declarations.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/html_dtd.h"
#include "FrameWork/SGML/core/ixbrl_dtd.h"
#include "FrameWork/SGML/core/published_uris.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/control_wrappers.h"

namespace {

// Joins each kind code to its selection text, names and map sets, and default_html turns such a
// row into a loaded dtd: token tables, entities, name case, callbacks, maps, then names. The code
// ends up in the low byte of dtd_type, which the kind tests read along with some higher bits. The
// DOCTYPE functions translate between declaration text and a doc_type_s, whose detected_kind uses
// the same codes. The default kind and the CSS hooks are shared by the whole process, and
// default_html and default_css copy the validator hook into a dtd, so a hook set later does not
// reach it by itself.
struct kind_row {
  // Must be unique and fit in one byte, since the callers of find_kind mask with 0xFF.
  uint32_t code;
  // Also the key by which cb_get_html_selection finds the row again, so each text must be unique,
  // shorter than 64 bytes and matched exactly, trailing space included.
  const char* selection;
  const char* description;
  const char* class_name;
  // Null when the kind brings no such set; default_html then leaves that map as it stands.
  const predef_map_row_s* attribute_set;
  // A pointer because the counts are extern constants defined elsewhere; it is read only once the
  // matching set is known to be non-null.
  const int* attribute_count;
  const predef_map_row_s* context_set;
  const int* context_count;
};

// The selection list, in the order a dialog shows it.
const kind_row kinds[] = {
    {0, "(default)", "", "", nullptr, nullptr, nullptr, nullptr},
    {16, "HTML 2.0", "HTML 2.0 Loose", "HTML", predef_eal_html32, &predef_eal_html32_count, nullptr, nullptr},
    {3, "HTML 3.2", "HTML 3.2 Loose", "HTML", predef_eal_html32, &predef_eal_html32_count, predef_ecl_html32,
     &predef_ecl_html32_count},
    {4, "HTML 4.0 Transitional", "HTML 4.01 Transitional", "HTML", predef_eal_html401_loose,
     &predef_eal_html401_loose_count, nullptr, nullptr},
    {5, "HTML 4.0 Strict", "HTML 4.01 Strict", "HTML", predef_eal_html401_strict, &predef_eal_html401_strict_count,
     nullptr, nullptr},
    {32, "HTML 4.0 Frameset", "HTML 4.01 Frameset", "HTML", predef_eal_html401_strict,
     &predef_eal_html401_strict_count, nullptr, nullptr},
    {48, "HTML 5", "HTML 5.x", "html", predef_eal_html5, &predef_eal_html5_count, nullptr, nullptr},
    {1, "HTML EDGAR ", "EDGAR HTML 3.2 Hybrid", "HTML", predef_eal_html32_edgar, &predef_eal_html32_edgar_count,
     predef_ecl_html32, &predef_ecl_html32_count},
    {2, "XHTML EDGAR", "XHTML/XBRL EDGAR 1.0/3.2", "html", predef_eal_xhtml_edgar, &predef_eal_xhtml_edgar_count,
     predef_ecl_xhtml, &predef_ecl_xhtml_count},
    {7, "XHTML/iXBRL EDGAR 1.0/4.x", "iXBRL EDGAR (xHTML)", "html", predef_eal_ixbrl, &predef_eal_ixbrl_count,
     predef_ecl_xhtml, &predef_ecl_xhtml_count},
    {6, "XHTML 1.0 Transitional", "XHTML 1.0 Transitional", "html", predef_eal_html401_strict,
     &predef_eal_html401_strict_count, predef_ecl_xhtml, &predef_ecl_xhtml_count},
    {80, "XHTML 1.0 Strict", "XHTML 1.0 Strict", "html", predef_eal_html401_strict, &predef_eal_html401_strict_count,
     predef_ecl_xhtml, &predef_ecl_xhtml_count},
    {96, "XHTML 1.0 Frameset", "XHTML 1.0 Frameset", "html", predef_eal_html401_strict,
     &predef_eal_html401_strict_count, predef_ecl_xhtml, &predef_ecl_xhtml_count},
    {128, "XHTML 1.1", "XHTML 1.1 (strict)", "html", predef_eal_html401_strict, &predef_eal_html401_strict_count,
     predef_ecl_xhtml, &predef_ecl_xhtml_count},
    {144, "XHTML 1.1 Basic", "XHTML 1.1 Basic", "html", predef_eal_html401_strict, &predef_eal_html401_strict_count,
     predef_ecl_xhtml, &predef_ecl_xhtml_count},
};

// Code 0 does find a row, "(default)", but one without names or maps, so default_html resolves 0
// to a real kind before it looks up the row it loads.
const kind_row* find_kind(uint32_t code) {
  for (const kind_row& row : kinds)
    if (row.code == code) return &row;
  return nullptr;
}

// The kind the application chose for the process; 0 until it chooses.
int process_default_kind = 0;
// Kind 0 stands for HTML 5.x until the application stores another default.
// Worked out on every read, never stored, so what a document is given does
// not depend on which documents or DTDs were loaded before it.
constexpr int unset_default_kind = 48;
int default_kind() { return process_default_kind != 0 ? process_default_kind : unset_default_kind; }
dtd_css_validator css_validator_hook = nullptr;
dtd_css_position_note css_position_note_hook = nullptr;
dtd_css_position_seen css_position_seen_hook_fn = nullptr;

// Expects a code already cut to its low byte; with higher bits left on, no case would match.
bool is_xml_kind(uint32_t kind) {
  switch (kind) {
    case 2: case 6: case 7: case 80: case 96: case 128: case 144: case 160: return true;
    default: return false;
  }
}

// Published identifiers of the W3C DTDs and namespaces.
const char* const xhtml_namespace = published_uri::xhtml;
const char* const url_xhtml10_strict = published_uri::dtd_xhtml10_strict;
const char* const url_xhtml10_frameset = published_uri::dtd_xhtml10_frameset;
const char* const url_xhtml10_transitional = published_uri::dtd_xhtml10_transitional;
const char* const url_xhtml11 = published_uri::dtd_xhtml11;
const char* const url_xhtml_basic11 = published_uri::dtd_xhtml_basic11;
const char* const url_html401_strict = published_uri::dtd_html401_strict;
const char* const url_html401_frameset = published_uri::dtd_html401_frameset;
const char* const url_html401_loose = published_uri::dtd_html401_loose;

// N is deduced from the array, so text too long for the field is cut and still ends with a zero
// byte.
template <size_t N>
void set_text(char (&field)[N], const char* text) {
  std::snprintf(field, N, "%s", text);
}

// Folds only A to Z, on copies, so the result does not depend on the locale and bytes above 127
// are compared as they are.
bool contains_no_case(const char* text, const char* word) {
  std::string t = text, w = word;
  for (char& c : t) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  for (char& c : w) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return t.find(w) != std::string::npos;
}

bool equal_no_case(const char* a, const char* b) {
  for (;; ++a, ++b) {
    char x = *a >= 'A' && *a <= 'Z' ? static_cast<char>(*a + 32) : *a;
    char y = *b >= 'A' && *b <= 'Z' ? static_cast<char>(*b + 32) : *b;
    if (x != y) return false;
    // x equals y here, so a zero means both strings ended together; a string that is only the
    // start of the other already failed on the line before.
    if (!x) return true;
  }
}

}  // namespace

void dtd::set_css_validator_hook(dtd_css_validator fn) { css_validator_hook = fn; }
void dtd::set_css_position_hook(dtd_css_position_note fn) { css_position_note_hook = fn; }
dtd_css_position_note dtd::css_position_hook() { return css_position_note_hook; }
void dtd::set_css_position_seen_hook(dtd_css_position_seen fn) { css_position_seen_hook_fn = fn; }
dtd_css_position_seen dtd::css_position_seen_hook() { return css_position_seen_hook_fn; }

// Replaces both callbacks at once. A later default_html with a kind other than 1, 2 or 7 clears
// them again.
int dtd::append_edgar_validation() {
  edgar_element_callback = &ixbrl_dtd::edgar_element_callback;
  edgar_text_callback = &ixbrl_dtd::edgar_text_callback;
  note_change();  // (the identity digest reads the callbacks)
  return 0;
}
int dtd::get_default_html() { return default_kind(); }
// The value is not checked here: default_html masks it and copes with a code that has no row.
// Storing 0 brings back 48.
int dtd::set_default_html(int kind) {
  process_default_kind = kind;
  return 0;
}

// Fills the box before it looks at the kind, so an unknown kind gives ERROR_SOFT with all rows
// added and none selected by this call. Only the low byte counts: 0x130 selects code 48, "HTML 5".
int dtd::cb_set_html_selection(HWND window, int control, uint32_t kind) {
  for (const kind_row& row : kinds)
    if (const int rc = cb::add_string(window, control, row.selection); rc < 0) return rc;
  const kind_row* chosen = find_kind(kind & 0xFF);
  if (!chosen) return ERROR_SOFT;
  // Found by its text, so rows already in the box or a sorted box do not matter.
  const int index = cb::find_string(window, control, chosen->selection);
  if (index < 0) return ERROR_SOFT;
  return cb::select_lb_item(window, control, index) < 0 ? ERROR_SOFT : 0;
}

// Returns the kind code, where 0 is the "(default)" row, or a negative result when nothing is
// selected or the text is not in the table.
int dtd::cb_get_html_selection(HWND window, int control, int) {
  const int index = cb::get_lb_current_selection(window, control);
  if (index < 0) return index;
  // No selection name is this long: a longer row is none of ours.
  char text[64] = "";
  const int length = cb::get_lb_text_size(window, control, index);
  if (length < 0) return length;
  // get_lb_item is given no buffer size, so the length is checked first; 63 characters still leave
  // room for the ending zero.
  if (length >= static_cast<int>(sizeof text)) return ERROR_EOD;
  cb::get_lb_item(window, control, index, text);
  for (const kind_row& row : kinds)
    if (std::strcmp(row.selection, text) == 0) return static_cast<int>(row.code);
  return ERROR_EOD;
}

// Takes no size: the buffer must hold the longest selection text, at present 25 characters and the
// ending zero. It is emptied before the lookup, so an unknown kind leaves an empty string.
int dtd::dtd_type_to_name(uint32_t kind, char* buffer) {
  if (!buffer) return ERROR_PARAMETER;
  buffer[0] = 0;
  const kind_row* row = find_kind(kind & 0xFF);
  if (!row) return ERROR_EOD;
  std::strcpy(buffer, row->selection);
  return 0;
}

// Reads four parts of the word: the kind in the low byte, bit 0x100, bit 0x100000 and the family
// in bits 16 to 19. Thus 0x00020030 is XML through family 2, although its kind 48 alone is not.
bool dtd::is_dtd_xml(uint32_t word) {
  if (is_xml_kind(word & 0xFF) || (word & 0x100) || (word & 0x100000)) return true;
  uint32_t family = (word >> 16) & 0xF;
  return family == 2 || family == 3 || family == 4;
}

// Any of the 0x7000 flags makes the dtd XML whatever its kind; is_dtd_basic_html tests the same
// bits the other way round, so the two must stay in step.
bool dtd::is_dtd_xml() const { return (dtd_flags & 0x7000) || is_dtd_xml(dtd_type); }

// Looks at the kind alone, unlike is_dtd_xml: 0x130 counts as XML there through bit 0x100, yet its
// tag case is loose here because kind 48 is not an XML kind.
bool dtd::is_dtd_tag_case_loose(uint32_t word) { return !is_xml_kind(word & 0xFF); }

// Kind 0 is not resolved to the default here, so it gives false.
bool dtd::is_dtd_basic_html(uint32_t word) {
  switch (word & 0xFF) {
    case 1: case 3: case 4: case 5: case 16: case 32: case 48: return true;
    default: return false;
  }
}

bool dtd::is_dtd_basic_html() const { return !(dtd_flags & 0x7000) && is_dtd_basic_html(dtd_type); }

// The same codes as is_xml_kind except 2, so the two lists cannot simply be merged.
bool dtd::use_inline_span() const {
  switch (dtd_type & 0xFF) {
    case 6: case 7: case 80: case 96: case 128: case 144: case 160: return true;
    default: return false;
  }
}

// Loads the CSS properties alone, for a dtd that needs no HTML tables. A list already built is
// kept, but the validator is still refreshed from the hook.
int dtd::default_css() {
  note_change();
  if (!properties.built) {
    int rc = load_builtin_token_list(&properties, predef_css_properties, BUILTIN_AS_COMPILED);
    if (rc < 0) return rc;
  }
  css_validator = css_validator_hook;
  return 0;
}

int dtd::default_char_set() {
  note_change();
  if (entities.built) return 0;
  // Entity names can differ by case alone, as Eacute and eacute do, so the list is marked before
  // any row goes in.
  entities.list_flags |= TOKEN_LIST_CASE_SENSITIVE;
  return load_builtin_token_list(&entities, predef_char_entities, BUILTIN_AS_COMPILED);
}

// The low byte of kind picks the row and 0x10000000 relaxes name case for most XHTML kinds. An
// unknown code is refused before any table is touched. A load that fails later returns midway,
// with dtd_type and the name fields still as they were.
int dtd::default_html(uint32_t kind, const doc_type_s* record) {
  note_change();
  uint32_t code = kind & 0xFF;
  if (code != 0 && !find_kind(code)) return ERROR_RANGE;
  if (record) doc_type = *record;
  // Lists already loaded stay as they are.
  struct { token_list_s* list; const predef_token_list_s* rows; } tables[] = {
      {&elements, predef_elements}, {&attributes, predef_attributes}, {&properties, predef_css_properties}};
  // Tells lower_names which lists this call filled itself; only those may be thrown away and
  // loaded again in lower case.
  bool loaded_here[3] = {};
  for (size_t i = 0; i < 3; ++i) {
    if (tables[i].list->built) continue;
    int rc = load_builtin_token_list(tables[i].list, tables[i].rows, BUILTIN_AS_COMPILED);
    if (rc < 0) return rc;
    loaded_here[i] = true;
  }
  // The lists' flags as they were loaded, for their lower-case form.
  const int32_t loaded_flags[2] = {elements.list_flags, attributes.list_flags};
  int rc = default_char_set();
  if (rc < 0) return rc;

  if (code == 0) {
    code = static_cast<uint32_t>(default_kind()) & 0xFF;
    // Keeps bits 28 to 30 of the request. With a default of 128, kind 0x10000000 becomes
    // 0x10000080, so the name-case test in the switch still sees its bit.
    kind = (kind & 0x70000000u) | code;
  }
  const kind_row* row = find_kind(code);
  if (!row || code == 0) {
    // A default stored that is no kind: HTML 4.01 Transitional's maps.
    mb::internal("dtd::default_html", 1, -1);
    // With a stored default of 99, for example, the maps and names come from row 4 while code
    // stays 99, so the switch below takes its default branch.
    row = find_kind(4);
  }
  // Lists loaded just now take the lower-case form ready made; lists the
  // DTD held before are turned and sorted here.
  auto lower_names = [&](bool case_sensitive) {
    for (size_t i = 0; i < 2; ++i) {
      if (loaded_here[i] && tables[i].list->list_flags == loaded_flags[i]) {
        token_list_s& list = *tables[i].list;
        const uint32_t generation = list.generation;
        list = token_list_s{};
        // Clearing the list would also reset its generation, so the number is carried over by
        // hand; the flags are put back for the same reason, before the load.
        list.generation = generation;
        list.list_flags = loaded_flags[i];
        if (load_builtin_token_list(&list, tables[i].rows, case_sensitive ? BUILTIN_LOWER_EXACT : BUILTIN_LOWER) >= 0)
          continue;
        list = token_list_s{};  // no memory for the copy: made here as before
        list.generation = generation + 1;
        list.list_flags = loaded_flags[i];
        // If this plain load succeeds, control leaves the block and the list is lower-cased in
        // place, like one the DTD held before.
        if (load_fixed_token_list(&list, tables[i].rows) < 0) continue;
      }
      set_token_case(tables[i].list, 1);
      if (case_sensitive) tables[i].list->list_flags |= TOKEN_LIST_CASE_SENSITIVE;
      // Sorted after the case change, because new spellings can change the order of the names.
      sort_token_list(tables[i].list);
    }
    if (case_sensitive) namespaces.list_flags |= TOKEN_LIST_CASE_SENSITIVE;
    sort_token_list(&namespaces);
  };
  switch (code) {
    case 48:
      // Clears the 0x33 group before setting 0x1, so no value from an earlier kind stays mixed in.
      dtd_flags = (dtd_flags & ~0x33u) | 0x1 | DTD_FLAG_HTML5;
      if (record) doc_type.convention = 2;
      break;
    case 2:
      lower_names(true);
      dtd_flags = (dtd_flags & ~0x33u) | 0x1 | DTD_FLAG_HTML5 | DTD_FLAG_XML_CHAR_REFS;
      break;
    case 6: case 80: case 96: case 128: case 144: case 7:
      // Kind 7 is always case sensitive; the others are unless the caller sets 0x10000000. So
      // 0x10000006 gives lower-case names without the case-sensitive flag, while 0x10000007 still
      // gets it.
      lower_names(code == 7 || !(kind & 0x10000000u));
      dtd_flags = (dtd_flags & ~0x33u) | 0x1 | DTD_FLAG_HTML5 | DTD_FLAG_XML_SYNTAX | DTD_FLAG_XML_CHAR_REFS;
      break;
    // Reached by kinds 1, 3, 4, 5, 16 and 32 and by a stored default without a row; the names keep
    // the case they have.
    default:
      dtd_flags &= ~DTD_FLAG_HTML5;
      break;
  }
  // The Inline XBRL names; their results are not checked.
  if (code == 7) {
    // Called after lower_names, which would otherwise turn any names added to the element and
    // attribute lists to lower case.
    ixbrl_dtd::append_known_schema(this, nullptr);
    ixbrl_dtd::append_known_schema_xs(this, nullptr);
  }
  // The EDGAR kinds validate with the EDGAR callbacks.
  if (code == 1 || code == 2 || code == 7) {
    append_edgar_validation();
  } else {
    // A dtd loaded again from an EDGAR kind to another must drop the callbacks. note_change is
    // called here because append_edgar_validation, which does it in the other branch, is not run.
    edgar_element_callback = nullptr;
    edgar_text_callback = nullptr;
    note_change();
  }
  if (row->attribute_set) {
    rc = map_load_builtin(&eam, row->attribute_set, *row->attribute_count);
    if (rc < 0) return rc;
  }
  if (row->context_set) {
    rc = map_load_builtin(&ecm, row->context_set, *row->context_count);
    if (rc < 0) return rc;
  }
  // The HTML value checks take the first free slot, once.
  bool installed = false;
  // Checks all slots first, so loading the same dtd again does not take a second slot.
  for (dtd_attribute_validator slot : attribute_validators)
    if (slot == &html_dtd::validate_value) installed = true;
  if (!installed) add_attribute_validator(&html_dtd::validate_value);
  css_validator = css_validator_hook;
  // Replaces only the low byte, so the higher bits that is_dtd_xml reads survive: 0x00020003
  // loaded with kind 5 becomes 0x00020005.
  dtd_type = (dtd_type & ~0xFFu) | code;
  std::memset(class_name, 0, sizeof class_name);
  std::memset(description, 0, sizeof description);
  std::memset(reserved_text_1, 0, sizeof reserved_text_1);
  std::memset(reserved_text_2, 0, sizeof reserved_text_2);
  set_text(class_name, row->class_name);
  set_text(description, row->description);
  return 0;
}

// ---- DOCTYPE declarations ----

int dtd::doctype_parse_item(const char* text, char* buffer, int* position, int size) {
  // Reads one quoted or bare item starting at *position and moves *position past it. A size of 0
  // or less switches the length check off.
  if (!text || !buffer || !position) return ERROR_PARAMETER;
  buffer[0] = 0;
  int p = *position;
  while (text[p] == ' ' || text[p] == '\t' || text[p] == '\r' || text[p] == '\n') ++p;
  std::string item;
  if (text[p] == '"' || text[p] == '\'') {
    const char quote = text[p++];
    while (text[p] && text[p] != quote) item += text[p++];
    // Steps over the closing quote; an item that is never closed runs to the end of the text
    // instead.
    if (text[p]) ++p;
    *position = p;
    // A quoted item is cut to fit and still succeeds: ten characters with a size of 8 leave seven.
    // An empty pair of quotes also succeeds.
    if (size > 0 && static_cast<int>(item.size()) >= size) item.resize(size - 1);
    std::strcpy(buffer, item.c_str());
    return 0;
  }
  // Stops at the closing bracket without consuming it, so doctype_parse can test for it after the
  // last item.
  while (text[p] && text[p] != ' ' && text[p] != '\t' && text[p] != '\r' && text[p] != '\n' && text[p] != '>')
    item += text[p++];
  *position = p;
  if (item.empty()) return ERROR_EOD;
  // A bare item that does not fit is refused, not cut: the buffer stays empty, *position has
  // already moved past it, and the low 24 bits of the result carry its length.
  if (size > 0 && static_cast<int>(item.size()) >= size) return ERROR_OVERFLOW | static_cast<int>(item.size() & 0xFFFFFF);
  std::strcpy(buffer, item.c_str());
  return 0;
}

// Clears the record, reads up to four items after the opening word, then works out version, level
// and kind from the public identifier. A result of 0 means the declaration was well formed, not
// that a kind was found; detected_kind may still be 0.
int dtd::doctype_parse(const char* text, doc_type_s* record) {
  if (!record) return ERROR_PARAMETER;
  *record = doc_type_s{};
  if (!text || !*text) return ERROR_EOD;
  char first[256];
  int position = 0;
  int rc = doctype_parse_item(text, first, &position, sizeof first);
  if (rc == ERROR_EOD) return ERROR_EOD;
  if (rc < 0) return rc;
  if (!equal_no_case(first, "<!doctype")) return static_cast<int>(0x84000001u);
  // The results are ignored because trailing items are optional. A missing one leaves its field
  // empty and the position at the closing bracket, so the later reads come back empty too.
  doctype_parse_item(text, record->root_name, &position, sizeof record->root_name);
  doctype_parse_item(text, record->keyword, &position, sizeof record->keyword);
  doctype_parse_item(text, record->public_id, &position, sizeof record->public_id);
  doctype_parse_item(text, record->system_id, &position, sizeof record->system_id);
  while (text[position] == ' ' || text[position] == '\t' || text[position] == '\r' || text[position] == '\n') ++position;
  // An internal subset after the two identifiers ends up here; the fields read so far stay in the
  // record.
  if (text[position] != '>') return static_cast<int>(0x84000002u);

  if (!equal_no_case(record->root_name, "html")) return 0;
  if (!record->keyword[0] && !record->public_id[0] && !record->system_id[0]) {
    record->version = 500;
    record->detected_kind = 48;
    record->convention = 2;
    return 0;
  }
  const char* id = record->public_id;
  // For "-//W3C//DTD HTML 3.2 Final//EN" this gives version 320, kind 3 and level 1.
  if (std::strstr(id, "2.0") || std::strstr(id, "3.2")) {
    record->version = std::strstr(id, "2.0") ? 200 : 320;
    record->detected_kind = std::strstr(id, "2.0") ? 16 : 3;
    if (contains_no_case(id, "final")) record->level = 1;
    return 0;
  }
  // Must be tested before "4.0", which is also found inside "4.01" and would give version 400.
  if (std::strstr(id, "4.01")) {
    record->version = 401;
  } else if (std::strstr(id, "4.0")) {
    record->version = 400;
  } else if (std::strstr(id, "1.0")) {
    record->version = 100;
  } else if (std::strstr(id, "1.1")) {
    record->version = 110;
  }
  if (std::strstr(id, "XHTML")) {
    record->syntax = 2;
    record->convention = 2;
  }
  static const struct { const char* word; uint32_t level; } levels[] = {
      {"basic", 5}, {"strict", 4}, {"transitional", 3}, {"loose", 2}, {"frameset", 6}};
  // Of the level words present, the last tested wins.
  for (const auto& level : levels)
    if (contains_no_case(id, level.word)) record->level = level.level;
  const bool xhtml = record->syntax == 2 && record->version >= 100 && record->version <= 199;
  if (xhtml && !record->level) record->level = 4;
  if (record->version >= 400 && record->version <= 499) {
    switch (record->level) {
      // No level word means strict: "-//W3C//DTD HTML 4.01//EN" gives level 4 and kind 5.
      case 0: record->level = 4; record->detected_kind = 5; break;
      case 3: record->detected_kind = 4; break;
      case 4: record->detected_kind = 5; break;
      case 6: record->detected_kind = 32; break;
      default: break;
    }
  } else if (xhtml) {
    switch (record->level) {
      // "-//W3C//DTD XHTML Basic 1.1//EN" arrives with version 110 and level 5, and becomes kind
      // 144.
      case 5: record->detected_kind = 144; break;
      case 3: record->detected_kind = 6; break;
      case 4: record->detected_kind = 80; break;
      case 6: record->detected_kind = 96; break;
      default: break;
    }
  }
  return 0;
}

// Fills empty fields of the caller's record as well as writing the text, so the record is changed.
// The buffer must hold 1024 bytes, the limit given to snprintf below.
int dtd::doctype_create(doc_type_s* record, char* buffer) {
  if (!record || !buffer) return ERROR_PARAMETER;
  buffer[0] = 0;
  const uint32_t kind = record->detected_kind & 0xFF;
  if (!record->version) {
    switch (kind) {
      // With no version set, kinds 1, 2 and 7 only complete the record and return 0 with an empty
      // buffer. A second call finds the version set and writes the declaration.
      case 1:
        if (!record->public_id[0]) {
          set_text(record->public_id, "-//W3C//DTD HTML 3.2 Final//EN");
          // HTML 3.2 is declared without a system identifier; one left in the record would be
          // written out by a later call.
          record->system_id[0] = 0;
          record->root_namespace[0] = 0;
        }
        record->version = 320;
        return 0;
      case 2:
        if (!record->public_id[0]) {
          set_text(record->public_id, "-//W3C//DTD XHTML 1.0 Strict//EN");
          set_text(record->system_id, url_xhtml10_strict);
          record->root_namespace[0] = 0;
        }
        record->version = 100;
        return 0;
      case 7: record->version = 100; return 0;
      case 48:
        record->version = 500;
        std::strcpy(buffer, "<!doctype html>");
        return 0;
      case 3: record->version = 320; break;
      case 4: case 5: case 32: record->version = 401; break;
      case 16: record->version = 200; break;
      case 6: case 80: case 96: record->version = 100; break;
      case 128: case 144: record->version = 110; break;
      // Lies above every version range below, so no identifier is filled in for kind 0.
      case 0: record->version = 0x7FFFFFFF; break;
      default: break;
    }
  }
  const uint32_t version = record->version;
  if (version <= 199 && (record->detected_kind & 0x100)) {
    // Goes into the record only; the text in the buffer never includes the XML declaration or the
    // namespace.
    set_text(record->xml_declaration, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    set_text(record->root_namespace, xhtml_namespace);
  }
  if (version == 500) {
    std::strcpy(buffer, "<!doctype html>");
    return 0;
  }
  // A public identifier supplied by the caller wins, and the system identifier is then left alone
  // too, even when empty.
  if (!record->public_id[0]) {
    const char* public_id = nullptr;
    const char* system_id = nullptr;
    if (version == 100) {
      // Any kind other than 80 or 96 falls to Transitional, including 2 and 7 when they come with
      // version 100 and no identifier.
      public_id = kind == 80 ? "-//W3C//DTD XHTML 1.0 Strict//EN"
                  : kind == 96 ? "-//W3C//DTD XHTML 1.0 Frameset//EN"
                               : "-//W3C//DTD XHTML 1.0 Transitional//EN";
      system_id = kind == 80 ? url_xhtml10_strict : kind == 96 ? url_xhtml10_frameset : url_xhtml10_transitional;
    } else if (version == 110) {
      public_id = kind == 144 ? "-//W3C//DTD XHTML Basic 1.1//EN" : "-//W3C//DTD XHTML 1.1//EN";
      system_id = kind == 144 ? url_xhtml_basic11 : url_xhtml11;
    } else if (version >= 200 && version <= 319) {
      public_id = "-//IETF//DTD HTML 2.0//EN";
    } else if (version >= 320 && version <= 399) {
      public_id = "-//W3C//DTD HTML 3.2 Final//EN";
    } else if (version >= 400 && version <= 499) {
      public_id = kind == 5 ? "-//W3C//DTD HTML 4.01//EN"
                  : kind == 32 ? "-//W3C//DTD HTML 4.01 Frameset//EN"
                               : "-//W3C//DTD HTML 4.01 Transitional//EN";
      system_id = kind == 5 ? url_html401_strict : kind == 32 ? url_html401_frameset : url_html401_loose;
    }
    if (public_id) set_text(record->public_id, public_id);
    if (system_id) set_text(record->system_id, system_id);
  }
  if (!record->root_name[0]) set_text(record->root_name, "HTML");
  if (!record->keyword[0]) set_text(record->keyword, "PUBLIC");
  if (record->system_id[0]) {
    std::snprintf(buffer, 1024, "<!DOCTYPE %s %s \"%s\" \"%s\">", record->root_name, record->keyword,
                  record->public_id, record->system_id);
  } else {
    std::snprintf(buffer, 1024, "<!DOCTYPE %s %s \"%s\">", record->root_name, record->keyword, record->public_id);
  }
  return 0;
}
