// The reporting-owner library's data file, issuer list, sorts and export.
#include "Modules/EDGAR/shell/libraries/ro_library.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <numeric>
#include <strings.h>
#include <unordered_map>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/csv_string.h"
#include "FrameWork/Support/strings/xstring_names.h"
#include "Modules/EDGAR/shell/libraries/block_container.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Platform/file_handle.h"

namespace {

// The end of the line starting at `at`: the first CR or LF outside quotes.
size_t ro_line_end(const std::string& text, size_t at) {
  // Doubled quotes inside a quoted field flip the flag twice and so leave it unchanged. In
  // "a<LF>b",c<CR><LF> the LF between a and b is passed over and the position of the CR is
  // returned. With an unclosed quote the line runs to the end of the text.
  bool quoted = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '"') quoted = !quoted;
    else if (!quoted && (c == '\r' || c == '\n')) return at;
  }
  return at;
}

// Returns false and leaves *value alone when no digits follow the blanks, so an empty flag field
// keeps the 0 its relation was cleared to. Text after the digits is ignored: "1x" gives 1.
bool ro_read_integer(const char* text, int32_t* value) {
  while (*text == ' ' || *text == '\t') ++text;
  char* end = nullptr;
  const long number = std::strtol(text, &end, 10);
  if (end == text) return false;
  *value = static_cast<int32_t>(number);
  return true;
}

// Only the bytes A to Z change, whatever the locale; other bytes stay as they are and are ordered
// by their raw value.
std::string ro_lowered(const char* text) {
  std::string out = text;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The last and first name of a person's name in lower case, for ordering.
struct ro_name_key {
  std::string last, first;
};

ro_name_key ro_name_key_of(const char* name) {
  // split_person_name takes names up to 1023 characters; a longer one is
  // ordered by its beginning.
  std::string shortened(name != nullptr ? name : "");
  // The cut leaves room for the NUL in the two 1024-byte buffers, even if the whole name lands in
  // one of them.
  if (shortened.size() > 1023) shortened.resize(1023);
  char first[1024], last[1024];
  // A name that can't be split gets two empty keys, which sort ahead of all others. Zeroing both
  // buffers also keeps a half-written part out of the key.
  if (xString::split_person_name(shortened.c_str(), first, last) < 0) first[0] = last[0] = 0;
  return {ro_lowered(last), ro_lowered(first)};
}

// The first name decides only between equal last names. The result is negative, zero or positive,
// as a qsort-style comparison needs.
int ro_compare_keys(const ro_name_key& a, const ro_name_key& b) {
  const int by_last = a.last.compare(b.last);
  return by_last != 0 ? by_last : a.first.compare(b.first);
}

// Sorts positions, not records, so the tables stay in place and indexes into them remain valid.
// Keys for c, a, b give the order 1, 2, 0. The stable sort keeps equal names in table order.
void ro_sort_by_keys(std::vector<int32_t>* order, const std::vector<ro_name_key>& keys) {
  order->resize(keys.size());
  std::iota(order->begin(), order->end(), 0);
  std::stable_sort(order->begin(), order->end(),
                   [&](int32_t a, int32_t b) { return ro_compare_keys(keys[a], keys[b]) < 0; });
}

}  // namespace

ro_owner_s ro_owner_s::blank() {
  ro_owner_s owner;
  std::memset(&owner, 0, sizeof owner);
  owner.cik = owner.ccc = owner.name = owner.street1 = owner.street2 = owner.city = owner.state = owner.zip = -1;
  return owner;
}

ro_library::ro_library() : selection(std::make_unique<char[]>(SELECTION_SIZE)) {
  std::memset(&last, 0, sizeof last);
}

// The data has to be written here, while this class's tables still exist; by the time the base
// destructor runs they are gone.
ro_library::~ro_library() { ro_library::close(); }

