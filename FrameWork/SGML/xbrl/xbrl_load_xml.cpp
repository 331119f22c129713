// The XBRL 2.1 instance loader: reads an instance document item by item with
// the small XML reader into the model's raw records (schema reference,
// units, contexts, footnote links, facts). Faults of the document are log
// entries; only severe results stop a load.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/ixbrl_dtd.h"
#include "FrameWork/SGML/xbrl/xbrl_load_text.h"
#include "FrameWork/SGML/xbrl/xbrl_load_reader.h"
#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/SGML/xbrl/xbrl_reference_rule.h"
#include "FrameWork/SGML/core/web_document.h"
#include "FrameWork/SGML/xbrl/xbrl_text.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/xml_mini_parse.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/xstring_decimal.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"

namespace msg = xbrl_load_text;

// What every element reader works with: the reader over the document and
// the buffer element contents are read into.
struct xm_xbrl_load_s {
  static constexpr int BUFFER_SIZE = 0x400000;
  // One less than BUFFER_SIZE, which leaves a byte for the terminator. Where a call wants the full
  // buffer size, the footnote reader passes CONTENT_LIMIT + 1.
  static constexpr int CONTENT_LIMIT = 0x3FFFFF;
  xml_mini_parse parse;
  // One buffer serves the whole load. Each reader sets its first byte to 0 before use, so an empty
  // element yields empty text and not the previous element's, and hands the text to put_text
  // before the buffer is filled again.
  std::vector<char> buffer = std::vector<char>(BUFFER_SIZE);
  // The closing tag of the member block being read: a segment's, or a
  // scenario's (dimension members may stand in either).
  const char* members_end = "/segment";
  char* data() { return buffer.data(); }
};

using namespace xm_reader;

namespace {

constexpr int CUT = 64;

// The current item cut to 64 characters, for messages.
std::string item_cut(xml_mini_parse& p) { return cut(p.token(), CUT); }

// A pvalue word of a precision or decimals attribute; -1 with a message
// when the text is empty or not a number.
int32_t precision_word(xml_mini_parse& p, const char* text, const char* message) {
  uint32_t word = 0;
  // The caller's fields start at -1 as well, so a faulty attribute ends up the same as an absent
  // one; the log entry is the difference.
  if (ixbrl_dtd::validate_precision(text, &word, nullptr) < 0) {
    p.log_error(message, cut(text, 32).c_str(), line_of(p));
    return -1;
  }
  return static_cast<int32_t>(word);
}

// A linkbase, role or arcrole reference of the instance, which XBRL places
// before its facts: a linkbase is kept for the taxonomy load, the role
// references only declare what the instance's footnote links use.
void read_taxonomy_ref(xml_mini_parse& p, std::vector<std::pair<char, std::string>>* references) {
  // Built before reading on, because the reader's current element changes with every item. For
  // 'linkbaseRef' the loop below looks for '/linkbaseRef'.
  const std::string closing = std::string("/") + p.element_local_name();
  if (closing == "/linkbaseRef") {
    const char* href = attribute(p, "href");
    // Kind 'l' marks a linkbase and 's' a further schema; load_taxonomy_add_instance_references
    // tells them apart by this letter. A missing or empty href adds nothing.
    if (href && href[0]) references->emplace_back('l', href);
  }
  // An empty element has no closing tag; without this return the loop would consume the rest of
  // the document looking for one.
  if (p.is_empty_element()) return;
  for (int item = next(p); item >= 0 && !is_local(p, closing.c_str()); item = next(p)) {
  }
}

// The word must be given in lower case, since only the text is folded: 'TRUE' matches "true". The
// cast to unsigned char keeps bytes above 0x7F from reaching fold as negative numbers.
bool lowered_equals(const char* text, int limit, const char* word) {
  std::string value = cut(text, limit);
  for (char& c : value) c = static_cast<char>(xm_text::fold(static_cast<unsigned char>(c)));
  return value == word;
}

}  // namespace

int xbrl_model::load_xbrl(const char* file, class log* messages, progress* indicator, uint32_t map_flags) {
  // The mapping is a local object, so it has to outlive the whole load; the nested call finishes
  // before it goes out of scope.
  mapped_data document;
  // A web instance is fetched within the taxonomy downloads' bounds.
  const int mapped = web_document::map(&document, file, map_flags);
  if (mapped < 0) return mapped;
  return load_xbrl(&document, messages, indicator);
}

int xbrl_model::load_xbrl(mapped_data* document, class log* messages, progress*) {
  // Tested first because the next line calls a method on the document for its file name.
  if (document == nullptr) return ERROR_PARAMETER;
  return load_xbrl_document(document, messages, document->get_filename());
}

