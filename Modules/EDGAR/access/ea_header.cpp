// The archive object's header: the filing's properties in their area, the
// reporting owners, and the answers by property number or name.
#include "Modules/EDGAR/access/ea_object.h"
#include "Modules/EDGAR/access/ea_object_text.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"

using namespace ea_text;

const char* const ea_object::property_names[EA_PROPERTY_COUNT] = {
    "accession_number", "conformed_form_type", "period_of_report", "item_information", "date_as_of_filed",
    "date_as_of_changed", "date_of_effectiveness", "depositor_cik", "sponsor_cik", "registrant_name",
    "registrant_cik", "registrant_sic", "irs_number", "state_of_inc", "fye",
    "form_type", "sec_act", "sec_file_no", "b_street_1", "b_street_2",
    "b_city", "b_state", "b_zip", "b_phone", "m_street_1",
    "m_street_2", "m_city", "m_state", "m_zip", "abs_asset_class"};

void ea_object::map_header_clear() {
  property_area[0] = 0;
  property_used = 1;  // offset 0 is the shared empty text
  property_last = -1;
  for (int& offset : property_offset) offset = 0;
}

void ea_object::map_header_add_property(int number, const char* value) {
  const int length = static_cast<int>(std::strlen(value));
  if (property_used + length + 1 > EA_PROPERTY_AREA) return;  // dropped: the area is full
  std::memcpy(property_area + property_used, value, static_cast<size_t>(length) + 1);
  property_offset[number] = property_used;
  property_used += length + 1;
  property_last = number;
}

void ea_object::map_header_append_property(int number, const char* value) {
  if (property_offset[number] == 0) return map_header_add_property(number, value);
  std::string joined = std::string(property_area + property_offset[number]) + "|" + value;
  if (property_last == number) {
    // The property ends the pool: extend it in place.
    const int start = property_offset[number];
    if (start + static_cast<int>(joined.size()) + 1 > EA_PROPERTY_AREA) return;
    std::memcpy(property_area + start, joined.c_str(), joined.size() + 1);
    property_used = start + static_cast<int>(joined.size()) + 1;
    return;
  }
  map_header_add_property(number, joined.c_str());
}

