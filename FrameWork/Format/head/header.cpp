// The head tool's Document Properties: the title, the DOCTYPE, a clean
// head and the letter case of every tag written in one transaction.
#include "FrameWork/Format/head/header.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Format/head/head_tokens.h"
#include "FrameWork/Format/namespace/doc_namespace.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/SGML/html/html_header.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Platform/win/controls.h"

namespace {

// Lets the user change a document's title, DOCTYPE and letter case and writes the answers back.
// document_properties maps the head, shows doc_props_page on copies of the values, then writes
// title, DOCTYPE, clean head and footer, and letter case in that order. The positions come from
// html_header's map, so the head is mapped again after edits that move them. document_change_case
// builds the whole text anew in a string pool and replaces the document with one write; it relies
// on the document and vocabulary being set up beforehand.
const element_tool_kind_s header_kind = {"EAH", "header", 16, "header::create_element_array", 0, 0};

// Results are compared as unsigned: -1 is 0xFFFFFFFF and severe, while 0x80000001 is negative as
// an int but not severe.
bool head_severe(int result) { return static_cast<uint32_t>(result) >= 0xC0000000u; }

enum : int {
  DP_CAPTION = 201, DP_NAME = 202, DP_URL = 203, DP_CLEAN_HEADER = 204, DP_CONFORM_CASE = 205, DP_HTML_CASE = 206,
  DP_CSS_CASE = 207
};
constexpr int LIST_DOCTYPE_NAMES = 3670, LIST_DOCTYPE_URLS = 3680, LIST_TAG_CASES = 3690;

// Folds the letters A to Z only. The last test compares the ends, so "HTML" and "HTML 5" differ
// although the shorter one matches as far as it goes.
bool same_ignoring_case(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    const char x = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a + 32) : *a;
    const char y = (*b >= 'A' && *b <= 'Z') ? static_cast<char>(*b + 32) : *b;
    if (x != y) return false;
  }
  return *a == *b;
}

// Tries the part at each position of the text. An empty part is found in a text that has
// characters, but nothing is found in an empty text.
bool contains_ignoring_case(const char* text, const char* part) {
  const size_t n = std::strlen(part);
  for (const char* at = text; *at; ++at) {
    size_t i = 0;
    while (i < n && at[i]) {
      const char x = (at[i] >= 'A' && at[i] <= 'Z') ? static_cast<char>(at[i] + 32) : at[i];
      const char y = (part[i] >= 'A' && part[i] <= 'Z') ? static_cast<char>(part[i] + 32) : part[i];
      if (x != y) break;
      ++i;
    }
    if (i == n) return true;
  }
  return false;
}

// The text as HTML character data ("&" and "<" as references).
std::string as_pcdata(sgml_element& element, const char* text) {
  // Room for six characters out of each one, plus 16 spare: a title of 10 characters gets 76
  // bytes.
  std::vector<char> out(std::strlen(text) * 6 + 16, 0);
  if (element.string_to_html_pcdata(text, out.data(), static_cast<int>(out.size()), 0) < 0) return text;
  return out.data();
}

// Where a tag's STYLE value stands, quotes included: [*start, *end).
bool find_style_value(const std::string& tag, size_t* start, size_t* end) {
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
  char quote = 0;
  // Starts at 1 because the character before is looked at, and stops while five letters and one
  // more character still fit. In <p style="a"> the name is found at 3 and the value is [9, 12).
  for (size_t i = 1; i + 5 < tag.size(); ++i) {
    const char c = tag[i];
    // Quoted values are passed over, so the word style inside another attribute's value is not
    // taken for the attribute.
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
      continue;
    }
    // The name must follow white space, which keeps out names that merely end in it, such as
    // data-style.
    const char before = tag[i - 1];
    if (before != ' ' && before != '\t' && before != '\r' && before != '\n') continue;
    static const char name[] = "style";
    size_t k = 0;
    while (k < 5 && lower(tag[i + k]) == name[k]) ++k;
    if (k < 5) continue;
    size_t at = i + 5;
    while (at < tag.size() && (tag[at] == ' ' || tag[at] == '\t')) ++at;
    // Without an equals sign here the word is a longer name or has no value, and the search goes
    // on.
    if (at >= tag.size() || tag[at] != '=') continue;
    ++at;
    while (at < tag.size() && (tag[at] == ' ' || tag[at] == '\t')) ++at;
    if (at >= tag.size()) return false;
    size_t stop = at;
    if (tag[at] == '"' || tag[at] == '\'') {
      const size_t close = tag.find(tag[at], at + 1);
      if (close == std::string::npos) return false;
      stop = close + 1;
    } else {
      while (stop < tag.size() && tag[stop] != ' ' && tag[stop] != '>' && tag[stop] != '\t') ++stop;
    }
    *start = at;
    *end = stop;
    return true;
  }
  return false;
}