// Reads one item per pass and hands each known element to its reader. Readers of elements with
// content normally stop on the closing tag, so the loop's next(p) goes on with the sibling. A
// negative item ends the loop but not the load: what was read is kept and the result is 0.
int xbrl_model::load_xbrl_document(mapped_data* document, class log* messages, const char* source) {
  // Held by a unique_ptr, so the large buffer is released on each return path below.
  auto load = std::make_unique<xm_xbrl_load_s>();
  xml_mini_parse& p = load->parse;
  p.message_log = messages;
  int result = p.initialize_parse(document);
  if (result < 0) return result;

  // 2. A fresh instance, tagged as XML, with its file and folder.
  if ((result = initialize_instance_data()) < 0) return result;
  // Replaces the source bits alone; the other control flags keep their values.
  control = (control & ~XM_SOURCE_MASK) | XM_SOURCE_XML;
  set_source_document(source);
  // An empty schema_reference means that no schema has been seen yet; load_xbrl_schema_ref relies
  // on it to tell the first schema from later ones.
  schema_reference[0] = 0;
  schema_reference_column = schema_reference_line = -1;

  // 3-4. The document loop.
  bool declared = false, rooted = false;
  for (int item = next(p); item >= 0; item = next(p)) {
    if (is_text(p)) {
      p.log_unexpected_text();
      continue;
    }
    const char* local = p.element_local_name();
    // The reader reports a closing tag as a name that starts with '/'. '/xbrl' ends the load's
    // reading, so anything after it is ignored; another closing tag at this level is logged.
    if (local[0] == '/') {
      if (std::strcmp(local, "/xbrl") == 0) break;
      p.log_unexpected_tag();
      continue;
    }
    if (std::strcmp(p.element_name(), "?xml") == 0) {
      declared = true;
      continue;
    }
    // Other processing instructions, such as a stylesheet reference, are passed over and do not
    // count as the declaration.
    if (p.element_name()[0] == '?') continue;
    // The comparison uses the local name, so the root may carry any prefix.
    if (std::strcmp(local, "xbrl") == 0) {
      if (rooted) p.log_error("%s", msg::second_root);
      // The root counts as the declaration too: a document that starts directly with the root logs
      // neither message about a missing declaration.
      declared = rooted = true;
      continue;
    }
    // Each mark is set once its absence is logged, so a document without a root gets one message
    // and not one per element.
    if (!declared) {
      p.log_error("%s", msg::no_declaration_yet);
      declared = true;
    }
    if (!rooted) {
      p.log_error("%s", msg::no_root_yet);
      rooted = true;
    }
    int read = 0;
    // Order matters in this chain: known names are tested before the 'link' and 'xlink' prefixes,
    // since link:schemaRef or link:footnoteLink would otherwise be logged as unexpected. Whatever
    // is left over is taken for a fact.
    if (std::strcmp(local, "schemaRef") == 0) {
      load_xbrl_schema_ref(load.get());
    } else if (std::strcmp(local, "unit") == 0) {
      read = load_xbrl_unit(load.get());
    } else if (std::strcmp(local, "context") == 0) {
      read = load_xbrl_context(load.get());
    } else if (std::strcmp(local, "footnoteLink") == 0) {
      read = load_xbrl_footnote(load.get());
    } else if (std::strcmp(local, "linkbaseRef") == 0 || std::strcmp(local, "roleRef") == 0 ||
               std::strcmp(local, "arcroleRef") == 0) {
      read_taxonomy_ref(p, &instance_references);
    } else if (std::strcmp(p.element_prefix(), "link") == 0 || std::strcmp(p.element_prefix(), "xlink") == 0) {
      p.log_unexpected_tag();
    } else {
      read = load_xbrl_fact(load.get());
    }
    // Lesser failures have been dealt with by the reader, and the load goes on with the next item.
    // A severe one returns here, before the tables are sorted.
    if (IsSevere(read)) return read;
  }

  // 5-6. Missing marks, then the tables in id order.
  if (!declared) p.log_error("%s", msg::no_declaration);
  if (!rooted) p.log_error("%s", msg::no_root);
  // Records are appended while reading, so sorting waits until the last one is in.
  sort_contexts();
  sort_units();
  sort_footnotes();
  return 0;
}

// Stores the first schema with its position in the model's own fields and queues later ones as
// references. An empty href leaves schema_reference empty, so the next schemaRef still counts as
// the first.
void xbrl_model::load_xbrl_schema_ref(xm_xbrl_load_s* load) {
  xml_mini_parse& p = load->parse;
  const char* href = attribute(p, "href");
  if (href == nullptr) {
    p.log_error("%s", msg::schema_no_href);
    return;
  }
  if (schema_reference[0]) {
    // An instance may name several schemas; its taxonomy is their union.
    instance_references.emplace_back('s', href);
    return;
  }
  schema_reference_column = p.start_position();
  schema_reference_line = p.line_number();
  copy_cut(schema_reference, sizeof schema_reference, href);
  // With a field of N bytes, an href of N - 1 characters fits beside its terminator; one of N
  // characters is cut and logged.
  if (std::strlen(href) >= sizeof schema_reference) p.log_error(msg::schema_too_large, cut(href, CUT).c_str());
}

