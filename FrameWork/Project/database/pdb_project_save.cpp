// The project file writer: the database as one XML document, written line
// by line with its indents to a file (through the save routine that leaves
// the old file as it was on a failure) or into a pool, plain or as Base64.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/database/pdb_project_file.h"
#include "FrameWork/Project/database/pdb_text.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/vocabularies.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/strings/date.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/encoding.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/file_handle.h"
#include "Platform/file_save.h"
#include "Platform/file_system.h"
#include "Platform/user_protection.h"
#include "Platform/win_error.h"

namespace {

using namespace pdb_file;

constexpr int LINE = PDB_TAG_LINE_AFTER;

// An attribute value for the SGML core, which quotes '<' and '"' but passes
// anything that looks like a reference through: every '&' goes in as "&amp;"
// so that a literal "&#233;" is not read back as a reference.
std::string attribute_text(const char* value) {
  std::string out;
  for (const char* p = value ? value : ""; *p;) {
    const char* amp = std::strchr(p, '&');
    if (amp == nullptr) {
      out += p;
      break;
    }
    out.append(p, amp);
    out += "&amp;";
    p = amp + 1;
  }
  return out;
}

std::string hex_word(uint32_t value) {
  static const char digits[] = "0123456789ABCDEF";
  char text[10] = {'0', 'x'};
  for (int i = 0; i < 8; ++i) text[2 + i] = digits[(value >> (28 - 4 * i)) & 0xF];
  return std::string(text, sizeof text);
}

// A byte as a decimal character reference.
void append_reference(std::string& out, unsigned char c) {
  char text[8] = {'&', '#'};
  int n = 2;
  if (c >= 100) text[n++] = static_cast<char>('0' + c / 100);
  if (c >= 10) text[n++] = static_cast<char>('0' + c / 10 % 10);
  text[n++] = static_cast<char>('0' + c % 10);
  text[n++] = ';';
  out.append(text, static_cast<size_t>(n));
}

// A byte the 7-bit file cannot hold as it is: tab, CR and LF by their
// values; the other controls have no reference an XML reader takes, and are
// written as the one 31 is written as; 8-bit bytes by their values.
void append_byte_reference(std::string& out, unsigned char c) {
  if (c < 32 && c != '\t' && c != '\r' && c != '\n') out += "&#63;";
  else append_reference(out, c);
}

// Text as element content: the markup characters by name, the rest as
// above, plain runs copied whole.
void append_escaped(std::string& out, const char* text) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  for (;;) {
    const unsigned char* run = p;
    while (*p >= 32 && *p < 0x80 && *p != '&' && *p != '<' && *p != '>') ++p;
    out.append(reinterpret_cast<const char*>(run), static_cast<size_t>(p - run));
    const unsigned char c = *p++;
    if (c == 0) return;
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else append_byte_reference(out, c);
  }
}

// An element's tag as a line of the file, appended to `line`: the line end
// before, the indent and the line end after as the layout asks, 8-bit bytes
// and controls in attribute values as references.
int render_tag(sgml_element* element, int layout, std::string& line) {
  char tag[8192];
  const int rendered = element->element_to_string(tag, sizeof tag);
  if (rendered < 0) {
    if ((static_cast<uint32_t>(rendered) & 0xC0000000u) == 0xC0000000u) return rendered;
    mb::internal("pdb_class::save_pdb_tag", 1, rendered);
    return ERROR_CONDITION;
  }
  if (layout & PDB_TAG_LINE_BEFORE) line += "\r\n";
  line.append(static_cast<size_t>(layout & PDB_TAG_INDENT_MASK), ' ');
  // The file is 7-bit although it says UTF-8.
  const unsigned char* p = reinterpret_cast<const unsigned char*>(tag);
  for (;;) {
    const unsigned char* run = p;
    while (*p >= 32 && *p < 0x80) ++p;
    line.append(reinterpret_cast<const char*>(run), static_cast<size_t>(p - run));
    const unsigned char c = *p++;
    if (c == 0) break;
    append_byte_reference(line, c);
  }
  if (layout & PDB_TAG_LINE_AFTER) line += "\r\n";
  return 0;
}

