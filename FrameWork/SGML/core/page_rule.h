// Page rules: the horizontal lines the system draws in HTML documents as
// two nested DIV blocks inside a "Rule-Page" field. `page_rule` writes a
// rule style as that text, reads it back from a document, offers the
// standard styles of the rule menu and merges the styles of several rules.
#pragma once
#include <cstdint>

#include "FrameWork/Support/strings/text_find.h"

class sgml_access;

// A rule's style. Measures are property value words; -1 means not given,
// and after merging -2 means the merged rules differ.
struct rule_style_s {
  int32_t style_number;
  int32_t alignment;  // 0 left, 1 centred, 2 right
  uint32_t line_gap;
  uint32_t width;
  char color[64];
  // 0 solid, 1 dotted, 2 dashed (one line); 3-5 the same with two lines;
  // a larger keyword word is the border style itself.
  int32_t line_style;
  uint32_t top_width;
  uint32_t bottom_width;
  uint32_t margin_left;
  uint32_t margin_right;
  uint32_t margin_top;
  uint32_t margin_bottom;
};

constexpr uint32_t RULE_NOT_GIVEN = 0xFFFFFFFFu;
constexpr uint32_t RULE_DIFFERS = 0xFFFFFFFEu;
constexpr int RULE_STANDARD_STYLES = 13;
// The rule text is at most this long (a size of 0 stands for it).
constexpr int RULE_TEXT_SIZE = 0xFFFFF;

class page_rule {
 public:
  page_rule() = default;

  static int initialize_rule_style(rule_style_s* style);
  static int load_standard_style(int number, rule_style_s* style);
  // Reads the rule at the tokenizer's position; area (optional) gets the
  // start of the opening comment and the end of the closing one.
  int read_rule_text(rule_style_s* style, edit_area_s* area);
  // Writes the rule text into buffer (size bytes, 0 for RULE_TEXT_SIZE + 1);
  // a given bundle becomes the object's.
  int create_rule_text(rule_style_s* style, char* buffer, sgml_access* given, int size = 0);
  static int merge_in_props(const rule_style_s* style, rule_style_s* merged);
  static int merge_apply_props(const rule_style_s* style, rule_style_s* target);

  sgml_access* access = nullptr;
};
