// The pages of the Polish Table dialog: the first page over the table's
// layout (recode or HTML area), the text notice, and the row, column,
// background and font pages over the HTML write options of one run.
#pragma once
#include <cstdint>

#include "FrameWork/Format/tables/table_pages.h"
#include "FrameWork/Format/tables/table_polish.h"
#include "FrameWork/Translate/exchange/table_exchange.h"

// What the first pages show of the table being polished.
struct polish_page_data_s {
  tec_html_wo_s* options = nullptr;
  polish_option_s* analysis = nullptr;
  const polish_stats_s* stats = nullptr;  // the HTML page's area profile
  int rows = 0, columns = 0;              // with data
  int body_row = 0;                       // from 0
  const char* column_map = "";
  bool row_spans = false, white_text = false;
};

// The first page: "Recode Table" (PolishTable01Dlg), or with the tab list
// "Recode Text" (PolishTable02Dlg).
class polish_recode_page : public table_page {
 public:
  explicit polish_recode_page(polish_page_data_s* values, bool html_area = false);
  int load() override;
  int action() override;
  int validate() override;

 private:
  void arm_sizes();
  polish_page_data_s* data;
  bool html;
  int tab_list = 0;  // the list the tab choice came from
};

class polish_html_page : public polish_recode_page {
 public:
  explicit polish_html_page(polish_page_data_s* values) : polish_recode_page(values, true) {}
};

// "DaruZovu Text": a fixed text, no values.
class polish_text_page : public table_page {
 public:
  polish_text_page() : table_page("PolishTable03Dlg") {}
  int load() override;
};

// "Row Style": alignment, empty rows and the rules.
class polish_row_page : public table_page {
 public:
  explicit polish_row_page(tec_html_wo_s* values) : table_page("PolishTable04Dlg"), options(values) {}
  int load() override;
  int action() override;
  int validate() override;

 private:
  void arm_rules();
  tec_html_wo_s* options;
};

// "Column/Cell Style": gutters, dashes, text alignment and wrapping.
class polish_col_page : public table_page {
 public:
  explicit polish_col_page(tec_html_wo_s* values) : table_page("PolishTable05Dlg"), options(values) {}
  int load() override;
  int action() override;
  int validate() override;

 private:
  void arm_percent();
  tec_html_wo_s* options;
};

// "Background": removing, striping or keeping the backgrounds.
class polish_stripe_page : public table_page {
 public:
  explicit polish_stripe_page(tec_html_wo_s* values) : table_page("PolishTable06Dlg"), options(values) {}
  int load() override;
  int action() override;
  int validate() override;

 private:
  void arm_stripes();
  void show_colors(uint32_t odd, uint32_t even);
  uint32_t read_color(int id);
  tec_html_wo_s* options;
};

// "Font": the font mode and, when overriding, the heading and body faces
// and sizes.
class polish_font_page : public table_page {
 public:
  explicit polish_font_page(tec_html_wo_s* values) : table_page("PolishTable07Dlg"), options(values) {}
  int load() override;
  int action() override;
  int validate() override;

 private:
  void arm_fonts();
  tec_html_wo_s* options;
};

// The Polish Table dialog over a run's copies: the first page of the kind
// (0 recode, 1 HTML area, 2 text) and the four option pages. 1 for OK, 0
// for Cancel, or a negative error; without a window system the values are
// taken as confirmed.
int polish_show_dialog(int kind, polish_page_data_s* data);
