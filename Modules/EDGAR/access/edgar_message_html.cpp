// The "Enhanced EDGAR Message" page of a parsed notice: the banner, the
// outcome, the submission facts, parties, items, series and classes, the
// annotated errors and warnings and the notice as received, through the
// HTML writer.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/SGML/html/html_style.h"
#include "FrameWork/SGML/html/html_writer.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/Support/strings/xstring_shorten.h"
#include "Modules/EDGAR/access/edgar_message.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Platform/file_save.h"
#include "Platform/win_error.h"

namespace {

constexpr unsigned long EMH_CENTER = 0x38000003u;  // the align keyword "center"
constexpr uint32_t EMH_A_TITLE = 0x30000151u;
constexpr const char* EMH_SHADE = "#F0F0F0";
constexpr const char* EMH_RULE = "#808080";

// Sets one property of a writer style by its CSS name.
void emh_style(html_code& w, hc_style_s* style, const char* name, const char* value) {
  char text[64];
  std::snprintf(text, sizeof text, "%s", value);
  w.set_style_by_name(name, text, style);
}

// Notice text is Windows-1252: every "\r" a line break, bytes from 0x80 up
// referenced by their Unicode value (0x97 the em dash, 0xA0 the no-break space).
int emh_text(html_code& w, const char* text) {
  if (!text || !*text) return 0;
  return w.destination->append_string_as_pcdata(text, -1, nullptr,
                                                xStringPool::PCDATA_BREAK_TAGS | xStringPool::PCDATA_UNICODE_REFS);
}

void emh_clear_cell_borders(html_code& w) {
  for (hc_border_s& b : w.cell_style.borders) b = hc_border_s{};
}

// The writer calls of one page, stopping at the first failure.
class emh_page {
 public:
  explicit emh_page(html_code& writer) : w(writer) {}

  int rc = 0;
  bool ok() const { return rc >= 0; }
  void step(int result) {
    if (rc >= 0 && result < 0) rc = result;
  }

  // A paragraph of character data.
  void para(const char* text, unsigned long align, bool bold) {
    if (!ok()) return;
    w.block_style.font_weight = bold ? 0x38000002u : 0;
    step(w.para_open(align));
    step(text && *text ? emh_text(w, text) : w.destination->append_string("&nbsp;"));
    step(w.para_close());
    w.block_style.font_weight = 0;
  }

  // A centred bold paragraph in white on a coloured band.
  void banner(const char* text, const char* background, const char* margin_top) {
    if (!ok()) return;
    const hc_style_s saved = w.block_style;
    emh_style(w, &w.block_style, "Margin-Top", "6pt");
    emh_style(w, &w.block_style, "Margin-Bottom", "6pt");
    if (margin_top) emh_style(w, &w.block_style, "Margin-Top", margin_top);
    emh_style(w, &w.block_style, "Color", "White");
    emh_style(w, &w.block_style, "Background-Color", background);
    emh_style(w, &w.block_style, "Padding-Top", "4pt");
    emh_style(w, &w.block_style, "Padding-Bottom", "4pt");
    para(text, EMH_CENTER, true);
    w.block_style = saved;
    emh_style(w, &w.block_style, "Margin-Top", "6pt");
    emh_style(w, &w.block_style, "Margin-Bottom", "6pt");
  }

  void open_ruled_table() {
    if (!ok()) return;
    w.cell_padding = 1;
    emh_style(w, &w.table_style, "Font-Size", "9pt");
    step(w.table_open(90, 0, EMH_CENTER));
    html_code::set_top_border(&w.cell_style, 1, EMH_RULE, 0);
    html_code::set_bottom_border(&w.cell_style, 1, EMH_RULE, 0);
  }
  void row_open() {
    if (ok()) step(w.table_row_open(0, nullptr, 0, 0, 0, 0));
  }
  void row_close() {
    if (!ok()) return;
    step(w.table_row_close());
    w.cell_style.borders[0] = hc_border_s{};
  }
  void close_table() {
    if (!ok()) return;
    step(w.table_close());
    w.cell_style.borders[2] = hc_border_s{};
  }
  void cell(const char* text, unsigned long width, int span = 1, bool bold = false) {
    if (!ok()) return;
    w.cell_text_flags = bold ? TA_BOLD : 0;
    step(w.table_cell_open(width, span, 0));
    w.cell_text_flags = 0;
    step(text && *text ? emh_text(w, text) : w.destination->append_string("&nbsp;"));
    step(w.table_cell_close());
  }
  void numbered(int number) {
    char text[16];
    std::snprintf(text, sizeof text, "%d.", number);
    cell(text, 5, 1, true);
  }
  void heading(const char* text) {
    if (!ok()) return;
    emh_clear_cell_borders(w);
    para(text, 0, true);
    open_ruled_table();
  }

