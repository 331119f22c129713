// The page-break dialogs: the one page of the properties and set-up forms
// with its header and footer editors, and the page-number and link dialogs
// its tools open. Only the page-break commands of this library use them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/Support/ui/dialog_page.h"

struct hpb_entry_s;
struct hpb_style_s;
class sgml_access;

// Controls of the page-break page.
namespace page_break_controls {
constexpr int NEW_SECTION = 201, SECTION_NAME = 204, AUTO_UPDATE = 207, SPACE_BEFORE = 209, FOOTER_EDITOR = 212,
              FOOTER_SUMMARY = 217, SPACE_AFTER = 219, HEADER_EDITOR = 222, HEADER_SUMMARY = 227, PAGE_NO_LABEL = 230,
              PAGE_NO = 231, BREAK_TYPE_LABEL = 232, BREAK_TYPE = 233, STATUS_LINE = 251, TOOLS = 269, TOOLS_POPUP = 270,
              FOOTER_MARKER = 280, HEADER_MARKER = 281, APPLY_SECTION = 301, ALL_PAGES = 303, LEFT_PAGES = 304,
              RIGHT_PAGES = 305, IGNORE_FIRST = 306;
}  // namespace page_break_controls

// Commands of the page's tools.
namespace page_break_commands {
constexpr int BACKGROUND = 10501, INSERT_FIELD = 10545, FIELD_INSERT_INSERT = 10549, BORDERS = 10623,
              INDEX_LINK = 10625, PAGE_NUMBER = 10628, TOC_LINK = 10629, SAVE_DEFAULT = 10631, FONT = 11400,
              INSERT_PAGE = 12641, PICTURE = 13000, TABLE = 14000, COLUMN_WIDTHS = 14101, TOOLS_POPUP = 15101;
// The first command of the templates popup (one per template).
constexpr int FIRST_TEMPLATE = 0x7000;
}  // namespace page_break_commands

// The page of "HTMLPageProps01bDlg" (properties) and "HTMLPageProps01aDlg"
// (set-up). It edits `record` in place: on a confirmed OK the record holds
// the values read back, its two codes pointing into the page's text pool.
class page_break_page : public dialog_page {
 public:
  page_break_page(editing* tool, hpb_entry_s* record, int properties_form, int break_count, const char* path);
  ~page_break_page() override;

  int load() override;
  int action() override;
  int validate() override;

  // The control rules, applied after every change.
  void apply_rules();
  // "[ padding added, border mixed ]" and the like for a block's style.
  static std::string style_summary(const hpb_style_s& style);
  // The templates popup, the number and link dialogs, the block style
  // dialog and the tools popup (page_break_tools.cpp).
  int tools(int command);
  // The templates of the popup, once per dialog, conformed to the DTD.
  void load_templates();
  int tools_popup();
  int templates_popup();
  int block_style_dialog();
  int insert_page_number();
  int insert_link(int index_kind);

  editing* tool;
  int properties_form;
  int break_count;
  page_section_options section_options{};
  sgml_access* parser;
  hpb_entry_s* record;
  // The edited header and footer codes (the page's text pool).
  std::string footer_code, header_code;
  std::vector<hf_template_s> templates;
  bool templates_loaded = false;
  int focused_editor = -1;
  int auto_update = 1;
  std::string document_path;
  // Set by a failed validation: the list of coding errors shown.
  std::vector<std::string> coding_errors;

 private:
  int read_editor(int control, int header, std::string* out);
  void show_editor_code(int control, const char* code);
};

// "HTMLPageProps03Dlg": prefix, number type and suffix of a page number.
class page_break_number : public dialog_page {
 public:
  explicit page_break_number(editing* tool);
  int load() override;
  int action() override;
  int validate() override;
  void show_example();

  editing* tool;
  // What OK built: the text to insert.
  std::string inserted;
};

// "HTMLPageProps04Dlg" (table of contents) and "HTMLPageProps05Dlg" (index).
class page_break_link : public dialog_page {
 public:
  page_break_link(editing* tool, int index_kind);
  int load() override;
  int validate() override;

  editing* tool;
  int index_kind;
  std::string inserted;
};
