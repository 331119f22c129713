// One file of a taxonomy load: its text read through the taxonomy cache,
// the XML reader walking it, its namespace declarations, the elements it
// declares and the text being collected; and the walk over its items that
// the DTS loader and the XLink objects share.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "FrameWork/Support/core/xml_mini_parse.h"

class mapped_data;
class xbrl_dts;
struct xsd_load_s;

struct xsd_file_s {
  std::string name;  // as read (a path or the URI the cache stands for)
  xml_mini_parse parser;
  bool utf_8 = true;
  // Prefix (empty for the default) to URI, as the file declares them.
  std::unordered_map<std::string, std::string> prefixes;
  // Declared here, added to the DTD at the end of the file.
  struct new_element {
    std::string name;
    uint32_t token;
  };
  std::vector<new_element> elements;
  std::unordered_set<std::string> element_names;
  // The XLink object whose text field collects the following text (-1 for
  // none) and which of its words (2 = dat2).
  int text_object = -1;
  // The role type whose definition child collects its text.
  int role_type_object = -1;
  bool nested_error = false;
};

namespace xsd_file {

// 1 for a path or URI that needs no folder before it.
bool is_rooted(const std::string& name);
// The reference resolved against the folder of `base` (a path or a URI),
// with "." and ".." steps and repeated separators taken out.
std::string resolve(const std::string& base, const std::string& reference);
// The text of a file or URI (URIs through the taxonomy cache). 0, or a
// negative code with the system's error number in *system_error.
int read(const std::string& name, std::string* text, int* system_error);
// A local file's text: ERROR_FILE_EXTERNAL when it cannot be opened, or
// the read's error.
int read_local(const std::string& path, std::string* text, int* system_error);
// Reads one file of the request (steps of the DTS loader).
int load(xbrl_dts* dts, xsd_load_s* request, const std::string& name, const std::string& text);

const std::string& name(xsd_file_s* file);
// The current tag's attribute by local name, or null.
const char* attribute(xsd_file_s* file, const char* local);
// Passes the content of the current element when it is not self-closed.
void skip_element(xsd_file_s* file);
bool is_new_element(xsd_file_s* file, const char* name);
int add_new_element(xsd_file_s* file, const char* name, uint32_t token);
// Reads on to the closing tag of the current xs:element: 1 when a nested
// complexType or simpleType was met; a nested xs:element ends the scan.
int scan_nested_types(xsd_file_s* file);
bool nested_element_error(xsd_file_s* file);
// The raw items up to the closing reference (or referenceLink) tag.
std::string collect_reference(xsd_file_s* file);
bool is_self_closed(xsd_file_s* file);

}  // namespace xsd_file
