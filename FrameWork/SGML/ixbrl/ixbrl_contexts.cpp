// The references, context and unit steps of the mapping walk: each reads
// its element to its end tag, fills its record and reports every departure
// from the expected structure as a message.
#include <cstdio>
#include <cstring>

#include "FrameWork/SGML/ixbrl/ixbrl_walk.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_shorten.h"

namespace {

// The text shortened to fit `size` characters.
std::string shortened(const char* text, int size) {
  // A null text is treated as an empty one. The function returns a string of its own, so callers
  // can pass c_str() straight to log_error within the same statement.
  std::vector<char> out(static_cast<size_t>(size) + 8, 0);
  xString::trail_off(text ? text : "", out.data(), size);
  return out.data();
}

// The field must have room for 32 characters including the terminator. period_step reads its dates
// with a limit of 31 to match.
void copy_date(char* field, const std::string& text) { std::snprintf(field, 32, "%s", text.c_str()); }

}  // namespace

// Items are read until one is neither white space nor a markup comment. A negative code from the
// parser goes back unchanged, and the other codes become 0. The accepted item stays the current
// one, so callers look at it through the parser or current_xbrl_tag().
int ixbrl_support::parse_next_non_space_item() {
  while (true) {
    const int rc = access->parse.next_item();
    if (rc < 0) return rc;
    if (access->parse.item_type == SPI_TYPE_SPACE) continue;
    if (access->parse.item_type == SPI_TYPE_TAG && access->element.data.element == TOKEN_MARKUP_COMMENT) continue;
    return 0;
  }
}

// Gathers the text in front of the next tag, with each run of white space between items turned
// into one space. The tag itself is put back, so the caller's next read returns it. If the input
// ends before a tag, the result is the parser's code, or ERROR_OVERFLOW when text had already been
// left out.
int ixbrl_support::parse_collect_text_to_tag(char* buffer, int size) {
  if (!buffer || size <= 0) return ERROR_PARAMETER;
  buffer[0] = 0;
  int used = 0;
  bool pending_space = false, overflow = false;
  sgml_parse& p = access->parse;
  while (true) {
    // The position is saved before each read because the item's type is known only afterwards.
    // Without the restore below, the tag would be lost to the caller.
    sgml_parse_state_s mark{};
    p.save_position(&mark);
    const int rc = p.next_item();
    if (rc < 0) return overflow ? ERROR_OVERFLOW : rc;
    if (p.item_type == SPI_TYPE_TAG) {
      p.restore_position(&mark);
      break;
    }
    if (p.item_type == SPI_TYPE_SPACE) {
      // The space is noted here and written only in front of a later item. Leading white space is
      // dropped because nothing has been used yet, and trailing white space because no item
      // follows it.
      pending_space = used > 0;
      continue;
    }
    const char* text = access->get_item_buffer();
    const int length = p.item_length;
    const int need = length + (pending_space ? 1 : 0);
    // The comparison keeps one place for the terminator. With size 10 and 5 characters used, an
    // item of 4 fits and ends at 9, while an item of 5 would reach 10 and is left out whole.
    // Reading goes on after an overflow so that the parser still stops at the tag.
    if (used + need >= size) {
      overflow = true;
      continue;
    }
    if (pending_space) buffer[used++] = ' ';
    pending_space = false;
    std::memcpy(buffer + used, text, static_cast<size_t>(length));
    used += length;
    buffer[used] = 0;
  }
  return overflow ? ERROR_OVERFLOW : 0;
}

// ---- References ----

