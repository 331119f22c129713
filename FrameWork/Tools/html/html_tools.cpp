// The html_tools object: its set-up on a document, the library's string
// table and record, and the go-to-name tool.
#include "FrameWork/Tools/html/html_tools.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Print/print/print.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "Platform/module_path.h"
#include "Platform/win/message.h"

namespace {

// Only the address of this byte matters: it tells platform::module_file_name which module to look
// up and serves as the library's instance handle. Its value is not read.
const char html_tools_library_mark = 0;
// The record given by keep_app_record; while it is null, app() falls back to the default record.
dll_control_s* html_tools_record = nullptr;

// Copies with truncation to the size of the field and a terminating zero; a null text becomes an
// empty string.
void html_tools_copy_text(char* out, size_t size, const char* text) {
  std::snprintf(out, size, "%s", text != nullptr ? text : "");
}

// Builds the fallback record on the first call, through a static initializer that runs once even
// with several threads. Later calls return the same object, so a change made through the pointer
// stays visible to later callers.
dll_control_s* html_tools_default_record() {
  static dll_control_s* made = [] {
    static dll_control_s record{};
    html_tools_copy_text(record.app_name, sizeof record.app_name, "Quorvane Default DLL");
    html_tools_copy_text(record.app_title, sizeof record.app_title, "Quorvane Default DLL");
    html_tools_copy_text(record.app_path, sizeof record.app_path,
                         platform::module_file_name(&html_tools_library_mark).c_str());
    html_tools_copy_text(record.tmp_path, sizeof record.tmp_path, platform::temp_folder().c_str());
    record.hResult = INVALID_HANDLE_VALUE;
    record.hfADM = INVALID_HANDLE_VALUE;
    return &record;
  }();
  return made;
}

// The library's string table, sorted by id.
const support::string_table_entry html_tools_table[] = {
    {3031,
     "|X||Unable to locate \"%s\" in the target file.|Check the spelling of the name, including the upper and lower "
     "case and verify the source document has a NAME or ID tag with the desired bookmark name."},
    {3101, "|X||Text cannot be selected when accessing an external object or file."},
    {3102, "|X||Cannot locate an element containing a reference to an external object."},
    {3103,
     "|I||Tag contains conflicting external references (more than one SRC or HREF). The first item was selected."},
    {3104, "|X||Could not locate an external reference."},
    {3105, "|X||Resulting URI is too large or complex to open."},
    {3106, "|X||Only an HTTP or HTTPS type (schemes) may be referenced."},
    {3107, "|X||Cannot locate:\r\"%s\"\ras NAME or ID position within the target file."},
    {3108,
     "|X||There is no basis to qualify the path for the selected resource.|If the the is untitled and there is no "
     "base reference specified, non-qualified URIs cannot be resolved."},
    {3109, "|X||Unable to qualify the address (0x%08X)."},
    {3121, "|X||Deselect to clean up the complete file."},
    {3131, "|X||Unable to locate open or close tag."},
    {3132, "|X||Unable to locate a matching closing tag."},
    {3141, "|X||Select a linear area of lines to process or deselect to process the complete file."},
    {3142, "|I||No quotes changed."},
    {3143, "|I||One quote changed."},
    {3144, "|I||%d quotes changed."},
    {3145, "|I||Operation canceled, %d quotes changed."},
    {3151, "|X||Select a linear area of lines to process or deselect to process the complete file."},
    {3152, "|I||No characters changed."},
    {3153, "|I||One character changed."},
    {3154, "|I||%d characters changed."},
    {3155, "|I||Operation canceled, %d characters changed."},
    {3161, "|X||Select a linear area of lines to process or deselect to process the complete file."},
    {3162, "|I||No characters changed."},
    {3163, "|I||One character changed."},
    {3164, "|I||%d characters changed."},
    {3165, "|I||Operation canceled, %d characters changed."},
    {3650, "Typographer's Quotes"},
    {3651, "Straight Quotes"},
    {3655, "Character Names"},
    {3656, "ANSI Codes"},
    {3657, "UNICODE Codes"},
};

// Kept as a plain function so that its address can be registered as the table's reader in
// instance().
const char* html_tools_read_entry(int id) { return support::find_table_string(html_tools_table, id); }

// Severe means both top bits are set: 0xC0000005 is severe, 0x80000005 is negative but not severe.
// Callers use the difference to carry on after milder errors.
bool html_tools_severe(int rc) { return (static_cast<uint32_t>(rc) & 0xC0000000u) == 0xC0000000u; }

// Changes only A to Z, so the result does not depend on the locale and other bytes pass unchanged.
std::string html_tools_lower(const char* name) {
  std::string out = name;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Strips blanks at both ends and keeps those inside: " a b\n" becomes "a b", and a text of blanks
// becomes empty.
std::string html_tools_trim(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

// The elements whose NAME names a position.
constexpr const char* HTML_TOOLS_NAMED_ELEMENTS[] = {"A",      "APPLET", "BUTTON", "FORM",   "FRAME",  "IFRAME",
                                                     "IMG",    "INPUT",  "MAP",    "OBJECT", "SELECT", "TEXTAREA"};

// The longest attribute value read for a name.
constexpr int HTML_TOOLS_NAME_LIMIT = 4096;

}  // namespace

// ---- The library ----

dll_control_s* html_tools::app() {
  return html_tools_record != nullptr ? html_tools_record : html_tools_default_record();
}

// Stores the pointer and not a copy, so the record must outlive its use here. Passing null brings
// the default record back.
void html_tools::keep_app_record(dll_control_s* record) { html_tools_record = record; }

// The string table is registered before the handle is first returned, so whoever holds the handle
// can rely on the table being there.
HINSTANCE html_tools::instance() {
  static std::once_flag registered;
  HINSTANCE module = reinterpret_cast<HINSTANCE>(const_cast<char*>(&html_tools_library_mark));
  std::call_once(registered, [module] { support::register_string_table(module, html_tools_read_entry); });
  return module;
}

// ---- The object ----
// Its constructor and destructor are the validator's (validator/), which
// makes and releases the validator state with the object.

int html_tools::setup_sgml_stuff(edit_data_exchange* given) {
  // The exchange is set before the document overload runs, which keeps it because its document is
  // the one passed on. Both null cases stop here without changing the object.
  if (given == nullptr || given->document == nullptr) {
    mb::internal("html_tools::setup_sgml_stuff", 1, -1);
    return ERROR_CONDITION;
  }
  exchange = given;
  return setup_sgml_stuff(given->document);
}

// Binds the object to a document and rereads the call's parameters. The other tools go through
// here first, since they depend on document, parser and silent being current.
int html_tools::setup_sgml_stuff(mapped_data* given) {
  if (given == nullptr) {
    mb::internal("html_tools::setup_sgml_stuff", 2, -1);
    return ERROR_CONDITION;
  }
  document = given;
  // An exchange left from an earlier call on another document is dropped, so that caret moves
  // cannot land in the wrong view.
  if (exchange != nullptr && exchange->document != given) exchange = nullptr;
  // The document's DTD (made when it has none), then the whole document.
  if (const int rc = dtd::set_edit_file_dtd(document, 0, 0); rc < 0) return rc;
  if (const int rc = parser.setup(document, -1, -1, -1, -1); rc < 0) return rc;
  parser.parse.set_comment_mode(2);
  item_text = parser.get_item_buffer();
  dll_control_s* record = app();
  // Read again at each set-up, so silent follows the parameters of the present call and not those
  // of an earlier one.
  parameters.set_parameter_string(record != nullptr ? record->c_function_params : nullptr);
  silent = parameters.is_silent() ? 1 : 0;
  return 0;
}

// Looks the name up as given and then in lower case. Zero means the vocabulary does not know the
// element, or that there is no vocabulary; a caller must not take zero for a real token.
uint32_t html_tools::element_token(const char* name) const {
  dtd* vocabulary = parser.get_dtd();
  uint32_t token = 0;
  if (vocabulary == nullptr) return 0;
  if (vocabulary->element_to_token(name, &token) >= 0 && token != 0) return token;
  // An XML vocabulary knows its names in lower case only.
  if (vocabulary->element_to_token(html_tools_lower(name).c_str(), &token) >= 0) return token;
  return 0;
}

// Works as element_token does, for attribute names, with the same meaning of zero.
uint32_t html_tools::attribute_token(const char* name) const {
  dtd* vocabulary = parser.get_dtd();
  uint32_t token = 0;
  if (vocabulary == nullptr) return 0;
  if (vocabulary->attribute_to_token(name, &token) >= 0 && token != 0) return token;
  if (vocabulary->attribute_to_token(html_tools_lower(name).c_str(), &token) >= 0) return token;
  return 0;
}

// The trimmed value of an attribute of the current tag; empty when it has
// none.
std::string html_tools::trimmed_value(uint32_t attribute) {
  // A zero token comes from attribute_token when the vocabulary lacks the attribute, so no tag can
  // carry it.
  if (attribute == 0) return {};
  // One byte more than the limit, so the terminating zero set below always has room.
  std::vector<char> buffer(HTML_TOOLS_NAME_LIMIT + 1, '\0');
  if (parser.element.get_parameter(attribute, buffer.data(), HTML_TOOLS_NAME_LIMIT) < 0) return {};
  buffer[HTML_TOOLS_NAME_LIMIT] = 0;
  return html_tools_trim(buffer.data());
}

// ---- Go to a named position ----

int html_tools::go_to_named_position(edit_data_exchange* edx, const char* name) {
  // 1. Without an exchange, the active window of the edit manager.
  if (edx == nullptr) {
    // The active window is found through the application record, so this path needs a record that
    // carries an edit manager.
    dll_control_s* record = app();
    auto* manager = record != nullptr ? static_cast<edit_manager*>(record->edit_manager) : nullptr;
    if (manager == nullptr) {
      mb::internal("html_tools::go_to_named_position", 1, -1);
      return ERROR_CONDITION;
    }
    if (const int rc = manager->get_active_edx(&active_exchange, 0x400000, 1); rc < 0) return rc;
    // A member is used and not a local, because setup_sgml_stuff keeps this pointer in exchange
    // after the method has returned.
    edx = &active_exchange;
  }
  if (const int rc = setup_sgml_stuff(edx); rc < 0) return rc;
  // A null name becomes empty. An empty name matches no tag, so the search runs to the end and
  // reports it as not found.
  const std::string wanted = name != nullptr ? name : "";
  // 2. Every tag: ID on any element, NAME on the twelve.
  const uint32_t id = attribute_token("ID"), name_attribute = attribute_token("NAME");
  // The tokens are resolved once before the loop; elements the vocabulary does not know are left
  // out, so zero is not in the list.
  std::vector<uint32_t> named;
  for (const char* element : HTML_TOOLS_NAMED_ELEMENTS)
    if (const uint32_t token = element_token(element); token != 0) named.push_back(token);
  sgml_parse& parse = parser.parse;
  // The range is reset to the whole document, so the search does not depend on where the caret is.
  parse.set_data_range(-1, -1, -1, -1);
  while (true) {
    const int rc = parse.next_item();
    // The end of the data is tested before the severity check, so that it leads to the not-found
    // message below and not to a plain return.
    if (rc == ERROR_EOD) break;
    if (html_tools_severe(rc)) return rc;
    if (parse.item_type != SPI_TYPE_TAG) continue;
    const uint32_t token = parser.element.data.element;
    if (!sgml_element::is_tag_element(token) || sgml_element::is_close_tag(token)) continue;
    // The comparison is case-sensitive and trims the tag's value but not the wanted name: ID=" top
    // " matches "top", while "Top" does not. A tag without an ID gives an empty value, which
    // cannot match here.
    bool found = !wanted.empty() && trimmed_value(id) == wanted;
    if (!found && !wanted.empty())
      for (uint32_t element : named)
        if (element == token) {
          found = trimmed_value(name_attribute) == wanted;
          break;
        }
    // The first match in document order wins when a name occurs twice.
    if (!found) continue;
    // 3. The caret at the start of the tag.
    move_caret(parse.item_start_x, parse.item_start_y);
    return 0;
  }
  say(html_tools_messages::NAME_NOT_FOUND, wanted.c_str());
  return ERROR_EOD;
}

// The caret to a place through the view, or on the exchange itself when it
// has no window.
void html_tools::move_caret(int column, int line) {
  if (exchange->window != nullptr) {
    // The array holds column, then line, and the 2 in the message is its length. The call is
    // synchronous, so the array may live on the stack.
    int block[2] = {column, line};
    win::SendMessageA(exchange->window, HTML_TOOLS_SET_CARET, 2, reinterpret_cast<LPARAM>(block));
  } else {
    // Without a view to keep them together, the caret and edit positions are both set here.
    exchange->caret_column = exchange->edit_column = column;
    exchange->caret_line = exchange->edit_line = line;
  }
}

// ---- Closing tags ----

int html_tools::find_closing_tag(edit_data_exchange* edx) { return closing_tag(edx, false); }

int html_tools::select_tag_group(edit_data_exchange* edx) { return closing_tag(edx, true); }

// Shared by both closing tag tools. A scan up to the caret finds the innermost open element, then
// the parser walks forward from that element's start tag, counting tags of the same element until
// they balance. With select, the whole group is selected; otherwise the caret goes to the start of
// the closing tag.
int html_tools::closing_tag(edit_data_exchange* edx, bool select) {
  // 1. The open elements from the start of the document to the caret.
  if (const int rc = setup_sgml_stuff(edx); rc < 0) return rc;
  // The caret bounds the scan, so elements opened after it are not on the stack.
  const int x = exchange->caret_column, y = exchange->caret_line;
  html_file_scan scan;
  scan.set_control_flags(HFS_SILENT);
  if (const int rc = scan.set_mapped_data(document); rc < 0) return rc;
  if (const int rc = scan.set_end_point(x, y); rc < 0) return rc;
  if (const int rc = scan.scan_section(); html_tools_severe(rc)) return rc;
  // 2.
  const int depth = scan.stack_count();
  if (depth <= 0) {
    say(html_tools_messages::NO_OPEN_OR_CLOSE);
    return ERROR_CANCEL;
  }
  // 3. A text run stands for the element that holds it.
  int index = depth - 1;
  // With HTML, BODY, P and a text run open, index goes from 3 to 2 and P is used. A text run alone
  // on the stack has no holder and stays as it is.
  if (scan.stack_entry(index)->element_token == CFS_TEXT_TOKEN && index > 0) --index;
  const cfs_stack_s open = *scan.stack_entry(index);
  // The matching closing tag counts the same element opened again inside
  // (a DIV in a DIV), and blocks in between do not end the search.
  const uint32_t open_form = (open.element_token & 0x000FFFFFu) | 0x10000000u;
  // The low 20 bits identify the element and the bits above give the form of the tag: for an
  // element part of 0x00123, the opening form is 0x10000123 and the closing form 0x20000123.
  const uint32_t close_form = (open.element_token & 0x000FFFFFu) | 0x20000000u;
  sgml_parse& parse = parser.parse;
  // The range starts at the element's own start tag, so the first tag read raises the count to 1.
  if (const int rc = parse.set_data_range(open.s_x, open.s_y, -1, -1); rc < 0) return rc;
  // For a DIV holding another DIV the count goes 1, 2, 1, 0, and the search stops at the outer
  // closing tag.
  int nested = 0;
  bool found = false;
  while (true) {
    const int rc = parse.next_item();
    if (rc == ERROR_EOD) break;
    if (html_tools_severe(rc)) return rc;
    // An item read with a milder error is not counted, even if it looks like a tag.
    if (rc < 0 || parse.item_type != SPI_TYPE_TAG) continue;
    const uint32_t token = parser.element.data.element;
    if (token == open_form) {
      ++nested;
    } else if (token == close_form && --nested == 0) {
      found = true;
      break;
    }
  }
  if (!found) {
    say(html_tools_messages::NO_CLOSING_TAG);
    return ERROR_CANCEL;
  }
  // 4.
  if (!select) {
    move_caret(parse.item_start_x, parse.item_start_y);
  } else {
    const int end_x = parse.item_end_x, end_y = parse.item_end_y;
    // The caret moves before the selection is set, and it stands at the selection's end, after the
    // closing tag.
    move_caret(end_x, end_y);
    exchange->set_select(open.s_x, open.s_y, end_x, end_y, 1, 0);
  }
  exchange->update_window(select ? 8 : 4);
  return 0;
}

// ---- Links ----

// The reference of the link at the caret: the first HREF or SRC of the tag
// at the caret or of the nearest A start tag at most 100 lines back.
int html_tools::find_link_reference(edit_data_exchange* edx, const char* member, bool back_in_close_tag,
                                    bool empty_href_is_error, std::string* value) {
  // 1.
  if (edx != nullptr && edx->select_count > 0 && edx->select_mode != 0 && edx->select_mode != 4) {
    // This path returns before setup_sgml_stuff, so the exchange is set by hand.
    exchange = edx;
    say(html_tools_messages::NO_SELECTION);
    return ERROR_CANCEL;
  }
  // 2.
  if (const int rc = setup_sgml_stuff(edx); rc < 0) return rc;
  int column = exchange->caret_column;
  const int line = exchange->caret_line;
  // The column is converted in place for the parser; the line stays as it is.
  exchange->get_native_position(&column, line);
  sgml_parse& parse = parser.parse;
  const int at = parse.get_tag_at_position(column, line);
  // A milder negative result is no failure here: it means the caret is outside a tag, and the
  // search back for an anchor follows.
  if (html_tools_severe(at)) return at;
  // 3.
  const bool in_tag = at >= 0;
  // With back_in_close_tag, a caret in a closing tag searches back for the anchor's start tag,
  // which carries the HREF. Without it, the closing tag itself is examined.
  if (!in_tag || (back_in_close_tag && sgml_element::is_close_tag(parser.element.data.element))) {
    // The list of tokens ends with a zero.
    const uint32_t anchors[] = {element_token("A"), 0};
    const int found = parse.look_back_for_element(nullptr, 0, column, line, anchors, nullptr, 100);
    if (html_tools_severe(found)) return found;
    if (found < 0) {
      say(html_tools_messages::NO_REFERENCE_ELEMENT);
      return ERROR_EOD;
    }
  }
  // 4.
  const sgml_data_s& data = parser.element.data;
  // Whether the tag was at the caret or found by looking back, the parser's current element is now
  // the one to read.
  if (data.parameter_count == 0 || data.parameters == nullptr) {
    say(html_tools_messages::NO_REFERENCE);
    return ERROR_EOD;
  }
  // 5.
  const uint32_t href = attribute_token("HREF"), src = attribute_token("SRC");
  // Zero means nothing chosen yet. The first HREF or SRC in written order is kept, so a tag with
  // SRC before HREF yields the SRC.
  uint32_t chosen = 0;
  for (int i = 0; i < data.parameter_count; ++i) {
    const sgml_parameter_s& slot = data.parameters[i];
    if ((slot.flags & SGML_PARAM_DELETED) != 0) continue;
    // The test for zero is needed because href or src is itself zero when the vocabulary lacks
    // that attribute, and an unknown parameter would then match.
    if (slot.token == 0 || (slot.token != href && slot.token != src)) continue;
    if (chosen == 0) {
      chosen = slot.token;
      continue;
    }
    // Reported once and not treated as an error: the loop ends at the second reference and the
    // first is still used.
    say(html_tools_messages::CONFLICTING_REFERENCES);
    break;
  }
  if (chosen == 0) {
    say(html_tools_messages::NO_REFERENCE);
    return ERROR_EOD;
  }
  // 6.
  std::vector<char> buffer(HTML_TOOLS_NAME_LIMIT + 1, '\0');
  // The attribute was just seen on this tag, so a failed read is reported as an internal error
  // under the calling tool's name.
  if (parser.element.get_parameter(chosen, buffer.data(), HTML_TOOLS_NAME_LIMIT) < 0) {
    mb::internal(member, 1, -1);
    return ERROR_CONDITION;
  }
  buffer[HTML_TOOLS_NAME_LIMIT] = 0;
  *value = buffer.data();
  // Only an empty HREF is refused. An empty SRC still succeeds, so callers can receive an empty
  // value.
  if (empty_href_is_error && chosen == href && value->empty()) {
    mb::internal(member, 2, -1);
    return ERROR_CONDITION;
  }
  return 0;
}

// Opens the link's target through the application's open_file hook and then goes to its fragment.
// A link that is only a fragment stays in this document and needs no file.
int html_tools::open_linked_file(edit_data_exchange* edx) {
  std::string value;
  if (const int rc = find_link_reference(edx, "html_tools::open_linked_file", true, true, &value); rc < 0) return rc;
  // Taken while the parser still stands on the link's tag; it later decides the file type and
  // whether the fragment is followed.
  const uint32_t element = parser.element.data.element;
  // 1. A position in this document.
  if (value[0] == '#') return go_to_named_position(exchange, value.substr(1, 4095).c_str());
  // 2.
  std::vector<char> address(4096, '\0');
  int flags = 0;
  file::qualify_url(document, value.c_str(), address.data(), &flags);
  address[4095] = 0;
  // The written and the qualified address share one limit: 91 and 4000 characters pass, 92 and
  // 4000 do not.
  if (value.size() + std::strlen(address.data()) > 4091) {
    say(html_tools_messages::URI_TOO_LARGE);
    return ERROR_CANCEL;
  }
  // 3.
  auto parts = std::make_unique<uri_components_s>();
  file::get_uri_components(address.data(), parts.get());
  // 4.
  int type = file_types::get_file_type_by_extension(value.c_str());
  // The extension of the written value decides first. The element is consulted only when that
  // gives no type, and an element outside these four, such as IMG, leaves the type at 0.
  if (type <= 0) {
    type = 0;
    if (element == element_token("LINK") || element == element_token("STYLE")) type = 6405;
    else if (element == element_token("SCRIPT")) type = 26630;
    else if (element == element_token("A")) type = 6401;
  }
  // 5.
  dll_control_s* record = app();
  if (record == nullptr || record->frame == nullptr) {
    mb::internal("html_tools::open_linked_file", 3, -1);
    return ERROR_CONDITION;
  }
  if (record->open_file == nullptr) {
    mb::internal("html_tools::open_linked_file", 4, -1);
    return ERROR_CONDITION;
  }
  // 6.
  const std::string fragment = parts->name_position >= 0 ? parts->name : "";
  // The fragment must be copied before this call cuts it from the address, as the file is opened
  // without it.
  file::clip_id_reference(address.data());
  // 7.
  if (parts->scheme_type == URI_SCHEME_HTTP || parts->scheme_type == URI_SCHEME_HTTPS) {
    for (char* p = address.data(); *p != 0; ++p)
      if (*p == '\\') *p = '/';
  } else if (parts->scheme_type != URI_SCHEME_NONE) {
    say(html_tools_messages::ONLY_HTTP);
    return ERROR_CANCEL;
  }
  // The request points into the address buffer, which stays alive until open_file returns.
  print_open_file_s request{address.data(), type, 0};
  if (const int rc = record->open_file(&request); rc < 0) return rc;
  // 8. The window just opened is the active one.
  if (fragment.empty() || element != element_token("A")) return 0;
  // The null exchange makes the search use the active window. Afterwards exchange and document
  // refer to the opened file and no longer to the one with the link.
  const int rc = go_to_named_position(nullptr, fragment.c_str());
  // Success and severe errors are returned unchanged. A milder failure, such as ERROR_EOD for a
  // missing name, becomes ERROR_CANCEL with a message, and the opened file stays open.
  if (rc >= 0 || html_tools_severe(rc)) return rc;
  say(html_tools_messages::FRAGMENT_NOT_FOUND, fragment.c_str());
  return ERROR_CANCEL;
}
