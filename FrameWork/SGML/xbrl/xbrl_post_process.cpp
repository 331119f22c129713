// Post-processing of a loaded report: the driver, the id index and the
// instance-side steps (data types, facts, automatic members, contexts,
// units, footnotes, duplicate ids). The taxonomy-side steps are in
// xbrl_post_linkbase.cpp.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/SGML/xbrl/xbrl_model_detail.h"
#include "FrameWork/SGML/xbrl/xbrl_model_search.h"
#include "FrameWork/SGML/xbrl/xbrl_post_process.h"
#include "FrameWork/SGML/xbrl/xbrl_post_report.h"
#include "FrameWork/SGML/xbrl/xbrl_qjk.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/strings/date_parse.h"
#include "FrameWork/Support/strings/xstring.h"

using xm_post::line1;

// Makes a shortened copy of a text for use in a message. A null pointer is read as an empty text,
// and the buffer holds eight bytes more than n. The result is a string of its own, so it stays
// valid after the buffer is gone.
std::string xm_post::cut(const char* text, int n) {
  std::vector<char> out(static_cast<size_t>(n) + 8);
  xString::trail_off(text ? text : "", out.data(), n);
  return out.data();
}

namespace {

constexpr int ID_INDEX_CAPACITY = 2000;
// These constants are single bits, so one record can carry several findings at once. Later steps
// read them back: a unit marked UNIT_DUPLICATE_ID, for instance, is kept out of the id index.
constexpr uint32_t DATA_TYPE_DUPLICATE = 0x30000000u;
constexpr uint32_t UNIT_DUPLICATE_ID = 0x01u, UNIT_DUPLICATE_CONTENT = 0x02u, UNIT_NOT_REFERENCED = 0x08u;
constexpr uint32_t FLOC_SYNTAX = 0x01u, FLOC_DUPLICATE = 0x04u, FLOC_NOT_FOUND = 0x08u, FLOC_NO_ARC = 0x10u;
constexpr uint32_t FARC_DUPLICATE = 0x01u, FARC_NO_FOOTNOTE = 0x04u;

// The local part of a qualified name.
std::string local_part(const char* qname) {
  // The cut is made at the first colon: "abc:Assets" gives "Assets", and a name without a colon
  // comes back whole.
  const char* colon = std::strchr(qname, ':');
  return colon ? colon + 1 : qname;
}

// The source is a field of several values inside the control word, so it is masked out and
// compared as a whole. Testing a single bit could match another source.
bool is_qjk(uint32_t control) { return (control & XM_SOURCE_MASK) == XM_SOURCE_QJK; }

// Appends one code point as one to four bytes of UTF-8. For 0xE9 the two-byte branch applies: 0xC0
// | 3 gives 0xC3, and 0x80 | 0x29 gives 0xA9. A code of 0x20AC takes three bytes: E2 82 AC.
void put_utf8(uint32_t code, std::string* out) {
  if (code < 0x80) {
    out->push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (code >> 6)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (code >> 12)));
    out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (code >> 18)));
    out->push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// The set is written out so that the result does not depend on the locale, and so that bytes above
// 0x7F, which may be negative as char, can be passed as they are.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// A value's markup reduced to its text: tags dropped, entities decoded,
// words joined by single blanks where white space or a tag stood. Entities
// that do not decode are kept as written and listed.
std::string plain_text(const char* raw, std::vector<std::string>* bad) {
  constexpr size_t LIMIT = 0x3FFFFF;
  std::string out;
  // Remembers that white space was passed. The blank is written just before the next token and not
  // at once, so leading and trailing white space leaves nothing: "  a  b " becomes "a b".
  bool pending = false;
  for (const char* p = raw; *p;) {
    if (is_space(*p)) {
      pending = true;
      ++p;
      continue;
    }
    if (*p == '<') {
      const char* close = std::strchr(p, '>');
      // A '<' with no closing '>' moves p to the terminator, which ends the loop, and the rest of
      // the value is dropped.
      p = close ? close + 1 : p + std::strlen(p);
      continue;
    }
    std::string token;
    if (*p == '&') {
      // An entity ends at its semicolon, but also at white space, at '<', at another '&' or at the
      // size limit, so a stray ampersand cannot swallow the text after it.
      const char* q = p + 1;
      while (*q && *q != ';' && !is_space(*q) && *q != '<' && *q != '&' && q - p < character_entities::CE_MAX_ENTITY_SIZE) ++q;
      // The semicolon belongs to the entity when there is one: "&amp;" has length 5, while "&amp"
      // before a blank has length 4. The length is at least 1, so p moves on even for a lone '&'.
      const size_t length = static_cast<size_t>(*q == ';' ? q + 1 - p : q - p);
      const std::string entity(p, length);
      p += length;
      uint32_t code = 0;
      int used = 0;
      // A decode counts when it used more than the ampersand itself. Characters the decoder left
      // unused are put back behind the decoded one as ordinary text.
      if (character_entities::entity_to_dchar(entity.c_str(), &code, 0, &used) >= 0 && used > 1) {
        put_utf8(code, &token);
        if (used < static_cast<int>(entity.size())) token += entity.substr(static_cast<size_t>(used));
      } else {
        bad->push_back(entity);
        token = entity;
      }
    } else {
      const char* q = p;
      while (*q && !is_space(*q) && *q != '<' && *q != '&') ++q;
      token.assign(p, static_cast<size_t>(q - p));
      p = q;
    }
    // The blank is tied to white space seen before this token. "AT&amp;T" is read as three tokens
    // with nothing pending between them, so it comes out as "AT&T".
    if (pending && !out.empty()) out.push_back(' ');
    pending = false;
    // A token that would pass the limit is left out as a whole and ends the loop, so a word or a
    // multi-byte character is not split.
    if (out.size() + token.size() > LIMIT) break;
    out += token;
  }
  return out;
}

// A context date: parsed as a date with a year, and as a file time. The end
// of a day written "T24:00:00" is read as the next day's start.
bool read_date(const char* written, FILETIME* time) {
  // The adjusted text is held in a local string because the pointer below refers to it during both
  // parses.
  const std::string date_text = xm_model::end_of_day_as_next_day(written);
  const char* text = date_text.c_str();
  SYSTEMTIME st{};
  WORD zone = 0;
  // A text that parses but yields year zero is refused here, before the file time is asked for.
  // The caller may use the time just when the result is true.
  if (date::iso_string_to_date_time(text, &st, &zone) < 0 || st.wYear == 0) return false;
  return date::iso_string_to_file_time(text, time) >= 0;
}

