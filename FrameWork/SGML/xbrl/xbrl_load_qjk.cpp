// QJK transaction log replay: the VTQ log reader parses the log into
// commands, and each command changes the loader's state (current element,
// context, unit, label, presentation tree) or adds facts, contexts, units,
// labels and presentation entries to the model. Contexts are made only when
// a fact needs one and are shared by period key and dimension list.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "FrameWork/SGML/ixbrl/vtq_log.h"
#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/SGML/xbrl/xbrl_qjk.h"
#include "FrameWork/SGML/core/web_document.h"
#include "FrameWork/SGML/xbrl/xbrl_text.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_path.h"

namespace {

// Occupies bits 4 to 7 of control. load_qjk_start clears those four bits first, so the marker
// replaces an earlier source instead of mixing with it.
constexpr uint32_t SOURCE_QJK = 0x60;
// Codes OR-ed into a result carry detail for load_qjk_report: the bits under 0xFF0 pick the
// message and the last hex digit is the parameter number. 0x10 therefore reads as a missing
// parameter without a number, and 0x11 as missing parameter 1.
constexpr int MISSING = ERROR_SYNTAX | 0x10;
constexpr int MISSING_FIRST = ERROR_SYNTAX | 0x11;
constexpr uint32_t FACT_NEGATED = 0x1000;
constexpr size_t PREFIX_KEEP = 16;  // the prefix table keeps 15 characters
// The SEC's identifier scheme for central index keys.
constexpr const char* CIK_SCHEME = "http://www.sec.gov/CIK";

// Null and empty count as the same here. Handlers that must tell an absent parameter from an empty
// one compare with nullptr instead.
bool no_text(const char* text) { return text == nullptr || text[0] == 0; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Copies at most size - 1 bytes; false when the text did not fit.
bool copy_fit(char* out, size_t size, const char* text) {
  // A null text is copied as an empty one and counts as fitting. The size must be at least 1,
  // because size - 1 would wrap at zero. With size 4, "abcde" leaves "abc" and returns false.
  const size_t length = text ? std::strlen(text) : 0;
  const size_t kept = std::min(length, size - 1);
  if (kept) std::memcpy(out, text, kept);
  out[kept] = 0;
  return kept == length;
}

// Splits "prefix:name"; a name without colon has an empty prefix.
int split_qname(const char* qname, char* prefix, size_t prefix_size, char* name, size_t name_size) {
  // The first colon splits, so "a:b:c" gives prefix "a" and name "b:c". After ERROR_OVERFLOW the
  // outputs must not be read: a prefix that is too long ends the test before the name is written.
  const char* colon = std::strchr(qname, ':');
  const std::string before = colon ? std::string(qname, static_cast<size_t>(colon - qname)) : "";
  if (!copy_fit(prefix, prefix_size, before.c_str()) || !copy_fit(name, name_size, colon ? colon + 1 : qname))
    return ERROR_OVERFLOW;
  return 0;
}

// The name ends with its first "Abstract".
bool abstract_name(const char* name) {
  // The first match has to be the ending, since at[8] is the character just after the eight
  // letters. "AssetsAbstract" passes, while "AbstractItemsAbstract" does not, because its first
  // match is followed by "I".
  const char* at = std::strstr(name, "Abstract");
  return at && at[8] == 0;
}

// A dimension list as sorted pairs joined into one key text.
std::string list_key(const char* text) {
  // Sorting makes the key independent of the order in the log: "B_m2_A_m1" and "A_m1_B_m2" give
  // the same text. A list that cannot be split falls back to its raw text, so it matches just an
  // identical spelling.
  xm_qjk_d_list_s list;
  if (text == nullptr || xbrl_model::load_qjk_crack_dim_list(text, &list) < 0) return text ? text : "";
  std::vector<std::pair<std::string, std::string>> pairs;
  for (int i = 0; i < list.count; ++i) pairs.push_back({list.dimension[i], list.member[i]});
  std::sort(pairs.begin(), pairs.end());
  std::string key;
  for (const auto& pair : pairs) key += pair.first + '\x1F' + pair.second + '\x1E';
  return key;
}

// The digit after the period keeps "no dimensions" apart from a list that yields no pairs, the
// same distinction load_qjk_dim_match makes between null and an empty list. The control characters
// keep the end of one part from running into the next.
std::string map_key(const char* period_key, bool has_dimensions, const std::string& dimensions) {
  return std::string(period_key) + '\x1D' + (has_dimensions ? "1" + list_key(dimensions.c_str()) : "0");
}

// Handed to set_qjk_state together with the state, so that the delete matches the new in
// load_qjk_start.
void free_state(xm_qjk_state_s* state) { delete state; }

}  // namespace

// ---- Dates, prefixes, dimension lists ----

int xbrl_model::load_qjk_date_to_iso(const char* date, char* out) {
  // The output needs 11 bytes. "20231231" becomes "2023-12-31", and characters after the eighth
  // are ignored, which lets load_qjk_dates_to_iso pass a whole period. A null or shorter date
  // leaves an empty string and still returns 0; the characters are not checked for being digits.
  out[0] = 0;
  if (date == nullptr || std::strlen(date) < 8) return 0;
  std::snprintf(out, 11, "%.4s-%.2s-%.2s", date, date + 4, date + 6);
  return 0;
}

int xbrl_model::load_qjk_dates_to_iso(const char* period, char* date_a, char* date_b) {
  date_a[0] = date_b[0] = 0;
  if (period == nullptr) return 0;
  load_qjk_date_to_iso(period, date_a);
  // "20230101_20231231" fills both dates. A single date leaves date_b empty, which
  // load_qjk_activate_context later reads as a point in time rather than a span.
  if (std::strlen(period) > 9 && period[8] == '_' && is_digit(period[9])) load_qjk_date_to_iso(period + 9, date_b);
  return 0;
}

// qjk_text remembers the prefix handled last, so a run of elements with one prefix skips the table
// scan. The prefix is cut before both comparisons; otherwise a longer one would never match its
// stored form and would be appended again on each use.
int xbrl_model::load_qjk_add_prefix(const char* prefix) {
  if (no_text(prefix)) return ERROR_PARAMETER;
  char kept[PREFIX_KEEP];
  copy_fit(kept, sizeof kept, prefix);
  if (std::strcmp(kept, qjk_text) == 0) return 0;
  if (load_qjk_look_for_prefix(kept) < 0) {
    nsd_entry_s entry{};
    std::memcpy(entry.prefix, kept, sizeof kept);
    const int result = prefixes.append(entry, "ptm");
    if (result < 0) return result;
  }
  std::memcpy(qjk_text, kept, sizeof kept);
  return 0;
}

// Returns the position in the table, or the negative ERROR_EOD when the prefix is absent or null.
// The comparison is exact, so callers pass the text already cut to the table's length.
int xbrl_model::load_qjk_look_for_prefix(const char* prefix) {
  for (int i = 0; prefix && i < prefixes.count(); ++i)
    if (std::strcmp(prefixes.at(i)->prefix, prefix) == 0) return i;
  return ERROR_EOD;
}

// Splits "A_m1_B_m2" into the pairs A/m1 and B/m2 by writing zeros over the underscores in
// list->text. The dimension and member pointers point into that buffer, so they live as long as
// the list and a plain copy of the struct would still point into the original. An underscore
// always separates, so names cannot contain one.
int xbrl_model::load_qjk_crack_dim_list(const char* text, xm_qjk_d_list_s* list) {
  list->count = 0;
  if (text == nullptr) return 0;
  if (text[0] == '_') ++text;
  if (!copy_fit(list->text, sizeof list->text, text)) return ERROR_OVERFLOW;
  char* cursor = list->text;
  while (*cursor) {
    char* dimension = cursor;
    char* gap = std::strchr(cursor, '_');
    if (gap == nullptr) break;  // a dimension without member ends the list
    *gap = 0;
    char* member = gap + 1;
    char* next = std::strchr(member, '_');
    if (next) *next = 0;
    // Tested before the write, so exactly QJK_MAX_DIMENSIONS pairs are accepted and one more fails
    // the whole list.
    if (list->count == QJK_MAX_DIMENSIONS) return ERROR_OVERFLOW;
    list->dimension[list->count] = dimension;
    list->member[list->count] = member;
    ++list->count;
    if (next == nullptr) break;
    cursor = next + 1;
  }
  return 0;
}

// Orders by dimension first and by member when the dimensions are equal, with null treated as an
// empty string. The result is reduced to -1, 0 or 1.
int xbrl_model::load_qjk_dim_compare(const char* const* a, const char* const* b) {
  for (int i = 0; i < 2; ++i) {
    const int order = std::strcmp(a[i] ? a[i] : "", b[i] ? b[i] : "");
    if (order) return order < 0 ? -1 : 1;
  }
  return 0;
}

// Returns 1 for the same pairs in whatever order, 0 for different ones, and a negative code when
// either list cannot be split. Callers have to compare with 1, since an error is also nonzero.
int xbrl_model::load_qjk_dim_match_lists(const char* a, const char* b) {
  xm_qjk_d_list_s first, second;
  int result;
  if ((result = load_qjk_crack_dim_list(a, &first)) < 0 || (result = load_qjk_crack_dim_list(b, &second)) < 0)
    return result;
  if (first.count != second.count) return 0;
  // The list is taken by reference because the returned pairs hold pointers into its text. Both
  // lists outlive the comparison below.
  auto sorted = [](const xm_qjk_d_list_s& list) {
    std::vector<std::pair<const char*, const char*>> pairs;
    for (int i = 0; i < list.count; ++i) pairs.push_back({list.dimension[i], list.member[i]});
    std::sort(pairs.begin(), pairs.end(), [](const auto& x, const auto& y) {
      const char* left[2] = {x.first, x.second};
      const char* right[2] = {y.first, y.second};
      return load_qjk_dim_compare(left, right) < 0;
    });
    return pairs;
  };
  const auto x = sorted(first), y = sorted(second);
  for (size_t i = 0; i < x.size(); ++i)
    if (std::strcmp(x[i].first, y[i].first) != 0 || std::strcmp(x[i].second, y[i].second) != 0) return 0;
  return 1;
}

// Null means "no dimensions" and equals nothing but another null, so a null and an empty string do
// not match.
int xbrl_model::load_qjk_dim_match(const char* a, const char* b) {
  if (a == nullptr && b == nullptr) return 1;
  if (a == nullptr || b == nullptr) return 0;
  return load_qjk_dim_match_lists(a, b);
}

// When given, scheme is cleared first and filled on a match alone; it needs room for the 22
// characters of CIK_SCHEME and the closing zero.
int xbrl_model::load_qjk_is_entity_concept(const char* name, char* scheme) {
  if (scheme) scheme[0] = 0;
  if (name == nullptr || std::strcmp(name, "EntityCentralIndexKey") != 0) return 0;
  if (scheme) std::strcpy(scheme, CIK_SCHEME);
  return 1;
}

int xbrl_model::load_qjk_is_abstract_concept(const char* name) { return name && abstract_name(name) ? 1 : 0; }

// A qualified name's prefix "custom" stands for the log's own prefix.
std::string xbrl_model::load_qjk_custom_name(const std::string& prefix, const std::string& name) {
  // If the log has named no prefix of its own, "custom" stays as written.
  const std::string own = prefix == "custom" && qjk_state->custom_prefix[0] ? qjk_state->custom_prefix : prefix;
  return own + ":" + name;
}

// ---- Loading ----

int xbrl_model::load_transaction_log(const char* file, class log* messages, progress* indicator, unsigned long map_flags) {
  // The mapping is a local object and ends with this call, after the replay has finished. The
  // count of failed commands from the other overload is passed on unchanged.
  mapped_data document;
  const int result = web_document::map(&document, file, map_flags);
  if (result < 0) return result;
  return load_transaction_log(&document, messages, indicator);
}

int xbrl_model::load_qjk_start(mapped_data* document, class log* messages) {
  int result;
  if ((result = initialize_instance_data()) < 0 || (result = initialize_taxonomy_data()) < 0) return result;
  control = (control & ~0xF0u) | SOURCE_QJK;
  if ((result = prefixes.prepare("ptm", 0)) < 0) return result;
  qjk_text[0] = 0;
  // The state is made once per model and reused by later loads, which is why each field is reset
  // by hand below. A field added to the state needs its own reset here, or it will leak from one
  // load into the next.
  if (qjk_state == nullptr) {
    xm_qjk_state_s* made = new (std::nothrow) xm_qjk_state_s();
    if (made == nullptr) return ERROR_MEMORY;
    if ((result = set_qjk_state(made, &free_state)) < 0) return result;
  }
  xm_qjk_state_s& s = *qjk_state;
  // What one load builds starts anew; the context counter and the custom
  // prefix carry over.
  const uint32_t counter = s.context_counter;
  std::string custom = s.custom_prefix;
  // The reset drops the reader of an earlier load along with the log it had parsed.
  s.reader.reset(new (std::nothrow) vtq_log());
  if (!s.reader) return ERROR_MEMORY;
  s.document = document;
  s.messages = messages;
  s.error_count = 0;
  s.context_id = 0;
  s.context_index = -1;
  s.context_key[0] = 0;
  s.has_dimensions = false;
  s.dimensions.clear();
  s.context_map.clear();
  s.context_lookup.clear();
  s.context_counter = counter;
  s.report_period.clear();
  s.period_start[0] = s.period_end[0] = s.entity_id[0] = s.entity_scheme[0] = 0;
  s.units.clear();
  s.unit_override = 0;
  s.element[0] = s.element_prefix[0] = s.element_name[0] = 0;
  s.element_pending = 0;
  s.custom_concepts.clear();
  s.current_label = 0;
  s.label_lookup.clear();
  s.row_data = vtq_element_s{};
  s.tree_index = -1;
  s.order = 0;
  std::snprintf(s.custom_prefix, sizeof s.custom_prefix, "%s", custom.c_str());
  // A failing reset counts only if the pool is already allocated. On a first load there may be
  // nothing to reset, and the pool is then set up by the last line.
  if ((result = s.custom_pool.reset()) < 0 && s.custom_pool.is_pool_allocated()) return result;
  return s.custom_pool.item_is_initialized() ? 0 : s.custom_pool.item_initialize_pool(200);
}

// The headers: source, period, entity and the namespace of the custom
// prefix.
void xbrl_model::load_qjk_headers(class log* messages) {
  xm_qjk_state_s& s = *qjk_state;
  vtq_log& reader = *s.reader;
  std::snprintf(source_file, sizeof source_file, "%s", reader.source);
  if (reader.period[0]) {
    // The key holds 19 characters; a longer header is cut to them.
    char period[QJK_KEY_SIZE];
    copy_fit(period, sizeof period, reader.period);
    // The report period also becomes the current context key, so facts that come before the first
    // context command are placed in the report's own period without dimensions.
    s.report_period = period;
    load_qjk_dates_to_iso(period, s.period_start, s.period_end);
    s.context_id = 0;
    s.context_index = -1;
    s.has_dimensions = false;
    std::memcpy(s.context_key, period, sizeof period);
  }
  // An empty entity header leaves the field empty, and load_qjk_fact_set may then take the id from
  // the EntityCentralIndexKey fact.
  if (reader.entity_id[0]) copy_fit(s.entity_id, sizeof s.entity_id, reader.entity_id);
  if (reader.entity_scheme[0]) copy_fit(s.entity_scheme, sizeof s.entity_scheme, reader.entity_scheme);
  const std::string name_space = reader.name_space;
  if (name_space.empty()) {
    if (messages) messages->add_message(4, "Load Error (qjk): Missing Namespace Information");
    return;
  }
  // The header reads prefix, middle, date: "abc_corp_20231231" gives prefix "abc", middle "corp"
  // and date "2023-12-31". Splitting at the first and the last underscore lets the middle contain
  // some. The prefix is stored before the date is checked, so it stays in force even when the date
  // is rejected.
  const size_t first = name_space.find('_');
  if (first == std::string::npos) return;
  const std::string prefix = name_space.substr(0, first);
  copy_fit(s.custom_prefix, sizeof s.custom_prefix, prefix.c_str());
  copy_fit(entry_point_prefix, sizeof entry_point_prefix, prefix.c_str());
  const size_t last = name_space.rfind('_');
  if (last == first) return;
  const std::string middle = name_space.substr(first + 1, last - first - 1), date = name_space.substr(last + 1);
  if (date.size() != 8 || !std::all_of(date.begin(), date.end(), is_digit)) {
    if (messages) messages->add_message(4, "Load Error (qjk): Syntax error in namespace date");
    return;
  }
  const std::string uri = "http://" + middle + "/" + date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6, 2);
  copy_fit(entry_point_namespace, 256, uri.c_str());
}