int ea_object::map_header() {
  map_header_clear();
  owners.clear();
  owner_count = 0;
  enum { SECTION_NONE, SECTION_COMPANY, SECTION_OWNER } section = SECTION_NONE;
  enum { SUB_NONE, SUB_FILING_VALUES, SUB_BUSINESS, SUB_MAIL, SUB_FORMER } sub = SUB_NONE;
  bool owner_part = false;
  bool item_seen = false;
  const int total = document->get_total_lines();
  for (int number = 0; number < total; ++number) {
    std::string line = read_line(number);
    if (ea_find_nocase(line, "</SEC-HEADER>") != std::string::npos) return number + 1;
    if (ea_find_nocase(line, "<DOCUMENT>") != std::string::npos) return number;
    if (line.size() > EA_HEADER_LINE) line.resize(EA_HEADER_LINE);
    std::string value;
    // Filing tags, in any section.
    static const struct {
      const char* tag;
      int number;
    } filing_tags[] = {{"ACCESSION NUMBER:", 0},  {"CONFORMED SUBMISSION TYPE:", 1}, {"CONFORMED PERIOD OF REPORT:", 2},
                       {"FILED AS OF DATE:", 4}, {"DATE AS OF CHANGE:", 5}};
    bool taken = false;
    for (const auto& t : filing_tags) {
      if (ea_tag_value(line, t.tag, &value)) {
        map_header_add_property(t.number, value.c_str());
        taken = true;
        break;
      }
    }
    if (taken) continue;
    if (ea_tag_value(line, "ITEM INFORMATION:", &value)) {
      if (item_seen)
        map_header_append_property(3, value.c_str());
      else
        map_header_add_property(3, value.c_str());
      item_seen = true;
      continue;
    }
    // Sections.
    if (ea_has(line, "REPORTING-OWNER:")) {
      if (owner_count >= EA_MAX_OWNERS) return ERROR_OVERFLOW;
      owners.emplace_back();
      std::memset(&owners.back(), 0, sizeof(ea_owner_s));
      ++owner_count;
      owner_part = true;
      section = SECTION_NONE;
      sub = SUB_NONE;
      continue;
    }
    if (ea_has(line, "OWNER DATA:")) {
      section = SECTION_OWNER;
      sub = SUB_NONE;
      continue;
    }
    if (ea_has(line, "COMPANY DATA:") || ea_has(line, "ISSUER:")) {
      if (ea_has(line, "ISSUER:")) owner_part = false;
      section = SECTION_COMPANY;
      sub = SUB_NONE;
      continue;
    }
    if (ea_has(line, "FILER:") || ea_has(line, "SUBJECT COMPANY:") || ea_has(line, "FILED BY:")) {
      owner_part = false;
      section = SECTION_NONE;
      sub = SUB_NONE;
      continue;
    }
    if (ea_has(line, "FORMER COMPANY:")) {
      sub = SUB_FORMER;
      continue;
    }
    if (ea_has(line, "FILING VALUES:")) {
      sub = SUB_FILING_VALUES;
      continue;
    }
    if (ea_has(line, "BUSINESS ADDRESS:")) {
      sub = SUB_BUSINESS;
      continue;
    }
    if (ea_has(line, "MAIL ADDRESS:")) {
      sub = SUB_MAIL;
      continue;
    }
    if (sub == SUB_FORMER) continue;
    ea_owner_s* owner = (section == SECTION_OWNER && !owners.empty()) ? &owners.back() : nullptr;
    if (sub == SUB_FILING_VALUES) {
      if (owner_part) continue;
      if (ea_tag_value(line, "FORM TYPE:", &value))
        map_header_add_property(15, value.c_str());
      else if (ea_tag_value(line, "SEC ACT:", &value))
        map_header_add_property(16, value.c_str());
      else if (ea_tag_value(line, "SEC FILE NUMBER:", &value))
        map_header_add_property(17, value.c_str());
      continue;
    }
    if (sub == SUB_BUSINESS || sub == SUB_MAIL) {
      const bool business = sub == SUB_BUSINESS;
      if (section == SECTION_OWNER && owner_part) {
        if (!owner) continue;
        if (business && ea_tag_value(line, "PHONE:", &value))
          ea_set_field(owner->b_phone, value);
        else if (ea_tag_value(line, "STREET 1:", &value))
          business ? ea_set_field(owner->b_street_1, value) : ea_set_field(owner->m_street_1, value);
        else if (ea_tag_value(line, "STREET 2:", &value))
          business ? ea_set_field(owner->b_street_2, value) : ea_set_field(owner->m_street_2, value);
        else if (ea_tag_value(line, "CITY:", &value))
          business ? ea_set_field(owner->b_city, value) : ea_set_field(owner->m_city, value);
        else if (ea_tag_value(line, "STATE:", &value))
          business ? ea_set_field(owner->b_state, value) : ea_set_field(owner->m_state, value);
        else if (ea_tag_value(line, "ZIP:", &value))
          business ? ea_set_field(owner->b_zip, value) : ea_set_field(owner->m_zip, value);
        continue;
      }
      if (owner_part) continue;
      const int base = business ? 18 : 24;
      if (business && ea_tag_value(line, "BUSINESS PHONE:", &value))
        map_header_add_property(23, value.c_str());
      else if (ea_tag_value(line, "STREET 1:", &value))
        map_header_add_property(base, value.c_str());
      else if (ea_tag_value(line, "STREET 2:", &value))
        map_header_add_property(base + 1, value.c_str());
      else if (ea_tag_value(line, "CITY:", &value))
        map_header_add_property(base + 2, value.c_str());
      else if (ea_tag_value(line, "STATE:", &value))
        map_header_add_property(base + 3, value.c_str());
      else if (ea_tag_value(line, "ZIP:", &value))
        map_header_add_property(base + 4, value.c_str());
      continue;
    }
    if (section == SECTION_COMPANY) {
      static const struct {
        const char* tag;
        int number;
      } company_tags[] = {{"COMPANY CONFORMED NAME:", 9},
                          {"CENTRAL INDEX KEY:", 10},
                          {"STANDARD INDUSTRIAL CLASSIFICATION:", 11},
                          {"IRS NUMBER:", 12},
                          {"STATE OF INCORPORATION:", 13},
                          {"FISCAL YEAR END:", 14}};
      for (const auto& t : company_tags) {
        if (ea_tag_value(line, t.tag, &value)) {
          map_header_add_property(t.number, value.c_str());
          break;
        }
      }
    } else if (section == SECTION_OWNER && owner) {
      if (ea_tag_value(line, "COMPANY CONFORMED NAME:", &value))
        ea_set_field(owner->name, value);
      else if (ea_tag_value(line, "CENTRAL INDEX KEY:", &value))
        ea_set_field(owner->cik, value);
      else if (ea_tag_value(line, "STANDARD INDUSTRIAL CLASSIFICATION:", &value))
        ea_set_field(owner->sic, value);
      else if (ea_tag_value(line, "STATE OF INCORPORATION:", &value))
        ea_set_field(owner->state_of_inc, value);
      else if (ea_tag_value(line, "FISCAL YEAR END:", &value))
        ea_set_field(owner->fye, value);
    }
  }
  return ERROR_EOD;
}

int ea_object::get_property(int number, char* output) const {
  if (!output) return ERROR_PARAMETER;
  output[0] = 0;
  if (number < 0 || number >= EA_PROPERTY_COUNT) return ERROR_RANGE;
  const char* text = property_area + property_offset[number];
  const size_t length = std::min(std::strlen(text), static_cast<size_t>(EA_PROPERTY_AREA - 1));
  std::memcpy(output, text, length);
  output[length] = 0;
  return 0;
}

int ea_object::get_property(const char* name, char* output) const {
  if (!output) return ERROR_PARAMETER;
  output[0] = 0;
  if (!name) return ERROR_PARAMETER;
  const std::string wanted(name);
  for (int number = 0; number < EA_PROPERTY_COUNT; ++number) {
    if (wanted.size() == std::strlen(property_names[number]) && ea_find_nocase(wanted, property_names[number]) == 0)
      return get_property(number, output);
  }
  return ERROR_RANGE;
}

const ea_owner_s* ea_object::get_owner(int index) const {
  if (index < 0 || index >= owner_count) return nullptr;
  return &owners[static_cast<size_t>(index)];
}
