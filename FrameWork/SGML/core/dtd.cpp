// The dtd object's life, its callback slots, the case it gives names out in
// and the conversions between names and tokens on each of its lists.
#include "FrameWork/SGML/core/dtd.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/SGML/core/dtd_detail.h"
#include "FrameWork/SGML/core/sgml_data.h"

// The first number given is 1, so the 0 a new dtd starts its count with is never handed out.
// Relaxed order is enough, because callers need distinct numbers and not an order between other
// writes.
uint64_t dtd_next_change() {
  static std::atomic<uint64_t> changes{0};
  return changes.fetch_add(1, std::memory_order_relaxed) + 1;
}

dtd::dtd() { class_init(); }

dtd::~dtd() { release_tables(); }

int dtd::write_extended_data(void*, dtd_record_header_s*) { return 0; }
int dtd::load_extended_data(void*, dtd_record_header_s*) { return 0; }
int dtd::load_check_compilied_dtd() { return 0; }
int dtd::load_namespaces_from_element(sgml_element*) { return 0; }

// Resets the identity, the document type, the flags and the callback slots, but leaves the lists,
// maps, user data and namespace declarations alone. Code that wants an empty DTD calls
// release_tables, which clears those first and then comes here.
int dtd::class_init() {
  static std::atomic<uint64_t> generations{0};
  // A new generation on every start marks anything kept from the earlier tables as stale, even
  // though the object's address is the same.
  tables_generation = generations.fetch_add(1, std::memory_order_relaxed) + 1;
  note_change();
  size_stamp = DTD_CLASS_STAMP;
  content_kind = 0xF0000020u;
  block_length = 7512;
  std::memset(class_name, 0, sizeof class_name);
  std::memset(reserved_text_1, 0, sizeof reserved_text_1);
  std::memset(description, 0, sizeof description);
  std::memset(reserved_text_2, 0, sizeof reserved_text_2);
  doc_type = {};
  dtd_type = 0;
  for (auto& slot : attribute_validators) slot = nullptr;
  for (auto& slot : keyword_to_strings) slot = nullptr;
  css_validator = nullptr;
  edgar_element_callback = nullptr;
  edgar_text_callback = nullptr;
  dtd_flags = 0;
  return 0;
}

int dtd::release_tables() {
  note_change();
  xmlns = {};
  // Replacing a list whole drops its entries, name pool, token index and name hash together, so
  // none of them can outlive the names it was made from.
  for (token_list_s* list : {&elements, &attributes, &namespaces, &properties, &entities}) *list = token_list_s{};
  // This gives up this DTD's hold on the rows. Other DTDs sharing them keep theirs.
  eam = dtd_map_s{};
  ecm = dtd_map_s{};
  user_data = tud_list_s{};
  return class_init();
}

namespace {

// FNV-1a over bytes, a word at a time where it can.
struct vocabulary_digest {
  uint64_t h = 1469598103934665603ull;
  void bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
      h ^= p[i];
      h *= 1099511628211ull;
    }
  }
  void word(uint64_t value) { bytes(&value, sizeof value); }
  // The length goes in ahead of the characters, so neighbouring texts cannot run together: "ab"
  // then "c" differs from "a" then "bc". Null and empty texts digest alike. The limit also bounds
  // the read of a fixed array that has no terminator.
  void text(const char* t, size_t limit) {
    const size_t n = t ? strnlen(t, limit) : 0;
    word(n);
    if (n) bytes(t, n);
  }
};

}  // namespace

// Entries are digested in their stored order, so the same names sorted differently give another
// number. The index and the name hash are left out because they follow from the entries.
uint64_t dtd_list_digest(const token_list_s& list) {
  vocabulary_digest d;
  d.word(list.entries.size());
  d.word(static_cast<uint64_t>(list.list_flags));
  for (const token_entry_s& e : list.entries) {
    d.text(e.name, 4096);
    // The token fills the low half and the namespace the high half: 0x10000005 in namespace
    // 0x60000001 becomes 0x6000000110000005.
    d.word(e.token | (static_cast<uint64_t>(e.name_space) << 32));
    d.word(e.flags);
  }
  return d.h;
}

