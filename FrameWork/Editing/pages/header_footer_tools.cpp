// The header and footer tools of the page-break dialog that stand without
// its window: the ready-made header and footer tables ("HeaderFooterList.htm"
// in the template folders, else the library's resource "HDR_FTR_LIST"), the
// automatic page-number field, and saving a record as the settings' default.
#include <cctype>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/SGML/html/html_page_break.h"
#include "FrameWork/Support/core/resource_table.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/template_data.h"
#include "FrameWork/Support/strings/xstring_resource.h"

namespace {

// ---- The resource "HDR_FTR_LIST" ----

#define HF_TABLE                                                                                        \
  "<TABLE CELLPADDING=\"0\" CELLSPACING=\"0\" STYLE=\"border-collapse: collapse; width: 100%; "       \
  "font-size: 10pt\">\r\n<TR STYLE=\"vertical-align: top; text-align: left\">\r\n"
#define HF_END "</TR>\r\n</TABLE>\r\n"
#define HF_NUMBER "<!-- Field: Sequence; Type: Arabic; Name: PageNo -->1<!-- Field: /Sequence -->"
#define HF_TOC "<A HREF=\"#toc\">Table of Contents</A>"
#define HF_CELL(width, text) "    <TD STYLE=\"width: " width "\">" text "</TD>\r\n"
#define HF_RIGHT(width, text) "    <TD STYLE=\"width: " width "; text-align: right\">" text "</TD>\r\n"
#define HF_CENTER(width, text) "    <TD STYLE=\"width: " width "; text-align: center\">" text "</TD>\r\n"
#define HF_REVERSE                                                                                     \
  "    <TD STYLE=\"width: 30pt; color: white; background-color: gray; text-align: center; "            \
  "padding-top: 2pt; padding-bottom: 2pt\">" HF_NUMBER "</TD>\r\n"
#define HF_NAME(text) "<P>{" text "}</P>\r\n"

const char header_footer_list[] =
    "<HTML>\r\n<BODY>\r\n"
    HF_NAME("Blank -- Left Align") HF_TABLE HF_CELL("100%", "&nbsp;") HF_END
    HF_NAME("Blank -- Right Align") HF_TABLE HF_RIGHT("100%", "&nbsp;") HF_END
    HF_NAME("Blank -- Left and Right Cells") HF_TABLE HF_CELL("50%", "&nbsp;") HF_RIGHT("50%", "&nbsp;") HF_END
    HF_NAME("Blank -- Left/Center/Right Cells") HF_TABLE HF_CELL("33%", "&nbsp;") HF_CENTER("34%", "&nbsp;")
        HF_RIGHT("33%", "&nbsp;") HF_END
    HF_NAME("Page Number -- Left Align") HF_TABLE HF_CELL("100%", HF_NUMBER) HF_END
    HF_NAME("Page Number -- Right Align") HF_TABLE HF_RIGHT("100%", HF_NUMBER) HF_END
    HF_NAME("Page Number -- Left and Right with # on Left") HF_TABLE HF_CELL("50%", HF_NUMBER)
        HF_RIGHT("50%", "&nbsp;") HF_END
    HF_NAME("Page Number -- Left and Right with # on Right") HF_TABLE HF_CELL("50%", "&nbsp;")
        HF_RIGHT("50%", HF_NUMBER) HF_END
    HF_NAME("Page Number -- Left/Center/Right with # on Left") HF_TABLE HF_CELL("33%", HF_NUMBER)
        HF_CENTER("34%", "&nbsp;") HF_RIGHT("33%", "&nbsp;") HF_END
    HF_NAME("Page Number -- Left/Center/Right with # in Center") HF_TABLE HF_CELL("33%", "&nbsp;")
        HF_CENTER("34%", HF_NUMBER) HF_RIGHT("33%", "&nbsp;") HF_END
    HF_NAME("Page Number -- Left/Center/Right with # on Right") HF_TABLE HF_CELL("33%", "&nbsp;")
        HF_CENTER("34%", "&nbsp;") HF_RIGHT("33%", HF_NUMBER) HF_END
    HF_NAME("Page Number w/TOC -- Left/Right with # on Left") HF_TABLE HF_CELL("50%", HF_NUMBER)
        HF_RIGHT("50%", HF_TOC) HF_END
    HF_NAME("Page Number  w/TOC -- Left/Right with # on Right") HF_TABLE HF_CELL("50%", HF_TOC)
        HF_RIGHT("50%", HF_NUMBER) HF_END
    HF_NAME("Page Number  w/TOC -- Left/Center/Right with # on Left") HF_TABLE HF_CELL("33%", HF_NUMBER)
        HF_CENTER("34%", "&nbsp;") HF_RIGHT("33%", HF_TOC) HF_END
    HF_NAME("Page Number w/TOC -- Left/Center/Right with # on Right") HF_TABLE HF_CELL("33%", HF_TOC)
        HF_CENTER("34%", "&nbsp;") HF_RIGHT("33%", HF_NUMBER) HF_END
    HF_NAME("Reverse Page No -- Left/Center/Right with # on Left") HF_TABLE HF_REVERSE HF_CENTER("50%", "&nbsp;")
        HF_RIGHT("50%", "&nbsp;") HF_END
    HF_NAME("Reverse Page No -- Left/Center/Right with # on Center") HF_TABLE HF_CELL("50%", "&nbsp;") HF_REVERSE
        HF_RIGHT("50%", "&nbsp;") HF_END
    HF_NAME("Reverse Page No -- Left/Center/Right with # on Right") HF_TABLE HF_CELL("50%", "&nbsp;")
        HF_CENTER("50%", "&nbsp;") HF_REVERSE HF_END
    HF_NAME("end")
    "</BODY>\r\n</HTML>\r\n";

const support::resource_entry_s editing_resources[] = {
    {support::RESOURCE_TYPE_HTML, "HDR_FTR_LIST", header_footer_list, sizeof header_footer_list - 1},
};

size_t find_no_case(const std::string& text, const char* word, size_t from) {
  const size_t n = std::strlen(word);
  for (size_t at = from; at + n <= text.size(); ++at) {
    size_t i = 0;
    while (i < n && std::tolower(static_cast<unsigned char>(text[at + i])) == word[i]) ++i;
    if (i == n) return at;
  }
  return std::string::npos;
}

// The few entities a template name may hold.
std::string decode_name(std::string name) {
  static const std::pair<const char*, const char*> entities[] = {
      {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&nbsp;", " "}, {"&#39;", "'"}};
  for (const auto& [entity, text] : entities)
    for (size_t at = name.find(entity); at != std::string::npos; at = name.find(entity, at + 1))
      name.replace(at, std::strlen(entity), text);
  return name;
}

}  // namespace

const support::resource_entry_s* editing_resource(const char* type, const char* name) {
  return support::find_resource_in(editing_resources, static_cast<int>(std::size(editing_resources)), type, name);
}

int editing::parse_header_footer_templates(const std::string& text, std::vector<hf_template_s>* out) {
  out->clear();
  size_t at = 0;
  bool in_tag = false;
  while (at < text.size() && static_cast<int>(out->size()) < HF_TEMPLATE_LIMIT) {
    const char c = text[at];
    if (c == '<') in_tag = true;
    if (c == '>') in_tag = false;
    if (in_tag || c != '{') {
      ++at;
      continue;
    }
    // A name: its text up to the next tag, the braces removed.
    const size_t end = text.find('<', at);
    std::string name = text.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
    if (const size_t brace = name.find('}'); brace != std::string::npos) name.erase(brace);
    name = decode_name(name);
    if (name.size() > 127) name.resize(127);
    if (end == std::string::npos) break;
    const size_t table = find_no_case(text, "<table", end);
    const size_t next_name = text.find('{', end);
    if (table == std::string::npos || (next_name != std::string::npos && next_name < table)) break;
    const size_t close = find_no_case(text, "</table", table);
    if (close == std::string::npos) break;
    const size_t after = text.find('>', close);
    if (after == std::string::npos) break;
    out->push_back({name, text.substr(table, after + 1 - table)});
    at = after + 1;
  }
  return static_cast<int>(out->size());
}

int editing::load_header_footer_templates(std::vector<hf_template_s>* out) {
  instance();
  xStringPool pool;
  std::string text;
  if (template_data::load_pool("HeaderFooterList.htm", &pool, nullptr, 0) >= 0 && pool.get_string_pointer(0) != nullptr) {
    text = pool.get_string_pointer(0);
  } else if (xString::get_html_string(instance(), "HDR_FTR_LIST", &pool, 1) >= 0 &&
             pool.get_string_pointer(0) != nullptr) {
    text = pool.get_string_pointer(0);
  } else {
    mb::internal("page_break_page::load_templates", 1, -1);
    return ERROR_CONDITION;
  }
  return parse_header_footer_templates(text, out);
}

// ---- The page-number field ----

int editing::page_number_field(const char* prefix, const char* type_text, const char* suffix, std::string* out) {
  const std::string type = type_text != nullptr ? type_text : "";
  if (type.empty()) {
    say(editing_messages::NUMBER_TYPE_REQUIRED);
    return ERROR_SOFT;
  }
  if (type.size() > 1 && type[1] != ' ') {
    say(editing_messages::NUMBER_TYPE_SYNTAX);
    return ERROR_SOFT;
  }
  char character = type[0];
  const char* name = "Arabic";
  switch (character) {
    case 'A': name = "UpperLetter"; break;
    case 'I': name = "UpperRoman"; break;
    case 'a': name = "LowerLetter"; break;
    case 'i': name = "LowerRoman"; break;
    default: character = '1'; break;
  }
  *out = std::string(prefix != nullptr ? prefix : "") + "<!-- Field: Sequence; Type: " + name + "; Name: PageNo -->" +
         character + "<!-- Field: /Sequence -->" + (suffix != nullptr ? suffix : "");
  return 0;
}

std::string editing::suffix_for_prefix(const std::string& prefix, const std::string& suffix) {
  if (prefix == "(") return ")";
  if (prefix == "-") return "-";
  if (prefix == "[") return "]";
  if (prefix.empty() || prefix == "F-" || prefix == "II-") return "";
  return suffix;
}

// ---- The default style ----

int editing::save_page_break_default(const hpb_entry_s* record, const char* file) {
  html_page_break writer;
  return writer.html_pba_write(record, HPB_DEFAULT_SECTION, file);
}