ro_library& ro_library::module_library() {
  // Built on the first call and destroyed at program exit, where the destructor closes the
  // library.
  static ro_library the_library;
  return the_library;
}

// The tables hold offsets into `strings`, so they must be emptied together with it; an offset kept
// across the reset would point at other text or none.
void ro_library::reset_tables() {
  owners.clear();
  owner_order.clear();
  issuers.clear();
  issuer_names.clear();
  issuer_order.clear();
  strings.reset();
  no_relation_index = 0;
}

// A position outside the list gives the empty text, so callers may pass one they haven't checked.
const char* ro_library::issuer_name(int position) const {
  if (position < 0 || static_cast<size_t>(position) >= issuer_names.size()) return "";
  return strings.get(issuer_names[static_cast<size_t>(position)]);
}

// ---- Opening, loading, saving ----

int ro_library::open(int access, int silent_arg) {
  const int quiet = effective_silent(silent_arg);
  const bool was_open = is_open != 0;
  if (const int code = library::open(access, silent_arg); code < 0) return code;
  // A further open of a library whose data file is already held keeps the loaded tables, with any
  // unsaved changes in them.
  if (was_open && data_file != INVALID_HANDLE_VALUE) return 0;
  try {
    reset_tables();
  } catch (const std::bad_alloc&) {
    close();
    return ERROR_MEMORY;
  }
  const std::string path = data_path(DATA_NAME);
  uint32_t error = 0;
  // With `created` set the data file isn't opened again; the read below then uses the handle
  // already held. The quiet setting suppresses only the message for a failed open, while those for
  // an unreadable or damaged file are shown regardless.
  if (!created && open_data_file(path, access != 0, true, &error) < 0) {
    if (quiet == 0) mb::ok(edgar_strings::instance(), 6095, library_messages::error_text(error).c_str());
    close();
    return ERROR_FILE_EXTERNAL;
  }
  std::string bytes;
  if (read_data_file(&bytes, &error) < 0) {
    mb::ok(edgar_strings::instance(), 6098, DATA_NAME, library_messages::error_text(error).c_str());
    // Cleared before the close so that the empty tables aren't written over a file that couldn't
    // be read. The failed decode below does the same.
    modified = 0;
    close();
    return ERROR_FILE_EXTERNAL;
  }
  // A data file without bytes is a valid empty library: the tables stay as reset_tables left them.
  if (!bytes.empty()) {
    std::string text;
    // The key comes from the library header, as it does in close, so the header has to be open
    // before the data can be decoded.
    const _hash_key key = header.key();
    if (block_container::decode(bytes.data(), bytes.size(), &key, &text) < 0) {
      mb::ok(edgar_strings::instance(), 6098, DATA_NAME, library_messages::error_text(13).c_str());
      modified = 0;
      close();
      return ERROR_FILE_EXTERNAL;
    }
    int code = 0;
    try {
      code = load_lines(text, ro_version());
    } catch (const std::bad_alloc&) {
      code = ERROR_MEMORY;
    }
    if (code < 0) {
      // The tables may be half filled at this point, so neither they nor the header may be saved
      // by the close.
      modified = header_dirty = 0;
      close();
      return code;
    }
  }
  return finish_open(path, access);
}