uint64_t dtd_rows_digest(const std::vector<dtd_eal_s>& rows) {
  vocabulary_digest d;
  d.word(rows.size());
  // A row is three 32-bit words without padding, so its raw bytes depend on nothing but its
  // values.
  if (!rows.empty()) d.bytes(rows.data(), rows.size() * sizeof(dtd_eal_s));
  return d.h;
}

// The identity kept, if it was worked out for the tables as they stand;
// else 0. A read that overlaps a store sees the count move and gives 0.
uint64_t dtd::identity_if_kept(uint64_t changes) const {
  const uint64_t before = identity_sequence.load(std::memory_order_acquire);
  // An odd count means a writer is between its two stores, so the value and its change number may
  // not belong together.
  if (before & 1) return 0;
  const uint64_t value = identity_value.load(std::memory_order_relaxed);
  const bool same = identity_changes.load(std::memory_order_relaxed) == changes;
  std::atomic_thread_fence(std::memory_order_acquire);
  // The fence keeps this second read of the count behind the reads of the value and the change
  // number. Reading 4 both times proves the pair whole; 4 and then 6 means a store came between,
  // and the caller goes on to the lock.
  if (identity_sequence.load(std::memory_order_relaxed) != before) return 0;
  return same ? value : 0;
}

// The change number is read once and used for both checks and for the store, so the identity is
// filed under the state it was asked for. The first check serves an unchanged DTD without taking
// the lock.
uint64_t dtd::vocabulary_identity() {
  const uint64_t changes_now = changes();
  if (const uint64_t kept = identity_if_kept(changes_now)) return kept;
  // Threads reading through one vocabulary ask at once: one works it out.
  static std::mutex identity_lock;
  // The lock is static, so it is shared by all DTDs of the process. It also guards the digests
  // that identity_digest stores in the maps.
  std::lock_guard<std::mutex> hold(identity_lock);
  // Another thread may have stored the identity while this one waited for the lock.
  if (const uint64_t kept = identity_if_kept(changes_now)) return kept;
  // 0 stays free for "no identity".
  const uint64_t digest = identity_digest();
  const uint64_t value = digest ? digest : 1;
  const uint64_t sequence = identity_sequence.load(std::memory_order_relaxed);
  // The count goes from 4 to 5 before the two stores and to 6 after them. The release fence keeps
  // the stores from being seen ahead of the odd count, and the final release store publishes them.
  identity_sequence.store(sequence + 1, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_release);
  identity_value.store(value, std::memory_order_relaxed);
  identity_changes.store(changes_now, std::memory_order_relaxed);
  identity_sequence.store(sequence + 2, std::memory_order_release);
  return value;
}