// Returns a negative code when the load cannot go on, otherwise the number of failed commands, so
// a positive result means a model was built with gaps. The log is parsed completely and its
// headers applied before the replay, because contexts need the report period and custom names need
// the prefix.
int xbrl_model::load_transaction_log(mapped_data* document, class log* messages, progress* indicator) {
  if (document == nullptr) return ERROR_PARAMETER;
  int result;
  if ((result = load_qjk_start(document, messages)) < 0) return result;
  xm_qjk_state_s& s = *qjk_state;
  vtq_log& reader = *s.reader;
  if ((result = reader.read_log(document, messages, indicator)) < 0) return result;
  load_qjk_headers(messages);
  log_entry_s position{};
  position.type = 4;
  if (messages) messages->set_target(&position, reader.source);
  char log_name[4096];
  if (file::get_filename(document->get_filename(), log_name, sizeof log_name) < 0) log_name[0] = 0;

  int failures = 0;
  for (int i = 0; i < reader.record_count(); ++i) {
    const vtq_log_command_s* record = reader.record(i);
    xm_qjk_entry_s entry{};
    entry.type = record->command;
    // The entry starts zeroed, so parameters the record lacks are null; the handlers rely on that
    // to detect them. Parameters beyond QJK_MAX_PARAMETERS are dropped.
    entry.parameter_count = std::min(record->parameter_count, QJK_MAX_PARAMETERS);
    for (int k = 0; k < entry.parameter_count; ++k) entry.parameters[k] = reader.parameter(record, k);
    entry.element_index = record->engram_index;
    entry.sx = record->start_column;
    entry.sy = record->start_line;
    entry.ex = record->end_column;
    entry.ey = record->end_line;
    entry.line = record->line;
    // Cleared for each command, because load_qjk_report prefers a text found in s.message and
    // would otherwise repeat the one from an earlier failure.
    s.item_name[0] = s.message[0] = 0;
    result = load_qjk_dispatch(&entry);
    if (result >= 0) continue;
    // A severe result ends the load at once, before the entity cleanup and the sorting. Other
    // failures cost just their own command.
    if (IsSevere(result)) return result;
    // Masking drops the parameter digit, so both MISSING and MISSING_FIRST match. At error_level 2
    // such commands are passed over without being reported or counted, provided there is a message
    // log.
    const bool missing = (result & 0xFF0) == 0x010;
    if (missing && messages && error_level == 2) continue;
    ++failures;
    if (messages) load_qjk_report(&entry, result, &position, log_name);
  }
  if (reader.taxonomy[0]) {
    std::string name = reader.taxonomy;
    const size_t cut = xm_text::find_nc(name, "-(No-Default-Imports)");
    // The marker and what follows it are cut off. A name that begins with the marker is kept
    // whole, since cutting would leave nothing.
    if (cut != std::string::npos && cut > 0) name.resize(cut);
    std::snprintf(schema_reference, sizeof schema_reference, "nickname: %s", name.c_str());
  }
  result = load_qjk_queue_custom_concepts(qjk_state);
  // ERROR_EXIT from the queue step does not fail the load.
  if (result < 0 && result != ERROR_EXIT) return result;
  if ((result = load_qjk_cleanup_entity(qjk_state)) < 0) return result;
  // The state outlives this call but the message log belongs to the caller, so the pointer is
  // dropped.
  s.messages = nullptr;
  // Sorting waits for the end of the replay, which keeps context positions in context_index and
  // context_map and would pick wrong contexts if the order changed under it.
  if ((result = sort_contexts()) < 0 || (result = sort_units()) < 0) return result;
  return failures;
}

