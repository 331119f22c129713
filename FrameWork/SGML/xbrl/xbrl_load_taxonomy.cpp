// The taxonomy loader: a whole discoverable taxonomy set from one schema.
// Schemas and linkbases are work lists in the model (status 0 still to be
// read); each cycle reads the schemas found so far, then the linkbases, until
// a cycle reads nothing. Web files are read through the taxonomy cache, a
// folder of copies under the user's application-data folder.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_ascii.h"
#include "FrameWork/SGML/xbrl/xbrl_dts.h"
#include "FrameWork/SGML/xbrl/xbrl_dts_load.h"
#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/SGML/xbrl/xbrl_reference_rule.h"
#include "FrameWork/SGML/xbrl/xbrl_taxonomy_cache.h"
#include "FrameWork/SGML/xbrl/xbrl_text.h"
#include "FrameWork/Support/core/field_text.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/core/xml_mini_parse.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_directory.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/strings/xstring_parameter.h"
#include "FrameWork/Support/ui/progress.h"
#include "Platform/file_system.h"

namespace {

constexpr int PATH_SIZE = 4096;
constexpr uint32_t STATUS_READ = 0x40000;
constexpr uint32_t STATUS_FAILED = 0x20000;
// The readers' scratch buffer: large enough for the longest enumeration.
constexpr size_t LOAD_BUFFER_SIZE = 0x400000;
// A cache path that would leave the cache folder (Windows' bad path name).
constexpr int CACHE_PATH_REFUSED = ERROR_FILE | ERROR_CT_WINDOWS | 161;
// A reference that a document read from the web may not follow.
constexpr int REFERENCE_REFUSED = xm_reference::REFUSED_LOAD_ERROR;

// The hosts the namespace skip list names; the paths are fixed.
constexpr const char* XBRL_REGISTRY_HOST = "www.xbrl.org";
constexpr const char* SEC_XBRL_HOST = "xbrl.sec.gov";
constexpr const char* FASB_XBRL_HOST = "xbrl.fasb.org";
constexpr const char* FERC_WEB_HOST = "www.ferc.gov";

// The text after "scheme://" (http, https or a leading "//"), or null.
const char* after_web_scheme(const char* address) {
  if (address[0] == '/' && address[1] == '/') return address + 2;
  const int scheme = file::get_uri_scheme(address, nullptr);
  if (scheme != URI_SCHEME_HTTP && scheme != URI_SCHEME_HTTPS) return nullptr;
  const char* colon = std::strchr(address, ':');
  return colon && colon[1] == '/' && colon[2] == '/' ? colon + 3 : nullptr;
}

// One segment with its %xx escapes decoded; false when it decodes to a
// delimiter or a NUL, which would change what the segment names.
bool decode_segment(const std::string& raw, std::string* out) {
  out->clear();
  for (size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if (c == '%' && i + 2 < raw.size() && sgml_ascii::hex_digit(raw[i + 1]) >= 0 &&
        sgml_ascii::hex_digit(raw[i + 2]) >= 0) {
      c = static_cast<char>(sgml_ascii::hex_digit(raw[i + 1]) * 16 + sgml_ascii::hex_digit(raw[i + 2]));
      i += 2;
      if (c == 0 || c == '/' || c == '\\') return false;
    }
    out->push_back(c);
  }
  return true;
}

// The cache path below the cache folder: the host in lower case (user part
// and fragment dropped), then the path with ".", empty and escaped segments
// resolved and ".." taking back one; ERROR_EOD for an address that is not a
// web address, CACHE_PATH_REFUSED for one that would leave the folder.
int cache_relative_path(const char* address, std::string* out) {
  const char* rest = after_web_scheme(address);
  if (rest == nullptr) return ERROR_EOD;
  std::string text = rest;
  const size_t fragment = text.find('#');
  if (fragment != std::string::npos) text.resize(fragment);
  for (char& c : text)
    if (c == '\\') c = '/';
  const size_t host_end = std::min(text.find('/'), text.size());
  std::string host = text.substr(0, host_end);
  const size_t user = host.rfind('@');
  if (user != std::string::npos) host.erase(0, user + 1);
  std::string decoded_host;
  if (!decode_segment(host, &decoded_host) || decoded_host.empty() || decoded_host == "." || decoded_host == "..")
    return CACHE_PATH_REFUSED;
  std::vector<std::string> segments;
  for (size_t at = host_end; at < text.size();) {
    const size_t end = std::min(text.find('/', at + 1), text.size());
    std::string segment;
    if (!decode_segment(text.substr(at + 1, end - at - 1), &segment)) return CACHE_PATH_REFUSED;
    at = end;
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") {
      if (segments.empty()) return CACHE_PATH_REFUSED;
      segments.pop_back();
      continue;
    }
    segments.push_back(segment);
  }
  if (segments.empty()) return CACHE_PATH_REFUSED;  // names the host, no file
  *out = xm_text::folded(decoded_host);
  for (const std::string& segment : segments) *out += "/" + segment;
  return 0;
}

