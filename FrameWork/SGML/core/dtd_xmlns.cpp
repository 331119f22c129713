// The DTD's namespace declarations (prefix and URI pairs read from a
// document's xmlns attributes), the removal of user namespaces with their
// elements and attributes, and token user data with its text pool.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/published_uris.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_uri.h"

namespace {

// Attributes past this count in one tag are not read, and xmlns_add_tag still returns 0 for that
// tag.
constexpr int max_tag_attributes = 256;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Clears the whole field and copies at most size - 1 characters, so the field stays terminated. A
// longer text is cut without an error, and a null text gives an empty field.
void copy_field(char* field, size_t size, const char* text) {
  std::memset(field, 0, size);
  std::strncpy(field, text ? text : "", size - 1);
}

// Published URIs of the well-known namespaces the core uses, until the XBRL
// model installs its own list.
struct known_namespace {
  uint32_t token;
  const char* uri;
};
const known_namespace known_namespaces[] = {
    {0x60000001u, published_uri::xml},
    {0x60000002u, published_uri::xmlns},
    {0x60000003u, published_uri::xml_schema},
    {0x60000004u, published_uri::xml_schema_instance},
    {0x60000005u, published_uri::xlink},
    {0x600000A2u, published_uri::inline_xbrl_10},
    {0x600000A3u, published_uri::inline_xbrl_11},
};

// Linear search by token. A null uri makes this a plain existence test. On ERROR_RANGE the output
// is left alone, which is why known_namespace_uri clears it before the call.
int built_in_namespace_uri(uint32_t name_space, const char** uri) {
  for (const known_namespace& row : known_namespaces) {
    if (row.token != name_space) continue;
    if (uri) *uri = row.uri;
    return 0;
  }
  return ERROR_RANGE;
}

// One lookup shared by all dtd objects. It starts on the built-in table, so tokens resolve before
// another lookup is installed.
dtd::known_namespace_lookup known_namespace_hook = &built_in_namespace_uri;

// One attribute of a tag text: name and value (quoted or bare, or none).
// ERROR_SYNTAX for a quote that does not close.
int next_attribute(const char*& p, std::string& name, std::string& value) {
  while (is_space(*p)) ++p;
  // The regular end of a tag, which xmlns_add_tag takes as its signal to stop. The "/" and "?"
  // cover "/>" and "?>" when they stand where a name would begin.
  if (!*p || *p == '>' || *p == '/' || *p == '?') return ERROR_EOD;
  const char* start = p;
  while (*p && !is_space(*p) && *p != '=' && *p != '>') ++p;
  name.assign(start, p);
  // The caller passes the same strings for each attribute, so without this an attribute that has
  // no value would show the previous one's.
  value.clear();
  while (is_space(*p)) ++p;
  // An attribute without "=" counts as valid with an empty value. The spaces are already skipped,
  // so p stands at the next attribute.
  if (*p != '=') return 0;
  ++p;
  while (is_space(*p)) ++p;
  if (*p == '"' || *p == '\'') {
    const char quote = *p++;
    start = p;
    while (*p && *p != quote) ++p;
    if (!*p) return ERROR_SYNTAX;
    // The value ends before the closing quote, while p steps past it so that the next call starts
    // on fresh text.
    value.assign(start, p++);
    return 0;
  }
  // A bare value runs to the next space or ">", so a "/" inside it belongs to the value, as in
  // href=a/b.
  start = p;
  while (*p && !is_space(*p) && *p != '>') ++p;
  value.assign(start, p);
  return 0;
}

}  // namespace

// ---- Namespace declarations ----