// Adds the instance's further schemas and its linkbases to the work lists
// of a taxonomy load; relative locations are the instance's folder's, and
// an instance read from the web reaches only the web (a refusal is logged).
int xbrl_model::load_taxonomy_add_instance_references(class log* messages) {
  // Each reference stands alone: one that cannot be resolved, is refused or is too long is
  // skipped, and the rest are still added. Just a failure to store an entry ends the loop with an
  // error. The source file and folder must already be set, as locations are resolved against them.
  for (const auto& [kind, href] : instance_references) {
    std::string located, resolved;
    if (!resolve_schema_location(source_folder, file_of_address(href.c_str()).c_str(), &located)) continue;
    if (!xm_reference::admit(source_file, located, &resolved)) {
      if (messages)
        messages->add_message(4, "Error 0x%08X refusing reference: %s :: %s",
                              static_cast<unsigned>(xm_reference::REFUSED_LOAD_ERROR), located.c_str(), xm_reference::REFUSED_TEXT);
      continue;
    }
    // An address that does not fit with its terminator is skipped and not cut, since a cut address
    // would name a different file. The check covers linkbases as well as schemas.
    if (resolved.size() >= sizeof(xm_dts_entry_s::url)) continue;
    int result;
    if (kind == 's') {
      // Two references to one schema, or one the taxonomy already lists, give a single entry.
      if (schema_find(resolved.c_str()) >= 0) continue;
      xm_dts_entry_s entry{};
      copy_cut(entry.url, sizeof entry.url, resolved.c_str());
      // A schema on the skip list is still appended, marked to be ignored.
      entry.status = load_taxonomy_is_skip_uri(resolved.c_str()) ? XM_LB_IGNORE : 0;
      if ((result = schemas.append(entry, "dtm")) < 0) return result;
    } else {
      // Keeps the href as written, the folder it is relative to and the resolved address side by
      // side.
      xm_linkbase_s entry{};
      if ((result = put_text(href.c_str(), &entry.href)) < 0 || (result = put_text(source_folder, &entry.base)) < 0 ||
          (result = put_text(resolved.c_str(), &entry.q_href)) < 0 || (result = linkbases.append(entry, "lbm")) < 0)
        return result;
    }
  }
  return 0;
}

// ---- Units ----

int xbrl_model::load_xbrl_unit(xm_xbrl_load_s* load) {
  xml_mini_parse& p = load->parse;
  xm_unit_s unit{};
  unit.u_sx = p.start_position();
  unit.u_sy = p.line_number();
  int result;
  const char* id = attribute(p, "id");
  // A unit without an id is still read to its end, so that its content does not reach the document
  // loop as facts; it is dropped before add_unit.
  if (id == nullptr) p.log_error(msg::unit_no_id, line_of(p));
  else if ((result = put_text(id, &unit.id)) < 0) return result;
  int measures = 0;
  const bool empty_unit = p.is_empty_element();
  // For '<unit/>' the loop starts with an error code and does not run, because there is no closing
  // tag to find. The header has no step expression: a 'continue' looks at the current item again,
  // and the read at the bottom moves on.
  for (int item = empty_unit ? ERROR_EOD : next(p); item >= 0;) {
    if (is_text(p)) {
      p.log_unexpected_text();
    } else if (is_local(p, "/unit")) {
      break;
    } else if (is_local(p, "measure")) {
      char* text = load->data();
      text[0] = 0;
      const bool empty_measure = p.is_empty_element();
      // After a normal read the current item is the tag that ended the text, which is why
      // '/measure' can be tested directly. ERROR_CONTEXT reports that another tag stopped it.
      const int read = empty_measure ? 0 : p.load_content_no_tags(text, 4096, nullptr);
      if (IsSevere(read)) return read;
      if (!empty_measure && !is_local(p, "/measure")) {
        unit.un_flags |= 0x40;
        p.log_error(msg::measure_not_closed, line_of(p), item_cut(p).c_str());
        if (read != ERROR_CONTEXT) break;  // nothing left to read
        continue;                          // the tag that stopped it is read again
      }
      // The index is checked before use. Measures past the limit are logged and counted but not
      // stored, so the unit keeps the first XM_UNIT_MAX_MEASURES.
      if (measures < XM_UNIT_MAX_MEASURES) {
        if ((result = put_text(text, &unit.measure[measures])) < 0) return result;
      } else {
        unit.un_flags |= 0x20;
        p.log_error(msg::too_many_measures, line_of(p));
      }
      ++measures;
    } else if (is_local(p, "divide")) {
      const int read = load_xbrl_unit_divide(load, &unit);
      if (IsSevere(read)) return read;
    } else if (!is_closing(p)) {
      // Closing tags pass without a message: when a divide breaks off without a severe result, the
      // closings it left behind arrive here.
      p.log_unexpected_tag();
    }
    item = next(p);
  }
  if (unit.id == 0) return 0;
  result = add_unit(&unit);
  // A non-negative result of add_unit is reported as plain 0, so callers need to look at errors
  // alone.
  return result < 0 ? result : 0;
}