int ixbrl_walk::references_step() {
  // Runs until the '/references' tag and collects the schema reference and the linkbase
  // references. Departures from the structure are logged and passed over, so one bad item does not
  // hide the ones after it. Input that ends early is logged too and gives 0. Severe codes and
  // failed allocations end the step with an error.
  bool found_schema = false;
  while (true) {
    int rc = m.parse_next_non_space_item();
    if (rc < 0) {
      if (IsSevere(rc)) return rc;
      m.log_error("Missing '/references' tag");
      return 0;
    }
    if (!is_tag()) {
      m.log_error("Invalid data in 'references' sequence: %s", item_text());
      continue;
    }
    // A closing tag has the element's own token plus IX_CLOSE, which is why the end is tested on
    // the token and not on the name.
    if (e.data.element == IX_REFERENCES + IX_CLOSE) break;
    const xbrl_tag tag = current_xbrl_tag();
    if (!tag.closing && (tag.name == xbrl_name::schema_ref || tag.name == xbrl_name::linkbase_ref)) {
      const bool schema = tag.name == xbrl_name::schema_ref;
      const char* what = schema ? "schemaRef" : "linkbaseRef";
      // The area starts as that of the start tag. When a matching close tag follows, its end is
      // moved to the end of that tag, so that it spans the whole element.
      edit_area_s written{p.item_start_x, p.item_start_y, p.item_end_x, p.item_end_y};
      if (schema) m.schema_x = p.item_start_x, m.schema_y = p.item_start_y;
      if (raw_attribute("xlink:type") != "simple") m.log_error("'%s 'type' must be set to 'simple'", what);
      const std::string href = raw_attribute("xlink:href");
      if (schema) {
        std::snprintf(m.schema_reference, sizeof m.schema_reference, "%s", href.c_str());
        if (href.empty()) m.log_error("'schemaRef 'href' is required");
        else found_schema = true;
      } else {
        const std::string role = raw_attribute("xlink:role");
        if (href.empty()) m.log_error("'linkbaseRef 'href' is required");
        if (role.empty()) m.log_error("'linkbaseRef 'role' is required");
        // The record is stored even when href or role is empty; the messages above are then the
        // sole sign of the gap.
        ix_linkbase_ref_s record{};
        std::snprintf(record.href, sizeof record.href, "%s", href.c_str());
        std::snprintf(record.role, sizeof record.role, "%s", role.c_str());
        try {
          m.linkbases.push_back(record);
        } catch (const std::bad_alloc&) {
          return ERROR_MEMORY;
        }
      }
      if (!is_empty_tag()) {
        rc = m.parse_next_non_space_item();
        // Reading past the end of the input is not severe here. It falls through to the test below
        // and is reported as a missing close tag.
        if (IsSevere(rc)) return rc;
        const xbrl_tag close = current_xbrl_tag();
        if (rc < 0 || close.name != tag.name || !close.closing) m.log_error("Expected '/%s' element", what);
        else written.end_x = p.item_end_x, written.end_y = p.item_end_y;
      }
      // One area is added for each linkbase record, in the same order, so equal indexes in
      // linkbases and linkbase_areas mean the same element. Code that adds to or removes from one
      // list has to do the same to the other.
      if (!schema) {
        try {
          m.linkbase_areas.push_back(written);
        } catch (const std::bad_alloc&) {
          return ERROR_MEMORY;
        }
      }
      continue;
    }
    m.log_error("Unexpected tag '%s' in 'references'", item_text());
  }
  // A schema reference that is already set, for instance by add_schema_reference, also satisfies
  // this check, even if no 'schemaRef' was found here.
  if (!found_schema && !m.schema_reference[0]) m.log_error("Atleast one 'schemaRef' must be defined");
  m.references_checked = 1;
  return 0;
}

// ---- Contexts ----