// A value that is a number: the classes of decimal types (plain numbers,
// money, shares, per-share amounts, percentages, pure numbers). Monetary and
// shares types are numbers too, so they get the nil and precision checks.
bool is_number_valued(int32_t class_number) {
  constexpr int32_t MONETARY = 9, NUMERIC = 12, PER_SHARE = 13, PERCENT = 14, PURE = 15, SHARES = 16;
  return class_number == MONETARY || class_number == NUMERIC || class_number == PER_SHARE ||
         class_number == PERCENT || class_number == PURE || class_number == SHARES;
}

uint64_t ticks(const FILETIME& t) {
  // Joining the halves turns the order of two times into one integer comparison. With a high part
  // of 1 and a low part of 0 the result is 4294967296, above the value of any time whose high part
  // is 0.
  return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | static_cast<uint64_t>(t.dwLowDateTime);
}

}  // namespace

// ---- The id index ----

int xbrl_model::unit_compare(void* model, const void* a, const void* b) {
  auto* m = static_cast<xbrl_model*>(model);
  // Both arguments are read through their first four bytes as a text offset. This works for id
  // entries as long as the id stays the first member of xm_id_entry_s; moving it would make the
  // sort compare other data.
  const uint32_t ka = *static_cast<const uint32_t*>(a), kb = *static_cast<const uint32_t*>(b);
  const char* ta = m->text(ka);
  const char* tb = m->text(kb);
  if ((ka && ta[0] == 0 && ka != XM_SEARCH_KEY) || (kb && tb[0] == 0 && kb != XM_SEARCH_KEY)) return 0;
  return xm_text::compare(ta, tb);
}

int xbrl_model::post_process_add_id(xm_id_index_s* ids, uint32_t id, int kind, int index, int s_dx, int s_lx,
                                    int column, int line) {
  if (ids == nullptr) return ERROR_PARAMETER;
  // An index that was not prepared beforehand is prepared on the first addition, so a caller may
  // pass in an empty one.
  if (!ids->entries.is_allocated()) {
    const int made = ids->entries.prepare("idi", ID_INDEX_CAPACITY);
    if (made < 0) return made;
  }
  // The index belongs to the first model that uses it. Entries hold text offsets, which have a
  // meaning only in the text store of their own model, so entries from a second model are refused.
  if (ids->owner == nullptr) ids->owner = this;
  if (ids->owner != this) {
    mb::internal("xbrl_model::post_process_add_id", 1, -1);
    return ERROR_CONDITION;
  }
  const xm_id_entry_s entry{id, kind, index, s_dx, s_lx, column, line};
  const int added = ids->entries.append(entry, "idi");
  // A non-negative result of append is reduced to 0, so callers need to test for a negative code
  // and nothing else.
  return added < 0 ? added : 0;
}

// Puts the entries in the order of unit_compare, as post_process_find_id and the neighbour
// comparison in post_process_ids require. A null or unprepared index is accepted and left alone.
int xbrl_model::post_process_sort_ids(xm_id_index_s* ids) {
  if (ids == nullptr || !ids->entries.is_allocated()) return 0;
  xm_id_entry_s* first = ids->entries.records();
  // The sort is stable, so entries with equal ids stay in the order they were added. As the driver
  // runs facts before contexts, a fact sharing its id with a context is named first in the
  // duplicate message.
  std::stable_sort(first, first + ids->entries.count(),
                   [this](const xm_id_entry_s& a, const xm_id_entry_s& b) { return unit_compare(this, &a, &b) < 0; });
  return 0;
}

// The kind is the position in the table of names, so the table and the kind numbers must stay in
// step. A kind outside 1 to 5 gives an empty text. The destination must have room for the longest
// name, "context", and its terminator: 8 bytes.
int xbrl_model::post_process_get_id_type(int kind, char* dst) {
  static const char* const names[] = {"", "context", "fact", "unit", "concept", "label"};
  if (dst) std::strcpy(dst, kind >= 1 && kind <= 5 ? names[kind] : "");
  return 0;
}

// Looks an id up by binary search terms and returns its position in the index, or a negative code.
// The index must have been sorted after the last addition; entries added later may not be found.
int xbrl_model::post_process_find_id(xm_id_index_s* ids, const char* id) {
  if (ids == nullptr || id == nullptr || !ids->entries.is_allocated()) return ERROR_EOD;
  // The searched text is lent to the model for the length of a search, so one search may not start
  // while another is under way.
  if (xm_search::search_busy(this, "xbrl_model::post_process_find_id")) return ERROR_CONTEXT;
  int found;
  {
    // The probe has no text offset of its own. XM_SEARCH_KEY stands in for it, and the hold ties
    // that marker to the id until the end of this block, so the search must stay inside the block.
    xm_search::key_hold hold(this, id);
    xm_id_entry_s probe{};
    probe.id = XM_SEARCH_KEY;
    found = xm_search::search_records(this, ids->entries, xm_search::by(this, &xm_id_entry_s::id), probe, false);
  }
  // The hit is confirmed with an exact comparison, so a record that merely ranks as equal in the
  // search order is not taken for the id.
  if (found < 0 || std::strcmp(text(ids->entries.at(found)->id), id) != 0) return ERROR_EOD;
  return found;
}

// ---- The driver ----

