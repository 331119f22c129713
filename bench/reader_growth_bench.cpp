// Growth of the readers of outside data on crafted inputs: one reader over
// one made input of a given size per run, so that a caller can time the
// process and read its peak memory (bench/reader_growth.sh runs it under
// /usr/bin/time at four sizes, each twice the last).
// Usage: reader_growth_bench READER SIZE FOLDER
// READER: sheet_rows, sheet_columns, csv_fields, text_open, text_string,
// html_header, html_head_tags, html_scan, zip_entry, syslink_markup, ixbrl_nested,
// ixbrl_continued, tidy_tables. SIZE is the input's size in bytes (roughly);
// for tidy_tables it is the depth of the nest. FOLDER takes the made files.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/SGML/html/html_header.h"
#include "FrameWork/SGML/ixbrl/ixbrl_support.h"
#include "FrameWork/SGML/structure/sgml_tools.h"
#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/filetypes/pk_zip.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "Platform/user_interface.h"
#include "Platform/win/syslink_markup.h"

namespace {

// A file of the given bytes, written whole (bench files only).
bool write_file(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool good = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && good;
}

// A sheet of one column and a row per entry: the rows grow one by one.
int sheet_rows(size_t size) {
  std::string xml = "<s cols='1' rows='1'>";
  for (int row = 0; xml.size() < size; ++row) xml += "<r><c>x</c></r>";
  xml += "</s>";
  data_sheet sheet;
  return sheet.import_from_xml_text(xml.c_str(), static_cast<int64_t>(xml.size()), 0) < 0 ? 1 : 0;
}

// A column list of one entry a column: the columns grow one by one.
int sheet_columns(size_t size) {
  std::string xml = "<s cols='1' rows='1'><l>";
  for (int column = 0; xml.size() < size; ++column) xml += "<e n='c'/>";
  xml += "</l></s>";
  data_sheet sheet;
  return sheet.import_from_xml_text(xml.c_str(), static_cast<int64_t>(xml.size()), 0) < 0 ? 1 : 0;
}

// CSVReadTable over one line of short fields, into a table.
int csv_fields(size_t size) {
  std::string csv;
  while (csv.size() < size) csv += "ab,";
  csv += "\r\n";
  script s;
  auto call = std::make_unique<sp_call_s>();
  std::memset(call.get(), 0, sizeof(sp_call_s));
  s.working_pool()->put_string(csv.c_str(), static_cast<int>(csv.size()), &call->parameter[0].string_index);
  call->parameter[0].type = VP_BASE_ASTRING;
  call->parameter[0].string_length = static_cast<int>(csv.size());
  if (s.csv_read_table(call.get()) < 0) return 1;
  // The table a script assigns it to.
  variable_pool* pool = s.global_pool();
  int entry = pool->add("t", VP_TYPE_STRING);
  vp_subscript_s shape{};
  shape.count = 2;
  shape.axis_flags[0] = shape.axis_flags[1] = VP_AXIS_GROWING;
  if (pool->create_array(pool->get_record(entry), &shape) < 0) return 1;
  const char* cluster = s.working_pool()->get_string_pointer(call->result.cluster_index);
  return pool->cluster_to_array(cluster, entry, 0, -1, -1) < 0 ? 1 : 0;
}

// A text of two-byte lines opened as a document, and taken whole.
int text_document(size_t size, const std::string& folder, bool whole) {
  const std::string path = folder + "/short_lines.txt";
  std::string text;
  text.reserve(size);
  while (text.size() < size) text += "a\n";
  if (!write_file(path, text)) return 2;
  text = std::string();
  mapped_data document;
  document.state |= MD_MAP_SILENT;
  if (document.map_file(path.c_str(), MD_MAP_SILENT) < 0) return 1;
  if (!whole) return 0;
  xStringPool pool("bench");
  return document.export_to_pool(&pool) < 0 ? 1 : 0;
}

int html_header_lt(size_t size) {
  const std::string text(size, '<');
  html_header map;
  if (map.set_string(text.c_str()) < 0) return 1;
  return map.map_header(static_cast<mapped_data*>(nullptr)) < 0 ? 1 : 0;
}

// A body of lines of 128 KB, each holding about 4,000 head tags among its
// text, all removed by the head map's rewrite of stray head tags.
int html_head_tags(size_t size) {
  std::string text = "<html><head><title>t</title></head><body>\r";
  std::string line;
  while (line.size() < 131072) line += "<meta name=a>x<title>t</title>";
  line += '\r';
  while (text.size() < size) text += line;
  text += "</body></html>";
  html_header map;
  std::vector<char> title(256), doctype(256);
  map.title_buffer = title.data();
  map.title_buffer_size = static_cast<int>(title.size());
  map.doctype_buffer = doctype.data();
  map.doctype_buffer_size = static_cast<int>(doctype.size());
  if (map.set_string(text.c_str()) < 0 || map.map_header(static_cast<mapped_data*>(nullptr)) < 0) return 1;
  const int lines = map.document->get_total_lines();
  return map.write_clean_header_tags(0, 1, 0, lines - 1) > 0 ? 0 : 1;
}

// One stored entry of `size` bytes extracted to memory (the block a string
// or a pool is made from).
int zip_entry(size_t size, const std::string& folder) {
  const std::string path = folder + "/one_entry.zip";
  const std::string name = "entry.bin";
  const std::string body(size, 'z');
  pk_zip writer;
  const std::string source = folder + "/" + name;
  if (!write_file(source, body)) return 2;
  if (writer.add_file(source.c_str(), nullptr, 0, 0) < 0 || writer.write_zip(path.c_str()) < 0) return 2;
  pk_zip reader;
  if (reader.index_file(path.c_str()) < 0) return 1;
  mem_acd_s block{};
  const int result = reader.extract_file(0, &block);
  if (mem::is_allocated(&block)) mem::release(&block);
  return result < 0 ? 1 : 0;
}

// A link control's text of "<a " openings that no ">" closes.
int syslink_openings(size_t size) {
  std::u16string markup;
  while (markup.size() < size) markup += u"<a ";
  std::u16string shown;
  std::vector<win::detail::syslink_anchor> links;
  win::detail::parse_syslink_markup(markup, &shown, &links);
  return shown.size() == markup.size() ? 0 : 1;
}

// Nested tables, fifteen bytes a level.
int html_scan_tables(size_t size) {
  std::string text = "<html><body>";
  while (text.size() < size) text += "<table><tr><td>";
  sgml_access access;
  if (access.set_string(text.c_str()) < 0) return 1;
  html_file_scan scan;
  scan.set_control_flags(HFS_SILENT);
  scan.set_sgml_access(&access);
  return scan.scan_section() < 0 ? 1 : 0;
}

// An Inline XBRL document of the given size: a header with one context, then
// groups of text facts nested `depth` deep, or facts continued through
// chains of `chain` continuations; the whole document is loaded into a model.
const char* const ixbrl_head =
    "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:ix=\"http://www.xbrl.org/2013/inlineXBRL\" "
    "xmlns:xbrli=\"http://www.xbrl.org/2003/instance\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
    "xmlns:link=\"http://www.xbrl.org/2003/linkbase\">\n<head><title>T</title></head><body>\n"
    "<div style=\"display:none\"><ix:header><ix:references><link:schemaRef xlink:type=\"simple\" "
    "xlink:href=\"a.xsd\"/></ix:references><ix:resources><xbrli:context id=\"c\"><xbrli:entity>"
    "<xbrli:identifier scheme=\"s\">1</xbrli:identifier></xbrli:entity><xbrli:period><xbrli:instant>2022-06-30"
    "</xbrli:instant></xbrli:period></xbrli:context></ix:resources></ix:header></div>\n";

int load_ixbrl_text(const std::string& text) {
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string(text.c_str(), &flags, nullptr) < 0) return 1;
  xbrl_model model;
  uint32_t map_flags = 0;
  if (model.load_ixbrl(&document, nullptr, nullptr, 0, &map_flags) < 0) return 1;
  std::printf("facts %d ", model.get_fact_count());
  return 0;
}

