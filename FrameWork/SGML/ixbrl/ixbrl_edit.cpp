// Editing the Inline XBRL map: entries added for facts, footnotes,
// continuations, exclusions, relationships, SEC hidden spans, context and
// unit blocks, namespaces and the document frame; the records written back
// onto the access's element; and records read again from a tag.
#include <cstdio>
#include <cstring>
#include <new>

#include "FrameWork/SGML/core/ixbrl_dtd.h"
#include "FrameWork/SGML/core/published_uris.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/ixbrl/ixbrl_detail.h"
#include "FrameWork/SGML/ixbrl/ixbrl_support.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

// An area of all zeros is a point by this test too, so add_entry checks for a missing place before
// it asks.
bool is_point(const edit_area_s& a) { return a.start_x == a.end_x && a.start_y == a.end_y; }

// Both texts are cut to their fields and always terminated. Neither pointer may be null;
// xmlns_add_entry replaces null before calling.
nsd_entry_s namespace_entry(const char* prefix, const char* uri) {
  nsd_entry_s entry{};
  std::snprintf(entry.prefix, sizeof entry.prefix, "%s", prefix);
  std::snprintf(entry.uri, sizeof entry.uri, "%s", uri);
  return entry;
}

}  // namespace

// The table is built on the first call and lives as long as the program, so callers may keep the
// pointer. It ends with a row of zeros, and readers stop at the first empty uri. An empty prefix,
// as in the first row, stands for the default namespace.
const nsd_entry_s* ixbrl_support::default_namespaces() {
  static const nsd_entry_s table[] = {
      namespace_entry("", "http://www.w3.org/1999/xhtml"),
      namespace_entry("xs", "http://www.w3.org/2001/XMLSchema-instance"),
      namespace_entry("xlink", "http://www.w3.org/1999/xlink"),
      namespace_entry("xbrli", published_uri::xbrl_instance),
      namespace_entry("xbrldi", published_uri::xbrl_dimensions_instance),
      namespace_entry("xbrldt", "http://xbrl.org/2005/xbrldt"),
      namespace_entry("iso4217", "http://www.xbrl.org/2003/iso4217"),
      namespace_entry("ix", "http://www.xbrl.org/2013/inlineXBRL"),
      namespace_entry("ixt", "http://www.xbrl.org/inlineXBRL/transformation/2015-02-26"),
      namespace_entry("ixt-sec", "http://www.sec.gov/inlineXBRL/transformation/2015-08-31"),
      namespace_entry("link", published_uri::xbrl_linkbase),
      nsd_entry_s{},
  };
  return table;
}

// ---- New entries ----