int xbrl_model::post_process(class log* messages, progress* indicator) {
  // The order of the steps below matters. Facts come first after the data types because they raise
  // the reference counts by which contexts and units are judged; the ids gathered by these three
  // steps are then sorted for the footnote locators.
  int result = load_standard_data_types(messages, 1);
  if (result < 0) {
    mb::internal("xbrl_model::post_process", 1, result);
    return result;
  }
  if (is_qjk(control)) {
    if (qjk_state) {
      // The queue is worked off before the table is sorted and before automatic members are looked
      // for, so concepts it brings in are taken into account by both.
      qjk_state->messages = messages;
      if ((result = load_qjk_process_concept_queue(qjk_state)) < 0) return result;
    }
    if (control & XM_CONTROL_CONCEPTS_UNSORTED) sort_concepts();
    post_process_context_auto_members(nullptr);
  }
  // The steps below look concepts up by name, so a table still marked as unsorted is put in order
  // first, whatever the source of the report.
  if (control & XM_CONTROL_CONCEPTS_UNSORTED) sort_concepts();

  // The index lives for this one run. It is prepared and given its owner here, so the later steps
  // find it usable even when no id is ever added.
  xm_id_index_s ids;
  if ((result = ids.entries.prepare("idi", ID_INDEX_CAPACITY)) < 0) return result;
  ids.owner = this;
  // Each step returns the number of its findings or a negative error code. Just the negative codes
  // stop the run: a report with three bad facts gives 3 here and goes on to its contexts.
  if ((result = post_process_data_types(messages, indicator)) < 0 ||
      (result = post_process_facts(&ids, messages, indicator)) < 0 ||
      (result = post_process_contexts(&ids, messages, indicator)) < 0 ||
      (result = post_process_units(&ids, messages, indicator)) < 0)
    return result;
  // The footnote step searches the index, so it has to be sorted at this point. The order does not
  // cover entries added later, which is why post_process_ids sorts once more.
  post_process_sort_ids(&ids);
  if ((result = post_process_footnotes(&ids, messages, indicator)) < 0 ||
      (result = post_process_concepts(&ids, messages, indicator)) < 0 ||
      (result = post_process_label_ids(&ids, messages, indicator)) < 0 ||
      (result = post_process_ids(&ids, messages, indicator)) < 0 ||
      (result = post_process_labels(&ids, messages, indicator)) < 0 ||
      (result = post_process_calculations(&ids, messages, indicator)) < 0 ||
      (result = post_process_presentations(&ids, messages, indicator)) < 0 ||
      (result = post_process_references(&ids, messages, indicator)) < 0)
    return result;
  // The mark is set before the final sorts, so it stays set even if one of them fails. The result
  // is 0 on success, however many findings the steps had.
  control |= XM_CONTROL_POST_PROCESSED;
  if ((result = sort_calculations()) < 0 || (result = sort_labels()) < 0 || (result = sort_references()) < 0)
    return result;
  return 0;
}

// ---- Data types ----

int xbrl_model::post_process_data_types(class log* messages, progress*) {
  if (!(control & XM_CONTROL_STANDARD_TYPES)) {
    const int loaded = load_standard_data_types(messages, 0);
    if (loaded < 0) return loaded;
  }
  xm_post_report report(this, messages);
  const int count = data_types.count();
  // Compares neighbours, which relies on types of the same name standing next to each other in the
  // table.
  for (int j = 0; j + 1 < count;) {
    xm_data_type_s* a = data_types.at(j);
    const xm_data_type_s* b = data_types.at(j + 1);
    if (a == nullptr || b == nullptr) return ERROR_RANGE;
    if (std::strcmp(text(a->name), text(b->name)) != 0) {
      ++j;
      continue;
    }
    const char* ns_a = text(a->namespace_);
    // An empty namespace does not count as a match, so two types without one are judged by their
    // prefixes alone.
    const bool same_namespace = ns_a[0] != 0 && std::strcmp(ns_a, text(b->namespace_)) == 0;
    const bool same_prefix = std::strcmp(text(a->prefix), text(b->prefix)) == 0;
    if (!same_namespace && !same_prefix) {
      ++j;
      continue;
    }
    const std::string name = text(a->name), file_a = text(a->url), file_b = text(b->url);
    report.target_text(file_a.c_str());
    report.at(a->c_sx, a->c_sy);
    if (same_namespace) {
      report.type(report.high());
      report.say("Error: Duplicate Data Type '%s' at line %d of '%s' and line %d of '%s'", name.c_str(),
                 line1(a->c_sy), file_a.c_str(), line1(b->c_sy), file_b.c_str());
      // The flag is set for a shared namespace only. Types that share just name and prefix may
      // still be different types, so they get an advisory and stay unmarked.
      a->dt_flags |= DATA_TYPE_DUPLICATE;
    } else {
      report.type(LOG_ADVISORY);
      report.say("Advisory: Duplicate Data Type name & prefix '%s' at line %d of '%s' and line %d of '%s'",
                 name.c_str(), line1(a->c_sy), file_a.c_str(), line1(b->c_sy), file_b.c_str());
    }
    // Steps over both records of the reported pair, so a type is named in at most one message.
    j += 2;
  }
  return 0;
}

// ---- Facts ----