// Expects a fixed sequence: entered with 'divide' as the current item, it must meet numerator,
// denominator and '/divide' in that order. The first item that differs is logged and ends it; what
// has been stored by then stays in the unit.
int xbrl_model::load_xbrl_unit_divide(xm_xbrl_load_s* load, xm_unit_s* unit) {
  xml_mini_parse& p = load->parse;
  auto differs = [&](int step) {
    p.log_error(msg::divide_steps[step], item_cut(p).c_str(), line_of(p));
    return ERROR_SYNTAX;
  };
  // One side of the division: its opening tag, one measure, their closings.
  auto side = [&](const char* open, const char* close, int first_step, uint32_t* store, bool numerator) -> int {
    int read = p.next_item(0);
    if (read < 0) return read;
    // first_step is 0 for the numerator and 4 for the denominator. A second measure in the
    // numerator fails the check for its closing tag and reports entry 0 + 3 = 3; the same in the
    // denominator reports 4 + 3 = 7.
    if (!is_local(p, open)) return differs(first_step);
    if ((read = p.next_item(0)) < 0) return read;
    if (!is_local(p, "measure")) return differs(first_step + 1);
    char* text = load->data();
    text[0] = 0;
    // '<measure/>' stores empty text and has no closing tag to check.
    if (!p.is_empty_element()) {
      read = p.load_content_no_tags(text, 256, nullptr);
      if (IsSevere(read)) return read;
      if (!is_local(p, "/measure")) return differs(first_step + 2);
    }
    // A second divide in the same unit stops here, before put_text could replace the first
    // numerator. Its denominator is not reached, so that side needs no such test.
    if (numerator && unit->divide_numerator != 0) {
      p.log_error("%s", msg::numerator_again);
      return ERROR_SYNTAX;
    }
    if ((read = put_text(text, store)) < 0) return read;
    if ((read = p.next_item(0)) < 0) return read;
    if (!is_local(p, close)) return differs(first_step + 3);
    return 0;
  };
  int result = side("unitNumerator", "/unitNumerator", 0, &unit->divide_numerator, true);
  if (result < 0) return result;
  result = side("unitDenominator", "/unitDenominator", 4, &unit->divide_denominator, false);
  if (result < 0) return result;
  if ((result = p.next_item(0)) < 0) return result;
  if (!is_local(p, "/divide")) return differs(8);
  return 0;
}

// ---- Contexts ----

int xbrl_model::load_xbrl_context(xm_xbrl_load_s* load) {
  xml_mini_parse& p = load->parse;
  xm_context_s context{};
  context.c_sx = p.start_position();
  context.c_sy = p.line_number();
  int result;
  const char* id = attribute(p, "id");
  // As with units, a context without an id is read through and then dropped.
  if (id == nullptr) p.log_error(msg::context_no_id, line_of(p));
  else if ((result = put_text(id, &context.id)) < 0) return result;
  for (int item = p.is_empty_element() ? ERROR_EOD : next(p); item >= 0; item = next(p)) {
    if (is_text(p)) {
      p.log_unexpected_text();
    } else if (is_local(p, "/context")) {
      break;
    } else if (is_local(p, "entity")) {
      if (IsSevere(result = load_xbrl_context_entity(load, &context))) return result;
    } else if (is_local(p, "period")) {
      if (IsSevere(result = load_xbrl_context_period(load, &context))) return result;
    } else if (is_local(p, "scenario")) {
      // A scenario's members share the slots and the count of the entity's
      // segment; its other content is the filer's own and is passed over.
      if (p.is_empty_element()) continue;
      // Finds the first free slot by scanning. All four fields are tested, because a member
      // without a dimension attribute still occupies its slot through its value or flags. After a
      // segment with two complete members, slots 0 and 1 are taken and the scenario's first member
      // goes to slot 2.
      int scenario_members = 0;
      while (scenario_members < XM_CONTEXT_MAX_MEMBERS &&
             (context.dimension[scenario_members] || context.domain[scenario_members] ||
              context.value[scenario_members] || context.member_flags[scenario_members]))
        ++scenario_members;
      load->members_end = "/scenario";
      result = load_xbrl_context_segment(load, &context, &scenario_members);
      // Restored before the result is tested: the load object is shared by all contexts, and the
      // next segment must again end at '/segment'.
      load->members_end = "/segment";
      if (result < 0) return result;
      if (!is_closing(p)) p.log_unexpected_tag();
    } else {
      p.log_unexpected_tag();
    }
  }
  // Taken after the loop, when the current item is the closing tag, or the context's own tag if it
  // is empty.
  context.c_ex = p.end_position();
  context.c_ey = p.end_line_number();
  if (context.id == 0) return 0;
  result = add_context(&context);
  return result < 0 ? result : 0;
}

