// One file of a taxonomy load: reading it (web addresses through the
// taxonomy cache), resolving the references it makes, and the walk over its
// items that declares elements, follows imports and references and hands
// the XLink constructs to their operations.
#include "FrameWork/SGML/xbrl/xbrl_dts_file.h"

#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/SGML/xbrl/xbrl_dts.h"
#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/SGML/xbrl/xbrl_xsd_load.h"
#include "FrameWork/Support/core/progress_seam.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/strings/unicode.h"

namespace {

// Tags are recognised by these URIs, which walker::tag compares with the URI bound to the tag's
// prefix, so a document may choose its own prefixes.
const char* const XS_URI = "http://www.w3.org/2001/XMLSchema";
const char* const LINK_URI = "http://www.xbrl.org/2003/linkbase";
const char* const XBRLI_URI = "http://www.xbrl.org/2003/instance";
constexpr uint32_t NS_XLINK_TOKEN = 0x60000009u;
constexpr uint32_t NS_EXTENSION = 0x60008000u;
// Nested imports and references deeper than this are cut.
constexpr int32_t NESTING_LIMIT = 64;

bool has_scheme(const std::string& name) {
  const size_t colon = name.find("://");
  if (colon == std::string::npos || colon == 0) return false;
  for (size_t i = 0; i < colon; ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i])) && name[i] != '+' && name[i] != '-' && name[i] != '.')
      return false;
  return true;
}

bool is_cancel(int rc) { return (static_cast<uint32_t>(rc) & 0xFF000000u) == 0x82000000u; }
// Result 2 and severe or cancel codes end a walk. Other negative codes are passed over, so one bad
// element or link does not lose the rest of the file.
bool stops(int rc) { return rc == 2 || (rc < 0 && (IsSevere(rc) || is_cancel(rc))); }

// "a/./b//c/../d" -> "a/b/d"; a scheme and host, or a leading "/", stay.
std::string normalise(const std::string& path) {
  std::string head, rest = path;
  if (has_scheme(path)) {
    const size_t start = path.find("://") + 3;
    const size_t slash = path.find('/', start);
    head = slash == std::string::npos ? path : path.substr(0, slash);
    rest = slash == std::string::npos ? std::string() : path.substr(slash);
  }
  for (char& c : rest)
    if (c == '\\') c = '/';
  const bool rooted = !rest.empty() && rest[0] == '/';
  std::vector<std::string> parts;
  size_t at = 0;
  // The test is <= so that an empty rest or a trailing separator still ends cleanly: the last pass
  // sets at to size + 1. Empty parts are dropped, so "a/b/" becomes "a/b".
  while (at <= rest.size()) {
    size_t end = rest.find('/', at);
    if (end == std::string::npos) end = rest.size();
    const std::string part = rest.substr(at, end - at);
    if (part == "..") {
      // A ".." already kept cannot be taken back by another one, so "../../x" stays as it is. Only
      // a relative path keeps leading ".." steps; below a root or a host they are dropped.
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
      } else if (!rooted && head.empty()) {
        parts.push_back(part);
      }
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    at = end + 1;
  }
  std::string out = head;
  if (rooted || !head.empty()) out += '/';
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += '/';
    out += parts[i];
  }
  return out;
}

// Puts request->file back on every return from load, so an outer file is current again after a
// nested one. In load it is declared after the file object and therefore destroyed before it,
// which keeps the request from pointing at a file that is gone.
struct xsd_file_owner {
  explicit xsd_file_owner(xsd_load_s* request) : request(request), saved(request->file) {}
  ~xsd_file_owner() { request->file = saved; }
  xsd_load_s* request = nullptr;
  xsd_file_s* saved;
};

}  // namespace