int xbrl_model::post_process_facts(xm_id_index_s* ids, class log* messages, progress*) {
  // Works in passes over the same table: references to contexts and units, then concepts, then
  // markup, then values, then ids. The value pass needs the data type copied from the concept and
  // the text left by the markup pass. The result is the number of findings counted, or a negative
  // code on failure.
  xm_post_report report(this, messages);
  int n = 0;
  const int count = facts.count();
  auto fact_at = [this](int i) { return facts.at(i); };
  // A tuple is in the tuple group, or in the group of another tuple.
  auto is_tuple_fact = [this](const xm_fact_s* f) {
    // Without concepts, or without a concept name, a fact cannot be known as a tuple and is
    // treated as an ordinary one, which needs a context.
    if (concepts.count() == 0 || f->concept_ == 0) return false;
    return xm_post::xbrl_group_of(*this, find_concept(text(f->concept_))) == XM_SUB_GROUP_TUPLE;
  };

  // Contexts and units.
  for (int i = 0; i < count; ++i) {
    xm_fact_s* f = fact_at(i);
    report.at(f->o_sx, f->o_sy);
    const char* context_id = text(f->context_id);
    if (context_id[0] == 0 && is_tuple_fact(f)) {
      // A tuple groups its items and has no context of its own.
    } else if (context_id[0] == 0) {
      // Fact numbers in messages count from one. XM_FACT_ERROR set here also makes the value pass
      // skip the fact.
      report.say("Error: Fact %d missing context reference at line %d", i + 1, line1(f->o_sy));
      f->attributes |= XM_FACT_ERROR | XM_FACT_CONTEXT_ERROR;
      ++n;
    } else {
      const int c = find_context(context_id);
      if (c < 0) {
        report.say("Error: Fact %d context not found '%s' at line %d", i + 1, context_id, line1(f->o_sy));
        f->attributes |= XM_FACT_ERROR | XM_FACT_CONTEXT_ERROR;
        ++n;
      } else {
        xm_context_s* context = contexts.at(c);
        // The position is stored, not the record, so the fact's link holds as long as the context
        // table keeps its order. The same goes for unit_x below.
        f->context_x = c;
        // Looks at the first member slot alone: a context with nothing in slot 0 counts as not
        // dimensional.
        f->dimensional_flag =
            (text(context->dimension[0])[0] || text(context->domain[0])[0] || text(context->value[0])[0]) ? 1 : 0;
        // post_process_contexts reads this count to find contexts without facts and to choose
        // which of two duplicates to mark.
        ++context->ref_cnt;
      }
    }
    const char* unit_id = text(f->unit_id);
    // A fact without a unit is not an error here, since texts and dates have none. Just a unit
    // that is named but not found is reported.
    if (unit_id[0]) {
      const int u = find_unit(unit_id);
      if (u < 0) {
        report.say("Error: Fact %d unit not found '%s' at line %d", i + 1, unit_id, line1(f->o_sy));
        f->attributes |= XM_FACT_ERROR | XM_FACT_UNIT_ERROR;
        ++n;
      } else {
        f->unit_x = u;
        ++units.at(u)->ref_cnt;
      }
    }
  }
  // With no concepts loaded there are no types to check values against, so the step ends with the
  // findings on contexts and units.
  if (concepts.count() == 0) return n;

  // Concepts.
  for (int i = 0; i < count; ++i) {
    xm_fact_s* f = fact_at(i);
    report.at(f->o_sx, f->o_sy);
    const char* name = text(f->concept_);
    if (name[0] == 0) {
      report.say("Error: Fact %d missing concept name at line %d", i + 1, line1(f->o_sy));
      f->attributes |= XM_FACT_ERROR | XM_FACT_CONCEPT_ERROR;
      ++n;
      continue;
    }
    const int c = find_concept(name);
    if (c < 0) {
      char where[32];
      log_make_line_number(f->o_sy, where);
      report.say("Error: Fact %d%s, concept '%s' not found", i + 1, where, xm_post::cut(text(f->element), 256).c_str());
      f->attributes |= XM_FACT_ERROR | XM_FACT_CONCEPT_ERROR;
      ++n;
      continue;
    }
    xm_concept_s* concept_record = concepts.at(c);
    // The concept's properties are copied into the fact, so the passes below can work from the
    // fact without another lookup. A fact whose concept was not found has left this pass already
    // and keeps its own values.
    f->concept_uri = concept_record->namespace_;
    f->abstract_flag = concept_record->abstract;
    f->nillable_flag = concept_record->nillable;
    f->period_type = concept_record->period_type;
    f->balance_type = concept_record->balance_type;
    std::memcpy(f->data_type, concept_record->data_type, XM_DATA_TYPE_SIZE);
    f->substitution_group = concept_record->substitution_group;
    f->concept_x = c;
    ++concept_record->fact_references;
  }

  // Transaction-log reports: raw texts take the form of their data type.
  if (is_qjk(control)) {
    // Runs before the markup pass, as both work on the raw texts.
    const int conformed = post_process_conform_facts(messages, report.entry());
    if (conformed < 0) return conformed;
  }

  // Markup in values of facts that are neither text blocks nor transformed.
  for (int i = 0; i < count; ++i) {
    const xm_fact_s* f = fact_at(i);
    if (f->transform != -1 || std::strstr(local_part(f->data_type).c_str(), "textBlockItemType")) continue;
    const char* raw = text(f->raw_data);
    // A value with neither character has nothing to strip or decode, so it is left as it is and
    // takes no new room in the text store.
    if (!std::strchr(raw, '<') && !std::strchr(raw, '&')) continue;
    std::vector<std::string> bad;
    const std::string plain = plain_text(raw, &bad);
    const int line = f->o_sy;
    report.at(f->o_sx, f->o_sy);
    for (const std::string& entity : bad) {
      report.say("Error: Fact %d at line %d, contains an invalid character entity '%s'", i + 1, line1(line),
                 xm_post::cut(entity.c_str(), 32).c_str());
      ++n;
    }
    // The raw pointer and the record pointer are not used after put_text, and the fact is fetched
    // again by its index. This keeps the write below right even if storing the text moves memory.
    uint32_t offset = 0;
    const int stored = put_text(plain.c_str(), &offset);
    if (stored < 0) return stored;
    xm_fact_s* again = fact_at(i);
    again->data = offset;
    // The plain text is stored even when an entity was bad, but the fact is marked, so the value
    // pass does not report it a second time.
    if (!bad.empty()) again->attributes |= XM_FACT_ERROR;
  }

  // Values against their data types.
  auto message = std::make_unique<char[]>(1024);
  for (int i = 0; i < count; ++i) {
    xm_fact_s* f = fact_at(i);
    // A fact with an earlier finding is not checked further, which avoids messages that merely
    // follow from the first one.
    if (f->attributes & XM_FACT_ERROR) continue;
    report.at(f->d_sx, f->d_sy);
    // The processed text is preferred; the raw text is used when there is none, as for values
    // without markup. A copy is taken because the checks below run while it is still needed for
    // messages.
    const std::string value = text(f->data)[0] ? text(f->data) : text(f->raw_data);
    // The length is limited by the size of the field, so a type name that fills it without a
    // terminator is read correctly.
    const std::string data_type(f->data_type, strnlen(f->data_type, XM_DATA_TYPE_SIZE));
    const int line = f->d_sy;
    if (f->nil) {
      if (!xm_model::empty(value.c_str()))
        report.say("Error: Fact has data and 'nil' flag on line %d '%s'", line1(line),
                   xm_post::cut(value.c_str(), 32).c_str());
      continue;
    }
    // An index of -1, for a fact without a type, makes it non-numeric and so keeps it out of the
    // empty-value and precision checks.
    const int type_index = data_type.empty() ? -1 : data_type_find(data_type.c_str(), 0);
    const bool numeric = type_index >= 0 && is_number_valued(data_types.at(type_index)->class_);
    if (xm_model::empty(value.c_str())) {
      if (numeric) {
        // When transaction-log state is present, an empty number is taken as nil and is not
        // reported. Other reports must state nil themselves.
        if (qjk_state) {
          f->nil = 1;
        } else {
          report.say("Error: Empty numeric fact is not marked 'nil' at line %d", line1(line));
          f->attributes |= XM_FACT_ERROR | XM_FACT_NIL_ERROR;
          ++n;
        }
      }
    } else if (!data_type.empty()) {
      // The buffer is shared by the whole pass. Clearing it keeps the reason given for one fact
      // from showing up in the message for another.
      message[0] = 0;
      const int checked = validate_against_data_type(value.c_str(), data_type.c_str(), message.get());
      f = fact_at(i);
      // ERROR_EOD is let through without a finding; other negative codes count as a syntax error
      // in the value.
      if (checked < 0 && checked != ERROR_EOD) {
        char where[32];
        log_make_line_number(line, where);
        std::string why = message.get();
        if (!why.empty()) {
          // The reason is joined to the end of a sentence, so its first letter is made small: "Too
          // long" becomes ", too long". The cast is needed because tolower is not defined for
          // negative char values.
          why[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(why[0])));
          why = ", " + why;
        }
        report.say("Error: Fact syntax%s '%s' concept '%s' data type '%s'%s", where,
                   xm_post::cut(value.c_str(), 32).c_str(), text(f->element), data_type.c_str(), why.c_str());
        f->attributes |= XM_FACT_ERROR | XM_FACT_DATA_TYPE_ERROR;
        ++n;
      }
    }
    if (f->nil) {
      const xm_concept_s* c = concepts.at(f->concept_x);
      if (c && !c->nillable) {
        report.say("Error: Fact is marked as 'nil' but the concept is not 'nillable' at line %d", line1(line));
        f->attributes |= XM_FACT_ERROR | XM_FACT_NIL_ERROR;
      }
    }
    if (numeric && text(f->unit_id)[0] && !f->nil) {
      if (f->precision == -1 && f->decimals == -1) {
        report.say("Error: Property 'precision' or 'decimals' must be defined for numeric fact at line %d",
                   line1(line));
        f->attributes |= XM_FACT_ERROR;
      } else if (f->precision != -1 && f->decimals != -1) {
        report.say("Error: Both 'precision' and 'decimals' properties cannot be defined together for numeric fact at "
                   "line %d",
                   line1(line));
        f->attributes |= XM_FACT_ERROR;
      }
    }
  }

  // Ids.
  for (int i = 0; i < count; ++i) {
    const xm_fact_s* f = fact_at(i);
    if (text(f->fact_id)[0] == 0) continue;
    // The 0 and -1 take the place of a taxonomy file position. post_process_ids does not read them
    // for facts, contexts and units, since it names the report itself for these kinds.
    const int added = post_process_add_id(ids, f->fact_id, XM_ID_FACT, i, 0, -1, f->c_sx, f->c_sy);
    if (added < 0) return added;
  }
  return n;
}

