// Loading Inline XBRL into the model: the document is mapped once by the
// Inline XBRL map, and its contexts, units and facts are read from the map
// with the format, sign, scale and continuations of each fact applied.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/ixbrl/ixbrl_formats.h"
#include "FrameWork/SGML/ixbrl/ixbrl_support.h"
#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/xstring_decimal_arithmetic.h"
#include "FrameWork/Support/strings/xstring_edit.h"
#include "FrameWork/Support/strings/xstring_money.h"
#include "FrameWork/Support/strings/xstring_number_text.h"
#include "FrameWork/Support/strings/xstring_sgml.h"

namespace {

// The buffers hold one byte more than this, so a text of the full 4,194,303 bytes still has room
// for its closing zero.
constexpr int content_limit = 0x3FFFFF;

// One load: the map, the model, the caller's log and the two buffers.
struct xm_ix_load_s {
  xbrl_model& model;
  ixbrl_support& map;
  class log* messages;
  // Index of the map entry being loaded. The loop in load_ixbrl_map sets it before each reader
  // runs, and the readers take their entry from it rather than from a parameter.
  int element = 0;
  // Pool offset of the document's qualified file name, which unit() copies into each unit. It has
  // to be set before the first entry is read.
  uint32_t source_file = 0;
  // Text of the current fact, with its continuations appended for a non-numeric one. Each fact
  // overwrites it, so a reader must pool what it needs before it returns.
  std::vector<char> content;
  // Text of a single continuation link. It is separate from content because read_area starts at
  // the front of its buffer and would overwrite the text gathered so far.
  std::vector<char> continuation;

  xm_ix_load_s(xbrl_model& m, ixbrl_support& x, class log* l) : model(m), map(x), messages(l) {}

  // Stores a text in the model's pool and hands back its offset. Null is stored as an empty
  // string, and on an error the offset is left as it was.
  int pool(const char* text, uint32_t* offset) {
    int at = 0;
    const int rc = model.pool.put_string(text ? text : "", -1, &at);
    if (rc < 0) return rc;
    *offset = static_cast<uint32_t>(at);
    return 0;
  }
  int pool_map_text(int index, uint32_t* offset) {
    *offset = 0;
    // An empty map text adds nothing to the pool and leaves offset 0, so optional fields such as a
    // missing language simply stay 0.
    const char* text = map.get_map_string_pointer(index);
    return *text ? pool(text, offset) : 0;
  }
  // The text of an area of the document into a buffer (at most 0x3FFFFF
  // bytes), lines joined by a blank as the document's segment reads join
  // them. Filings have few, very long lines: each is read once per load.
  int read_area(const edit_area_s& area, std::vector<char>* buffer, const char* name) {
    (*buffer)[0] = 0;
    if (!map.document) {
      mb::internal(name, 2, -1);
      return ERROR_CONTEXT;
    }
    // An empty or reversed area is not an error: the buffer is already an empty string. On one
    // line, start_x 8 and end_x 8 give nothing, since end_x is exclusive.
    if (area.end_y < 0 || area.end_y < area.start_y || (area.end_y == area.start_y && area.end_x <= area.start_x))
      return 0;
    size_t used = 0;
    for (int y = area.start_y; y <= area.end_y; ++y) {
      const std::string* line = nullptr;
      if (const int rc = line_text(y, &line); rc < 0) {
        mb::internal(name, 3, -1);
        return rc;
      }
      const size_t from = y == area.start_y ? std::min(static_cast<size_t>(std::max(area.start_x, 0)), line->size()) : 0;
      const size_t to =
          y == area.end_y ? std::min(static_cast<size_t>(std::max(area.end_x, 0)), line->size()) : line->size();
      // Copies no more than the room left, so used never passes content_limit and the closing zero
      // fits. Text beyond the limit is dropped without an error.
      auto put = [&](const char* text, size_t count) {
        count = std::min(count, static_cast<size_t>(content_limit) - used);
        std::memcpy(buffer->data() + used, text, count);
        used += count;
      };
      if (to > from) put(line->data() + from, to - from);
      if (y != area.end_y) put(" ", 1);
    }
    (*buffer)[used] = 0;
    return 0;
  }
  // Returns a line from the cache, reading it from the document on first use. The pointer stays
  // valid while further lines are added, because inserting into a std::map does not move its
  // elements.
  int line_text(int y, const std::string** text) {
    auto found = lines.find(y);
    if (found == lines.end()) {
      // One room for every line read: a fresh 4 MB per line made a document
      // of many short lines cost its line count times 4 MB.
      if (room.empty()) room.assign(static_cast<size_t>(content_limit) + 1, 0);
      int size = content_limit;
      // The end column 0x7FFFFFFF asks for the line to its end. size goes in as the room available
      // and is then taken as the number of bytes read.
      const int rc = map.document->read_segment(0, y, 0x7FFFFFFF, y, room.data(), &size, 0);
      if (rc < 0) return rc;
      // The clamp keeps a negative or too large size from becoming the length of the string.
      found = lines.emplace(y, std::string(room.data(), static_cast<size_t>(std::clamp(size, 0, content_limit)))).first;
    }
    *text = &found->second;
    return 0;
  }
  std::map<int, std::string> lines;
  std::vector<char> room;
  // The map's continuations by id (the first of an id in map order), made
  // on the first chain, and per map entry the number of the last chain that
  // passed it, so that each link and each repeat costs constant time.
  std::unordered_map<std::string, int> continuation_ids;
  bool continuations_indexed = false;
  // One slot for each map entry, indexed like the map itself and sized when the continuations are
  // indexed.
  std::vector<int> chain_seen;
  // Raised before each chain, so the first one is number 1 and the zeros in chain_seen match no
  // chain.
  int chain = 0;
  int index_continuations();