int xbrl_model::load_qjk_dispatch(xm_qjk_entry_s* entry) {
  xm_qjk_state_s* s = qjk_state;
  switch (entry->type) {
    case VTQ_LOG_SET_PRESENTATION: return load_qjk_presentation_set(entry, s);
    case VTQ_LOG_SET_ELEMENT: return load_qjk_element_set(entry, s);
    case VTQ_LOG_SET_CONTEXT:
    // Both context commands only select a context. The model gets one when a fact asks for it, so
    // contexts without facts are never added.
    case VTQ_LOG_ADD_CONTEXT: return load_qjk_context_set(entry, s);
    case VTQ_LOG_OVERRIDE_UNIT: return load_qjk_unit_override(entry, s);
    case VTQ_LOG_SET_FACT: return load_qjk_fact_set(entry, s);
    case VTQ_LOG_SET_LABEL: return load_qjk_label_set(entry, s);
    case VTQ_LOG_ADD_PRESENTATION: return load_qjk_presentation_add(entry, s);
    case VTQ_LOG_ADD_UNIT: return load_qjk_unit_add(entry, s);
    // Ends the override for the facts that follow; the units already defined stay in the table and
    // in the model.
    case VTQ_LOG_REMOVE_UNITS: s->unit_override = 0; return 0;
    // Commands without a handler are accepted silently and do not count as failures.
    default: return 0;
  }
}

