// The Inline XBRL map's object: its life, stores, strings, id index,
// element list and messages, and the records kept in its item data.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_strings.h"
#include "FrameWork/SGML/ixbrl/ixbrl_support.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"

// ---- Bound progress windows and logs ----

ixbrl_progress::~ixbrl_progress() {
  // Another window may have been bound to the map since, so the map's pointer is cleared only
  // while it still names this one.
  if (map && map->progress_window == this) map->progress_window = nullptr;
}

// Links both ways: the window needs the map to unhook itself when it dies, and the map needs the
// window to cut the link from its own destructor.
int ixbrl_progress::setup_progress(ixbrl_support* target) {
  map = target;
  if (target) target->progress_window = this;
  return 0;
}

ixbrl_log::~ixbrl_log() {
  if (map && map->error_log == this) map->error_log = nullptr;
}

int ixbrl_log::setup_log(ixbrl_support* target) {
  map = target;
  if (target) target->error_log = this;
  return 0;
}

// ---- Life ----

ixbrl_support::ixbrl_support() { strings.assign(1, '\0'); }

// The parser is deleted only when IXF_OWN_ACCESS is set, since set_sgml_class can lend one that
// belongs to the caller. It goes before own_document, so it can't outlive a document it may be
// reading.
ixbrl_support::~ixbrl_support() {
  if (flags & IXF_OWN_ACCESS) delete access;
  delete own_document;
  // A window that has been bound to another map in the meantime keeps its new link.
  if (progress_window && progress_window->map == this) progress_window->map = nullptr;
}

// Hands the code straight back, so a caller can report and return in one statement. IXF_SILENT
// suppresses the report but leaves the returned code unchanged.
int ixbrl_support::internal_error(const char* name, int step, int code) const {
  if (!(flags & IXF_SILENT)) mb::internal(name, step, -1);
  return code;
}

int ixbrl_support::set_silent(int on) {
  if (on)
    flags |= IXF_SILENT;
  else
    flags &= ~IXF_SILENT;
  return 0;
}

int ixbrl_support::set_map_class(mapped_data* target) {
  if (flags & IXF_OWN_ACCESS) delete access;
  // A borrowed parser is dropped here without being deleted. The pointer must be null before the
  // next call, because initialize_local_parse refuses to run while a parser is set.
  access = nullptr;
  flags &= ~IXF_OWN_ACCESS;
  return initialize_local_parse(target);
}

// The caller keeps ownership of the parser: with IXF_OWN_ACCESS cleared, neither the destructor
// nor release_ixbrl deletes it.
int ixbrl_support::set_sgml_class(sgml_access* caller) {
  if (flags & IXF_OWN_ACCESS) delete access;
  flags &= ~IXF_OWN_ACCESS;
  access = caller;
  document = caller ? caller->parse.get_mapped_data() : nullptr;
  return 0;
}

int ixbrl_support::initialize_local_parse(mapped_data* target) {
  // Stored before the checks, so the document pointer changes even when the call then fails.
  document = target;
  if (access) return internal_error("ixbrl_support::initialize_local_parse", 1, ERROR_CONDITION);
  if (!target) return ERROR_PARAMETER;
  auto* created = new (std::nothrow) sgml_access;
  if (!created) return ERROR_MEMORY;
  // DTD kind 7, XHTML with Inline XBRL, for a document without a DTD of its own.
  created->set_default_kind(0x10000007);
  // A negative result alone counts as failure. The new parser is put into access only after setup
  // succeeds, so a failed call leaves access null and the ownership flag clear.
  if (const int rc = created->setup(target, 0, 0, -1, -1); rc < 0) {
    delete created;
    return rc;
  }
  access = created;
  flags |= IXF_OWN_ACCESS;
  return 0;
}