int xbrl_model::load_xbrl_context_entity(xm_xbrl_load_s* load, xm_context_s* context) {
  xml_mini_parse& p = load->parse;
  // A second segment goes on where the first stopped and does not overwrite its members.
  int members = 0;  // one count for every segment of the entity
  int result;
  if (p.is_empty_element()) return 0;
  for (int item = next(p); item >= 0; item = next(p)) {
    if (is_text(p)) {
      p.log_unexpected_text();
    } else if (is_local(p, "/entity")) {
      return 0;
    } else if (is_closing(p)) {
      p.log_unexpected_tag();
    } else if (is_local(p, "identifier")) {
      const char* scheme = attribute(p, "scheme");
      if (scheme && (result = put_text(scheme, &context->scheme)) < 0) return result;
      if (!p.is_empty_element()) {
        char* text = load->data();
        text[0] = 0;
        const int read = p.load_content_no_tags(text, xm_xbrl_load_s::CONTENT_LIMIT, nullptr);
        if (IsSevere(read)) return read;
        // The tag that ended the text is still the current item; the loop's next(p) moves past it.
        if ((result = put_text(text, &context->entity)) < 0) return result;
      }
    } else if (is_local(p, "segment")) {
      // An empty segment has no closing tag, and the segment reader would run past the entity in
      // search of one.
      if (p.is_empty_element()) continue;
      if ((result = load_xbrl_context_segment(load, context, &members)) < 0) return result;
      if (!is_closing(p)) p.log_unexpected_tag();
    } else {
      p.log_unexpected_tag();
    }
  }
  return 0;
}

// The members of one segment, from the item after its opening tag to its
// closing tag; only severe results are returned.
int xbrl_model::load_xbrl_context_segment(xm_xbrl_load_s* load, xm_context_s* context, int* members) {
  // The caller's count is both the next free slot and the total so far. The loop reads at its
  // bottom, so a 'continue' hands the current item to the tests again.
  xml_mini_parse& p = load->parse;
  int result;
  int item = next(p);
  int nested = 0;  // open elements of the filer's own segment content
  while (item >= 0 && !is_local(p, load->members_end)) {
    const int at = *members;
    if (is_closing(p)) {
      // Closing tags pair off with the open elements of the filer's content; one with nothing open
      // is unexpected.
      if (nested > 0) --nested;
      else p.log_unexpected_tag();
    } else if (nested > 0 || (!is_text(p) && !is_local(p, "explicitMember") && !is_local(p, "typedMember"))) {
      // Content other than members (any element outside the XBRL
      // vocabularies) is the filer's own: passed over, nested or not.
      if (!is_text(p) && !p.is_empty_element() && p.element_name()[0] != '?' && p.element_name()[0] != '!')
        ++nested;
    } else if (at >= XM_CONTEXT_MAX_MEMBERS) {
      // Logged once per count: when all slots are full the count equals the limit, this line logs
      // and the count moves one past it, so later members fail the equality and stay silent.
      if (at == XM_CONTEXT_MAX_MEMBERS) p.log_error(msg::too_many_dimensions, line_of(p));
      ++*members;
    } else if (is_local(p, "explicitMember") || is_local(p, "typedMember")) {
      const bool typed = is_local(p, "typedMember");
      const char* dimension = attribute(p, "dimension");
      // The member is kept without its dimension; just the message records the gap.
      if (dimension == nullptr) p.log_error(msg::no_dimension, line_of(p));
      else if ((result = put_text(dimension, &context->dimension[at])) < 0) return result;
      char* text = load->data();
      text[0] = 0;
      if (!typed) {
        // Saved before the content is read, so the message names the line of the member's opening
        // tag.
        const int member_line = line_of(p);
        int read = 0;
        if (!p.is_empty_element()) {
          read = p.load_content_no_tags(text, xm_xbrl_load_s::CONTENT_LIMIT, nullptr);
          if (IsSevere(read)) return read;
          if (!is_local(p, "/explicitMember")) {
            p.log_error(msg::member_not_closed, member_line, item_cut(p).c_str());
            // On ERROR_CONTEXT the tag that stopped the text is the current item and is examined
            // again. With other results there is nothing more to read here.
            if (read != ERROR_CONTEXT) return 0;
            continue;
          }
        }
        if ((result = put_text(text, &context->value[at])) < 0) return result;
        context->member_flags[at] |= XM_MEMBER_EXPLICIT;
        ++*members;
      } else {
        // Moves to the domain element inside the member. An empty member has nothing inside, so it
        // stays the current item, and the next test recognises it by being both empty and a
        // typedMember.
        if (!p.is_empty_element() && (item = next(p)) < 0) return 0;
        if (!p.is_empty_element() || !is_local(p, "typedMember")) {
          // The typed domain element, then the member's closing tag.
          if (!is_text(p) && !is_closing(p)) {
            // For '<typedMember dimension="d:Cust"><d:id>42</d:id></typedMember>' the domain
            // becomes 'd:id' and the value '42'. An empty domain element leaves the value unset.
            if ((result = put_text(p.element_name(), &context->domain[at])) < 0) return result;
            if (!p.is_empty_element()) {
              const int read = p.load_content_no_tags(text, xm_xbrl_load_s::CONTENT_LIMIT, nullptr);
              if (IsSevere(read)) return read;
              if ((result = put_text(text, &context->value[at])) < 0) return result;
            }
            if ((item = next(p)) < 0) return 0;
          }
          if (!is_local(p, "/typedMember")) {
            // The slot is used up but not marked as typed, and the item found in place of the
            // closing tag is examined again.
            p.log_unexpected_tag();
            ++*members;
            continue;
          }
        }
        context->member_flags[at] |= XM_MEMBER_TYPED;
        ++*members;
      }
    }
    item = next(p);
  }
  return 0;
}