// The digest of everything the identity covers. A list still as it was
// copied from a built-in table, and rows already digested, give the digest
// kept with them, which equals what working it out again would give.
uint64_t dtd::identity_digest() {
  // The parts go in by a fixed order that is part of the result. The change number and the tables'
  // generation stay out, since they differ between two loads of the same vocabulary.
  vocabulary_digest d;
  for (const token_list_s* list : {&elements, &attributes, &namespaces, &properties, &entities}) {
    // A stored digest of 0 means there is none. Any difference in generation, size or flags sends
    // the list through the full computation.
    const bool builtin = list->builtin_digest != 0 && list->builtin_digest_generation == list->generation &&
                         list->builtin_digest_size == list->entries.size() &&
                         list->builtin_digest_flags == list->list_flags;
    d.word(builtin ? list->builtin_digest : dtd_list_digest(*list));
  }
  for (dtd_map_s* map : {&eam, &ecm}) {
    const void* rows = map->shared_rows.get();
    // The address of the shared rows tells whether the kept digest is still theirs, so an
    // unchanged map is hashed once however often the identity is asked for.
    if (!map->rows_digest || map->digest_of != rows) {
      map->rows_digest = dtd_rows_digest(map->rows());
      map->digest_of = rows;
    }
    d.word(map->rows_digest);
  }
  d.word(user_data.rows.size());
  for (const token_user_s& row : user_data.rows) {
    // The signed fields are made unsigned before widening, or a negative token would spread its
    // sign over the kind: token -1 with kind 1 gives 0x1FFFFFFFF.
    d.word(static_cast<uint32_t>(row.token) | (static_cast<uint64_t>(static_cast<uint32_t>(row.kind)) << 32));
    d.word(row.data_1);
    d.word(row.data_2);
    d.text(row.text_1, 4096);
    d.text(row.text_2, 4096);
  }
  d.word(xmlns.size());
  for (const nsd_entry_s& ns : xmlns) {
    d.text(ns.prefix, sizeof ns.prefix);
    d.text(ns.uri, sizeof ns.uri);
    d.text(ns.text, sizeof ns.text);
    d.word(ns.flags);
  }
  d.text(doc_type.root_name, sizeof doc_type.root_name);
  d.text(doc_type.keyword, sizeof doc_type.keyword);
  d.text(doc_type.public_id, sizeof doc_type.public_id);
  d.text(doc_type.system_id, sizeof doc_type.system_id);
  for (const uint32_t w : {doc_type.detected_kind, doc_type.version, doc_type.syntax, doc_type.level,
                           doc_type.convention, doc_type.reserved})
    d.word(w);
  d.text(doc_type.xml_declaration, sizeof doc_type.xml_declaration);
  d.text(doc_type.root_namespace, sizeof doc_type.root_namespace);
  d.word(dtd_type);
  d.word(dtd_flags);
  d.word(content_kind);
  // Callbacks are digested by address, so the identity has meaning within one run of the process
  // and is no value to store in a file.
  for (const auto& slot : attribute_validators) d.word(reinterpret_cast<uintptr_t>(slot));
  for (const auto& slot : keyword_to_strings) d.word(reinterpret_cast<uintptr_t>(slot));
  d.word(reinterpret_cast<uintptr_t>(css_validator.get()));
  d.word(reinterpret_cast<uintptr_t>(edgar_element_callback));
  d.word(reinterpret_cast<uintptr_t>(edgar_text_callback));
  return d.h;
}

dtd* dtd::create_dtd() { return new dtd(); }

// Goes with create_dtd: the object must come from new, and a null pointer is accepted. The
// destructor is virtual, so derived vocabularies are destroyed fully.
int dtd::release_dtd(dtd* object) {
  delete object;
  return 0;
}

// Takes the first empty slot, so slots fill in the order of the calls. A function added twice
// occupies two of the eight, and with all of them taken the result is ERROR_OVERFLOW.
int dtd::add_attribute_validator(dtd_attribute_validator fn) {
  for (auto& slot : attribute_validators) {
    if (!slot) {
      slot = fn;
      // The slots are a plain array and not counted fields, so the change has to be noted by hand.
      note_change();
      return 0;
    }
  }
  return ERROR_OVERFLOW;
}

int dtd::add_keyword_to_string(dtd_keyword_to_string fn) {
  for (auto& slot : keyword_to_strings) {
    if (!slot) {
      slot = fn;
      return 0;
    }
  }
  return ERROR_OVERFLOW;
}

int dtd::force_dtd_case(uint32_t letter_case) {
  // These kinds refuse a change of case and keep their flags. Only the low byte of the type is
  // looked at.
  switch (dtd_type & 0xFF) {
    case 2: case 6: case 7: case 80: case 96: case 128: case 144: case 160:
      return ERROR_CONTEXT;
    default:
      break;
  }
  // Bits outside the two case masks are kept from the old flags and ignored in the argument: flags
  // 0x1003 with letter case 0x10 become 0x1010.
  dtd_flags = (dtd_flags & ~(DTD_FLAG_TAG_CASE_MASK | DTD_FLAG_PROPERTY_CASE_MASK)) |
              (letter_case & (DTD_FLAG_TAG_CASE_MASK | DTD_FLAG_PROPERTY_CASE_MASK));
  return 0;
}