int ixbrl_walk::context_step(int index) {
  // Reads one context, from its start tag to '/context', and stores the finished record for map
  // entry `index`. The parser must stand on the start tag, because the position and the id are
  // taken from the current item before anything else is read.
  ix_context_s record{};
  record.position.tag = m.map[static_cast<size_t>(index)].tag;
  record.position.content = {p.item_end_x, p.item_end_y, 0, 0};
  const int start_line = line();
  // Presence is tested apart from the value so that two mistakes get different messages: an id of
  // blanks alone is not a valid name, while a tag without the attribute lacks the id altogether.
  // In both cases record.id stays 0 and the reading goes on.
  if (raw_attribute_present("id")) {
    const std::string id = raw_attribute("id");
    std::string trimmed = id;
    while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t')) trimmed.pop_back();
    while (!trimmed.empty() && (trimmed.front() == ' ' || trimmed.front() == '\t')) trimmed.erase(0, 1);
    if (trimmed.empty()) {
      m.log_error("Expected a valid name for the context 'id' as part of 'context' declation on line %d", start_line);
    } else if (const int rc = m.set_map_string(trimmed.c_str(), &record.id); rc < 0) {
      return rc;
    }
  } else {
    m.log_error("Expected context 'id' as part of 'context' declation on line %d", start_line);
  }
  // The count is kept here and handed down through entity_step and segment_step to keep_member, so
  // slots are numbered across the whole context.
  int members = 0;
  const bool empty = is_empty_tag();
  // For a self-closing tag the loop is skipped. The parser then still stands on that tag, and the
  // end tag area below becomes the same as the tag's own.
  while (!empty) {
    int rc = m.parse_next_non_space_item();
    if (rc < 0) {
      if (IsSevere(rc)) return rc;
      // Without '/context' the record is still stored with what was read, and the last item read
      // serves as its end tag.
      break;
    }
    if (!is_tag()) {
      m.log_error("Unexpected data in context at line %d: '%s'", line(), shortened(item_text(), 32).c_str());
      continue;
    }
    const xbrl_tag tag = current_xbrl_tag();
    if (tag.name == xbrl_name::context && tag.closing) break;
    if (!tag.closing && tag.name == xbrl_name::entity) {
      rc = entity_step(&record, &members);
    } else if (!tag.closing && tag.name == xbrl_name::period) {
      rc = period_step(&record);
    } else if (!tag.closing && tag.name == xbrl_name::scenario) {
      rc = scenario_step();
    } else {
      m.log_error("Unexpected tag '%s' in 'context' at line %d", shortened(item_text(), 64).c_str(), line());
      continue;
    }
    // A code that is not severe means the step has met a structure it did not expect. The loop
    // goes on from where the step stopped, and tags left over from the broken part are reported as
    // unexpected until '/context' turns up.
    if (IsSevere(rc)) return rc;
  }
  record.position.end_tag = {p.item_start_x, p.item_start_y, p.item_end_x, p.item_end_y};
  ix_map_s& entry = m.map[static_cast<size_t>(index)];
  entry.end_tag = record.position.end_tag;
  return m.put_data(record, &entry.data);
}

// Looks for the attribute's name in the raw text of the current tag. The name counts when white
// space stands before it and '=' follows, with blanks or tabs allowed in between. In '<context
// id="c1">' the name is at 9, the space at 8 and '=' at 11, so it is found; in 'xml:id=' a colon
// stands before 'id', and the search moves on.
bool ixbrl_walk::raw_attribute_present(const char* wanted) const {
  const std::string text = item_text() ? item_text() : "";
  const std::string key = std::string(wanted) + "=";
  size_t at = 0;
  while ((at = text.find(wanted, at)) != std::string::npos) {
    const bool starts = at > 0 && (text[at - 1] == ' ' || text[at - 1] == '\t' || text[at - 1] == '\r' || text[at - 1] == '\n');
    size_t after = at + std::strlen(wanted);
    while (after < text.size() && (text[after] == ' ' || text[after] == '\t')) ++after;
    if (starts && after < text.size() && text[after] == '=') return true;
    at += 1;
  }
  return false;
}

// Reads the text of the element whose start tag is current, up to the next tag. A result of 0 does
// not mean that the element was properly ended: callers must look at `closed`, which is true when
// that next tag is the element's own close tag. A self-closing tag gives empty text and counts as
// closed.
int ixbrl_walk::read_element_text(xbrl_name name, std::string* text, size_t limit, bool* closed) {
  *closed = false;
  if (is_empty_tag()) {
    text->clear();
    *closed = true;
    return 0;
  }
  const int rc = text_to_tag(text, limit);
  if (rc < 0) return rc;
  const xbrl_tag tag = current_xbrl_tag();
  *closed = tag.name == name && tag.closing;
  return 0;
}

// Expects a fixed order: identifier, an optional segment, then '/entity'. The first departure is
// logged and ends the step with ERROR_SYNTAX. What was stored in the record before that stays
// there.
int ixbrl_walk::entity_step(ix_context_s* record, int* members) {
  int rc = m.parse_next_non_space_item();
  if (rc < 0) return rc;
  xbrl_tag tag = current_xbrl_tag();
  if (tag.name != xbrl_name::identifier || tag.closing) {
    m.log_error("Expected context 'identifier'");
    return ERROR_SYNTAX;
  }
  const std::string scheme = raw_attribute("scheme");
  // A missing or empty scheme is passed over without a message, and record->scheme keeps its 0.
  if (!scheme.empty() && (rc = m.set_map_string(scheme.c_str(), &record->scheme)) < 0) return rc;
  std::string text;
  bool closed = false;
  if ((rc = read_element_text(xbrl_name::identifier, &text, 4096, &closed)) < 0) return rc;
  if (!closed) {
    m.log_error("Expected context '/identifier'");
    return ERROR_SYNTAX;
  }
  if ((rc = m.set_map_string(text.c_str(), &record->identifier)) < 0) return rc;
  if ((rc = m.parse_next_non_space_item()) < 0) return rc;
  tag = current_xbrl_tag();
  if (tag.name == xbrl_name::segment && !tag.closing) {
    // A self-closing segment has no content, and calling segment_step for it would read on into
    // what follows. A failure that is not severe is dropped here, and the check for '/entity'
    // below decides whether the structure still holds.
    if (!is_empty_tag() && (rc = segment_step(record, members)) < 0 && IsSevere(rc)) return rc;
    if ((rc = m.parse_next_non_space_item()) < 0) return rc;
    tag = current_xbrl_tag();
  }
  if (tag.name != xbrl_name::entity || !tag.closing) {
    m.log_error("Expected context '/entity'");
    return ERROR_SYNTAX;
  }
  return 0;
}

