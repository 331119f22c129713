// The project's dependent entries: the images its pages show, and for
// XBRL the schemas and linkbases its instances and schemas refer to, found
// by scanning the primary files and brought in line with the entry table.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/database/pdb_text.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/ui/progress.h"

namespace {

constexpr uint32_t ELEMENT_IMG = 0x1000003C;
constexpr uint32_t ELEMENT_A = 0x10000001;
constexpr uint32_t ATTRIBUTE_SRC = 0x30000145;
constexpr uint32_t ATTRIBUTE_HREF = 0x300000AC;
constexpr uint32_t PROPERTY_BACKGROUND_IMAGE = 0x70000017;
// The attribute words object_add records for the XBRL references.
constexpr uint32_t SCHEMA_REFERENCE = 0x00010001;
constexpr uint32_t LINKBASE_REFERENCE = 0x00010002;
constexpr int SCAN_OBJECTS = 8;
constexpr uint64_t ACCESS_FLAGS = 16;

bool is_image_type(uint32_t type) { return type == FT_GIF || type == FT_JPEG; }
bool is_managed_type(uint32_t type, bool all) {
  if (is_image_type(type)) return true;
  if (!all) return false;
  return type == FT_XSD || type == FT_XBRL_SCH || type == FT_XBRL_CAL || type == FT_XBRL_DEF ||
         type == FT_XBRL_LAB || type == FT_XBRL_PRE;
}

bool ends_with(const char* text, const char* tail) {
  const size_t n = std::strlen(text), m = std::strlen(tail);
  return n >= m && std::strcmp(text + n - m, tail) == 0;
}

// Whether a reference the scanner found counts as a dependency.
bool counts(const cfs_name_s& record, bool all) {
  if (record.name == nullptr || record.name[0] == 0) return false;
  if (record.attribute_token == PROPERTY_BACKGROUND_IMAGE) return true;
  if (record.element_token == ELEMENT_IMG || record.attribute_token == ATTRIBUTE_SRC) return true;
  if (record.element_token == ELEMENT_A && record.attribute_token == ATTRIBUTE_HREF)
    return ends_with(record.name, ".gif") || ends_with(record.name, ".jpg");
  if (all && (record.attribute_token == SCHEMA_REFERENCE || record.attribute_token == LINKBASE_REFERENCE))
    return file::is_uri_scheme(record.name) == 0;
  return false;
}

void log_access_error(log* log_object, int result, const char* path) {
  if (log_object) log_object->add_message(LOG_ERROR, "Error 0x%08X accessing \"%s\"", static_cast<uint32_t>(result), path);
}

// The local name of a tag's element: "<link:linkbaseRef ..." gives "linkbaseRef".
std::string local_name(const char* tag) {
  const char* p = tag + (tag[0] == '<' ? 1 : 0);
  std::string name;
  while (*p && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && *p != '/' && *p != '>') name += *p++;
  const size_t colon = name.rfind(':');
  return colon == std::string::npos ? name : name.substr(colon + 1);
}

// The href attributes of the named element in an XML document read with
// the XBRL-capable DTD.
int collect_references(mapped_data* document, dtd* xbrl, const char* element_name, std::vector<std::string>* out) {
  void* own_dtd = document->document_dtd;
  document->document_dtd = xbrl;
  sgml_parse parser;
  sgml_element element(xbrl);
  parser.set_sgml_element_class(&element);
  int result = parser.set_mapped_data(document);
  std::unique_ptr<char[]> item(new char[65536]);
  while (result >= 0) {
    const int next = parser.next_item(item.get(), 65536);
    if (static_cast<uint32_t>(next) & 0xFF000000u) break;
    // Start tags, also of elements the vocabulary does not know.
    const char* text = item.get();
    if (parser.item_type != SPI_TYPE_TAG || text[0] != '<' || text[1] == '/' || text[1] == '!' || text[1] == '?') continue;
    if (local_name(item.get()) != element_name) continue;
    // The href of the tag as written (xlink:href, or href without a prefix).
    const char* tag = item.get();
    const char* at = nullptr;
    for (const char* p = std::strstr(tag, "href="); p != nullptr; p = std::strstr(p + 5, "href=")) {
      if (p > tag && (p[-1] == ':' || p[-1] == ' ' || p[-1] == '\t' || p[-1] == '\r' || p[-1] == '\n')) {
        at = p + 5;
        break;
      }
    }
    if (at == nullptr || (*at != '"' && *at != '\'')) continue;
    const char* end = std::strchr(at + 1, *at);
    if (end == nullptr) continue;
    char href[4096];
    std::snprintf(href, sizeof href, "%.*s", static_cast<int>(end - at - 1), at + 1);
    std::string value = href;
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
    if (!value.empty()) out->push_back(value);
  }
  document->document_dtd = own_dtd;
  return result < 0 ? result : 0;
}

}  // namespace