// ---- Automatic members of transaction-log contexts ----

int xbrl_model::post_process_context_auto_members(class log* messages) {
  // Adds a concept for each dimension, domain or explicit member that contexts name but the
  // concept table lacks. The table is sorted before the lookups, and the names are collected first
  // so that it does not change while it is being searched.
  sort_concepts();
  std::vector<std::string> names;
  for (int i = 0; i < contexts.count(); ++i) {
    const xm_context_s* c = contexts.at(i);
    if (c == nullptr) return ERROR_RANGE;
    for (int slot = 0; slot < XM_CONTEXT_MAX_MEMBERS; ++slot) {
      // A slot's value is a concept name just when the member is explicit. The value of a typed
      // member is plain data, so a 0 offset takes its place and is passed over as empty.
      const uint32_t candidates[] = {c->domain[slot], c->dimension[slot],
                                     (c->member_flags[slot] & XM_MEMBER_EXPLICIT) ? c->value[slot] : 0u};
      for (const uint32_t offset : candidates) {
        const char* qname = text(offset);
        if (qname[0] == 0) continue;
        if (find_concept(local_part(qname).c_str()) < 0) names.emplace_back(qname);
      }
    }
  }
  if (names.empty()) return 0;
  // Marks where the added concepts begin. The same name can be collected from many contexts, and
  // the scan below looks through this tail one by one because it is not sorted yet.
  const int first_added = concepts.count();
  for (const std::string& qname : names) {
    char prefix[256], local[4096];
    if (xString::sgml_get_qname_parts(qname.c_str(), prefix, sizeof prefix, local, sizeof local) < 0) continue;
    bool known = false;
    // The comparison is by local name, so "a:North" and "b:North" lead to one concept, which has
    // the prefix that came first.
    for (int k = first_added; k < concepts.count() && !known; ++k)
      known = std::strcmp(text(concepts.at(k)->name), local) == 0;
    if (known) continue;
    const char* found = std::strstr(local, "Domain");
    // True for a name that ends in "Domain" with something before it: "RegionDomain" gets the
    // string type, while "RegionNorth" and a bare "Domain" get the domain item type.
    const bool domain_word = found && found > local && found[6] == 0;
    // The record points into the local buffers, which are reused for the next name, so add_concept
    // has to be called within the same turn of the loop.
    xm_concept_p_s record{};
    record.name = local;
    record.prefix = prefix;
    record.source = source_file;
    record.namespace_ = entry_point_namespace;
    record.nillable = 1;
    record.period_type = 2;
    record.data_type = domain_word ? "xbrli:stringItemType" : "dtr-types:domainItemType";
    record.substitution_group = XM_SUB_GROUP_DIMENSION_ITEM;
    char msg[4096];
    const int added = add_concept(&record, msg);
    // A failed addition is logged if there is a log, and the loop goes on with the next name. It
    // does not change the result.
    if (added < 0 && messages)
      messages->add_message(-1, -1, LOG_ERROR, "Error 0x%08X: Auto Adding Member '%s:%s'", static_cast<unsigned>(added),
                            prefix, local);
  }
  // The new concepts were added behind the sorted part, so the table is sorted again before later
  // steps search it.
  sort_concepts();
  return 0;
}

// ---- Contexts ----

int xbrl_model::post_process_contexts_compare(void* model, const void* a, const void* b) {
  auto* m = static_cast<xbrl_model*>(model);
  xm_context_p_s pa{}, pb{};
  // The arguments point to positions in the context table, not to records. A position without a
  // record is compared as an empty form.
  const int ia = *static_cast<const int32_t*>(a), ib = *static_cast<const int32_t*>(b);
  if (const xm_context_s* c = m->contexts.at(ia)) m->context_structure_to_string_pointers(c, &pa);
  if (const xm_context_s* c = m->contexts.at(ib)) m->context_structure_to_string_pointers(c, &pb);
  return m->contexts_compare_all(&pa, &pb);
}