// The caller must have a message log, as s.messages is used unchecked. A result carrying 0x33, for
// example, has kind 0x030 and number 3 and reads "Parameter too large 3 for" the command's name.
void xbrl_model::load_qjk_report(const xm_qjk_entry_s* entry, int result, log_entry_s* position, const char* log_name) {
  xm_qjk_state_s& s = *qjk_state;
  const int number = result & 0xF;
  const char* keyword = vtq_log::command_name(entry->type);
  char text[128];
  if (number)
    std::snprintf(text, sizeof text, "%d for '%s'", number, keyword ? keyword : "");
  else
    std::snprintf(text, sizeof text, "for '%s'", keyword ? keyword : "");
  position->sx = entry->sx;
  position->sy = entry->sy;
  class log* messages = s.messages;
  // A handler that has written its own message wins over the generic text. It is passed as an
  // argument to "%s" because it can contain names from the log, whose percent signs must not act
  // as a format.
  if (s.message[0]) {
    messages->add_message(position, "%s", s.message);
    return;
  }
  switch (result & 0xFF0) {
    case 0x010:
      messages->add_message(position, "Load Error (qjk): Missing parameter %s, line %d of %s", text, entry->line + 1, log_name);
      break;
    case 0x020: messages->add_message(position, "Load Error (qjk): Item '%s' not found %s", s.item_name, text); break;
    case 0x030: messages->add_message(position, "Load Error (qjk): Parameter too large %s", text); break;
    case 0x040: messages->add_message(position, "Load Error (qjk): Syntax error in parameter %s", text); break;
    default: messages->add_message(position, "Load Error (qjk): Unknown with parameter %s", text); break;
  }
}