// Collects the dates of one period. Conflicts are logged but do not stop a value from being
// stored, so the last tag of a kind wins.
int xbrl_model::load_xbrl_context_period(xm_xbrl_load_s* load, xm_context_s* context) {
  xml_mini_parse& p = load->parse;
  if (p.is_empty_element()) return 0;
  for (int item = next(p); item >= 0; item = next(p)) {
    if (is_text(p)) {
      p.log_unexpected_text();
      continue;
    }
    if (is_local(p, "/period")) return 0;
    const bool start = is_local(p, "startDate"), end = is_local(p, "endDate"), instant = is_local(p, "instant"),
               forever = is_local(p, "forever");
    if (!start && !end && !instant && !forever) {
      p.log_unexpected_tag();
      continue;
    }
    // Taken before the content is read, which moves the reader on.
    const int line = line_of(p);
    const bool empty_dates = !context->date_a[0] && !context->date_b[0];
    // The kind is 0 while nothing is set, 1 for an instant, 2 once a start date is seen and 3 for
    // forever. An end date needs 2; the other tags need 0. An endDate that comes first finds 0 and
    // is logged as a conflict, as is an instant after a startDate.
    if (end ? context->period_kind != 2 : context->period_kind != 0) p.log_error(msg::period_conflict, line);
    if (end ? context->date_b[0] != 0 : !empty_dates) p.log_error(msg::period_again, line);
    // Zero-filled, so an empty element yields an empty date. The limit passed to the read is the
    // size of this array.
    char text[XM_DATE_SIZE] = {};
    if (!p.is_empty_element()) {
      const int read = p.load_content_no_tags(text, XM_DATE_SIZE, nullptr);
      if (IsSevere(read)) return read;
      const char* closing = start ? "/startDate" : end ? "/endDate" : instant ? "/instant" : "/forever";
      const char* message = start ? msg::start_not_closed : end ? msg::end_not_closed : msg::instant_not_closed;
      if (forever) {
        if (text[0]) p.log_error(msg::forever_content, line);
      } else if (!is_local(p, closing)) {
        p.log_error(message, item_cut(p).c_str(), line_of(p));
      }
    }
    if (start || instant) copy_cut(context->date_a, XM_DATE_SIZE, text);
    if (end) copy_cut(context->date_b, XM_DATE_SIZE, text);
    // The word fills date_a so that a later date tag finds a period already set.
    if (forever) copy_cut(context->date_a, XM_DATE_SIZE, "forever");
    // An end date leaves the kind at 2: start and end together form one duration.
    if (start) context->period_kind = 2;
    if (instant) context->period_kind = 1;
    if (forever) context->period_kind = 3;
  }
  return 0;
}

// ---- Footnote links ----

int xbrl_model::load_xbrl_footnote(xm_xbrl_load_s* load) {
  xml_mini_parse& p = load->parse;
  if (p.is_empty_element()) return 0;
  // Remembers the last stored arcrole within this link, so a run of arcs with the same role stores
  // its text once.
  std::string last_arcrole;
  uint32_t last_arcrole_offset = 0;
  int result;
  int item = next(p);
  while (item >= 0 && !is_local(p, "/footnoteLink")) {
    if (is_text(p) || is_closing(p)) {
      // Text and stray closing tags between the link's elements are passed over without a message.
      item = next(p);
      continue;
    }
    if (is_local(p, "loc")) {
      const char* type = attribute(p, "type");
      const char* href = attribute(p, "href");
      const char* label = attribute(p, "label");
      // All three attributes are checked so that each fault is logged; the locator is stored if
      // none was found.
      bool sound = true;
      if (type == nullptr || std::strcmp(type, "locator") != 0) p.log_error(msg::loc_type, line_of(p)), sound = false;
      if (!filled(href)) p.log_error(msg::loc_href, line_of(p)), sound = false;
      if (!filled(label)) p.log_error(msg::loc_label, line_of(p)), sound = false;
      if (sound) {
        xm_locator_s locator{};
        locator.o_sx = p.start_position();
        locator.o_sy = p.line_number();
        if ((result = put_text(href, &locator.href)) < 0 || (result = put_text(label, &locator.label)) < 0)
          return result;
        if ((result = footnote_locators.append(locator, "flm")) < 0) return result;
      }
      // Emptiness and line are saved first, because next(p) replaces the current element.
      const bool empty = p.is_empty_element();
      const int line = line_of(p);
      item = next(p);
      if (!empty && item >= 0) {
        // The item after 'loc' has already been read. If it is the closing tag it is consumed; if
        // not, the 'continue' below lets the loop examine it as an element of its own.
        if (is_local(p, "/loc")) item = next(p);
        else p.log_error(msg::loc_not_closed, line);
      }
      continue;
    }
    if (is_local(p, "footnoteArc")) {
      if ((result = load_xbrl_footnote_arc(load, &last_arcrole, &last_arcrole_offset)) < 0) return result;
    } else if (is_local(p, "footnote")) {
      if ((result = load_xbrl_footnote_resource(load)) < 0) return result;
    } else {
      p.log_unexpected_tag();
    }
    item = next(p);
  }
  return 0;
}