// "Accent" for CSS names: the STYLE value as the document wrote it, put
// back into the rewritten tag, which spells property names its own way.
void keep_written_style(const char* written, int length, std::string* rewritten) {
  const std::string source(written, static_cast<size_t>(length > 0 ? length : 0));
  size_t from = 0, to = 0, at = 0, stop = 0;
  // Both tags need a STYLE value; otherwise the rewritten tag stays as it is. The quotes are part
  // of both ranges, so the document's own quotes come back with the value.
  if (!find_style_value(source, &from, &to) || !find_style_value(*rewritten, &at, &stop)) return;
  rewritten->replace(at, stop - at, source, from, to - from);
}

}  // namespace

// Turns a position in the CSS case list into the code used in the options: 1 gives 0, and 3 gives
// 3. A position outside the list gives 0.
uint32_t header_css_case_code(int position) {
  static const uint32_t codes[4] = {1, 0, 2, 3};
  return position >= 0 && position < 4 ? codes[position] : 0;
}

header::header() : element_tool(header_kind) {}
header::~header() = default;

// ---- Document Properties page ----

doc_props_page::doc_props_page() {
  std::snprintf(template_name, sizeof template_name, "%s", "DocProps02Dlg");
  module = format::instance();
  // This suits a page made with new. document_properties keeps its page on the stack and puts an
  // empty routine here instead.
  release = [](dialog_page* page) { delete page; };
  caption[0] = 0;
}

doc_props_page::~doc_props_page() = default;

int doc_props_page::load() {
  tc_set(DP_CAPTION, caption);
  cb_load_list(module, DP_NAME, LIST_DOCTYPE_NAMES);
  // doc_type may be null, and then the page shows the defaults and validate stores no DOCTYPE
  // values.
  const char* public_id = doc_type ? doc_type->public_id : "";
  if (public_id[0]) {
    int chosen = -1;
    char item[300];
    // Takes the first list entry that contains the public id, since an entry may hold more text
    // around it. Entry 0 is passed over; an id found nowhere goes into the edit field as it is.
    for (int i = 1; i < cb_get_lb_item_count(DP_NAME) && chosen < 0; ++i)
      if (cb_get_lb_item(DP_NAME, i, item) >= 0 && contains_ignoring_case(item, public_id)) chosen = i;
    if (chosen >= 0) cb_select_lb_item(DP_NAME, chosen);
    else cb_set_edit_text(DP_NAME, public_id);
  } else {
    const int html5 = cb_find_string(DP_NAME, "HTML 5");
    cb_select_lb_item(DP_NAME, doc_type && doc_type->version == 500 && html5 >= 0 ? html5 : 0);
  }
  cb_load_list(module, DP_URL, LIST_DOCTYPE_URLS);
  if (doc_type && doc_type->system_id[0]) cb_set_edit_text(DP_URL, doc_type->system_id);
  else cb_select_lb_item(DP_URL, 0);
  // In this mode the clean-up box starts out set, whatever the caller gave; validate still reads
  // the user's choice.
  if (format::is_edgar_mode()) clean_up_header = true;
  bc_set(DP_CLEAN_HEADER, clean_up_header ? 1 : 0);
  bc_set(DP_CONFORM_CASE, conform_case ? 1 : 0);
  for (int control : {DP_HTML_CASE, DP_CSS_CASE}) cb_load_list(module, control, LIST_TAG_CASES);
  cb_select_lb_item(DP_HTML_CASE, html_case);
  cb_select_lb_item(DP_CSS_CASE, css_case);
  for (int control : {DP_HTML_CASE, DP_CSS_CASE}) conform_case ? ctrl_enable(control) : ctrl_disable(control);
  return 1;
}

