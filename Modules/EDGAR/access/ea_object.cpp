// The EDGAR archive object: kind, header, document index and the writing of
// one document.
#include "Modules/EDGAR/access/ea_object.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/strings/encoding.h"
#include "FrameWork/Support/strings/xstring_shorten.h"
#include "FrameWork/Support/ui/progress.h"

namespace {

constexpr int EA_HEADER_LINE = 255;      // header lines are cut to this
constexpr int EA_RC_PARAMETER_LINE = 512;
constexpr int EA_KIND_LINES = 15;
constexpr int EA_CREATE_WRITE = 0x20001;  // create or replace, for writing
const std::string EA_DELIMITER(50, '#');
constexpr uint32_t FT_PDF_CODE = 0x1211;
constexpr uint32_t FT_EXCEL_CODE = 0x2201;
constexpr uint32_t FT_GIF_CODE = 0x3005;
constexpr uint32_t FT_JPEG_CODE = 0x3006;
constexpr uint32_t FT_ZIP_CODE = 0x5003;
constexpr uint32_t FT_XML_CODE = 0x2901;
constexpr uint32_t FT_XSD_CODE = 0x2902;

char ea_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Position of `tag` in `text` without regard to case, or npos. A tag
// that starts with a character other than a letter (every tag of an
// archive) is found by jumping from one such character to the next.
size_t ea_find_nocase(std::string_view text, const char* tag) {
  const size_t n = std::strlen(tag);
  if (n == 0 || text.size() < n) return std::string_view::npos;
  const char first = tag[0];
  const bool letter = ea_lower(first) != first || (first >= 'a' && first <= 'z');
  const char* data = text.data();
  const size_t last = text.size() - n;
  for (size_t i = 0; i <= last; ++i) {
    if (!letter) {
      const void* hit = std::memchr(data + i, first, last - i + 1);
      if (!hit) return std::string_view::npos;
      i = static_cast<size_t>(static_cast<const char*>(hit) - data);
    }
    size_t k = 0;
    while (k < n && ea_lower(data[i + k]) == ea_lower(tag[k])) ++k;
    if (k == n) return i;
  }
  return std::string_view::npos;
}

bool ea_has(const std::string& text, const char* tag) { return text.find(tag) != std::string::npos; }

bool ea_blank(std::string_view text) {
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\f' && c != '\v') return false;
  return true;
}

std::string ea_trim(const std::string& text) {
  size_t a = 0, b = text.size();
  while (a < b && (text[a] == ' ' || text[a] == '\t' || text[a] == '\r')) ++a;
  while (b > a && (text[b - 1] == ' ' || text[b - 1] == '\t' || text[b - 1] == '\r')) --b;
  return text.substr(a, b - a);
}

// The value after a header tag's colon, without surrounding blanks; false
// when the tag is not on the line.
bool ea_tag_value(const std::string& line, const char* tag, std::string* value) {
  const size_t at = line.find(tag);
  if (at == std::string::npos) return false;
  *value = ea_trim(line.substr(at + std::strlen(tag)));
  return true;
}

// The text after a document tag's ">" without leading spaces, cut to width.
void ea_tag_parameter(const std::string& line, const char* tag, char* field, size_t width) {
  const size_t at = ea_find_nocase(line, tag);
  if (at == std::string::npos) return;
  std::string value = ea_trim(line.substr(at + std::strlen(tag)));
  if (value.size() >= width) value.resize(width - 1);
  std::memcpy(field, value.c_str(), value.size() + 1);
}

template <size_t N>
void ea_set_field(char (&field)[N], const std::string& value) {
  const size_t n = value.size() < N - 1 ? value.size() : N - 1;
  std::memcpy(field, value.data(), n);
  field[n] = 0;
}

std::string ea_cut_64(const std::string& line) {
  std::string out(line.size() + 8, '\0');
  // 61 characters and "..." for a longer line.
  xString::trail_off(line.c_str(), out.data(), 68);
  out.resize(std::strlen(out.c_str()));
  return out;
}

bool ea_severe(int code) { return static_cast<uint32_t>(code) >= 0xC0000000u; }

std::string ea_format(const char* format, int a, int b) {
  char text[128];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

}  // namespace

const char* const ea_object::property_names[EA_PROPERTY_COUNT] = {
    "accession_number", "conformed_form_type", "period_of_report", "item_information", "date_as_of_filed",
    "date_as_of_changed", "date_of_effectiveness", "depositor_cik", "sponsor_cik", "registrant_name",
    "registrant_cik", "registrant_sic", "irs_number", "state_of_inc", "fye",
    "form_type", "sec_act", "sec_file_no", "b_street_1", "b_street_2",
    "b_city", "b_state", "b_zip", "b_phone", "m_street_1",
    "m_street_2", "m_city", "m_state", "m_zip", "abs_asset_class"};

ea_object::ea_object() { map_header_clear(); }

ea_object::~ea_object() {
  if (document && !owns_document) (void)document.release();  // a caller's document is not ours to free
}

std::string_view ea_object::line_view(int line) const {
  const char* text = nullptr;
  int length = 0;
  if (document->read_line_in_place(line, &text, &length) == 1) return std::string_view(text, static_cast<size_t>(length));
  // One buffer of the longest line for the object's reads; the view holds
  // until the next read.
  if (line_buffer.empty()) line_buffer.resize(static_cast<size_t>(MD_MAX_LINE_LENGTH) + 2);
  line_buffer[0] = 0;
  if (document->read_line(line, line_buffer.data(), &length) < 0) return std::string_view();
  if (length < 0 || length > MD_MAX_LINE_LENGTH) length = static_cast<int>(std::strlen(line_buffer.data()));
  return std::string_view(line_buffer.data(), static_cast<size_t>(length));
}

std::string ea_object::read_line(int line) const { return std::string(line_view(line)); }

int ea_object::report_progress(int line) {
  if (!progress_window) return 0;
  const int total = document->get_total_lines();
  const int percentage = total > 0 ? static_cast<int>(int64_t(line) * 100 / total) : 100;
  if (percentage == last_percentage) return 0;
  last_percentage = percentage;
  const int answer = progress_window->update(percentage);
  return answer < 0 ? answer : 0;
}

int ea_object::map_file(const char* path, int header_only) {
  if (document) {
    mb::internal("ea_object::map_file", 1, -1);
    return ERROR_CONDITION;
  }
  if (!path) return ERROR_PARAMETER;
  document = std::make_unique<mapped_data>();
  owns_document = true;
  mapped_path = path;
  const int result = document->map_file(path, MD_MAP_READ_ONLY);
  if (result < 0) return result;
  return map(header_only);
}

int ea_object::map(int header_only) {
  const std::string& path = mapped_path;
  const size_t dot = path.find_last_of('.');
  const size_t slash = path.find_last_of('/');
  const bool rc_extension = dot != std::string::npos && (slash == std::string::npos || dot > slash) &&
                            ea_find_nocase(path.substr(dot), ".rc") == 0 && path.size() - dot == 3;
  archive_kind = 0;
  if (rc_extension) {
    archive_kind = 1;
  } else {
    const int total = document->get_total_lines();
    int line = 0;
    bool decided = false;
    for (; line < total && line < EA_KIND_LINES; ++line) {
      const std::string text = read_line(line);
      if (!text.empty() && text[0] == '<') {
        decided = true;
        break;
      }
      if (!text.empty() && text[0] == '#') {
        archive_kind = 1;
        decided = true;
        break;
      }
    }
    if (!decided && line >= EA_KIND_LINES) archive_kind = 1;
  }
  if (archive_kind == 0) {
    const int end = map_header();
    if (end < 0) {
      if (ea_severe(end)) return end;
      last_error = "Not a valid archive (no header)";
      return EA_ERROR_NO_HEADER;
    }
    if (header_only) return 0;
    return map_archive(end);
  }
  if (header_only) return 0;
  return map_return_copy(0);
}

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

int ea_object::map_archive(int line) {
  const int total = document->get_total_lines();
  while (line < total) {
    if (const int cancel = report_progress(line); cancel < 0) return cancel;
    const std::string_view text = line_view(line);
    if (ea_blank(text)) {
      ++line;
      continue;
    }
    if (ea_trim(std::string(text)) == "-----BEGIN PRIVACY-ENHANCED MESSAGE-----") {
      ++line;
      while (line < total && !ea_blank(line_view(line))) ++line;
      continue;
    }
    if (ea_find_nocase(text, "</SEC-DOCUMENT>") != std::string::npos ||
        ea_find_nocase(text, "</IMS-DOCUMENT>") != std::string::npos)
      return 0;
    if (ea_find_nocase(text, "<DOCUMENT>") == std::string::npos) {
      last_error = "Expected <DOCUMENT> starting at " + std::to_string(line) + " : " + ea_cut_64(std::string(text));
      return EA_ERROR_EXPECTED_DOCUMENT;
    }
    ea_entry_s entry;
    const int result = map_archive_document(&line, &entry);
    if (result < 0) return result;
    entries.push_back(entry);
  }
  return 0;
}

int ea_object::map_archive_document(int* line_in_out, ea_entry_s* entry) {
  std::memset(entry, 0, sizeof *entry);
  const int total = document->get_total_lines();
  int line = *line_in_out;
  for (;; ++line) {
    if (line >= total) return EA_ERROR_NO_TEXT;
    const std::string text = ea_trim(read_line(line));
    ea_tag_parameter(text, "<TYPE>", entry->document_type, sizeof entry->document_type);
    ea_tag_parameter(text, "<SEQUENCE>", entry->sequence, sizeof entry->sequence);
    ea_tag_parameter(text, "<FILENAME>", entry->file_name, sizeof entry->file_name);
    ea_tag_parameter(text, "<DESCRIPTION>", entry->description, sizeof entry->description);
    if (ea_find_nocase(text, "<TEXT>") != std::string::npos) break;
  }
  entry->file_type = static_cast<uint32_t>(file_types::get_file_type_by_extension(entry->file_name));
  entry->first_line = line + 1;
  // The end is searched from the first line of the text, so that an empty
  // text ends at its own "</TEXT>".
  int end = -1;
  for (int at = entry->first_line; at < total; ++at) {
    const std::string_view text = line_view(at);
    // "</TEXT>" counts only when it starts within the first 10 characters.
    const size_t close_text = ea_find_nocase(text.substr(0, 16), "</TEXT>");
    if (close_text != std::string::npos && close_text < 10) {
      end = at;
      if (ea_find_nocase(text, "</DOCUMENT>") != std::string::npos) {
        entry->end_line = end;
        *line_in_out = at + 1;
        return 0;
      }
      int next = at + 1;
      while (next < total && ea_blank(line_view(next))) ++next;
      if (next < total && ea_find_nocase(line_view(next), "</DOCUMENT>") != std::string::npos) {
        entry->end_line = end;
        *line_in_out = next + 1;
        return 0;
      }
      continue;
    }
    if (ea_find_nocase(text, "</DOCUMENT>") != std::string::npos) {
      entry->end_line = at;
      *line_in_out = at + 1;
      return 0;
    }
  }
  (void)end;
  last_error = "EOF at " + std::to_string(total);
  return EA_ERROR_EOF_IN_TEXT;
}

int ea_object::map_return_copy(int line) {
  const int total = document->get_total_lines();
  while (line < total) {
    if (const int cancel = report_progress(line); cancel < 0) return cancel;
    const std::string text = read_line(line);
    if (text.find(EA_DELIMITER) == std::string::npos) {
      last_error = "Expected delimiter at " + std::to_string(line) + " : " + ea_cut_64(text);
      return EA_ERROR_EXPECTED_DELIMITER;
    }
    ea_entry_s entry;
    const int result = map_rc_map_document(&line, &entry);
    if (result < 0) return result;
    entries.push_back(entry);
  }
  return 0;
}

int ea_object::map_rc_map_document(int* line_in_out, ea_entry_s* entry) {
  std::memset(entry, 0, sizeof *entry);
  const int total = document->get_total_lines();
  int line = *line_in_out + 1;
  for (;; ++line) {
    if (line >= total) return ERROR_EOD;
    std::string text = read_line(line);
    if (text == EA_DELIMITER) break;
    if (text.size() > EA_RC_PARAMETER_LINE) text.resize(EA_RC_PARAMETER_LINE);
    if (ea_blank(text)) continue;
    const size_t colon = text.find(':');
    const std::string name = ea_trim(text.substr(0, colon));
    const std::string value = colon == std::string::npos ? std::string() : ea_trim(text.substr(colon + 1));
    if (name == "Document Number") continue;
    if (name == "File Name")
      ea_set_field(entry->file_name, value);
    else if (name == "Type")
      ea_set_field(entry->document_type, value);
    else if (name == "Description")
      ea_set_field(entry->description, value);
    else {
      last_error = "Invalid Parameter at " + std::to_string(line) + " : " + ea_cut_64(text);
      return EA_ERROR_INVALID_PARAMETER;
    }
  }
  entry->file_type = static_cast<uint32_t>(file_types::get_file_type_by_extension(entry->file_name));
  entry->first_line = line + 1;
  int at = entry->first_line;
  while (at < total && read_line(at) != EA_DELIMITER) ++at;
  // The document's last line end leaves an empty line after it, which is
  // not part of the text.
  if (at == total && at > entry->first_line && read_line(at - 1).empty()) --at;
  entry->end_line = at;
  *line_in_out = at < total && read_line(at) == EA_DELIMITER ? at : total;
  return 0;
}

int ea_object::get_document_entry(int index, ea_entry_s* entry) const {
  if (!entry) return ERROR_PARAMETER;
  std::memset(entry, 0, sizeof *entry);
  if (index < 0 || index >= get_document_count()) return ERROR_RANGE;
  *entry = entries[static_cast<size_t>(index)];
  return 0;
}

int ea_object::get_document_data(const ea_entry_s& entry, std::string* text) {
  text->clear();
  last_percentage = -1;
  for (int line = entry.first_line; line < entry.end_line; ++line) {
    if (const int cancel = report_progress(line); cancel < 0) return cancel;
    const std::string_view piece = line_view(line);
    const size_t skip = piece.substr(0, 3) == "- -" ? 2 : 0;
    text->append(piece.substr(skip));
    // A piece of a line too long for one read continues on the next.
    uint16_t flags = 0;
    const bool continued = document->get_line_flags(line, &flags) >= 0 && (flags & MD_LINE_OVERFLOW);
    if (!continued) text->append("\r\n");
  }
  return 0;
}

void ea_object::get_document_adjust_xml(std::string* text) {
  if (text->size() < 10) return;
  struct wrapper {
    const char* open;
    const char* close;
  };
  static const wrapper wrappers[] = {{"<XML>", "</XML>\r\n"}, {"<XBRL>", "</XBRL>\r\n"}};
  for (const wrapper& w : wrappers) {
    const size_t open = std::strlen(w.open);
    if (text->compare(0, open, w.open) != 0) continue;
    const size_t close = std::strlen(w.close);
    if (text->size() >= close && text->compare(text->size() - close, close, w.close) == 0)
      text->resize(text->size() - close);
    text->erase(0, std::min(text->size(), open + 2));
    return;
  }
}

int ea_object::get_document(int index, const char* destination) {
  if (index < 0 || index >= get_document_count()) return ERROR_RANGE;
  if (!destination) return ERROR_PARAMETER;
  const ea_entry_s& entry = entries[static_cast<size_t>(index)];
  last_error = ea_format("Document %d, starting at %d", index, entry.first_line);
  std::string text;
  int result = get_document_data(entry, &text);
  if (result < 0) return result;
  bool decode = false;
  switch (entry.file_type) {
    case FT_PDF_CODE: {
      const size_t end = text.find('\n');
      const std::string first = text.substr(0, end);
      if (ea_find_nocase(first, "<PDF>") == std::string::npos) return EA_ERROR_PDF;
      text.erase(0, end == std::string::npos ? text.size() : end + 1);
      decode = true;
      break;
    }
    case FT_EXCEL_CODE:
    case FT_GIF_CODE:
    case FT_JPEG_CODE:
    case FT_ZIP_CODE:
      decode = true;
      break;
    case FT_XML_CODE:
    case FT_XSD_CODE:
      get_document_adjust_xml(&text);
      break;
    default:
      break;
  }
  if (decode) {
    mem_acd_s block{};
    result = encoding::uu_decode_image(text.c_str(), &block, nullptr);
    if (result < 0) {
      mem::release(&block);
      return ea_severe(result) ? result : EA_ERROR_DECODE;
    }
    const int written = mem::write_data_to_file(&block, destination);
    mem::release(&block);
    return written < 0 ? (written | ERROR_DT_DESTINATION) : 0;
  }
  if (text.size() > static_cast<size_t>(INT32_MAX)) return ERROR_OVERFLOW;
  int opened = 0;
  HANDLE file = file::create(destination, EA_CREATE_WRITE, &opened);
  if (file == INVALID_HANDLE_VALUE) return ERROR_FILE_EXTERNAL | ERROR_DT_DESTINATION | (opened & 0xFFFF);
  result = text.empty() ? 0 : file::write(file, text.data(), static_cast<int>(text.size()));
  result = file::finish(file, result < 0 ? result : 0);
  return result < 0 ? (result | ERROR_DT_DESTINATION) : 0;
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