  int context();
  int unit();
  template <class Record>
  int fact_head(const char* reader, Record* record, xm_fact_s* out);
  int non_fraction();
  int non_numeric();
  int append_continuation(const char* id, std::vector<char>* text, int* length);
  int find_continuation(const char* id, ix_continuation_s* record);
  void message(const edit_area_s& at, int type, const char* format, const char* a, const char* b);
};

// Logs a message at the start of the area; start and end of the entry are the same point. The
// format must take two strings, a and b. Without a log the message is dropped.
void xm_ix_load_s::message(const edit_area_s& at, int type, const char* format, const char* a, const char* b) {
  if (!messages) return;
  log_entry_s entry{};
  entry.type = static_cast<uint32_t>(type);
  entry.sx = entry.ex = at.start_x;
  entry.sy = entry.ey = at.start_y;
  messages->add_message(&entry, format, a, b);
}

int xm_ix_load_s::context() {
  ix_context_s record{};
  const ix_map_s* e = map.map_get_entry(element);
  if (int rc = map.get_data(e->data, &record); rc < 0) {
    mb::internal("xbrl_model::load_ixbrl_context", 1, -1);
    return rc;
  }
  // Facts name their context by id, so one without an id is passed over and the load goes on.
  if (record.id == 0) return 0;
  xm_context_s out{};
  int rc = 0;
  if ((rc = pool_map_text(record.id, &out.id)) < 0 || (rc = pool_map_text(record.identifier, &out.entity)) < 0 ||
      (rc = pool_map_text(record.scheme, &out.scheme)) < 0)
    return rc;
  std::snprintf(out.date_a, sizeof out.date_a, "%s", record.start_date);
  std::snprintf(out.date_b, sizeof out.date_b, "%s", record.end_date);
  // Both limits apply because the map's record and the model's record have their own array sizes.
  // Each dimension, typed element, value and kind keeps its index, so the four arrays stay
  // parallel.
  for (int i = 0; i < IX_MAX_MEMBERS && i < XM_CONTEXT_MAX_MEMBERS; ++i) {
    if ((rc = pool_map_text(record.dimension[i], &out.dimension[i])) < 0 ||
        (rc = pool_map_text(record.typed_element[i], &out.domain[i])) < 0 ||
        (rc = pool_map_text(record.member_value[i], &out.value[i])) < 0)
      return rc;
    out.member_flags[i] = record.member_kind[i];
  }
  // The stored area runs from the start of the opening tag to the end of the closing tag, so it
  // covers the whole element.
  out.c_sx = record.position.tag.start_x;
  out.c_sy = record.position.tag.start_y;
  out.c_ex = record.position.end_tag.end_x;
  out.c_ey = record.position.end_tag.end_y;
  rc = model.add_context(&out);
  return rc < 0 ? rc : 0;
}

int xm_ix_load_s::unit() {
  ix_unit_s record{};
  const ix_map_s* e = map.map_get_entry(element);
  if (int rc = map.get_data(e->data, &record); rc < 0) {
    mb::internal("xbrl_model::load_ixbrl_unit", 1, -1);
    return rc;
  }
  // As with contexts, a unit without an id is skipped and does not count as an error.
  if (record.id == 0) return 0;
  xm_unit_s out{};
  int rc = pool_map_text(record.id, &out.id);
  if (rc < 0) return rc;
  for (int i = 0; i < IX_MAX_MEASURES && i < XM_UNIT_MAX_MEASURES; ++i) pool_map_text(record.measures[i], &out.measure[i]);
  if ((rc = pool_map_text(record.numerator, &out.divide_numerator)) < 0) return rc;
  if ((rc = pool_map_text(record.denominator, &out.divide_denominator)) < 0) return rc;
  out.source = source_file;
  out.u_sx = record.position.tag.start_x;
  out.u_sy = record.position.tag.start_y;
  // Taken before add_unit, so it is the number of units already in the model; when appending, the
  // numbering goes on from the earlier documents.
  out.order = model.get_unit_count();
  out.un_flags = static_cast<uint32_t>(record.flags);
  rc = model.add_unit(&out);
  return rc < 0 ? rc : 0;
}

int xm_ix_load_s::index_continuations() {
  continuations_indexed = true;
  try {
    chain_seen.assign(static_cast<size_t>(map.map_get_count()), 0);
    for (int i = 0; i < map.map_get_count(); ++i) {
      const ix_map_s* e = map.map_get_entry(i);
      // The kind is the low byte of type. The bits above it must be masked off before comparing,
      // as the type also carries marks such as IXM_IN_HIDDEN.
      if ((e->type & 0xFF) != IXM_KIND_CONTINUATION) continue;
      ix_continuation_s record{};
      if (map.get_data(e->data, &record) < 0) return ERROR_CONDITION;
      // emplace does not replace an existing key, which is what makes the first of several
      // continuations with the same id win.
      continuation_ids.emplace(map.get_map_string_pointer(record.id), i);
    }
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  return 0;
}

// The first continuation of the document (in map order) with the id: its
// entry index, or ERROR_EOD.
int xm_ix_load_s::find_continuation(const char* id, ix_continuation_s* record) {
  const auto found = continuation_ids.find(id);
  if (found == continuation_ids.end()) return ERROR_EOD;
  if (const int rc = map.get_data(map.map_get_entry(found->second)->data, record); rc < 0) return ERROR_CONDITION;
  return found->second;
}

// Appends the texts of the chain that starts at `id`; the chain stops at its
// first repeated continuation, keeping what it appended.
int xm_ix_load_s::append_continuation(const char* id, std::vector<char>* text, int* length) {
  // The index is built only when a fact is continued, so a document without continued facts never
  // pays for the walk through the map.
  if (!continuations_indexed) {
    if (const int rc = index_continuations(); rc < 0) return rc;
  }
  // A new number makes all marks of earlier chains stale at once, without clearing chain_seen.
  ++chain;
  std::string next = id;
  while (!next.empty()) {
    ix_continuation_s record{};
    const int at = find_continuation(next.c_str(), &record);
    // An id that no continuation has ends the chain with ERROR_EOD. The links before it are
    // already in text and counted in length.
    if (at < 0) return at;
    // For a chain a, b, a the texts of a and b are appended; the second visit to a finds its mark
    // and ends with success. Without this test a circular chain would run until the buffer
    // overflowed.
    if (chain_seen[static_cast<size_t>(at)] == chain) return 0;
    chain_seen[static_cast<size_t>(at)] = chain;
    if (!map.document) {
      mb::internal("xbrl_model::load_ixbrl_append_continuation", 1, -1);
      return ERROR_CONTEXT;
    }
    if (const int rc = read_area(record.position.content, &continuation, "xbrl_model::load_ixbrl_append_continuation");
        rc < 0)
      return rc;
    const size_t add = std::strlen(continuation.data());
    // Tested before the copy, so a link that does not fit is left out whole. Unlike read_area,
    // which cuts, this reports the overflow.
    if (static_cast<size_t>(*length) + add > static_cast<size_t>(content_limit)) return ERROR_OVERFLOW;
    // The extra byte is the closing zero, so text is a complete string after each link.
    std::memcpy(text->data() + *length, continuation.data(), add + 1);
    *length += static_cast<int>(add);
    next = map.get_map_string_pointer(record.continued_at);
  }
  return 0;
}

// The multiplier of a scale: 10 to the n, for n within -20 to 20.
std::string scale_multiplier(int n) {
  // Built as text so that the multiplication stays decimal: 3 gives "1000" and 0 gives "1".
  if (n >= 0) return "1" + std::string(static_cast<size_t>(n), '0');
  // -1 gives "0.1" and -3 gives "0.001": the number of zeros after the point is one less than the
  // size of n.
  return "0." + std::string(static_cast<size_t>(-n - 1), '0') + "1";
}

// The concept's prefix and local name into the fact.
int split_name(xm_ix_load_s& load, const char* name, xm_fact_s* out) {
  char prefix[1024] = {}, local[1024] = {};
  // For "us-gaap:Assets" the fact gets the full name as element, "us-gaap" as prefix and "Assets"
  // as concept. Without a prefix, the prefix offset keeps the caller's 0.
  xString::sgml_get_qname_parts(name, prefix, sizeof prefix, local, sizeof local);
  int rc = load.pool(name, &out->element);
  if (rc >= 0 && prefix[0]) rc = load.pool(prefix, &out->prefix);
  if (rc >= 0) rc = load.pool(local, &out->concept_);
  return rc < 0 ? rc : 0;
}

// The prefixes of the fields tell the parts apart: o_ is the opening tag, d_ the content and c_
// the closing tag.
void fill_positions(const ix_position_s& p, xm_fact_s* out) {
  out->o_sx = p.tag.start_x, out->o_sy = p.tag.start_y, out->o_ex = p.tag.end_x, out->o_ey = p.tag.end_y;
  out->d_sx = p.content.start_x, out->d_sy = p.content.start_y, out->d_ex = p.content.end_x,
  out->d_ey = p.content.end_y;
  out->c_sx = p.end_tag.start_x, out->c_sy = p.end_tag.start_y, out->c_ex = p.end_tag.end_x,
  out->c_ey = p.end_tag.end_y;
}

// The format of a value word: the word, -1 for none; an invalid word marks the fact.
int32_t format_of(int32_t word, uint32_t* attributes) {
  // The top five bits decide. 0x38000012 is returned unchanged; 0xD8000012 gives -1 and sets the
  // invalid mark; a word with other top bits gives -1 without a mark.
  const uint32_t w = static_cast<uint32_t>(word);
  if (word == -1) return -1;
  if ((w & 0xF8000000u) == 0x38000000u) return word;
  if ((w & 0xF8000000u) == 0xD8000000u) *attributes |= XM_FACT_INVALID_TRANSFORMATION;
  return -1;
}

std::string lowered_first(const char* text) {
  std::string out = text ? text : "";
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes above 0x7F have where char is signed.
  if (!out.empty()) out[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[0])));
  return out;
}