namespace xsd_file {

// The second character ":" stands for a drive, as in "C:\t\a.xsd".
bool is_rooted(const std::string& name) {
  return !name.empty() && (name[0] == '/' || name[0] == '\\' || has_scheme(name) ||
                           (name.size() > 1 && name[1] == ':'));
}

std::string resolve(const std::string& base, const std::string& reference) {
  if (is_rooted(reference) || base.empty()) return normalise(reference);
  std::string folder = base;
  const size_t slash = folder.find_last_of("/\\");
  folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
  return normalise(folder + reference);
}

int read(const std::string& name, std::string* text, int* system_error) {
  *system_error = 0;
  std::string path = name;
  if (has_scheme(name)) {
    char cached[4096] = {};
    // The cache turns the URI into a local path; from there on both kinds of name are read alike.
    const int rc = xbrl_model::load_taxonomy_get_cache_file(name.c_str(), cached);
    if (rc < 0) {
      *system_error = 2;  // not found
      return rc;
    }
    path = cached;
  }
  return read_local(path, text, system_error);
}

int read_local(const std::string& path, std::string* text, int* system_error) {
  *system_error = 0;
  int result = 0;
  HANDLE handle = file::open(path.c_str(), file::FO_READ | file::FO_SHARE_READ | file::FO_SHARE_WRITE, &result);
  if (handle == INVALID_HANDLE_VALUE) {
    *system_error = result < 0 && (result & 0xFFFF) ? (result & 0xFFFF) : 2;
    // The low 16 bits of a negative open result serve as the system error, for example 0x80070005
    // gives 5. When they are zero, 2 is reported, so a failure never comes with error 0.
    return ERROR_FILE_EXTERNAL;
  }
  uint32_t size = 0;
  int rc = file::get_size(handle, &size);
  if (rc >= 0) {
    // The text is sized and zero-filled before the read, so after a failed read it can hold zeros;
    // callers must look at the result first.
    text->assign(size, 0);
    int done = 0;
    // An empty file skips the read and counts as a success with empty text.
    rc = size ? file::read(handle, text->data(), static_cast<int>(size), &done) : 0;
    // A read that returns fewer bytes than the size must not leave zeros at the end.
    if (rc >= 0) text->resize(static_cast<size_t>(done));
  }
  file::close(handle);
  if (rc < 0) *system_error = rc & 0xFFFF;
  return rc < 0 ? rc : 0;
}

// Returns a reference: for a real file it is valid as long as the file object, for null it is a
// shared empty string.
const std::string& name(xsd_file_s* file) {
  static const std::string none;
  return file ? file->name : none;
}

// The prefix is ignored, so "href" finds "xlink:href", and the first match in tag order wins.
// Declarations such as "xmlns:href" are passed over, since their local part is a prefix and not an
// attribute name.
const char* attribute(xsd_file_s* file, const char* local) {
  if (!file) return nullptr;
  xml_mini_parse& p = file->parser;
  for (int i = 0; i < p.attribute_count(); ++i) {
    const char* name = p.attribute(i).name;
    const char* colon = std::strchr(name, ':');
    const char* bare = colon ? colon + 1 : name;
    if (std::strcmp(bare, local) == 0 && !(colon && std::strncmp(name, "xmlns:", 6) == 0)) return p.attribute(i).value;
  }
  return nullptr;
}

bool is_self_closed(xsd_file_s* file) { return file && file->parser.is_empty_element(); }

void skip_element(xsd_file_s* file) {
  if (!file || file->parser.is_empty_element()) return;
  // The name is copied before reading on, because next_item moves the parser to another tag. Local
  // names of closing tags carry a leading "/", which is what the comparison relies on.
  const std::string closing = std::string("/") + file->parser.element_local_name();
  int depth = 0;
  while (file->parser.next_item(0) >= 0) {
    if (file->parser.token()[0] != '<' || !file->parser.element_name()[0]) continue;
    const char* local = file->parser.element_local_name();
    if (closing == local) {
      // depth counts open inner elements of the same name. In <a><a></a></a>, entered at the outer
      // tag, the inner opening makes it 1, the first closing tag takes it to 0 and the second one
      // returns. End of input also ends the loop.
      if (depth-- == 0) return;
    } else if (std::strcmp(local, closing.c_str() + 1) == 0 && !file->parser.is_empty_element()) {
      ++depth;
    }
  }
}

bool is_new_element(xsd_file_s* file, const char* name) { return file && file->element_names.count(name) != 0; }

// The vector keeps the order and tokens for finish_file, the set answers is_new_element. A
// repeated name is not refused here, so the check belongs before the call.
int add_new_element(xsd_file_s* file, const char* name, uint32_t token) {
  try {
    file->elements.push_back({name, token});
    file->element_names.insert(name);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  return 0;
}

// This moves the shared parser forward: the items it passes are not seen again by the walk. Its
// result alone does not tell a nested element from a normal end; nested_element_error does, until
// the next scan resets it.
int scan_nested_types(xsd_file_s* file) {
  file->nested_error = false;
  if (file->parser.is_empty_element()) return 0;
  int found = 0;
  while (file->parser.next_item(0) >= 0) {
    if (file->parser.token()[0] != '<' || !file->parser.element_name()[0]) continue;
    const char* local = file->parser.element_local_name();
    if (std::strcmp(local, "/element") == 0) return found;
    if (std::strcmp(local, "element") == 0) {
      file->nested_error = true;
      return found;
    }
    if (std::strcmp(local, "complexType") == 0 || std::strcmp(local, "simpleType") == 0) found = 1;
  }
  return found;
}

bool nested_element_error(xsd_file_s* file) { return file && file->nested_error; }

// The closing tag is consumed but not returned. White space is put back between items, not before
// the first, so the markup inside the reference comes out as written.
std::string collect_reference(xsd_file_s* file) {
  std::string out;
  while (file->parser.next_item(0) >= 0) {
    const char* token = file->parser.token();
    if (token[0] == '<' && file->parser.element_name()[0]) {
      const char* local = file->parser.element_local_name();
      if (std::strcmp(local, "/reference") == 0 || std::strcmp(local, "/referenceLink") == 0) break;
    }
    if (!out.empty()) out.append(file->parser.space_before());
    out += token;
  }
  return out;
}

}  // namespace xsd_file

// ---- The walk over one file ----

namespace {

// A document is UTF-8 unless its XML declaration names another encoding;
// a document without a declaration is read as Windows-1252.
bool declares_utf_8(const std::string& text) {
  // A byte order mark settles it, whatever the declaration says.
  if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
      static_cast<unsigned char>(text[2]) == 0xBF)
    return true;
  if (text.compare(0, 5, "<?xml") != 0) return false;
  const size_t end = text.find("?>");
  // Without a closing "?>" only the first 200 characters are searched, so that body text is not
  // mistaken for the declaration.
  std::string head = text.substr(0, end == std::string::npos ? 200 : end);
  for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const size_t at = head.find("encoding");
  // A declaration that names no encoding means UTF-8. With encoding="ISO-8859-1" the search below
  // finds neither spelling and the answer is false.
  if (at == std::string::npos) return true;
  return head.find("utf-8", at) != std::string::npos || head.find("utf8", at) != std::string::npos;
}

// Surrogates and values above 0x10FFFF add nothing, as they have no UTF-8 form. Example: 0xE9
// takes the two-byte branch and gives C3 A9; 0x20AC takes the three-byte branch and gives E2 82
// AC.
void append_utf_8(std::string* out, uint32_t code) {
  if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return;
  if (code < 0x80) {
    *out += static_cast<char>(code);
  } else if (code < 0x800) {
    *out += static_cast<char>(0xC0 | (code >> 6));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    *out += static_cast<char>(0xE0 | (code >> 12));
    *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *out += static_cast<char>(0xF0 | (code >> 18));
    *out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// State of the walk over a single file. A nested load has its own walker with its own link state
// and target, while the request, with its link objects, text pool and extension namespace, is
// shared by all of them.
struct walker {
  xbrl_dts* dts = nullptr;
  xsd_load_s* request = nullptr;
  xsd_file_s* file = nullptr;
  // Namespace token given to the elements this file declares; 0 means not known yet, and
  // finish_file then tries target_uri again.
  uint32_t target = 0;
  std::string target_uri;
  bool sort_namespaces = false;
  // 1 outside the extended links, 2 in labelLink, 3 presentationLink, 4 definitionLink, 5
  // calculationLink, 6 referenceLink. The tables in link_kind_for_locator and role_ref are indexed
  // by these numbers.
  int link_state = 1;
  // Filled by the operation that opens a link and handed to the locators and arcs that follow in
  // it.
  int32_t link_role = 0;
  bool footnotes = false;
  int lines = 1;

  // An undeclared prefix gives an empty string, which matches no vocabulary, so tag ignores the
  // element.
  std::string uri_of(const char* prefix) const {
    auto found = file->prefixes.find(prefix ? prefix : "");
    return found == file->prefixes.end() ? std::string() : found->second;
  }

  // Text while a text target is active: entities decoded, pieces joined
  // with the white space between them.
  void add_text(const char* token, bool first_piece) {
    std::string piece;
    if (!first_piece) piece.append(file->parser.space_before());
    for (const char* p = token; *p;) {
      if (*p != '&') {
        piece += *p++;
        continue;
      }
      uint32_t code = 0;
      int length = 0;
      const int rc = character_entities::entity_to_dchar(p, &code, 1, &length);
      const char* end = std::strchr(p, ';');
      const std::string entity = end ? std::string(p, static_cast<size_t>(end - p + 1)) : std::string(p);
      if (rc < 0 || length <= 0) {
        dts->write_log(request, 4, "Could not translate character entity \"%s\".", entity.c_str());
        // Skips the whole entity up to its ";". Without a ";" the entity is the rest of the token,
        // and that rest is dropped.
        p += entity.empty() ? 1 : entity.size();
        continue;
      }
      p += length;
      if (file->utf_8) {
        // In a file that is not UTF-8 the text stays one byte per character: 233 becomes byte E9
        // directly, larger codes go through the ANSI conversion, and what has no ANSI form is kept
        // as the entity was written.
        append_utf_8(&piece, code);
      } else if (code <= 254) {
        piece += static_cast<char>(code);
      } else {
        char byte = 0;
        if (code <= 0xFFFF && unicode::unicode_char_to_ansi(static_cast<char16_t>(code), &byte) >= 0 && byte) {
          piece += byte;
        } else {
          dts->write_log(request, 3, "Could not translate character entity into ANSI \"%s\".", entity.c_str());
          piece += entity;
        }
      }
    }
    if (file->text_object < 0 || static_cast<size_t>(file->text_object) >= request->links->size()) return;
    int32_t& field = (*request->links)[static_cast<size_t>(file->text_object)].dat2;
    // dat2 is 0 until the first piece arrives. Later pieces are appended, and the value append
    // returns is stored again because it replaces the old one.
    field = field == 0 ? request->link_pool->add(piece) : request->link_pool->append(field, piece.data(), piece.size());
  }

  // Declarations hold for the element that makes them and its content:
  // what each one replaced is restored when that element closes (its
  // closing tag, or at once for a self-closed one). Groups are matched by
  // the element's name, so content that a scan passed cannot unbalance them.
  struct binding {
    int group;
    std::string prefix;
    bool had;
    std::string uri;
  };
  std::vector<binding> bindings;
  std::vector<std::pair<int, std::string>> groups;  // open groups: number, element name
  int next_group = 0;
  int current_group = -1;

  void bind(const std::string& prefix, const char* uri) {
    // The group is opened by the first declaration of a tag, so tags without declarations leave
    // nothing on the stack. tag sets current_group to -1 before each use.
    if (current_group < 0) {
      current_group = next_group++;
      groups.push_back({current_group, file->parser.element_name()});
    }
    auto found = file->prefixes.find(prefix);
    bindings.push_back({current_group, prefix, found != file->prefixes.end(),
                        found != file->prefixes.end() ? found->second : std::string()});
    file->prefixes[prefix] = uri;
  }

  void unbind_group(int group) {
    // Undone from last to first. If an outer element binds a to "u1" and an inner one to "u2",
    // leaving the inner one brings "u1" back; a prefix that was new is erased.
    while (!bindings.empty() && bindings.back().group == group) {
      const binding& b = bindings.back();
      if (b.had)
        file->prefixes[b.prefix] = b.uri;
      else
        file->prefixes.erase(b.prefix);
      bindings.pop_back();
    }
    if (!groups.empty() && groups.back().first == group) groups.pop_back();
  }

  int namespace_attributes() {
    xml_mini_parse& p = file->parser;
    for (int i = 0; i < p.attribute_count(); ++i) {
      const char* name = p.attribute(i).name;
      const char* value = p.attribute(i).value;
      if (std::strcmp(name, "xmlns") == 0) {
        bind("", value);
        // The default namespace has no prefix, so it goes to the DTS under the name "xmlns";
        // namespace_token_of looks it up by the same name.
        int rc = dts->process_namespace_ref(request, "xmlns", value);
        if (stops(rc)) return rc;
      } else if (std::strncmp(name, "xmlns:", 6) == 0) {
        bind(name + 6, value);
        int rc = dts->process_namespace_ref(request, name + 6, value);
        if (stops(rc)) return rc;
      }
    }
    return 0;
  }

  // Three cases: the extension namespace already in use, a pending extension that this schema
  // turns into the current one, or another namespace whose token is looked up.
  void set_target(const char* uri) {
    target_uri = uri;
    if (request->ext_uri[0] && target_uri == request->ext_uri) {
      add_extension_namespace();
      return;
    }
    if (request->pending_uri[0] && target_uri == request->pending_uri) {
      // The copy length is that of the ext fields, so the pending fields must be at least as
      // large. Clearing them afterwards makes the change happen once.
      std::memcpy(request->ext_uri, request->pending_uri, sizeof request->ext_uri);
      std::memcpy(request->ext_prefix, request->pending_prefix, sizeof request->ext_prefix);
      request->pending_uri[0] = request->pending_prefix[0] = 0;
      add_extension_namespace();
      return;
    }
    target = namespace_token_of(uri);
  }

  void add_extension_namespace() {
    int index = -1;
    // The row is added only when the token is missing, so several schemas with the extension's
    // target share one entry.
    if (dts->token_to_entry_index(&dts->namespaces, NS_EXTENSION, &index) < 0) {
      token_entry_s entry{};
      entry.name = request->ext_prefix;
      entry.token = NS_EXTENSION;
      dts->add_token_to_entry(&dts->namespaces, &entry);
    }
    target = NS_EXTENSION;
  }

  // Looks from the fixed to the local: XLink, the namespaces built into xbrl_dts, the DTS's URI
  // list, then the prefixes bound in this file. The order matters where a URI is known in more
  // than one place.
  uint32_t namespace_token_of(const char* uri) {
    if (std::strcmp(uri, XBRL_XLINK_URI) == 0) return NS_XLINK_TOKEN;
    uint32_t token = 0;
    if (xbrl_dts::uri_to_namespace(uri, &token) == 0) return token;
    const int at = dts->xmlns_find_url(uri);
    if (at >= 0) {
      nsd_entry_s entry{};
      dts->xmlns_get_entry(at, &entry);
      if (dts->namespace_to_token(entry.prefix[0] ? entry.prefix : "xmlns", &token) == 0) return token;
    }
    // A prefix this file declares for the URI.
    for (const auto& [prefix, declared] : file->prefixes)
      if (declared == uri && !prefix.empty() && dts->namespace_to_token(prefix.c_str(), &token) == 0) return token;
    // 0 is no failure here; set_target stores it and finish_file asks again after the whole file
    // has been read.
    return 0;
  }

  int progress_update() {
    if (!request->progress_object) return 0;
    const int line = file->parser.line_number();
    const int answer = progress_seam::update(request->progress_object, lines > 0 ? line * 100 / lines : 0);
    return answer < 0 ? answer : 0;
  }

  int link_kind_for_locator(int kind) const {
    // Used for the request's kind and, when that is 1, for link_state, as both number the links
    // alike: 4 (definitionLink) gives 3 and 5 (calculationLink) gives 2. With -1 the locator is
    // left out.
    static const int by_kind[] = {-1, -1, 0, 1, 3, 2, 4};
    if (kind >= 2 && kind <= 6) return by_kind[kind];
    if (kind == 1 && link_state >= 2 && link_state <= 6) return by_kind[link_state];
    if (kind == 0 && footnotes) return 17;
    return -1;
  }

  // One tag of the link vocabulary.
  int link_tag(const char* local) {
    const int kind = request->kind;
    if (std::strcmp(local, "labelLink") == 0) {
      link_state = 2;
      // The id is the number of link objects so far, for example "12" after twelve. It holds until
      // a closing link tag clears it.
      std::snprintf(request->link_id, sizeof request->link_id, "%zu", request->links->size());
      return 0;
    }
    struct link_kind {
      const char* name;
      int state;
      int (xbrl_dts::*open)(xsd_load_s*, int32_t*);
    };
    static const link_kind links[] = {
        {"presentationLink", 3, &xbrl_dts::process_presentationlink},
        {"definitionLink", 4, &xbrl_dts::process_definitionlink},
        {"calculationLink", 5, &xbrl_dts::process_calculationlink},
        {"referenceLink", 6, &xbrl_dts::process_referencelink},
    };
    for (const link_kind& link : links)
      if (std::strcmp(local, link.name) == 0) {
        // The state is set before the opening operation runs, and it stays set even when that
        // operation returns an error.
        link_state = link.state;
        return (dts->*link.open)(request, &link_role);
      }
    if (local[0] == '/') {
      static const char* const closing[] = {"/labelLink", "/presentationLink", "/definitionLink", "/calculationLink",
                                            "/referenceLink"};
      for (const char* name : closing)
        if (std::strcmp(local, name) == 0) {
          link_state = 1;
          request->link_id[0] = 0;
        }
      if (std::strcmp(local, "/footnoteLink") == 0) footnotes = false;
      if (std::strcmp(local, "/definition") == 0 && file->role_type_object >= 0) collapse_definition();
      return 0;
    }
    if (std::strcmp(local, "loc") == 0) {
      const int type = link_kind_for_locator(kind);
      return type < 0 ? 0 : dts->process_locator(request, link_role, static_cast<uint32_t>(type));
    }
    // The operation stores the index of the object whose text follows. walk then sends text items
    // to it until the next tag resets text_object.
    if (std::strcmp(local, "label") == 0) return dts->process_label(request, &file->text_object);
    if (std::strcmp(local, "labelArc") == 0) return dts->process_labelarc(request);
    if (std::strcmp(local, "presentationArc") == 0) return dts->process_presentationarc(request, link_role);
    if (std::strcmp(local, "definitionArc") == 0) return dts->process_definitionarc(request, link_role);
    if (std::strcmp(local, "calculationArc") == 0) return dts->process_calculationarc(request, link_role);
    if (std::strcmp(local, "referenceArc") == 0) return dts->process_referencearc(request, link_role);
    if (std::strcmp(local, "reference") == 0) return dts->process_referenceref(request);
    if (std::strcmp(local, "arcroleRef") == 0) return dts->process_arcroleref(request);
    if (std::strcmp(local, "roleType") == 0) {
      // Starts at -1 so that, if the operation sets no object, a following definition collects no
      // text.
      int object = -1;
      const int rc = dts->process_roletype(request, &object);
      file->role_type_object = object;
      return rc;
    }
    if (std::strcmp(local, "definition") == 0) {
      file->text_object = file->role_type_object;
      return 0;
    }
    if (std::strcmp(local, "roleRef") == 0) return role_ref();
    if (std::strcmp(local, "footnoteLink") == 0) {
      // Footnotes count only for kind 0; for other kinds the flag stays false and the footnote
      // tags are ignored.
      if (kind == 0) footnotes = true;
      return 0;
    }
    if (std::strcmp(local, "footnote") == 0) return footnotes ? dts->process_footnote(request, &file->text_object) : 0;
    if (std::strcmp(local, "footnoteArc") == 0) return footnotes ? dts->process_footnotearc(request) : 0;
    if (std::strcmp(local, "linkbaseRef") == 0 || std::strcmp(local, "schemaRef") == 0) return reference(local);
    return 0;
  }

  int role_ref() {
    int kind = request->kind;
    int rc = 0;
    if (kind == 1) {
      static const uint32_t by_state[] = {0, 0, 0, 8, 11, 14, 20};
      // Outside an extended link it is not known which link type the role is for, so it is
      // registered for all four. Inside one, by_state picks a single type, for example state 4
      // gives 11.
      if (link_state == 1) {
        for (uint32_t type : {8u, 11u, 14u, 20u})
          if ((rc = dts->process_roleref(request, type)) < 0) return rc;
      } else if (link_state >= 3 && link_state <= 6) {
        if ((rc = dts->process_roleref(request, by_state[link_state])) < 0) return rc;
      }
    }
    if (kind >= 3 && kind <= 5) {
      static const uint32_t by_kind[] = {0, 0, 0, 8, 11, 14};
      return dts->process_roleref(request, by_kind[kind]);
    }
    const char* href = xsd_file::attribute(file, "href");
    const char* role = xsd_file::attribute(file, "roleURI");
    if ((href && std::strstr(href, "role/changeNote")) || (role && std::strstr(role, "role/changeNote"))) {
      // This changes the request, not just this call: later locators are looked up under kind 6,
      // which gives link type 4.
      request->kind = 6;
      return dts->process_roleref(request, 20);
    }
    return 0;
  }

  int reference(const char* local) {
    const char* href = xsd_file::attribute(file, "href");
    if (!href) return 0;
    const int rc = dts->process_reference(request, href, std::strcmp(local, "schemaRef") == 0);
    // The operation may have loaded another file, so the request and the progress display are
    // pointed back at this one before the walk goes on.
    request->file = file;
    show_file();
    return rc;
  }

  // Runs of white space become one blank and the ends are trimmed: "  Balance \n Sheet " becomes
  // "Balance Sheet". A blank is written only when a further character follows. The caller has
  // checked that role_type_object is not negative.
  void collapse_definition() {
    xli_object_s& object = (*request->links)[static_cast<size_t>(file->role_type_object)];
    std::string text = request->link_pool->get(object.dat2);
    std::string out;
    bool space = false;
    for (char c : text) {
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        space = true;
        continue;
      }
      if (space && !out.empty()) out += ' ';
      space = false;
      out += c;
    }
    // Text that did not change keeps its place in the pool.
    if (out != text) object.dat2 = request->link_pool->add(out);
    file->role_type_object = -1;
  }

  void show_file() {
    if (!request->progress_object) return;
    progress_seam::set_message(request->progress_object, "Phase %d of %d", request->phase, request->phases);
    const size_t slash = file->name.find_last_of("/\\");
    progress_seam::set_submessage(request->progress_object, "Processing File %s",
                                  file->name.c_str() + (slash == std::string::npos ? 0 : slash + 1));
  }

  int tag() {
    xml_mini_parse& p = file->parser;
    const char* full = p.element_name();
    // Comments, declarations and processing instructions leave before text_object is reset, so
    // they do not end the collection of a label's text.
    if (!full[0] || full[0] == '?' || full[0] == '!') return 0;
    file->text_object = -1;
    const char* local = p.element_local_name();
    const bool closing = local[0] == '/';
    const bool empty = p.is_empty_element();
    current_group = -1;
    // Must come before uri_of: an element may declare the very prefix it uses.
    int rc = closing ? 0 : namespace_attributes();
    if (rc < 0 || rc == 2) return rc;
    const std::string uri = uri_of(p.element_prefix());
    if (!closing && uri == XS_URI) {
      if (std::strcmp(local, "element") == 0) {
        rc = dts->process_element(request, target);
      } else if (std::strcmp(local, "import") == 0) {
        rc = dts->process_namespace_imp(request);
        // Bit 0 of the result asks for the namespace list to be sorted. That is put off to
        // finish_file, so it is done once per file however many imports there are.
        if (rc > 0 && (rc & 1)) sort_namespaces = true;
        if (rc == 1) rc = 0;
      } else if (std::strcmp(local, "schema") == 0) {
        if (const char* value = xsd_file::attribute(file, "targetNamespace")) set_target(value);
      }
    } else if (uri == LINK_URI || (uri == XBRLI_URI && (std::strcmp(local, "footnote") == 0))) {
      rc = link_tag(local);
    }
    // A closing or self-closed tag ends the element's declarations, and so
    // does a declaration or reference whose content was read with it.
    const bool content_read = !closing && (std::strcmp(local, "element") == 0 || std::strcmp(local, "reference") == 0);
    if (!closing && current_group >= 0 && (empty || content_read)) unbind_group(current_group);
    // full starts with "/", so full + 1 is compared with the name kept when the group was opened:
    // "/link:label" closes a group opened by "link:label".
    if (closing && !groups.empty() && groups.back().second == full + 1) unbind_group(groups.back().first);
    return rc;
  }

  int finish_file() {
    // Sorted before the target is looked up again below.
    if (sort_namespaces) dts->sort_token_list(&dts->namespaces);
    if (request->progress_object) progress_seam::update(request->progress_object, 100);
    if (!file->elements.empty()) {
      if (target == 0 && !target_uri.empty()) {
        target = namespace_token_of(target_uri.c_str());
        if (target == 0)
          dts->write_log(request, 4, "Target namespace (%s) does not have a defined prefix.", target_uri.c_str());
      }
      for (const auto& element : file->elements) {
        // Each element gets two rows, one for its opening and one for its closing tag, told apart
        // by the added 0x10000000: token 0x25 is paired with 0x10000025.
        const std::string closing = "/" + element.name;
        token_entry_s row{};
        row.name = element.name.c_str();
        row.token = element.token;
        row.name_space = target;
        int rc = dts->add_token_to_entry(&dts->elements, &row);
        if (rc < 0) return rc;
        row.name = closing.c_str();
        row.token = element.token + 0x10000000u;
        if ((rc = dts->add_token_to_entry(&dts->elements, &row)) < 0) return rc;
      }
      int rc = dts->sort_token_list(&dts->elements);
      if (rc < 0) return rc;
    }
    dts->sort_token_user_data();
    return 0;
  }

  int walk() {
    int rc = 0;
    bool first_piece = true;
    // A negative result of next_item ends the loop, and the walk then returns 0, so end of input
    // is a normal finish.
    while ((rc = file->parser.next_item(0)) >= 0) {
      const char* token = file->parser.token();
      if (token[0] != '<') {
        if (file->text_object >= 0) {
          add_text(token, first_piece);
          first_piece = false;
        }
        continue;
      }
      // White space before the first text after a tag is not part of the collected text.
      first_piece = true;
      rc = tag();
      if (stops(rc)) return rc;
      if (rc < 0 && IsSevere(rc)) return rc;
      const int answer = progress_update();
      if (answer < 0) return answer;
    }
    return 0;
  }
};

}  // namespace

int xsd_file::load(xbrl_dts* dts, xsd_load_s* request, const std::string& name, const std::string& text) {
  // Step 1: every file once.
  std::unique_ptr<std::unordered_set<std::string>> own_list;
  // Names are compared as plain text, so two spellings of one path count as two files; names put
  // through resolve have the "." and ".." steps taken out.
  if (request->file_list && request->file_list->count(name)) {
    dts->write_log(request, 1, "DTS already includes file \"%s\".", name.c_str());
    return 0;
  }
  if (request->depth >= NESTING_LIMIT) {
    dts->write_log(request, 4, "Files nested more than %d deep: \"%s\" not read.", NESTING_LIMIT, name.c_str());
    return 0;
  }
  const bool outermost_list = request->file_list == nullptr;
  if (outermost_list) {
    own_list = std::make_unique<std::unordered_set<std::string>>();
    request->file_list = own_list.get();
  }
  // Entered before the walk starts, so files that import each other end here instead of loading
  // again.
  request->file_list->insert(name);
  // Step 2: the XML Schema vocabulary on first use.
  if (dts->dtd_type != 160) dts->default_xsd();

  // Step 3: progress.
  ++request->phases;
  auto file = std::make_unique<xsd_file_s>();
  file->name = name;
  file->utf_8 = declares_utf_8(text);
  xsd_file_owner restore(request);
  request->file = file.get();
  walker w;
  w.dts = dts;
  w.request = request;
  w.file = file.get();
  // The count is the base for the percentage in progress_update.
  for (char c : text)
    if (c == '\n') ++w.lines;
  if (request->progress_object) {
    w.show_file();
    const int answer = progress_seam::update(request->progress_object, 0);
    if (answer < 0) {
      // Only file_list has been borrowed from this call so far, so it is all that needs clearing.
      if (outermost_list) request->file_list = nullptr;
      return answer;
    }
  }
  // Step 4.
  dts->write_log(request, 1, "Building DTD for file \"%s\"...", name.c_str());
  request->indent += 5;
  // Step 5: the XLink table and pool of the load.
  std::unique_ptr<std::vector<xli_object_s>> own_links;
  std::unique_ptr<xli_text_pool> own_pool;
  // The load that finds no link list makes one and finishes the links at the end. Nested loads, or
  // a load whose caller supplied the list, only add to it.
  const bool finisher = request->links == nullptr;
  if (finisher) {
    own_links = std::make_unique<std::vector<xli_object_s>>();
    own_links->reserve(50);
    request->links = own_links.get();
  }
  if (!request->link_pool) {
    own_pool = std::make_unique<xli_text_pool>();
    request->link_pool = own_pool.get();
  }
  if (request->kind == 0) request->undeclared_imports = 0;
  ++request->depth;

  // Steps 6-8.
  int rc = file->parser.initialize_parse(text.c_str());
  if (rc >= 0) rc = w.walk();
  // Step 9-10.
  if (rc >= 0 || !stops(rc)) {
    // Also done after result 2 or a mild error, so the elements declared up to that point still
    // reach the DTD.
    const int finished = w.finish_file();
    if (finished < 0) rc = finished;
  }
  --request->depth;
  request->indent -= 5;
  dts->write_log(request, 1, "Completed DTD for \"%s\".", name.c_str());
  // Result 2 is not negative and goes on as a normal end. On a real stop, the pointers to objects
  // owned by this call are cleared before those objects are destroyed.
  if (rc < 0 && stops(rc)) {
    if (finisher) request->links = nullptr;
    if (own_pool) request->link_pool = nullptr;
    if (outermost_list) request->file_list = nullptr;
    return rc;
  }
  // Step 11.
  if (outermost_list) request->file_list = nullptr;
  if (!finisher) {
    ++request->phase;
    return 0;
  }
  // Runs after the nested loads have returned, so links can refer to elements and link objects
  // from every file read, whatever the order.
  dts->process_typed_def(request);
  dts->write_log(request, 1, "Processing links...");
  rc = dts->process_xlinks(request);
  ++request->phase;
  // own_links dies with this call, so the request must not keep its address.
  request->links = nullptr;
  if (own_pool) request->link_pool = nullptr;
  return rc;
}