// Empties the stores for a new map and reserves room ahead of filling. Entry indexes, item data
// offsets and string offsets from an earlier map mean nothing afterwards. When memory runs out it
// returns before stores_ready is set.
int ixbrl_support::initialize_map() {
  try {
    map.clear();
    map.reserve(3000);
    elements.clear();
    elements.reserve(3000);
    item_data.clear();
    item_data.reserve(65536);
    continuations.clear();
    linkbases.clear();
    linkbase_areas.clear();
    ids.clear();
    ids.reserve(2000);
    // The single null byte keeps offset 0 as the empty string, so a zero text field in a record
    // reads as "no text".
    strings.assign(1, '\0');
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  // An empty id table is in order by definition.
  flags &= ~IXF_IDS_UNSORTED;
  header_area = {-1, -1, -1, -1};
  references_checked = 0;
  schema_reference[0] = 0;
  schema_x = schema_y = -1;
  stores_ready = true;
  return 0;
}

// Deletes an owned parser but leaves a borrowed one in place, then empties the stores. The string
// store goes back to its one null byte, not to nothing, so offset 0 stays reserved.
int ixbrl_support::release_ixbrl() {
  if (flags & IXF_OWN_ACCESS) {
    delete access;
    access = nullptr;
    flags &= ~IXF_OWN_ACCESS;
  }
  map_state &= ~IXS_COMPLETED;
  map.clear();
  elements.clear();
  item_data.clear();
  continuations.clear();
  strings.assign(1, '\0');
  linkbases.clear();
  linkbase_areas.clear();
  ids.clear();
  return 0;
}

// Unlike setup_log, this records no link back from the log, so nothing here clears the pointer
// when that log is destroyed.
int ixbrl_support::set_error_log(class log* target) {
  error_log = target;
  return 0;
}

int ixbrl_support::set_error_level(int level) {
  // Higher levels move the milder classes up. log_entry_vprintf words type 3 as a warning and 4 or
  // more as an error, so at level 1 the advisory value 3 falls among warnings, and at level 2 all
  // three values fall among errors.
  if (level == 1) {
    advisory_level = 3, warning_level = 4, error_level = 5;
  } else if (level == 2) {
    advisory_level = 4, warning_level = 5, error_level = 5;
  } else {
    advisory_level = 2, warning_level = 3, error_level = 4;
  }
  return 0;
}

// ---- Entries and strings ----

int ixbrl_support::map_get_item_type(int index, uint32_t* token) const {
  const ix_map_s* entry = map_get_entry(index);
  if (token) *token = entry ? entry->token : 0;
  return entry ? 0 : ERROR_RANGE;
}

// The start is read from *from, with a negative value taken as 0, and the hit is written back
// there. To go on to the next match the caller must add 1 first, or the same entry is found again.
// Only the low byte of type holds the kind.
int ixbrl_support::find_map_item_by_type(int kind, int* from) const {
  int index = from ? std::max(*from, 0) : 0;
  for (; index < map_get_count(); ++index)
    if ((map[static_cast<size_t>(index)].type & 0xFF) == kind) {
      if (from) *from = index;
      return index;
    }
  if (from) *from = index;
  return ERROR_EOD;
}

int ixbrl_support::find_map_position(int column, int line, int* from) const {
  int index = from ? std::max(*from, 0) : 0;
  for (; index < map_get_count(); ++index) {
    const ix_map_s& e = map[static_cast<size_t>(index)];
    // An end tag position of 0,0 means the entry has none, and its range then ends with its start
    // tag.
    const int end_x = e.end_tag.end_y > 0 || e.end_tag.end_x > 0 ? e.end_tag.end_x : e.tag.end_x;
    const int end_y = e.end_tag.end_y > 0 || e.end_tag.end_x > 0 ? e.end_tag.end_y : e.tag.end_y;
    if (line < e.tag.start_y || line > end_y) continue;
    if (line == e.tag.start_y && column < e.tag.start_x) continue;
    // The end column is exclusive. An entry from column 5 to 20 on one line covers columns 5 to
    // 19; on lines strictly between the first and the last, every column counts.
    if (line == end_y && column >= end_x) continue;
    if (from) *from = index;
    return index;
  }
  if (from) *from = index;
  return ERROR_EOD;
}

// Offset 0, a negative offset and one past the store all give the empty string, so callers need no
// null check. The pointer goes into the store itself, and adding a string may move that memory, so
// don't keep it across set_map_string.
const char* ixbrl_support::get_map_string_pointer(int index) const {
  if (index <= 0 || static_cast<size_t>(index) >= strings.size()) return "";
  return strings.data() + index;
}

int ixbrl_support::get_map_string(int index, char* buffer, int size) const {
  if (!buffer || size <= 0) return ERROR_PARAMETER;
  const char* text = get_map_string_pointer(index);
  const size_t length = std::strlen(text);
  // With size 4, "abcdef" is stored as "abc" and the call returns ERROR_OVERFLOW; the buffer is
  // terminated either way.
  const size_t copied = std::min(length, static_cast<size_t>(size - 1));
  std::memcpy(buffer, text, copied);
  buffer[copied] = 0;
  return copied < length ? ERROR_OVERFLOW : 0;
}

int ixbrl_support::set_map_string(const char* text, int* index) { return set_map_string(text, -1, index); }

int ixbrl_support::set_map_string(const char* text, int length, int* index) {
  if (!text) text = "";
  // A negative length means up to the terminator. Otherwise the length is an upper limit, and an
  // earlier null byte still ends the text.
  const size_t count = length < 0 ? std::strlen(text) : strnlen(text, static_cast<size_t>(length));
  // Keeps each offset within the range of int, the type in which records hold it.
  if (strings.size() + count + 1 > 0x7FFFFFF0u) return ERROR_OVERFLOW;
  try {
    // The offset is where the text starts: in a fresh store "abc" gets 1 and the next string gets
    // 5, after the terminator. Equal texts are not shared; each call appends a new copy.
    const int at = static_cast<int>(strings.size());
    strings.append(text, count);
    strings.push_back('\0');
    if (index) *index = at;
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  return 0;
}

int ixbrl_support::map_get_schema_reference(char* buffer, int size) const {
  // The buffer is filled even when there is no reference, so it then holds an empty text along
  // with ERROR_EOD.
  if (buffer && size > 0) std::snprintf(buffer, static_cast<size_t>(size), "%s", schema_reference);
  return schema_reference[0] ? 0 : ERROR_EOD;
}

// ---- Item data ----

int ixbrl_support::put_item_data(const void* record, int size, int* offset) {
  if (!record || size <= 0) return ERROR_PARAMETER;
  try {
    const size_t at = item_data.size();
    // The vector's own doubling: a fixed step made n records cost n squared copies.
    const auto* bytes = static_cast<const unsigned char*>(record);
    item_data.insert(item_data.end(), bytes, bytes + size);
    if (offset) *offset = static_cast<int>(at);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  return 0;
}

int ixbrl_support::get_item_data(int offset, void* record, int size) {
  // The sum is made in size_t, so a large offset plus size can't wrap in int and pass the test. On
  // failure the record is zeroed, leaving the caller no stale fields.
  if (offset < 0 || size <= 0 || static_cast<size_t>(offset) + static_cast<size_t>(size) > item_data.size()) {
    if (record && size > 0) std::memset(record, 0, static_cast<size_t>(size));
    return internal_error("ixbrl_support::get_fact_data", 1, ERROR_CONDITION);
  }
  // Records of different sizes lie end to end without padding, so one may start at an unaligned
  // offset; copying the bytes avoids reading it through a cast pointer.
  std::memcpy(record, item_data.data() + offset, static_cast<size_t>(size));
  return 0;
}

int ixbrl_support::replace_data(const ix_header_s& record, int offset) {
  // Only a header record the map gave out may be rewritten.
  for (const ix_map_s& e : map)
    if ((e.type & 0xFF) == IXM_KIND_HEADER && e.data == offset &&
        static_cast<size_t>(offset) + sizeof record <= item_data.size()) {
      std::memcpy(item_data.data() + offset, &record, sizeof record);
      return 0;
    }
  return internal_error("ixbrl_support::replace_data", 1, ERROR_CONDITION);
}

template <class Record>
int ixbrl_support::get_entry_record(int entry, int kind, Record* record) {
  // Zeroed first, so a bad index (ERROR_RANGE) or an entry of another kind (ERROR_CONTEXT) leaves
  // an empty record.
  std::memset(record, 0, sizeof *record);
  const ix_map_s* e = map_get_entry(entry);
  if (!e) return ERROR_RANGE;
  if ((e->type & 0xFF) != kind) return ERROR_CONTEXT;
  return get_data(e->data, record);
}

int ixbrl_support::get_map_entry(int entry, ix_non_fraction_s* r) {
  return get_entry_record(entry, IXM_KIND_NON_FRACTION, r);
}
int ixbrl_support::get_map_entry(int entry, ix_non_numeric_s* r) {
  return get_entry_record(entry, IXM_KIND_NON_NUMERIC, r);
}
int ixbrl_support::get_map_entry(int entry, ix_context_s* r) { return get_entry_record(entry, IXM_KIND_CONTEXT, r); }
int ixbrl_support::get_map_entry(int entry, ix_unit_s* r) { return get_entry_record(entry, IXM_KIND_UNIT, r); }
int ixbrl_support::get_map_entry(int entry, ix_continuation_s* r) {
  return get_entry_record(entry, IXM_KIND_CONTINUATION, r);
}
int ixbrl_support::get_map_entry(int entry, ix_footnote_s* r) { return get_entry_record(entry, IXM_KIND_FOOTNOTE, r); }
int ixbrl_support::get_map_entry(int entry, ix_exclude_s* r) {
  const ix_map_s* e = map_get_entry(entry);
  // Hidden and excluded entries share one record type, so the entry's own kind decides which is
  // asked for. An entry of a third kind is tested against IXM_KIND_EXCLUDE and fails with
  // ERROR_CONTEXT.
  return get_entry_record(entry, e && (e->type & 0xFF) == IXM_KIND_HIDDEN ? IXM_KIND_HIDDEN : IXM_KIND_EXCLUDE, r);
}
int ixbrl_support::get_map_entry(int entry, ix_header_s* r) { return get_entry_record(entry, IXM_KIND_HEADER, r); }
int ixbrl_support::get_map_entry(int entry, ix_relationship_s* r) {
  return get_entry_record(entry, IXM_KIND_RELATIONSHIP, r);
}
int ixbrl_support::get_map_entry(int entry, ix_sec_hidden_s* r) {
  return get_entry_record(entry, IXM_KIND_SEC_HIDDEN, r);
}

void ixbrl_support::clear_fact_structure(ix_non_fraction_s* r) {
  std::memset(r, 0, sizeof *r);
  // Set to -1 because 0 could be a real value; the fields left at zero start out as empty.
  r->decimals = r->format = r->order = r->precision = r->scale = r->sign = -1;
}

void ixbrl_support::clear_fact_structure(ix_non_numeric_s* r) {
  std::memset(r, 0, sizeof *r);
  r->escape = r->order = -1;
  r->format = -1;
}

void ixbrl_support::clear_structure(ix_relationship_s* r) {
  std::memset(r, 0, sizeof *r);
  r->order = -1;
}

// ---- Id index ----

int ixbrl_support::map_add_id(const char* text, uint32_t token, int entry, int column, int line) {
  int index = 0;
  if (const int rc = set_map_string(text, &index); rc < 0) return rc;
  try {
    ids.push_back(ix_id_s{index, token, entry, column, line});
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  // The new id goes at the end, which may break the text order; the flag makes the next
  // map_find_id sort before it searches.
  flags |= IXF_IDS_UNSORTED;
  return 0;
}

int ixbrl_support::map_sort_ids() {
  if (!(flags & IXF_IDS_UNSORTED)) return 0;
  // Being stable, the sort keeps equal ids in the order they were added, so a lookup of a
  // duplicate finds the first one added. Sorting moves entries, so an index from an earlier lookup
  // may no longer fit once ids are added.
  std::stable_sort(ids.begin(), ids.end(), [this](const ix_id_s& a, const ix_id_s& b) {
    return std::strcmp(get_map_string_pointer(a.text), get_map_string_pointer(b.text)) < 0;
  });
  flags &= ~IXF_IDS_UNSORTED;
  return 0;
}

namespace {

// The first entry whose text equals the probe, by binary search over a
// table sorted by text; -1 when none.
template <class Entry, class Text>
int find_sorted(const std::vector<Entry>& table, const char* probe, Text text_of) {
  // lower_bound stops at the first text not less than the probe, which may be the end or a greater
  // text, hence the equality test after it.
  auto it = std::lower_bound(table.begin(), table.end(), probe,
                             [&](const Entry& e, const char* p) { return std::strcmp(text_of(e), p) < 0; });
  if (it == table.end() || std::strcmp(text_of(*it), probe) != 0) return -1;
  return static_cast<int>(it - table.begin());
}

}  // namespace

int ixbrl_support::map_find_id(const char* text) {
  // probe_text is set only while a search runs, so a nested lookup is refused instead of
  // overwriting the probe.
  if (probe_text) return internal_error("ixbrl_support::map_find_id", 1, ERROR_CONTEXT);
  map_sort_ids();
  probe_text = text ? text : "";
  const int found =
      find_sorted(ids, probe_text, [this](const ix_id_s& e) { return get_map_string_pointer(e.text); });
  probe_text = nullptr;
  return found < 0 ? ERROR_EOD : found;
}

// Unlike map_find_id, it does no sorting: the continuation table must already be in strcmp order
// by id, or the binary search can miss an entry that is there.
int ixbrl_support::map_cm_find(const char* text) {
  if (probe_text) return internal_error("ixbrl_support::map_cm_find", 1, ERROR_CONTEXT);
  probe_text = text ? text : "";
  const int found =
      find_sorted(continuations, probe_text, [this](const ix_cm_s& e) { return get_map_string_pointer(e.id); });
  probe_text = nullptr;
  return found < 0 ? ERROR_EOD : found;
}

// ---- Element list ----

int ixbrl_support::map_add_element(const ix_element_s& item) {
  try {
    elements.push_back(item);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  return 0;
}

int ixbrl_support::map_sort_element_list() {
  std::stable_sort(elements.begin(), elements.end(), [this](const ix_element_s& a, const ix_element_s& b) {
    // Orders by text, then by line, then by column, so entries with the same text follow their
    // order in the document.
    const int order = std::strcmp(get_map_string_pointer(a.text), get_map_string_pointer(b.text));
    if (order != 0) return order < 0;
    if (a.y != b.y) return a.y < b.y;
    return a.x < b.x;
  });
  return 0;
}

// ---- Messages ----

int ixbrl_support::log_entry_vprintf(log_entry_s* entry, const char* format, va_list args) {
  // Needs a non-null error_log, which its callers check first. Text beyond 4096 characters is cut.
  char text[4097];
  std::vsnprintf(text, sizeof text, format, args);
  const char* prefix = entry->type >= 4 ? "Error: " : entry->type == 3 ? "Warning: " : "Advisory: ";
  // A message that already contains its prefix anywhere is not given a second one. The finished
  // text is passed as an argument to "%s", so a percent sign in it is not taken as a format.
  if (std::strstr(text, prefix)) return error_log->add_message(entry, "%s", text);
  return error_log->add_message(entry, "%s%s", prefix, text);
}

int ixbrl_support::log_error(const char* format, ...) {
  // The state is marked before the log is looked at, so an error is remembered even with no log
  // attached.
  error_state |= 0x1;
  if (!error_log) return 0;
  log_entry_s entry{};
  entry.type = static_cast<uint32_t>(error_level);
  if (access) {
    // Without an entry from the caller, the message points at the start of the parser's current
    // item, or at 0,0 when there is no parser.
    entry.sx = entry.ex = access->parse.item_start_x;
    entry.sy = entry.ey = access->parse.item_start_y;
  }
  va_list args;
  va_start(args, format);
  char text[4097];
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (std::strstr(text, "Error: ")) return error_log->add_message(&entry, "%s", text);
  return error_log->add_message(&entry, "Error: %s", text);
}

int ixbrl_support::log_error(log_entry_s* entry, const char* format, ...) {
  error_state |= 0x1;
  if (!error_log) return 0;
  va_list args;
  va_start(args, format);
  const int rc = log_entry_vprintf(entry, format, args);
  va_end(args);
  return rc;
}

int ixbrl_support::log_error_id(log_entry_s* entry, int id, ...) {
  error_state |= 0x1;
  if (!error_log) return 0;
  const char* format = sgml_strings::load(id);
  va_list args;
  va_start(args, id);
  int rc = 0;
  // An id with no text is still logged, with its number, so the error does not vanish.
  if (!format) {
    rc = log_error(entry, "ERROR GETTING MESSAGE %d", id);
  } else {
    // The format is cut to 512 characters before its arguments are expanded.
    char limited[513];
    std::snprintf(limited, sizeof limited, "%s", format);
    rc = log_entry_vprintf(entry, limited, args);
  }
  va_end(args);
  return rc;
}

int ixbrl_support::continuation_validate(const ix_continuation_s& record, int entry, const char* name) {
  // The id is an offset into the string store, so 0 means that none was given.
  if (record.id != 0) return 0;
  const ix_map_s* e = map_get_entry(entry);
  log_entry_s message{};
  message.type = 5;
  if (e) message.sx = message.ex = e->tag.start_x, message.sy = message.ey = e->tag.start_y;
  log_error_id(&message, 3531, name);
  // A missing id is only logged and marked in error_state; the return value is 0 either way, so
  // callers can't learn of it from the result.
  return 0;
}

int ixbrl_support::footnote_validate(const ix_footnote_s& record, int entry, const char* name) {
  // Only the id is tested, so a footnote borrows the continuation check by copying its id into an
  // otherwise empty record; name tells the two apart in the message.
  ix_continuation_s shaped{};
  shaped.id = record.id;
  return continuation_validate(shaped, entry, name);
}