// What both fact readers do first: the map's record, the fact's id,
// concept, context, hidden mark, nil, positions and content. 1 when the fact
// is to be loaded, 0 when it lacks its concept or context, else the error.
template <class Record>
int xm_ix_load_s::fact_head(const char* reader, Record* record, xm_fact_s* out) {
  const ix_map_s* e = map.map_get_entry(element);
  if (int rc = map.get_data(e->data, record); rc < 0) {
    mb::internal(reader, 1, -1);
    return rc;
  }
  if (record->name == 0 || record->context_ref == 0) return 0;
  // The callers pass a zeroed record, so -1 has to be set explicitly for these three.
  out->concept_x = out->context_x = out->unit_x = -1;
  int rc = 0;
  if ((rc = pool_map_text(record->id, &out->fact_id)) < 0) return rc;
  if ((rc = split_name(*this, map.get_map_string_pointer(record->name), out)) < 0) return rc;
  if ((rc = pool_map_text(record->context_ref, &out->context_id)) < 0) return rc;
  if (e->type & IXM_IN_HIDDEN) out->attributes |= XM_FACT_HIDDEN;
  // Only 1 counts as nil; any other value in the record is stored as 0.
  out->nil = record->nil == 1 ? 1 : 0;
  fill_positions(record->position, out);
  // Fills the shared content buffer, which the calling reader goes on to pool and transform. This
  // comes last, so a skipped fact costs no read of the document.
  if ((rc = read_area(record->position.content, &content, reader)) < 0) return rc;
  return 1;
}

