// The validator's operations on its name and object tables: setting a
// table up and releasing it, adding names with the duplicate finding,
// adding objects, and the W3C syntax of NAME values.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/html_dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "FrameWork/Tools/validator/hv_messages.h"
#include "FrameWork/Tools/validator/hv_state.h"

namespace {

// A name as findings show it: 32 characters at most.
std::string hv_names_shown(const char* name) {
  // A null name becomes an empty string, since building a std::string from null is undefined. The
  // cut counts bytes and affects the shown copy alone; tables and lookups keep the full name.
  std::string out = name != nullptr ? name : "";
  if (out.size() > 32) out.resize(32);
  return out;
}

// Compares ASCII ranges directly, so the answer doesn't change with the locale as isalpha could.
bool hv_names_letter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

int html_tools::hv_xr_initialize(hv_reference_s* table) { return hv_reference::initialize(table); }

int html_tools::hv_xr_destroy(hv_reference_s* table) { return hv_reference::destroy(table); }

// Takes the position and element from the item the parser is on now, so call it while that item is
// still current.
int html_tools::hv_name_space_add(hv_reference_s* table, const char* name, uint32_t attribute, const char* file) {
  // A null file means the document being validated.
  const char* owner = file != nullptr ? file : hv->file_name.c_str();
  return hv_reference::name_space_add(table, name, attribute, owner, parser.parse.item_start_x,
                                      parser.parse.item_start_y, parser.element.data.element);
}

int html_tools::hv_name_space_add(hv_reference_s* table, const hv_name_space_s* record) {
  if (record == nullptr) return ERROR_PARAMETER;
  const int index = hv_reference::name_space_add(table, record->name, record->attribute, record->file,
                                                 record->character, record->line, record->element);
  // A negative value is an error code, not an index, and has to leave before it is used as a
  // subscript below.
  if (index < 0) return index;
  hv_reference_s* target = table != nullptr ? table : hv_reference::run_wide();
  // The add call takes no flags, so they are copied onto the new record afterwards.
  target->names[static_cast<size_t>(index)].flags = record->flags;
  return index;
}

int html_tools::hv_object_add(hv_reference_s* table, const char* target, uint32_t token) {
  bool background = false;
  // Tells a CSS background image from other references. Without a DTD the token can't be turned
  // into a name, and the object is added as not background.
  if ((token & TOKEN_KIND_MASK) == TOKEN_KIND_PROPERTY && hv->run_dtd) {
    char property[256] = "";
    hv->run_dtd->token_to_property(token, property);
    std::string lower = property;
    // Lowers ASCII letters so that a spelling such as "Background-Image" still matches.
    for (char& c : lower)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    background = lower == "background-image";
  }
  return hv_reference::object_add(table, target, token, background, hv->base_reference.c_str(),
                                  parser.parse.item_start_x, parser.parse.item_start_y, parser.element.data.element);
}

// Records every occurrence, duplicates included, and returns HV_NAME_FIRST, HV_NAME_DUPLICATE or a
// negative error. The search has to come before the add, or the name would find its own new
// record.
int html_tools::hv_name_add(hv_reference_s* table, const char* name, uint32_t attribute) {
  hv_run_s& s = *hv;
  hv_reference_s* target = table != nullptr ? table : hv_reference::run_wide();
  const std::string key = name != nullptr ? name : "";
  // 1. An earlier definition (the own table keeps its names by text).
  int earlier = -1;
  // The document's own table is searched through the own_names map; other tables go through
  // name_space_find from index 0.
  if (target == &s.own) {
    if (const auto at = s.own_names.find(key); at != s.own_names.end()) earlier = at->second;
  } else {
    int start = 0;
    earlier = hv_reference::name_space_find(table, key.c_str(), &start);
    if (earlier < 0) earlier = -1;
  }
  int result = HV_NAME_FIRST;
  if (earlier >= 0) {
    result = HV_NAME_DUPLICATE;
    // The option governs the finding alone; a repeated name is still flagged and returned as a
    // duplicate when it is off.
    if (s.options.unique_names) {
      const hv_name_space_s& first = target->names[static_cast<size_t>(earlier)];
      const std::string shown = hv_names_shown(name);
      const int severity = s.options.xml_conventions ? s.structure_severity : 3;
      hv_se_add_error(severity, HV_MSG_DUPLICATE_NAME, shown.c_str(), first.line + 1, first.character + 1);
    }
  }
  // 2. The record, with the result as its flags.
  const int index = hv_name_space_add(table, key.c_str(), attribute, nullptr);
  if (index < 0) return index;
  target->names[static_cast<size_t>(index)].flags = static_cast<uint16_t>(result);
  // The map keeps the index of the first definition. With "top" at index 4 and again at 9, it
  // stays at 4, so a third "top" is also reported against the original place.
  if (target == &s.own && earlier < 0) s.own_names.emplace(key, index);
  return result;
}

// Returns 0 for an acceptable value, otherwise what hv_se_add_error returns.
int html_tools::hv_name_validate(const char* name, uint32_t attribute) {
  hv_run_s& s = *hv;
  const char* text = name != nullptr ? name : "";
  // An empty value has the terminator as its first character, fails the letter test and goes on to
  // the checks below.
  if (hv_names_letter(static_cast<unsigned char>(text[0])) && !sgml_element::is_quoting_required(text, nullptr))
    return 0;
  // A second chance under XML conventions: a value refused above still passes if validate_id
  // accepts it as an id.
  if (s.options.xml_conventions && html_dtd::validate_id(text, nullptr) == 0) return 0;
  // "NAME" stands in the finding when there is no DTD to name the attribute.
  char attribute_name[256] = "NAME";
  if (s.run_dtd) s.run_dtd->token_to_attribute(attribute, attribute_name);
  const std::string shown = hv_names_shown(text);
  const int severity = s.options.xml_conventions ? s.structure_severity : 3;
  return hv_se_add_error(severity, HV_MSG_NAME_SYNTAX, shown.c_str(), attribute_name);
}

// ---- The table operations in the object's names ----

int html_tools::hv_name_space_find(hv_reference_s* table, const char* name, int* start) {
  return hv_reference::name_space_find(table, name, start);
}

int html_tools::hv_name_space_composite_find(hv_reference_s* table, const char* file, const char* name) {
  return hv_reference::name_space_composite_find(table, file, name);
}

int html_tools::hv_name_space_composite_equivalent(hv_reference_s* table, const char* file, const char* name) {
  return hv_reference::name_space_composite_equivalent(table, file, name);
}

int html_tools::hv_name_space_sort(hv_reference_s* table) { return hv_reference::name_space_sort(table); }

int html_tools::hv_object_find(hv_reference_s* table, const char* target, int* start) {
  return hv_reference::object_find(table, target, start);
}

int html_tools::hv_object_find_by_name_only(const char* target, hv_reference_s* table, int ignore_case, int start) {
  return hv_reference::object_find_by_name_only(target, table, ignore_case, start);
}

int html_tools::hv_get_next_unique_object(char* buffer, hv_reference_s* table, int size) {
  return hv_reference::get_next_unique_object(buffer, table, size);
}

int html_tools::hv_check_only_source_for_object(const char* base, hv_reference_s* table, int ignore_case, int start,
                                                char* out, int type_class) {
  return hv_reference::check_only_source_for_object(base, table, ignore_case, start, out, type_class);
}

int html_tools::hv_get_object_record(int index, hv_object_s* out, hv_reference_s* table) {
  return hv_reference::get_object_record(index, out, table);
}

int html_tools::hv_object_sort(hv_reference_s* table) { return hv_reference::object_sort(table); }

int html_tools::hv_add_string_to_pool(hv_reference_s* table, const char* text, int size, char** out) {
  return hv_reference::add_string_to_pool(table, text, size, out);
}

// ---- Dumps to the diagnostic file ----

int html_tools::hv_name_space_dump(hv_reference_s* table) {
  // As in the other operations here, a null table selects the run-wide one.
  hv_reference_s* target = table != nullptr ? table : hv_reference::run_wide();
  support::adm_printf("Name Space:");
  char element[256], attribute[256];
  for (size_t i = 0; i < target->names.size(); ++i) {
    const hv_name_space_s& r = target->names[i];
    char position[32], kinds[600];
    // Printed as stored, counting from zero, so a finding for the same record shows both numbers
    // one higher.
    std::snprintf(position, sizeof position, "%d:%d", r.line, r.character);
    hv_token_to_element(r.element, element);
    // Emptied for each row; without a DTD the buffer would otherwise be printed uninitialized.
    attribute[0] = 0;
    if (hv->run_dtd) hv->run_dtd->token_to_attribute(r.attribute, attribute);
    std::snprintf(kinds, sizeof kinds, "%s %s", element, attribute);
    support::adm_printf("\t %3d - %-10s %-15s %08X %-24s in %s", static_cast<int>(i), position, kinds, r.flags,
                        r.name != nullptr ? r.name : "", r.file != nullptr ? r.file : "");
  }
  return 0;
}

int html_tools::hv_object_dump(hv_reference_s* table) {
  hv_reference_s* target = table != nullptr ? table : hv_reference::run_wide();
  support::adm_printf("Object Reference:");
  char element[256], attribute[256];
  for (size_t i = 0; i < target->objects.size(); ++i) {
    const hv_object_s& r = target->objects[i];
    char position[32], kinds[600];
    std::snprintf(position, sizeof position, "%d:%d", r.line, r.character);
    hv_token_to_element(r.element, element);
    attribute[0] = 0;
    if (hv->run_dtd) {
      // An object can come from a CSS property as well as an attribute, and the token's kind
      // decides which lookup can name it.
      if ((r.attribute & TOKEN_KIND_MASK) == TOKEN_KIND_PROPERTY)
        hv->run_dtd->token_to_property(r.attribute, attribute);
      else
        hv->run_dtd->token_to_attribute(r.attribute, attribute);
    }
    std::snprintf(kinds, sizeof kinds, "%s %s", element, attribute);
    support::adm_printf("\t %3d - %-10s %-15s %08X %5d %-24s", static_cast<int>(i), position, kinds, r.flags,
                        static_cast<int>(r.error), r.target != nullptr ? r.target : "");
  }
  return 0;
}

// ---- A linked document's names ----

int html_tools::hv_load_name_space(mapped_data* linked) {
  // Collects the names that a linked document defines, so that references into it can be looked
  // up. Names are added straight to the table, with no duplicate finding and no syntax check.
  if (linked == nullptr) return ERROR_PARAMETER;
  sgml_access access;
  if (const int rc = access.setup(linked, -1, -1, -1, -1); rc < 0) return rc;
  dtd* vocabulary = access.get_dtd();
  if (vocabulary == nullptr) return ERROR_CONDITION;
  // Tries the upper-case spelling, then the lower-case one, as vocabularies differ in case. Zero
  // means the attribute is unknown, and add below skips it.
  auto attribute = [vocabulary](const char* upper, const char* lower) {
    uint32_t token = 0;
    if (vocabulary->attribute_to_token(upper, &token) >= 0 && token != 0) return token;
    if (vocabulary->attribute_to_token(lower, &token) >= 0) return token;
    return 0u;
  };
  const uint32_t id = attribute("ID", "id"), name = attribute("NAME", "name");
  std::vector<uint32_t> named;
  for (const char* e : {"A", "APPLET", "BUTTON", "FORM", "FRAME", "IFRAME", "IMG", "INPUT", "MAP", "OBJECT", "SELECT",
                        "TEXTAREA"}) {
    uint32_t token = 0;
    // Elements that this document's vocabulary lacks are left out, so no zero token enters the
    // list.
    if (vocabulary->element_to_token(e, &token) >= 0 && token != 0) named.push_back(token);
  }
  const std::string file = linked->get_filename();
  sgml_parse& parse = access.parse;
  char value[4096];
  auto trimmed = [](const char* text) {
    std::string out = text;
    const size_t first = out.find_first_not_of(" \t\r\n");
    // After this test a non-blank character exists, so the last-character search below can't fail.
    // "  top " is cut to "top " and then to "top".
    if (first == std::string::npos) return std::string();
    out = out.substr(first);
    out.resize(out.find_last_not_of(" \t\r\n") + 1);
    return out;
  };
  while (parse.next_item(access.get_item_buffer(), access.get_item_buffer_size()) == 0) {
    if (parse.item_type != SPI_TYPE_TAG) continue;
    const uint32_t element = access.element.data.element;
    if ((element & TOKEN_KIND_MASK) != TOKEN_KIND_ELEMENT) continue;
    const auto add = [&](uint32_t token) -> int {
      if (token == 0 || access.element.get_parameter(token, value, sizeof value - 1) < 0) return 0;
      const std::string text = trimmed(value);
      if (text.empty()) return 0;
      // The position and file come from the linked document, not from the object's own parser,
      // which is why hv_name_space_add isn't used.
      const int rc = hv_reference::name_space_add(nullptr, text.c_str(), token, file.c_str(), parse.item_start_x,
                                                  parse.item_start_y, element);
      // Turns an index into 0, so the callers see nothing but success or an error.
      return rc < 0 ? rc : 0;
    };
    // An id counts on any element, a name just on the listed ones. An element carrying both is
    // added once for each. An error ends the load, and names added so far stay in the table.
    if (const int rc = add(id); rc < 0) return rc;
    bool takes_name = false;
    for (uint32_t n : named) takes_name = takes_name || n == element;
    if (takes_name)
      if (const int rc = add(name); rc < 0) return rc;
  }
  return 0;
}
