// What the head map gives from a mapping: the DOCTYPE, title and base
// address, the META, LINK and STYLE tables with the string pool their texts
// live in, namespace entries, and the diagnostic listings.
#include <cstdio>
#include <cstring>
#include <new>

#include "FrameWork/SGML/html/html_header.h"
#include "FrameWork/SGML/html/html_header_detail.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/csv_string.h"

using namespace html_header_detail;

// Turns a finished head mapping into what callers ask for. The loaders that need a mapping call
// ensure_mapped first, then read either the stored areas or the recorded components, using the
// shared parser and element objects of `access` and the one `item` buffer. Table texts are copied
// into the string pool and the entries hold bare pointers into it, so the pool may grow only
// through add_string_to_pool, which moves those pointers along. The converters and listings work
// on tables already loaded and do not map or load anything themselves.
const char* const hh_link_types[] = {
    "-@implied@-", "alternate",  "archives", "appendix",      "author",        "bookmark",  "canonical",
    "chapter",     "contents",   "copyright", "dns-prefetch", "external",      "first",     "glossary",
    "help",        "icon",       "index",     "last",         "license",       "modulepreload", "next",
    "nofollow",    "noreferrer", "pingback",  "preconnect",   "prefetch",      "preload",   "prerender",
    "prev",        "search",     "section",   "sidebar",      "start",         "stylesheet", "subsection",
    "tag",         "up",         "xref",      "shortcut icon", ""};

namespace {

// Compares without regard to case, folding only the letters A to Z, so the result does not depend
// on the locale.
bool equal_nc(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    char x = *a, y = *b;
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  // The loop ends at the first terminator, so the texts are equal only if both end here: "prev"
  // against "preview" stops with a NUL facing an 'i' and fails.
  return *a == *b;
}

// Looks up the whole text, not its separate words: "StyleSheet" gives 33, while "alternate
// stylesheet" matches no entry and gives 0. The search starts at 1 because 0 is the answer for
// absent or unknown, and it stops at the empty last text, which therefore has to stay last.
int link_type_index(const char* text) {
  if (!text) return 0;
  for (int i = 1; hh_link_types[i][0]; ++i)
    if (equal_nc(hh_link_types[i], text)) return i;
  return 0;
}

// The default namespace has two spellings, an empty prefix and "(default)"; both must count as the
// same one when duplicates are sought.
bool is_default_prefix(const char* prefix) { return !prefix[0] || std::strcmp(prefix, "(default)") == 0; }

}  // namespace

// ---- The string pool ----

int html_header::add_string_to_pool(const char* text, int size, char** out) {
  // A size of -1 means measure the text, with null counting as empty; any other negative size
  // counts as 0. The address handed back through `out` holds only until the pool next grows, since
  // only the table fields are adjusted then.
  const size_t length = size == -1 ? (text ? std::strlen(text) : 0) : static_cast<size_t>(size < 0 ? 0 : size);
  // Keeps the int sums below, such as need + 4096, from overflowing.
  if (length > 0x3FFFFFFF) return ERROR_PARAMETER;
  const int need = static_cast<int>(length) + 1;
  if (!strings.is_pool_allocated()) {
    // The first allocation is at least 16384 bytes and leaves 4096 spare beyond a large text: a
    // need of 101 gives 16384, a need of 20001 gives 24097.
    if (const int rc = strings.init_pool(need + 4096 > 16384 ? need + 4096 : 16384); rc < 0) return rc;
  }
  if (strings.get_remaining_pool_space() < need + 2) {
    // The tables point into the pool: carry them over to its new base.
    char* const base = strings.get_string_pointer(0);
    if (!base) return ERROR_CONDITION;
    // Collects the address of each text field in the three tables, including those of an entry
    // still being filled. A text field added to an entry type must be listed here too, or it would
    // point into the old block after a move.
    std::vector<char**> pointers;
    for (hh_meta_entry_s& e : meta_table)
      for (char** p : {&e.http_equiv, &e.name, &e.property, &e.content, &e.scheme, &e.charset})
        pointers.push_back(p);
    for (hh_link_entry_s& e : link_table)
      for (char** p : {&e.charset, &e.href, &e.hreflang, &e.type, &e.rel, &e.rev, &e.media, &e.target, &e.title})
        pointers.push_back(p);
    for (hh_style_entry_s& e : style_table)
      for (char** p : {&e.type, &e.media, &e.title, &e.content}) pointers.push_back(p);
    // Offsets are taken before the pool moves, because the old base means nothing afterwards. The
    // value -1 marks a null field, which stays null.
    std::vector<ptrdiff_t> offsets(pointers.size(), -1);
    for (size_t i = 0; i < pointers.size(); ++i)
      if (*pointers[i]) offsets[i] = *pointers[i] - base;
    const int allocated = strings.get_pool_allocated_size();
    // Doubling keeps regrowth rare: 16384 allocated with a need of 101 asks for 32871. The sum is
    // made in 64 bits because twice a large int would overflow before the limit could be tested.
    const int64_t wanted = static_cast<int64_t>(allocated) * 2 + need + 2;
    if (wanted > 0x7FFFFFF0) return ERROR_MEMORY;
    // On failure the pool is left as it was, and so are the pointers.
    if (const int rc = strings.pool_realloc(static_cast<int>(wanted)); rc < 0) return rc;
    char* const now = strings.get_string_pointer(0);
    if (!now) return ERROR_CONDITION;
    for (size_t i = 0; i < pointers.size(); ++i)
      if (offsets[i] >= 0) *pointers[i] = now + offsets[i];
  }
  // A null text with an explicit size only makes sure of the room; nothing is stored and `out` is
  // left untouched.
  if (size != -1 && !text) return 0;
  char* address = nullptr;
  const int rc = strings.put_string(text ? text : "", static_cast<int>(length), &address);
  if (rc < 0) return rc;
  if (out) *out = address;
  return 0;
}