// Loads a numeric fact: the raw text is pooled first, then transformed or cleaned, then given its
// sign and scale, and the result is pooled as data. A value in error is still added, with its
// error number in the low byte of attributes.
int xm_ix_load_s::non_fraction() {
  ix_non_fraction_s record{};
  xm_fact_s out{};
  int rc = fact_head("xbrl_model::load_ixbrl_nonfraction", &record, &out);
  if (rc <= 0) return rc;
  const edit_area_s at = record.position.content;
  const int error_type = model.get_log_type(2);
  out.precision = record.precision;
  out.decimals = record.decimals;
  if ((rc = pool_map_text(record.unit_ref, &out.unit_id)) < 0) return rc;
  if ((rc = pool(content.data(), &out.raw_data)) < 0) return rc;
  const int32_t format = format_of(record.format, &out.attributes);
  out.transform = format;
  out.sign = record.sign;
  out.scale = record.scale;
  // The value gets 4096 bytes more than the raw text, plus the closing zero, as a transformation
  // may give a longer text than it was given.
  std::vector<char> value(std::strlen(content.data()) + 4097, 0);
  char note[1024] = {};
  if (format != 0 && format != -1) {
    rc = model.load_ixbrl_apply_transformation(static_cast<uint32_t>(format), 1, content.data(), value.data(), note,
                                               static_cast<int>(value.size()));
    if (IsSevere(rc)) return rc;
    const char* name = ixbrl_formats::code_to_name(static_cast<uint32_t>(format));
    // A result with the top byte 0x80 is only a warning: the fact gets no error mark, so sign and
    // scale are still applied below.
    if (rc < 0 && (static_cast<uint32_t>(rc) >> 24) == 0x80u) {
      message(at, 3, "Warning: Fact formatting issue ('%s'), %s", name ? name : "", lowered_first(note).c_str());
    } else if (rc < 0) {
      // The low byte of the result becomes the error number. A result ending in 07 stores 7, and
      // one ending in 00 stores 1, so that the test of the low byte below still sees an error.
      out.attributes |= XM_FACT_ERROR | ((rc & 0xFF) ? static_cast<uint32_t>(rc & 0xFF) : 1u);
      message(at, error_type, "Error: Fact transform error ('%s'), %s", name ? name : "", lowered_first(note).c_str());
    }
    xString::trim_padding(value.data());
  } else {
    model.load_ixbrl_xfrm_clean_ixbrl(content.data(), value.data(), note, static_cast<int>(value.size()));
    xString::trim_padding(value.data());
    double number = 0;
    // Without a transformation the cleaned text must itself be a number. An empty value is not
    // checked and so is no error.
    if (value[0] && xString::decimal_to_float(value.data(), &number, 0) < 0) {
      char cut[65] = {};
      // The message quotes at most 64 characters of the value.
      std::snprintf(cut, sizeof cut, "%s", value.data());
      message(at, error_type, "Error: Syntax error in fact: '%s'. Should it have a transform? %s", cut, "");
      out.attributes |= XM_FACT_ERROR | 0xFFu;
    }
  }
  std::string data = value.data();
  // Sign and scale are applied only to a value without an error. An empty text and a plain "0" are
  // left alone, so neither becomes "-" or "-0".
  if ((out.attributes & 0xFF) == 0 && !data.empty() && data != "0") {
    if (static_cast<uint32_t>(record.sign) == 0x38000001u) data = "-" + data;
    const uint32_t scale = static_cast<uint32_t>(record.scale);
    if (record.scale != -1 && scale < 0x10000000u) {
      // The low 26 bits hold the scale in hundredths as a signed number. Scale 6 is 600. Scale -3
      // is 0x03FFFED4: bit 0x02000000 is set, so 0x04000000 is subtracted, giving -300, and the
      // division gives -3.
      int n = static_cast<int>(scale & 0x03FFFFFFu);
      if (n & 0x02000000) n -= 0x04000000;
      n /= 100;
      if (n < -20 || n > 20) {
        char number[16];
        std::snprintf(number, sizeof number, "%d", n);
        if (messages) {
          // The entry is filled here because message() passes on only string arguments and this
          // format takes an integer.
          log_entry_s entry{};
          entry.type = 3;
          entry.sx = entry.ex = at.start_x;
          entry.sy = entry.ey = at.start_y;
          messages->add_message(&entry, "Warning: Excessive scale value %d", n);
        }
        // An excessive scale is applied at the limit after the warning, so 25 is treated as 20.
        // This also keeps the multiplier to at most 22 characters.
        n = std::clamp(n, -20, 20);
      }
      // "1.25" with scale 6 is multiplied by "1000000" and becomes 1250000. With scale 0 the value
      // keeps the form it has.
      if (n != 0) {
        char product[512] = {};
        const std::string cut = data.substr(0, 127);
        if (xString::sm_multiply(cut.c_str(), scale_multiplier(n).c_str(), product) < 0) {
          // When the multiplication fails, data keeps its unscaled value, already signed, and the
          // fact is marked with error 1.
          out.attributes |= XM_FACT_ERROR | 0x1u;
        } else {
          char trimmed[512] = {};
          xString::money_remove_trailing_zeros(product, trimmed);
          data = trimmed;
        }
      }
    }
  }
  if ((rc = pool(data.c_str(), &out.data)) < 0) return rc;
  rc = model.add_fact(&out);
  return rc < 0 ? rc : 0;
}

