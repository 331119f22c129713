// Reading a taxonomy into a DTS: every schema, import, linkbase and schema
// reference of a DTS read once, concepts declared as element tokens with
// their XBRL properties, namespaces and the taxonomy year recorded, and the
// XLink constructs of the linkbases collected for the relationships.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "FrameWork/SGML/core/vocabularies.h"
#include "FrameWork/SGML/core/xbrl_dtd.h"
#include "FrameWork/SGML/xbrl/xbrl_dts.h"
#include "FrameWork/SGML/xbrl/xbrl_dts_file.h"
#include "FrameWork/SGML/xbrl/xbrl_dts_years.h"
#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/SGML/xbrl/xbrl_reference_rule.h"
#include "FrameWork/SGML/xbrl/xbrl_xsd_load.h"
#include "FrameWork/Support/core/progress_seam.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text_data.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/strings/unicode.h"

namespace {

// Tokens for namespaces with no well-known token come from two ranges: prefixes declared in a
// schema count up from the first base, imports of unknown namespaces from the second. The ranges
// lie 32645 values apart, so more declarations than that would run into the imported range.
constexpr uint32_t NS_DECLARED_BASE = 0x600001F4u;
constexpr uint32_t NS_IMPORTED_BASE = 0x60008179u;
// Flag on a namespace entry that was declared by prefix while its taxonomy is still to be loaded.
// process_namespace_ref sets it and process_namespace_imp clears it.
constexpr uint32_t NOT_IMPORTED = 0x10000u;
// New element tokens run from 0x10008000 to 0x1000FFFF, since process_element keeps the index
// below ELEMENT_LIMIT.
constexpr uint32_t NEW_ELEMENT_BASE = 0x10008000u;
constexpr int32_t ELEMENT_LIMIT = 0x8000;

// The linkbaseRef roles in their kind order (after the two pseudo roles).
const char* const reference_roles[] = {
    "--instance-",
    "-schema-",
    "http://www.xbrl.org/2003/role/labelLinkbaseRef",
    "http://www.xbrl.org/2003/role/presentationLinkbaseRef",
    "http://www.xbrl.org/2003/role/definitionLinkbaseRef",
    "http://www.xbrl.org/2003/role/calculationLinkbaseRef",
    "http://www.xbrl.org/2003/role/referenceLinkbaseRef",
};

// Equal with the case bit (0x20) ignored wherever it tells ASCII letters
// apart, and so also between [\]^_ and {|}~ and DEL.
bool equal_without_case_bit(const char* a, const char* b) {
  // Below 'a' after setting the bit, characters must match exactly; otherwise '0' (0x30) would
  // equal the control character 0x10, as both give 0x30 with the bit set.
  for (; *a && *b; ++a, ++b)
    if ((*a | 0x20) != (*b | 0x20) || ((*a | 0x20) < 'a' && *a != *b)) return false;
  // The loop stops at the end of the shorter text, so this holds only when both ended together:
  // "true" against "trueX" fails here.
  return *a == *b;
}

// A missing attribute counts as false, and so does every text other than "true" in any case and
// "1".
bool is_true(const char* value) {
  return value && (equal_without_case_bit(value, "true") || std::strcmp(value, "1") == 0);
}

}  // namespace

// ---- Log ----

