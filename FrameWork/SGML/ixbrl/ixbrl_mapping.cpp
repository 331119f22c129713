// Mapping an Inline XBRL document: one parser pass that makes an entry per
// namespaced element, reads the ix facts, footnotes, continuations and
// exclusions into records, checks the header structure and the attributes
// of each ix tag, and afterwards follows the continuation chains.
#include <algorithm>
#include <cstring>
#include <new>

#include "FrameWork/SGML/core/ixbrl_dtd.h"
#include "FrameWork/SGML/core/published_uris.h"
#include "FrameWork/SGML/ixbrl/ixbrl_detail.h"
#include "FrameWork/SGML/ixbrl/ixbrl_walk.h"
#include "FrameWork/SGML/core/web_document.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

// The two words is_hidden_div compares: the style property asked for, and the value word that
// counts as not displayed.
constexpr uint32_t CSS_DISPLAY = 0x70000065u;
constexpr uint32_t DISPLAY_NONE = 0x3800000Eu;

// Narrows the range from both ends before copying, so blanks inside the text stay: "  a b " gives
// from 2 and to 5, hence "a b". A text of blanks only gives an empty string, which text_to_tag and
// continuation_check rely on to recognize missing text.
std::string trim(const std::string& text) {
  size_t from = 0, to = text.size();
  while (from < to && ixbrl_detail::blank(text[from])) ++from;
  while (to > from && ixbrl_detail::blank(text[to - 1])) --to;
  return text.substr(from, to - from);
}

// The element name of a tag text: after "<" and an optional "/".
std::string tag_name(const char* text, bool* closing) {
  *closing = false;
  // A text that does not start with "<" gives an empty name with closing false, so callers need no
  // test of their own for null or plain text. "</ix:header>" gives "ix:header" with closing true,
  // and "<br/>" gives "br", because the name also ends at a slash.
  if (!text || *text != '<') return {};
  ++text;
  if (*text == '/') {
    *closing = true;
    ++text;
  }
  const char* end = text;
  while (*end && !ixbrl_detail::blank(*end) && *end != '>' && *end != '/') ++end;
  return std::string(text, end);
}

// One known XBRL element. A row matches only when namespace and local name both agree, so a
// "context" element under a foreign namespace is not taken for an XBRL context.
struct xbrl_name_row {
  // The number is the index into the two arrays of namespace_of_prefix; the order there and the
  // numbers in xbrl_names must change together.
  int space;  // 0 instance, 1 dimensions instance, 2 linkbase
  const char* local;
  xbrl_name name;
};

// Local names are compared with their case, as XML requires. An element missing from this table is
// reported by current_xbrl_tag as no XBRL tag, and its end tag is then not seen as closing either.
constexpr xbrl_name_row xbrl_names[] = {
    {0, "context", xbrl_name::context},       {0, "entity", xbrl_name::entity},
    {0, "identifier", xbrl_name::identifier}, {0, "segment", xbrl_name::segment},
    {0, "period", xbrl_name::period},         {0, "instant", xbrl_name::instant},
    {0, "startDate", xbrl_name::start_date},  {0, "endDate", xbrl_name::end_date},
    {0, "scenario", xbrl_name::scenario},     {0, "unit", xbrl_name::unit},
    {0, "measure", xbrl_name::measure},       {0, "divide", xbrl_name::divide},
    {0, "unitNumerator", xbrl_name::unit_numerator}, {0, "unitDenominator", xbrl_name::unit_denominator},
    {1, "explicitMember", xbrl_name::explicit_member}, {1, "typedMember", xbrl_name::typed_member},
    {2, "schemaRef", xbrl_name::schema_ref},  {2, "linkbaseRef", xbrl_name::linkbase_ref},
};

// Which of the three namespaces a prefix stands for: by the document's
// declarations, else by the usual prefix; -1 for another.
int namespace_of_prefix(const dtd* vocabulary, const std::string& prefix) {
  // The position in this array is the namespace number that is returned; usual holds the customary
  // prefixes in the same order.
  static const char* const uris[] = {published_uri::xbrl_instance, published_uri::xbrl_dimensions_instance,
                                     published_uri::xbrl_linkbase};
  static const char* const usual[] = {"xbrli", "xbrldi", "link"};
  if (vocabulary) {
    const int at = vocabulary->xmlns_find_prefix(vocabulary->xmlns_table(), prefix.c_str());
    if (at >= 0) {
      const char* uri = vocabulary->xmlns_table()[static_cast<size_t>(at)].uri;
      for (int i = 0; i < 3; ++i)
        if (std::strcmp(uri, uris[i]) == 0) return i;
      // A prefix that is declared for some other namespace is settled here. Falling through to the
      // usual prefixes would take "link" for the linkbase namespace even where the document binds
      // it to something else.
      return -1;
    }
  }
  // Reached only without a vocabulary or for an undeclared prefix, where the customary spelling is
  // accepted.
  for (int i = 0; i < 3; ++i)
    if (prefix == usual[i]) return i;
  return -1;
}

// Decodes the five XML entities and numeric references of an attribute value.
std::string decode_attribute(const std::string& value) {
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '&') {
      out += value[i];
      continue;
    }
    const size_t semi = value.find(';', i);
    // An ampersand with no semicolon at most 10 characters further on is ordinary text. Only the
    // ampersand is copied, and the scan goes on with the next character, so an entity that starts
    // later is still found.
    if (semi == std::string::npos || semi - i > 10) {
      out += value[i];
      continue;
    }
    const std::string name = value.substr(i + 1, semi - i - 1);
    if (name == "amp") out += '&';
    else if (name == "lt") out += '<';
    else if (name == "gt") out += '>';
    else if (name == "quot") out += '"';
    else if (name == "apos") out += '\'';
    else {
      out += value.substr(i, semi - i + 1);
    }
    // Going on behind the semicolon keeps the decoding to a single pass: "&amp;lt;" yields "&" at
    // the first entity and then copies "lt;", giving "&lt;" and not "<".
    i = semi;
  }
  return out;
}

}  // namespace

// ---- Names and attributes ----

xbrl_tag ixbrl_walk::current_xbrl_tag() const {
  // The tag is returned in this initial state on each early exit, so a caller has to look at the
  // name before it relies on closing.
  xbrl_tag tag;
  if (!is_tag() || e.data.name_space == 0) return tag;
  bool closing = false;
  const std::string name = tag_name(item_text(), &closing);
  const size_t colon = name.find(':');
  // A name without a prefix is not resolved against a default namespace; XBRL elements are
  // recognized only in their prefixed form.
  if (colon == std::string::npos) return tag;
  const int space = namespace_of_prefix(a.get_dtd(), name.substr(0, colon));
  if (space < 0) return tag;
  const std::string local = name.substr(colon + 1);
  for (const xbrl_name_row& row : xbrl_names)
    if (row.space == space && local == row.local) {
      tag.name = row.name;
      tag.closing = closing;
      break;
    }
  return tag;
}

// Scans the text of the current tag for an attribute by its exact spelling, without going through
// the parser's parameter list. An absent attribute, one without a value and one with an empty
// value give the same empty string. With duplicates the first one wins.
std::string ixbrl_walk::raw_attribute(const char* wanted) const {
  const char* text = item_text();
  if (!text || *text != '<') return {};
  const char* s = text + 1;
  while (*s && !ixbrl_detail::blank(*s) && *s != '>' && *s != '/') ++s;
  const size_t wanted_length = std::strlen(wanted);
  while (*s) {
    while (ixbrl_detail::blank(*s)) ++s;
    if (!*s || *s == '>' || *s == '/') break;
    const char* name = s;
    while (*s && !ixbrl_detail::blank(*s) && *s != '=' && *s != '>') ++s;
    const size_t name_length = static_cast<size_t>(s - name);
    while (ixbrl_detail::blank(*s)) ++s;
    std::string value;
    if (*s == '=') {
      ++s;
      while (ixbrl_detail::blank(*s)) ++s;
      if (*s == '"' || *s == '\'') {
        // Within quotes only the same quote ends the value, so ">" , "/" and the other kind of
        // quote can be part of it. A missing end quote lets the value run to the end of the text
        // without reading past the terminator.
        const char quote = *s++;
        const char* start = s;
        while (*s && *s != quote) ++s;
        value.assign(start, s);
        if (*s) ++s;
      } else {
        // An unquoted value ends at a blank or ">", and a slash belongs to it, so that a path or
        // an address is kept whole.
        const char* start = s;
        while (*s && !ixbrl_detail::blank(*s) && *s != '>') ++s;
        value.assign(start, s);
      }
    }
    if (name_length == wanted_length && std::strncmp(name, wanted, wanted_length) == 0)
      return decode_attribute(value);
  }
  return {};
}