int append_line(xStringPool* pool, const std::string& line) {
  const int result = pool->append_string(line.data(), static_cast<int>(line.size()), static_cast<int*>(nullptr));
  return result < 0 ? result : 0;
}

// One document being written: the element that renders tags and the pool
// that gathers the text until it is flushed.
struct writer {
  sgml_element* element;
  xStringPool* text;
  int result = 0;

  void tag(uint32_t code, int layout) {
    if (result < 0) return;
    element->reset(code);
    result = pdb_class::save_pdb_tag(element, text, layout);
  }
  void tag_with(uint32_t code, uint32_t attribute, const char* value, int layout) {
    if (result < 0) return;
    element->reset(code);
    element->set_parameter(attribute, attribute_text(value).c_str());
    result = pdb_class::save_pdb_tag(element, text, layout);
  }
  void value(const char* name, const std::string& content) {
    if (result >= 0) result = pdb_class::save_pdb_entry(element, text, ELEMENT_VALUE, name, content.c_str(), 6 | LINE);
  }
  void name(const char* content) {
    if (result >= 0) result = pdb_class::save_pdb_entry(element, text, ELEMENT_NAME, content ? content : "", 6 | LINE);
  }
  void property(const char* name, const char* content) {
    if (result >= 0)
      result = pdb_class::save_pdb_entry(element, text, ELEMENT_ENTRY, name, content ? content : "", 4 | LINE);
  }
  void group_start(const char* type) { tag_with(ELEMENT_GROUP, ATTRIBUTE_TYPE, type, 2 | LINE); }
  void group_end() { tag(end_of(ELEMENT_GROUP), 4 | LINE); }
  void item_start(int position) {
    if (result < 0) return;
    element->reset(ELEMENT_ENTRY);
    element->set_parameter(ATTRIBUTE_POS, position);
    result = pdb_class::save_pdb_tag(element, text, 4 | LINE);
  }
  void item_end() { tag(end_of(ELEMENT_ENTRY), 6 | LINE); }
  void flush(pdb_save_s* request) {
    if (result >= 0) result = pdb_class::save_pdb_flush(request, text);
  }
};

void write_file_entry(writer& out, pdb_entry_s& e, int position) {
  out.item_start(position);
  out.name(e.name);
  const auto text_set = [](const char* t) { return t != nullptr && t[0] != 0; };
  if (!(e.flags & (PDB_FLAG_VIRTUAL | PDB_FLAG_NO_ACCESS))) {
    out.value("Modified", date_text(e.modified_time));
    out.value("Size", std::to_string(e.size));
  }
  out.value("Type", hex_word(e.file_type));
  if (e.flags) out.value("Flags", hex_word(e.flags));
  if (e.flags & PDB_FLAG_PART) {
    out.value("Parent-Index", std::to_string(e.parent_index));
    out.value("Start-Offset", std::to_string(e.start_offset));
    out.value("End-Offset", std::to_string(e.end_offset));
  }
  if (text_set(e.document_type)) out.value("Document-Type", e.document_type);
  if (text_set(e.description)) out.value("Description", e.description);
  if (text_set(e.comment)) out.value("Comment", e.comment);
  if (text_set(e.edit_status)) out.value("Edit-Status", e.edit_status);
  if (e.member_flags) out.value("Member-Flags", hex_word(e.member_flags));
  if (e.switches) out.value("Switches", e.switches);
  if (e.upload_size) {
    char size[32];
    std::snprintf(size, sizeof size, "%" PRIu64, e.upload_size);
    out.value("Upload-Size", size);
    out.value("Upload-Modified", date_text(e.upload_time));
    out.value("Server-Time", date_text(e.server_time));
  }
  if (e.dependency_link != -1) out.value("Dependency-Link", std::to_string(e.dependency_link));
  if (e.extra_values) {
    xStringPool& values = *e.extra_values;
    for (int record = 0; record < values.index_memory.used; ++record) {
      const char* name = values.item_get_name(record);
      if (name == nullptr || name[0] == 0) continue;
      const char* data = values.item_get_data(record);
      out.value(name, data ? data : "");
    }
  }
  out.item_end();
}