int ro_library::load_lines(const std::string& text, int version) {
  reset_tables();
  std::unordered_map<std::string, int32_t> issuer_seen;
  // A field is read into room for the whole line, so that no text of any
  // length is cut or taken for damage.
  std::vector<char> room;
  csvString reader;
  std::string line;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = ro_line_end(text, at);
    line.assign(text, at, end - at);
    at = end;
    // Takes CR LF, a lone CR or a lone LF as one line end. Blank lines are then skipped.
    if (at < text.size() && text[at] == '\r') ++at;
    if (at < text.size() && text[at] == '\n') ++at;
    if (line.empty()) {
      if (at >= text.size()) break;
      continue;
    }
    reader.set_record(line.c_str());
    // No field can be longer than its line, so line length plus the NUL is enough. The buffer only
    // grows and is shared by all lines.
    if (room.size() < line.size() + 1) room.resize(line.size() + 1);
    char* const field = room.data();
    const int field_room = static_cast<int>(room.size());
    int text_field = 0;  // the text fields read so far, for the damage report
    // Reports the number of the text field that was due, not counting flags. A line that ends
    // after Street 2 has five text fields read and reports 6; one that ends among the flags
    // reports 11. The 13 is the signature, the last field a line must have.
    auto fail = [&]() {
      mb::internal("ro_library::open", std::min(text_field + 1, 13), -1);
      return ERROR_CONDITION;
    };
    // A text field: false at the end of the line; `into` keeps its value
    // when the field is empty.
    auto read_text = [&](int32_t* into) {
      const int got = reader.get_field(field, field_room);
      if (got < 0) return false;
      ++text_field;
      if (got > 0 && into != nullptr) *into = strings.add(std::string_view(field, static_cast<size_t>(got)));
      return true;
    };
    auto read_flag = [&](int32_t* into) {
      const int got = reader.get_field(field, field_room);
      if (got < 0) return false;
      ro_read_integer(field, into);
      return true;
    };
    // Field 1 decides whether the line goes on with the last owner.
    const int got = reader.get_field(field, field_room);
    if (got < 0) return fail();
    ++text_field;
    const std::string_view cik(field, static_cast<size_t>(got));
    bool continues = false;
    // A line without a CIK has nothing to match and starts a new owner. Otherwise only the line
    // directly before matters: CIKs in the order A, A, B, A give three owners, the first with both
    // of its lines.
    if (!cik.empty() && !owners.empty()) {
      const ro_owner_s& previous = owners.back();
      // An owner holds 20 relations; a 21st line starts a second record
      // with the same owner fields, so nothing is lost at the next save.
      continues = strings.get(previous.cik) == cik && previous.relation_count < RO_MAX_RELATIONS;
    }
    // Stays unset when the line continues an owner; nothing reads it in that case.
    ro_owner_s fresh;
    ro_owner_s* owner = &fresh;
    if (continues) {
      owner = &owners.back();
    } else {
      fresh = ro_owner_s::blank();
      if (!cik.empty()) fresh.cik = strings.add(cik);
    }
    // On a continuing line these seven fields are still read, to reach the relation behind them,
    // but their values are dropped: the owner keeps those of its first line.
    for (int32_t* slot : {&fresh.ccc, &fresh.name, &fresh.street1, &fresh.street2, &fresh.city, &fresh.state, &fresh.zip})
      if (!read_text(continues ? nullptr : slot)) return fail();
    ro_relation_s& relation = owner->relations[owner->relation_count];
    // An earlier line without relation data may have left values in this slot without counting it.
    // The zeros also stand for empty texts and unset flags when fields are empty.
    std::memset(&relation, 0, sizeof relation);
    if (!read_text(&relation.issuer_cik)) return fail();
    {
      // An empty issuer name still takes its place right after the CIK.
      const int name_got = reader.get_field(field, field_room);
      if (name_got < 0) return fail();
      ++text_field;
      if (name_got > 0) relation.issuer_name = strings.add(std::string_view(field, static_cast<size_t>(name_got)));
    }
    for (int32_t* flag : {&relation.is_ten_percent, &relation.is_director, &relation.is_officer, &relation.is_other})
      if (!read_flag(flag)) return fail();
    for (int32_t* slot : {&relation.officer_title, &relation.other_text, &relation.signature})
      if (!read_text(slot)) return fail();
    // Data of version 4 or lower ends at the signature. The result isn't checked, so a newer line
    // without a ticker is accepted too.
    if (version > 4) read_text(&relation.ticker);
    // The issuer list: each issuer CIK once, without case; no CIK is the
    // "no relation" entry (the empty text).
    {
      std::string key = ro_lowered(strings.get(relation.issuer_cik));
      // The emplace succeeds only for a CIK not seen before, so the first line with a CIK also
      // settles the issuer's name. Both vectors grow together to keep their positions matched.
      if (issuer_seen.emplace(std::move(key), static_cast<int32_t>(issuers.size())).second) {
        issuers.push_back(relation.issuer_cik > 0 ? relation.issuer_cik : 0);
        issuer_names.push_back(relation.issuer_cik > 0 ? relation.issuer_name : 0);
      }
    }
    auto filled = [&](int32_t t) { return !strings.empty_at(t); };
    // The slot counts only if it holds something other than a ticker. The line exported for an
    // owner without relations therefore loads as relation_count 0, and the next line of that owner
    // reuses the slot.
    if (filled(relation.issuer_cik) || filled(relation.issuer_name) || filled(relation.officer_title) ||
        filled(relation.other_text) || filled(relation.signature) || relation.is_ten_percent == 1 ||
        relation.is_director == 1 || relation.is_officer == 1 || relation.is_other == 1)
      ++owner->relation_count;
    owner->deleted = 0;
    if (!continues) owners.push_back(fresh);
  }
  return 0;
}