// Loads a text fact. Its continuations are joined to the content before anything is pooled, so
// both the raw text and the transformed value cover the whole chain. No unit, sign or scale is
// set.
int xm_ix_load_s::non_numeric() {
  ix_non_numeric_s record{};
  xm_fact_s out{};
  int rc = fact_head("xbrl_model::load_ixbrl_nonnumeric", &record, &out);
  if (rc <= 0) return rc;
  const edit_area_s at = record.position.content;
  const int error_type = model.get_log_type(2);
  // Precision and decimals do not apply to text, and -1 keeps them apart from a real 0.
  out.precision = out.decimals = -1;
  if ((rc = pool_map_text(record.lang, &out.language)) < 0) return rc;
  int length = static_cast<int>(std::strlen(content.data()));
  if (record.continued_at != 0) {
    rc = append_continuation(map.get_map_string_pointer(record.continued_at), &content, &length);
    // Only a severe result ends the load. After any other failure the fact is loaded with the text
    // gathered up to that point.
    if (IsSevere(rc)) return rc;
  }
  if ((rc = pool(content.data(), &out.raw_data)) < 0) return rc;
  const int32_t format = format_of(record.format, &out.attributes);
  out.transform = format;
  // length has grown with each appended link, so the value buffer is sized for the joined text and
  // not just for the fact's own content.
  std::vector<char> value(static_cast<size_t>(length) + 4097, 0);
  char note[1024] = {};
  if (format != 0 && format != -1) {
    // The second argument is 0 here and 1 for numeric facts. Every failure that is not severe
    // marks the fact; there is no warning case as in non_fraction.
    rc = model.load_ixbrl_apply_transformation(static_cast<uint32_t>(format), 0, content.data(), value.data(), note,
                                               static_cast<int>(value.size()));
    if (IsSevere(rc)) return rc;
    if (rc < 0) {
      const char* name = ixbrl_formats::code_to_name(static_cast<uint32_t>(format));
      out.attributes |= XM_FACT_ERROR | ((rc & 0xFF) ? static_cast<uint32_t>(rc & 0xFF) : 1u);
      message(at, error_type, "Error: Fact transform error ('%s'), %s", name ? name : "", lowered_first(note).c_str());
    }
  } else {
    model.load_ixbrl_xfrm_clean_ixbrl(content.data(), value.data(), note, static_cast<int>(value.size()));
  }
  xString::trim_padding(value.data());
  if ((rc = pool(value.data(), &out.data)) < 0) return rc;
  rc = model.add_fact(&out);
  return rc < 0 ? rc : 0;
}


}  // namespace