void write_record(writer& out, pdl_entry_s& r, int position) {
  out.item_start(position);
  out.name(r.name);
  if (!(r.flags & PDB_FLAG_NO_ACCESS)) {
    out.value("Modified", date_text(r.modified_time));
    out.value("Size", std::to_string(r.size));
  }
  out.value("Type", hex_word(r.file_type));
  if (r.flags) out.value("Flags", hex_word(r.flags));
  if (r.upload_size) {
    out.value("Upload-Size", std::to_string(r.upload_size));
    out.value("Upload-Modified", date_text(r.upload_time));
    out.value("Server-Time", date_text(r.server_time));
  }
  out.item_end();
}

void write_server(writer& out, const pdb_server_s& s, int slot) {
  out.item_start(slot);
  out.value("Name", s.name);
  out.value("URL", s.url);
  if (s.path[0]) out.value("Path", s.path);
  if (s.uid[0]) out.value("UID", s.uid);
  if (s.upw[0]) {
    std::string sealed;
    const std::string secret(s.upw, strnlen(s.upw, sizeof s.upw));
    if (!platform::protect_secret(secret, &sealed)) {
      // Never written in clear: a password that cannot be protected is left out.
      if (out.result >= 0) out.result = ERROR_CONDITION;
    } else {
      out.value("UPW", sealed);
    }
  }
  if (s.port[0]) out.value("Port", s.port);
  if (s.type) out.value("Type", std::to_string(s.type));
  out.item_end();
}

void write_preferences(writer& out, xStringPool& store) {
  out.group_start("Preferences");
  std::string section;
  bool open = false;
  for (int record = 0; record < store.index_memory.used; ++record) {
    pool_item_s view;
    if (store.item_get_data(record, &view) < 0 || view.name[0] == 0) continue;
    if (!open || section != view.section) {
      if (open) out.item_end();
      section = view.section;
      out.tag_with(ELEMENT_ENTRY, ATTRIBUTE_NAME, section.c_str(), 4 | LINE);
      open = true;
    }
    out.value(view.name, view.value);
  }
  if (open) out.item_end();
  out.group_end();
}

}  // namespace

std::string pdb_file::escape_text(const char* text) {
  std::string out;
  if (text == nullptr) return out;
  out.reserve(std::strlen(text) + 16);
  append_escaped(out, text);
  return out;
}

std::string pdb_file::date_text(FILETIME time) {
  char text[64];
  pdb_text::file_time_text(time, text);
  return text;
}

int pdb_class::use_project_vocabulary() {
  if (vocabulary_ready) return 0;
  const int result = project_dtd::append_known_schema(&project_dtd);
  if (result < 0) return result;
  vocabulary_ready = 1;
  return 0;
}

int pdb_class::save_pdb_tag(sgml_element* element, xStringPool* pool, int layout) {
  if (element == nullptr || pool == nullptr) return ERROR_PARAMETER;
  thread_local std::string line;
  line.clear();
  const int result = render_tag(element, layout, line);
  return result < 0 ? result : append_line(pool, line);
}

int pdb_class::save_pdb_flush(pdb_save_s* request, xStringPool* pool) {
  if (request == nullptr || pool == nullptr) return ERROR_PARAMETER;
  const int size = pool->get_pool_size();
  if (size > 0) {
    const char* text = pool->get_string_pointer(0);
    int result = 0;
    if (request->handle != INVALID_HANDLE_VALUE) {
      result = file::write(request->handle, text, size);
    } else if (request->output != nullptr) {
      result = request->output->append_string(text, size, static_cast<int*>(nullptr));
    } else {
      mb::internal("pdb_class::save_pdb_flush", 1, -1);
      return ERROR_PARAMETER | 1;
    }
    if (result < 0) return result;
  }
  return pool->get_pool_size() > 0 ? pool->set_last_position_and_truncate(0) : 0;
}

// Start tag, escaped text and end tag of one element, on one line, put
// together first and appended to the pool at once.
static int write_element_line(sgml_element* element, xStringPool* pool, uint32_t code, int layout,
                              const char* text) {
  if (pool == nullptr) return ERROR_PARAMETER;
  thread_local std::string line;
  line.clear();
  int result = render_tag(element, layout & ~PDB_TAG_LINE_AFTER, line);
  if (result < 0) return result;
  if (text != nullptr) append_escaped(line, text);
  element->reset(pdb_file::end_of(code));
  result = render_tag(element, layout & PDB_TAG_LINE_AFTER, line);
  return result < 0 ? result : append_line(pool, line);
}