// ---- Contexts ----

int xbrl_model::load_qjk_context_set(xm_qjk_entry_s* entry, xm_qjk_state_s* s) {
  // The parameter is an optional period followed by an optional dimension list. "-report-_A_m1"
  // and plain "A_m1" use the report period, while "20231231_A_m1" brings its own.
  const char* parameter = entry->parameters[0];
  if (parameter == nullptr) return MISSING;
  char key[QJK_KEY_SIZE];
  const char* list = parameter;
  if (std::strncmp(parameter, "-report-", 8) == 0) {
    copy_fit(key, sizeof key, s->report_period.c_str());
    list = parameter + 8;
  } else if (is_digit(parameter[0])) {
    const size_t length = std::strlen(parameter);
    // A digit after the underscore marks a second date. "20230101_20231231_A_m1" takes 17
    // characters as key and leaves "_A_m1", whereas "20231231_A_m1" takes 8. The longest key, 17
    // characters and a zero, fits in the key's 20 bytes.
    const size_t taken = length > 9 && parameter[8] == '_' && is_digit(parameter[9]) ? std::min<size_t>(17, length)
                                                                                      : std::min<size_t>(8, length);
    std::memcpy(key, parameter, taken);
    key[taken] = 0;
    list = parameter + taken;
  } else {
    copy_fit(key, sizeof key, s->report_period.c_str());
  }
  if (list[0] == '_') ++list;
  const bool has_list = list[0] != 0;
  // Selecting the current context again keeps its id and index, which saves the next fact a
  // lookup. A list that cannot be split does not return 1 and so counts as a change.
  if (s->context_key[0] && std::strcmp(key, s->context_key) == 0 &&
      load_qjk_dim_match(has_list ? list : nullptr, s->has_dimensions ? s->dimensions.c_str() : nullptr) == 1)
    return 0;
  s->context_id = 0;
  // An index of -1 tells load_qjk_fact_set that this selection still has to be activated.
  s->context_index = -1;
  std::memcpy(s->context_key, key, sizeof key);
  s->has_dimensions = has_list;
  s->dimensions = has_list ? list : "";
  return 0;
}