// Must run after post_process_facts, whose reference counts decide what is unreferenced and which
// duplicate is marked. The result is the number of findings, or a negative code when an id cannot
// be added.
int xbrl_model::post_process_contexts(xm_id_index_s* ids, class log* messages, progress*) {
  xm_post_report report(this, messages);
  int n = 0;
  const int count = contexts.count();

  // Duplicate ids (the table is sorted by id).
  for (int i = 0; i + 1 < count; ++i) {
    xm_context_s* a = contexts.at(i);
    xm_context_s* b = contexts.at(i + 1);
    // Of two neighbours with one id, the first is marked if no fact uses it, otherwise the second.
    // Three contexts with the same id give two messages, one for each neighbouring pair.
    if (std::strcmp(text(a->id), text(b->id)) != 0) continue;
    (a->ref_cnt == 0 ? a : b)->ct_flags |= XM_CONTEXT_DUPLICATE_ID;
    ++n;
    report.at(a->c_sx, a->c_sy);
    report.say("Error: Duplicate context ID '%s' defined on lines %d and %d of instance", text(a->id), line1(a->c_sy),
               line1(b->c_sy));
  }

  // Duplicate content, through an index array sorted by content.
  {
    // The comparable form of each context is built once here, as the sort compares a context many
    // times. The forms must not outlive a change to the contexts.
    std::vector<xm_context_p_s> forms(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) context_structure_to_string_pointers(contexts.at(i), &forms[static_cast<size_t>(i)]);
    // Sorting positions instead of records leaves the table in id order and keeps the context_x
    // values stored in the facts right.
    std::vector<int32_t> order(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) order[static_cast<size_t>(i)] = i;
    std::stable_sort(order.begin(), order.end(), [&](int32_t x, int32_t y) {
      return contexts_compare_all(&forms[static_cast<size_t>(x)], &forms[static_cast<size_t>(y)]) < 0;
    });
    // After the sort, contexts of equal content stand side by side, so comparing neighbours is
    // enough.
    for (size_t k = 0; k + 1 < order.size(); ++k) {
      const int x = order[k], y = order[k + 1];
      if (contexts_compare_all(&forms[static_cast<size_t>(x)], &forms[static_cast<size_t>(y)]) != 0) continue;
      xm_context_s* first = contexts.at(x);
      xm_context_s* second = contexts.at(y);
      (first->ref_cnt == 0 ? first : second)->ct_flags |= XM_CONTEXT_DUPLICATE_CONTENT;
      ++n;
      // The message names the context that comes first in the report and gives the lines in rising
      // order, whichever of the two was marked above.
      const xm_context_s* named = first->c_sy < second->c_sy ? first : second;
      const int low = std::min(first->c_sy, second->c_sy), high = std::max(first->c_sy, second->c_sy);
      report.at(named->c_sx, named->c_sy);
      report.say("Error: Duplicate context content '%s' defined on lines %d and %d of instance", text(named->id),
                 line1(low), line1(high));
    }
  }

  for (int i = 0; i < count; ++i) {
    xm_context_s* c = contexts.at(i);
    report.at(c->c_sx, c->c_sy);
    const char* id = text(c->id);
    // A context already marked by the duplicate checks is not also reported as unreferenced.
    // Transaction-log reports are exempt from this check.
    if (c->ref_cnt == 0 && !(c->ct_flags & XM_CONTEXT_ERROR_MASK) && !is_qjk(control)) {
      c->ct_flags |= XM_CONTEXT_NOT_REFERENCED;
      ++n;
      report.type(report.warning());
      if (report.warning() == LOG_WARNING)
        report.say("Warning: Context '%s' is not referenced, defined on line %d of instance", id, line1(c->c_sy));
      else
        report.say("Error: Context '%s' is not referenced, defined on line %d of instance", id, line1(c->c_sy));
      // The report object keeps its message type between calls, so it is set back here; otherwise
      // the errors below would go out at the warning level.
      report.type(report.high());
    }
    if (text(c->entity)[0] == 0) {
      c->ct_flags |= XM_CONTEXT_MISSING_CONTENT;
      ++n;
      report.say("Error: Context '%s' missing 'entity' as defined on line %d of instance", id, line1(c->c_sy));
    }
    if (c->date_a[0] == 0) {
      c->ct_flags |= XM_CONTEXT_MISSING_CONTENT;
      ++n;
      report.say("Error: Context '%s' missing 'period' value(s), defined on line %d of instance", id, line1(c->c_sy));
    }
    const std::string date_a(c->date_a, strnlen(c->date_a, XM_DATE_SIZE));
    const std::string date_b(c->date_b, strnlen(c->date_b, XM_DATE_SIZE));
    FILETIME time_a{}, time_b{};
    bool have_a = false, have_b = false;
    // "forever" is a valid period without a date, so it is not parsed and also takes no part in
    // the sequence check.
    if (!date_a.empty() && !xm_text::equal_nc(date_a.c_str(), "forever")) {
      have_a = read_date(date_a.c_str(), &time_a);
      if (!have_a) {
        c->ct_flags |= XM_CONTEXT_PROPERTY_ERROR;
        ++n;
        report.say("Error: Syntax error in date for context '%s' at line %d: '%s'", id, line1(c->c_sy), date_a.c_str());
      }
    }
    if (!date_b.empty()) {
      have_b = read_date(date_b.c_str(), &time_b);
      if (!have_b) {
        c->ct_flags |= XM_CONTEXT_PROPERTY_ERROR;
        ++n;
        report.say("Error: Syntax error in date for context '%s' at line %d: '%s'", id, line1(c->c_sy), date_b.c_str());
      }
    }
    // Sequence is checked when both dates could be read. A single date, or one with a syntax
    // error, has nothing to be compared with.
    if (have_a && have_b) {
      // A colon is taken as the sign of a time part: "2020-01-01T08:00:00" has one, "2020-01-01"
      // has none.
      const bool time_in_a = date_a.find(':') != std::string::npos, time_in_b = date_b.find(':') != std::string::npos;
      if (time_in_a != time_in_b) {
        c->ct_flags |= XM_CONTEXT_PROPERTY_ERROR;
        ++n;
        report.type(LOG_WARNING);
        report.say("Error: Both duration dates should have time or no time on context '%s' at line %d: '%s' -- '%s'",
                   id, line1(c->c_sy), date_a.c_str(), date_b.c_str());
        report.type(report.high());
      }
      // Plain dates may be equal, as a period of one day starts and ends on the same date. With
      // times the start must be earlier: from "2020-01-01T00:00:00" to "2020-01-01T24:00:00"
      // passes, since the end is read as the start of the next day.
      const bool in_order = (time_in_a || time_in_b) ? ticks(time_a) < ticks(time_b) : ticks(time_a) <= ticks(time_b);
      if (!in_order) {
        c->ct_flags |= XM_CONTEXT_PROPERTY_ERROR;
        ++n;
        report.say("Error: Duration dates out of sequence on context '%s' at line %d: '%s' -- '%s'", id,
                   line1(c->c_sy), date_a.c_str(), date_b.c_str());
      }
    }
  }
  if (concepts.count() == 0) return n;

  // Dimensions and members.
  for (int i = 0; i < count; ++i) {
    const xm_context_s* c = contexts.at(i);
    report.at(c->c_sx, c->c_sy);
    for (int slot = 0; slot < XM_CONTEXT_MAX_MEMBERS; ++slot) {
      struct look {
        uint32_t name;
        const char* message;
      };
      const std::string domain = text(c->domain[slot]), value = text(c->value[slot]);
      // A value is looked up as a member if it is explicit and not empty, and, where the slot also
      // has a domain, if it contains a colon. With a domain set, "42" is taken as data and
      // skipped, while "abc:North" is looked up.
      const bool member = (c->member_flags[slot] & XM_MEMBER_EXPLICIT) && !value.empty() &&
                          !(!domain.empty() && value.find(':') == std::string::npos);
      const look looks[] = {
          {c->domain[slot], "Error: Typed Dimension Axis '%s' concept not found for context '%s' at line %d"},
          {c->dimension[slot], "Error: Domain/Dimension '%s' concept not found for context '%s' at line %d"},
          {member ? c->value[slot] : 0u, "Error: Member '%s' concept not found for context '%s' at line %d"}};
      for (const look& l : looks) {
        const std::string qname = text(l.name);
        if (qname.empty()) continue;
        const int found = find_concept(local_part(qname.c_str()).c_str());
        if (found < 0) {
          report.say(l.message, qname.c_str(), text(c->id), line1(c->c_sy));
          ++n;
        } else {
          // Counts how often contexts use the concept, once for each slot entry that names it.
          ++concepts.at(found)->context_references;
        }
      }
    }
  }

  for (int i = 0; i < count; ++i) {
    const xm_context_s* c = contexts.at(i);
    // Contexts marked for a duplicate id stay out of the index. The pair was reported above, and
    // adding both would make post_process_ids report it again.
    if (text(c->id)[0] == 0 || (c->ct_flags & XM_CONTEXT_DUPLICATE_ID)) continue;
    const int added = post_process_add_id(ids, c->id, XM_ID_CONTEXT, i, 0, -1, c->c_sx, c->c_sy);
    if (added < 0) return added;
  }
  return n;
}

