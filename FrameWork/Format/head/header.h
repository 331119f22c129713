// `header`: the tool that edits a document as a whole — its title and
// document type, the letter case of every tag, the body's colours, margins
// and styles, the head's meta data (copied to the clipboard on request),
// and the file a LINK, SCRIPT or FRAME element refers to.
#pragma once
#include <cstdint>

#include "FrameWork/Dialog/controls/color_select.h"
#include "FrameWork/Format/tools/element_tool.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/ui/dialog_page.h"

class html_body;
class html_header;

// The head tool's messages.
constexpr int MSG_HEAD_LINK_SELECTED = 3501;
constexpr int MSG_HEAD_NO_LINK_ELEMENT = 3502;
constexpr int MSG_HEAD_NO_REFERENCE = 3503;
constexpr int MSG_HEAD_ONLY_HTTP = 3505;
constexpr int MSG_HEAD_TAGS_MOVED = 3506;
constexpr int MSG_HEAD_NO_BASIS = 3507;
constexpr int MSG_HEAD_NO_META_AT_CARET = 3510;

// The request the application's open-file function receives.
struct header_open_file_s {
  const char* name;
  int32_t file_type;
  uint32_t flags;
};

class header : public element_tool {
 public:
  header();
  ~header() override;

  int document_properties(edit_data_exchange* given);
  int body_properties(edit_data_exchange* given);
  int meta_properties(edit_data_exchange* given);
  // flag 0: the entry at the caret; any other: all entries.
  int meta_copy_to_clipboard(edit_data_exchange* given, int flag);
  int open_link_reference(edit_data_exchange* given);
  // The root element's namespace declarations, through the namespace
  // editor over this tool's exchange and access.
  int document_namespace_properties(edit_data_exchange* given);

  // Rewrites every tag of the document with the case options (bits 0-1
  // HTML names, 4-5 CSS property names), the rest of the text as it is, in
  // one write. Public for the benchmarks and the fuzz target.
  int document_change_case(uint32_t options);

 protected:
  void fill_record(void*) override {}
};

// Document Properties ("DocProps02Dlg").
class doc_props_page : public dialog_page {
 public:
  doc_props_page();
  ~doc_props_page() override;
  int load() override;
  int action() override;
  int validate() override;

  char caption[1025];
  doc_type_s* doc_type = nullptr;
  bool clean_up_header = false;
  bool conform_case = false;
  int html_case = 0;  // list positions: Upper, Lower, Initial Caps, Accent
  int css_case = 1;
};

// Body Properties' first page ("BodyProps01aDlg") and its Events page
// ("BodyProps01bDlg", the template only).
class body_page_a : public dialog_page {
 public:
  body_page_a(header* tool, html_body* body);
  ~body_page_a() override;
  int load() override;
  int validate() override;
  header* tool;
  html_body* body;

 private:
  // The colour each box showed after load.
  csc_color_s shown[4] = {};
};

class body_page_b : public dialog_page {
 public:
  body_page_b(header* tool, html_body* body);
  ~body_page_b() override;
  header* tool;
  html_body* body;
};

// The CSS code of a case list position (Upper 1, Lower 0, Initial Caps 2,
// Accent 3).
uint32_t header_css_case_code(int position);