// Stores one dimension member in the next free slot and adds three map elements for it: the
// dimension, the typed element and the member. Kind 1 is an explicit member, which comes with an
// empty typed name, and kind 2 is a typed one.
int ixbrl_walk::keep_member(ix_context_s* record, int* members, int kind, const std::string& dimension,
                            const std::string& typed, const std::string& value) {
  const int slot = (*members)++;
  // The counter is raised before this test, so members beyond IX_MAX_MEMBERS are still counted but
  // are neither stored nor reported, and the fixed arrays are not overrun.
  if (slot >= IX_MAX_MEMBERS) return 0;
  int rc = 0;
  const size_t s = static_cast<size_t>(slot);
  if ((rc = m.set_map_string(dimension.c_str(), &record->dimension[s])) < 0) return rc;
  if ((rc = m.set_map_string(typed.c_str(), &record->typed_element[s])) < 0) return rc;
  if ((rc = m.set_map_string(value.c_str(), &record->member_value[s])) < 0) return rc;
  record->member_kind[s] = static_cast<uint8_t>(kind);
  // All three elements are placed at the start tag of the context, not at the member's own tag.
  const int x = record->position.tag.start_x, y = record->position.tag.start_y;
  // The last map entry is taken as the owner. The context being read must therefore still be the
  // newest entry, and adding another one during context_step would attach the members to the wrong
  // entry.
  const int entry = m.map_get_count() - 1;
  if ((rc = m.map_add_element({x, y, entry, IXE_DIMENSION, record->dimension[s], 0})) < 0) return rc;
  if ((rc = m.map_add_element({x, y, entry, IXE_TYPED_ELEMENT, record->typed_element[s], 0})) < 0) return rc;
  return m.map_add_element({x, y, entry, IXE_MEMBER, record->member_value[s], 0});
}