int ixbrl_nested(size_t size) {
  constexpr int depth = 16;
  std::string text = ixbrl_head;
  for (int group = 0; text.size() < size; ++group) {
    text += "<div>";
    for (int i = 0; i < depth; ++i)
      text += "<ix:nonNumeric name=\"dei:N" + std::to_string(i) + "\" contextRef=\"c\"><p>Level " +
              std::to_string(i) + " of group " + std::to_string(group) + ", some words of text.</p>\n";
    for (int i = 0; i < depth; ++i) text += "</ix:nonNumeric>";
    text += "</div>\n";
  }
  return load_ixbrl_text(text + "</body></html>\n");
}

int ixbrl_continued(size_t size) {
  constexpr int chain = 1000;
  std::string text = ixbrl_head;
  for (int fact = 0; text.size() < size; ++fact) {
    const std::string id = "f" + std::to_string(fact) + "_";
    text += "<p><ix:nonNumeric name=\"dei:T\" contextRef=\"c\" continuedAt=\"" + id + "0\">Start of fact " +
            std::to_string(fact) + "</ix:nonNumeric></p>\n";
    for (int i = 0; i < chain; ++i) {
      text += "<p><ix:continuation id=\"" + id + std::to_string(i) + "\"";
      if (i + 1 < chain) text += " continuedAt=\"" + id + std::to_string(i + 1) + "\"";
      text += ">part " + std::to_string(i) + "</ix:continuation></p>\n";
    }
  }
  return load_ixbrl_text(text + "</body></html>\n");
}