// ---- DOCTYPE, title, base ----

int html_header::dtd_get_tag(char* out, int size) {
  // Does not map by itself: it relies on the flags and buffers as they stand, so before a mapping
  // it reports ERROR_EOD.
  if (!out || size <= 0) return ERROR_PARAMETER;
  out[0] = 0;
  // The buffer is preferred to the document and is copied even when no DOCTYPE was met; the result
  // code then tells the two cases apart.
  if (doctype_buffer) {
    std::snprintf(out, static_cast<size_t>(size), "%s", doctype_buffer);
    return (flags & HH_HM_DOCTYPE) ? 0 : ERROR_EOD;
  }
  if (!(flags & HH_HM_DOCTYPE)) return ERROR_EOD;
  // The item buffer is made on first use, so each method that reads through it checks for it
  // first.
  if (item.empty()) item.resize(item_size);
  const int rc = access->parse.get_tag_at_position(doctype_area.start_x, doctype_area.start_y, item.data(),
                                                   static_cast<int>(item.size()));
  if (rc < 0) return rc;
  // The length of the item just read bounds the copy, and `size` cuts it again if the caller's
  // buffer is smaller.
  std::snprintf(out, static_cast<size_t>(size), "%.*s", access->parse.item_length, item.data());
  return 0;
}

int html_header::dtd_get_components(doc_type_s* record) {
  if (!record) return ERROR_PARAMETER;
  *record = doc_type_s{};
  // The tag is cut to 4095 characters before it is parsed. The record was already cleared, so it
  // stays empty when there is no DOCTYPE.
  std::vector<char> text(4096);
  if (const int rc = dtd_get_tag(text.data(), static_cast<int>(text.size())); rc < 0) return rc;
  return dtd::doctype_parse(text.data(), record);
}