// Unlike entity_step and period_step, this one continues after a misplaced item and ends at
// '/segment' or at a negative code from the parser or from storing a member.
int ixbrl_walk::segment_step(ix_context_s* record, int* members) {
  while (true) {
    int rc = m.parse_next_non_space_item();
    if (rc < 0) return rc;
    if (!is_tag()) {
      m.log_error("Unexpected content '%s' in 'segment' at line %d", shortened(item_text(), 64).c_str(), line());
      continue;
    }
    const xbrl_tag tag = current_xbrl_tag();
    if (tag.name == xbrl_name::segment && tag.closing) return 0;
    if (tag.name == xbrl_name::explicit_member && !tag.closing) {
      const std::string dimension = raw_attribute("dimension");
      if (dimension.empty())
        m.log_error("Expected context 'dimension' attribute as part of 'explicitMember' at line %d", line());
      std::string value;
      bool closed = false;
      if ((rc = read_element_text(xbrl_name::explicit_member, &value, 4096, &closed)) < 0) {
        if (IsSevere(rc)) return rc;
        return rc;
      }
      // Neither message ends the step. A member with an empty value is still kept as long as its
      // dimension is known.
      if (!closed) m.log_error("Expected context '/explicitmember' at line %d", line());
      if (value.empty()) m.log_error("Expected context member name as part of 'explicitMember' at line %d", line());
      if (!dimension.empty() && (rc = keep_member(record, members, 1, dimension, "", value)) < 0) return rc;
      continue;
    }
    if (tag.name == xbrl_name::typed_member && !tag.closing) {
      const std::string dimension = raw_attribute("dimension");
      if (dimension.empty())
        m.log_error("Expected context 'dimension' attribute as part of 'typedMember' at line %d", line());
      if (is_empty_tag()) {
        m.log_error("Incomplete 'typedMmember' at line %d", line());
        continue;
      }
      if ((rc = m.parse_next_non_space_item()) < 0) return rc;
      const xbrl_tag inner = current_xbrl_tag();
      // Covers '<typedMember></typedMember>': the close tag has been consumed here, so the loop
      // can go straight on with the next member.
      if (inner.name == xbrl_name::typed_member && inner.closing) {
        m.log_error("Incomplete 'typedMmember' at line %d", line());
        continue;
      }
      if (!is_tag()) {
        m.log_error("Expected context 'dimension' tag as part of 'typedMember' at line %d", line());
        continue;
      }
      bool closing = false;
      std::string typed_name;
      {
        const char* t = item_text();
        // The typed element's name is cut from the raw tag text up to a blank, a line break, '/'
        // or '>'. The tag '<my:dim a="1">' gives 'my:dim', prefix included.
        if (t && *t == '<') {
          const char* s = t + 1;
          const char* end = s;
          while (*end && *end != ' ' && *end != '>' && *end != '/' && *end != '\t' && *end != '\r' && *end != '\n') ++end;
          typed_name.assign(s, end);
        }
      }
      (void)closing;
      const bool typed_empty = is_empty_tag();
      // Room for 4096 characters and the terminator. The vector starts out as zeros, so a
      // self-closing typed element leaves an empty value.
      std::vector<char> value(4097, 0);
      if (!typed_empty) {
        rc = m.parse_collect_text_to_tag(value.data(), static_cast<int>(value.size()));
        if (IsSevere(rc)) return rc;
        // parse_collect_text_to_tag has put the tag back, so it has to be read again before it can
        // be compared.
        if ((rc = p.next_item()) < 0) return rc;
        const std::string expected = "</" + typed_name;
        const char* found = item_text();
        // The character after the name is tested as well, since a prefix alone would be too weak:
        // with 'my:dim' expected, '</my:dimension>' agrees for the first 8 characters but goes on
        // with 'e'. A mismatch is logged, and the member is kept all the same.
        const bool matches = found && std::strncmp(found, expected.c_str(), expected.size()) == 0 &&
                             (found[expected.size()] == '>' || found[expected.size()] == ' ');
        if (!matches)
          m.log_error("Expected member close tag '%s' for '/typedMember' at line %d, found: '%s'",
                      typed_name.c_str(), line(), shortened(found, 64).c_str());
      }
      if ((rc = m.parse_next_non_space_item()) < 0) return rc;
      const xbrl_tag close = current_xbrl_tag();
      if (close.name != xbrl_name::typed_member || !close.closing)
        m.log_error("Expected context tag '/typedMember' at line %d", line());
      if ((rc = keep_member(record, members, 2, dimension, typed_name, value.data())) < 0) return rc;
      continue;
    }
    m.log_error("Unexpected tag '%s' in 'segment' at line %d", shortened(item_text(), 64).c_str(), line());
  }
}

// Accepts either an instant or a start date followed by an end date, and then '/period'. An
// instant goes into start_date and leaves end_date empty, which is how the two forms differ in the
// record.
int ixbrl_walk::period_step(ix_context_s* record) {
  int rc = m.parse_next_non_space_item();
  if (rc < 0) return rc;
  xbrl_tag tag = current_xbrl_tag();
  std::string text;
  bool closed = false;
  if (tag.name == xbrl_name::instant && !tag.closing) {
    // A limit of 31 characters leaves room for the terminator in the date field of 32.
    if ((rc = read_element_text(xbrl_name::instant, &text, 31, &closed)) < 0) return rc;
    if (!closed) {
      m.log_error("Expected context '/instant'");
      return ERROR_SYNTAX;
    }
    copy_date(record->start_date, text);
  } else if (tag.name == xbrl_name::start_date && !tag.closing) {
    if ((rc = read_element_text(xbrl_name::start_date, &text, 31, &closed)) < 0) return rc;
    if (!closed) {
      m.log_error("Expected context '/startDate'");
      return ERROR_SYNTAX;
    }
    copy_date(record->start_date, text);
    if ((rc = m.parse_next_non_space_item()) < 0) return rc;
    tag = current_xbrl_tag();
    if (tag.name != xbrl_name::end_date || tag.closing) {
      m.log_error("Expected context 'endDate'");
      return ERROR_SYNTAX;
    }
    if ((rc = read_element_text(xbrl_name::end_date, &text, 31, &closed)) < 0) return rc;
    if (!closed) {
      m.log_error("Expected context '/endDate'");
      return ERROR_SYNTAX;
    }
    copy_date(record->end_date, text);
  } else {
    m.log_error("Expected context 'instant' or 'startDate'");
    return ERROR_SYNTAX;
  }
  if ((rc = m.parse_next_non_space_item()) < 0) return rc;
  tag = current_xbrl_tag();
  if (tag.name != xbrl_name::period || !tag.closing) {
    m.log_error("Expected context '/period'");
    return ERROR_SYNTAX;
  }
  return 0;
}