int xbrl_model::load_qjk_activate_context(xm_qjk_state_s* s) {
  // Returns the index of the selected context, reusing one made earlier in this load for the same
  // period and dimensions, or adding a new one. Either way the state's id and index are set, so
  // further facts go straight to it.
  const std::string lookup = map_key(s->context_key, s->has_dimensions, s->dimensions);
  const auto known = s->context_lookup.find(lookup);
  if (known != s->context_lookup.end()) {
    const xm_qjk_context_entry_s& found = s->context_map[static_cast<size_t>(known->second)];
    s->context_id = found.id;
    s->context_index = found.index;
    return found.index;
  }
  xm_context_s context{};
  const char* key = s->context_key;
  if (std::strncmp(key, "-report-", 8) != 0 && is_digit(key[0])) {
    load_qjk_dates_to_iso(key, context.date_a, context.date_b);
  } else {
    std::snprintf(context.date_a, sizeof context.date_a, "%s", s->period_start);
    std::snprintf(context.date_b, sizeof context.date_b, "%s", s->period_end);
  }
  // An end date makes a span (2), a start date alone a point in time (1), and neither gives 0, as
  // happens when the log has no period header.
  context.period_kind = context.date_b[0] ? 2 : context.date_a[0] ? 1 : 0;
  int result;
  if (s->has_dimensions && (result = load_qjk_context_members(s, &context)) < 0) return result;
  char id[32];
  // The counter is written in hexadecimal, so 10 becomes "c-000a". It continues from one load to
  // the next.
  std::snprintf(id, sizeof id, "c-%04x", s->context_counter++);
  if ((result = put_text(id, &context.id)) < 0 || (result = put_text(s->entity_id, &context.entity)) < 0 ||
      (result = put_text(s->entity_scheme, &context.scheme)) < 0)
    return result;
  context.c_sx = context.c_sy = context.c_ex = context.c_ey = -1;
  const int index = add_context(&context);
  if (index < 0) return index;
  s->context_id = context.id;
  s->context_index = index;
  xm_qjk_context_entry_s made{};
  made.id = context.id;
  made.index = index;
  std::snprintf(made.key, sizeof made.key, "%s", key);
  made.has_dimensions = s->has_dimensions;
  made.dimensions = s->dimensions;
  // The size before push_back is the position the new entry is about to get, so these two lines
  // must keep their order.
  s->context_lookup[lookup] = static_cast<int>(s->context_map.size());
  s->context_map.push_back(std::move(made));
  return index;
}

int xbrl_model::load_qjk_context_members(xm_qjk_state_s* s, xm_context_s* context) {
  xm_qjk_d_list_s list;
  int result = load_qjk_crack_dim_list(s->dimensions.c_str(), &list);
  if (result < 0) return result;
  // The slot in the context follows the position in the list. A pair whose dimension lacks a
  // prefix is reported and skipped, and its slot stays zero.
  for (int i = 0; i < list.count; ++i) {
    char prefix[256], name[1024];
    if (split_qname(list.dimension[i], prefix, sizeof prefix, name, sizeof name) < 0 || !prefix[0]) {
      if (s->messages) s->messages->add_message(4, "QJK Load Error: Invalid QName on context member");
      continue;
    }
    std::string dimension = load_qjk_custom_name(prefix, name);
    // The prefix is taken from the finished name, not from the split, because "custom" may have
    // been replaced by then.
    if ((result = load_qjk_add_prefix(dimension.substr(0, dimension.find(':')).c_str())) < 0 ||
        (result = put_text(dimension.c_str(), &context->dimension[i])) < 0)
      return result;
    std::string member = list.member[i];
    // Flag 2 marks a member kept as plain text and flag 1 a qualified name. A member such as
    // "abc:East" becomes 1, while "East" has no prefix and stays 2.
    context->member_flags[i] = 2;
    if (split_qname(list.member[i], prefix, sizeof prefix, name, sizeof name) >= 0 && prefix[0] && name[0]) {
      member = load_qjk_custom_name(prefix, name);
      if ((result = load_qjk_add_prefix(member.substr(0, member.find(':')).c_str())) < 0) return result;
      context->member_flags[i] = 1;
    }
    if ((result = put_text(member.c_str(), &context->value[i])) < 0) return result;
  }
  return 0;
}

int xbrl_model::load_qjk_cleanup_entity(xm_qjk_state_s* s) {
  // Contexts made before the entity was known have zero handles for it. They are filled here with
  // the id and scheme found during the replay, or with ten zeros and the CIK scheme if the log
  // gave none. Handles already set are left alone.
  if (!s->entity_id[0]) std::strcpy(s->entity_id, "0000000000");
  if (!s->entity_scheme[0]) std::strcpy(s->entity_scheme, CIK_SCHEME);
  uint32_t entity = 0, scheme = 0;
  int result;
  if ((result = put_text(s->entity_id, &entity)) < 0 || (result = put_text(s->entity_scheme, &scheme)) < 0) return result;
  for (int i = 0; i < contexts.count(); ++i) {
    xm_context_s* context = contexts.at(i);
    if (context->scheme == 0) context->scheme = scheme;
    if (context->entity == 0) context->entity = entity;
  }
  return 0;
}