int html_header::load_title(char* out, int size) {
  if (!out) return ERROR_PARAMETER;
  // Mapping comes before `out` is touched, so a failed mapping leaves the caller's buffer as it
  // was.
  if (const int rc = ensure_mapped(); rc < 0) return rc;
  out[0] = 0;
  if (!(flags & HH_HM_TITLE)) return ERROR_SOFT;
  // A size of 0 stands for a buffer of 1048575 bytes, which the caller must then really have.
  const int room = size == 0 ? 1048575 : size;
  sgml_parse& p = access->parse;
  if (item.empty()) item.resize(item_size);
  // The parser is confined to the title's area, so the end of that area shows up as ERROR_EOD, the
  // normal way out of the loop.
  if (const int rc = p.set_data_range(&title_area); rc < 0) return rc;
  if (const int rc = p.set_parse_position(title_area.start_x, title_area.start_y); rc < 0) return rc;
  int used = 0, result = 0;
  while (true) {
    const int rc = p.next_item(item.data(), static_cast<int>(item.size()));
    if (rc != 0) {
      if (rc != ERROR_EOD) result = rc;
      break;
    }
    // A space item becomes one blank whatever it consists of, so a line break inside the title
    // comes out as a single space.
    const char* text = p.item_type == SPI_TYPE_SPACE ? " " : item.data();
    const int length = p.item_type == SPI_TYPE_SPACE ? 1 : p.item_length;
    // The >= keeps a byte for the NUL: with a room of 10, nine characters fit and a tenth gives
    // ERROR_OVERFLOW. The items copied before that stay in `out`, terminated.
    if (used + length >= room) {
      result = ERROR_OVERFLOW;
      break;
    }
    std::memcpy(out + used, text, static_cast<size_t>(length));
    used += length;
    out[used] = 0;
  }
  // The parser is shared with the rest of the map, so the limit to the title is lifted again,
  // after an error in the loop as well.
  p.set_data_range(0, 0, -1, -1);
  return result;
}

int html_header::load_base_path(char* out) {
  if (!out) return ERROR_PARAMETER;
  if (const int rc = ensure_mapped(); rc < 0) return rc;
  std::snprintf(out, max_base_href + 1, "%s", base_href.c_str());
  // An empty base address is reported as ERROR_EOD, with `out` holding an empty string.
  return base_href.empty() ? ERROR_EOD : 0;
}

// ---- Tables ----

namespace {

// A table entry takes its tag's place in the document and is marked in use.
template <typename Entry, typename Component>
void take_position(Entry* e, const Component& c) {
  e->state = 1;
  e->start_column = c.start_column;
  e->start_line = c.start_line;
  e->end_column = c.end_column;
  e->end_line = c.end_line;
}

}  // namespace

// Expects `item` to be allocated already, as both table loaders see to. `attributes` and `fields`
// run in parallel, so entry a of one belongs to entry a of the other.
int html_header::read_component_texts(size_t component, const uint32_t* attributes, char** const* fields, int count) {
  sgml_data_s* copy = get_component_data(static_cast<int>(component));
  for (int a = 0; a < count; ++a) {
    // An attribute that cannot be read is skipped, which leaves its field null from the entry's
    // initialisation.
    if (access->element.get_parameter(copy, attributes[a], item.data(), static_cast<int>(item.size())) < 0) continue;
    char* text = nullptr;
    if (const int rc = add_string_to_pool(item.data(), -1, &text); rc < 0) return rc;
    *fields[a] = text;
  }
  return 0;
}

int html_header::load_meta_table() {
  if (const int rc = ensure_mapped(); rc < 0) return rc;
  if (item.empty()) item.resize(item_size);
  // The table is rebuilt from the components on each call, so changes made to its entries are
  // lost.
  meta_table.clear();
  for (size_t i = 0; i < components.size(); ++i) {
    if (components[i].token != (TOKEN_KIND_ELEMENT | TAG_META)) continue;
    try {
      // The entry goes into the table before its texts are read. If the pool grows between two
      // attributes, the texts already stored are then found and adjusted with the rest.
      meta_table.push_back(hh_meta_entry_s{});
    } catch (const std::bad_alloc&) {
      return ERROR_MEMORY;
    }
    hh_meta_entry_s& e = meta_table.back();
    // The order must match meta_attributes; a swap would put values into the wrong fields without
    // any error.
    char** const fields[] = {&e.http_equiv, &e.name, &e.property, &e.content, &e.scheme, &e.charset};
    if (const int rc = read_component_texts(i, meta_attributes, fields, 6); rc < 0) return rc;
    take_position(&e, components[i]);
  }
  return 0;
}