// The namespaces that never add a schema, compared after their "://".
const char* const SKIP_NAMESPACE_PATHS[] = {
    "/2009/role/negated",       "/2009/role/net",     "/2009/arcrole/fact-explanatoryFact",
    "/2009/role/deprecated",    "/2009/arcrole/deprecated", "/2009/utr"};
const char* const SKIP_SEC_PATHS[] = {"/rr-cal/2010-02-28", "/rr-def/2010-02-28", "/rr-pre/2010-02-28",
                                      "/rr-cal/2012-01-31", "/rr-def/2012-01-31", "/rr-pre/2012-01-31"};

const char* after_scheme(const char* uri) {
  const char* rest = std::strstr(uri, "://");
  return rest ? rest + 3 : uri;
}

}  // namespace

int xbrl_model::load_taxonomy_get_cache_file(const char* address, char* out) {
  if (out) out[0] = 0;
  if (address == nullptr || out == nullptr) return ERROR_PARAMETER;
  std::string relative;
  int result = cache_relative_path(address, &relative);
  if (result < 0) return result;
  char root[PATH_SIZE];
  if ((result = file::get_application_data_path(root, 0)) < 0) return result;
  const std::string cache_root = std::string(root) + "Taxonomy Cache/";
  const std::string path = cache_root + relative;
  if (path.size() >= PATH_SIZE) return ERROR_OVERFLOW;
  if (!file::does_file_exist(path.c_str())) {
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    if ((result = file::create_directory_path(folder.c_str())) < 0) return result;
  }
  // Fetched within the settings' bounds, written under a temporary name and
  // renamed into place whole, so another program sharing the folder never
  // reads half a file and a failed download leaves nothing.
  if ((result = xm_cache::provide(address, path, cache_root)) < 0) {
    // The folders made for it go again when they hold nothing.
    std::error_code ignored;
    for (std::filesystem::path folder = std::filesystem::path(path).parent_path();
         folder.string().size() > cache_root.size() && std::filesystem::remove(folder, ignored);)
      folder = folder.parent_path();
    return result;
  }
  std::memcpy(out, path.c_str(), path.size() + 1);
  return 0;
}

int xbrl_model::load_taxonomy_is_skip_namespace(const char* uri) {
  if (uri == nullptr) return 0;
  const std::string rest = after_scheme(uri);
  for (const char* path : SKIP_NAMESPACE_PATHS)
    if (rest == std::string(XBRL_REGISTRY_HOST) + path) return 1;
  for (const char* path : SKIP_SEC_PATHS)
    if (rest == std::string(SEC_XBRL_HOST) + path) return 1;
  const std::string sec = SEC_XBRL_HOST, fasb = FASB_XBRL_HOST, ferc = FERC_WEB_HOST;
  for (const std::string& part : {sec + "/dei-std/2020-01-31", sec + "/dei-ent-std/2020-01-31",
                                  fasb + "/srt-types/2017-01-31", fasb + "/srt-types/2019-01-31",
                                  ferc + "/form/2021-01-01/ferc", ferc + "/form/2022-01-01/ferc"})
    if (xm_text::contains_after_first(uri, part)) return 1;
  return 0;
}

int xbrl_model::load_taxonomy_namespace_to_schema_uri(const char* uri, char* out) {
  if (out == nullptr) return ERROR_PARAMETER;
  out[0] = 0;
  if (uri == nullptr) return ERROR_EOD;
  // The XBRL 2.1 XLink namespace answers as the linkbase namespace.
  uint32_t code = 0;
  if (xbrl_dts::uri_to_namespace(uri, &code) == 0 && xbrl_dts::namespace_to_file(code, out, PATH_SIZE) == 0 && out[0])
    return 0;
  std::snprintf(out, PATH_SIZE, "%s", uri);
  return ERROR_EOD;
}