// ---- Units ----

int xbrl_model::post_process_units(xm_id_index_s* ids, class log* messages, progress*) {
  xm_post_report report(this, messages);
  int n = 0;
  const int count = units.count();
  // Measures are compared slot by slot, so the same measures in a different order count as
  // different content. Numerator and denominator must match too.
  auto same_content = [this](const xm_unit_s* a, const xm_unit_s* b) {
    for (int m = 0; m < XM_UNIT_MAX_MEASURES; ++m)
      if (std::strcmp(text(a->measure[m]), text(b->measure[m])) != 0) return false;
    return std::strcmp(text(a->divide_numerator), text(b->divide_numerator)) == 0 &&
           std::strcmp(text(a->divide_denominator), text(b->divide_denominator)) == 0;
  };
  for (int i = 0; i + 1 < count; ++i) {
    xm_unit_s* a = units.at(i);
    xm_unit_s* next = units.at(i + 1);
    // Equal ids are looked for among neighbours. Equal content can stand anywhere in the table, so
    // the loop below compares this unit with each one after it.
    if (std::strcmp(text(a->id), text(next->id)) == 0) {
      (a->ref_cnt == 0 ? a : next)->un_flags |= UNIT_DUPLICATE_ID;
      ++n;
      report.at(a->u_sx, a->u_sy);
      report.say("Error: Duplicate unit ID '%s' defined on lines %d and %d of instance", text(a->id), line1(a->u_sy),
                 line1(next->u_sy));
    }
    for (int k = i + 1; k < count; ++k) {
      xm_unit_s* b = units.at(k);
      if (!same_content(a, b)) continue;
      (a->ref_cnt == 0 ? a : b)->un_flags |= UNIT_DUPLICATE_CONTENT;
      ++n;
      // The message is placed at the unit further down in the report, while both ids and both
      // lines appear in its text.
      const xm_unit_s* at = a->u_sy > b->u_sy ? a : b;
      report.at(at->u_sx, at->u_sy);
      report.say("Error: Duplicate unit content '%s' and '%s' defined on lines %d and %d of instance", text(a->id),
                 text(b->id), line1(a->u_sy), line1(b->u_sy));
    }
  }
  // Unreferenced units are neither marked nor counted when the error level is 2.
  if ((control & XM_CONTROL_ERROR_LEVEL) != 2) {
    for (int i = 0; i < count; ++i) {
      xm_unit_s* u = units.at(i);
      // A unit that already has a finding, such as a duplicate, gets no advisory on top of it.
      if (u->ref_cnt != 0 || (u->un_flags & xm_post::LOW_FLAGS)) continue;
      u->un_flags |= UNIT_NOT_REFERENCED;
      ++n;
      report.at(u->u_sx, u->u_sy);
      report.type(LOG_ADVISORY);
      report.say("Advisory: Unit '%s' is not referenced, defined on line %d of instance", text(u->id), line1(u->u_sy));
      report.type(report.high());
    }
  }
  for (int i = 0; i < count; ++i) {
    const xm_unit_s* u = units.at(i);
    if (text(u->id)[0] == 0 || (u->un_flags & UNIT_DUPLICATE_ID)) continue;
    const int added = post_process_add_id(ids, u->id, XM_ID_UNIT, i, 0, -1, u->u_sx, u->u_sy);
    if (added < 0) return added;
  }
  return n;
}

// ---- Footnotes ----