// ---- Conversions per list ----

int dtd::element_to_token(const char* name, uint32_t* token, uint32_t name_space) {
  return name_to_token_in(&elements, name, token, name_space);
}

// Returns the entry's index, not 0, on success. The name hash is asked first; when it gives no
// answer, the ordinary search runs, and its hit may be any entry of that name. On failure the
// token is set to 0 and the negative result passed on.
int dtd::element_to_token(const char* name, uint32_t* token) {
  int index = -1;
  if (dtd_first_entry_of_name(&elements, name, &index)) {
    if (token) *token = elements.entries[index].token;
    return index;
  }
  int rc = string_to_entry_index(&elements, name, &index);
  if (rc < 0) {
    if (token) *token = 0;
    return rc;
  }
  // A name several vocabularies share ("title" of HTML and of XLink)
  // answers with its first entry, the one of the lowest namespace, so that
  // the DTD's own vocabulary wins over those appended to it.
  const bool exact = elements.list_flags & TOKEN_LIST_CASE_SENSITIVE;
  // The bound keeps the entry being compared inside the sorted part, where equal names stand side
  // by side. If "title" fills entries 10 to 12 and the search hits 12, the loop stops at 10. The
  // comparison must match the list's own case rule.
  while (index > 0 && index <= elements.sorted_count &&
         (exact ? std::strcmp(elements.entries[index - 1].name, name) == 0
                : dtd_compare_names(elements.entries[index - 1].name, name, false) == 0))
    --index;
  if (token) *token = elements.entries[index].token;
  return index;
}

int dtd::token_to_element(uint32_t token, char* buffer, int* length, int* index) {
  return token_to_name_in(&elements, token, buffer, length, index, dtd_flags & DTD_FLAG_TAG_CASE_MASK);
}

// A failed look-up also clears the caller's flags, so they never keep an earlier value.
int dtd::element_get_flags(uint32_t token, uint32_t* flags) {
  int index = -1;
  int rc = token_to_entry_index(&elements, token, &index);
  if (flags) *flags = rc < 0 ? 0 : elements.entries[index].flags;
  return rc < 0 ? rc : 0;
}

int dtd::element_get_entry(uint32_t token, token_entry_s* entry) {
  int index = -1;
  int rc = token_to_entry_index(&elements, token, &index);
  if (rc < 0) return rc;
  // The row is copied but its name is a pointer, so the name lasts no longer than the list's own
  // storage for it.
  if (entry) *entry = elements.entries[index];
  return 0;
}

// The signedness of the argument picks the overload: 5 asks for the entry at index 5, 5u for the
// entry of token 5. ERROR_EOD past the end lets a caller count up from 0 until it appears.
int dtd::element_get_entry(int index, token_entry_s* entry) {
  if (index < 0 || index >= static_cast<int>(elements.entries.size())) return ERROR_EOD;
  if (entry) *entry = elements.entries[index];
  return 0;
}

int dtd::attribute_to_token(const char* name, uint32_t* token) {
  int index = -1;
  if (dtd_first_entry_of_name(&attributes, name, &index)) {
    if (token) *token = attributes.entries[index].token;
    return index;
  }
  int rc = string_to_entry_index(&attributes, name, &index);
  if (rc < 0) {
    if (token) *token = 0;
    return rc;
  }
  // Back up to the first entry of that name.
  const bool exact = attributes.list_flags & TOKEN_LIST_CASE_SENSITIVE;
  while (index > 0 && index <= attributes.sorted_count &&
         (exact ? std::strcmp(attributes.entries[index - 1].name, name) == 0
                : dtd_compare_names(attributes.entries[index - 1].name, name, false) == 0))
    --index;
  if (token) *token = attributes.entries[index].token;
  return index;
}