// ---- Loading ----

int xbrl_model::load_taxonomy(const char* location, class log* messages, progress* indicator, int import_mode) {
  char nickname[1024] = {};
  // The default table's texts live in the pool, which a first load resets.
  int result;
  if (!concepts.is_allocated() && (result = initialize_instance_data()) < 0) return result;
  if ((location && location[0]) ||
      xString::get_parameter_value(schema_reference, "nickname", nickname, sizeof nickname, ";") < 0 || !nickname[0])
    return load_taxonomy_tree(location, messages, indicator, import_mode);
  const int row = find_taxonomy_nickname(nickname);
  if (row < 0) {
    if (row != ERROR_EOD) return row;
    if (messages) messages->add_message(4, "Error: unable to load taxonomy based on nickname '%s'", nickname);
    return ERROR_EXIT;
  }
  if ((result = add_namespace_entry(default_taxonomies.at(row))) < 0) return result;
  std::string schema = text(default_taxonomies.at(row)->schema_location);
  int count = load_taxonomy_tree(schema.c_str(), messages, indicator, 0);
  if (count < 0) return count;
  const char* custom = qjk_custom_prefix();
  for (int i = 0; i < prefixes.count(); ++i) {
    const std::string prefix = prefixes.at(i)->prefix;
    if (custom && prefix == custom) continue;
    const int hit = find_taxonomy_dtt_prefix(row, prefix.c_str());
    if (hit == row) continue;
    if (hit < 0) {
      if (hit != ERROR_EOD) return hit;
      if (messages) messages->add_message(4, "Error: Unable to import default taxonomy based on prefix '%s'", prefix.c_str());
      ++count;
      continue;
    }
    if ((result = add_namespace_entry(default_taxonomies.at(hit))) < 0) return result;
    schema = text(default_taxonomies.at(hit)->schema_location);
    if ((result = load_taxonomy_tree(schema.c_str(), messages, indicator, 1)) < 0) return result;
    count += result;
  }
  return count;
}