// The shared run of update_dependent_images (all false) and
// update_dependent_files (all true).
static int update_dependents(pdb_class& pdb, progress* display, log* log_object, bool all) {
  html_file_scan scan;
  int failures = 0;
  char path[PDB_PATH_SIZE];
  const auto is_page = [](uint32_t type) { return type == FT_HTML || type == FT_IXBRL; };
  const auto file_part = [](const char* name) {
    const char* part = name;
    for (const char* p = name; *p; ++p)
      if (*p == '/' || *p == '\\') part = p + 1;
    return part;
  };
  const auto show = [&](const char* format, const char* name) {
    if (display) display->set_submessage(format, name);
  };
  // Step 1: the display follows the scan over all the pages' bytes, and
  // shows at once for a large scan.
  scan.set_scan_flags(SCAN_OBJECTS);
  if (display) {
    display->set_message("%s", all ? "Update File Links" : "Update Graphic Links");
    uint64_t total = 0;
    for (int i = 0; i < pdb.entry_count(); ++i)
      if (is_page(pdb.entry(i)->file_type)) total += pdb.entry(i)->size;
    scan.set_progress_display(display, 0, static_cast<int>(std::min<uint64_t>(total, INT32_MAX)));
    if (total > 1000000) display->create_now();
  }
  // Step 2: the pages.
  for (int i = 0; i < pdb.entry_count(); ++i) {
    const uint32_t type = pdb.entry(i)->file_type;
    if (!is_page(type)) continue;
    const char* name = pdb.entry(i)->name ? pdb.entry(i)->name : "";
    pdb.get_qualified_filename(name, path);
    if (display) display->set_phase(-1);
    show("Open: %s", file_part(name));
    edit_access access;
    int status = 0;
    mapped_data* document = access.access_file(path, &status, ACCESS_FLAGS);
    if (document == nullptr) {
      log_access_error(log_object, status < 0 ? status : ERROR_FILE, path);
      ++failures;
      continue;
    }
    show("Scan: %s", file_part(name));
    scan.set_scan_flags(SCAN_OBJECTS);
    int result = scan.set_mapped_data(document);
    if (result >= 0) result = scan.scan_section();
    scan.close(0);
    access.release_file();
    if (pdb_text::is_severe(result)) return result;
  }
  if (all) {
    // The instances, then the schemas they name (relative to the base path).
    std::unique_ptr<dtd> xbrl;
    std::vector<std::string> schemas;
    const auto read_references = [&](const char* file, const char* element_name, uint32_t word,
                                     std::vector<std::string>* found) -> int {
      show("Open: %s", file_part(file));
      edit_access access;
      int status = 0;
      mapped_data* document = access.access_file(file, &status, ACCESS_FLAGS);
      if (document == nullptr) {
        log_access_error(log_object, status < 0 ? status : ERROR_FILE, file);
        ++failures;
        return 0;
      }
      show("Scan: %s", file_part(file));
      if (!xbrl) {
        xbrl = std::make_unique<dtd>();
        xbrl->change_html_dtd(document, 7);
      }
      std::vector<std::string> references;
      const int result = collect_references(document, xbrl.get(), element_name, &references);
      access.release_file();
      if (result < 0) return result;
      for (const std::string& reference : references) {
        scan.object_add(reference.c_str(), word);
        if (found) found->push_back(reference);
      }
      return 0;
    };
    for (int i = 0; i < pdb.entry_count(); ++i) {
      // Inline XBRL pages name their schema in the same element.
      const uint32_t type = pdb.entry(i)->file_type;
      if (type != FT_XBRL_INS && type != FT_IXBRL && type != FT_HTML) continue;
      pdb.get_qualified_filename(pdb.entry(i)->name ? pdb.entry(i)->name : "", path);
      const int result = read_references(path, "schemaRef", SCHEMA_REFERENCE, nullptr);
      if (result < 0) return result;
    }
    int count = 0;
    const cfs_name_s* records = scan.object_get_array(&count);
    for (int i = 0; i < count; ++i)
      if (records[i].attribute_token == SCHEMA_REFERENCE && records[i].name && !file::is_uri_scheme(records[i].name))
        schemas.push_back(records[i].name);
    for (const std::string& schema : schemas) {
      pdb.get_qualified_filename(schema.c_str(), path);
      const int result = read_references(path, "linkbaseRef", LINKBASE_REFERENCE, nullptr);
      if (result < 0) return result;
    }
  }
  // Step 3: nothing changes when a file could not be read.
  if (failures) return ERROR_SOFT | 1;
  // Step 4: compare.
  show("%s", "Comparing Project");
  int count = 0;
  const cfs_name_s* records = scan.object_get_array(&count);
  int missing = 0, stale = 0;
  std::vector<std::string> seen;
  for (int i = 0; i < count; ++i) {
    if (!counts(records[i], all) || pdb.find_entry(records[i].name) >= 0) continue;
    if (std::find(seen.begin(), seen.end(), records[i].name) != seen.end()) continue;
    seen.push_back(records[i].name);
    ++missing;
  }
  for (int i = 0; i < pdb.entry_count(); ++i)
    if (is_managed_type(pdb.entry(i)->file_type, all) && scan.object_find(pdb.entry(i)->name, 0) < 0) ++stale;
  if (missing + stale == 0) return 0;
  // Step 5: the managed entries go, the references come back in byte order.
  show("%s", "Updating Project");
  for (int i = pdb.entry_count() - 1; i >= 0; --i)
    if (is_managed_type(pdb.entry(i)->file_type, all)) pdb.delete_entry(i);
  int* order = nullptr;
  const int sorted = scan.object_get_index(&order, 1);
  records = scan.object_get_array(&count);
  int left_out = 0;
  for (int k = 0; k < sorted; ++k) {
    const cfs_name_s& record = records[order[k]];
    if (!counts(record, all) || pdb.find_entry(record.name) >= 0) continue;
    char document_type[256] = "", description[256] = "";
    pdb_entry_s entry{};
    entry.name = record.name;
    entry.dependency_link = -1;
    entry.document_type = document_type;
    entry.description = description;
    const bool graphic = !all || ends_with(record.name, ".gif") || ends_with(record.name, ".jpg");
    if (graphic) {
      std::snprintf(document_type, sizeof document_type, "GRAPHIC");
      std::snprintf(description, sizeof description, "Graphic");
    } else if (pdb.hooks.dependency_checker) {
      const int answer = pdb.hooks.dependency_checker(&entry);
      if (pdb_text::is_severe(answer)) {
        pdb.get_qualified_filename(record.name, path);
        log_access_error(log_object, answer, record.name);
        ++failures;
        continue;
      }
      if (answer < 0) {
        ++left_out;
        continue;
      }
    } else {
      ++left_out;
      continue;
    }
    if (pdb.update_file_data(&entry, nullptr, 0, 1) < 0) entry.flags |= PDB_FLAG_REFRESH_FAILED;
    const int inserted = pdb.insert_entry(&entry, -1);
    if (inserted < 0) return inserted;
  }
  if (failures) return ERROR_SOFT | 1;
  return missing + stale - left_out;
}

int pdb_class::update_dependent_images(progress* display, log* log_object) {
  return update_dependents(*this, display, log_object, false);
}

int pdb_class::update_dependent_files(progress* display, log* log_object) {
  return update_dependents(*this, display, log_object, true);
}