int xbrl_model::load_xbrl_footnote_arc(xm_xbrl_load_s* load, std::string* last_arcrole, uint32_t* last_offset) {
  xml_mini_parse& p = load->parse;
  const int line = line_of(p);
  const char* type = attribute(p, "type");
  const char* to = attribute(p, "to");
  const char* from = attribute(p, "from");
  const char* arcrole = attribute(p, "arcrole");
  // The comma expression logs and returns 0: the arc is dropped and the link goes on. Unlike a
  // locator, an arc reports just the first of these faults.
  if (type == nullptr || std::strcmp(type, "arc") != 0) return p.log_error(msg::arc_type, line), 0;
  if (!filled(to)) return p.log_error(msg::arc_to, line), 0;
  if (!filled(from)) return p.log_error(msg::arc_from, line), 0;
  if (!filled(arcrole)) return p.log_error(msg::arc_arcrole, line), 0;
  xm_arc_s arc{};
  // For order and priority, -1 stands for an attribute that is absent or could not be read.
  arc.order = -1;
  arc.priority = -1;
  int result;
  // An offset of 0 means that no arcrole has been stored yet. With three arcs in a row of one
  // role, the first calls put_text and the other two reuse its offset.
  if (*last_offset != 0 && *last_arcrole == arcrole) {
    arc.arcrole = *last_offset;
  } else {
    if ((result = put_text(arcrole, &arc.arcrole)) < 0) return result;
    *last_arcrole = arcrole;
    *last_offset = arc.arcrole;
  }
  if (const char* order = attribute(p, "order")) {
    uint32_t word = 0;
    if (xString::string_to_pvalue(order, &word) < 0) p.log_error(msg::arc_order, line);
    else arc.order = static_cast<int32_t>(word);
  }
  if (const char* priority = attribute(p, "priority"); filled(priority)) {
    int value = 0;
    if (xString::decimal_to_int(priority, &value) < 0) {
      p.log_error(msg::arc_priority, cut(priority, CUT).c_str(), line);
      // The arc is still stored; the flag records that one of its attributes was not understood.
      arc.arc_flags |= 0x100;
    } else {
      arc.priority = value;
    }
  }
  if (const char* use = attribute(p, "use"); filled(use)) {
    // Compared without regard to case; use stays 0 when the attribute is absent, empty or unknown.
    if (xm_text::equal_nc(use, "optional")) arc.use = 1;
    else if (xm_text::equal_nc(use, "prohibited")) arc.use = 2;
    else {
      p.log_error(msg::arc_use, cut(use, CUT).c_str(), line);
      arc.arc_flags |= 0x100;
    }
  }
  if ((result = put_text(to, &arc.to)) < 0 || (result = put_text(from, &arc.from)) < 0) return result;
  arc.o_sx = p.start_position();
  arc.o_sy = p.line_number();
  result = footnote_arcs.append(arc, "faam");
  return result < 0 ? result : 0;
}

// Reads one footnote with its text, either as XHTML markup or as ordinary content. The choice
// comes from the xmlns attribute or, without one, from the first item of the content.
int xbrl_model::load_xbrl_footnote_resource(xm_xbrl_load_s* load) {
  xml_mini_parse& p = load->parse;
  xm_footnote_s note{};
  note.f_sx = p.start_position();
  note.f_sy = p.line_number();
  const int line = line_of(p);
  const char* label = attribute(p, "label");
  if (label == nullptr) {
    p.log_error(msg::footnote_label, line);
    // The resource is passed over whole.
    if (p.is_empty_element()) return 0;
    char* skip = load->data();
    skip[0] = 0;
    const int read = p.load_content(skip, xm_xbrl_load_s::CONTENT_LIMIT, nullptr);
    // Content too long for the buffer is no failure here, since the text is being discarded
    // anyway.
    return read < 0 && read != ERROR_OVERFLOW ? read : 0;
  }
  int result;
  if ((result = put_text(label, &note.label)) < 0) return result;
  const char* lang = attribute(p, "lang");
  if (lang == nullptr) p.log_error(msg::footnote_lang, line);
  else if ((result = put_text(lang, &note.language)) < 0) return result;

  if (!p.is_empty_element()) {
    // Copied, because the reader's element name changes with the next item and the closing tag has
    // to be matched against this one, prefix included.
    const std::string element = p.element_name();
    char* text = load->data();
    text[0] = 0;
    int at = 0;
    bool xhtml = false, done = false;
    if (const char* xmlns = attribute(p, "xmlns")) {
      xhtml = std::strcmp(xmlns, msg::xhtml_namespace) == 0;
      if (!xhtml) p.log_error(msg::footnote_xmlns, msg::xhtml_namespace, line);
    } else {
      // The first token decides: the footnote's own closing tag, or the
      // head of its content (XHTML when it names the namespace).
      const int read = p.next_item(1);
      if (read < 0) return read;
      const std::string head = p.token();
      p.crack_element();
      // For '<link:footnote></link:footnote>' the first item is named '/link:footnote'; past the
      // slash it equals the element name, so the text stays empty and nothing more is read.
      if (head[0] == '<' && p.element_name()[0] == '/' && element == p.element_name() + 1) {
        done = true;
      } else {
        xhtml = head.find(msg::xhtml_namespace) != std::string::npos;
        // A tag at the head stays only in content kept as markup.
        if (head[0] != '<' || xhtml) {
          copy_cut(text, xm_xbrl_load_s::CONTENT_LIMIT + 1, head.c_str());
          // The rest of the content is appended behind the head: after 'See note 4' the position
          // is 10. Without it the next read would overwrite the head.
          at = static_cast<int>(std::strlen(text));
        }
      }
    }
    if (!done) {
      const int read = xhtml ? p.load_html_content(text, xm_xbrl_load_s::CONTENT_LIMIT, &at, element.c_str())
                             : p.load_content(text, xm_xbrl_load_s::CONTENT_LIMIT, &at, element.c_str());
      // An overflow keeps the footnote with the text that is in the buffer.
      if (read < 0 && read != ERROR_OVERFLOW) return read;
    }
    if ((result = put_text(text, &note.text)) < 0) return result;
    note.html_flag = xhtml ? 1 : 0;
  }
  result = footnotes.append(note, "fnm");
  return result < 0 ? result : 0;
}