// Fills the model from a finished map. With append set the existing instance data stay and the new
// entries join them; otherwise the model is initialized first. An error ends the load at once,
// leaving in the model what was added before it.
int xbrl_model::load_ixbrl_map(ixbrl_support* map, class log* messages, progress* indicator, int append) {
  (void)indicator;
  if (!map) return ERROR_PARAMETER;
  xm_ix_load_s load(*this, *map, messages);
  try {
    // Both buffers are allocated before the model is touched, so running out of memory here leaves
    // the model as it was.
    load.content.assign(static_cast<size_t>(content_limit) + 1, 0);
    load.continuation.assign(static_cast<size_t>(content_limit) + 1, 0);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  if (!append) {
    if (const int rc = initialize_instance_data(); rc < 0) return rc;
    // Only the source bits of control are replaced; the others keep their values.
    control = (control & ~XM_SOURCE_MASK) | XM_SOURCE_IXBRL;
  }
  char qualified[4096] = {};
  if (map->document) map->document->get_qualified_filename(qualified);
  set_source_document(qualified);
  dtd* vocabulary = map->access ? map->access->get_dtd() : nullptr;
  if (!vocabulary) {
    mb::internal("ixbrl::validate_ixbrl", 1, -1);
    return ERROR_CONTEXT;
  }
  // When appending to a table that is already allocated, the preparation is skipped and the new
  // namespaces go behind the existing ones. The size is at least 1 even when the vocabulary has no
  // entries.
  if (!append || !namespaces.is_allocated()) {
    if (const int rc = namespaces.prepare("nam", std::max(1, vocabulary->xmlns_get_entry_count())); rc < 0) return rc;
  }
  for (int i = 0; i < vocabulary->xmlns_get_entry_count(); ++i) {
    nsd_entry_s entry{};
    vocabulary->xmlns_get_entry(i, &entry);
    if (const int rc = namespaces.append(entry, "nam"); rc < 0) return rc;
  }
  // A schema reference that is already set is kept, so when appending, the earlier document's
  // reference is not replaced.
  if (!schema_reference[0]) std::snprintf(schema_reference, sizeof schema_reference, "%s", map->schema_reference);
  schema_reference_column = map->schema_x;
  schema_reference_line = map->schema_y;
  if (const int rc = load.pool(qualified, &load.source_file); rc < 0) return rc;
  // Entries are read in map order. A fact stores its context and unit as id texts, so it may come
  // before the context or unit it names.
  for (int i = 0; i < map->map_get_count(); ++i) {
    load.element = i;
    int rc = 0;
    switch (map->map_get_entry(i)->type & 0xFF) {
      case IXM_KIND_CONTEXT: rc = load.context(); break;
      case IXM_KIND_UNIT: rc = load.unit(); break;
      case IXM_KIND_NON_FRACTION: rc = load.non_fraction(); break;
      case IXM_KIND_NON_NUMERIC: rc = load.non_numeric(); break;
      default: break;
    }
    if (rc < 0) return rc;
  }
  // Sorting waits until all entries are in; an error in the loop returns before this point.
  sort_contexts();
  sort_units();
  return 0;
}

namespace {

// The part both load_ixbrl forms share. Callers pass the mapping's result as mapped, so the
// mapping has run by the time this starts, and a failed one returns before the model is changed.
// flags_out may be null and is written only on success.
int load_with_map(xbrl_model& model, ixbrl_support& map, class log* messages, progress* indicator, int append,
                  uint32_t* flags_out, int mapped) {
  if (mapped < 0) return mapped;
  const int rc = model.load_ixbrl_map(&map, messages, indicator, append);
  if (rc < 0) return rc;
  if (flags_out) *flags_out = map.map_state;
  return 0;
}

}  // namespace

int xbrl_model::load_ixbrl(const char* file, uint32_t map_flags, class log* messages, progress* indicator, int append,
                           uint32_t* flags_out) {
  ixbrl_support map;
  // The error level and the log are set before the mapping, which runs as an argument of the call
  // below, so they are in place while the document is mapped.
  map.set_error_level(error_level);
  if (messages) map.set_error_log(messages);
  return load_with_map(*this, map, messages, indicator, append, flags_out, map.map_ixbrl_data(file, map_flags));
}

// Works as the form above, but on a document the caller has already opened, and without map flags.
// The map is local and ends with this call.
int xbrl_model::load_ixbrl(mapped_data* document, class log* messages, progress* indicator, int append,
                           uint32_t* flags_out) {
  ixbrl_support map;
  map.set_error_level(error_level);
  if (messages) map.set_error_log(messages);
  return load_with_map(*this, map, messages, indicator, append, flags_out, map.map_ixbrl_data(document));
}
