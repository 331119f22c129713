// Quick symbol insertion: one character written as a character reference
// (named, or numeric where the DTD asks for numbers or a font is given),
// optionally inside a FONT element carrying a font family; and the
// "Symbol Map" options that give symbols such as the check boxes their own
// code and font.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/Editing/insert/symbol_dialog.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/css/css_props.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/function_response.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/strings/xstring_case.h"

namespace {

// Builds the text for one symbol and writes it to the document in a single transaction, at the
// caret or over the selection. One html_insert_symbol takes its code and font from the caller and
// uses symbol_text; the other, run as a command, takes them from parameters or the dialog and
// reports them as function responses. Both call setup_sgml_stuff before they use exchange or
// parser, and both refuse a caret inside markup. html_get_symbol_style_option stands apart and
// only reads a code and font from the settings file.
constexpr int SYMBOL_FONT_SIZE = 256;
constexpr int SYMBOL_HIGHEST_CODE = 0x10FFFF;

// A font name as the value of a double-quoted STYLE attribute.
std::string quoted_font(const char* font) {
  std::string out;
  // font must not be null. A double quote would end the attribute, so it is escaped along with the
  // markup characters, while single quotes pass unchanged. Each line-break character turns into
  // one blank, so a carriage return and line feed give two.
  for (const char* p = font; *p; ++p) {
    switch (*p) {
      case '"': out += "&quot;"; break;
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\r': case '\n': out += ' '; break;
      default: out += *p; break;
    }
  }
  return out;
}

// Font names compare without case; a family list in force matches as a
// whole or by its first name, quotes and blanks around it dropped.
bool same_letters(const std::string& a, const char* b) {
  // The equal length checked here keeps the index within b in the loop below.
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (xString::ansi_lower(static_cast<unsigned char>(a[i])) != xString::ansi_lower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool same_font(const char* chosen, const std::string& in_force) {
  if (same_letters(in_force, chosen)) return true;
  // Without a comma find gives npos and the whole text is taken. From a list of "Arial" in quotes,
  // then sans-serif, what remains is Arial, which matches a chosen arial. The chosen name itself
  // is not trimmed.
  std::string first = in_force.substr(0, in_force.find(','));
  while (!first.empty() && (first.front() == ' ' || first.front() == '"' || first.front() == '\'')) first.erase(0, 1);
  while (!first.empty() && (first.back() == ' ' || first.back() == '"' || first.back() == '\'')) first.pop_back();
  return same_letters(first, chosen);
}

// Strictly after the start: for an item at column 5 a caret at 5 is still before it and may insert
// there, while 6 is inside. A start on an earlier line counts whatever the columns are.
bool inside(int start_x, int start_y, int x, int y) { return start_y < y || (start_y == y && start_x < x); }

}  // namespace

// One string shared by all editing objects, returned by reference so that a caller can set it.
// While it is empty, html_get_symbol_style_option answers ERROR_EOD.
std::string& editing::symbol_settings_file() {
  static std::string name;
  return name;
}

// Needs exchange and parser to be set up already. Reports the refusal itself, so callers just
// return.
bool editing::caret_inside_markup() {
  const int x = exchange->caret_column, y = exchange->caret_line;
  sgml_parse& scan = parser.parse;
  // The lookup has to run before inside, because the start position is read from the scan after
  // it. The entity lookup is made only when no tag was found.
  const bool in_tag = scan.get_tag_at_position(x, y) >= 0 && inside(scan.item_start_x, scan.item_start_y, x, y);
  const bool in_entity =
      !in_tag && scan.get_entity_at_position(x, y) >= 0 && inside(scan.item_start_x, scan.item_start_y, x, y);
  if (!in_tag && !in_entity) return false;
  say(editing_messages::SYMBOL_INSIDE_MARKUP);
  return true;
}

std::string editing::symbol_text(int code, const char* font) {
  const dtd* vocabulary = parser.get_dtd();
  // Documents whose DTD asks for XML character references get numbers, except for the three markup
  // characters, whose names XML predefines.
  const bool numeric = vocabulary != nullptr && (vocabulary->dtd_flags & DTD_FLAG_XML_CHAR_REFS) != 0;
  const bool with_font = font != nullptr && font[0] != 0;
  std::string text;
  if (with_font) text = "<FONT STYLE=\"font-family: " + quoted_font(font) + "\">";
  char reference[character_entities::CE_MAX_ENTITY_SIZE] = {};
  // These three are written by name even with a font or numeric references. Code 160 has a name in
  // HTML but none predefined in XML, hence its own choice. For other codes a font or numeric
  // references skip the name lookup, and a lookup without a result also falls back to the number.
  if (code == 38)
    text += "&amp;";
  else if (code == 60)
    text += "&lt;";
  else if (code == 62)
    text += "&gt;";
  else if (code == 160)
    text += numeric ? "&#160;" : "&nbsp;";
  else if (with_font || numeric || parser.element.value_to_char_entity(static_cast<uint32_t>(code), reference) <= 0)
    text += "&#" + std::to_string(code) + ";";
  else
    text += reference;
  if (with_font) text += "</FONT>";
  return text;
}

int editing::html_insert_symbol(edit_data_exchange* edx, int code, const char* font) {
  if (edx == nullptr || edx->document == nullptr) {
    mb::internal("editing::html_insert_symbol", 1, -1);
    return ERROR_CONDITION;
  }
  // Covers the whole Unicode range, while the command version below works with 16-bit codes.
  if (code < 0 || code > SYMBOL_HIGHEST_CODE) return ERROR_PARAMETER;
  // 1.
  const bool selected = edx->select_count > 0 && edx->select_mode != 0;
  // These selection modes are refused before setup_sgml_stuff has run, so exchange, the parameters
  // and the silent setting are prepared here for the message.
  if (selected && (edx->select_mode == 2 || edx->select_mode == 3)) {
    exchange = edx;
    parameters.set_parameter_string(app() != nullptr ? app()->c_function_params : nullptr);
    if (parameters.is_silent()) silent = 1;
    say(editing_messages::SYMBOL_SINGLE_CHARACTER);
    return ERROR_CANCEL;
  }
  // 2.
  if (const int rc = setup_sgml_stuff(edx); rc < 0) return rc;
  // Read through exchange only after the setup above has succeeded.
  const int x = exchange->caret_column, y = exchange->caret_line;
  if (caret_inside_markup()) return ERROR_CANCEL;
  // 3.
  std::string text = symbol_text(code, font);
  // 4.
  if (const int opened = exchange->transaction_open(1); opened < 0) return opened;
  md_segment_s segment{};
  if (selected) {
    // The first selection is replaced. Without one, the region starts and ends at the caret, so
    // nothing is overwritten.
    const edx_select_s& e = exchange->selection[0];
    segment.region = {e.start_column, e.start_line, e.end_column, e.end_line};
  } else {
    segment.region = {x, y, x, y};
  }
  // The segment only points at the characters, so text must live until write_segment returns.
  segment.text = text.data();
  // From here on the transaction is open, and a failed write has to leave through
  // abandon_transaction, not a plain return.
  if (const int rc = exchange->write_segment(&segment); rc < 0) return abandon_transaction(rc);
  exchange->transaction_close();
  exchange->reset_select(0);
  // The end position comes from write_segment, so the caret lands behind the inserted text,
  // closing tag included.
  exchange->set_caret_position(segment.end_column_after, segment.end_line_after);
  exchange->update_window_as_required(0);
  return 0;
}

// code and font are written only on success. font must have room for SYMBOL_FONT_SIZE bytes, 256
// with the null, as no size is passed.
int editing::html_get_symbol_style_option(const char* name, int* code, char* font) {
  if (name == nullptr || code == nullptr || font == nullptr) return ERROR_PARAMETER;
  const std::string& file = symbol_settings_file();
  if (file.empty()) return ERROR_EOD;
  char value[SYMBOL_FONT_SIZE + 64] = {};
  if (const int rc = ini::get_single_entry(file.c_str(), "Symbol Map", name, value, sizeof value); rc < 0)
    return rc;
  // "number, font": the number decimal or 0x hexadecimal.
  const char* p = value;
  while (*p == ' ' || *p == '\t') ++p;
  char* end = nullptr;
  // Base 0 lets the prefix choose the notation: 0x2610 gives 9744. With no digits end stays at p,
  // and a number too large for long comes back as its limit, so the test below refuses both.
  const long number = std::strtol(p, &end, 0);
  if (end == p || number < 0 || number > SYMBOL_HIGHEST_CODE) return ERROR_SYNTAX;
  p = end;
  while (*p == ' ' || *p == '\t') ++p;
  // Only the end or a comma may follow the number: "9744" alone is accepted with an empty font,
  // "9744 Arial" is a syntax error.
  if (*p != 0 && *p != ',') return ERROR_SYNTAX;
  if (*p == ',') ++p;
  while (*p == ' ' || *p == '\t') ++p;
  // Takes everything after the first comma, so a font list with commas of its own stays whole.
  std::string text = p;
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  // Cut to 255 characters, so the copy below writes at most 256 bytes with its null.
  if (text.size() >= SYMBOL_FONT_SIZE) text.resize(SYMBOL_FONT_SIZE - 1);
  *code = static_cast<int>(number);
  std::memcpy(font, text.c_str(), text.size() + 1);
  return 0;
}

int editing::html_insert_symbol(edit_data_exchange* edx) {
  // 1.
  if (app() == nullptr || app()->font_table == nullptr) {
    mb::internal("editing::html_insert_symbol", 1, -1);
    return 0;
  }
  // 2.
  if (const int rc = setup_sgml_stuff(edx); rc < 0) return rc;
  const bool selected = exchange->select_count > 0 && exchange->select_mode != 0;
  if (selected && (exchange->select_mode == 2 || exchange->select_mode == 3)) {
    say(editing_messages::SYMBOL_DESELECT);
    return editing_messages::SYMBOL_REFUSED_SELECTION;
  }
  edx_select_s area{};
  if (selected) {
    area = exchange->selection[0];
    std::string line;
    // The selection must be exactly one column wide on one line, such as columns 4 to 5. The line
    // is read only then, and the length test keeps the index below within it.
    const bool one = area.start_line == area.end_line && area.end_column == area.start_column + 1 &&
                     read_document_line(area.start_line, &line) >= 0 &&
                     area.start_column < static_cast<int>(line.size());
    if (!one) {
      say(editing_messages::SYMBOL_SINGLE_CHARACTER);
      return editing_messages::SYMBOL_REFUSED_SELECTION;
    }
    const unsigned char c = static_cast<unsigned char>(line[static_cast<size_t>(area.start_column)]);
    // Only the markup characters and bytes from 128 up may be replaced; the unsigned cast keeps
    // the latter from turning negative and failing the comparison.
    if (c != '&' && c != '<' && c != '>' && c < 128) {
      say(editing_messages::SYMBOL_SPECIAL_CHARACTER);
      return editing_messages::SYMBOL_REFUSED_CHARACTER;
    }
  }
  // 3. The font family in force at the caret.
  std::string font_in_force;
  {
    html_file_scan scan;
    scan.set_control_flags(HFS_SILENT);
    if (const int rc = scan.set_mapped_data(document); rc < 0) return rc;
    // The scan stops at the caret, so its style is the one in force there and its flags tell
    // whether the caret lies within a tag or entity.
    scan.set_end_point(exchange->caret_column, exchange->caret_line);
    // Lesser results than severe ones do not stop the insertion.
    if (const int rc = scan.scan_section(); IsSevere(rc)) return rc;
    if (scan.get_scan_flags() & (HFS_ENDS_IN_TAG | HFS_ENDS_IN_ENTITY)) {
      say(editing_messages::SYMBOL_INSIDE_MARKUP);
      return ERROR_CANCEL;
    }
    css_props_s* props = nullptr;
    // Copied into a string because props comes from scan, which ends with this block.
    if (scan.get_context_style(&props) >= 0 && props != nullptr) font_in_force = props->font_family;
  }
  // 4.
  char value_text[32] = {}, name[16] = {}, font[64] = {};
  int code = -1;
  if (parameters.get_parameter("EntityValue", value_text, sizeof value_text, "") >= 0 && value_text[0]) {
    char* end = nullptr;
    const long number = std::strtol(value_text, &end, 0);
    // The whole parameter must be a number: "160x" is ignored and code stays -1, the mark for no
    // code yet. The limit fits the 16-bit value reported at the end.
    if (end != value_text && *end == 0 && number >= 0 && number <= 0xFFFF) code = static_cast<int>(number);
  }
  parameters.get_parameter("EntityName", name, sizeof name, "");
  // The parameter text ends an item at ";": a name comes back without it.
  if (name[0] == '&' && name[std::strlen(name) - 1] != ';' && std::strlen(name) + 1 < sizeof name)
    std::strcat(name, ";");
  parameters.get_parameter("EntityFont", font, sizeof font, "");
  // 5.
  if (!no_query) {
    symbol_choice_s choice{};
    if (const int answer = run_symbol_dialog(this, font_in_force.c_str(), &choice); answer < 0) return answer;
    code = choice.code;
    std::snprintf(name, sizeof name, "%s", choice.entity);
    std::snprintf(font, sizeof font, "%s", choice.font);
  } else if (code < 0 && name[0] == 0) {
    if (!silent) mb::internal("editing::html_insert_symbol", "Character Parameter Required", 5, -1);
    return editing_messages::SYMBOL_NO_CHARACTER;
  }
  dtd* vocabulary = parser.get_dtd();
  // Reached with a name alone. It is looked up as given, then without its ampersand and semicolon;
  // if both fail, code stays -1 and the name is written as it is.
  if (code < 0 && vocabulary != nullptr) {
    uint32_t named = 0;
    std::string bare = name;
    if (!bare.empty() && bare.front() == '&') bare.erase(0, 1);
    if (!bare.empty() && bare.back() == ';') bare.pop_back();
    if (vocabulary->char_entity_to_value(name, &named) >= 0 || vocabulary->char_entity_to_value(bare.c_str(), &named) >= 0)
      code = static_cast<int>(named & 0xFFFF);
  }
  // 6.
  const bool numeric = vocabulary != nullptr && (vocabulary->dtd_flags & DTD_FLAG_XML_CHAR_REFS) != 0;
  const bool edgar = (app()->flags & 0x1000000u) != 0;
  const char* wrapper = edgar && parser.is_dtd_xml() == 0 ? "FONT" : "SPAN";
  std::string text;
  // A font already in force at the caret needs no element of its own, so the reference is written
  // bare.
  const bool wrap = font[0] != 0 && !same_font(font, font_in_force);
  if (wrap) text = std::string("<") + wrapper + " STYLE=\"font-family: " + quoted_font(font) + "\">";
  if (numeric && code >= 0) {
    uint32_t unicode_code = static_cast<uint32_t>(code);
    // Codes 127 to 159 are taken as characters of the ANSI code page and converted, since Unicode
    // has control characters there. Under Windows-1252, 128 becomes 8364.
    if (code >= 127 && code <= 159) unicode::ansi_char_to_unicode(static_cast<char>(code), &unicode_code);
    text += "&#" + std::to_string(unicode_code) + ";";
  } else if (name[0]) {
    text += name;
  } else {
    // code is never negative here: with an empty name, a missing code has already led to a return,
    // and the dialog delivers an unsigned one.
    char reference[character_entities::CE_MAX_ENTITY_SIZE] = {};
    if (vocabulary == nullptr || vocabulary->value_to_char_entity(static_cast<uint32_t>(code), reference) < 0 ||
        reference[0] == 0)
      std::snprintf(reference, sizeof reference, "&#%d;", code);
    text += reference;
  }
  if (wrap) text += std::string("</") + wrapper + ">";
  // 7.
  if (const int opened = exchange->transaction_open(1); opened < 0) return opened;
  md_segment_s segment{};
  // area was saved before the dialog ran, so the region written is the one whose character was
  // checked.
  if (selected)
    segment.region = {area.start_column, area.start_line, area.end_column, area.end_line};
  else
    segment.region = {exchange->caret_column, exchange->caret_line, exchange->caret_column, exchange->caret_line};
  segment.text = text.data();
  if (const int rc = exchange->write_segment(&segment); rc < 0) return abandon_transaction(rc);
  exchange->transaction_close();
  exchange->reset_select(0);
  exchange->set_caret_position(segment.end_column_after, segment.end_line_after);
  exchange->update_window_as_required(0);
  // 8.
  support::set_function_response("EntityValue", static_cast<uint16_t>(code < 0 ? 0 : code));
  // Passed through "%s", so a percent sign in the name is not read as a format.
  support::set_function_response("EntityName", "%s", name);
  support::set_function_response("EntityFont", "%s", font);
  return 0;
}