int dtd::attribute_to_token(const char* name, uint32_t* token, uint32_t name_space) {
  return name_to_token_in(&attributes, name, token, name_space);
}

// A miss in the namespace is not an error: the search falls back to the name alone, whose first
// entry wins. A severe result is returned at once, without that second try.
int dtd::attribute_to_token_scoped(const char* name, uint32_t* token, uint32_t name_space) {
  if (name_space != 0 && name_space != TOKEN_ANY_NAMESPACE && !sgml_is_heap_string(name_space)) {
    uint32_t found = 0;
    const int index = attribute_to_token(name, &found, name_space);
    if (IsSevere(index)) return index;
    if (index >= 0 && found) {
      if (token) *token = found;
      return index;
    }
  }
  return attribute_to_token(name, token);
}

int dtd::token_to_attribute(uint32_t token, char* buffer, int* length, int* index) {
  return token_to_name_in(&attributes, token, buffer, length, index, dtd_flags & DTD_FLAG_TAG_CASE_MASK);
}

// Success gives the entry's index here, where element_get_entry by token gives 0.
int dtd::attribute_get_entry(uint32_t token, token_entry_s* entry) {
  // The token index keeps the entries of one token in stored order, so its
  // first hit is the first entry of the token.
  int index = -1;
  const int rc = token_to_entry_index(&attributes, token, &index);
  if (rc == ERROR_EOD) return ERROR_EOD;
  if (rc >= 0) {
    if (entry) *entry = attributes.entries[index];
    return index;
  }
  // Reached when the indexed look-up fails for some reason other than the token being absent. The
  // plain scan also finds the first entry in stored order.
  for (size_t i = 0; i < attributes.entries.size(); ++i) {
    if (attributes.entries[i].token == token) {
      if (entry) *entry = attributes.entries[i];
      return static_cast<int>(i);
    }
  }
  return ERROR_EOD;
}

int dtd::attribute_get_entry(int index, token_entry_s* entry) {
  if (index < 0 || index >= static_cast<int>(attributes.entries.size())) return ERROR_EOD;
  if (entry) *entry = attributes.entries[index];
  return 0;
}

int dtd::namespace_to_token(const char* prefix, uint32_t* token) {
  int index = -1;
  int rc = string_to_entry_index(&namespaces, prefix, &index);
  if (token) *token = rc < 0 ? 0 : namespaces.entries[index].token;
  return rc < 0 ? rc : 0;
}

int dtd::token_to_namespace(uint32_t token, char* buffer, int* length, int* index) {
  const int rc = token_to_name_in(&namespaces, token, buffer, length, index, 3);
  if (rc < 0 || xmlns.empty()) return rc;
  // Several prefixes may name one namespace (the vocabulary's own "xs" and
  // the document's "xsi"): the prefix the document declares is the one
  // written, so that the written names resolve in the document.
  const int declared = xmlns_find_url(token);
  if (declared < 0) return rc;
  const char* prefix = xmlns[static_cast<size_t>(declared)].prefix;
  // The name already found stands when the declaration has no prefix, when its prefix starts with
  // a parenthesis, or when both are the same.
  if (!prefix[0] || prefix[0] == '(' || (buffer && std::strcmp(buffer, prefix) == 0)) return rc;
  int entry = -1;
  // The declared prefix is used only if the list resolves it to this very token. Otherwise the
  // name written would read back as another namespace, or as none.
  if (string_to_entry_index(&namespaces, prefix, &entry) < 0 || entry < 0 ||
      namespaces.entries[static_cast<size_t>(entry)].token != token)
    return rc;
  const size_t n = std::min(std::strlen(prefix), static_cast<size_t>(DTD_NAME_BUFFER - 1));
  if (buffer) {
    std::memcpy(buffer, prefix, n);
    buffer[n] = 0;
  }
  if (length) *length = static_cast<int>(n);
  if (index) *index = entry;
  return rc;
}