int html_header::load_link_table() {
  if (const int rc = ensure_mapped(); rc < 0) return rc;
  if (item.empty()) item.resize(item_size);
  link_table.clear();
  for (size_t i = 0; i < components.size(); ++i) {
    if (components[i].token != (TOKEN_KIND_ELEMENT | TAG_LINK)) continue;
    try {
      link_table.push_back(hh_link_entry_s{});
    } catch (const std::bad_alloc&) {
      return ERROR_MEMORY;
    }
    hh_link_entry_s& e = link_table.back();
    char** const fields[] = {&e.charset, &e.href, &e.hreflang, &e.type, &e.rel, &e.rev, &e.media, &e.target, &e.title};
    if (const int rc = read_component_texts(i, link_attributes, fields, 9); rc < 0) return rc;
    // Worked out only after the texts are in place; a missing REL or REV is null and gives index
    // 0.
    e.rel_index = link_type_index(e.rel);
    e.rev_index = link_type_index(e.rev);
    take_position(&e, components[i]);
  }
  return 0;
}

// Nothing is built here beyond the mapping itself, which is what collects the STYLE contents.
int html_header::load_style_table() { return ensure_mapped(); }

// Writes one start tag with the texts that are not empty.
static int entry_tag(sgml_element& element, uint32_t token, const uint32_t* attributes, char* const* texts, int count,
                     char* out, int size) {
  if (!out || size <= 0) return ERROR_PARAMETER;
  out[0] = 0;
  // The element object is shared, so it is reset first; otherwise attributes of the tag it held
  // before could end up in this one.
  element.clear_element(token, 0);
  for (int a = 0; a < count; ++a)
    if (texts[a] && texts[a][0])
      if (const int rc = element.set_parameter(attributes[a], texts[a]); rc < 0) return rc;
  const int rc = element.element_to_string(out, size);
  // Positive results are folded to 0, so callers see either success or a negative code.
  return rc < 0 ? rc : 0;
}

int html_header::meta_entry_to_string(int index, char* out, int size) {
  if (index < 0 || index >= static_cast<int>(meta_table.size())) return ERROR_PARAMETER;
  const hh_meta_entry_s& e = meta_table[static_cast<size_t>(index)];
  // Same order as meta_attributes, which entry_tag walks alongside these texts.
  char* const texts[] = {e.http_equiv, e.name, e.property, e.content, e.scheme, e.charset};
  return entry_tag(access->element, TOKEN_KIND_ELEMENT | TAG_META, meta_attributes, texts, 6, out, size);
}

int html_header::link_entry_to_string(int index, char* out, int size) {
  if (index < 0 || index >= static_cast<int>(link_table.size())) return ERROR_PARAMETER;
  const hh_link_entry_s& e = link_table[static_cast<size_t>(index)];
  char* const texts[] = {e.charset, e.href, e.hreflang, e.type, e.rel, e.rev, e.media, e.target, e.title};
  return entry_tag(access->element, TOKEN_KIND_ELEMENT | TAG_LINK, link_attributes, texts, 9, out, size);
}

int html_header::meta_entry_to_csv_string(int index, char* out, int size) {
  if (!out || size <= 0 || index < 0 || index >= static_cast<int>(meta_table.size())) return ERROR_PARAMETER;
  const hh_meta_entry_s& e = meta_table[static_cast<size_t>(index)];
  out[0] = 0;
  int position = 0;
  // Writes four columns. An absent text still gives an empty field, so the later columns keep
  // their place.
  for (const char* text : {e.http_equiv, e.name, e.content, e.scheme}) {
    const int rc = csvString::append_field(text ? text : "", out, &position, size, CSV_APF_QUOTE_AS_REQUIRED);
    if (rc < 0) return rc;
  }
  return 0;
}

int html_header::meta_get_charset_string(const char* content, char* out) {
  if (!content || !out) return ERROR_PARAMETER;
  out[0] = 0;
  // Only the first parameter after the first semicolon is looked at. "text/html; charset=utf-8"
  // gives the key "charset" and the value "utf-8"; "text/html; x=1; charset=utf-8" stops at the
  // key "x" with ERROR_EOD.
  const char* p = std::strchr(content, ';');
  if (!p) return ERROR_EOD;
  ++p;
  while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
  const char* equals = std::strchr(p, '=');
  if (!equals || equals - p > 127) return ERROR_EOD;
  const std::string key(p, static_cast<size_t>(equals - p));
  if (!equal_nc(key.c_str(), "charset")) return ERROR_EOD;
  p = equals + 1;
  while (*p == ' ') ++p;
  std::strcpy(out, p);
  return 0;
}