int dtd::xmlns_add_tag(std::vector<nsd_entry_s>& table, const char* tag) {
  if (!tag) return ERROR_PARAMETER;
  const char* p = tag;
  while (is_space(*p)) ++p;
  // The "<" is optional: both "<html xmlns=..." and "html xmlns=..." are read, and the first word
  // is skipped as the element name.
  if (*p == '<') ++p;
  while (*p && !is_space(*p) && *p != '>') ++p;  // the element name
  std::string name, value;
  for (int count = 0; count < max_tag_attributes; ++count) {
    int rc = next_attribute(p, name, value);
    if (rc == ERROR_EOD) break;
    if (rc < 0) return rc;
    if (name == "xmlns") {
      // "(default)" stands in for the missing prefix. xmlns_create_root_element recognises it by
      // its "(" and writes a bare xmlns again.
      rc = xmlns_add_entry(table, "(default)", value.c_str());
    } else if (name.compare(0, 6, "xmlns:") == 0) {
      // Skips the six characters of "xmlns:", so xmlns:link="u" is stored with the prefix "link"
      // and the URI "u".
      rc = xmlns_add_entry(table, name.c_str() + 6, value.c_str());
    }
    // A successful add leaves a row index of 0 or more in rc, so just failures leave here. Rows
    // added before the failure stay in the table.
    if (rc < 0) return rc;
  }
  return 0;
}