// ---- Elements, facts, labels ----

int xbrl_model::load_qjk_element_set(xm_qjk_entry_s* entry, xm_qjk_state_s* s) {
  // Cleared before the parameter is checked, so the row settings of the previous element cannot
  // reach this one even when the command fails.
  s->row_data = vtq_element_s{};
  const char* qname = entry->parameters[0];
  if (qname == nullptr) return MISSING;
  char prefix[256], name[1024];
  if (split_qname(qname, prefix, sizeof prefix, name, sizeof name) < 0) return ERROR_OVERFLOW | 0x31;
  if (std::strcmp(prefix, "custom") == 0 && s->custom_prefix[0]) copy_fit(prefix, sizeof prefix, s->custom_prefix);
  std::snprintf(s->element, sizeof s->element, "%s:%s", prefix, name);
  // Whole arrays are copied, so element_prefix and element_name must be at least as large as the
  // 256 and 1024 bytes used here.
  std::memcpy(s->element_prefix, prefix, sizeof prefix);
  std::memcpy(s->element_name, name, sizeof name);
  if (!no_text(entry->parameters[1])) vtq_support::rowdata_to_value(entry->parameters[1], &s->row_data);
  // Requests one presentation row, which the next fact command adds. It is set before the prefix
  // check, so a name without prefix still gets its row.
  s->element_pending = 1;
  // A name without prefix names no vocabulary: the command fails, the
  // replay goes on.
  if (!prefix[0]) return ERROR_SYNTAX | 0x41;
  int result;
  if ((result = load_qjk_add_prefix(prefix)) < 0) return result;
  // Elements under the log's own prefix are collected once each, by full name, in custom_pool.
  if (s->custom_prefix[0] && std::strcmp(prefix, s->custom_prefix) == 0 &&
      s->custom_pool.item_find_entry(s->element, nullptr, nullptr) < 0 &&
      (result = s->custom_pool.item_add_entry(s->element, "")) < 0)
    return result;
  return 0;
}

int xbrl_model::load_qjk_fact_set(xm_qjk_entry_s* entry, xm_qjk_state_s* s) {
  const char* value = entry->parameters[0];
  // Has to come before the context is activated, so that a context made for this very fact already
  // carries the entity. An id from the header takes precedence.
  if (!s->entity_id[0] && std::strcmp(s->element_name, "EntityCentralIndexKey") == 0 && value) {
    copy_fit(s->entity_id, sizeof s->entity_id, value);
    if (!s->entity_scheme[0]) std::strcpy(s->entity_scheme, CIK_SCHEME);
  }
  int result;
  if (s->context_index < 0 && (result = load_qjk_activate_context(s)) < 0) return result;
  xm_fact_s fact{};
  if ((result = put_text(s->element, &fact.element)) < 0 || (result = put_text(s->element_prefix, &fact.prefix)) < 0 ||
      (result = put_text(s->element_name, &fact.concept_)) < 0 || (result = put_text(value, &fact.raw_data)) < 0)
    return result;
  fact.context_id = s->context_id;
  fact.context_x = s->context_index;
  fact.unit_id = s->unit_override;
  fact.precision = -1;
  fact.attributes = s->row_data.negated ? FACT_NEGATED : 0;
  fact.d_sx = entry->sx;
  fact.d_sy = entry->sy;
  fact.d_ex = entry->ex;
  fact.d_ey = entry->ey;
  fact.o_sx = fact.o_sy = fact.o_ex = fact.o_ey = fact.c_sx = fact.c_sy = fact.c_ex = fact.c_ey = -1;
  // An abstract element gets no fact, but the command still activates the context and places the
  // element's row below.
  if (!abstract_name(s->element_name) && (result = add_fact(&fact)) < 0) return result;
  // The first fact after the element command adds the row. More facts for the same element, say
  // for other periods, add no further rows.
  if (s->element_pending) {
    xm_p_entry_s placed{};
    placed.m_x = s->tree_index;
    placed.order = s->order++;
    placed.indent = static_cast<int32_t>(s->row_data.indent);
    placed.prefix = fact.prefix;
    placed.concept_ = fact.concept_;
    placed.label = s->current_label;
    // These flags come from the row data of the element command; the abstract bit does not depend
    // on the name ending tested above.
    placed.pe_flags = (s->row_data.abstract ? 0x10000u : 0) | (s->row_data.negated ? 0x40000u : 0) |
                      (s->row_data.total ? 0x80000u : 0) | (s->row_data.calculation ? 0x20000u : 0);
    if ((result = add_presentation_entry(&placed)) < 0) return result;
    // The label is used up by this row. Without the reset, the next element would show it too if
    // it had no label of its own.
    s->current_label = 0;
    s->element_pending = 0;
  }
  return 0;
}