// ---- Namespaces ----

int html_header::xmlns_add_entry(const char* prefix, const char* url) {
  nsd_entry_s entry{};
  // Null becomes an empty text, and a prefix or address too long for its array is cut to fit.
  std::snprintf(entry.prefix, sizeof entry.prefix, "%s", prefix ? prefix : "");
  std::snprintf(entry.uri, sizeof entry.uri, "%s", url ? url : "");
  return xmlns_add_entry(&entry);
}

int html_header::xmlns_add_entry(const nsd_entry_s* entry) {
  if (!entry) return ERROR_PARAMETER;
  // Only a pair equal in both prefix and address is a duplicate, and it counts as success. The
  // same prefix with another address is added as a further entry, so a prefix may occur more than
  // once.
  for (const nsd_entry_s& e : namespaces) {
    const bool same_prefix = is_default_prefix(e.prefix) ? is_default_prefix(entry->prefix)
                                                         : std::strcmp(e.prefix, entry->prefix) == 0;
    if (same_prefix && std::strcmp(e.uri, entry->uri) == 0) return 0;
  }
  try {
    // Room for 50 entries is taken at the first add, which spares repeated moves while the list is
    // short.
    if (namespaces.capacity() == 0) namespaces.reserve(50);
    namespaces.push_back(*entry);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  return 0;
}

// ---- Diagnostic listings ----

int html_header::dump_meta_table() {
  support::adm_printf("Meta Map Dump");
  for (size_t i = 0; i < meta_table.size(); ++i) {
    const hh_meta_entry_s& e = meta_table[i];
    // Positions are printed column first, then line, for the start and the end of the tag.
    support::adm_printf_nc("\t%d -- %3d/%3d %3d/%3d :: %08X", static_cast<int>(i), e.start_column, e.start_line,
                           e.end_column, e.end_line, e.state);
    if (e.http_equiv) support::adm_printf_nc("\t\thttp_equiv: %s", e.http_equiv);
    if (e.name) support::adm_printf_nc("\t\tname: %s", e.name);
    if (e.content) support::adm_printf_nc("\t\tcontent: %s", e.content);
    if (e.scheme) support::adm_printf_nc("\t\tscheme: %s", e.scheme);
    if (e.charset) support::adm_printf_nc("\t\tcharset: %s", e.charset);
  }
  return 0;
}

int html_header::dump_link_table() {
  support::adm_printf("Link Map Dump");
  for (size_t i = 0; i < link_table.size(); ++i) {
    const hh_link_entry_s& e = link_table[i];
    support::adm_printf_nc("\t%d -- %3d/%3d %3d/%3d :: %08X", static_cast<int>(i), e.start_column, e.start_line,
                           e.end_column, e.end_line, e.state);
    // Labels and texts are matched by index, so both lists must keep the same order and length.
    const char* const labels[] = {"charset:  ", "href:     ", "hreflang: ", "type:     ", "rel:      ",
                                  "rev:      ", "media:    ", "target:   ", "title:    "};
    const char* const texts[] = {e.charset, e.href, e.hreflang, e.type, e.rel, e.rev, e.media, e.target, e.title};
    for (int a = 0; a < 9; ++a)
      if (texts[a]) support::adm_printf_nc("\t\t%s%s", labels[a], texts[a]);
  }
  return 0;
}

int html_header::dump_style_table() {
  support::adm_printf("Style Dump");
  for (size_t i = 0; i < style_table.size(); ++i) {
    const hh_style_entry_s& e = style_table[i];
    // The positions shown are those of the content between the tags, not of the STYLE tag itself.
    support::adm_printf_nc("\t%d -- %3d/%3d %3d/%3d :: %08X", static_cast<int>(i), e.content_start_column,
                           e.content_start_line, e.content_end_column, e.content_end_line, e.state);
    if (e.type) support::adm_printf_nc("\t\ttype: %s", e.type);
    if (e.media) support::adm_printf_nc("\t\tmediat: %s", e.media);
    if (e.title) support::adm_printf_nc("\t\ttitle: %s", e.title);
    if (e.content) support::adm_printf_nc("\t\tcontent: %s", e.content);
  }
  return 0;
}