int doc_props_page::action() {
  if (c_id != DP_CONFORM_CASE) return 0;
  const bool on = bc_get(DP_CONFORM_CASE) != 0;
  for (int control : {DP_HTML_CASE, DP_CSS_CASE}) on ? ctrl_enable(control) : ctrl_disable(control);
  return 0;
}

int doc_props_page::validate() {
  tc_get(DP_CAPTION, caption, 1025);
  char name[300] = "";
  cb_get_edit_text(DP_NAME, name, sizeof name);
  if (doc_type) {
    // An empty public id makes document_properties write an empty text, which removes a DOCTYPE
    // that is already there.
    if (std::strcmp(name, "(default)") == 0 || name[0] == 0) {
      doc_type->public_id[0] = 0;
      doc_type->version = 0;
    } else {
      // Keeps the entry from its first dash on, so "Label -//X" is stored as "-//X". An entry
      // without a dash, such as "HTML 5", is stored whole and gets version 500 below.
      const char* dash = std::strchr(name, '-');
      std::snprintf(doc_type->public_id, sizeof doc_type->public_id, "%s", dash ? dash : name);
      doc_type->version = same_ignoring_case(name, "HTML 5") ? 500 : 0;
    }
    char url[300] = "";
    cb_get_edit_text(DP_URL, url, sizeof url);
    std::snprintf(doc_type->system_id, sizeof doc_type->system_id, "%s",
                  std::strcmp(url, "(default)") == 0 ? "" : url);
  }
  clean_up_header = bc_get(DP_CLEAN_HEADER) != 0;
  conform_case = bc_get(DP_CONFORM_CASE) != 0;
  html_case = cb_get_lb_current_selection(DP_HTML_CASE);
  css_case = cb_get_lb_current_selection(DP_CSS_CASE);
  // A box without a selection falls back to a valid position. For CSS that is 1, which
  // header_css_case_code turns into 0.
  if (html_case < 0) html_case = 0;
  if (css_case < 0) css_case = 1;
  return 0;
}

// ---- document_properties ----

int header::document_namespace_properties(edit_data_exchange* given) {
  exchange = given;
  return format::document_namespace_properties(given, &access);
}