int dtd::namespace_get_entry(int index, token_entry_s* entry) {
  if (index < 0 || index >= static_cast<int>(namespaces.entries.size())) return ERROR_EOD;
  if (entry) *entry = namespaces.entries[index];
  return 0;
}

int dtd::property_to_token(const char* name, uint32_t* token) {
  int index = -1;
  int rc = string_to_entry_index(&properties, name, &index);
  if (token) *token = rc < 0 ? 0 : properties.entries[index].token;
  return rc < 0 ? rc : 0;
}

int dtd::token_to_property(uint32_t token, char* buffer, int* length, int* index) {
  // Property case 0 lower, 0x10 upper, 0x20 capitalised after hyphens, 0x30 as stored.
  static const int to_name_case[4] = {1, 0, 4, 3};
  // The two property case bits, shifted down, pick the case code: 0x20 gives place 2 and so code
  // 4.
  int rc = token_to_name_in(&properties, token, buffer, length, index,
                            to_name_case[(dtd_flags & DTD_FLAG_PROPERTY_CASE_MASK) >> 4]);
  // An ERROR_EOD from the look-up becomes 0 here, while token_to_element and token_to_attribute
  // pass it on.
  return rc == ERROR_EOD ? 0 : rc;
}

int dtd::char_entity_to_value(const char* name, uint32_t* value) {
  int index = -1;
  int rc = string_to_entry_index(&entities, name, &index);
  if (rc < 0) {
    if (value) *value = 0;
    return rc;
  }
  uint32_t token = entities.entries[index].token;
  // An entity's token may carry two values. When the high half is filled, that half is the answer:
  // 0x20AC0080 gives 0x20AC, while 0x00A0 gives 0xA0 itself.
  if (value) *value = token > 0xFFFF ? token >> 16 : token;
  return index;
}

// With the XML flag set, three characters get names, all others are written as numbers, and the
// result is 0. Without it, the first entry in list order that matches gives the name.
int dtd::value_to_char_entity(uint32_t value, char* buffer) {
  if (!buffer) return ERROR_PARAMETER;
  if (dtd_flags & DTD_FLAG_XML_CHAR_REFS) {
    const char* name = value == '&' ? "&amp;" : value == '<' ? "&lt;" : value == '>' ? "&gt;" : nullptr;
    if (name) {
      std::strcpy(buffer, name);
      return 0;
    }
    // Values 127 to 159 go through the ANSI conversion first, so that the reference written
    // carries the Unicode number.
    if (value >= 127 && value <= 159) unicode::ansi_char_to_unicode(static_cast<char>(value), &value);
    std::snprintf(buffer, 16, "&#%u;", value);
    return 0;
  }
  for (const token_entry_s& entry : entities.entries) {
    // Either half of the token may match. The test for 0 is needed because an entry with one value
    // has an empty high half, and the value 0 would match every such entry.
    if ((entry.token & 0xFFFF) == value || (value != 0 && (entry.token >> 16) == value)) {
      std::snprintf(buffer, DTD_NAME_BUFFER, "%s", entry.name);
      return 0;
    }
  }
  // The buffer is filled even though the result is ERROR_EOD, so the caller can still write the
  // reference: 128512 matches no 16-bit half and gives "&#128512;". The longest 32-bit number
  // takes 13 characters and fits the 16 bytes.
  std::snprintf(buffer, 16, "&#%u;", value);
  return ERROR_EOD;
}

int dtd::char_entity_get_entry(int index, token_entry_s* entry) {
  if (index < 0 || index >= static_cast<int>(entities.entries.size())) return ERROR_EOD;
  if (entry) *entry = entities.entries[index];
  return 0;
}