// Appends a row and returns its index. Nothing looks for an existing row: a prefix declared twice
// gets two rows, and xmlns_find_prefix returns the first. The flags start at zero.
int dtd::xmlns_add_entry(std::vector<nsd_entry_s>& table, const char* prefix, const char* uri) {
  nsd_entry_s entry{};
  copy_field(entry.prefix, sizeof entry.prefix, prefix);
  copy_field(entry.uri, sizeof entry.uri, uri);
  try {
    table.push_back(entry);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  return static_cast<int>(table.size()) - 1;
}

// Copies the row out, so the caller's entry stays good when the table grows. With a null entry the
// call just tests the index.
int dtd::xmlns_get_entry(const std::vector<nsd_entry_s>& table, int index, nsd_entry_s* entry) {
  if (index < 0 || index >= static_cast<int>(table.size())) return ERROR_RANGE;
  if (entry) *entry = table[static_cast<size_t>(index)];
  return 0;
}

// Exact, case-sensitive match that gives the first row. A default namespace added by xmlns_add_tag
// is found under "(default)", not under an empty prefix.
int dtd::xmlns_find_prefix(const std::vector<nsd_entry_s>& table, const char* prefix) {
  if (!prefix) return ERROR_PARAMETER;
  for (size_t i = 0; i < table.size(); ++i)
    if (std::strcmp(table[i].prefix, prefix) == 0) return static_cast<int>(i);
  return ERROR_EOD;
}

// Compares through compare_http_urls rather than byte by byte, unlike the strcmp in
// xmlns_add_duplicate_url_prefix_tokens. The first matching row wins.
int dtd::xmlns_find_url(const std::vector<nsd_entry_s>& table, const char* uri) {
  if (!uri) return ERROR_PARAMETER;
  for (size_t i = 0; i < table.size(); ++i)
    if (file::compare_http_urls(table[i].uri, uri) == 0) return static_cast<int>(i);
  return ERROR_EOD;
}

int dtd::xmlns_find_url(const std::vector<nsd_entry_s>& table, uint32_t name_space) {
  const char* uri = nullptr;
  // A lookup that reports success but leaves the URI null is treated like an unknown token.
  if (known_namespace_uri(name_space, &uri) < 0 || !uri) return ERROR_RANGE;
  return xmlns_find_url(table, uri);
}

int dtd::known_namespace_uri(uint32_t name_space, const char** uri) {
  if (uri) *uri = nullptr;
  return known_namespace_hook ? known_namespace_hook(name_space, uri) : ERROR_RANGE;
}

// Null puts the built-in table back. The change reaches every dtd object at once, since the hook
// is shared.
void dtd::set_known_namespace_hook(known_namespace_lookup fn) {
  known_namespace_hook = fn ? fn : &built_in_namespace_uri;
}

// The table has no count: a row with an empty URI ends it, so callers must supply such a row. A
// null table gives the bare start tag.
int dtd::xmlns_create_root_element(const nsd_entry_s* table, const char* element, char* buffer, int size) {
  if (!element || !buffer) return ERROR_PARAMETER;
  // With a size of 0 or less the limit becomes 1,048,575 bytes, and the caller must know that its
  // buffer can hold the tag.
  if (size <= 0) size = 0xFFFFF;
  std::string out = std::string("<") + element;
  for (const nsd_entry_s* row = table; row && row->uri[0]; ++row) {
    out += (!row->prefix[0] || row->prefix[0] == '(') ? std::string(" xmlns") : std::string(" xmlns:") + row->prefix;
    out += "=\"";
    out += row->uri;
    out += "\"";
  }
  out += ">";
  // The terminator must fit too: "<a>" has 3 characters, so a size of 3 overflows and 4 is enough.
  // On overflow the buffer becomes an empty text, not a cut tag.
  if (static_cast<int>(out.size()) >= size) {
    buffer[0] = 0;
    return ERROR_OVERFLOW;
  }
  std::memcpy(buffer, out.c_str(), out.size() + 1);
  return 0;
}

int dtd::xmlns_create_root_element(const char* element, char* buffer, int size) {
  // Works on a copy so that the empty end row does not become part of the document's own
  // declarations.
  std::vector<nsd_entry_s> table = xmlns;
  table.push_back(nsd_entry_s{});
  return xmlns_create_root_element(table.data(), element, buffer, size);
}

// One URI bound to several prefixes: every prefix names the same token.
int dtd::xmlns_add_duplicate_url_prefix_tokens() {
  note_change();
  for (size_t j = 0; j < xmlns.size(); ++j) {
    // A source row needs 0x1000 and must lack 0x4000, the mark this method puts on the aliases it
    // makes. Skipping marked rows keeps an alias from serving as a source in turn.
    if (!(xmlns[j].flags & 0x1000) || (xmlns[j].flags & 0x4000)) continue;
    for (size_t k = 0; k < xmlns.size(); ++k) {
      if (k == j || std::strcmp(xmlns[k].uri, xmlns[j].uri) != 0) continue;
      uint32_t token = 0;
      // The source prefix must already resolve to a nonzero token; otherwise the pair is passed
      // over without an error.
      if (namespace_to_token(xmlns[j].prefix, &token) < 0 || !token) continue;
      token_entry_s entry{};
      entry.name = xmlns[k].prefix;
      entry.token = token;
      int rc = add_token_to_entry(&namespaces, &entry);
      if (rc < 0) return rc;
      // With rows a (0x1000) and b (0) on one URI, b ends up with 0x5000, so the outer loop skips
      // it when it gets there.
      xmlns[k].flags = xmlns[j].flags | 0x4000;
    }
  }
  return 0;
}

// ---- User namespaces ----

namespace {

// Removes the entries of a list that belong to a namespace; gives the
// removed tokens.
std::vector<uint32_t> remove_entries(token_list_s& list, uint32_t name_space) {
  std::vector<uint32_t> removed;
  // The predicate also collects the tokens, because the entries are gone after the erase and the
  // callers still need them to find the user data.
  auto kept = std::remove_if(list.entries.begin(), list.entries.end(), [&](const token_entry_s& entry) {
    if (entry.name_space != name_space) return false;
    removed.push_back(entry.token);
    return true;
  });
  list.entries.erase(kept, list.entries.end());
  if (!removed.empty()) {
    // Erasing shifts the entries, so the sorted range and the index no longer describe the list.
    // An untouched list keeps both.
    list.sorted_count = 0;
    list.index_stale = true;
    ++list.generation;
  }
  return removed;
}

}  // namespace

int dtd::remove_elements_for_namespace(uint32_t name_space) {
  note_change();
  bool user_data_changed = false;
  const std::vector<uint32_t> removed = remove_entries(elements, name_space);
  for (uint32_t token : removed) {
    int index = -1;
    // Kind 0 selects element rows in the user data; attributes use kind 1.
    if (get_token_user_data_index(0, token, &index) >= 0 && index >= 0) {
      user_data.rows.erase(user_data.rows.begin() + index);
      // A zero count sends the next lookup through all rows one by one, so it stays right between
      // erases. The sort then has to run just once, after the loop.
      user_data.sorted_count = 0;
      user_data_changed = true;
    }
  }
  if (user_data_changed) sort_token_user_data();
  if (!removed.empty() && !elements.entries.empty()) sort_token_list(&elements);
  return 0;
}

// Same steps as for elements, with the attribute list and user data of kind 1.
int dtd::remove_attributes_for_namespace(uint32_t name_space) {
  note_change();
  bool user_data_changed = false;
  const std::vector<uint32_t> removed = remove_entries(attributes, name_space);
  for (uint32_t token : removed) {
    int index = -1;
    if (get_token_user_data_index(1, token, &index) >= 0 && index >= 0) {
      user_data.rows.erase(user_data.rows.begin() + index);
      user_data.sorted_count = 0;
      user_data_changed = true;
    }
  }
  if (user_data_changed) sort_token_user_data();
  if (!removed.empty() && !attributes.entries.empty()) sort_token_list(&attributes);
  return 0;
}

int dtd::remove_user_namespaces() {
  note_change();
  bool removed = false;
  for (size_t i = 0; i < namespaces.entries.size();) {
    const uint32_t token = namespaces.entries[i].token;
    if (!(token & TOKEN_USER_NAMESPACE)) {
      ++i;
      continue;
    }
    // The namespace's elements and attributes go while its token is still at hand.
    remove_elements_for_namespace(token);
    remove_attributes_for_namespace(token);
    // The next entry moves into position i, so i is not advanced here. Two user namespaces in a
    // row are both removed at the same i.
    namespaces.entries.erase(namespaces.entries.begin() + static_cast<std::ptrdiff_t>(i));
    removed = true;
  }
  if (removed) {
    for (token_list_s* list : {&namespaces, &elements, &attributes})
      if (!list->entries.empty()) sort_token_list(list);
  }
  return 0;
}

// ---- Token user data ----

namespace {

// The order used by both the sort and the binary search, which must agree. Tokens are stored
// signed but compared unsigned, so 0x80000000 sorts after 0x7FFFFFFF.
bool row_before(const token_user_s& a, const token_user_s& b) {
  if (a.kind != b.kind) return a.kind < b.kind;
  return static_cast<uint32_t>(a.token) < static_cast<uint32_t>(b.token);
}

}  // namespace

// Makes room for this many more bytes, so that inserts up to that size do not move the pool. Each
// non-null text of a row must point into the pool, because growing recomputes these pointers from
// offsets.
int dtd::test_alloc_user_pool(int bytes) {
  if (bytes < 0) return ERROR_PARAMETER;
  std::vector<char>& pool = user_data.pool;
  // A new pool starts with the two-byte text "0", so the first added text begins at offset 2.
  if (pool.empty()) pool.assign({'0', '\0'});
  if (pool.capacity() - pool.size() >= static_cast<size_t>(bytes)) return 0;
  // The rows' texts move with the pool: offsets first, addresses after.
  const char* base = pool.data();
  std::vector<std::ptrdiff_t> offsets;
  for (const token_user_s& row : user_data.rows) {
    // Offset -1 marks a null text, since 0 is a valid offset.
    offsets.push_back(row.text_1 ? row.text_1 - base : -1);
    offsets.push_back(row.text_2 ? row.text_2 - base : -1);
  }
  try {
    // At least doubles the capacity: with size 90, capacity 100 and 50 bytes asked for, max(140,
    // 200) reserves 200. If reserve throws, the old block and the rows' pointers stay valid.
    pool.reserve(std::max(pool.size() + static_cast<size_t>(bytes), pool.capacity() * 2));
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  size_t k = 0;
  for (token_user_s& row : user_data.rows) {
    row.text_1 = offsets[k] < 0 ? nullptr : pool.data() + offsets[k];
    row.text_2 = offsets[k + 1] < 0 ? nullptr : pool.data() + offsets[k + 1];
    k += 2;
  }
  return 0;
}

// The returned pointer holds until the pool next grows. Growth corrects the pointers in
// user_data.rows, not copies kept elsewhere.
int dtd::add_data_user_pool(const char* text, const char** pointer) {
  if (!text) return ERROR_PARAMETER;
  const size_t length = std::strlen(text);
  int rc = test_alloc_user_pool(static_cast<int>(length + 1));
  if (rc < 0) return rc;
  std::vector<char>& pool = user_data.pool;
  const size_t at = pool.size();
  pool.insert(pool.end(), text, text + length + 1);
  if (pointer) *pointer = pool.data() + at;
  return 0;
}

int dtd::add_token_user_data(const token_user_s* row) {
  note_change();
  if (!row) return ERROR_PARAMETER;
  const size_t need = (row->text_1 ? std::strlen(row->text_1) + 1 : 0) + (row->text_2 ? std::strlen(row->text_2) + 1 : 0);
  // Room for both texts is made before either is copied. The new row is not in user_data.rows yet,
  // so if the second text moved the pool, copy.text_1 would be left pointing into the old block.
  int rc = test_alloc_user_pool(static_cast<int>(need + 4));
  if (rc < 0) return rc;
  token_user_s copy = *row;
  if (row->text_1 && (rc = add_data_user_pool(row->text_1, &copy.text_1)) < 0) return rc;
  if (row->text_2 && (rc = add_data_user_pool(row->text_2, &copy.text_2)) < 0) return rc;
  try {
    // The row lands behind the sorted part, where get_token_user_data_index finds it by its linear
    // pass. The returned index holds until rows are sorted or removed.
    user_data.rows.push_back(copy);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  return static_cast<int>(user_data.rows.size()) - 1;
}

int dtd::get_token_user_data_index(int kind, uint32_t token, int* index) {
  if (index) *index = -1;
  const std::vector<token_user_s>& rows = user_data.rows;
  if (rows.empty()) return ERROR_EOD;
  token_user_s key{};
  key.kind = kind;
  key.token = static_cast<int32_t>(token);
  // Rows up to sorted_count are searched by halving, the rest one by one. The minimum keeps the
  // range inside the vector if the count exceeds the rows.
  const int sorted = std::min<int>(user_data.sorted_count, static_cast<int>(rows.size()));
  auto end = rows.begin() + sorted;
  auto found = std::lower_bound(rows.begin(), end, key, row_before);
  if (found != end && found->kind == kind && static_cast<uint32_t>(found->token) == token) {
    if (index) *index = static_cast<int>(found - rows.begin());
    return 0;
  }
  for (size_t i = static_cast<size_t>(sorted); i < rows.size(); ++i) {
    if (rows[i].kind == kind && static_cast<uint32_t>(rows[i].token) == token) {
      if (index) *index = static_cast<int>(i);
      return 0;
    }
  }
  return ERROR_EOD;
}

// Later rows move down, so indexes held by callers go stale. The row's texts stay in the pool.
int dtd::remove_token_user_data(int index) {
  note_change();
  if (index < 0 || index >= static_cast<int>(user_data.rows.size())) return ERROR_RANGE;
  user_data.rows.erase(user_data.rows.begin() + index);
  return sort_token_user_data();
}

int dtd::sort_token_user_data() {
  note_change();
  // Stable, so rows with equal kind and token keep their order and the lookup finds the earliest
  // of them.
  std::stable_sort(user_data.rows.begin(), user_data.rows.end(), row_before);
  user_data.sorted_count = static_cast<int32_t>(user_data.rows.size());
  user_data.search_depth = dtd_search_depth(user_data.sorted_count);
  return 0;
}