int ro_library::create(char* control_path_arg) {
  if (const int code = library::create(control_path_arg); code < 0) return code;
  if (const int code = create_data_file(DATA_NAME, true); code < 0) return code;
  // Emptied only after both files exist, so a failed create leaves the tables in memory as they
  // were.
  reset_tables();
  return 0;
}

int ro_library::close() {
  return close_library(DATA_NAME, library_control::AT_RO_VERSION, "ro_library::close", true,
                       [this](std::string* bytes, bool* unsaved) {
                         // The storage form, with flags as 1 and 0, is what load_lines can read
                         // back; Y and N would not parse as numbers.
                         std::string text;
                         if (const int code = export_csv(&text, 0); code < 0) return *unsaved = true, code;
                         // The text goes out with its NUL: an empty library is one block.
                         text.push_back('\0');
                         const _hash_key key = header.key();
                         return block_container::encode(text, &key, bytes);
                       });
}

// ---- The issuer list and the sorts ----

int ro_library::find_issuer(int32_t text_at) const {
  const char* wanted = strings.get(text_at);
  // Equal offsets settle the match without a text comparison. Different offsets can still hold the
  // same text, because texts are compared and not assumed to be shared in the pool.
  for (size_t i = 0; i < issuers.size(); ++i)
    if (issuers[i] == text_at || strcasecmp(strings.get(issuers[i]), wanted) == 0) return static_cast<int>(i);
  return ERROR_EOD;
}

int ro_library::find_issuer(const char* cik) const {
  const char* wanted = cik != nullptr ? cik : "";
  for (size_t i = 0; i < issuers.size(); ++i)
    if (std::strcmp(strings.get(issuers[i]), wanted) == 0) return static_cast<int>(i);
  return ERROR_EOD;
}