// Collects the text items up to the next tag that is not a comment, so a comment in the middle
// does not cut the text. The parser is left on that tag, and a walk that goes on with the next
// element does not meet it again. On a parser error the text gathered so far stays untrimmed.
int ixbrl_walk::text_to_tag(std::string* text, size_t limit) {
  text->clear();
  while (true) {
    const int rc = p.next_item();
    if (rc < 0) return rc;
    if (is_tag() && !is_comment()) break;
    if (is_tag()) continue;
    // At the limit further text is dropped, but the reading goes on to the tag, so the parser's
    // position does not depend on the length of the text.
    if (text->size() < limit) text->append(item_text(), std::min(static_cast<size_t>(p.item_length), limit - text->size()));
  }
  *text = trim(*text);
  return 0;
}

// ---- The walk ----

// 1 when a one-line content holds no "<", read from the parser's line,
// which is still the one of the end tag just read.
bool ixbrl_walk::is_plain_text(const edit_area_s& content, const edit_area_s& end_tag) {
  // Everything must lie on the line the parser still holds: the content, the end tag and the end
  // of the current item. If one of them is on another line, the columns would be applied to the
  // wrong text; false is the cautious answer and only costs a second reading of the content.
  if (content.start_y != content.end_y || content.end_y != end_tag.start_y || end_tag.end_y != end_tag.start_y ||
      p.item_end_y != end_tag.end_y)
    return false;
  char* line = nullptr;
  if (p.get_parse_line_buffer(&line) < 0 || !line) return false;
  // The end tag was just read from this line, so its two first characters
  // are there; they confirm that the line is the right one.
  if (line[end_tag.start_x] != '<' || line[end_tag.start_x + 1] != '/') return false;
  return std::memchr(line + content.start_x, '<', static_cast<size_t>(content.end_x - content.start_x)) == nullptr;
}

// Looks up the HTML names once per walk, since their tokens come from the document's vocabulary.
// The comparisons elsewhere also test the token against zero, so a name that stays unresolved
// matches nothing instead of matching an element with token zero.
void ixbrl_walk::resolve_tokens() {
  dtd* vocabulary = a.get_dtd();
  if (!vocabulary) return;
  vocabulary->element_to_token("html", &html_token);
  vocabulary->element_to_token("body", &body_token);
  vocabulary->element_to_token("div", &div_token);
  vocabulary->element_to_token("title", &title_token);
  vocabulary->element_to_token("meta", &meta_token);
  vocabulary->attribute_to_token("style", &style_attribute);
  vocabulary->attribute_to_token("http-equiv", &http_equiv_attribute);
  vocabulary->attribute_to_token("content", &content_attribute);
  vocabulary->attribute_to_token("id", &id_attribute);
}

