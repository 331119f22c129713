// The view's context commands over what lies at the caret: the properties
// command of the HTML element or comment-coded field there, the CSS
// declaration's properties and help on the element, keyword or function
// name at the caret.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Frame/frame/frame_services.h"
#include "FrameWork/Format/css/css_palette.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_field.h"
#include "FrameWork/SGML/core/sgml_field_tokens.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/strings/xstring_parameter.h"
#include "FrameWork/TextEdit/commands/html/tv_html_item.h"
#include "FrameWork/TextEdit/commands/html/tv_html_strings.h"
#include "FrameWork/TextEdit/commands/html/tv_html_tools.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/Tools/help/help_tools.h"
#include "Platform/settings_storage.h"
#include "Platform/sound.h"

namespace {

constexpr uint32_t TOKEN_COMMENT = 0x40000001u;
constexpr uint32_t TOKEN_DOCTYPE = 0x40000004u;
constexpr uint32_t FIELD_COMMENT = 0x30002u;
constexpr uint32_t ATTRIBUTE_HREF = 0x300000ACu;
// A COLORREF keeps red in its low byte, so 192 is a dark red with no green or blue.
constexpr COLORREF STATUS_WARNING_COLOUR = 192;
constexpr uint32_t FILE_TYPE_HTML = 6401;
constexpr uint32_t FILE_TYPE_CODE = 26633;
constexpr uint32_t FILE_TYPE_SCRIPT = 26640;
// Words of this length or longer are refused, so the longest accepted word has 254 characters and
// fits the 256-byte name buffer in tv_help_index_topic.
constexpr int HELP_WORD_LIMIT = 255;

using item_operation = int (text_view::*)();

// One row serves several elements that share a command. names_list_has compares whole names, so a
// new name needs exactly one blank before its neighbour and should appear in one row:
// html_item_props does not stop at the first match, and a later row would win.
struct item_element_s {
  const char* names;  // the element names, separated by blanks
  item_operation operation;
};

// Elements and the properties command that belongs to them; A, SPAN and
// comments are told apart in html_item_props.
const item_element_s ITEM_ELEMENTS[] = {
    {"ADDRESS BLOCKQUOTE CENTER H1 H2 H3 H4 H5 H6 P", &text_view::paragraph_properties},
    {"B BIG CODE EM FONT I KBD S SAMP SMALL STRIKE STRONG SUB SUP TT U VAR", &text_view::font_inline_properties},
    {"BODY", &text_view::document_body_properties},
    {"BR", &text_view::paragraph_break_properties},
    {"BUTTON INPUT SELECT", &text_view::html_form_control_props},
    {"DIR DL MENU OL PRE UL", &text_view::paragraph_list_properties},
    {"DIV", &text_view::document_division_properties},
    {"FORM", &text_view::html_form_props},
    {"HEAD TITLE", &text_view::document_properties},
    {"HR", &text_view::paragraph_rule_properties},
    {"HTML", &text_view::document_namespace_properties},
    {"IFRAME", &text_view::html_iframe_properties},
    {"IMG", &text_view::picture_change},
    {"LI", &text_view::paragraph_list_item_properties},
    {"MAP", &text_view::picture_map},
    {"META", &text_view::document_meta_properties},
    {"STYLE", &text_view::document_css_style_manager},
    {"TABLE", &text_view::table_properties_table},
    {"TD TH", &text_view::table_properties_cell},
    {"TR", &text_view::table_properties_row},
};

// A listed kind with a null operation differs from an unlisted kind: the first makes
// html_item_props return ERROR_FUNCTION_NOT_SUPPORTED, the second falls through to the comment
// editor.
struct item_field_s {
  uint32_t kind;
  item_operation operation;  // null: no command for the field
};

// Comment-coded fields by kind; a kind not listed (a plain comment too)
// opens the comment editor.
const item_field_s ITEM_FIELDS[] = {
    {0x30001, &text_view::review_annotation_edit},
    {0x30013, &text_view::document_field_properties},
    {0x30014, &text_view::document_field_properties},
    {0x30015, &text_view::document_field_properties},
    {0x30016, &text_view::document_field_properties},
    {0x30051, &text_view::document_field_properties},
    {0x30052, &text_view::document_field_properties},
    {0x30017, &text_view::edit_tools_split_marker_remove},
    {0x30071, &text_view::document_field_page_props},
    {0x30091, &text_view::paragraph_rule_properties},
    {0x300A1, &text_view::document_field_sequence},
    {0x30012, nullptr},
    {0x30021, nullptr},
    {0x30041, nullptr},
    {0x30061, nullptr},
    {0x30081, nullptr},
    {0x30092, nullptr},
    {0x300C1, nullptr},
    {0x300D2, nullptr},
    {0x300D3, nullptr},
};

// Walks the list one blank-separated name at a time and compares length before letters, ignoring
// case. In "TD TH" the name "th" matches the second entry, while "T" matches neither because its
// length is 1 and not 2.
bool names_list_has(const char* names, const char* name) {
  const size_t length = std::strlen(name);
  for (const char* p = names; *p;) {
    const char* end = std::strchr(p, ' ');
    const size_t size = end ? static_cast<size_t>(end - p) : std::strlen(p);
    if (size == length && strncasecmp(p, name, length) == 0) return true;
    if (!end) break;
    p = end + 1;
  }
  return false;
}

// Shows the message in the status line, beeps and hands back ERROR_CANCEL, so a caller can refuse
// and leave in one return statement.
int refuse_closing(const char* message) {
  frame::set_status_message(message, STATUS_WARNING_COLOUR, static_cast<COLORREF>(-1), 0);
  platform::message_beep(0);
  return ERROR_CANCEL;
}

// The cast matters where char is signed: std::isalnum is undefined for negative values other than
// EOF, which bytes from 0x80 up would become.
bool is_word_character(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

}  // namespace

// Finds the word that touches the column by walking left to its start and then right to its end.
// The column may also stand just behind the word: in "foo bar" column 3 is the blank, yet the
// result is "foo". The word is cleared first, so it is empty after ERROR_EOD (no word there) and
// ERROR_OVERFLOW (word too long).
int tv_help_word_at(const std::string& line, int column, std::string* word) {
  word->clear();
  if (column < 0) column = 0;
  if (column > static_cast<int>(line.size())) column = static_cast<int>(line.size());
  // Stepping off the parenthesis lets a call written with one blank be found: in "foo (x)" column
  // 4 moves to 3, the walk left then starts at the "o" and yields "foo". With two blanks the
  // column lands on a blank with another before it, and the result is ERROR_EOD.
  if (column < static_cast<int>(line.size()) && line[column] == '(' && column > 0) column--;
  int start = column;
  while (start > 0 && is_word_character(line[start - 1])) start--;
  if (start >= static_cast<int>(line.size()) || !is_word_character(line[start])) return ERROR_EOD;
  int end = start;
  while (end < static_cast<int>(line.size()) && is_word_character(line[end])) end++;
  if (end - start >= HELP_WORD_LIMIT) return ERROR_OVERFLOW;
  word->assign(line, start, end - start);
  return 0;
}

// Reads the index text line by line in two phases: header lines until one named "Index", then
// entries whose name is compared with the word, case included. The first matching entry wins.
// Without a match the topic is left untouched and the returned code carries a message id in its
// low 16 bits, which help_on_item shows.
int tv_help_index_topic(const std::string& index_text, const char* word, std::string* topic) {
  std::string base;
  bool in_index = false;
  size_t at = 0;
  while (at < index_text.size()) {
    size_t end = index_text.find('\n', at);
    if (end == std::string::npos) end = index_text.size();
    std::string line = index_text.substr(at, end - at);
    at = end + 1;
    // Text with CR LF line ends would otherwise leave a carriage return at the end of the line and
    // so in the value that becomes the topic.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    char name[256] = {}, value[4096] = {};
    int position = 0;
    if (line.empty() || xString::split_parameter_value(line.c_str(), name, value, &position, sizeof name,
                                                       sizeof value, "\n") < 0)
      continue;
    // "Base" counts as the header setting just while this flag is clear; after the "Index" line it
    // is an ordinary entry name. The "Index" line itself is never looked up as a word.
    if (!in_index) {
      if (std::strcmp(name, "Base") == 0) base = value;
      if (std::strcmp(name, "Index") == 0) in_index = true;
      continue;
    }
    if (std::strcmp(name, word) != 0) continue;
    if (file::is_uri_scheme(base.c_str()) > 0) {
      *topic = base + value;
    } else {
      // A base that is no URI is taken as a help file, and the page is addressed inside it: base
      // "manual.chm" and value "strlen.htm" give "manual.chm::/strlen.htm".
      char joined[8192];
      std::snprintf(joined, sizeof joined, "%s::/%s", base.c_str(), value);
      *topic = joined;
    }
    return 0;
  }
  return ERROR_SOFT | tv_html_strings::HELP_NOT_AVAILABLE;
}

// Works in two steps: the inner block reads the tag at the caret and records the choice in run,
// css_all_pages or comment_editor; the chosen command starts after the block. The exchange,
// element and field are thus destroyed before a command that may fill an exchange of its own.
int text_view::html_item_props() {
  item_operation run = nullptr;
  int css_all_pages = 0, comment_editor = 0;
  {
    edit_data_exchange exchange;
    int result = emx_get_edx(&exchange);
    if (result < 0) return result;
    mapped_data* edited = exchange.document;
    if (edited == nullptr) return ERROR_FUNCTION_NOT_SUPPORTED;
    // The element below is built on document_dtd, so this call has to succeed before that pointer
    // is read.
    if ((result = dtd::set_edit_file_dtd(edited, 0, 0)) < 0) return result;
    sgml_element element(static_cast<dtd*>(edited->document_dtd));
    // The caret just behind a tag's ">" finds the tag one column left.
    const int column = exchange.edit_column, line = exchange.edit_line;
    result = element.read_tag(edited, column, line, 1);
    if (result < 0 && column > 0) result = element.read_tag(edited, column - 1, line, 1);
    if (result < 0) return result;
    const uint32_t token = element.data.element;
    char name[256] = {};
    element.token_to_element(token, name);
    if (name[0]) {
      // A verb registered under the element's name goes first, even before the test for closing
      // tags. ERROR_FUNCTION_NOT_SUPPORTED alone means that nobody took it; any other result,
      // success or failure, ends the command here.
      result = app_control::process_edit_verb(name, &exchange);
      if (result != ERROR_FUNCTION_NOT_SUPPORTED) return result;
    }
    if (sgml_element::is_close_tag(token)) return refuse_closing("No Properties for Close Element");
    if (token == TOKEN_COMMENT) {
      // The comment read again as a field (a closing field's name stays
      // although it is no field to edit).
      sgml_field field;
      // Stays 0 when the field class cannot take the document. No row has kind 0, so the comment
      // then opens in the comment editor with the flag set.
      int kind = 0;
      if (field.set_mapped_data(edited) >= 0) {
        field.get_field(element.start_column, element.start_line);
        field.get_field_name_token(&kind);
      }
      if (static_cast<uint32_t>(kind) & SGML_FIELD_CLOSE) return refuse_closing("No Properties for Close Field");
      // A comment field edits without the flag; other comments with it.
      comment_editor = static_cast<uint32_t>(kind) == FIELD_COMMENT ? 2 : 1;
      for (const item_field_s& entry : ITEM_FIELDS)
        if (entry.kind == static_cast<uint32_t>(kind)) {
          if (!entry.operation) return ERROR_FUNCTION_NOT_SUPPORTED;
          run = entry.operation;
          comment_editor = 0;
        }
    } else if (token == TOKEN_DOCTYPE) {
      run = &text_view::document_properties;
    } else if (strcasecmp(name, "A") == 0) {
      // An anchor with an HREF attribute is treated as a hyperlink, one without it as a bookmark.
      run = element.find_parameter(ATTRIBUTE_HREF) >= 0 ? &text_view::document_hyperlink_properties
                                                        : &text_view::document_bookmark_properties;
    } else if (strcasecmp(name, "SPAN") == 0) {
      css_all_pages = 1;
    } else {
      for (const item_element_s& entry : ITEM_ELEMENTS)
        if (names_list_has(entry.names, name)) run = entry.operation;
      if (!run) return ERROR_FUNCTION_NOT_SUPPORTED;
    }
  }
  // Both tests must come before the call through run, which is still null in these two cases.
  // Function 0 has no page mask of its own in html_css_style, so every CSS page opens for a SPAN.
  if (css_all_pages) return html_css_style(0);
  // Turns the marker back into the flag: 1 (other comments) passes 1, 2 (a comment field) passes
  // 0.
  if (comment_editor) return review_comment_edit(comment_editor == 1 ? 1 : 0);
  return (this->*run)();
}

int text_view::html_item_props_block() { return html_item_props(); }

// Reads the declaration merely to learn whether the caret is on one; the text is dropped. Any
// failure of that read becomes ERROR_EOD, whereas a failure to fill the exchange is returned as it
// is.
int text_view::css_declaration_at_caret() {
  {
    std::optional<css_palette> palette;
    edit_data_exchange exchange;
    int result = emx_get_edx(&exchange);
    if (result < 0) return result;
    char text[4096] = {};
    result = tv_tool_call(palette, tv_tool_call_s{"css_palette::get_declaration", true}, &exchange,
                          [&](css_palette& tool) { return tool.get_declaration(&exchange, text, nullptr); });
    if (result < 0) return ERROR_EOD;
  }
  // In html_css_style this id selects the dialog of a single declaration instead of the element's
  // CSS pages.
  return html_css_style(11811);
}

// Takes one of two routes by file type. HTML asks the help tool for the element at the caret; code
// and script files look up the word at the caret in an index file and pass the topic to the
// application's help callback. Other types, and a view without a document (type 0), get a message
// and ERROR_CANCEL.
int text_view::help_on_item() {
  edit_data_exchange exchange;
  int result = emx_get_edx(&exchange);
  if (result < 0) return result;
  if (select_mode != 0) {
    tv_html_strings::show(tv_html_strings::DESELECT_FOR_HELP);
    return TV_CANCEL_DETAIL;
  }
  mapped_data* edited = exchange.document;
  const uint32_t type = edited ? edited->file_type : 0;
  const char* index = nullptr;
  if (type == FILE_TYPE_HTML) {
    if ((result = dtd::set_edit_file_dtd(edited, 0, 0)) < 0) return result;
    sgml_element element(static_cast<dtd*>(edited->document_dtd));
    sgml_parse parse;
    parse.set_mapped_data(edited);
    parse.set_sgml_element_class(&element);
    result = parse.get_tag_at_position(exchange.caret_column, exchange.caret_line);
    if (result < 0) {
      // Codes from 0xC0000000 up are passed to the caller unchanged. The milder failures,
      // 0x80000000 to 0xBFFFFFFF, are taken as no element at the caret and answered with a
      // message.
      if (static_cast<uint32_t>(result) >= 0xC0000000u) return result;
      tv_html_strings::show(tv_html_strings::NO_ELEMENT_HERE);
      return ERROR_CANCEL;
    }
    char name[256] = {};
    element.token_to_element(element.data.element, name);
    std::optional<help_tools> help;
    tv_tool_call(help, tv_tool_call_s{"help_tools::get_heml_help_topic", false, nullptr, {}, name}, nullptr,
                 [&](help_tools&) { return help_tools::get_heml_help_topic(name); });
    return 0;
  }
  if (type == FILE_TYPE_CODE) index = "php";
  else if (type == FILE_TYPE_SCRIPT) index = "cadrel";
  if (!index) {
    tv_html_strings::show(tv_html_strings::NO_ELEMENT_HELP);
    return ERROR_CANCEL;
  }
  // The word at the caret, tabs expanded as the view shows them.
  std::string line, word;
  // An unreadable line is treated as an empty one, so the word search fails and the user is asked
  // to place the caret.
  if (read_realized(caret_line, &line) < 0) line.clear();
  for (char& c : line)
    if (c == 0x08) c = ' ';
  if (tv_help_word_at(line, caret_column, &word) < 0) {
    tv_html_strings::show(tv_html_strings::PLACE_CARET_FOR_HELP);
    return TV_CANCEL_DETAIL;
  }
  // The help index: "Help/<name>.hxi" in the program folder.
  const dll_control_s* record = textview::app();
  std::string path = record->app_path;
  // Either kind of slash is accepted as the folder's end, so no second one is added. An empty
  // folder stays empty and gives the relative path "Help/php.hxi".
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  path += std::string("Help/") + index + ".hxi";
  std::string text, topic;
  result = platform::read_whole_file(path.c_str(), &text, 1 << 22) ? tv_help_index_topic(text, word.c_str(), &topic)
                                                                  : (ERROR_SOFT | tv_html_strings::HELP_NOT_SETUP);
  // Tested after the lookup, so a missing index file or an unknown word is reported in preference
  // to a missing help callback.
  if (result >= 0 && record->help_other == nullptr) {
    tv_html_strings::show(tv_html_strings::NO_OTHER_HELP);
    return TV_CANCEL_DETAIL;
  }
  if (result < 0) {
    // The low 16 bits hold the message id that was combined with ERROR_SOFT, here or in
    // tv_help_index_topic.
    tv_html_strings::show(result & 0xFFFF);
    return TV_CANCEL_DETAIL;
  }
  record->help_other(const_cast<char*>(topic.c_str()));
  return 0;
}