// ---- Facts ----

int xbrl_model::load_xbrl_fact(xm_xbrl_load_s* load) {
  xml_mini_parse& p = load->parse;
  xm_fact_s fact{};
  // Marks both as not given until an attribute with a valid value replaces it.
  fact.precision = fact.decimals = -1;
  fact.concept_x = fact.context_x = fact.unit_x = -1;
  int result;
  // The name is kept whole and in its two parts: 'ex:Assets' gives the element 'ex:Assets', the
  // prefix 'ex' and the concept 'Assets'.
  if ((result = put_text(p.element_name(), &fact.element)) < 0 ||
      (result = put_text(p.element_prefix(), &fact.prefix)) < 0 ||
      (result = put_text(p.element_local_name(), &fact.concept_)) < 0)
    return result;
  const struct {
    const char* name;
    uint32_t* field;
  } texts[] = {{"id", &fact.fact_id}, {"contextRef", &fact.context_id}, {"unitRef", &fact.unit_id},
               {"lang", &fact.language}};
  // An absent attribute leaves its field at 0; no message is logged for it.
  for (const auto& t : texts)
    if (const char* value = attribute(p, t.name))
      if ((result = put_text(value, t.field)) < 0) return result;
  if (const char* value = attribute(p, "precision")) fact.precision = precision_word(p, value, msg::precision_syntax);
  if (const char* value = attribute(p, "decimals")) fact.decimals = precision_word(p, value, msg::decimals_syntax);
  if (const char* value = attribute(p, "nil")) fact.nil = lowered_equals(value, 256, "true") ? 1 : 0;

  // The positions of the opening tag are taken now, since reading the content moves the reader to
  // the closing tag.
  fact.o_sx = p.start_position();
  fact.o_sy = p.line_number();
  fact.o_ex = p.end_position();
  fact.o_ey = p.end_line_number();
  if (p.is_empty_element()) {
    // An empty element has neither data nor a closing tag, which -1 marks in both groups of
    // positions.
    fact.d_sx = fact.d_sy = fact.d_ex = fact.d_ey = -1;
    fact.c_sx = fact.c_sy = fact.c_ex = fact.c_ey = -1;
  } else {
    // The data begins where the opening tag ends.
    fact.d_sx = fact.o_ex;
    fact.d_sy = fact.o_ey;
    char* text = load->data();
    text[0] = 0;
    const int read = p.load_content(text, xm_xbrl_load_s::CONTENT_LIMIT, nullptr);
    if (IsSevere(read)) return read;
    if (read < 0) {
      // Points the message at the fact's opening tag, not at the place where reading gave up.
      // Stored lines count from 0, hence the + 1 below.
      p.set_reported_position(fact.o_sx, fact.o_sy);
      p.log_error(msg::fact_incomplete, fact.o_sy + 1, cut(text, CUT).c_str());
      // The incomplete fact is dropped and the load goes on. No result is excepted here, unlike in
      // the footnote reader, so a fact's cut text is not stored.
      return 0;
    }
    if ((result = put_text(text, &fact.data)) < 0) return result;
    // The current item is now the closing tag: its start is both the end of the data and the start
    // of the c_ range.
    fact.d_ex = fact.c_sx = p.start_position();
    fact.d_ey = fact.c_sy = p.line_number();
    fact.c_ex = p.end_position();
    fact.c_ey = p.end_line_number();
  }
  result = add_fact(&fact);
  return result < 0 ? result : 0;
}