int header::document_properties(edit_data_exchange* given) {
  // 1.
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  html_header map;
  std::vector<char> title(4096, 0), doctype(256, 0);
  map.title_buffer = title.data();
  map.title_buffer_size = static_cast<int32_t>(title.size());
  map.doctype_buffer = doctype.data();
  map.doctype_buffer_size = static_cast<int32_t>(doctype.size());
  if (const int rc = map.set_mapped_data(document); rc < 0) return rc;
  if (const int rc = map.map_header(); rc < 0) return rc;
  // 2.
  doc_type_s edited{};
  // Without a DOCTYPE an empty text is parsed, so the buffer's contents are not relied on.
  dtd::doctype_parse(map.has_dtd() ? doctype.data() : "", &edited);
  doc_props_page page;
  // The page is a local variable, so the deleting routine set by its constructor must not run on
  // it.
  page.release = [](dialog_page*) {};
  // Cut at 1024 characters, to agree with the 1025 that validate reads back with the end of the
  // text. The page's own copy also holds the user's title while the head is mapped again below.
  std::snprintf(page.caption, sizeof page.caption, "%.1024s", title.data());
  page.doc_type = &edited;
  dtd* vocabulary = access.get_dtd();
  // The tag case bits of the vocabulary serve directly as the position in the HTML case list.
  page.html_case = vocabulary ? static_cast<int>(vocabulary->dtd_flags & DTD_FLAG_TAG_CASE_MASK) : 0;
  page.css_case = 1;
  dialog shown;
  shown.hinstance = format::instance();
  shown.mode = dialog::MODAL;
  shown.pages[0] = &page;
  // A negative result returns before the transaction is opened, so the document is still as it
  // was.
  if (const int rc = shown.open(); rc < 0) return rc;
  // 5.
  if (const int rc = exchange->transaction_open(0); rc < 0) return rc;
  // Closes the transaction before returning. A severe result goes back unchanged; a milder one is
  // reported with its step number and becomes ERROR_CONDITION.
  auto fail = [&](int rc, int step) {
    exchange->transaction_close();
    if (head_severe(rc)) return rc;
    mb::internal("header::document_properties", step, rc);
    return static_cast<int>(ERROR_CONDITION);
  };
  // 6.
  if (!map.has_title()) {
    if ((map.conditions & HH_CONDITION_TEXT) && map.body_start.line >= 0 && map.body_start.column > 0) {
      md_segment_s cut{};
      cut.region = {0, 0, map.body_start.column, map.body_start.line};
      cut.text = const_cast<char*>("");
      if (const int rc = document->write_segment(&cut); rc < 0) return fail(rc, 1);
    }
    if (const int rc = map.insert_default_header(nullptr); rc < 0) return fail(rc, 1);
    // The inserted head has a title of its own, and its area must be known before the title is
    // written below.
    if (const int rc = map.map_header(); rc < 0) return fail(rc, 1);
  }
  const bool had_doctype = map.has_dtd() != 0;
  // 7. The title, below the DOCTYPE, first. A TITLE without its end tag
  // has no content area to replace (what follows it would go): the title
  // and an end tag are written after its start tag instead.
  {
    std::string text = as_pcdata(access.element, page.caption);
    md_segment_s segment{};
    segment.region = map.title_area;
    if (map.find(format_tokens::closing(head_tokens::TITLE)) < 0) {
      segment.region.end_x = segment.region.start_x;
      segment.region.end_y = segment.region.start_y;
      text += "</title>";
    }
    segment.text = const_cast<char*>(text.c_str());
    if (const int rc = document->write_segment(&segment); rc < 0) return rc;
  }
  // 8.
  {
    std::string text;
    if (edited.public_id[0]) {
      std::vector<char> made(4096, 0);
      dtd::doctype_create(&edited, made.data());
      text = made.data();
      // A new DOCTYPE needs its own line end before the text that follows; a replaced one keeps
      // the line end already there.
      if (!had_doctype) text += "\r";
    }
    // The title was written below this area, so the mapped position still holds. Without a DOCTYPE
    // the empty area at the start makes the write an insertion.
    const edit_area_s area = had_doctype ? map.doctype_area : edit_area_s{0, 0, 0, 0};
    md_segment_s segment{};
    segment.region = area;
    segment.text = const_cast<char*>(text.c_str());
    segment.flags = MD_SEGMENT_CR;
    if (const int rc = document->write_segment(&segment); rc < 0) return rc;
    // Taking out a DOCTYPE that stood alone on its line would leave that line blank.
    if (had_doctype && text.empty()) exchange->delete_if_blank_line(area.start_y);
  }
  // 9.
  if (const int rc = map.map_header(); rc < 0) return fail(rc, 2);
  int header_column = -1, header_line = -1, footer_column = -1, footer_line = -1;
  if (page.clean_up_header) {
    if (const int rc = map.write_clean_header(&header_column, &header_line, 0); rc < 0) return rc;
  }
  // The footer is written even when the head is not cleaned. The header position then stays at -1,
  // and the step that would use it is skipped.
  if (const int rc = map.write_clean_footer(&footer_column, &footer_line); rc < 0) return rc;
  if (page.clean_up_header) {
    const int moved = map.write_clean_header_tags(header_column, header_line, footer_column, footer_line);
    if (moved < 0) return moved;
    if (moved > 0) mb::ok(format::instance(), MSG_HEAD_TAGS_MOVED);
  }
  // 10.
  if (page.conform_case) {
    // HTML case 2 and CSS position 3 give 2 | 3 << 4, which is 0x32; CSS position 1 has code 0 and
    // gives 0x02. This step comes last so that the tags written above take the chosen case too.
    const uint32_t options = static_cast<uint32_t>(page.html_case & 3) | (header_css_case_code(page.css_case) << 4);
    if (const int rc = document_change_case(options); rc < 0) return rc;
  }
  // 11.
  exchange->transaction_close();
  exchange->update_window(0);
  return 0;
}