int xbrl_model::load_taxonomy_tree(const char* location, class log* messages, progress* indicator, int import_mode) {
  char start[PATH_SIZE];
  int result;
  if (import_mode) {
    if (location == nullptr) return ERROR_PARAMETER | 1;
    if (load_taxonomy_is_skip_uri(location)) return 1;
    if (std::strlen(location) >= PATH_SIZE) return ERROR_OVERFLOW;
    std::memcpy(start, location, std::strlen(location) + 1);
    if (!concepts.is_allocated() &&
        ((result = initialize_instance_data()) < 0 || (result = initialize_taxonomy_data()) < 0))
      return result;
  } else {
    // The instance's own reference follows the web rule; a location the
    // caller names is the caller's choice.
    const bool from_document = location == nullptr || location[0] == 0;
    if (from_document) location = schema_reference;
    if (location[0] == 0) return ERROR_PARAMETER | 1;
    if (std::strlen(location) >= PATH_SIZE) return ERROR_OVERFLOW;
    if (file::is_qualified_filename(location) || after_web_scheme(location)) {
      std::memcpy(start, location, std::strlen(location) + 1);
    } else {
      // Without a document's folder, a relative name is one in the current folder.
      std::string folder = source_folder;
      if (folder.empty() && !(folder = platform::fs_current_folder()).empty() && folder.back() != '/') folder += '/';
      if ((result = file::add_paths(folder.c_str(), location, start, sizeof start)) < 0) return result;
    }
    if (from_document) {
      std::string admitted;
      if (!xm_reference::admit(source_file, start, &admitted)) {
        if (messages)
          messages->add_message(4, "Error 0x%08X refusing reference: %s :: %s",
                                static_cast<unsigned>(REFERENCE_REFUSED), start, xm_reference::REFUSED_TEXT);
        return REFERENCE_REFUSED;
      }
      if (admitted.size() >= PATH_SIZE) return ERROR_OVERFLOW;
      std::memcpy(start, admitted.c_str(), admitted.size() + 1);
    }
    if ((control & 0xF0) == 0) control |= 0x10;
    if (!concepts.is_allocated() && (result = initialize_instance_data()) < 0) return result;
    if ((control & 0xF0) != 0x60 && (result = initialize_taxonomy_data()) < 0) return result;
  }
  if (!schemas.is_allocated() && (result = initialize_taxonomy_data()) < 0) return result;
  if (schema_find(start) >= 0) return 0;
  if (std::strlen(start) >= sizeof(xm_dts_entry_s::url)) return ERROR_OVERFLOW;
  {
    xm_dts_entry_s entry{};
    std::memcpy(entry.url, start, std::strlen(start) + 1);
    file::normalize_path_delimiters(entry.url);
    if ((result = schemas.append(entry, "dtm")) < 0) return result;
  }
  if (!import_mode && (result = load_taxonomy_add_instance_references(messages)) < 0) return result;
  if ((result = load_taxonomy_seed_namespaces()) < 0) return result;

  // One reader and one scratch buffer serve every file of the set: their
  // buffers are large, and setting them up again for each file costs more
  // than reading a small schema.
  const auto buffer = std::make_unique_for_overwrite<char[]>(LOAD_BUFFER_SIZE);
  buffer[0] = 0;
  auto parse = std::make_unique<xml_mini_parse>();
  parse->message_log = messages;
  auto load = std::make_unique<xm_dts_load_s>();
  load->buffer = buffer.get();
  load->buffer_size = static_cast<int>(LOAD_BUFFER_SIZE);
  int failed = 0;
  for (bool read_any = true; read_any;) {
    read_any = false;
    for (bool pass_read = true; pass_read;) {
      pass_read = false;
      const int length = schemas.count();
      for (int i = 0; i < length; ++i) {
        if (schemas.at(i)->status != 0) continue;
        // A base schema named by a linkbase's locator is never fetched,
        // as it is not when a schema imports it.
        if (load_taxonomy_is_skip_uri(schemas.at(i)->url)) {
          schemas.at(i)->status = XM_LB_IGNORE;
          continue;
        }
        std::snprintf(load->uri, sizeof load->uri, "%s", schemas.at(i)->url);
        load->s_dx = i;
        load->s_lx = -1;
        result = load_taxonomy_file(load.get(), parse.get(), messages, indicator, &failed);
        if (result < 0) return result;
        pass_read = read_any = true;
      }
    }
    for (int i = 0; i < linkbases.count(); ++i) {
      const xm_linkbase_s* entry = linkbases.at(i);
      if (entry->status != 0 || entry->q_href == 0) continue;
      const std::string href = text(entry->q_href);
      if (href.empty() || linkbase_already_read(href, i)) continue;
      if (href.size() >= sizeof load->uri) {
        linkbases.at(i)->status = STATUS_FAILED | (static_cast<uint32_t>(ERROR_OVERFLOW) & 0xFFF);
        ++failed;
        continue;
      }
      std::memcpy(load->uri, href.c_str(), href.size() + 1);
      load->s_dx = -1;
      load->s_lx = i;
      if ((result = load_taxonomy_file(load.get(), parse.get(), messages, indicator, &failed)) < 0) return result;
      read_any = true;
    }
  }
  if ((result = sort_concepts()) < 0 || (result = sort_calculations()) < 0 || (result = sort_labels()) < 0 ||
      (result = sort_references()) < 0 || (result = sort_role_references()) < 0 || (result = data_type_sort()) < 0)
    return result;
  return failed + static_cast<int>(load->refused.size());
}

// Whether the file being read may follow the reference (the web rule):
// true with the address to follow in *out; a refusal is logged and counted
// once per reference.
bool xbrl_model::load_taxonomy_admit(xm_dts_load_s* load, const std::string& reference, std::string* out) {
  if (xm_reference::admit(load->uri, reference, out)) return true;
  if (load->refused.insert(reference).second && load->parse && load->parse->message_log)
    load->parse->message_log->add_message(4, "Error 0x%08X refusing reference: %s :: %s",
                                          static_cast<unsigned>(REFERENCE_REFUSED), reference.c_str(),
                                          xm_reference::REFUSED_TEXT);
  return false;
}