int xbrl_model::post_process_footnotes(xm_id_index_s* ids, class log* messages, progress*) {
  // Follows the chain from locator to arc to footnote: a locator's href must name an id in the
  // index, its label must lead to an arc, and the arc's target must be a footnote. Each link found
  // raises a reference count, and the last two loops report what was never reached.
  xm_post_report report(this, messages);
  int n = 0;
  const int locator_count = footnote_locators.count(), arc_count = footnote_arcs.count();

  for (int i = 0; i < locator_count; ++i) {
    xm_locator_s* l = footnote_locators.at(i);
    report.at(l->o_sx, l->o_sy);
    const std::string href = text(l->href);
    // The href must point into the report itself: "#f1" is looked up as "f1", while "other.xml#f1"
    // is a syntax error here.
    if (href.empty() || href[0] != '#') {
      l->loc_flags |= FLOC_SYNTAX;
      ++n;
      report.say("Error: Locator href '%s' syntax error on line %d of instance", href.c_str(), line1(l->o_sy));
      continue;
    }
    // A negative code of any kind counts as not found. The search relies on the driver having
    // sorted the index just before this step.
    if (post_process_find_id(ids, href.c_str() + 1) < 0) {
      l->loc_flags |= FLOC_NOT_FOUND;
      ++n;
      report.say("Error: Locator href '%s' not found on line %d of instance", href.c_str(), line1(l->o_sy));
      continue;
    }
    const int arc = find_footnote_arc(text(l->label));
    if (arc >= 0) {
      ++footnote_arcs.at(arc)->ref_cnt;
    } else {
      l->loc_flags |= FLOC_NO_ARC;
      ++n;
      report.say("Error: Locator label '%s' arc not found on line %d of instance", text(l->label), line1(l->o_sy));
    }
  }

  for (int j = 0; j < locator_count; ++j) {
    xm_locator_s* a = footnote_locators.at(j);
    for (int k = j + 1; k < locator_count; ++k) {
      xm_locator_s* b = footnote_locators.at(k);
      // Leaving the loop at the first different href relies on locators with equal hrefs standing
      // together. Labels within such a run need no order, so a different label just moves on to
      // the next one.
      if (std::strcmp(text(a->href), text(b->href)) != 0) break;
      if (std::strcmp(text(a->label), text(b->label)) != 0) continue;
      (a->ref_cnt == 0 ? a : b)->loc_flags |= FLOC_DUPLICATE;
      ++n;
      report.at(a->o_sx, a->o_sy);
      report.say("Error: Duplicate locator '%s' - '%s' defined on lines %d and %d of instance", text(a->href),
                 text(a->label), line1(a->o_sy), line1(b->o_sy));
    }
  }

  for (int i = 0; i < arc_count; ++i) {
    xm_arc_s* a = footnote_arcs.at(i);
    const int found = find_footnote(text(a->to));
    if (found < 0) {
      a->arc_flags |= FARC_NO_FOOTNOTE;
      ++n;
      report.at(a->o_sx, a->o_sy);
      report.say("Error: Footnote entry for label '%s' in arc not found on line %d of instance", text(a->to),
                 line1(a->o_sy));
    } else {
      ++footnotes.at(found)->ref_cnt;
    }
  }

  for (int j = 0; j < arc_count; ++j) {
    xm_arc_s* a = footnote_arcs.at(j);
    // An arc already marked as a duplicate is not used as a starting point again, which keeps one
    // group of equal arcs from producing needless further pairs.
    if (a->arc_flags & FARC_DUPLICATE) continue;
    for (int k = j + 1; k < arc_count; ++k) {
      xm_arc_s* b = footnote_arcs.at(k);
      // As with the locators, the early exit relies on arcs with the same origin standing
      // together.
      if (std::strcmp(text(a->from), text(b->from)) != 0) break;
      if (std::strcmp(text(a->to), text(b->to)) != 0) continue;
      (a->ref_cnt == 0 ? a : b)->arc_flags |= FARC_DUPLICATE;
      ++n;
      report.at(a->o_sx, a->o_sy);
      report.say("Error: Duplicate footnote arc '%s' - '%s' defined on lines %d and %d of instance", text(a->from),
                 text(a->to), line1(a->o_sy), line1(b->o_sy));
    }
  }

  // Holds for both loops below. Their messages are not added to the count, so unreferenced arcs
  // and footnotes do not show in the result.
  report.type(report.warning());
  for (int i = 0; i < arc_count; ++i) {
    const xm_arc_s* a = footnote_arcs.at(i);
    // An arc with an earlier finding is passed over, so it is not reported twice.
    if ((a->arc_flags & xm_post::LOW_FLAGS) || a->ref_cnt != 0) continue;
    report.at(a->o_sx, a->o_sy);
    report.say("Warning: Unreferenced footnote arc '%s' - '%s' defined on line %d of instance", text(a->from),
               text(a->to), line1(a->o_sy));
  }
  for (int i = 0; i < footnotes.count(); ++i) {
    const xm_footnote_s* f = footnotes.at(i);
    if ((f->footnote_flags & xm_post::LOW_FLAGS) || f->ref_cnt != 0) continue;
    report.at(f->f_sx, f->f_sy);
    report.say("Warning: Unreferenced footnote '%s' defined on line %d of instance", text(f->label), line1(f->f_sy));
  }
  return n;
}

// ---- Duplicate ids ----

namespace {

// Instance records name the report itself; taxonomy records their file.
bool is_instance_kind(int kind) { return kind == XM_ID_CONTEXT || kind == XM_ID_FACT || kind == XM_ID_UNIT; }

}  // namespace

// Compares ids across kinds, where the earlier steps looked within one table: a fact and a unit
// that share an id are found here. It sorts first because entries may have been added since the
// driver's own sort.
int xbrl_model::post_process_ids(xm_id_index_s* ids, class log* messages, progress*) {
  post_process_sort_ids(ids);
  xm_post_report report(this, messages);
  int n = 0;
  const int count = ids->entries.count();
  for (int i = 0; i + 1 < count; ++i) {
    const xm_id_entry_s a = *ids->entries.at(i), b = *ids->entries.at(i + 1);
    if (std::strcmp(text(a.id), text(b.id)) != 0) continue;
    ++n;
    // The finding is counted before this test, so the result is the same whether or not messages
    // are wanted; just the work of building the text is saved.
    if (!report.on()) continue;
    char kind_a[16], kind_b[16], file_b[4096] = "";
    post_process_get_id_type(a.kind, kind_a);
    post_process_get_id_type(b.kind, kind_b);
    // The message is attached to the first entry's file and names the second one's in its text, so
    // the two are worked out separately. Taxonomy entries carry their file position in s_dx and
    // s_lx.
    if (is_instance_kind(b.kind))
      file::get_filename(source_file, file_b, sizeof file_b);
    else
      log_get_target(b.s_dx, b.s_lx, file_b, 256);
    if (is_instance_kind(a.kind))
      report.target_report();
    else
      report.target(a.s_dx, a.s_lx);
    report.at(a.column, a.line);
    report.say("Error: Duplicate ID '%s' defined on for '%s' on line %d and for '%s' on line %d of '%s'", text(a.id),
               kind_a, line1(a.line), kind_b, line1(b.line), file_b);
  }
  return n;
}