// Scenario content is not recorded. The message and the bit in error_state are set for the first
// scenario alone, and scenario_reported keeps later ones quiet; the tags inside are still read so
// that the context continues after '/scenario'.
int ixbrl_walk::scenario_step() {
  if (!m.scenario_reported) {
    m.scenario_reported = true;
    m.error_state |= 0x2;
    m.log_error("Context tag group <scenario> not supported (additional scenario tags not reported)");
  }
  if (is_empty_tag()) return 0;
  while (true) {
    const int rc = m.parse_next_non_space_item();
    if (rc < 0) return rc;
    const xbrl_tag tag = current_xbrl_tag();
    if (tag.name == xbrl_name::scenario && tag.closing) return 0;
  }
}

// ---- Units ----

int ixbrl_walk::unit_step(int index) {
  ix_unit_s record{};
  record.position.tag = m.map[static_cast<size_t>(index)].tag;
  record.position.content = {p.item_end_x, p.item_end_y, 0, 0};
  const int start_line = line();
  // Kept because the parser moves on, while the messages after the loop have to point at the start
  // of the unit.
  const edit_area_s start = record.position.tag;
  int rc = 0;
  const std::string id = raw_attribute("id");
  if (!id.empty() && (rc = m.set_map_string(id.c_str(), &record.id)) < 0) return rc;
  int measures = 0;
  const bool empty = is_empty_tag();
  while (!empty) {
    rc = m.parse_next_non_space_item();
    if (rc < 0) {
      if (IsSevere(rc)) return rc;
      break;
    }
    if (!is_tag()) {
      record.flags |= IXU_STRUCTURE_ERROR;
      m.log_error("Unexpected content '%s' in 'unit' at line %d", shortened(item_text(), 64).c_str(), line());
      continue;
    }
    const xbrl_tag tag = current_xbrl_tag();
    if (tag.name == xbrl_name::unit && tag.closing) break;
    if (tag.name == xbrl_name::measure && !tag.closing) {
      std::string text;
      bool closed = false;
      if ((rc = read_element_text(xbrl_name::measure, &text, 4096, &closed)) < 0 && IsSevere(rc)) return rc;
      // A failed read leaves `closed` false, so a code that is not severe ends up here too,
      // together with a wrong closing tag.
      if (!closed) {
        record.flags |= IXU_STRUCTURE_ERROR;
        m.log_error("Expected unit '/measure'");
        return ERROR_SYNTAX;
      }
      // Measures beyond IX_MAX_MEASURES are flagged and reported but not stored; reading goes on
      // to find the end of the unit.
      if (measures < IX_MAX_MEASURES) {
        if ((rc = m.set_map_string(text.c_str(), &record.measures[measures])) < 0) return rc;
      } else {
        record.flags |= IXU_TOO_MANY_MEASURES;
        m.log_error("Too many measures in unit");
      }
      ++measures;
      continue;
    }
    if (tag.name == xbrl_name::divide && !tag.closing) {
      rc = divide_step(&record);
      if (IsSevere(rc)) return rc;
      if (rc < 0) {
        record.flags |= IXU_STRUCTURE_ERROR;
        // Recover: up to 15 items, to the next divide or the unit's end.
        sgml_parse_state_s mark{};
        p.save_position(&mark);
        bool stopped = false, new_unit = false;
        for (int i = 0; i < 15 && !stopped; ++i) {
          // Saved before each item so that an item belonging to the outer loop can be put back. A
          // new divide or '/unit' is read again there. A new unit start tag means that this unit
          // was never closed, so it is put back as well and the outer loop ends. A '/divide'
          // belongs to the broken part and stays consumed.
          sgml_parse_state_s before{};
          p.save_position(&before);
          if ((rc = m.parse_next_non_space_item()) < 0) break;
          const xbrl_tag seen = current_xbrl_tag();
          if ((seen.name == xbrl_name::divide && !seen.closing) || (seen.name == xbrl_name::unit && seen.closing)) {
            p.restore_position(&before);
            stopped = true;
          } else if (seen.name == xbrl_name::unit && !seen.closing) {
            p.restore_position(&before);
            stopped = new_unit = true;
          } else if (seen.name == xbrl_name::divide && seen.closing) {
            stopped = true;
          }
        }
        // When no stopping point was found, all the skipped items are given back, and the outer
        // loop reports them one by one.
        if (!stopped) p.restore_position(&mark);
        if (new_unit) break;
      }
      continue;
    }
    record.flags |= IXU_STRUCTURE_ERROR;
    m.log_error("Unexpected tag '%s' in 'unit' at line %d", shortened(item_text(), 64).c_str(), line());
  }
  log_entry_s entry{};
  entry.type = static_cast<uint32_t>(m.error_level);
  entry.sx = entry.ex = start.start_x;
  entry.sy = entry.ey = start.start_y;
  if (record.id == 0) m.log_error(&entry, "Missing unit 'id' declaration at line %d", start_line);
  // Both values are 0 when neither a measure nor a divide has supplied a text, so a unit whose
  // divide failed before its numerator is reported here as well.
  if (record.measures[0] == 0 && record.numerator == 0)
    m.log_error(&entry, "Incomplete definition for unit '%s' at line %d (must have a measure or divide definition)",
                shortened(m.get_map_string_pointer(record.id), 48).c_str(), start_line);
  record.position.end_tag = {p.item_start_x, p.item_start_y, p.item_end_x, p.item_end_y};
  ix_map_s& map_entry = m.map[static_cast<size_t>(index)];
  map_entry.end_tag = record.position.end_tag;
  return m.put_data(record, &map_entry.data);
}