// Unclosed table, row and cell elements nested `depth` deep, tidied with
// every option.
int tidy_tables(size_t depth) {
  std::string text = "<html><body>";
  for (size_t i = 0; i < depth; ++i) text += "<table><tr><td>";
  text += "</body></html>";
  mapped_data document;
  uint64_t flags = 0;
  if (document.map_string(text.c_str(), &flags, nullptr) < 0) return 1;
  sgml_tools tools;
  xStringPool pool;
  if (tools.code_tidy_html(&document, &pool, HTC_ALL_OPTIONS) < 0) return 1;
  std::printf("input %zu bytes, output %d bytes ", text.size(), pool.get_pool_size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s READER SIZE FOLDER\n", argv[0]);
    return 2;
  }
  platform::ui_set_quiet(true);
  const std::string reader = argv[1];
  const size_t size = std::strtoull(argv[2], nullptr, 10);
  const std::string folder = argv[3];
  const auto start = std::chrono::steady_clock::now();
  int status = 2;
  if (reader == "sheet_rows") status = sheet_rows(size);
  if (reader == "sheet_columns") status = sheet_columns(size);
  if (reader == "csv_fields") status = csv_fields(size);
  if (reader == "text_open") status = text_document(size, folder, false);
  if (reader == "text_string") status = text_document(size, folder, true);
  if (reader == "html_header") status = html_header_lt(size);
  if (reader == "html_head_tags") status = html_head_tags(size);
  if (reader == "html_scan") status = html_scan_tables(size);
  if (reader == "zip_entry") status = zip_entry(size, folder);
  if (reader == "syslink_markup") status = syslink_openings(size);
  if (reader == "ixbrl_nested") status = ixbrl_nested(size);
  if (reader == "ixbrl_continued") status = ixbrl_continued(size);
  if (reader == "tidy_tables") status = tidy_tables(size);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s %zu %.3f s status %d\n", reader.c_str(), size, seconds, status);
  return status;
}