int pdb_class::save_pdb_entry(sgml_element* element, xStringPool* pool, uint32_t code, const char* text, int layout) {
  if (element == nullptr) return ERROR_PARAMETER;
  element->reset(code);
  return write_element_line(element, pool, code, layout, text);
}

int pdb_class::save_pdb_entry(sgml_element* element, xStringPool* pool, uint32_t code, const char* name,
                              const char* text, int layout) {
  if (element == nullptr) return ERROR_PARAMETER;
  element->reset(code);
  element->set_parameter(pdb_file::ATTRIBUTE_NAME, attribute_text(name).c_str());
  return write_element_line(element, pool, code, layout, text);
}

int pdb_class::save_pdb_entry(sgml_element* element, xStringPool* pool, const char* name, const char* type,
                              const char* text, int layout) {
  if (element == nullptr) return ERROR_PARAMETER;
  element->reset(pdb_file::ELEMENT_ENTRY);
  element->set_parameter(pdb_file::ATTRIBUTE_NAME, attribute_text(name).c_str());
  if (type) element->set_parameter(pdb_file::ATTRIBUTE_TYPE, attribute_text(type).c_str());
  return write_element_line(element, pool, pdb_file::ELEMENT_ENTRY, layout, text);
}

namespace {

int save_error_code() { return static_cast<int>(win_error::get_last() & 0xFFFF); }

// The old project file becomes "name.bak" (the name without its extension),
// or with MD_SAVE_NUMBERED_BACKUPS the newest of "name ext (00).bak" ..
// "(N-1)", the older ones moved up by one; MD_SAVE_NO_BACKUP keeps none.
int keep_project_backup(platform::file_save* own_save, const std::string& name, int flags) {
  if (flags & MD_SAVE_NO_BACKUP) return 0;
  const size_t slash = name.find_last_of("/\\");
  const size_t dot = name.rfind('.');
  const bool has_extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string base = has_extension ? name.substr(0, dot) : name;
  const std::string extension = has_extension ? name.substr(dot + 1) : "";
  std::string backup = base + ".bak";
  if (flags & MD_SAVE_NUMBERED_BACKUPS) {
    const auto numbered = [&](int n) {
      char number[16];
      std::snprintf(number, sizeof number, " (%02d).bak", n);
      return base + " " + extension + number;
    };
    const int count = (flags & MD_SAVE_BACKUP_COUNT_MASK) ? (flags & MD_SAVE_BACKUP_COUNT_MASK) : 15;
    platform::file_delete(numbered(count - 1).c_str());
    for (int k = count - 1; k >= 1; --k) platform::fs_rename(numbered(k - 1).c_str(), numbered(k).c_str());
    backup = numbered(0);
  }
  return own_save->keep_backup(backup.c_str()) ? 0 : ERROR_FILE_IO | save_error_code();
}

}  // namespace