int ro_library::okay_to_add_issuer(const char* cik) {
  const int found = find_issuer(cik);
  if (found >= 0) return found;
  try {
    issuers.push_back(strings.add(cik != nullptr ? cik : ""));
    // A 0, the empty name, keeps issuer_names in step with issuers, since both are read by the
    // same position.
    issuer_names.push_back(0);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  return 0;
}

// `lib` is the library and `a` and `b` point to owner positions. Both names are split anew on each
// call, which is why sort_owners prepares its keys first.
int ro_library::sort_owner_by_name(void* lib, const void* a, const void* b) {
  const ro_library* self = static_cast<const ro_library*>(lib);
  const int32_t first = *static_cast<const int32_t*>(a), second = *static_cast<const int32_t*>(b);
  return ro_compare_keys(ro_name_key_of(self->strings.get(self->owners[first].name)),
                         ro_name_key_of(self->strings.get(self->owners[second].name)));
}

int ro_library::sort_issuers_by_name(void* lib, const void* a, const void* b) {
  const ro_library* self = static_cast<const ro_library*>(lib);
  return ro_compare_keys(ro_name_key_of(self->issuer_name(*static_cast<const int32_t*>(a))),
                         ro_name_key_of(self->issuer_name(*static_cast<const int32_t*>(b))));
}

// The sorts split each name once and order the keys the comparisons above
// would give.
int ro_library::sort_owners() {
  try {
    std::vector<ro_name_key> keys;
    keys.reserve(owners.size());
    // Deleted owners get a key as well; skipping them would shift the later keys away from their
    // table positions.
    for (const ro_owner_s& o : owners) keys.push_back(ro_name_key_of(strings.get(o.name)));
    ro_sort_by_keys(&owner_order, keys);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  return 0;
}

int ro_library::sort_issuers() {
  try {
    std::vector<ro_name_key> keys;
    keys.reserve(issuers.size());
    for (size_t i = 0; i < issuers.size(); ++i) keys.push_back(ro_name_key_of(issuer_name(static_cast<int>(i))));
    ro_sort_by_keys(&issuer_order, keys);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  return 0;
}

// ---- Export ----

int ro_library::export_csv_entry(std::string* out, int with_header, int position) {
  const ro_owner_s& o = owners[static_cast<size_t>(position)];
  auto owner_part = [&]() {
    library_csv::append_field(out, strings.get(o.cik), true);
    for (int32_t t : {o.ccc, o.name, o.street1, o.street2, o.city, o.state, o.zip})
      library_csv::append_field(out, strings.get(t), false);
  };
  if (o.relation_count <= 0) {
    owner_part();
    // Ten fields follow the eight of the owner: two empty issuer texts, four flags and four empty
    // texts, which makes the 18 columns of EXPORT_HEADER.
    out->append(",,,0,0,0,0,,,,");
    return 0;
  }
  const int count = std::min(o.relation_count, RO_MAX_RELATIONS);
  for (int k = 0; k < count; ++k) {
    if (k > 0) out->append("\r\n");
    // The owner's fields are repeated on each line because load_lines joins lines by their CIK. An
    // owner with three relations gives three lines.
    owner_part();
    const ro_relation_s& r = o.relations[k];
    library_csv::append_field(out, strings.get(r.issuer_cik), false);
    library_csv::append_field(out, strings.get(r.issuer_name), false);
    for (int32_t flag : {r.is_ten_percent, r.is_director, r.is_officer, r.is_other}) {
      out->push_back(',');
      // Only the value 1 counts as set, the same test load_lines uses when it decides whether a
      // relation is filled.
      out->append(with_header == 1 ? (flag == 1 ? "Y" : "N") : (flag == 1 ? "1" : "0"));
    }
    for (int32_t t : {r.officer_title, r.other_text, r.signature, r.ticker})
      library_csv::append_field(out, strings.get(t), false);
  }
  return 0;
}

int ro_library::export_csv(std::string* out, int with_header) {
  out->clear();
  if (with_header == 1) {
    out->append(EXPORT_HEADER);
    out->append("\r\n");
  }
  for (size_t i = 0; i < owners.size(); ++i) {
    // This is where a removed owner disappears for good: it is left out of the saved text and so
    // missing at the next load.
    if (owners[i].deleted) continue;
    export_csv_entry(out, with_header, static_cast<int>(i));
    out->append("\r\n");
  }
  return 0;
}

int ro_library::export_csv(xStringPool* pool, int with_header) {
  std::string text;
  if (const int code = export_csv(&text, with_header); code < 0) return code;
  // The length passed includes the terminating NUL.
  return pool->reset_with(text.c_str(), static_cast<int>(text.size()) + 1) < 0 ? ERROR_MEMORY : 0;
}