int ixbrl_support::setup_for_add() {
  // Appends a zeroed entry and returns its index, preparing the stores on first use, which needs
  // an access. Appending can move the whole vector: references and pointers to map entries taken
  // before the call must not be used after it.
  if (!stores_ready) {
    if (!access) return internal_error("ixbrl_support::setup_for_add", 1, ERROR_CONDITION);
    if (const int rc = initialize_map(); rc < 0) return rc;
  }
  try {
    map.push_back(ix_map_s{});
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  return map_get_count() - 1;
}

// A new entry of the given type whose tags go at the record's content
// (start tag at its start, end tag at its end), or, when the content is
// all zero and the kind allows it, into the header block. The record is
// stored with it; on any failure the entry is dropped again.
int ixbrl_support::add_entry(int32_t type, uint32_t token, const ix_position_s& position, bool header_when_unplaced,
                             const void* record, int size) {
  const int index = setup_for_add();
  if (index < 0) return index;
  // The reference is used for the flags and places alone. The data offset further down goes
  // through the index again, so it does not depend on the reference still being good after the
  // record is stored.
  ix_map_s& entry = map[static_cast<size_t>(index)];
  entry.type = type;
  entry.token = token;
  const edit_area_s& c = position.content;
  // A record without a place gets the header flags, and its tag areas stay zero. An entry that
  // already carries IXM_IN_HEADER, such as a relationship, also gets no place from its content.
  if (header_when_unplaced && ixbrl_detail::is_zero_area(c)) {
    entry.type |= static_cast<int32_t>(IXM_IN_HEADER | IXM_IN_HIDDEN);
  } else if (!(entry.type & static_cast<int32_t>(IXM_IN_HEADER))) {
    // Both tags are points, since they are not in the text yet. Content from (10, 5) to (20, 5)
    // gives a start tag at (10, 5) and an end tag at (20, 5).
    entry.tag = {c.start_x, c.start_y, c.start_x, c.start_y};
    entry.end_tag = {c.end_x, c.end_y, c.end_x, c.end_y};
    // An end tag at the very place of the start tag follows it at once.
    if (is_point(c)) entry.type |= static_cast<int32_t>(IXM_EMPTY);
  }
  if (record) {
    int offset = 0;
    if (const int rc = put_item_data(record, size, &offset); rc < 0) {
      // The new entry is still the last one, so this removes exactly what setup_for_add appended.
      // Adding entries between the two steps would break that.
      map.pop_back();
      return rc;
    }
    map[static_cast<size_t>(index)].data = offset;
  }
  return index;
}

// Works on a copy, so the caller's record keeps its position and format. A placed fact can have
// its content area adjusted to the text before the entry is made; a fact without a place skips
// this and goes into the header block. The result is the new entry's index or a negative code.
int ixbrl_support::add_fact_to_map(const ix_non_fraction_s& given, int adjust) {
  ix_non_fraction_s record = given;
  const bool placed = !ixbrl_detail::is_zero_area(record.position.content);
  bool nothing_shown = false;
  if (placed && access && access->is_setup()) {
    const bool dash = is_zerodash_data_position(&record.position) == 1;
    // A format of -1 means that none was given. A lone dash then gets the zero-dash format; a
    // format chosen by the caller is never replaced.
    if (dash && record.format == -1) record.format = IX_FORMAT_ZERODASH;
    if (adjust) {
      int rc = 0;
      // The format is tested before the dash, so a fact marked as having no content is treated as
      // such even when its text is a dash.
      if (record.format == IX_FORMAT_NOCONTENT) {
        rc = adjust_noncontent_data_position(&record.position);
        nothing_shown = true;
      } else if (dash) {
        rc = adjust_zerodash_data_position(&record.position);
      } else {
        rc = adjust_numeric_data_position(&record.position);
      }
      if (rc < 0) return rc;
    }
  }
  // Content that shows nothing of the value becomes the point where the tags meet.
  if (nothing_shown) {
    // The start moves to the end: content from (4, 7) to (9, 7) becomes the point (9, 7).
    // add_entry sees the point and marks the entry with IXM_EMPTY, and the text stays outside the
    // fact.
    record.position.content.start_x = record.position.content.end_x;
    record.position.content.start_y = record.position.content.end_y;
  }
  return add_entry(IXM_ADDED | IXM_KIND_NON_FRACTION, IX_NON_FRACTION, record.position, true, &record,
                   static_cast<int>(sizeof record));
}

// The content area is taken as given, with no adjusting to the text. An area of zeros sends the
// fact into the header block.
int ixbrl_support::add_fact_to_map(const ix_non_numeric_s& record) {
  return add_entry(IXM_ADDED | IXM_KIND_NON_NUMERIC, IX_NON_NUMERIC, record.position, true, &record,
                   static_cast<int>(sizeof record));
}

int ixbrl_support::add_footnote(const ix_footnote_s& record) {
  return add_entry(IXM_ADDED | IXM_KIND_FOOTNOTE, IX_FOOTNOTE, record.position, true, &record,
                   static_cast<int>(sizeof record));
}

// Here and for exclusions an area of zeros does not send the entry into the header block, so the
// caller has to supply a real place.
int ixbrl_support::add_continuation(const ix_continuation_s& record) {
  return add_entry(IXM_ADDED | IXM_KIND_CONTINUATION, IX_CONTINUATION, record.position, false, &record,
                   static_cast<int>(sizeof record));
}

int ixbrl_support::add_exclude(const ix_exclude_s& record) {
  return add_entry(IXM_ADDED | IXM_KIND_EXCLUDE, IX_EXCLUDE, record.position, false, &record,
                   static_cast<int>(sizeof record));
}

// The header flags are set from the start, so add_entry takes no place from the record's position.
int ixbrl_support::add_relationship(const ix_relationship_s& record) {
  return add_entry(static_cast<int32_t>(IXM_IN_HEADER | IXM_IN_HIDDEN | IXM_ADDED) | IXM_KIND_RELATIONSHIP,
                   IX_RELATIONSHIP, record.position, false, &record, static_cast<int>(sizeof record));
}

// Places a span in the text for a fact that is hidden elsewhere. Mode 1 fits the area to a dash,
// and the other modes fit it to numeric text. Without a set-up access the area stays as given and
// the token stays 0.
int ixbrl_support::add_sec_hidden(const ix_sec_hidden_s& given, int mode) {
  ix_sec_hidden_s record = given;
  uint32_t span = 0;
  if (access && access->is_setup()) {
    const int rc = mode == 1 ? adjust_zerodash_data_position(&record.position)
                             : adjust_numeric_text_data_position(&record.position);
    if (rc < 0) return rc;
    // The token is looked up by name in the current vocabulary; it is not a fixed constant like
    // those of the ix elements.
    if (dtd* vocabulary = access->get_dtd()) vocabulary->element_to_token("span", &span);
  }
  return add_entry(IXM_ADDED | IXM_KIND_SEC_HIDDEN, span, record.position, false, &record,
                   static_cast<int>(sizeof record));
}

// Adds a block of ready-made context text as one entry. The text is stored first, so a failure
// there leaves no empty entry behind. Success gives 0, not the entry's index.
int ixbrl_support::add_contexts(const char* text) {
  int string = 0;
  if (const int rc = set_map_string(text, &string); rc < 0) return rc;
  const int index = setup_for_add();
  if (index < 0) return index;
  map[static_cast<size_t>(index)].type = static_cast<int32_t>(IXM_ADDED_BLOCK | IXM_ADDED) | IXM_KIND_CONTEXT;
  // For a block, data refers to a map string, while a context read by the walk keeps a stored
  // record there. The IXM_ADDED_BLOCK flag tells them apart and has to be tested before data is
  // used.
  map[static_cast<size_t>(index)].data = string;
  return 0;
}

// Works as add_contexts does, data again being a map string under IXM_ADDED_BLOCK.
int ixbrl_support::add_units(const char* text) {
  int string = 0;
  if (const int rc = set_map_string(text, &string); rc < 0) return rc;
  const int index = setup_for_add();
  if (index < 0) return index;
  map[static_cast<size_t>(index)].type = static_cast<int32_t>(IXM_ADDED_BLOCK | IXM_ADDED) | IXM_KIND_UNIT;
  map[static_cast<size_t>(index)].data = string;
  return 0;
}

// Replaces the reference, cut to the field's size; null clears it. A reference set here also
// satisfies the check for a 'schemaRef' in references_step.
int ixbrl_support::add_schema_reference(const char* text) {
  std::snprintf(schema_reference, sizeof schema_reference, "%s", text ? text : "");
  return 0;
}

// Makes sure that the frame has an XML declaration and a meta entry, adding the ones that are
// missing, and marks the root as changed. Entries that exist already are not added again, so a
// second call does not double them.
int ixbrl_support::add_html_header() {
  // Without a root there is no frame to prepare, and nothing is added.
  if (find_map_item_by_type(IXM_KIND_ROOT, nullptr) < 0) return ERROR_CONTEXT | 1;
  // Set back to 0 before each later search as well, so that no search depends on where an earlier
  // one ended.
  int from = 0;
  if (find_map_item_by_type(IXM_KIND_XML_DECLARATION, &from) < 0) {
    const int index = setup_for_add();
    if (index < 0) return index;
    map[static_cast<size_t>(index)].type = static_cast<int32_t>(IXM_FRAME | IXM_ADDED) | IXM_KIND_XML_DECLARATION;
    map[static_cast<size_t>(index)].token = TOKEN_MARKUP_XML;
  }
  from = 0;
  const int root = find_map_item_by_type(IXM_KIND_ROOT, &from);
  if (root < 0) return ERROR_CONTEXT | 1;
  map[static_cast<size_t>(root)].type |= static_cast<int32_t>(IXM_CHANGED);
  from = 0;
  if (find_map_item_by_type(IXM_KIND_META, &from) < 0) {
    const int index = setup_for_add();
    if (index < 0) return index;
    // The entry is built aside and copied into the map when its place is known. Until then the
    // slot made by setup_for_add holds zeros.
    ix_map_s entry{};
    entry.type = static_cast<int32_t>(IXM_FRAME | IXM_ADDED) | IXM_KIND_META;
    if (access && access->get_dtd()) access->get_dtd()->element_to_token("meta", &entry.token);
    // Without a /head the new entry has no place and goes again.
    if (!access || get_html_head_location(&entry) < 0) {
      // A missing head is not an error: 0 is returned, and the XML declaration and the mark on the
      // root remain.
      map.pop_back();
      return 0;
    }
    map[static_cast<size_t>(index)] = entry;
  }
  return 0;
}

// ---- Namespaces ----

int ixbrl_support::xmlns_add_entry(const nsd_entry_s& entry) {
  // Adds the row without looking for duplicates; add_namespaces does that check. Room for 50 rows
  // is reserved on first use, so a usual list grows without moving.
  try {
    if (namespaces.capacity() == 0) namespaces.reserve(50);
    namespaces.push_back(entry);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  return 0;
}

// A null prefix becomes the empty prefix of the default namespace.
int ixbrl_support::xmlns_add_entry(const char* prefix, const char* uri) {
  return xmlns_add_entry(namespace_entry(prefix ? prefix : "", uri ? uri : ""));
}

// Returns the index of the first row with exactly this prefix, with case counting. Null searches
// for the empty prefix. ERROR_EOD means that there is none, so callers test for a negative result.
int ixbrl_support::xmlns_find_prefix(const char* prefix) const {
  for (size_t i = 0; i < namespaces.size(); ++i)
    if (std::strcmp(namespaces[i].prefix, prefix ? prefix : "") == 0) return static_cast<int>(i);
  return ERROR_EOD;
}

// The same search over the uri, also by exact text: a difference in case or in a final slash makes
// it another namespace.
int ixbrl_support::xmlns_find_url(const char* uri) const {
  for (size_t i = 0; i < namespaces.size(); ++i)
    if (std::strcmp(namespaces[i].uri, uri ? uri : "") == 0) return static_cast<int>(i);
  return ERROR_EOD;
}

// With null, the list is cleared and filled again from the default table, which drops rows added
// earlier. With an entry, the row is added or takes the place of an existing one. Either way the
// map must have a root, which is marked as changed.
int ixbrl_support::add_namespaces(const nsd_entry_s* entry) {
  if (!entry) {
    try {
      namespaces.clear();
      for (const nsd_entry_s* row = default_namespaces(); row->uri[0]; ++row) namespaces.push_back(*row);
    } catch (const std::bad_alloc&) {
      return ERROR_MEMORY;
    }
  } else {
    const int same_prefix = xmlns_find_prefix(entry->prefix);
    // A prefix can stand for one uri only, so an entry that would bind it to another is refused
    // and the list stays as it was. The same prefix with the same uri passes.
    if (same_prefix >= 0 && std::strcmp(namespaces[static_cast<size_t>(same_prefix)].uri, entry->uri) != 0)
      return ERROR_CONTEXT | 1;
    const int same_uri = xmlns_find_url(entry->uri);
    if (same_uri >= 0) {
      // A known uri keeps its row but takes the new prefix. If 'a' stands for a uri and 'b' is
      // given for the same one, the row then reads 'b' and no second row is added.
      namespaces[static_cast<size_t>(same_uri)] = *entry;
    } else if (const int rc = xmlns_add_entry(*entry); rc < 0) {
      return rc;
    }
  }
  int from = 0;
  const int root = find_map_item_by_type(IXM_KIND_ROOT, &from);
  if (root < 0) return internal_error("ixbrl_support::add_namespaces", 1, ERROR_CONDITION);
  map[static_cast<size_t>(root)].type |= static_cast<int32_t>(IXM_CHANGED);
  return 0;
}

// ---- Records onto the element ----

namespace {

// Text 0 means that the record has no such value, and token 0 that the vocabulary does not know
// the attribute. Both are passed over as success. Positive codes become 0, so callers need only
// look for a negative one.
int put_text(ixbrl_support& m, sgml_element& e, uint32_t token, int32_t text) {
  if (text == 0 || token == 0) return 0;
  const int rc = e.put_parameter(token, m.get_map_string_pointer(text));
  return rc < 0 ? rc : 0;
}

// The word is always handed to the element, even -1, the mark for a value not given. A failure is
// ignored for -1 alone, since then there was nothing to write.
int put_word(sgml_element& e, uint32_t token, int32_t word) {
  const int rc = e.put_parameter(token, static_cast<uint32_t>(word));
  return rc < 0 && word != -1 ? rc : 0;
}

// The value has three states. Anything other than IX_TRUE and IX_FALSE means not given, and no
// attribute is written for it.
int put_boolean(sgml_element& e, uint32_t token, int32_t word) {
  if (word != IX_TRUE && word != IX_FALSE) return 0;
  const int rc = e.put_parameter(token, word == IX_TRUE ? "true" : "false");
  return rc < 0 ? rc : 0;
}

// For attributes without a constant of their own, such as xml:lang. The result is 0 when there is
// no vocabulary, which put_text takes as nothing to write.
uint32_t attribute_token(sgml_access* access, const char* name) {
  uint32_t token = 0;
  if (access && access->get_dtd()) access->get_dtd()->attribute_to_token(name, &token);
  return token;
}

}  // namespace

// Writes the record onto the access's current element, so the caller must have made that the right
// one first. It stops at the first failure; attributes written before it stay on the element.
int ixbrl_support::non_fraction_to_element(const ix_non_fraction_s& r) {
  if (!access) return ERROR_CONTEXT;
  sgml_element& e = access->element;
  int rc = 0;
  if ((rc = put_text(*this, e, IX_ATTRIBUTE_NAME, r.name)) < 0) return rc;
  if ((rc = put_text(*this, e, IX_ATTRIBUTE_CONTEXT_REF, r.context_ref)) < 0) return rc;
  if ((rc = put_text(*this, e, IX_ATTRIBUTE_ID, r.id)) < 0) return rc;
  if ((rc = put_word(e, IX_ATTRIBUTE_FORMAT, r.format)) < 0) return rc;
  if ((rc = put_word(e, IX_ATTRIBUTE_ORDER, r.order)) < 0) return rc;
  if ((rc = put_word(e, IX_ATTRIBUTE_DECIMALS, r.decimals)) < 0) return rc;
  if ((rc = put_word(e, IX_ATTRIBUTE_PRECISION, r.precision)) < 0) return rc;
  if ((rc = put_word(e, IX_ATTRIBUTE_SCALE, r.scale)) < 0) return rc;
  if ((rc = put_word(e, IX_ATTRIBUTE_SIGN, r.sign)) < 0) return rc;
  if ((rc = put_text(*this, e, IX_ATTRIBUTE_TARGET, r.target)) < 0) return rc;
  if ((rc = put_text(*this, e, IX_ATTRIBUTE_TUPLE_REF, r.tuple_ref)) < 0) return rc;
  if ((rc = put_text(*this, e, IX_ATTRIBUTE_UNIT_REF, r.unit_ref)) < 0) return rc;
  return put_boolean(e, IX_ATTRIBUTE_NIL, r.nil);
}

int ixbrl_support::non_numeric_to_element(const ix_non_numeric_s& r) {
  if (!access) return ERROR_CONTEXT;
  sgml_element& e = access->element;
  int rc = 0;
  if ((rc = put_text(*this, e, IX_ATTRIBUTE_CONTEXT_REF, r.context_ref)) < 0) return rc;
  if ((rc = put_text(*this, e, IX_ATTRIBUTE_CONTINUED_AT, r.continued_at)) < 0) return rc;
  if ((rc = put_boolean(e, IX_ATTRIBUTE_ESCAPE, r.escape)) < 0) return rc;
  if ((rc = put_word(e, IX_ATTRIBUTE_FORMAT, r.format)) < 0) return rc;
  if ((rc = put_text(*this, e, IX_ATTRIBUTE_ID, r.id)) < 0) return rc;
  if ((rc = put_text(*this, e, IX_ATTRIBUTE_NAME, r.name)) < 0) return rc;
  if ((rc = put_word(e, IX_ATTRIBUTE_ORDER, r.order)) < 0) return rc;
  if ((rc = put_text(*this, e, IX_ATTRIBUTE_TARGET, r.target)) < 0) return rc;
  if ((rc = put_text(*this, e, IX_ATTRIBUTE_TUPLE_REF, r.tuple_ref)) < 0) return rc;
  // If the vocabulary has no xml:lang the token is 0, and the language is left out without an
  // error.
  if ((rc = put_text(*this, e, attribute_token(access, "xml:lang"), r.lang)) < 0) return rc;
  return put_boolean(e, IX_ATTRIBUTE_NIL, r.nil);
}

int ixbrl_support::continuation_to_element(const ix_continuation_s& r) {
  if (!access) return ERROR_CONTEXT;
  sgml_element& e = access->element;
  int rc = put_text(*this, e, IX_ATTRIBUTE_CONTINUED_AT, r.continued_at);
  // Each step runs only if the ones before it succeeded, so the first error is the one returned.
  // The writers below use the same chain.
  if (rc >= 0) rc = put_text(*this, e, IX_ATTRIBUTE_ID, r.id);
  return rc < 0 ? rc : 0;
}

int ixbrl_support::footnote_to_element(const ix_footnote_s& r) {
  if (!access) return ERROR_CONTEXT;
  sgml_element& e = access->element;
  int rc = put_text(*this, e, IX_ATTRIBUTE_CONTINUED_AT, r.continued_at);
  if (rc >= 0) rc = put_text(*this, e, IX_ATTRIBUTE_FOOTNOTE_ROLE, r.footnote_role);
  if (rc >= 0) rc = put_text(*this, e, IX_ATTRIBUTE_ID, r.id);
  if (rc >= 0) rc = put_text(*this, e, IX_ATTRIBUTE_TITLE, r.title);
  if (rc >= 0) rc = put_text(*this, e, attribute_token(access, "xml:lang"), r.lang);
  return rc < 0 ? rc : 0;
}

int ixbrl_support::relationship_to_element(const ix_relationship_s& r) {
  if (!access) return ERROR_CONTEXT;
  sgml_element& e = access->element;
  int rc = put_text(*this, e, IX_ATTRIBUTE_ARCROLE, r.arcrole);
  if (rc >= 0) rc = put_text(*this, e, IX_ATTRIBUTE_FROM_REFS, r.from_refs);
  if (rc >= 0) rc = put_text(*this, e, IX_ATTRIBUTE_LINK_ROLE, r.link_role);
  if (rc >= 0) rc = put_word(e, IX_ATTRIBUTE_ORDER, r.order);
  if (rc >= 0) rc = put_text(*this, e, IX_ATTRIBUTE_TO_REFS, r.to_refs);
  return rc < 0 ? rc : 0;
}

// Links the visible span to its hidden fact through a style that carries the fact's id. Without an
// id there is nothing to write, and that counts as success.
int ixbrl_support::sec_hidden_to_element(const ix_sec_hidden_s& r) {
  if (!access) return ERROR_CONTEXT;
  if (r.hidden_id == 0) return 0;
  const char* id = get_map_string_pointer(r.hidden_id);
  // The fixed part of the style takes 16 characters, so an id of 4096 needs 4113 with the
  // terminator and fits the buffer of 4200. Raising the limit means enlarging the buffer too;
  // otherwise snprintf would cut the id.
  if (std::strlen(id) > 4096) return ERROR_OVERFLOW;
  char style[4200];
  std::snprintf(style, sizeof style, "-sec-ix-hidden: %s", id);
  const uint32_t token = attribute_token(access, "style");
  // Unlike put_text, an unknown attribute is an error here, because without the style the span
  // would have no link to its fact.
  if (!token) return ERROR_CONTEXT;
  const int rc = access->element.put_parameter(token, style);
  return rc < 0 ? rc : 0;
}

// ---- Records with texts of their own ----

namespace {

// An attribute's text into a fixed field, cut to it.
void read_text(sgml_element& e, uint32_t token, char* field, int size) {
  char text[4097] = {};
  // A failed read, for instance of a missing attribute, gives an empty field, so the record does
  // not tell a missing attribute from an empty one.
  if (e.get_parameter(token, text, sizeof text) < 0) text[0] = 0;
  std::snprintf(field, static_cast<size_t>(size), "%s", text);
}

// Gives -1 when the attribute cannot be read, the same mark that put_word treats as not given, so
// a missing word survives being read and written back.
int32_t read_word(sgml_element& e, uint32_t token) {
  uint32_t word = 0;
  return sgml_element::get_parameter(&e.data, token, &word) < 0 ? -1 : static_cast<int32_t>(word);
}

// The counterpart of read_text: an empty field writes nothing, so an attribute missing on reading
// is not added on writing.
int put_field(sgml_element& e, uint32_t token, const char* field) {
  if (!field[0]) return 0;
  const int rc = e.put_parameter(token, field);
  return rc < 0 ? rc : 0;
}

}  // namespace

// Reads from the access's current element. The texts go into the record's own fixed fields, not
// into map strings, so the record can be used without the map, but long values are cut.
int ixbrl_support::fraction_to_structure(ix_fraction_s* r) {
  if (!access || !r) return ERROR_CONTEXT;
  sgml_element& e = access->element;
  read_text(e, IX_ATTRIBUTE_CONTEXT_REF, r->context_ref, sizeof r->context_ref);
  read_text(e, IX_ATTRIBUTE_ID, r->id, sizeof r->id);
  read_text(e, IX_ATTRIBUTE_NAME, r->name, sizeof r->name);
  r->order = read_word(e, IX_ATTRIBUTE_ORDER);
  read_text(e, IX_ATTRIBUTE_TARGET, r->target, sizeof r->target);
  read_text(e, IX_ATTRIBUTE_TUPLE_REF, r->tuple_ref, sizeof r->tuple_ref);
  read_text(e, IX_ATTRIBUTE_UNIT_REF, r->unit_ref, sizeof r->unit_ref);
  return 0;
}

// Writes back the same set of attributes that fraction_to_structure reads. An attribute added to
// one has to be added to the other, or it is lost on the way.
int ixbrl_support::fraction_to_element(const ix_fraction_s& r) {
  if (!access) return ERROR_CONTEXT;
  sgml_element& e = access->element;
  int rc = put_field(e, IX_ATTRIBUTE_CONTEXT_REF, r.context_ref);
  if (rc >= 0) rc = put_field(e, IX_ATTRIBUTE_ID, r.id);
  if (rc >= 0) rc = put_field(e, IX_ATTRIBUTE_NAME, r.name);
  if (rc >= 0) rc = put_word(e, IX_ATTRIBUTE_ORDER, r.order);
  if (rc >= 0) rc = put_field(e, IX_ATTRIBUTE_TARGET, r.target);
  if (rc >= 0) rc = put_field(e, IX_ATTRIBUTE_TUPLE_REF, r.tuple_ref);
  if (rc >= 0) rc = put_field(e, IX_ATTRIBUTE_UNIT_REF, r.unit_ref);
  return rc < 0 ? rc : 0;
}

// The tuple id and the tuple reference are separate attributes: the first names this tuple, the
// second points to the one it belongs to.
int ixbrl_support::tuple_to_structure(ix_tuple_s* r) {
  if (!access || !r) return ERROR_CONTEXT;
  sgml_element& e = access->element;
  read_text(e, IX_ATTRIBUTE_ID, r->id, sizeof r->id);
  read_text(e, IX_ATTRIBUTE_NAME, r->name, sizeof r->name);
  r->order = read_word(e, IX_ATTRIBUTE_ORDER);
  read_text(e, IX_ATTRIBUTE_TARGET, r->target, sizeof r->target);
  read_text(e, IX_ATTRIBUTE_TUPLE_ID, r->tuple_id, sizeof r->tuple_id);
  read_text(e, IX_ATTRIBUTE_TUPLE_REF, r->tuple_ref, sizeof r->tuple_ref);
  return 0;
}

int ixbrl_support::tuple_to_element(const ix_tuple_s& r) {
  if (!access) return ERROR_CONTEXT;
  sgml_element& e = access->element;
  int rc = put_field(e, IX_ATTRIBUTE_ID, r.id);
  if (rc >= 0) rc = put_field(e, IX_ATTRIBUTE_NAME, r.name);
  if (rc >= 0) rc = put_word(e, IX_ATTRIBUTE_ORDER, r.order);
  if (rc >= 0) rc = put_field(e, IX_ATTRIBUTE_TARGET, r.target);
  if (rc >= 0) rc = put_field(e, IX_ATTRIBUTE_TUPLE_ID, r.tuple_id);
  if (rc >= 0) rc = put_field(e, IX_ATTRIBUTE_TUPLE_REF, r.tuple_ref);
  return rc < 0 ? rc : 0;
}

// The sign is kept as text here, whereas the non-fraction record holds it as a word and writes it
// with put_word.
int ixbrl_support::numerator_to_structure(ix_numerator_s* r) {
  if (!access || !r) return ERROR_CONTEXT;
  sgml_element& e = access->element;
  r->format = read_word(e, IX_ATTRIBUTE_FORMAT);
  r->scale = read_word(e, IX_ATTRIBUTE_SCALE);
  read_text(e, IX_ATTRIBUTE_SIGN, r->sign, sizeof r->sign);
  return 0;
}

int ixbrl_support::numerator_to_element(const ix_numerator_s& r) {
  if (!access) return ERROR_CONTEXT;
  sgml_element& e = access->element;
  int rc = put_word(e, IX_ATTRIBUTE_FORMAT, r.format);
  if (rc >= 0) rc = put_word(e, IX_ATTRIBUTE_SCALE, r.scale);
  if (rc >= 0) rc = put_field(e, IX_ATTRIBUTE_SIGN, r.sign);
  return rc < 0 ? rc : 0;
}

int ixbrl_support::references_to_structure(ix_references_s* r) {
  if (!access || !r) return ERROR_CONTEXT;
  read_text(access->element, IX_ATTRIBUTE_ID, r->id, sizeof r->id);
  read_text(access->element, IX_ATTRIBUTE_TARGET, r->target, sizeof r->target);
  return 0;
}

int ixbrl_support::references_to_element(const ix_references_s& r) {
  if (!access) return ERROR_CONTEXT;
  int rc = put_field(access->element, IX_ATTRIBUTE_ID, r.id);
  if (rc >= 0) rc = put_field(access->element, IX_ATTRIBUTE_TARGET, r.target);
  return rc < 0 ? rc : 0;
}

// ---- Records read again from a tag ----

template <class Record>
int ixbrl_support::load_tag(edit_area_s* area, Record* record, int (ixbrl_support::*read)(Record*)) {
  // Cleared before anything can fail, so the caller never sees old values after an error. Clearing
  // by bytes requires Record to stay a plain structure without members such as std::string.
  std::memset(record, 0, sizeof *record);
  if (!access || !access->is_setup() || !area) return ERROR_CONTEXT;
  sgml_parse& p = access->parse;
  // Moves the parser to the tag and does not move it back; a caller in the middle of its own walk
  // has to save its position first. On success the caller's area is then set to the tag's real
  // extent.
  if (const int rc = p.get_tag_at_position(area->start_x, area->start_y); rc < 0) return rc;
  *area = {p.item_start_x, p.item_start_y, p.item_end_x, p.item_end_y};
  // The reader passed in takes its values from the access's element, so it can run only after the
  // tag has been fetched.
  return (this->*read)(record);
}

template <class Record>
int ixbrl_support::load_tag(int entry, Record* record, int (ixbrl_support::*read)(Record*)) {
  const ix_map_s* e = map_get_entry(entry);
  // An index without an entry gives ERROR_RANGE, again with a cleared record.
  if (!e) {
    std::memset(record, 0, sizeof *record);
    return ERROR_RANGE;
  }
  // A copy, because the other overload writes the tag's extent back into the area it is given, and
  // the map entry must not change through a mere read.
  edit_area_s area = e->tag;
  return load_tag(&area, record, read);
}

// The templates are defined in this source alone, so these plain functions are how other sources
// reach them. Each pairs a record type with its reader, and a new record type needs a pair of its
// own.
int ixbrl_support::load_non_fraction_tag(edit_area_s* area, ix_non_fraction_s* record) {
  return load_tag(area, record, &ixbrl_support::non_fraction_to_structure);
}
// Takes a map index in place of an area and reads the tag at the place the entry has stored.
int ixbrl_support::load_non_fraction_tag(int entry, ix_non_fraction_s* record) {
  return load_tag(entry, record, &ixbrl_support::non_fraction_to_structure);
}
int ixbrl_support::load_non_numeric_tag(edit_area_s* area, ix_non_numeric_s* record) {
  return load_tag(area, record, &ixbrl_support::non_numeric_to_structure);
}
int ixbrl_support::load_non_numeric_tag(int entry, ix_non_numeric_s* record) {
  return load_tag(entry, record, &ixbrl_support::non_numeric_to_structure);
}
int ixbrl_support::load_continuation_tag(edit_area_s* area, ix_continuation_s* record) {
  return load_tag(area, record, &ixbrl_support::continuation_to_structure);
}
int ixbrl_support::load_continuation_tag(int entry, ix_continuation_s* record) {
  return load_tag(entry, record, &ixbrl_support::continuation_to_structure);
}
int ixbrl_support::load_footnote_tag(edit_area_s* area, ix_footnote_s* record) {
  return load_tag(area, record, &ixbrl_support::footnote_to_structure);
}
int ixbrl_support::load_footnote_tag(int entry, ix_footnote_s* record) {
  return load_tag(entry, record, &ixbrl_support::footnote_to_structure);
}
int ixbrl_support::load_relationship_tag(edit_area_s* area, ix_relationship_s* record) {
  return load_tag(area, record, &ixbrl_support::relationship_to_structure);
}
int ixbrl_support::load_relationship_tag(int entry, ix_relationship_s* record) {
  return load_tag(entry, record, &ixbrl_support::relationship_to_structure);
}