int xbrl_model::load_qjk_label_set(xm_qjk_entry_s* entry, xm_qjk_state_s* s) {
  const char* text = entry->parameters[0];
  if (no_text(text)) return MISSING_FIRST;
  // The same text under another element is a separate label, so the key includes prefix and name.
  // The label belongs to the current element and must come after the element command and before
  // its fact to land on the right row.
  const std::string key = std::string(s->element_prefix) + '\x1F' + s->element_name + '\x1F' + text;
  const auto known = s->label_lookup.find(key);
  if (known != s->label_lookup.end()) {
    s->current_label = known->second;
    return 0;
  }
  xm_label_s label{};
  int result;
  if ((result = put_text(text, &label.text)) < 0 || (result = put_text(s->element_prefix, &label.prefix)) < 0 ||
      (result = put_text(s->element_name, &label.concept_)) < 0)
    return result;
  label.concept_pos = -1;
  label.s_dx = label.s_lx = -1;
  label.la_flags = 0x10000;
  if ((result = add_label(&label)) < 0) return result;
  // The state keeps the handle of the text, not the label's position, since that is what a
  // presentation row stores.
  s->current_label = label.text;
  s->label_lookup[key] = label.text;
  return 0;
}

// ---- Presentation trees and units ----

int xbrl_model::load_qjk_presentation_tree(xm_qjk_entry_s* entry, xm_qjk_state_s* s, bool through_store) {
  // Makes the new tree the target of the rows that follow and restarts their order at 100. On
  // failure the previous tree and its order stay current.
  const char* title = entry->parameters[0];
  if (no_text(title)) return MISSING_FIRST;
  xm_p_index_s tree{};
  int result;
  if ((result = put_text(title, &tree.title)) < 0) return result;
  tree.spare_a = tree.spare_b = -1;
  tree.le_x = tree.lnk_x = tree.loc_x = tree.arc_x = -1;
  const int index = through_store ? add_presentation(&tree) : presentation_trees.append(tree, "pim");
  if (index < 0) return index;
  s->tree_index = index;
  s->order = 100;
  return 0;
}

int xbrl_model::load_qjk_presentation_set(xm_qjk_entry_s* entry, xm_qjk_state_s* s) {
  const int result = load_qjk_presentation_tree(entry, s, true);
  // The current element is placed again in the new tree by the next fact, even without another
  // element command. load_qjk_presentation_add leaves the pending mark as it is.
  if (result >= 0) s->element_pending = 1;
  return result;
}

int xbrl_model::load_qjk_presentation_add(xm_qjk_entry_s* entry, xm_qjk_state_s* s) {
  return load_qjk_presentation_tree(entry, s, false);
}

int xbrl_model::load_qjk_unit_add(xm_qjk_entry_s* entry, xm_qjk_state_s* s) {
  const char* const* p = entry->parameters;
  if (no_text(p[0])) return MISSING_FIRST;
  xm_qjk_unit_entry_s unit{};
  if (!copy_fit(unit.name, sizeof unit.name, p[0])) return ERROR_OVERFLOW | 0x31;
  if (!copy_fit(unit.second, sizeof unit.second, p[1])) return ERROR_OVERFLOW | 0x32;
  // A fourth parameter makes the unit a ratio. With "USD" and "shares" as third and fourth,
  // numerator and denominator are filled and measure stays empty; with "USD" alone, just measure
  // is filled.
  const bool divided = !no_text(p[3]);
  if (!copy_fit(divided ? unit.numerator : unit.measure, 64, p[2])) return ERROR_OVERFLOW | 0x33;
  if (divided && !copy_fit(unit.denominator, sizeof unit.denominator, p[3])) return ERROR_OVERFLOW | 0x34;
  // The first definition of a name stands, and a repeated one is ignored without an error, even if
  // its measures differ.
  for (const xm_qjk_unit_entry_s& known : s->units)
    if (std::strcmp(known.name, unit.name) == 0) return 0;
  xm_unit_s record{};
  int result;
  if ((result = put_text(unit.name, &record.id)) < 0 || (result = put_text(unit.measure, &record.measure[0])) < 0 ||
      (result = put_text(unit.numerator, &record.divide_numerator)) < 0 ||
      (result = put_text(unit.denominator, &record.divide_denominator)) < 0)
    return result;
  record.u_sx = record.u_sy = -1;
  if ((result = add_unit(&record)) < 0) return result;
  // The id is the text handle of the name. load_qjk_unit_override passes it on to the facts, so
  // the table entry is added only after the model has taken the unit.
  unit.id = record.id;
  s->units.push_back(unit);
  return 0;
}

int xbrl_model::load_qjk_unit_override(xm_qjk_entry_s* entry, xm_qjk_state_s* s) {
  const char* name = entry->parameters[0];
  // Cleared first, so an unknown name leaves the following facts without a unit instead of with
  // the previous one. An empty name simply ends the override. The unit must have been added
  // earlier in the log.
  s->unit_override = 0;
  if (no_text(name)) return 0;
  for (const xm_qjk_unit_entry_s& known : s->units)
    if (std::strcmp(known.name, name) == 0) {
      s->unit_override = known.id;
      return 0;
    }
  // The message shows at most 32 characters of the name; the comparison above used all of it.
  copy_fit(s->item_name, 33, name);
  std::snprintf(s->message, sizeof s->message, "Error: Unit '%s' not defined in unit table", s->item_name);
  return ERROR_EOD | 0x21;
}
