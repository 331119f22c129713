// The validator's operations on its name and object tables: setting a
// table up and releasing it, adding names with the duplicate finding,
// adding objects, and the W3C syntax of NAME values.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/html_dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "FrameWork/Tools/validator/hv_messages.h"
#include "FrameWork/Tools/validator/hv_state.h"

namespace {

// A name as findings show it: 32 characters at most.
std::string hv_names_shown(const char* name) {
  std::string out = name != nullptr ? name : "";
  if (out.size() > 32) out.resize(32);
  return out;
}

bool hv_names_letter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

int html_tools::hv_xr_initialize(hv_reference_s* table) { return hv_reference::initialize(table); }

int html_tools::hv_xr_destroy(hv_reference_s* table) { return hv_reference::destroy(table); }

int html_tools::hv_name_space_add(hv_reference_s* table, const char* name, uint32_t attribute, const char* file) {
  const char* owner = file != nullptr ? file : hv->file_name.c_str();
  return hv_reference::name_space_add(table, name, attribute, owner, parser.parse.item_start_x,
                                      parser.parse.item_start_y, parser.element.data.element);
}

int html_tools::hv_name_space_add(hv_reference_s* table, const hv_name_space_s* record) {
  if (record == nullptr) return ERROR_PARAMETER;
  const int index = hv_reference::name_space_add(table, record->name, record->attribute, record->file,
                                                 record->character, record->line, record->element);
  if (index < 0) return index;
  hv_reference_s* target = table != nullptr ? table : hv_reference::run_wide();
  target->names[static_cast<size_t>(index)].flags = record->flags;
  return index;
}

int html_tools::hv_object_add(hv_reference_s* table, const char* target, uint32_t token) {
  return hv_reference::object_add(table, target, token, false, hv->base_reference.c_str(),
                                  parser.parse.item_start_x, parser.parse.item_start_y, parser.element.data.element);
}

int html_tools::hv_name_add(hv_reference_s* table, const char* name, uint32_t attribute) {
  hv_run_s& s = *hv;
  hv_reference_s* target = table != nullptr ? table : hv_reference::run_wide();
  const std::string key = name != nullptr ? name : "";
  // 1. An earlier definition (the own table keeps its names by text).
  int earlier = -1;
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
  if (target == &s.own && earlier < 0) s.own_names.emplace(key, index);
  return result;
}

int html_tools::hv_name_validate(const char* name, uint32_t attribute) {
  hv_run_s& s = *hv;
  const char* text = name != nullptr ? name : "";
  if (hv_names_letter(static_cast<unsigned char>(text[0])) && !sgml_element::is_quoting_required(text, nullptr))
    return 0;
  if (s.options.xml_conventions && html_dtd::validate_id(text, nullptr) == 0) return 0;
  char attribute_name[256] = "NAME";
  if (s.run_dtd) s.run_dtd->token_to_attribute(attribute, attribute_name);
  const std::string shown = hv_names_shown(text);
  const int severity = s.options.xml_conventions ? s.structure_severity : 3;
  return hv_se_add_error(severity, HV_MSG_NAME_SYNTAX, shown.c_str(), attribute_name);
}