int xbrl_dts::write_log(xsd_load_s* request, int type, const char* format, ...) {
  // Logging is optional: without a pool the message is dropped. The result is 0 on every path, so
  // callers return their own codes. Messages are cut at 4095 characters by the buffer below.
  if (!request || !request->log_pool) return 0;
  char message[4096];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  const char* lead = type == 4 || type == 5 ? "ERROR: " : type == 3 ? "WARNING: " : type == 2 ? "ADVISORY: " : "";
  // A negative indent is taken as 0, because converted to size_t it would ask for an enormous
  // string.
  std::string line(static_cast<size_t>(request->indent > 0 ? request->indent : 0), ' ');
  line += lead;
  line += message;
  request->log_pool->add_log_message(line.c_str(), type, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  return 0;
}

// ---- Namespaces and years ----

int xbrl_dts::process_namespace_err(xsd_load_s* request, uint32_t name_space) {
  // The first namespace with a primary year fixes the year of the DTS, and later ones are measured
  // against it without changing it. Each of the two messages is written at most once per DTS, with
  // warn_flags bit 1 or 2 remembering that it was given.
  const uint32_t member = xbrl_dts_years::member_year(name_space);
  const uint32_t primary = xbrl_dts_years::primary_year(name_space);
  uint32_t year = year_code();
  if (primary != 0) {
    if (year == 0) {
      set_year_code(primary);
    } else if (year != primary && !(warn_flags & 1u)) {
      write_log(request, 3,
                "XBRL contains equivalent taxonomies from different years.  This may result in unreliable data "
                "processing.");
      warn_flags |= 1u;
    }
    // A namespace with a primary year ends here and is never put to the member test below.
    return 0;
  }
  // A member namespace met before any primary year is known draws no message, since there is
  // nothing yet to compare it with.
  if (member != 0 && year != 0 && member != year && !xbrl_dts_years::is_accepted_older(year, name_space) &&
      !(warn_flags & 2u)) {
    write_log(request, 2, "XBRL references extended taxonomies not recomended for this year.");
    warn_flags |= 2u;
  }
  return 0;
}

namespace {

// The vocabulary of one of the XBRL base namespaces, installed into the DTS.
int install_vocabulary(dtd* target, uint32_t name_space) {
  switch (name_space) {
    case NS_XBRLDT: return xbrl_dtd::append_xbrldt_tokens(target);
    case NS_XBRLDI: return xbrl_dtd::append_xbrldi_tokens(target);
    case NS_XBRLI: return xbrl_dtd::append_xbrli_tokens(target);
    case NS_LINK: return xbrl_dtd::append_link_tokens(target);
    case NS_REF_2004: return xbrl_dtd::append_reference_2004_tokens(target);
    case NS_ENUM: return xbrl_dtd::append_enumeration_tokens(target);
    case NS_ENUM_2: return xbrl_dtd::append_enumeration_2_tokens(target);
    default: return 0;
  }
}

// The well-known token of a namespace URI, or 0.
uint32_t known_token(const char* uri) {
  // This URI is tested ahead of the general lookup and shares the token of the link namespace, so
  // declaring either one leads to the same entry and the same vocabulary.
  if (std::strcmp(uri, XBRL_XLINK_URI) == 0) return NS_LINK;
  uint32_t token = 0;
  return xbrl_dts::uri_to_namespace(uri, &token) == 0 ? token : 0;
}

int namespace_index(dtd* d, uint32_t token) {
  int index = -1;
  return d->token_to_entry_index(&d->namespaces, token, &index) >= 0 ? index : -1;
}

}  // namespace

// Handles one xmlns declaration. A well-known URI gets its fixed token and perhaps a built-in
// vocabulary; an unknown one gets a fresh token and is recorded by URI. No taxonomy file is read
// here, as that waits for the import.
int xbrl_dts::process_namespace_ref(xsd_load_s* request, const char* prefix, const char* uri) {
  if (!request || !uri) return ERROR_PARAMETER;
  const bool is_default = !prefix || !prefix[0] || std::strcmp(prefix, "xmlns") == 0;
  const uint32_t token = known_token(uri);
  if (token) {
    // The first declaration wins: a second prefix for the same token adds no entry, and the year
    // check is not repeated.
    if (namespace_index(this, token) >= 0) return 0;
    process_namespace_err(request, token);
    // These two take part in the year check above but never get an entry in the list.
    if (token == NS_XMLNS || token == NS_XLINK) return 0;
    token_entry_s entry{};
    // Vocabularies in this token range are installed at once and need no import. Other well-known
    // namespaces, apart from the two XML Schema ones, are only marked, so that a later import
    // still loads their taxonomy.
    if (token >= NS_XBRLDT && token <= NS_LINK) {
      install_vocabulary(this, token);
    } else if (token != NS_XML_SCHEMA && token != NS_XML_SCHEMA_INSTANCE) {
      entry.flags = NOT_IMPORTED;
    }
    char default_prefix[64] = {};
    if (is_default) {
      // A default declaration has no prefix of its own, so the usual one for the namespace stands
      // in, or "xmlns" when there is none.
      if (namespace_to_def_token(token, default_prefix, sizeof default_prefix) < 0 || !default_prefix[0])
        std::strcpy(default_prefix, "xmlns");
    }
    entry.name = is_default ? default_prefix : prefix;
    entry.token = token;
    const int rc = add_token_to_entry(&namespaces, &entry);
    return rc < 0 ? rc : 0;
  }
  // An unknown URI gets a token only once: the request's own two URIs and those already recorded
  // by xmlns_add_entry below are passed over.
  if (equal_without_case_bit(uri, request->ext_uri) || equal_without_case_bit(uri, request->pending_uri) ||
      xmlns_find_url(uri) >= 0)
    return 0;
  token_entry_s entry{};
  entry.name = is_default ? "xmlns" : prefix;
  // With next_namespace at 2 the token is 0x600001F6, and the counter moves on even if adding the
  // entry fails.
  entry.token = NS_DECLARED_BASE + static_cast<uint32_t>(request->next_namespace++);
  int rc = add_token_to_entry(&namespaces, &entry);
  if (rc < 0) return rc;
  rc = xmlns_add_entry(is_default ? "" : prefix, uri);
  return rc < 0 ? rc : 0;
}

// Handles the import element the reader stands on. The result is 1 when the namespace was taken
// in, 0 when there was nothing to do, and negative when the file was refused or its load failed.
int xbrl_dts::process_namespace_imp(xsd_load_s* request) {
  if (!request) return 0;
  xsd_file_s* file = request->file;
  const char* name_space = file ? xsd_file::attribute(file, "namespace") : nullptr;
  const char* location = file ? xsd_file::attribute(file, "schemaLocation") : nullptr;
  // Both attributes are required, so an import that lacks only schemaLocation is also passed over
  // with this message.
  if (!name_space || !location) {
    write_log(request, 2, "Ignoring import with no namespace");
    return 0;
  }
  uint32_t token = known_token(name_space);
  const bool well_known = token != 0;
  // A provisional token: with undeclared_imports at 3 it is 0x6000817C. The counter advances
  // further down, only when the list does not hold that token already.
  if (!well_known) token = NS_IMPORTED_BASE + static_cast<uint32_t>(request->undeclared_imports);
  const int index = namespace_index(this, token);
  if (index >= 0) {
    // An entry without the flag has been imported or needs no import, so repeated imports of a
    // namespace end here.
    if (!(namespaces.entries[static_cast<size_t>(index)].flags & NOT_IMPORTED)) return 0;
  } else if (well_known) {
    // The prefix itself is not used; a well-known namespace that has none is simply not loaded.
    char default_prefix[64] = {};
    if (namespace_to_def_token(token, default_prefix, sizeof default_prefix) < 0 || !default_prefix[0]) return 0;
  } else {
    ++request->undeclared_imports;
  }
  process_namespace_err(request, token);
  if (token >= NS_XMLNS && token <= NS_XLINK) return 0;
  std::string path;
  // These vocabularies are built into the program, so schemaLocation is ignored for them: path
  // stays empty and the steps that depend on a file are skipped.
  const bool installer = (token >= NS_XBRLDT && token <= NS_REF_2004) || token == NS_ENUM || token == NS_ENUM_2;
  if (!installer) path = xsd_file::resolve(xsd_file::name(file), location);
  // The check comes before the flag is cleared, so a refused import leaves the namespace marked
  // and a later import can try again. As path is also passed by address, the load uses whatever
  // admit leaves in it.
  if (!path.empty() && !xm_reference::admit(xsd_file::name(file), path, &path)) {
    write_log(request, 4, "Unable to open taxonomy file \"%s\". %s", path.c_str(), xm_reference::REFUSED_TEXT);
    return ERROR_SOFT | xm_reference::REFUSED_WINDOWS_ERROR;
  }
  // This must precede both the sort, which may move entries and make index stale, and the load, so
  // that a taxonomy importing this namespace again from within finds it done and does not recurse.
  if (index >= 0) {
    // A declaration's flags changed in place: copies of the list and what
    // was kept under it follow.
    namespaces.entries[static_cast<size_t>(index)].flags &= ~NOT_IMPORTED;
    ++namespaces.generation;
    note_change();
  }
  if (!path.empty()) {
    int rc = sort_token_list(&namespaces);
    if (rc < 0) return rc;
    char schema[1024] = {};
    if (request->schema_list && well_known && namespace_to_file(token, schema, sizeof schema) == 0 && schema[0]) {
      const std::string line = schema;
      const std::string& list = *request->schema_list;
      bool present = false;
      // Compares whole lines, so a name that is part of a longer one does not count as present.
      // For "a.xsd\rb.xsd" the loop looks at 0 to 5 and 6 to 11, then stops at 12; an empty list
      // is looked at once and matches nothing.
      for (size_t at = 0; at <= list.size();) {
        size_t end = list.find('\r', at);
        if (end == std::string::npos) end = list.size();
        if (list.compare(at, end - at, line) == 0) present = true;
        at = end + 1;
      }
      if (!present) {
        if (!list.empty()) request->schema_list->push_back('\r');
        request->schema_list->append(line);
      }
    }
    rc = load_taxonomy(request, path.c_str(), nullptr);
    if (rc < 0) return rc;
  }
  if (installer) {
    install_vocabulary(this, token);
    if (token == NS_ENUM || token == NS_ENUM_2) sort_token_list(&attributes);
  }
  return 1;
}

// ---- Files ----

int xbrl_dts::load_taxonomy(xsd_load_s* request, const char* file_name, char* error) {
  // A non-null error must point to at least 256 bytes, the size both snprintf calls below assume.
  if (!request || !file_name) return ERROR_PARAMETER;
  std::string name = file_name;
  bool folder_file = false;
  // A relative name is looked up in the program's own taxonomy folder: "x/y.xsd" with the program
  // in "/opt/app" becomes "/opt/app/XBRL/Taxonomies/x/y.xsd".
  if (!xsd_file::is_rooted(name)) {
    char program[1024] = {};
    file::get_module_path(program);
    std::string folder = program;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    name = folder + "XBRL/Taxonomies/" + name;
    folder_file = true;
  }
  std::string text;
  int system_error = 0;
  const int opened = xsd_file::read(name, &text, &system_error);
  if (opened < 0) {
    const char* reason = support::result_text::windows_error_text(system_error);
    if (error) std::snprintf(error, 256, "%s File: %s", reason ? reason : "", file_name);
    write_log(request, 4, "Unable to open taxonomy file \"%s\". %s", file_name, reason ? reason : "");
    return ERROR_SOFT | (system_error & 0xFFFF);
  }
  uint32_t token = 0;
  // Loads nest, since the file may import further taxonomies through process_namespace_imp. The
  // outer file's values are therefore put back afterwards, on failure as well.
  const int saved_known = request->known_file;
  const int32_t saved_kind = request->kind;
  // Files from the program's folder, and those whose name maps to a namespace, count as known.
  // process_element marks the elements of all others with XBRL_FLAG_EXTENSION.
  request->known_file = folder_file || file_to_namespace(name.c_str(), &token) == 0 ? 1 : 0;
  request->kind = 1;
  const int rc = xsd_file::load(this, request, name, text);
  request->known_file = saved_known;
  request->kind = saved_kind;
  if (rc < 0 && error) std::snprintf(error, 256, "Could not read schema.");
  return rc;
}

// Follows a schema or linkbase reference from the current file. known_file is left as it is, so
// elements of a schema reached this way are classed like those of the file that refers to it.
int xbrl_dts::process_reference(xsd_load_s* request, const char* href, int schema_ref) {
  if (!request || !href) return 0;
  xsd_file_s* file = request->file;
  std::string path = xsd_file::resolve(file ? xsd_file::name(file) : std::string(), href);
  if (!xm_reference::admit(xsd_file::name(file), path, &path)) {
    write_log(request, 4, "Unable to open schema file \"%s\". %s", path.c_str(), xm_reference::REFUSED_TEXT);
    return ERROR_SOFT | xm_reference::REFUSED_WINDOWS_ERROR;
  }
  std::string text;
  int system_error = 0;
  if (xsd_file::read(path, &text, &system_error) < 0) {
    const char* reason = support::result_text::windows_error_text(system_error);
    write_log(request, 4, "Unable to open schema file \"%s\". %s", path.c_str(), reason ? reason : "");
    return ERROR_SOFT | (system_error & 0xFFFF);
  }
  // The kind is an index into reference_roles: the presentation role gives 3. A schema reference,
  // a missing role and an unlisted role all stay at 1, the schema kind.
  int kind = 1;
  const char* role = file ? xsd_file::attribute(file, "role") : nullptr;
  if (!schema_ref && role) {
    for (int i = 0; i < 7; ++i)
      if (std::strcmp(role, reference_roles[i]) == 0) kind = i;
  }
  const int32_t saved_kind = request->kind;
  // Skip bits 1, 2, 4 and 8 leave out label, presentation, definition and calculation linkbases;
  // reference linkbases, kind 6, have no bit. The file has been read by now, so an unreadable one
  // is an error even when it would be skipped.
  const uint32_t skipped = (kind == 2 && (request->skip & 1)) || (kind == 3 && (request->skip & 2)) ||
                           (kind == 4 && (request->skip & 4)) || (kind == 5 && (request->skip & 8));
  int rc = 0;
  if (!skipped) {
    request->kind = kind;
    rc = xsd_file::load(this, request, path, text);
  }
  request->kind = saved_kind;
  return rc;
}

// ---- Elements ----

int xbrl_dts::process_element(xsd_load_s* request, uint32_t target_namespace) {
  xsd_file_s* file = request->file;
  const char* name_attribute = xsd_file::attribute(file, "name");
  if (!name_attribute || !name_attribute[0]) {
    xsd_file::skip_element(file);
    return 0;
  }
  // The reader's texts change once it reads on; keep the name.
  const std::string name_text = name_attribute;
  const char* name = name_text.c_str();
  uint32_t existing = 0;
  // Elements of the current file are looked up separately through is_new_element, besides those
  // the DTD already knows. The first definition stands and a later one is skipped with a warning.
  const bool known = (target_namespace ? dtd::element_to_token(name, &existing, target_namespace)
                                       : dtd::element_to_token(name, &existing)) >= 0 ||
                     xsd_file::is_new_element(file, name);
  if (known) {
    char prefix[DTD_NAME_BUFFER] = "Undefined";
    const int index = namespace_index(this, target_namespace);
    if (index >= 0) std::snprintf(prefix, sizeof prefix, "%s", namespaces.entries[static_cast<size_t>(index)].name);
    write_log(request, 3, "Element %s already defined in %s namespace", name, prefix);
    xsd_file::skip_element(file);
    return 0;
  }
  // The next free index: tokens the DTD already has are passed over.
  int index = -1;
  while (request->next_element < ELEMENT_LIMIT &&
         token_to_entry_index(&elements, NEW_ELEMENT_BASE + static_cast<uint32_t>(request->next_element), &index) >= 0)
    ++request->next_element;
  if (request->next_element >= ELEMENT_LIMIT) {
    write_log(request, 4, "Element %s not added: the DTS holds %d elements already.", name, ELEMENT_LIMIT);
    xsd_file::skip_element(file);
    return 0;
  }
  const uint32_t token = NEW_ELEMENT_BASE + static_cast<uint32_t>(request->next_element++);
  // The name is registered before the properties are read, so a failure further down leaves it
  // registered.
  int rc = xsd_file::add_new_element(file, name, token);
  if (rc < 0) return rc;
  if (target_namespace == NS_REF_2006 && equal_without_case_bit(name, "footnote")) request->footnote_token = token;

  uint32_t flags = 0;
  if (is_true(xsd_file::attribute(file, "abstract"))) flags |= XBRL_FLAG_ABSTRACT;
  if (is_true(xsd_file::attribute(file, "nillable"))) flags |= XBRL_FLAG_NILLABLE;
  if (const char* group = xsd_file::attribute(file, "substitutionGroup")) xbrlitem_sub_to_flags(group, &flags);
  // The order of the tests matters: an unrecognised type leaves the type bits at zero and is
  // reported, whereas XBRL_TYPE_URIDATE passes that test and only then is cleared, ending at zero
  // without a warning.
  auto set_type = [&](const char* type) {
    xbrl_dtd::xbrli_type_to_flag(type, &flags, this);
    if ((flags & XBRL_FLAG_TYPE_MASK) == 0) write_log(request, 3, "Unknown element type %s found.", type);
    if ((flags & XBRL_FLAG_TYPE_MASK) == XBRL_TYPE_URIDATE) flags &= ~XBRL_FLAG_TYPE_MASK;
  };
  if (const char* type = xsd_file::attribute(file, "type")) set_type(type);
  if (const char* reference = xsd_file::attribute(file, "typedDomainRef")) {
    rc = add_typed_def(token, reference);
    // Only a result with both top bits set abandons the element; any other, even a negative one,
    // lets it go on as a typed dimension.
    if ((static_cast<uint32_t>(rc) & 0xC0000000u) == 0xC0000000u) return rc;
    flags |= XBRL_FLAG_TYPED_DIMENSION;
  }
  if (const char* balance = xsd_file::attribute(file, "balance")) {
    if (std::strcmp(balance, "debit") == 0) flags |= XBRL_FLAG_DEBIT;
    if (std::strcmp(balance, "credit") == 0) flags |= XBRL_FLAG_CREDIT;
  }
  if (const char* period = xsd_file::attribute(file, "periodType")) {
    if (std::strcmp(period, "instant") == 0) flags |= XBRL_FLAG_INSTANT;
    if (std::strcmp(period, "duration") == 0) flags |= XBRL_FLAG_DURATION;
  }
  // The remaining attributes have to be taken before scan_nested_types reads on, and id is copied
  // because the row built at the end points into it.
  std::string id;
  if (const char* text = xsd_file::attribute(file, "id")) id = text;
  int64_t number = 0;
  // "INF" is stored as -1 and a missing attribute as 0, the same as an explicit "0".
  if (const char* decimals = xsd_file::attribute(file, "decimals"))
    number = equal_without_case_bit(decimals, "INF") ? -1 : std::strtoll(decimals, nullptr, 10);
  // A nested type definition converts the element's own name as a type.
  if (xsd_file::scan_nested_types(file) == 1) set_type(name);
  // The fault is only logged; the element is still stored with what was gathered.
  if (xsd_file::nested_element_error(file)) write_log(request, 4, "Element tag was not properly closed.");
  if (!request->known_file) flags |= XBRL_FLAG_EXTENSION;
  token_user_s row{static_cast<int32_t>(token), 0, flags, id.c_str(), nullptr, static_cast<uint64_t>(number)};
  rc = add_token_user_data(&row);
  return rc < 0 ? rc : 0;
}

// Turns typedDomainRef texts into element tokens. It has to run after the schemas are read,
// because a reference may name an element declared in a later file. Until then def.domain is an
// offset into typed_def_pool, afterwards a token.
int xbrl_dts::process_typed_def(xsd_load_s* request) {
  if (!typed_def_pool) return 0;
  for (xbrl_typed_def_s& def : typed_defs) {
    if (def.domain == 0 || def.domain >= typed_def_pool->size()) continue;
    std::string reference = typed_def_pool->data() + def.domain;
    // "x.xsd#element(dom)" and "x.xsd#dom" both yield "dom"; a reference without "#" is taken
    // whole as the element name.
    const size_t hash = reference.find('#');
    std::string part = hash == std::string::npos ? reference : reference.substr(hash + 1);
    if (part.rfind("element(", 0) == 0) {
      part = part.substr(8);
      if (!part.empty() && part.back() == ')') part.pop_back();
    }
    uint32_t token = 0, name_space = TOKEN_ANY_NAMESPACE;
    if (xlink_element_to_token(part.c_str(), &token, &name_space) < 0) {
      write_log(request, 4, "Unable to locate element %s.", part.c_str());
      // Cleared so that the leftover pool offset is not taken for a token. The other definitions
      // are still resolved and the result stays 0.
      def.domain = 0;
      def.domain_namespace = 0;
      continue;
    }
    def.domain = token;
    def.domain_namespace = name_space;
  }
  // No definition holds an offset any more. Dropping the pool also makes a second call return at
  // the top, where it would otherwise read tokens as offsets.
  typed_def_pool.reset();
  return 0;
}

// ---- The load ----

namespace {

// The caller's document as one text, its lines ended by line feeds (wide
// lines as UTF-8).
int document_text(mapped_data* document, std::string* text) {
  std::vector<char> line(static_cast<size_t>(MD_MAX_LINE_LENGTH) + 16);
  std::vector<char16_t> wide;
  const int lines = document->get_total_lines();
  for (int y = 0; y < lines; ++y) {
    uint16_t flags = 0;
    int length = 0;
    int rc = document->get_line_flags(y, &flags);
    if (rc >= 0 && (flags & MD_LINE_WIDE)) {
      wide.resize(static_cast<size_t>(MD_MAX_LINE_LENGTH) + 16);
      rc = document->read_line(y, wide.data(), &length);
      // The length from read_line counts wide characters, so it is measured again on the UTF-8
      // bytes: one "é" is 1 before and 2 after.
      if (rc >= 0) unicode::unicode_to_utf_8(wide.data(), line.data(), static_cast<int>(line.size()) - 1);
      length = rc >= 0 ? static_cast<int>(std::strlen(line.data())) : 0;
    } else if (rc >= 0) {
      rc = document->read_line(y, line.data(), &length);
    }
    if (rc < 0) return rc;
    text->append(line.data(), static_cast<size_t>(length));
    text->push_back('\n');
  }
  return 0;
}

// Where the caller's document stands: its folder (the document's own, when
// set) and the name it was loaded from; empty for a document of no file.
std::string document_name(mapped_data* document) {
  const char* loaded = document->get_filename();
  std::string name = loaded ? loaded : "";
  if (name.empty()) return name;
  // The folder replaces the directory part of the file name: "/a/r.xsd" with folder "/w" becomes
  // "/w/r.xsd".
  if (const char* folder = document->get_path()) {
    const size_t slash = name.find_last_of("/\\");
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    std::string path = folder;
    if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
    name = path + base;
  }
  return name;
}

}  // namespace

// Entry point of a load, from an open document or from disk. Both ways end in xsd_file::load, with
// a resolved name that relative references inside the text start from.
int xbrl_dts::load_xsd(xsd_load_s* request) {
  if (!request) return ERROR_PARAMETER;
  std::string text;
  if (request->doc) {
    // The caller's document, read as it stands (edits included); its
    // references resolve against the name given, else its own file's.
    const std::string name =
        xsd_file::resolve(std::string(), request->doc_name.empty() ? document_name(request->doc) : request->doc_name);
    const int rc = document_text(request->doc, &text);
    if (rc < 0) return rc;
    return xsd_file::load(this, request, name, text);
  }
  const std::string name = xsd_file::resolve(std::string(), request->doc_name);
  int system_error = 0;
  if (xsd_file::read(name, &text, &system_error) < 0) {
    const char* reason = support::result_text::windows_error_text(system_error);
    write_log(request, 4, "Unable to open schema file \"%s\". %s", name.c_str(), reason ? reason : "");
    return ERROR_SOFT | (system_error & 0xFFFF);
  }
  return xsd_file::load(this, request, name, text);
}