int pdb_class::save(pdb_save_s* request, int without_prologue) {
  if (request == nullptr) return ERROR_PARAMETER;
  int result = use_project_vocabulary();
  if (result < 0) return result;
  const bool to_file = request->output == nullptr;
  // The file is written beside the old one and takes its name only once it
  // is whole; the old file is kept as the backup the save flags choose.
  platform::file_save own_save;
  if (to_file) {
    if (request->file_name == nullptr || request->file_name[0] == 0) return ERROR_PARAMETER;
    if (!own_save.begin(request->file_name)) return ERROR_FILE | ERROR_CT_WINDOWS | ERROR_WINDOWS_API | save_error_code();
    request->handle = own_save.handle();
  } else {
    request->handle = INVALID_HANDLE_VALUE;
  }
  // The display shows only when the save takes longer than a second. It
  // lives for this call: the request forgets it when the save ends.
  progress display;
  display.set_flags(0x101);
  display.create("Saving Project ...", 1000, nullptr, nullptr);
  request->progress_object = &display;
  struct forget_display {
    pdb_save_s* request;
    ~forget_display() { request->progress_object = nullptr; }
  } forget{request};
  sgml_element element(&project_dtd);
  element.xml = 1;
  xStringPool gathered("PDB");
  gathered.set_owner_only();
  writer out{&element, &gathered};
  if (!without_prologue) {
    const dll_control_s* record = support::app();
    const char* identity = record->ais_alternate[0] ? record->ais_alternate : record->app_title;
    out.result = gathered.print("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- Generator: %.*s -->\r\n",
                                static_cast<int>(sizeof record->app_title), identity);
  }
  out.tag(ELEMENT_PROJECT, LINE);
  out.flush(request);
  out.tag(ELEMENT_INFO, 2 | LINE);
  char settings[256];
  get_view_settings(settings);
  out.property("ProjectViewSettings", settings);
  out.property("Base-Path", base_path);
  for (int i = 0; i < PDB_PROPERTY_COUNT; ++i)
    if (properties[i]) out.property(PROPERTY_NAMES[i], properties[i]);
  if (other_properties.is_pool_allocated()) {
    for (int record = 0; record < other_properties.index_memory.used; ++record) {
      const char* name = other_properties.item_get_name(record);
      if (name == nullptr || name[0] == 0) continue;
      const char* data = other_properties.item_get_data(record);
      out.property(name, data ? data : "");
    }
  }
  out.tag(end_of(ELEMENT_INFO), 4 | LINE);
  out.flush(request);
  out.group_start("File-List");
  for (int i = 0; i < entries.used; ++i) write_file_entry(out, *entry(i), i);
  out.group_end();
  out.flush(request);
  out.group_start("Dependency-List");
  for (int i = 0, position = 0; i < dependency_records.used; ++i)
    if (record(i)->name) write_record(out, *record(i), position++);
  out.group_end();
  out.flush(request);
  out.group_start("Distribution-List");
  out.group_end();
  out.flush(request);
  out.group_start("Server-List");
  for (int slot = 0; slot < PDB_SERVER_COUNT; ++slot)
    if (servers[slot].url[0]) write_server(out, servers[slot], slot);
  out.group_end();
  out.flush(request);
  if (preferences.is_pool_allocated() && preferences.item_get_count() > 0) {
    write_preferences(out, preferences);
    out.flush(request);
  }
  out.tag(end_of(ELEMENT_PROJECT), LINE);
  out.flush(request);
  result = out.result;
  if (to_file) {
    // A failed write drops the new file: the old one (and its backups) stay
    // as they were.
    request->handle = INVALID_HANDLE_VALUE;
    if (result >= 0) result = keep_project_backup(&own_save, request->file_name, static_cast<int>(request->reserved));
    if (result >= 0 && !own_save.commit()) result = ERROR_FILE_IO | save_error_code();
    if (result < 0) own_save.abandon();
  }
  if (result < 0) return result;
  change_counter = 0;
  return 0;
}

int pdb_class::save(xStringPool* output, int base64, int without_prologue) {
  if (output == nullptr) return ERROR_PARAMETER;
  pdb_save_s request{};
  request.handle = INVALID_HANDLE_VALUE;
  if (!base64) {
    request.output = output;
    return save(&request, without_prologue);
  }
  xStringPool xml("PDB");
  xml.set_owner_only();
  request.output = &xml;
  int result = save(&request, without_prologue);
  if (result < 0) return result;
  const auto* bytes = reinterpret_cast<const uint8_t*>(xml.get_pool_size() ? xml.get_string_pointer(0) : "");
  const int size = xml.get_pool_size();
  char line[128];
  for (int at = 0; at < size && result >= 0; at += encoding::BASE64_LINE_BYTES) {
    const int count = std::min(encoding::BASE64_LINE_BYTES, size - at);
    std::memset(line, 0, sizeof line);
    result = encoding::base64_encode_line(bytes + at, line, count, 0);
    if (result < 0) break;
    result = output->append_string("    ", 4, static_cast<int*>(nullptr));
    if (result >= 0) result = output->append_string(line, -1, static_cast<int*>(nullptr));
    if (result >= 0) result = output->append_string("\r\n", 2, static_cast<int*>(nullptr));
  }
  return result < 0 ? result : 0;
}