bool ixbrl_walk::is_hidden_div() {
  uint32_t word = 0;
  // The parsed property is asked first, as this needs no text scan.
  if (sgml_element::get_parameter(&e.data, CSS_DISPLAY, &word) >= 0 && word == DISPLAY_NONE) return true;
  // A style the validator did not break into properties still says it.
  std::string style = raw_attribute("style");
  // Blanks are removed and letters lowered before the search, so "Display : NONE" becomes
  // "display:none" and is found by the one comparison below.
  style.erase(std::remove_if(style.begin(), style.end(), ixbrl_detail::blank), style.end());
  std::transform(style.begin(), style.end(), style.begin(), [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
  return style.find("display:none") != std::string::npos;
}

// Handles the elements outside any namespace, which get no map entry. They matter only for the
// surroundings of the header: where the body begins, which hidden division encloses the header and
// where that division ends, and whether there is a title.
int ixbrl_walk::plain_element(uint32_t token) {
  if (token == body_token && body_token) {
    // A start other than -1 means that header_step has already set the area, or that another body
    // start tag was seen.
    if (m.header_area.start_x != -1) m.log_error("hidden items appeared before 'body'.");
    // Until a header is found, the area is an empty range directly behind the body start tag;
    // header_step replaces it.
    m.header_area = {p.item_end_x, p.item_end_y, p.item_end_x, p.item_end_y};
  } else if (token == div_token && div_token) {
    if (div_depth >= 0) ++div_depth;
    if (is_hidden_div()) {
      // Remembers the start of the hidden division for header_step. A visible division clears it,
      // so a header inside a visible division nested in a hidden one is reported as not contained.
      hidden_div_x = p.item_start_x;
      hidden_div_y = p.item_start_y;
    } else {
      hidden_div_x = hidden_div_y = -1;
    }
  } else if (token == title_token && title_token && !is_empty_tag()) {
    std::string title;
    // Only a severe error ends the mapping; after a lesser one the title counts if some text was
    // gathered.
    if (const int rc = text_to_tag(&title, 4096); rc < 0 && IsSevere(rc)) return rc;
    if (!title.empty()) m.map_state |= IXS_TITLE;
  } else if (div_token && token == (div_token ^ 0x30000000u)) {
    // The first division end tag after the header's end tag is taken as the end of its container.
    // It moves the end of the record's container and of header_area from the header's end tag out
    // to the division's, then clears waiting_header so that later divisions leave both alone.
    if (waiting_header >= 0) {
      const ix_map_s* entry = m.map_get_entry(waiting_header);
      if (!entry) return ERROR_RANGE;
      if ((entry->type & 0xFF) != IXM_KIND_HEADER) return ERROR_CONTEXT;
      ix_header_s header{};
      if (const int rc = m.get_data(entry->data, &header); rc < 0) return rc;
      // A start line of -1 marks a header that was found without a hidden division; it has no
      // container to close, though header_area is still extended.
      if (header.container.start_y != -1) {
        header.container.end_x = p.item_end_x;
        header.container.end_y = p.item_end_y;
        if (const int rc = m.replace_data(header, entry->data); rc < 0) return rc;
      }
      m.header_area.end_x = p.item_end_x;
      m.header_area.end_y = p.item_end_y;
      waiting_header = -1;
    }
    if (div_depth > 0) --div_depth;
  }
  return 0;
}

// Appends the entry for the current tag with kind 0 in the low byte, which the later steps fill by
// OR and may therefore set only once. Appending can move the vector's storage, so references into
// m.map must be taken after this call, not kept across it.
int ixbrl_walk::start_entry(uint32_t token, int* index) {
  ix_map_s entry{};
  entry.tag = {p.item_start_x, p.item_start_y, p.item_end_x, p.item_end_y};
  entry.token = token;
  if (p.item_result & SPI_RC_ERROR_MASK) entry.type |= static_cast<int32_t>(IXM_TAG_ERRORS);
  // The flags tell what was open before this tag. The header and hidden entries do not carry their
  // own flag, because open_header and open_hidden are set in their steps, after this call.
  if (open_header >= 0) entry.type |= static_cast<int32_t>(IXM_IN_HEADER);
  if (open_hidden >= 0) entry.type |= static_cast<int32_t>(IXM_IN_HIDDEN);
  try {
    m.map.push_back(entry);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  *index = m.map_get_count() - 1;
  return 0;
}

// Completes in the entry and in its stored record what header_step left open. The header then
// moves from open_header to waiting_header, so that plain_element can extend the container at the
// division's end tag.
int ixbrl_walk::end_header() {
  if (open_header < 0) {
    m.log_error("No matching open 'header' tag.");
    // A stray end tag is logged and does not stop the mapping.
    return 0;
  }
  ix_map_s& entry = m.map[static_cast<size_t>(open_header)];
  entry.end_tag = {p.item_start_x, p.item_start_y, p.item_end_x, p.item_end_y};
  m.header_area.end_x = p.item_end_x;
  m.header_area.end_y = p.item_end_y;
  if ((entry.type & 0xFF) != IXM_KIND_HEADER) return ERROR_CONTEXT;
  ix_header_s header{};
  if (const int rc = m.get_data(entry.data, &header); rc < 0) return rc;
  header.position.end_tag = entry.end_tag;
  header.position.content.end_x = p.item_start_x;
  header.position.content.end_y = p.item_start_y;
  // A provisional end: if no division end tag follows, the container still ends at the header's
  // end tag and not at -1.
  if (header.container.start_y != -1) {
    header.container.end_x = p.item_end_x;
    header.container.end_y = p.item_end_y;
  }
  if (const int rc = m.replace_data(header, entry.data); rc < 0) return rc;
  waiting_header = open_header;
  open_header = -1;
  return 0;
}

// Opens the header: fixes the start of header_area, stores a record whose ends are still open and
// makes the entry the open header. end_header later writes the ends into the same record.
int ixbrl_walk::header_step(int index) {
  if (open_header >= 0) m.log_error("'header' tag cannot be embedded in 'header'.");
  // The division's position survives only until the next element that is not a division start tag,
  // so the header must directly follow its hidden division to be accepted without a message.
  const bool known = hidden_div_y != -1;
  if (div_depth > 0 && known) {
    m.header_area.start_x = hidden_div_x;
    m.header_area.start_y = hidden_div_y;
  } else {
    m.log_error("no 'div' tag to contain 'header'.");
    // The area still gets a start when the container is missing: the remembered division if there
    // is one, else the header tag itself.
    m.header_area.start_x = known ? hidden_div_x : p.item_start_x;
    m.header_area.start_y = known ? hidden_div_y : p.item_start_y;
  }
  m.header_area.end_x = m.header_area.end_y = -1;
  ix_map_s& entry = m.map[static_cast<size_t>(index)];
  entry.type |= IXM_KIND_HEADER | static_cast<int32_t>(IXM_HEADER_ITEM);
  ix_header_s header{};
  header.position.tag = entry.tag;
  header.position.content = {p.item_end_x, p.item_end_y, 0, 0};
  // The container is either the remembered division with an open end, or -1 throughout; end_header
  // and plain_element tell the two cases apart by the start line.
  header.container = known ? edit_area_s{hidden_div_x, hidden_div_y, -1, -1} : edit_area_s{-1, -1, -1, -1};
  if (const int rc = m.put_data(header, &entry.data); rc < 0) return rc;
  open_header = index;
  return 0;
}

int ixbrl_walk::hidden_step(int index) {
  if (open_hidden >= 0) m.log_error("'hidden' tag cannot be embedded in 'hidden'.");
  ix_map_s& entry = m.map[static_cast<size_t>(index)];
  entry.type |= IXM_KIND_HIDDEN | static_cast<int32_t>(IXM_HEADER_ITEM);
  ix_hidden_s hidden{};
  hidden.position.tag = entry.tag;
  hidden.position.content = {p.item_end_x, p.item_end_y, 0, 0};
  if (const int rc = m.put_data(hidden, &entry.data); rc < 0) return rc;
  // Set only after the record is stored. From here on start_entry flags the entries as lying in
  // the hidden section, until run meets the end tag.
  open_hidden = index;
  return 0;
}

// Facts, footnotes, continuations and exclusions: attributes, then the
// content read to the matching end tag.
int ixbrl_walk::fact_step(int index, uint32_t token) {
  // These two are not initialized here; clear_fact_structure does it in the branch that uses them,
  // and no other branch may read them.
  ix_non_fraction_s fraction;
  ix_non_numeric_s numeric;
  ix_footnote_s footnote{};
  ix_continuation_s continuation{};
  ix_exclude_s exclude{};
  ix_position_s* position = nullptr;
  int* content_text = nullptr;
  int rc = 0;
  const char* closing_name = "";
  // Limits for the content text. The largest, 4194303, is passed on as a capacity of 4194304 and
  // must stay within the 4194305 characters that run allocates for the shared buffer.
  int text_size = 2097151, text_flags = 2;
  // Kept before anything else, since the search for the end tag moves the parser and its item
  // coordinates away from the start tag.
  const edit_area_s start_tag{p.item_start_x, p.item_start_y, p.item_end_x, p.item_end_y};
  switch (token) {
    case IX_NON_FRACTION:
      ixbrl_support::clear_fact_structure(&fraction);
      // The attributes are read from the parser's current element, so this has to happen before
      // the content search below replaces that element.
      rc = m.non_fraction_to_structure(&fraction);
      position = &fraction.position, content_text = &fraction.content_text, closing_name = "/nonFraction";
      // The element list gets the fact's start, its map entry and its name and context as
      // string-pool indexes. The order of the list is settled at the end of run.
      if (rc >= 0) rc = m.map_add_element({start_tag.start_x, start_tag.start_y, index, IXE_NON_FRACTION, fraction.name, fraction.context_ref});
      break;
    case IX_NON_NUMERIC:
      ixbrl_support::clear_fact_structure(&numeric);
      rc = m.non_numeric_to_structure(&numeric);
      position = &numeric.position, content_text = &numeric.content_text, closing_name = "/nonNumeric";
      text_size = 4194303, text_flags = 0;
      if (rc >= 0) rc = m.map_add_element({start_tag.start_x, start_tag.start_y, index, IXE_NON_NUMERIC, numeric.name, numeric.context_ref});
      break;
    case IX_FOOTNOTE:
      rc = m.footnote_to_structure(&footnote);
      position = &footnote.position, content_text = &footnote.content_text, closing_name = "/footnote";
      break;
    case IX_CONTINUATION:
      rc = m.continuation_to_structure(&continuation);
      position = &continuation.position, content_text = &continuation.content_text, closing_name = "/continuation";
      break;
    default:
      position = &exclude.position, content_text = &exclude.content_text, closing_name = "/exclude";
      text_flags = 0;
      break;
  }
  if (rc < 0) return rc;
  // Tested before the content is read, because that reading is what nesting makes expensive: the
  // text of an inner element is searched once more for each element around it.
  if ((rc = check_content_depth()) < 0) return rc;
  position->tag = start_tag;
  const bool empty = is_empty_tag();
  int text_length = 0;
  if (empty) {
    // An empty tag gets a zero-width content directly behind it and serves as its own end tag in
    // the record.
    position->content = {start_tag.end_x, start_tag.end_y, start_tag.end_x, start_tag.end_y};
    position->end_tag = start_tag;
    // Among the elements handled here, only the two kinds of facts are marked as empty in the map
    // entry.
    if (token != IX_EXCLUDE && token != IX_FOOTNOTE && token != IX_CONTINUATION)
      m.map[static_cast<size_t>(index)].type |= static_cast<int32_t>(IXM_EMPTY);
    // The buffer is shared by the whole walk. Without this the text of an earlier element would be
    // stored as the content of this one.
    big[0] = 0;
  } else {
    // The parser is on the start tag: the search goes on from there rather
    // than reading the tag (and its long line) again.
    edit_area_s inner{};
    big[0] = 0;
    rc = p.find_closing_element(nullptr, big.get(), text_size + 1, static_cast<uint32_t>(text_flags), &inner);
    if (IsSevere(rc)) return rc;
    if (rc == 0) {
      position->content = inner;
      position->end_tag = {p.item_start_x, p.item_start_y, p.item_end_x, p.item_end_y};
      m.map[static_cast<size_t>(index)].end_tag = position->end_tag;
      // Tells run whether the parser may stay behind the end tag. Content that holds tags is
      // visited again, so its end is put on open_contents to count as one level of nesting until
      // the parser has passed it.
      past_plain_content = is_plain_text(inner, position->end_tag);
      if (!past_plain_content) open_contents.push_back(position->end_tag);
    } else {
      // A missing end tag is logged and the record is still stored, with an end of 0 for content
      // and end tag; the mapping goes on behind the start tag.
      m.log_error("Could not locate closing iXBRL element %s", closing_name);
      position->content = {start_tag.end_x, start_tag.end_y, 0, 0};
      position->end_tag = {0, 0, 0, 0};
      // Open to the end of the document: every fact after it searches that far.
      open_contents.push_back({INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX});
    }
  }
  text_length = static_cast<int>(strnlen(big.get(), static_cast<size_t>(text_size) + 1));
  // Stores the text in the string pool and writes its index through content_text into whichever
  // record is being filled. This must come before put_data, which is handed the finished record.
  if ((rc = m.set_map_string(big.get(), text_length, content_text)) < 0) return rc;
  ix_map_s& entry = m.map[static_cast<size_t>(index)];
  entry.token = token;
  switch (token) {
    case IX_NON_FRACTION:
      return m.put_data(fraction, &entry.data);
    case IX_NON_NUMERIC:
      return m.put_data(numeric, &entry.data);
    case IX_FOOTNOTE:
      if ((rc = m.put_data(footnote, &entry.data)) < 0) return rc;
      // Validation comes after the record is stored and the entry refers to it.
      return m.footnote_validate(footnote, index, "footnote");
    case IX_CONTINUATION:
      if ((rc = m.put_data(continuation, &entry.data)) < 0) return rc;
      return m.continuation_validate(continuation, index, "continuation");
    default:
      exclude.content_length = text_length;
      return m.put_data(exclude, &entry.data);
  }
}

// Drops the open contents whose end tags the parser has passed; refuses the
// document when the tag it is on would nest one level too many.
int ixbrl_walk::check_content_depth() {
  auto passed = [&](const edit_area_s& end) {
    // An end tag counts as passed when it ends at or before the start of the current tag: one
    // ending in column 40 is passed by a tag starting in column 40 of the same line, but not by
    // one starting in column 39.
    return end.end_y < p.item_start_y || (end.end_y == p.item_start_y && end.end_x <= p.item_start_x);
  };
  while (!open_contents.empty() && passed(open_contents.back())) open_contents.pop_back();
  // Contents are pushed from the outside in, so the innermost is at the back. The size is the
  // number of levels around the current tag, and at the limit this tag would be one too many. An
  // element without an end tag has an end that is never passed and uses up a level for the rest of
  // the walk.
  if (static_cast<int>(open_contents.size()) < IX_MAX_CONTENT_DEPTH) return 0;
  m.log_error("iXBRL elements nested more than %d deep", IX_MAX_CONTENT_DEPTH);
  return ERROR_OVERFLOW;
}

// Stores the relationship from its attributes alone and does not look for an end tag. The kind is
// added last, so an entry whose record could not be stored is not marked as a relationship.
int ixbrl_walk::relationship_step(int index) {
  ix_relationship_s record;
  ixbrl_support::clear_structure(&record);
  if (const int rc = m.relationship_to_structure(&record); rc < 0) return rc;
  record.position.tag = {p.item_start_x, p.item_start_y, p.item_end_x, p.item_end_y};
  record.position.content = {p.item_end_x, p.item_end_y, 0, 0};
  if (is_empty_tag()) {
    record.position.content.end_x = p.item_end_x;
    record.position.content.end_y = p.item_end_y;
    // For an empty tag -1 says that there is no separate end tag, unlike the facts, where the
    // start tag takes that place.
    record.position.end_tag = {-1, -1, -1, -1};
  }
  ix_map_s& entry = m.map[static_cast<size_t>(index)];
  entry.token = IX_RELATIONSHIP;
  if (const int rc = m.put_data(record, &entry.data); rc < 0) return rc;
  entry.type |= IXM_KIND_RELATIONSHIP;
  return 0;
}

// Notes in map_state which ix elements occur, gives the entry its kind and passes it to the step
// that builds its record. Some steps move the parser far ahead; run restores the position where
// the content has to be visited.
int ixbrl_walk::by_token(uint32_t token, int index) {
  ix_map_s& entry = m.map[static_cast<size_t>(index)];
  // The kind is combined by OR with the flags start_entry has set. This gives the right low byte
  // only because it is still zero at this point.
  auto kind = [&](int k, uint32_t extra) { entry.type |= k | static_cast<int32_t>(extra); };
  switch (token) {
    case IX_CONTINUATION: m.map_state |= IXS_CONTINUATION; kind(IXM_KIND_CONTINUATION, 0); return fact_step(index, token);
    // Denominators, numerators, resources and tuples get no kind and no record. Their entries
    // carry just the token and the positions, and run fills in the end tag.
    case IX_DENOMINATOR: m.map_state |= IXS_DENOMINATOR; return 0;
    case IX_EXCLUDE: m.map_state |= IXS_EXCLUDE; kind(IXM_KIND_EXCLUDE, 0); return fact_step(index, token);
    case IX_FOOTNOTE: m.map_state |= IXS_FOOTNOTE; kind(IXM_KIND_FOOTNOTE, 0); return fact_step(index, token);
    case IX_FRACTION: m.map_state |= IXS_FRACTION; kind(IXM_KIND_FRACTION, IXM_FACT); return 0;
    case IX_HEADER: m.map_state |= IXS_HEADER; return header_step(index);
    case IX_HIDDEN: m.map_state |= IXS_HIDDEN; return hidden_step(index);
    case IX_NON_FRACTION: m.map_state |= IXS_NON_FRACTION; kind(IXM_KIND_NON_FRACTION, IXM_FACT); return fact_step(index, token);
    case IX_NON_NUMERIC: m.map_state |= IXS_NON_NUMERIC; kind(IXM_KIND_NON_NUMERIC, IXM_FACT); return fact_step(index, token);
    case IX_NUMERATOR: m.map_state |= IXS_NUMERATOR; return 0;
    case IX_REFERENCES: m.map_state |= IXS_REFERENCES; return references_step();
    case IX_RELATIONSHIP: m.map_state |= IXS_RELATIONSHIP; return relationship_step(index);
    case IX_RESOURCES: m.map_state |= IXS_RESOURCES; return 0;
    case IX_TUPLE: m.map_state |= IXS_TUPLE; return 0;
    default: break;
  }
  if (token == html_token && html_token) {
    kind(IXM_KIND_ROOT, IXM_FRAME);
  } else if (token == TOKEN_MARKUP_XML) {
    kind(IXM_KIND_XML_DECLARATION, IXM_FRAME);
  } else if (token == meta_token && meta_token) {
    char equiv[256] = {}, content[256] = {};
    e.get_parameter(http_equiv_attribute, equiv, sizeof equiv);
    e.get_parameter(content_attribute, content, sizeof content);
    if (strcasecmp(equiv, "Content-Type") == 0 && strcasecmp(content, "text/html") == 0) {
      kind(IXM_KIND_META, IXM_FRAME);
      if (!is_empty_tag()) {
        // Looks one item ahead. An end tag directly behind widens the entry to cover both tags and
        // stays consumed; anything else is put back, so that the walk still meets it.
        sgml_parse_state_s mark{};
        p.save_position(&mark);
        if (p.next_item() >= 0 && is_tag() && e.data.element == (meta_token ^ 0x30000000u))
          m.map[static_cast<size_t>(index)].tag = {entry.tag.start_x, entry.tag.start_y, p.item_end_x, p.item_end_y};
        else
          p.restore_position(&mark);
      }
    }
  } else {
    // Contexts and units are recognized by the prefix and name in the tag's text, not by token.
    const xbrl_tag tag = current_xbrl_tag();
    if (tag.name == xbrl_name::context && !tag.closing) {
      m.map_state |= IXS_CONTEXTS;
      kind(IXM_KIND_CONTEXT, IXM_HEADER_ITEM);
      return context_step(index);
    }
    if (tag.name == xbrl_name::unit && !tag.closing) {
      m.map_state |= IXS_UNITS;
      kind(IXM_KIND_UNIT, IXM_HEADER_ITEM);
      return unit_step(index);
    }
  }
  return 0;
}

// Drives the single pass. Elements without a namespace go to plain_element, end tags close what is
// open, and the remaining tags except comments get an entry and go through by_token. The checks
// that need the whole map, sorting and continuation chains, follow after the last element.
int ixbrl_walk::run() {
  try {
    // One buffer for all content texts, sized for the largest limit in fact_step plus a terminator
    // and one spare character.
    big.reset(new char[4194305]);
    big[0] = 0;
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  resolve_tokens();
  if (m.progress_window) m.progress_window->set_message("Mapping content");
  const int lines = m.document ? m.document->get_total_lines() : 0;
  int last_percent = -1;
  p.set_parse_position(0, 0);
  int rc = p.next_element();
  while (rc >= 0) {
    if (m.progress_window && lines > 0) {
      // The product is formed in 64 bits, as 32 bits would overflow beyond 21,474,836 lines. The
      // window is updated only when the whole percentage changes, and a negative answer from it
      // ends the mapping.
      const int percent = static_cast<int>(static_cast<int64_t>(p.item_start_y) * 100 / lines);
      if (percent != last_percent) {
        last_percent = percent;
        if (const int u = m.progress_window->update(p.item_start_y, lines); u < 0) return u;
      }
    }
    const uint32_t token = e.data.element;
    // The ix tokens are consecutive, so a range test covers the whole vocabulary; a token added
    // outside the range would not be seen.
    const bool is_ix_start = token >= IX_CONTINUATION && token <= IX_TUPLE;
    // Adding IX_CLOSE gives 0x20000865 for the end tag of 0x10000865. The exclusive-or with
    // 0x30000000 used for the HTML tokens gives the same result for a token of this form.
    const bool is_ix_end = token >= (IX_CONTINUATION + IX_CLOSE) && token <= (IX_TUPLE + IX_CLOSE);
    // The root and the XML declaration get a map entry even without a namespace; other elements
    // without one do not.
    const bool frame = (token == html_token && html_token) || token == TOKEN_MARKUP_XML;
    if (!frame && e.data.name_space == 0) {
      if ((rc = plain_element(token)) < 0) return rc;
    } else if (sgml_element::is_close_tag(token) || (e.data.name_space != 0 && e.data.element >= 0xF0000000u && current_xbrl_tag().closing)) {
      if (is_ix_end) m.map_state |= IXS_MARKUP;
      if (token == IX_HEADER + IX_CLOSE) {
        if ((rc = end_header()) < 0) return rc;
      } else if (token >= IX_CONTINUATION + IX_CLOSE && token <= IX_TUPLE + IX_CLOSE) {
        // The end of a container the walk went into closes its entry (and
        // any left open inside it).
        for (size_t k = open_elements.size(); k-- > 0;) {
          ix_map_s& open = m.map[static_cast<size_t>(open_elements[k])];
          if (open.token + IX_CLOSE != token) continue;
          open.end_tag = {p.item_start_x, p.item_start_y, p.item_end_x, p.item_end_y};
          open_elements.resize(k);
          break;
        }
      }
      // The hidden section is tracked by a single index, not by open_elements. Of nested ones,
      // which hidden_step reports, the first end tag closes the latest.
      if (token == IX_HIDDEN + IX_CLOSE) {
        if (open_hidden < 0) {
          m.log_error("No matching open 'hidden' tag.");
        } else {
          m.map[static_cast<size_t>(open_hidden)].end_tag = {p.item_start_x, p.item_start_y, p.item_end_x, p.item_end_y};
          open_hidden = -1;
        }
      }
    } else if (token != TOKEN_MARKUP_COMMENT) {
      int index = -1;
      if (is_ix_start) {
        if ((p.item_result & SPI_RC_ERROR_MASK) && m.error_log) e.errors_to_log(m.error_log, nullptr, 0);
        char id[4097] = {};
        if (e.get_parameter(IX_ATTRIBUTE_ID, id, sizeof id) >= 0 && id[0])
          if ((rc = m.map_add_id(id, token, m.map_get_count(), p.item_start_x, p.item_start_y)) < 0) return rc;
      }
      if ((rc = start_entry(token, &index)) < 0) return rc;
      if (is_ix_start) {
        m.map_state |= IXS_MARKUP;
        if (m.error_log && (rc = m.map_ixbrl_eal_check()) < 0) return rc;
      }
      // Kept because the steps below can leave the parser far behind this start tag.
      const int end_x = p.item_end_x, end_y = p.item_end_y;
      // Only fact_step sets this. Without the reset, the answer of an earlier fact would make a
      // header or a relationship skip its content.
      past_plain_content = false;
      if ((rc = by_token(token, index)) < 0) return rc;
      switch (token) {
        case IX_DENOMINATOR: case IX_FRACTION: case IX_NUMERATOR: case IX_RESOURCES: case IX_TUPLE:
          // These are the elements whose content the walk simply enters, so their end tags arrive
          // later as elements of their own and are matched through open_elements.
          if (!is_empty_tag()) open_elements.push_back(index);
          break;
        case IX_REFERENCES:
          // The end tag is taken over only if references_step has left the parser on it, since the
          // walk would then go on behind it and never meet it.
          if (is_tag() && e.data.element == IX_REFERENCES + IX_CLOSE)
            m.map[static_cast<size_t>(index)].end_tag = {p.item_start_x, p.item_start_y, p.item_end_x, p.item_end_y};
          break;
        default:
          break;
      }
      switch (token) {
        case IX_CONTINUATION: case IX_EXCLUDE: case IX_FOOTNOTE: case IX_NON_FRACTION:
        case IX_NON_NUMERIC: case IX_HEADER: case IX_HIDDEN: case IX_RELATIONSHIP:
          // Content without any tag holds no element to visit: the walk goes
          // on behind the end tag instead of reading the content again.
          if (!past_plain_content) p.set_parse_position(end_x, end_y);
          break;
        default:
          break;
      }
    }
    // A remembered hidden division is good only for the element directly after it. The token is
    // the one read at the top of the loop, so the reading ahead done by the steps does not matter
    // here.
    if (token != div_token || !div_token) hidden_div_x = hidden_div_y = -1;
    rc = p.next_element();
  }
  // The end of the document is the normal way out of the loop. Another error that is not severe
  // also ends the pass, but still lets the map be finished.
  if (rc != ERROR_EOD && IsSevere(rc)) return rc;
  m.map_sort_element_list();
  if ((rc = m.continuation_check()) < 0) return rc;
  if (m.progress_window) m.progress_window->set_message("%s", "");
  // Set last, so that a mapping that failed on the way is not taken for a completed one by
  // has_ixbrl, which then maps again.
  m.map_state |= IXS_COMPLETED;
  return 0;
}

// ---- Entry points ----

int ixbrl_support::map_ixbrl_data(mapped_data* target) {
  // Makes sure there is a parser: one is created for the given document, or for the object's own
  // document if none is given. An access object that exists is replaced for another document only
  // if this object owns it, since one supplied by a caller is not ours to delete.
  if (target && !access) {
    if (const int rc = initialize_local_parse(target); rc < 0) return rc;
  } else if (target && access && access->parse.get_mapped_data() != target) {
    if (flags & IXF_OWN_ACCESS) {
      delete access;
      access = nullptr;
      flags &= ~IXF_OWN_ACCESS;
      if (const int rc = initialize_local_parse(target); rc < 0) return rc;
    }
  } else if (!access && document) {
    if (const int rc = initialize_local_parse(document); rc < 0) return rc;
  }
  if (!access) return internal_error("ixbrl_support::map_ixbrl_data", 301, static_cast<int>(0xC8001000u));
  // The low byte of the DTD type must be 7, the type conform_dtd also selects for its reader; the
  // tokens used by the walk belong to that vocabulary.
  if ((access->get_dtd_type(nullptr) & 0xFF) != 7)
    return internal_error("ixbrl_support::map_ixbrl_data", 302, static_cast<int>(0x8A001001u));
  map_state = 0;
  if (!document) document = access->parse.get_mapped_data();
  // The document's edit time as of this mapping. has_ixbrl compares it to decide whether the map
  // still fits the document.
  edit_stamp = document ? static_cast<int32_t>(document->last_edit_time) : 0;
  if (const int rc = initialize_map(); rc < 0) return rc;
  access->element.enable_error_reporting();
  if (error_log && document && error_log->default_target) document->get_qualified_filename(error_log->default_target);
  error_state = 0;
  scenario_reported = false;
  ixbrl_walk walk(*this, *access);
  // Of the plain elements only a division's style is read: the values of
  // the others (the styles of every span and cell) stay text for the walk.
  sgml_parse& parse = access->parse;
  // The parser may belong to a caller, so each setting is changed only if it is off and is
  // switched back after the walk, whether that succeeded or not. A return placed between the two
  // would leave the caller's parser altered.
  const bool was_text = (parse.get_parser_flags() & SPF_PLAIN_VALUES_AS_TEXT) != 0;
  uint32_t division = 0;
  if (access->get_dtd()) access->get_dtd()->element_to_token("div", &division);
  if (!was_text) parse.set_plain_values_as_text(1, &division, division ? 1 : 0);
  // The walk goes back behind each fact's start tag on the line it read.
  const bool was_kept = (parse.get_parser_flags() & SPF_KEEP_LOADED_LINE) != 0;
  if (!was_kept) parse.set_keep_loaded_line(1);
  const int rc = walk.run();
  if (!was_text) parse.set_plain_values_as_text(0);
  if (!was_kept) parse.set_keep_loaded_line(0);
  return rc;
}

int ixbrl_support::map_ixbrl_data(const char* file_name, uint32_t map_flags) {
  // The object holds at most one document it opened itself; a second file is refused, as taking it
  // over would lose the first.
  if (own_document) return internal_error("ixbrl_support::map_ixbrl_data", 101, ERROR_CONDITION);
  auto* opened = new (std::nothrow) mapped_data;
  if (!opened) return ERROR_MEMORY;
  // A web document is fetched within the taxonomy downloads' bounds.
  if (const int rc = web_document::map(opened, file_name, map_flags); rc < 0) {
    // Up to the assignment to own_document the new object belongs to this function and has to be
    // deleted here. Afterwards it stays with the map, even if the mapping fails.
    delete opened;
    return rc;
  }
  opened->file_type = 11041;
  own_document = opened;
  return map_ixbrl_data(opened);
}

int ixbrl_support::map_ixbrl_data(sgml_access* caller) {
  // With the caller's access in place, the null target makes the main entry point map whatever
  // document that access is set up for.
  if (const int rc = set_sgml_class(caller); rc < 0) return rc;
  return map_ixbrl_data(static_cast<mapped_data*>(nullptr));
}

int ixbrl_support::map_ixbrl_data(edit_data_exchange* exchange) {
  if (!exchange || !exchange->document) return ERROR_PARAMETER;
  mapped_data* target = exchange->document;
  // A document of another file type is first given an Inline XBRL vocabulary, unless the flags
  // forbid changing it.
  if (target->file_type != 11041) {
    if (flags & IXF_REFUSE_CONFORM)
      return internal_error("ixbrl_support::map_ixbrl_data", 201, static_cast<int>(0x8A001001u));
    if (const int rc = conform_dtd(target); rc < 0) return rc;
  }
  return map_ixbrl_data(target);
}

int ixbrl_support::conform_dtd(mapped_data* target) {
  if (!target && !access) return internal_error("ixbrl_support::conform_dtd", 1, ERROR_CONDITION);
  if (!target) target = access->parse.get_mapped_data();
  if (!target) return internal_error("ixbrl_support::conform_dtd", 1, ERROR_CONDITION);
  if (!target->document_dtd) {
    if (const int rc = dtd::set_edit_file_dtd(target, 0, 0x10000007u); rc < 0) return rc;
  }
  auto* vocabulary = static_cast<dtd*>(target->document_dtd);
  if (!vocabulary || !vocabulary->is_valid_class()) return internal_error("ixbrl_support::conform_dtd", 1, ERROR_CONDITION);
  char name[64] = {};
  // A vocabulary that can name the nonFraction token already knows the ix elements and is left
  // untouched.
  if (vocabulary->token_to_element(IX_NON_FRACTION, name) >= 0 && name[0]) return 0;
  // The root start tag, read with the Inline XBRL vocabulary, says which
  // namespaces the rebuilt DTD declares.
  std::string root;
  {
    // The reader lives only in this block, so it is destroyed before the document's vocabulary
    // tables are released and rebuilt below.
    sgml_access reader;
    if (reader.set_dtd(7) >= 0 && reader.setup(target, -1, -1, -1, -1) >= 0) {
      uint32_t html = 0;
      if (reader.get_dtd()) reader.get_dtd()->element_to_token("html", &html);
      reader.parse.set_parse_position(0, 0);
      // At most 11 elements are read in search of the root, which leaves room for declarations and
      // comments before it without scanning a document that has none. Up to 4096 characters of the
      // tag are kept.
      for (int read = 0; read < 11 && reader.parse.next_element() >= 0; ++read)
        if (html && reader.element.data.element == html) {
          root.assign(reader.get_item_buffer(), strnlen(reader.get_item_buffer(), 4096));
          break;
        }
    }
  }
  // The old tables go first and the new ones are built in the same object, so the document's
  // pointer to its DTD remains valid. The file type is changed only when the rebuilding has
  // succeeded.
  vocabulary->release_tables();
  // A root that does not declare Inline XBRL (or none) takes the standard
  // root's declarations.
  const bool declares = root.find("http://www.xbrl.org/2013/inlineXBRL") != std::string::npos;
  if (const int rc = ixbrl_dtd::create_standard_dtd(vocabulary, declares ? root.c_str() : nullptr); rc < 0)
    return rc;
  target->file_type = 11041;
  return 0;
}

// Answers 1 if a completed map holds ix markup, else 0, or a negative code if the mapping failed.
// With ask_only nothing is mapped, so 0 can also mean that no map has been made yet.
int ixbrl_support::has_ixbrl(int ask_only, int window, int force) {
  auto answer = [this] { return (map_state & IXS_COMPLETED) && (map_state & IXS_MARKUP) ? 1 : 0; };
  if (ask_only) return answer();
  // The existing map is reused only if it is complete and the document has not been edited since.
  // Both times are compared as 32-bit values, in the form edit_stamp is stored.
  if ((map_state & IXS_COMPLETED) && !force && document &&
      static_cast<int32_t>(document->last_edit_time) == edit_stamp)
    return answer();
  // A window of its own for this mapping when none is bound (without a
  // display the progress object shows nothing).
  ixbrl_progress temporary;
  const bool own_window = window && !progress_window;
  if (own_window) {
    temporary.set_flags(257);
    temporary.create("Mapping iXBRL Components", 250, nullptr, nullptr);
    temporary.setup_progress(this);
  }
  const int rc = map_ixbrl_data(static_cast<mapped_data*>(nullptr));
  if (own_window) {
    temporary.destroy();
    // The temporary progress object ends with this function, so the pointer to it must not outlive
    // the call. This happens before the result is examined, which covers the error path too.
    progress_window = nullptr;
    temporary.map = nullptr;
  }
  if (rc < 0) return rc;
  return answer();
}

// ---- Checks ----

int ixbrl_support::map_ixbrl_eal_check() {
  sgml_element& element = access->element;
  const uint32_t token = element.data.element;
  // The rows of the element table form groups: a head row for the element, followed by one row per
  // attribute. A group ends at a row for another element or with a second field of zero, which is
  // why the loops here start at head + 1 and stop on either.
  const int head = ixbrl_dtd::ix_eal_find_element(token);
  char element_name[256] = {};
  element.token_to_element(token, element_name);
  log_entry_s entry{};
  entry.type = static_cast<uint32_t>(error_level);
  entry.sx = entry.ex = access->parse.item_start_x;
  entry.sy = entry.ey = access->parse.item_start_y;
  // An element without a group is logged and the mapping goes on.
  if (head < 0) return error_log->add_message(&entry, "Error: Non-iXBRL element <%s> in iXBRL code", element_name), 0;
  auto listed = [&](uint32_t attribute, dtd_eal_s* found) {
    for (int i = head + 1; i < ixbrl_dtd::ix_eal_count(); ++i) {
      dtd_eal_s row{};
      if (ixbrl_dtd::ix_eal_get_record(i, &row) < 0 || row.element != token) break;
      if (row.second == 0) break;
      if (row.second == attribute) {
        if (found) *found = row;
        return true;
      }
    }
    return false;
  };
  for (int i = 0; i < element.data.parameter_count; ++i) {
    const uint32_t attribute = element.data.parameters[i].token;
    // Only attributes with 8 in bits 8 to 11 of the token are checked against the table; others
    // pass without a message.
    if (((attribute >> 8) & 0xF) != 0x8) continue;
    if (listed(attribute, nullptr)) continue;
    char name[256] = {};
    element.token_to_attribute(attribute, name);
    error_log->add_message(&entry, "Error: Attribute '%s' not allowed for tag '%s'", name, element_name);
  }
  for (int i = head + 1; i < ixbrl_dtd::ix_eal_count(); ++i) {
    dtd_eal_s row{};
    if (ixbrl_dtd::ix_eal_get_record(i, &row) < 0 || row.element != token || row.second == 0) break;
    uint32_t ignored = 0;
    // A nonzero value marks the attribute as required. The check asks only whether it is present,
    // so an attribute with an empty value is not singled out here.
    if (!row.value || sgml_element::get_parameter_flags(&element.data, row.second, &ignored) >= 0) continue;
    char name[256] = {};
    element.token_to_attribute(row.second, name);
    error_log->add_message(&entry, "Error: Attribute '%s' is required for tag '%s'", name, element_name);
  }
  error_state |= 0x1;
  return 0;
}

// The links of the continuation table form paths; each path is a set whose
// representative is its last continuation, so that a link that would close
// a cycle is seen in near-constant time however long the paths grow.
struct ix_chain_sets {
  std::vector<int> parent;
  // Chains are numbered from 1, so the initial 0 means that no chain has come by. Using a new
  // number for each chain saves clearing the vector between chains.
  std::vector<int> seen;  // the number of the chain that last passed each continuation

  // Finds the last continuation of the path, which is its own parent, and then points each
  // continuation passed directly at it. With parents 1, 2, 3, 3 the call for 0 finds 3 and leaves
  // 3, 3, 3, 3, so the next call takes one step.
  int last_of(int at) {
    int root = at;
    while (parent[static_cast<size_t>(root)] != root) root = parent[static_cast<size_t>(root)];
    while (parent[static_cast<size_t>(at)] != root) {
      const int up = parent[static_cast<size_t>(at)];
      parent[static_cast<size_t>(at)] = root;
      at = up;
    }
    return root;
  }
};

// Links the chain that starts at continuation `at`; it stops at its first
// repeated continuation, and where it runs into links an earlier chain made
// (which were followed to their end then).
int ixbrl_support::follow_continuation_chain(int at, int chain, ix_chain_sets& sets, log_entry_s* entry) {
  sets.seen[static_cast<size_t>(at)] = chain;
  while (true) {
    ix_cm_s& current = continuations[static_cast<size_t>(at)];
    // Ends at a continuation that names no successor or already has one. Hence `at` is the last of
    // its path whenever a link is made below, which the merging of the sets depends on.
    if (current.continued_at == 0 || current.next >= 0) break;
    const int next = map_cm_find(get_map_string_pointer(current.continued_at));
    if (next < 0) {
      // The message names the place by the end tag of the continuation that holds the reference,
      // while the log entry keeps the position of the fact that started the chain.
      const ix_map_s& ce = map[static_cast<size_t>(current.entry)];
      log_error(entry, "Could not locate next continuation id '%s' referenced at %d : %d",
                get_map_string_pointer(current.continued_at), ce.end_tag.end_y, ce.end_tag.end_x);
      break;
    }
    if (sets.seen[static_cast<size_t>(next)] == chain) break;
    // Links an earlier chain made must not lead back here: two facts
    // entering one cycle of continuations at different places would
    // otherwise close it in the table.
    if (sets.last_of(next) == at) break;
    sets.seen[static_cast<size_t>(next)] = chain;
    current.next = next;
    // Joins the two paths: their common last continuation is now that of `next`.
    sets.parent[static_cast<size_t>(at)] = sets.last_of(next);
    continuations[static_cast<size_t>(next)].flags |= IXC_REFERENCED;
    at = next;
  }
  return 0;
}

// Rebuilds the continuation table from the map in three passes: collect and sort by id, follow the
// chains from the footnotes and nonNumeric facts, then report continuations that nothing refers to
// or that hold no text. It needs the finished map, since a reference may point forward in the
// document.
int ixbrl_support::continuation_check() {
  continuations.clear();
  for (int i = 0; i < map_get_count(); ++i) {
    const ix_map_s& e = map[static_cast<size_t>(i)];
    if (e.token != IX_CONTINUATION || (e.type & 0xFF) != IXM_KIND_CONTINUATION) continue;
    ix_continuation_s record{};
    if (const int rc = get_data(e.data, &record); rc < 0) return rc;
    try {
      // No starting fact (entry -1) and no successor (-1) yet; the chains fill these in.
      continuations.push_back(ix_cm_s{record.id, record.continued_at, i, 0, -1, -1, 0});
    } catch (const std::bad_alloc&) {
      return ERROR_MEMORY;
    }
  }
  // Sorting must be finished before a chain is followed: next, parent and seen refer to positions
  // in this table, so a later reordering would break them. The stable sort keeps continuations
  // with equal ids in document order.
  std::stable_sort(continuations.begin(), continuations.end(), [this](const ix_cm_s& a, const ix_cm_s& b) {
    return std::strcmp(get_map_string_pointer(a.id), get_map_string_pointer(b.id)) < 0;
  });
  ix_chain_sets chains;
  try {
    chains.parent.resize(continuations.size());
    chains.seen.assign(continuations.size(), 0);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  // At first each continuation is a path of its own and therefore its own last one.
  for (size_t k = 0; k < continuations.size(); ++k) chains.parent[k] = static_cast<int>(k);
  int chain = 0;
  for (int i = 0; i < map_get_count(); ++i) {
    const ix_map_s& e = map[static_cast<size_t>(i)];
    int continued_at = 0;
    if ((e.type & 0xFF) == IXM_KIND_FOOTNOTE) {
      ix_footnote_s record{};
      if (const int rc = get_data(e.data, &record); rc < 0) return rc;
      continued_at = record.continued_at;
    } else if ((e.type & 0xFF) == IXM_KIND_NON_NUMERIC) {
      ix_non_numeric_s record{};
      if (const int rc = get_data(e.data, &record); rc < 0) return rc;
      continued_at = record.continued_at;
    } else {
      continue;
    }
    // Index 0 stands for an absent or empty attribute, as text_attribute stores it.
    if (continued_at == 0) continue;
    log_entry_s entry{};
    entry.type = static_cast<uint32_t>(error_level);
    entry.sx = entry.ex = e.tag.start_x;
    entry.sy = entry.ey = e.tag.start_y;
    int at = map_cm_find(get_map_string_pointer(continued_at));
    if (at < 0) {
      log_error(&entry, "Could not locate continuation id '%s' referenced at %d : %d",
                get_map_string_pointer(continued_at), e.end_tag.end_y, e.end_tag.end_x);
      continue;
    }
    continuations[static_cast<size_t>(at)].start_token = e.token;
    // If several facts name the same continuation, the last one in the map remains as its start.
    continuations[static_cast<size_t>(at)].start_entry = i;
    continuations[static_cast<size_t>(at)].flags |= IXC_REFERENCED;
    if (const int rc = follow_continuation_chain(at, ++chain, chains, &entry); rc < 0) return rc;
  }
  for (const ix_cm_s& c : continuations) {
    const ix_map_s& ce = map[static_cast<size_t>(c.entry)];
    log_entry_s entry{};
    entry.sx = entry.ex = ce.tag.start_x;
    entry.sy = entry.ey = ce.tag.start_y;
    // Only chains that begin at a fact set this flag, so continuations that merely refer to each
    // other are reported as unreferenced as well.
    if (!(c.flags & IXC_REFERENCED)) {
      entry.type = 3;
      log_error(&entry, "Continuation '%s' is not referenced", get_map_string_pointer(c.id));
    }
    ix_continuation_s record{};
    if (const int rc = get_data(ce.data, &record); rc < 0) return rc;
    // The text is trimmed first, so content of blanks only counts as empty. Both messages can
    // appear for the same continuation, each with its own entry type.
    if (trim(get_map_string_pointer(record.content_text)).empty()) {
      entry.type = 2;
      log_error(&entry, "Continuation '%s' does not context any text", get_map_string_pointer(c.id));
    }
  }
  return 0;
}

// ---- Records from attributes ----

namespace {

// Puts an attribute's text into the string pool. An absent or empty attribute is no error: the
// index is 0 and so is the result. A negative result can come only from storing the text.
int text_attribute(ixbrl_support& m, sgml_element& e, uint32_t token, int size, int32_t* index) {
  std::vector<char> buffer(static_cast<size_t>(size) + 1, 0);
  *index = 0;
  if (e.get_parameter(token, buffer.data(), size + 1) < 0 || !buffer[0]) return 0;
  return m.set_map_string(buffer.data(), index);
}

// An absent attribute gives -1, not 0, so that it stays distinct from a value word of zero.
int32_t word_attribute(sgml_element& e, uint32_t token) {
  uint32_t word = 0;
  if (sgml_element::get_parameter(&e.data, token, &word) < 0) return -1;
  return static_cast<int32_t>(word);
}

// The text is compared without regard to case; an attribute that is absent or cannot be read gives
// 0.
int32_t nil_flag(sgml_element& e) {
  char text[64] = {};
  if (e.get_parameter(IX_ATTRIBUTE_NIL, text, sizeof text) < 0) return 0;
  return strcasecmp(text, "true") == 0 ? 1 : 0;
}

}  // namespace

// Fills only the fields that come from attributes of the parser's current element. Position and
// content text are the caller's part, as fact_step does it, and the parser must still be on the
// start tag.
int ixbrl_support::non_fraction_to_structure(ix_non_fraction_s* r) {
  sgml_element& e = access->element;
  int rc = 0;
  if ((rc = text_attribute(*this, e, IX_ATTRIBUTE_CONTEXT_REF, 4096, &r->context_ref)) < 0) return rc;
  if ((rc = text_attribute(*this, e, IX_ATTRIBUTE_ID, 4096, &r->id)) < 0) return rc;
  if ((rc = text_attribute(*this, e, IX_ATTRIBUTE_NAME, 4096, &r->name)) < 0) return rc;
  if ((rc = text_attribute(*this, e, IX_ATTRIBUTE_TARGET, 4096, &r->target)) < 0) return rc;
  if ((rc = text_attribute(*this, e, IX_ATTRIBUTE_TUPLE_REF, 4096, &r->tuple_ref)) < 0) return rc;
  if ((rc = text_attribute(*this, e, IX_ATTRIBUTE_UNIT_REF, 4096, &r->unit_ref)) < 0) return rc;
  r->decimals = word_attribute(e, IX_ATTRIBUTE_DECIMALS);
  r->format = word_attribute(e, IX_ATTRIBUTE_FORMAT);
  r->order = word_attribute(e, IX_ATTRIBUTE_ORDER);
  r->precision = word_attribute(e, IX_ATTRIBUTE_PRECISION);
  r->scale = word_attribute(e, IX_ATTRIBUTE_SCALE);
  r->sign = word_attribute(e, IX_ATTRIBUTE_SIGN);
  r->nil = nil_flag(e);
  return 0;
}

int ixbrl_support::non_numeric_to_structure(ix_non_numeric_s* r) {
  sgml_element& e = access->element;
  int rc = 0;
  if ((rc = text_attribute(*this, e, IX_ATTRIBUTE_CONTEXT_REF, 1024, &r->context_ref)) < 0) return rc;
  if ((rc = text_attribute(*this, e, IX_ATTRIBUTE_CONTINUED_AT, 1024, &r->continued_at)) < 0) return rc;
  if ((rc = text_attribute(*this, e, IX_ATTRIBUTE_ID, 1024, &r->id)) < 0) return rc;
  if ((rc = text_attribute(*this, e, IX_ATTRIBUTE_NAME, 1024, &r->name)) < 0) return rc;
  if ((rc = text_attribute(*this, e, IX_ATTRIBUTE_TARGET, 1024, &r->target)) < 0) return rc;
  if ((rc = text_attribute(*this, e, IX_ATTRIBUTE_TUPLE_REF, 1024, &r->tuple_ref)) < 0) return rc;
  uint32_t lang = 0;
  // The token for xml:lang is looked up by name in the vocabulary. If there is none, the field
  // keeps the value the caller's clearing gave it.
  if (access->get_dtd() && access->get_dtd()->attribute_to_token("xml:lang", &lang) >= 0 && lang)
    if ((rc = text_attribute(*this, e, lang, 1024, &r->lang)) < 0) return rc;
  r->escape = word_attribute(e, IX_ATTRIBUTE_ESCAPE);
  r->format = word_attribute(e, IX_ATTRIBUTE_FORMAT);
  r->order = word_attribute(e, IX_ATTRIBUTE_ORDER);
  r->nil = nil_flag(e);
  return 0;
}

int ixbrl_support::continuation_to_structure(ix_continuation_s* r) {
  sgml_element& e = access->element;
  int rc = text_attribute(*this, e, IX_ATTRIBUTE_CONTINUED_AT, 4096, &r->continued_at);
  // Each further attribute is read only while the previous ones succeeded, so the first error is
  // the one returned. The footnote and relationship readers below work in the same way.
  if (rc >= 0) rc = text_attribute(*this, e, IX_ATTRIBUTE_ID, 4096, &r->id);
  return rc < 0 ? rc : 0;
}

int ixbrl_support::footnote_to_structure(ix_footnote_s* r) {
  sgml_element& e = access->element;
  int rc = text_attribute(*this, e, IX_ATTRIBUTE_CONTINUED_AT, 4096, &r->continued_at);
  if (rc >= 0) rc = text_attribute(*this, e, IX_ATTRIBUTE_FOOTNOTE_ROLE, 4096, &r->footnote_role);
  if (rc >= 0) rc = text_attribute(*this, e, IX_ATTRIBUTE_ID, 4096, &r->id);
  if (rc >= 0) rc = text_attribute(*this, e, IX_ATTRIBUTE_TITLE, 4096, &r->title);
  return rc < 0 ? rc : 0;
}

// The two reference attributes are stored as the raw text of the attribute, not split into single
// ids here.
int ixbrl_support::relationship_to_structure(ix_relationship_s* r) {
  sgml_element& e = access->element;
  int rc = text_attribute(*this, e, IX_ATTRIBUTE_ARCROLE, 4096, &r->arcrole);
  if (rc >= 0) rc = text_attribute(*this, e, IX_ATTRIBUTE_FROM_REFS, 4096, &r->from_refs);
  if (rc >= 0) rc = text_attribute(*this, e, IX_ATTRIBUTE_LINK_ROLE, 4096, &r->link_role);
  if (rc >= 0) rc = text_attribute(*this, e, IX_ATTRIBUTE_TO_REFS, 4096, &r->to_refs);
  r->order = word_attribute(e, IX_ATTRIBUTE_ORDER);
  return rc < 0 ? rc : 0;
}
