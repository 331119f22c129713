// `rule`, the horizontal rule tool: `HR` elements and composite rules (the
// "Rule-Page" fields that draw a line with CSS borders) inserted at the
// caret, and the rules of the caret or the selection collected and edited
// in one dialog, with the pages of the rule dialogs.
#pragma once
#include <cstdint>
#include <memory>

#include "FrameWork/SGML/core/page_rule.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_field.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/parameter.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "Platform/win/win_defs.h"

class edit_data_exchange;
class html_hr;
class mapped_data;
struct edx_select_s;

// One collected rule: an HR tag (kind 1) or a composite rule from its
// opening comment to the end of its field (kind 2).
struct rule_entry_s {
  int32_t element_token;
  int32_t kind;
  int32_t start_column, start_line, end_column, end_line;
};
static_assert(sizeof(rule_entry_s) == 24);

// An HR rule's settings as its page shows them.
struct hr_style_s {
  int32_t preset;
  uint32_t color_rgb;
  char color[64];
  uint32_t alignment;
  uint32_t no_shade;
  uint32_t width;
  uint32_t thickness;
  uint32_t space_before;
  uint32_t space_after;
};

constexpr uint32_t RULE_FLAG_HR = 0x1, RULE_FLAG_COMPOSITE = 0x2, RULE_FLAG_XHTML = 0x10000;

class rule {
 public:
  rule();
  ~rule();
  rule(const rule&) = delete;
  rule& operator=(const rule&) = delete;

  int setup_sgml_stuff(edit_data_exchange* exchange);
  int create_array();
  int append_linear_region(edx_select_s* range);
  int append_record(int kind);
  int write_adjusted_tag(rule_entry_s* entry);

  static int rule_popup(const win::POINT* point);
  int rule_properties(edit_data_exchange* exchange);

  // ---- HR rules ----
  int hr_insert(edit_data_exchange* exchange);
  int hr_rule_properties(edit_data_exchange* exchange);
  int hr_merge_to_sgml_element(const hr_style_s* style);
  int hr_merge_to_sgml_element_html(const hr_style_s* style);
  int hr_merge_to_sgml_element_xhtml(const hr_style_s* style);

  // ---- Composite rules ----
  int load_parameters(rule_style_s* style);
  int composite_rule_insert(edit_data_exchange* exchange);
  int composite_rule_properties(edit_data_exchange* exchange);

  // The preset HR styles and the last HR and composite styles of the
  // process (the last two set on first use).
  static hr_style_s preset_hr_style(int index);
  static hr_style_s& last_hr_style();
  static rule_style_s& last_composite_style();
  static void forget_last_styles();

  int record_count() const { return count; }
  rule_entry_s* entry(int index);

  edit_data_exchange* exchange = nullptr;
  mapped_data* document = nullptr;
  sgml_access access;
  sgml_field field_reader;
  xStringPool pool;
  mem_object records;
  int count = 0;
  // HR rules and composite rules are folded into their own collected
  // values, each kind starting from its own first rule.
  int hr_merge_count = 0, composite_merge_count = 0;
  rule_style_s collected_style{};
  std::unique_ptr<html_hr> collected_hr;
  parameter parameters;
  uint32_t flags = 0;

 private:
  int collect_at_caret();
  int grow_records();
};

// The HR page of the insert and properties dialogs.
class hr_props_page : public dialog_page {
 public:
  explicit hr_props_page(const char* template_name);
  ~hr_props_page() override;
  int load() override;
  int action() override;
  int validate() override;
  void show_style(const hr_style_s& shown);

  hr_style_s style{};
  int rule_count = 1;
  int hide_composite = 0;
  uint32_t tool_flags = 0;
  char loaded_color[64] = "";
};

// The page that asks which kind of rule to edit.
class rule_select_page : public dialog_page {
 public:
  rule_select_page();
  ~rule_select_page() override;
  int validate() override;

  int32_t value = 0;
};

// The composite rule page.
class block_rules_page : public dialog_page {
 public:
  block_rules_page();
  ~block_rules_page() override;
  int load() override;
  int action() override;
  int validate() override;
  void show_style(const rule_style_s& shown);
  void update_line_controls();

  rule_style_s style{};
  int rule_count = 0;
  char loaded_color[64] = "";
  int loaded_lists[3] = {-1, -1, -1};
};
