// The link location page's logic without its window: the kind of target of
// an existing HREF and its parts, the HREF built and checked from the parts
// (with the EDGAR rules), the type list, the anchors of a document or file,
// and the anchor text taken as link text. The page and the dialog-less
// path of the link commands both use it.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Format/links/linking.h"
#include "FrameWork/Format/links/links_tokens.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_edgar.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/strings/xstring_sort_image.h"

namespace lt = links_tokens;

namespace {

constexpr int STAY = static_cast<int>(0x80000000u);
constexpr int ANCHOR_TEXT_LIMIT = 512;

int stay_on(int control) { return STAY | control; }

std::string scheme_of(const std::string& text) {
  char scheme[16] = "";
  file::get_uri_scheme(text.c_str(), scheme);
  return scheme;
}

bool has_wildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

std::string trimmed(const std::string& text) {
  size_t from = 0, to = text.size();
  while (from < to && std::isspace(static_cast<unsigned char>(text[from]))) ++from;
  while (to > from && std::isspace(static_cast<unsigned char>(text[to - 1]))) --to;
  return text.substr(from, to - from);
}

bool starts_with(const std::string& text, const char* start) { return text.rfind(start, 0) == 0; }

}  // namespace

namespace link_location {

int derive_type(const char* href, bool edgar, int* file_class) {
  if (file_class) *file_class = 0;
  if (href == nullptr) return 0;
  uri_components_s parts{};
  file::get_uri_components(href, &parts);
  const std::string scheme = parts.scheme;
  int type = 5;
  if (std::strncmp(href, "//", 2) == 0 || scheme == "http:" || scheme == "https:") {
    type = 2;
  } else if (scheme.empty()) {
    if (parts.path[0] != 0) {
      type = 1;
      if (file_class) *file_class = linking::get_link_file_type(parts.path);
    } else if (parts.name_position < 0) {
      type = parts.query_position < 0 ? 6 : 5;
    } else {
      type = 0;
    }
  } else if (scheme == "ftp:") {
    type = 3;
  } else if (scheme == "mailto:") {
    type = 4;
  } else if (scheme == "javascript:") {
    type = 7;
  }
  if (edgar && type > 2) type = 0;
  return type;
}

int split_href(const char* href, bool edgar, link_location_s* parts) {
  const std::string text = href != nullptr ? href : "";
  uri_components_s c{};
  file::get_uri_components(text.c_str(), &c);
  parts->type = derive_type(text.c_str(), edgar, nullptr);
  const std::string query = c.query_position >= 0 ? std::string("?") + c.query : "";
  switch (parts->type) {
    case 0: parts->anchor = c.name; break;
    case 1: {
      const std::string whole = text.substr(0, text.find_first_of("#?"));
      const size_t slash = whole.find_last_of("/\\");
      parts->path = slash == std::string::npos ? "" : whole.substr(0, slash + 1);
      parts->file = slash == std::string::npos ? whole : whole.substr(slash + 1);
      parts->anchor = c.name;
      break;
    }
    case 2:
      parts->path = c.scheme[0] ? std::string(c.scheme) + "//" : "http://";
      parts->file = std::string(c.authority) + "/" + c.path + query;
      parts->anchor = c.name;
      break;
    case 3:
      parts->path = "ftp://";
      parts->file = std::string(c.authority) + "/" + c.path + query;
      break;
    case 4:
      parts->path = "mailto:";
      parts->file = text.substr(text.find(':') + 1);
      break;
    case 7:
      parts->path = "javascript:";
      parts->script = text.substr(text.find(':') + 1);
      break;
    default: parts->file = text; break;
  }
  return 0;
}

std::vector<std::string> type_list(bool edgar, int last_type) {
  const bool short_list = edgar && last_type < 3;
  const int first = short_list ? lt::LIST_EDGAR_LINK_TYPES : lt::LIST_LINK_TYPES;
  const int count = short_list ? 3 : 8;
  std::vector<std::string> entries;
  for (int i = 0; i < count; ++i) {
    const char* text = support::load_module_string(format::instance(), first + i);
    entries.emplace_back(text != nullptr ? text : "");
  }
  return entries;
}

// Builds the HREF into `href`: 0, or STAY ORed with the control to focus
// after the message (a typed file pattern becomes the filter and stays
// without a message).
int build_href(link_location_s* p, bool edgar, const char* document_path, std::string* href) {
  HINSTANCE module = format::instance();
  std::string out;
  switch (p->type) {
    case 0:
      out = p->anchor;
      if (out.empty()) {
        mb::ok(module, lt::MESSAGE_VALUE_REQUIRED, "anchor/bookmark name");
        return stay_on(lt::LP_ANCHOR_NAME);
      }
      if (out[0] != '#' && out.find('.') == std::string::npos && !file::is_path_web_root(out.c_str()))
        out = "#" + out;
      break;
    case 1: {
      std::string path = p->path == "(local)" || p->path == "(window)" ? "" : p->path;
      if (edgar && !path.empty()) {
        mb::ok(module, lt::MESSAGE_EDGAR_PATH);
        return stay_on(lt::LP_FILE);
      }
      std::snprintf(links_state::last_link().path, sizeof links_state::last_link().path, "%s", path.c_str());
      std::string name = p->file;
      if (has_wildcard(name)) {
        p->filter = name;
        return stay_on(lt::LP_FILE);
      }
      if (name == "default" || name == "|no browse path|") name.clear();
      if (name.empty()) {
        mb::ok(module, lt::MESSAGE_VALUE_REQUIRED, "filename");
        p->file.clear();
        return stay_on(lt::LP_FILE);
      }
      if (!scheme_of(name).empty()) {
        out = name;
        break;
      }
      if (edgar) {
        char reason[file::EDGAR_MESSAGE_SIZE] = "";
        if (file::check_edgar_file_name(name.c_str(), reason, 0) < 0) {
          mb::ok(module, lt::MESSAGE_EDGAR_FILE_NAME, reason);
          return stay_on(lt::LP_FILE);
        }
      }
      if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
      out = path + name;
      char qualified[4096] = "";
      int flags = 0;
      // The reference resolves against the document's folder.
      char folder[4096] = "";
      if (document_path != nullptr && document_path[0] != 0) file::get_path(document_path, folder, sizeof folder);
      std::string base = folder;
      if (!base.empty() && base.back() != '/' && base.back() != '\\') base += '/';
      if (file::qualify_url(base.c_str(), out.c_str(), qualified, &flags, sizeof qualified) < 0 ||
          !file::does_file_exist(qualified))
        if (mb::ok_cancel(module, lt::MESSAGE_FILE_MISSING) != 1) return stay_on(lt::LP_FILE);
      if (!p->anchor.empty()) out += "#" + p->anchor;
      break;
    }
    case 2:
      if (p->file.empty()) {
        mb::ok(module, lt::MESSAGE_VALUE_REQUIRED, "URL (HTTP)");
        return stay_on(lt::LP_FILE);
      }
      out = scheme_of(p->file).empty() && !starts_with(p->file, "//") ? (p->path.empty() ? "http://" : p->path) + p->file
                                                                        : p->file;
      if (!p->anchor.empty()) out += "#" + p->anchor;
      break;
    case 3:
    case 4:
    case 5: {
      static const char* const labels[] = {"URL (FTP)", "email address", "URI"};
      if (p->file.empty()) {
        mb::ok(module, lt::MESSAGE_VALUE_REQUIRED, labels[p->type - 3]);
        return stay_on(lt::LP_FILE);
      }
      out = (p->type == 3 ? "ftp://" : p->type == 4 ? "mailto:" : "") + p->file;
      break;
    }
    case 6: out = p->file; break;
    case 7:
      if (p->script.empty()) {
        mb::ok(module, lt::MESSAGE_VALUE_REQUIRED, "javascript");
        return stay_on(lt::LP_SCRIPT);
      }
      out = "javascript:" + p->script;
      break;
    default: return stay_on(lt::LP_TYPE);
  }
  if (edgar && !scheme_of(out).empty()) {
    char reason[file::EDGAR_MESSAGE_SIZE] = "";
    int level = 0;
    file::check_edgar_url(out.c_str(), reason, &level);
    if (level >= file::EDGAR_LEVEL_INCOMPLETE) {
      if (mb::ok_cancel(module, lt::MESSAGE_EDGAR_URL_ERROR, reason) != 1) return stay_on(lt::LP_FILE);
    } else if (level == file::EDGAR_LEVEL_WARNING) {
      if (mb::ok_cancel(module, lt::MESSAGE_EDGAR_URL_WARNING, reason) != 1) return stay_on(lt::LP_FILE);
    }
  }
  if (p->text.empty() && !p->row_link) {
    mb::ok(module, lt::MESSAGE_TEXT_REQUIRED);
    return stay_on(lt::LP_LINK_TEXT);
  }
  *href = out;
  return 0;
}

// ---- Anchors ----

int scan_anchors(mapped_data* document, bool edgar, std::vector<std::string>* entries) {
  entries->clear();
  entries->emplace_back(" (no anchor, top of file)");
  // A document read without its DTD loses the attributes the parser cannot name.
  dtd::set_edit_file_dtd(document, 0, 0);
  sgml_access access;
  if (const int set = access.setup(document, -1, -1, -1, -1); set < 0) return set;
  sgml_parse& parse = access.parse;
  parse.set_data_range(0, 0, -1, -1);
  std::string* open = nullptr;
  char value[1024];
  for (;;) {
    const int read = parse.next_item();
    if (lt::severe(read)) return read;
    if (read < 0) break;
    const char* item = parse.item_buffer != nullptr ? parse.item_buffer : "";
    if (parse.item_type != SPI_TYPE_TAG) {
      if (open == nullptr) continue;
      const bool line_end = std::strchr(item, '\n') != nullptr || std::strchr(item, '\r') != nullptr;
      const std::string piece = parse.item_type == SPI_TYPE_SPACE ? (line_end ? " " : item) : item;
      if (open->size() + piece.size() + 10 > ANCHOR_TEXT_LIMIT) {
        open = nullptr;
        continue;
      }
      *open += piece;
      continue;
    }
    sgml_element& element = access.element;
    const uint32_t token = element.data.element;
    if (open != nullptr && lt::is_end(token) && sgml_code::is_block_element(token) != 0) {
      if (open->size() + 11 <= ANCHOR_TEXT_LIMIT) *open += '\r';
      continue;
    }
    if (!lt::is_start(token)) continue;
    const bool namespaced = element.data.name_space != 0;
    for (int pass = 0; pass < 2; ++pass) {
      const uint32_t attribute = pass == 0 ? lt::A_ID : lt::A_NAME;
      if (pass == 1 && token != lt::A) continue;
      value[0] = 0;
      if (namespaced) {
        std::string text;
        if (!lt::raw_attribute(parse.item_buffer, pass == 0 ? "id" : "name", &text, nullptr)) continue;
        std::snprintf(value, sizeof value, "%s", text.c_str());
      } else if (element.get_parameter(attribute, value, sizeof value) < 0) {
        continue;
      }
      if (value[0] == 0) continue;
      if (edgar && (namespaced || std::strncmp(value, "vtq", 3) == 0)) continue;
      entries->push_back(std::string(value) + "\t" + (pass == 0 ? "ID " : ""));
      open = &entries->back();
    }
  }
  return 0;
}

int file_anchors(const std::string& path, bool edgar, std::vector<std::string>* entries) {
  entries->clear();
  const auto note = [&](const char* text) {
    entries->emplace_back(text);
    return 0;
  };
  char extension[32] = "";
  file::get_extension(path.c_str(), extension, sizeof extension);
  std::string lowered = extension;
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!file::does_file_exist(path.c_str())) return note(" (file not found)");
  static const char* const html[] = {".htm", ".html", ".shtm", ".shtml", ".xhtm", ".xhtml",
                                     "htm",  "html",  "shtm",  "shtml",  "xhtm",  "xhtml"};
  bool known = false;
  for (const char* e : html) known = known || lowered == e;
  if (!known) return note(" (no anchors, top of file)");
  mapped_data document;
  const int mapped = document.map_file(path.c_str(), 0);
  if (mapped < 0) {
    switch (mapped & 0xFFFF) {
      case 2: return note(" (file not found)");
      case 3: return note(" (invalid path)");
      case 5: return note(" (access denied)");
      default: {
        char text[64];
        std::snprintf(text, sizeof text, " (error %d opening file)", mapped & 0xFFFF);
        return note(text);
      }
    }
  }
  const int scanned = scan_anchors(&document, edgar, entries);
  if (scanned < 0) {
    entries->clear();
    return note(" (error opening file)");
  }
  return 0;
}