  html_code& w;
};

void emh_submission(emh_page& p, const edgar_message& m) {
  char number[16];
  std::snprintf(number, sizeof number, "%d", m.number_of_documents);
  p.para("Submission Information:", 0, true);
  p.open_ruled_table();
  p.row_open();
  p.cell("Company Name:", 0, 1, true);
  p.cell(m.company_name, 0, 3);
  p.row_close();
  p.row_open();
  p.cell("Form Type:", 20, 1, true);
  p.cell(m.form_type, 30);
  p.cell("Number of Documents:", 20, 1, true);
  p.cell(number, 30);
  p.row_close();
  p.row_open();
  p.cell("Received Date:", 0, 1, true);
  p.cell(m.received_date, 0);
  p.cell("Accepted Date:", 0, 1, true);
  p.cell(m.accepted_date, 0);
  p.row_close();
  if (m.filing_date[0]) {
    p.row_open();
    p.cell("Filing Date:", 0, 1, true);
    p.cell(m.filing_date, 0);
    p.row_close();
  }
  p.row_open();
  p.cell("Test Flags:", 0, 1, true);
  p.cell(m.test_flag ? "TEST" : "LIVE", 0);
  p.cell("Confirming Copy:", 0, 1, true);
  p.cell(m.confirming_copy ? "YES" : "No", 0);
  p.row_close();
  p.row_open();
  p.cell("", 0, 4);
  p.row_close();
  p.row_open();
  p.cell("Accession Number:", 0, 1, true);
  p.cell(m.accession_number, 0);
  p.cell("(Please refer to the accession number for future inquiries.)", 0, 2);
  p.row_close();
  p.close_table();
}

void emh_file_numbers(emh_page& p, const edgar_message& m) {
  if (!m.file_numbers[0]) return;
  p.heading("File Number(s):");
  const std::string all = m.file_numbers;
  int n = 0;
  size_t at = 0;
  while (at < all.size()) {
    size_t end = all.find(' ', at);
    if (end == std::string::npos) end = all.size();
    if (end > at) {
      p.row_open();
      p.numbered(++n);
      p.cell(all.substr(at, end - at).c_str(), 95);
      p.row_close();
    }
    at = end + 1;
  }
  p.close_table();
}

void emh_parties(emh_page& p, const char* title, const std::vector<em_party_s>& parties) {
  if (parties.empty()) return;
  p.heading(title);
  int n = 0;
  for (const em_party_s& party : parties) {
    p.row_open();
    p.numbered(++n);
    p.cell(party.cik, 15);
    p.cell(party.name, 40);
    p.cell(party.form_type, 10);
    p.cell(party.file_numbers, 30);
    p.row_close();
  }
  p.close_table();
}

void emh_one_party(emh_page& p, const char* title, const char* cik, const char* name) {
  if (!cik[0]) return;
  p.heading(title);
  p.row_open();
  p.cell("\x97", 5);
  p.cell(cik, 15);
  p.cell(name, 40);
  p.cell("\xA0", 10);
  p.cell("\xA0", 30);
  p.row_close();
  p.close_table();
}

void emh_items(emh_page& p, const edgar_message& m) {
  if (m.items.empty()) return;
  p.heading("Items:");
  int n = 0;
  for (const em_item_s& item : m.items) {
    p.row_open();
    p.numbered(++n);
    p.cell(item.code, 20);
    p.cell(item.description, 75);
    p.row_close();
  }
  p.close_table();
}

void emh_series(emh_page& p, const edgar_message& m) {
  if (m.series.empty()) return;
  html_code& w = p.w;
  emh_clear_cell_borders(w);
  p.para("Series and Classes (Contracts):", 0, true);
  if (!p.ok()) return;
  w.cell_padding = 1;
  emh_style(w, &w.table_style, "Font-Size", "9pt");
  p.step(w.table_open(90, 0, EMH_CENTER));
  static const struct {
    const char* text;
    unsigned long width;
  } heads[] = {{"No.", 5},       {"Action/Type", 8}, {"Series ID", 10}, {"Series Name", 30},
               {"Class ID", 10}, {"Class Name", 29}, {"Ticker", 8}};
  const uint32_t row_align = w.row_text_align;
  w.row_text_align = 3;  // centred
  p.row_open();
  for (const auto& h : heads) p.cell(h.text, h.width, 1, true);
  p.row_close();
  w.row_text_align = 1;  // left
  html_code::set_top_border(&w.cell_style, 1, EMH_RULE, 0);
  html_code::set_bottom_border(&w.cell_style, 1, EMH_RULE, 0);
  static const char* const kinds[] = {"", "NEW", "EXISTING", "MERGED"};
  em_series_s previous{};
  int n = 0;
  for (const em_series_s& r : m.series) {
    const bool continues = std::strcmp(r.series_id, previous.series_id) == 0 ||
                           (r.series_id[0] == '[' && std::strcmp(r.series_name, previous.series_name) == 0);
    p.row_open();
    p.numbered(++n);
    if (continues) {
      p.cell("", 0);
      p.cell("", 0);
      p.cell("", 0);
    } else {
      const uint32_t kind = r.flags & EM_KIND_MASK;
      p.cell(kind < 4 ? kinds[kind] : "", 0);
      p.cell(r.series_id, 0);
      p.cell(r.series_name, 0);
    }
    p.cell(r.class_id, 0);
    p.cell(r.class_name, 0);
    p.cell(r.ticker, 0);
    p.row_close();
    previous = r;
  }
  w.row_text_align = row_align;
  p.close_table();
}

}  // namespace

