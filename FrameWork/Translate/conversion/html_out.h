// html_out: writes a text container as an HTML document through ten
// element templates with bracketed keywords; pictures become numbered image
// files beside the output file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/Translate/conversion/txc.h"

class oStream;
class progress;
class dtd;
struct rtf_doc_info_s;

// Template slots.
enum html_out_slot {
  HO_HEADER,
  HO_BODY_OPEN,
  HO_BODY_CLOSE,
  HO_PARAGRAPH,
  HO_SPAN,
  HO_TABLE,
  HO_COLUMN,
  HO_ROW,
  HO_CELL,
  HO_IMAGE,
  HO_SLOT_COUNT
};

// Template keywords, by index.
enum html_out_keyword {
  HK_PRE_BLOCK,
  HK_BLOCK_STYLE,
  HK_INLINE_STYLE,
  HK_HTML_STYLE,
  HK_HTML_ALIGN,
  HK_PCDATA,
  HK_LINK,
  HK_META,
  HK_TITLE,
  HK_CELLPADDING,
  HK_CELLSPACING,
  HK_COL_SPAN,
  HK_COL_WIDTH,
  HK_H_ALIGN,
  HK_I_ALIGN,
  HK_I_BORDER,
  HK_TABLE_ALIGN,
  HK_TABLE_BORDER,
  HK_V_ALIGN,
  HK_HREF,
  HK_STYLE,
  HK_KEYWORD_COUNT
};

class html_out {
 public:
  html_out();
  ~html_out();
  html_out(const html_out&) = delete;
  html_out& operator=(const html_out&) = delete;

  // Installs the default templates.
  void set_default_templates();
  // The keyword at template[*position] ("[" expected); its index.
  static int translate_code_keyword(const std::string& text, size_t* position);
  int write_header();
  int write_meta(const rtf_doc_info_s& info);
  int write_body();
  int write_pcdata(const char* text, int length);
  int txc_to_stream();

  txc* container = nullptr;
  oStream* output = nullptr;
  // The output file's name; empty: pictures become a visible note.
  std::string output_file;
  std::string image_base;
  int image_counter = 1;
  int line_width = 100;
  progress* progress_window = nullptr;
  dtd* html_dtd = nullptr;
  std::string templates[HO_SLOT_COUNT];
  int template_set = 0;

 private:
  struct element_s {
    int kind;  // 0 paragraph, 8 cell, 9 row, 10 table
    int content;
    std::string closing;
  };
  int put(const char* text, size_t length);
  int put(const std::string& text) { return put(text.data(), text.size()); }
  int flush();
  int open_element(int slot, int kind, const char* operation);
  int close_top();
  int close_paragraphs();
  int write_block_style();
  int write_inline_style();
  int body_write_image(int index);
  int write_nbsp();
  int write_entity(uint32_t value);

  std::string pending;
  int column = 0;
  std::vector<element_s> stack;
  std::vector<char> data;
  txc_char_props_s character{};
  txc_para_props_s paragraph{};
  bool has_paragraph_record = false;
  bool cell_start = false;
};
