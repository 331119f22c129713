// data_sheet HTML export: one table with the sheet's styles on the cells,
// spans, optional cell names as ids and column widths in percent.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/documents/data_sheet_exchange.h"
#include "FrameWork/Support/files/file_object.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"

namespace {

// A tag or attribute name in the request's case.
std::string cased(const ds_export_s* request, const char* name) {
  // A tag_case of 0 keeps the name as written, 1 makes it lower case and any other value upper
  // case. Only ASCII letters change, by the fixed distance of 32: 'T' (84) becomes 't' (116).
  std::string s(name);
  if (request->tag_case == 0) return s;
  for (char& c : s) {
    if (request->tag_case == 1 && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (request->tag_case != 1 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return s;
}

// The value is escaped for use between double quotes, so a quote in it cannot end the attribute
// early. '>' and apostrophes need no escape there and pass unchanged.
void attribute(std::string& out, const ds_export_s* request, const char* name, const std::string& value) {
  out += ' ';
  out += cased(request, name);
  out += "=\"";
  for (char c : value) {
    if (c == '"') out += "&quot;";
    else if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else out.push_back(c);
  }
  out += '"';
}

// Text escaped for HTML: entities, <BR> for CR, leading spaces as &nbsp;,
// UTF-8 sequences as character references.
void html_text(std::string& out, const char* text) {
  // HTML collapses runs of blanks and drops those that begin a line, so leading ones are kept as
  // &nbsp;. "a\r  b" gives "a<BR>&nbsp;&nbsp;b", while blanks after the first other character stay
  // plain.
  bool line_start = true;
  char ref[16];
  const unsigned char* at = reinterpret_cast<const unsigned char*>(text);
  while (*at) {
    unsigned char c = *at;
    if (c == ' ' && line_start) {
      out += "&nbsp;";
      ++at;
      continue;
    }
    line_start = false;
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '\r') {
      out += "<BR>";
      line_start = true;
    } else if (c < 0x20) {
      std::snprintf(ref, sizeof(ref), "&#%d;", c);
      out += ref;
    } else if (c >= 0xC0) {
      // A whole form becomes its reference; a broken or overlong one one "?"
      // in place of its lead and continuation bytes.
      uint32_t code = 0;
      // A positive result is the byte length of the sequence. Both branches below move `at`
      // themselves and use continue, so the ++at at the loop's end must not run for them.
      const int n = unicode::decode_utf_8_sequence(reinterpret_cast<const char*>(at), nullptr, &code);
      if (n > 0) {
        std::snprintf(ref, sizeof(ref), "&#%u;", code);
        out += ref;
        at += n;
      } else {
        out += "?";
        // Skips bytes of the form 10xxxxxx. The closing zero is not one of them, so a sequence cut
        // off by the end of the text stops here too.
        for (++at; (*at & 0xC0) == 0x80; ++at) {
        }
      }
      continue;
    } else if (c >= 0x80) {
      // A byte from 0x80 to 0xBF that follows no lead byte is written under its own number. The
      // placeholder for an empty cell, 0xA0, goes out this way as &#160;.
      std::snprintf(ref, sizeof(ref), "&#%d;", c);
      out += ref;
    } else {
      out.push_back(static_cast<char>(c));
    }
    ++at;
  }
}

// Windows-1252-free XML text: entities, CR and LF kept, bytes 1-30 as blanks.
void xml_text(std::string& out, const char* text) {
  for (const char* c = text; *c; ++c) {
    // The cast in the control byte test matters where char is signed: without it bytes from 0x80
    // up would be negative, count as below 31 and turn into blanks, which would break UTF-8 text.
    if (*c == '&') out += "&amp;";
    else if (*c == '<') out += "&lt;";
    else if (*c == '>') out += "&gt;";
    else if (*c != '\r' && *c != '\n' && static_cast<unsigned char>(*c) < 31) out.push_back(' ');
    else out.push_back(*c);
  }
}

}  // namespace

// Shares 100 percent among the exported columns in proportion to their widths, one value per
// column. An empty result means that no widths are to be written. Widths 100, 100, 100 give 33
// each, and the missing 1 goes to the first, so the low parts hold 3400, 3300 and 3300.
std::vector<uint32_t> data_sheet::export_html_widths(const ds_export_s* request) const {
  std::vector<uint32_t> widths;
  if ((request->flags & DS_HTML_NO_WIDTHS) || !column_array_on) return widths;
  int n = request->end_column - request->first_column;
  int64_t total = 0;
  for (int c = request->first_column; c < request->end_column; ++c)
    total += c < static_cast<int>(columns.size()) ? std::max(columns[c].width, 0) : 0;
  if (total <= 0) return widths;  // no widths to share out
  std::vector<int> percent(n);
  int sum = 0, widest = 0;
  for (int i = 0; i < n; ++i) {
    int w = std::max(columns[request->first_column + i].width, 0);
    // The product is taken in 64 bits. No column falls below 1 percent, so the sum can pass 100:
    // widths 1000, 1, 1 give 99, 1, 1.
    percent[i] = std::max<int>(1, static_cast<int>(int64_t(w) * 100 / total));
    sum += percent[i];
    if (w > columns[request->first_column + widest].width) widest = i;
  }
  // The widest column takes the rounding difference, up or down, so that the total is exactly 100.
  // In the case of 99, 1, 1 it drops to 98. Of equal widths the first is taken.
  percent[widest] += 100 - sum;
  for (int p : percent) widths.push_back(0x18000000u | static_cast<uint32_t>(p * 100));
  return widths;
}

// Writes one cell and returns how many columns it covers, so that the caller steps over the
// columns under a colspan. A width of 0 means that this cell carries none.
int data_sheet::export_html_cell(ds_export_s* request, std::string& out, int row, int column, uint32_t width) {
  ds_cell_s cell;
  get_cell_record(row, column, &cell);
  out += "\r\n    <";
  out += cased(request, "td");
  // The record counts the extra columns or rows, HTML the whole extent: span_across 2 becomes
  // colspan="3".
  if (cell.span_across) attribute(out, request, "colspan", std::to_string(cell.span_across + 1));
  if (cell.span_down) attribute(out, request, "rowspan", std::to_string(cell.span_down + 1));
  if (request->flags & DS_HTML_IDS) {
    char name[1024];
    if (get_cell_name(row, column, name, sizeof(name)) > 0) attribute(out, request, "id", name);
  }
  std::string style;
  if (!styles.empty() && cell.style_index < styles.size()) {
    std::vector<char> text(1 << 16);
    style_to_string(static_cast<const ds_style_info_s*>(&styles[cell.style_index]), text.data(), 1);
    style = text.data();
  }
  // The width is added last. Of two declarations of one property in a style attribute the later
  // wins, so it overrides a width in the cell's own style.
  if (width != 0) {
    char measure[64];
    if (xString::pvalue_to_string(width, measure) == 0) style += (style.empty() ? "" : "; ") + std::string("width: ") + measure;
  }
  // Written without attribute(): the name is upper case for tag_case 0 as well, and only double
  // quotes in the style are escaped.
  if (!style.empty()) {
    out += ' ';
    out += request->tag_case == 1 ? "style" : "STYLE";
    out += "=\"";
    for (char c : style) c == '"' ? (void)(out += "&quot;") : out.push_back(c);
    out += '"';
  }
  out += '>';
  // An empty cell gets a no-break space, so it is not left without content.
  const char* text = cell.text != nullptr && *cell.text ? cell.text : "\xA0";
  switch (cell.flags & DS_CF_DISPLAY_TYPE_MASK) {
    case DS_CF_DISPLAY_TEXT:
      if (request->flags & DS_HTML_XML_TEXT) {
        // A single 0xA0 byte is not valid UTF-8, so in XML text the placeholder is written as its
        // two-byte form.
        if (*text == '\xA0' && text[1] == 0)
          out += "\xC2\xA0";
        else
          xml_text(out, text);
      } else {
        html_text(out, text);
      }
      break;
    case DS_CF_DISPLAY_HTML:
      out += text;
      break;
    default:
      break;
  }
  out += "</" + cased(request, "td") + ">";
  return 1 + cell.span_across;
}

// Builds the whole table in memory and hands it to export_write_out. An end of 0 means the sheet's
// end and is filled in in the caller's request. An empty sheet gives ERROR_RANGE, since the first
// row 0 is then not below the end 0.
int data_sheet::export_as_html(ds_export_s* request) {
  if (request == nullptr) return ERROR_PARAMETER;
  if (request->end_row == 0) request->end_row = row_count;
  if (request->end_column == 0) request->end_column = column_count;
  if (request->first_row < 0 || request->first_column < 0 || request->first_row >= request->end_row ||
      request->first_column >= request->end_column || request->end_row > row_count || request->end_column > column_count)
    return ERROR_RANGE;
  std::string out = "<" + cased(request, "table");
  attribute(out, request, "width", "100%");
  attribute(out, request, "cellpadding", "0");
  attribute(out, request, "cellspacing", "0");
  std::string table_style;
  auto add_style = [&table_style](const std::string& item) { table_style += (table_style.empty() ? "" : "; ") + item; };
  if (request->font_family[0] != 0) add_style(std::string("font-family: ") + request->font_family);
  char measure[64];
  if (request->font_size != 0 && request->font_size != 0xFFFFFFFFu && xString::pvalue_to_string(request->font_size, measure) == 0)
    add_style(std::string("font-size: ") + measure);
  if (request->border_collapse) add_style("border-collapse: collapse");
  if (!table_style.empty()) attribute(out, request, "style", table_style);
  out += ">\r\n";
  std::vector<uint32_t> widths = export_html_widths(request);
  // A cell that spans columns cannot give the width of one column, so the widths go on the first
  // exported row without spans. If there is none, a row of empty cells is put in front just to
  // carry them.
  int width_row = -1;
  if (!widths.empty()) {
    for (int r = request->first_row; r < request->end_row && width_row < 0; ++r)
      if (!row_is_spanned(r)) width_row = r;
    if (width_row < 0) {
      out += "<" + cased(request, "tr") + ">";
      for (uint32_t w : widths) {
        out += "\r\n    <" + cased(request, "td");
        xString::pvalue_to_string(w, measure);
        out += std::string(" ") + (request->tag_case == 1 ? "style" : "STYLE") + "=\"width: " + measure + "\"></" +
               cased(request, "td") + ">";
      }
      out += "</" + cased(request, "tr") + ">\r\n";
    }
  }
  for (int r = request->first_row; r < request->end_row; ++r) {
    out += "<" + cased(request, "tr");
    uint32_t vertical = (row_array_on && r < static_cast<int>(rows.size())) ? rows[r].flags & 0x300 : 0;
    if (vertical == 0x200) attribute(out, request, "style", "vertical-align: top");
    if (vertical == 0x300) attribute(out, request, "style", "vertical-align: bottom");
    out += ">";
    // The loop has no step of its own: the cell's return value moves it. A cell at column 1 with
    // span_across 2 returns 3, so the next one written is column 4.
    for (int c = request->first_column; c < request->end_column;) {
      uint32_t width = r == width_row ? widths[c - request->first_column] : 0;
      c += export_html_cell(request, out, r, c, width);
    }
    out += "</" + cased(request, "tr") + ">\r\n";
  }
  out += "</" + cased(request, "table") + ">\r\n";
  return export_write_out(request, out);
}