int edgar_message::wah_toggle_cell_color(char* color) {
  const int before = shading_counter++;
  std::strcpy(color, (before & 1) ? "#F0F0F0" : "");
  return 0;
}

namespace {

// One cell of the errors table whose background comes from the shading
// counter; the title attribute carries a name too long to show whole.
void emh_shaded_cell(emh_page& p, edgar_message& m, const char* text, unsigned long width, const char* title,
                     bool markup = false) {
  if (!p.ok()) return;
  html_code& w = p.w;
  m.wah_toggle_cell_color(w.cell_style.background_color);
  p.step(w.table_cell_setup(width, 1, 0, 1));
  if (title && *title) w.element->set_parameter(EMH_A_TITLE, title, -1);
  p.step(w.add_string_auto(nullptr, 0));
  if (markup)
    p.step(w.destination->append_string(text));
  else
    p.step(emh_text(w, text));
  p.step(w.table_cell_close());
}

void emh_errors(emh_page& p, edgar_message& m) {
  if (m.messages.empty() || !p.ok()) return;
  html_code& w = p.w;
  for (hc_border_s& b : w.block_style.borders) b = hc_border_s{};
  p.para("", 0, false);
  p.banner("EDGAR Errors and Warnings", "#C00000", nullptr);
  if (!p.ok()) return;
  w.cell_padding = 1;
  w.table_style = hc_style_s{};
  w.table_style.kind = HC_STYLE_TABLE;
  emh_style(w, &w.table_style, "Font-Size", "8pt");
  p.step(w.table_open(100, 0, 0));
  emh_clear_cell_borders(w);
  html_code::set_top_border(&w.cell_style, 1, "Black", 0);
  html_code::set_bottom_border(&w.cell_style, 1, "Black", 0);
  static const struct {
    const char* text;
    unsigned long width;
  } heads[] = {{"No.", 2},           {"Type", 5},
               {"Error Code", 15},   {"Element/Field", 15},
               {"EDGAR System Message", 30}, {"Suggestion/Resolution", 33}};
  const uint32_t row_align = w.row_text_align;
  w.row_text_align = 3;
  p.row_open();
  for (const auto& h : heads) p.cell(h.text, h.width, 1, true);
  p.step(w.table_row_close());
  w.row_text_align = 1;
  emh_clear_cell_borders(w);
  html_code::set_bottom_border(&w.cell_style, 1, EMH_RULE, 0);

  int n = 0;
  for (const em_error_s& e : m.messages) {
    if (!p.ok()) break;
    m.shading_counter = 2;
    p.row_open();
    char number[16];
    std::snprintf(number, sizeof number, "%d", ++n);
    std::snprintf(w.cell_style.background_color, sizeof w.cell_style.background_color, "%s", EMH_SHADE);
    p.cell(number, 0);

    std::string type;
    const uint32_t kind = e.flags & EM_KIND_MASK;
    if (kind == EM_KIND_EDGAR_XML) type = "EDGAR XML ";
    if (kind == EM_KIND_XBRL) type = "XBRL ";
    if (e.flags & EM_WARNING) type += "Warning";
    if (e.flags & EM_ERROR) type += "Error";
    emh_shaded_cell(p, m, type.c_str(), 0, nullptr);

    emh_style(w, &w.cell_style, "Padding-Left", "10pt");
    emh_style(w, &w.cell_style, "Text-Indent", "-10pt");
    std::string code = e.xbrl_code;
    if (code.empty() && std::strncmp(e.edgar_code, "XB", 2) != 0) code = e.edgar_code;
    if (e.file_name[0]) code += std::string("\rFile: ") + e.file_name;
    if (e.line_number != 0) code += "\rLine: " + std::to_string(e.line_number);
    emh_shaded_cell(p, m, code.c_str(), 0, nullptr);

    if (e.element[0]) {
      char shown[48];
      xString::trail_off(e.element, shown, sizeof shown);
      emh_shaded_cell(p, m, shown, 0, e.element);
    } else {
      emh_shaded_cell(p, m, "&nbsp;", 0, nullptr, true);
    }
    emh_shaded_cell(p, m, e.message ? e.message : "", 0, nullptr);
    emh_shaded_cell(p, m, e.definition ? e.definition : "", 0, nullptr);
    w.cell_style.padding_left = 0;
    w.cell_style.text_indent = 0;
    w.cell_style.background_color[0] = 0;
    p.step(w.table_row_close());
  }
  w.row_text_align = row_align;
  p.close_table();
}

void emh_original(emh_page& p, edgar_message& m, const char* text) {
  if (!text || !p.ok()) return;
  html_code& w = p.w;
  emh_clear_cell_borders(w);
  p.para("", 0, false);
  p.banner("Original EDGAR Message", "#000080", "12pt");
  if (!p.ok()) return;
  xStringPool* out = w.destination;
  p.step(out->append_string_line_ending());
  p.step(out->append_string("<PRE STYLE=\"Font-Size: 8pt; Margin-Left: 50pt\">"));
  p.step(out->append_string_line_ending());
  p.step(out->append_string_as_pcdata(text, -1, nullptr,
                                      xStringPool::PCDATA_NORMALISE_ENDS | xStringPool::PCDATA_UNICODE_REFS));
  p.step(out->append_string_line_ending());
  p.step(out->append_string("</PRE>"));
  p.step(out->append_string_line_ending());
  (void)m;
}

}  // namespace