int anchor_link_text(const std::string& entry, bool xml, std::string* text) {
  const size_t tab = entry.find('\t');
  std::string anchor = tab == std::string::npos ? "" : entry.substr(tab + 1);
  if (starts_with(anchor, "ID ")) anchor = anchor.substr(3);
  anchor = trimmed(anchor.substr(0, anchor.find_first_of("\r\n")));
  if (anchor.empty()) {
    mb::ok(format::instance(), lt::MESSAGE_SELECT_BOOKMARK_TEXT);
    return ERROR_CANCEL;
  }
  std::vector<char> out(anchor.size() * 8 + 16);
  character_entities::string_to_pcdata(anchor.c_str(), out.data(), static_cast<int>(out.size()), xml ? 1u : 0u);
  *text = out.data();
  return 0;
}

int matching_anchor(const std::vector<std::string>& entries, const std::string& text) {
  int found = -1;
  for (size_t i = 0; i < entries.size(); ++i) {
    const size_t tab = entries[i].find('\t');
    if (tab == std::string::npos) continue;
    std::string anchor = entries[i].substr(tab + 1);
    if (starts_with(anchor, "ID ")) anchor = anchor.substr(3);
    anchor = trimmed(anchor);
    // The anchor text runs on to the next anchor: the link text's words
    // begin it.
    if (anchor.empty() || text.empty() || xString::compare_loose(anchor.c_str(), text.c_str()) != 0) continue;
    if (found >= 0) return -1;
    found = static_cast<int>(i);
  }
  return found;
}

}  // namespace link_location