// Adds the schema of every known namespace that names one (by the
// well-known list, or the namespace itself when it is a schema's address).
int xbrl_model::load_taxonomy_seed_namespaces() {
  char location[PATH_SIZE];
  for (int i = 0; i < namespaces.count(); ++i) {
    const nsd_entry_s entry = *namespaces.at(i);
    if (load_taxonomy_is_skip_namespace(entry.uri)) continue;
    // A namespace that stands for its own schema is the document's
    // reference; the well-known list's locations are the program's own.
    std::string admitted;
    if (load_taxonomy_namespace_to_schema_uri(entry.uri, location) == ERROR_EOD &&
        !xm_reference::admit(source_file, location, &admitted))
      continue;
    if (!location[0] || schema_find(location) >= 0 || load_taxonomy_is_skip_uri(location)) continue;
    auto parts = std::make_unique<uri_components_s>();
    char extension[64] = {};
    const char* path = location;
    if (file::get_uri_components(location, parts.get()) >= 0 && parts->scheme_type != URI_SCHEME_NONE)
      path = parts->path;
    if (file::get_extension(path, extension, sizeof extension) < 0) continue;
    const char* bare = extension[0] == '.' ? extension + 1 : extension;
    if (!xm_text::equal_nc(bare, "xsd") && !xm_text::equal_nc(bare, "xml")) continue;
    xm_dts_entry_s added{};
    support::copy_to_field(added.url, location);
    support::copy_to_field(added.prefix, entry.prefix);
    const int result = schemas.append(added, "dtm");
    if (result < 0) return result;
  }
  return 0;
}

bool xbrl_model::linkbase_already_read(const std::string& href, int index) {
  for (int j = 0; j < linkbases.count(); ++j)
    if (j != index && linkbases.at(j)->status == STATUS_READ && href == text(linkbases.at(j)->q_href)) return true;
  return false;
}

// Fetches and reads the file the load record names (a schema when s_dx is
// set, else a linkbase). A file that cannot be fetched is marked, logged and
// counted; only the starting schema's failure, the reader's start-up
// failure and a reader's error end the load.
int xbrl_model::load_taxonomy_file(xm_dts_load_s* load, xml_mini_parse* parse, class log* messages, progress* indicator,
                                   int* failed) {
  const bool schema = load->s_dx >= 0;
  if (indicator) {
    char name[PATH_SIZE];
    if (file::get_filename(load->uri, name, sizeof name) < 0) name[0] = 0;
    indicator->update();
    indicator->set_submessage("Loading: %s", name);
  }
  mapped_data document;
  char cached[PATH_SIZE];
  int result = load_taxonomy_get_cache_file(load->uri, cached);
  if (result == 0) {
    result = document.map_file(cached, MD_MAP_READ_ONLY | MD_MAP_RETRY_READ_ONLY);
    if (result >= 0) {
      const char* own = document.caller_local_alloc_data_a(load->uri, 0);
      if (own) document.current_name = own;
    }
  } else if (result == ERROR_EOD) {
    // Not a web address: the file itself. A web file that could not be
    // brought into the cache is not read past the cache's bounds either.
    result = document.map_file(load->uri, MD_MAP_READ_ONLY | MD_MAP_RETRY_READ_ONLY);
  }
  uint32_t* status = schema ? &schemas.at(load->s_dx)->status : &linkbases.at(load->s_lx)->status;
  if (result < 0) {
    *status = (static_cast<uint32_t>(result) & 0xFFF) | STATUS_FAILED;
    char reason[512];
    support::translate_windows_error(result, reason, 0);
    if (messages)
      messages->add_message(4, schema ? "Error 0x%08X accessing schema: %s :: %s" : "Error 0x%08X accessing linkbase: %s :: %s",
                            static_cast<unsigned>(result), load->uri, reason);
    if (schema && load->s_dx == 0) return result;
    ++*failed;
    return 0;
  }
  if ((result = parse->initialize_parse(&document)) < 0) return result;
  load->parse = parse;
  result = schema ? load_taxonomy_schema(load) : load_taxonomy_linkbase(load, 0);
  load->parse = nullptr;
  if (result < 0) return result;
  // The readers may have grown the tables: look the entry up again.
  (schema ? schemas.at(load->s_dx)->status : linkbases.at(load->s_lx)->status) = STATUS_READ;
  return 0;
}