int edgar_message::write_page(html_code& w) {
  emh_page p(w);
  xStringPool* out = w.destination;
  out->set_new_lines_flag(1);
  p.step(w.write_head("Enhanced EDGAR Message", "Sans-Serif", 0x80000000u | 900u));
  p.step(out->append_string_line_ending());
  p.step(out->append_string("<!-- Field: Set; Name: ComposeWidth; Value: 1000px -->"));
  p.step(out->append_string_line_ending());
  p.step(out->append_string("<!-- Field: Set; Name: ViewSpelling; Value: Off -->"));
  p.step(out->append_string_line_ending());
  if (!p.ok()) return p.rc;

  p.banner("Enhanced EDGAR Submission Message", "#000080", nullptr);
  const char* outcome = edgar_strings::get_string(10001 + result_code);
  if (p.ok()) {
    w.block_style.font_weight = 0x38000002u;
    p.step(w.para_open(EMH_CENTER));
    p.step(out->append_string(outcome ? outcome : ""));
    p.step(w.para_close());
    w.block_style.font_weight = 0;
  }
  emh_submission(p, *this);
  emh_file_numbers(p, *this);
  emh_parties(p, "Reporting Owners(s):", reporting_owners);
  emh_one_party(p, "Issuer:", issuer_cik, issuer_name);
  emh_one_party(p, "Filed By:", filed_by_cik, filed_by_name);
  emh_parties(p, "Subject Company(s):", subject_companies);
  emh_parties(p, "Registrants:", registrants);
  emh_items(p, *this);
  emh_series(p, *this);
  emh_errors(p, *this);
  if (p.ok() && received_text.get_pool_size() > 0) {
    const char* text = received_text.get_string_pointer(0);
    if (!text) return ERROR_CONDITION;
    emh_original(p, *this, text);
  }
  if (p.ok()) p.step(w.write_foot());
  return p.rc;
}

int edgar_message::write_as_html(xStringPool* pool) {
  if (!pool) return ERROR_PARAMETER;
  // One SGML bundle per thread serves every page: making one reads the DTD's
  // tables, which costs more than the page.
  thread_local std::unique_ptr<sgml_access> bundle;
  if (!bundle) {
    auto made = std::make_unique<sgml_access>();
    if (const int rc = made->set_string(""); rc < 0) return rc;
    bundle = std::move(made);
  }
  html_code writer;
  writer.set_sgml_access_class(bundle.get());
  if (const int rc = writer.default_html_setup(pool); rc < 0) return rc;
  return write_page(writer);
}

int edgar_message::write_as_html(const char* path) {
  if (!path || !*path) return ERROR_PARAMETER;
  xStringPool pool;
  if (const int rc = write_as_html(&pool); rc < 0) return rc;
  const int size = pool.get_pool_size();
  const char* bytes = size > 0 ? pool.get_string_pointer(0) : "";
  if (!platform::save_whole_file(path, bytes, static_cast<size_t>(size)))
    return static_cast<int>(win_error::get_last()) | ERROR_FILE_EXTERNAL;
  return 0;
}
