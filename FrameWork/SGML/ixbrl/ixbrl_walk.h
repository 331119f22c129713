// The state of one mapping pass over an Inline XBRL document, shared by the
// walk, the fact steps and the context, unit and reference steps.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/ixbrl/ixbrl_support.h"

// The names of the XBRL elements the map reads, by namespace rather than
// by the prefix a document gives them.
enum class xbrl_name {
  none,
  context, entity, identifier, segment, period, instant, start_date, end_date, scenario,
  explicit_member, typed_member,
  unit, measure, divide, unit_numerator, unit_denominator,
  schema_ref, linkbase_ref,
};

struct xbrl_tag {
  xbrl_name name = xbrl_name::none;
  bool closing = false;
};

struct ixbrl_walk {
  ixbrl_support& m;
  sgml_access& a;
  sgml_parse& p;
  sgml_element& e;
  int open_header = -1;
  int open_hidden = -1;
  int waiting_header = -1;
  int div_depth = 0;
  int hidden_div_x = -1, hidden_div_y = -1;
  uint32_t html_token = 0, body_token = 0, div_token = 0, title_token = 0, meta_token = 0;
  uint32_t style_attribute = 0, http_equiv_attribute = 0, content_attribute = 0, id_attribute = 0;
  std::vector<int> open_elements;  // fractions, tuples and the other ix containers not yet closed
  // The content of one fact, up to 4 MB; left unfilled, so that the pages a
  // small document never reaches cost nothing.
  std::unique_ptr<char[]> big;
  bool past_plain_content = false;  // the last fact step left the parser behind its end tag
  // The end tags of the facts, footnotes, continuations and exclusions the
  // walk went into and has not yet passed: each copies the text below it,
  // so their depth bounds what a document can cost.
  std::vector<edit_area_s> open_contents;

  ixbrl_walk(ixbrl_support& map, sgml_access& access)
      : m(map), a(access), p(access.parse), e(access.element) {}

  int run();
  void resolve_tokens();
  int plain_element(uint32_t token);
  int start_entry(uint32_t token, int* index);
  int by_token(uint32_t token, int index);
  int end_header();
  int header_step(int index);
  int hidden_step(int index);
  int fact_step(int index, uint32_t token);
  int check_content_depth();
  int relationship_step(int index);
  bool is_hidden_div();
  bool is_plain_text(const edit_area_s& content, const edit_area_s& end_tag);

  // The tag the parser is on, as a name of the XBRL vocabularies.
  xbrl_tag current_xbrl_tag() const;
  // An attribute of the tag the parser is on, read from its text.
  std::string raw_attribute(const char* name) const;
  const char* item_text() const { return a.get_item_buffer(); }
  int line() const { return p.item_start_y + 1; }
  bool is_tag() const { return p.item_type == SPI_TYPE_TAG; }
  bool is_comment() const { return is_tag() && e.data.element == TOKEN_MARKUP_COMMENT; }
  bool is_empty_tag() const { return (e.data.flags & SGML_DATA_EMPTY_TAG) != 0; }
  // Reads the text up to the next tag (kept in `text`, trimmed) and steps
  // onto that tag; the parser's result.
  int text_to_tag(std::string* text, size_t limit);

  // Context, unit and reference steps.
  int references_step();
  int context_step(int index);
  int entity_step(ix_context_s* record, int* members);
  bool raw_attribute_present(const char* name) const;
  int read_element_text(xbrl_name name, std::string* text, size_t limit, bool* closed);
  int keep_member(ix_context_s* record, int* members, int kind, const std::string& dimension,
                  const std::string& typed, const std::string& value);
  int segment_step(ix_context_s* record, int* members);
  int period_step(ix_context_s* record);
  int scenario_step();
  int unit_step(int index);
  int divide_step(ix_unit_s* record);
};