// Walks the table from top to bottom, and the content must match it row by row. Each side takes
// exactly one measure: a second one in the numerator fails at the row for '/unitNumerator'. The
// first mismatch gives ERROR_SYNTAX, and unit_step then looks for a place to go on.
int ixbrl_walk::divide_step(ix_unit_s* record) {
  struct step {
    xbrl_name name;
    bool closing;
    const char* expected;
  };
  // A row without an expected text stands for a measure's text together with its '/measure' tag.
  // In those rows `closing` says which side is meant: false for the numerator, true for the
  // denominator.
  static const step steps[] = {
      {xbrl_name::unit_numerator, false, "unitNumerator"},
      {xbrl_name::measure, false, "unitNumerator ... measure"},
      {xbrl_name::none, false, nullptr},  // the numerator's text
      {xbrl_name::unit_numerator, true, "/unitNumerator"},
      {xbrl_name::unit_denominator, false, "unitDenominator"},
      {xbrl_name::measure, false, "unitDenominator ... measure"},
      {xbrl_name::none, true, nullptr},  // the denominator's text
      {xbrl_name::unit_denominator, true, "/unitDenominator"},
      {xbrl_name::divide, true, "/divide"},
  };
  // A second divide in the same unit is reported but still read, and its numerator replaces the
  // first.
  if (record->numerator != 0) m.log_error("unitNumerator already expressed");
  for (const step& s : steps) {
    int rc = 0;
    if (!s.expected) {
      std::string text;
      if ((rc = text_to_tag(&text, 256)) < 0) return rc;
      const xbrl_tag tag = current_xbrl_tag();
      if (tag.name != xbrl_name::measure || !tag.closing) {
        m.log_error(s.closing ? "Unexpected '%s' in unit-divide code, expected unitDenominator '/measure'"
                              : "Unexpected '%s' in unit-divide code, expected '/measure'",
                    shortened(item_text(), 32).c_str());
        return ERROR_SYNTAX;
      }
      if ((rc = m.set_map_string(text.c_str(), s.closing ? &record->denominator : &record->numerator)) < 0) return rc;
      continue;
    }
    if ((rc = m.parse_next_non_space_item()) < 0) return rc;
    const xbrl_tag tag = current_xbrl_tag();
    if (tag.name != s.name || tag.closing != s.closing) {
      m.log_error("Unexpected '%s' in unit-divide code, expected '%s'", shortened(item_text(), 32).c_str(), s.expected);
      return ERROR_SYNTAX;
    }
  }
  return 0;
}