// ---- document_change_case ----

int header::document_change_case(uint32_t options) {
  if (!document) return ERROR_PARAMETER;
  dtd* vocabulary = access.get_dtd();
  if (!vocabulary) return ERROR_CONDITION;
  const uint32_t mask = DTD_FLAG_TAG_CASE_MASK | DTD_FLAG_PROPERTY_CASE_MASK;
  // Replaces just the two case fields and keeps the other flags. The setting stays in the
  // vocabulary after the call, and the next document_properties shows its HTML part as the
  // starting choice.
  vocabulary->dtd_flags = (vocabulary->dtd_flags & ~mask) | (options & mask);
  edit_area_s end{};
  int end_x = 0, end_y = 0;
  document->get_native_end_of_file(&end_x, &end_y);
  end = {0, 0, end_x, end_y};
  const int end_column = end.end_x, end_line = end.end_y;
  xStringPool text("header::document_change_case");
  int64_t size = 0;
  // Starts with at least 4096 bytes, also when the size cannot be had, and the cap below keeps the
  // value within an int.
  if (document->get_region_size(&end, &size) < 0 || size < 4096) size = 4096;
  if (const int rc = text.init_pool(static_cast<int>(size > 0x7FFFFFF0 ? 0x7FFFFFF0 : size)); rc < 0) return rc;
  sgml_parse& parse = access.parse;
  parse.set_data_range(0, 0, end_column, end_line);
  parse.set_space_mode(2);
  for (;;) {
    const int rc = parse.next_item();
    if (rc == ERROR_EOD) break;
    // The document is not written to inside this loop, so returning here leaves its text
    // unchanged.
    if (head_severe(rc)) return rc;
    if (rc < 0 && parse.item_length <= 0) break;
    const uint32_t token = access.element.data.element;
    // Items with 4 in the top four bits of their token are copied as written, like text, and not
    // rebuilt as tags.
    const bool markup = (token & 0xF0000000u) == 0x40000000u;
    if (parse.item_type == SPI_TYPE_TAG && !markup) {
      // Both property case bits set means that the written names are kept: the tag is rebuilt in a
      // pool of its own, its STYLE value is put back from the source, and the result joins the
      // text. Other settings rebuild the tag straight into the text.
      if ((options & DTD_FLAG_PROPERTY_CASE_MASK) == 0x30) {
        xStringPool one("header::document_change_case");
        if (const int wrote = access.element.element_to_string(&one, 0); wrote < 0) return wrote;
        one.terminate();
        std::string tag = one.get_pool_size() > 0 ? one.get_string_pointer(0) : "";
        keep_written_style(parse.item_buffer, parse.item_length, &tag);
        if (const int added = text.append_string(tag.c_str(), static_cast<int>(tag.size())); added < 0) return added;
      } else if (const int wrote = access.element.element_to_string(&text, 0); wrote < 0) {
        return wrote;
      }
    } else if (parse.item_length > 0) {
      if (const int added = text.append_string(parse.item_buffer, parse.item_length); added < 0) return added;
    }
  }
  if (const int rc = text.terminate(); rc < 0) return rc;
  md_segment_s& segment = exchange->segment;
  // Cleared as a whole, because the exchange's segment is shared and may hold values from an
  // earlier write.
  segment = md_segment_s{};
  // The end was measured before the loop and still holds, as nothing has been written since.
  segment.region = {0, 0, end_column, end_line};
  segment.text = text.get_string_pointer(0);
  const int written = exchange->write_segment();
  // A successful write may return a positive value; callers get plain 0 for it.
  return written < 0 ? written : 0;
}
