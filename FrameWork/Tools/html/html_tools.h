// html_tools: the HTML source commands of the text edit window. The view
// builds one on its stack for each command, calls one member with the
// exchange of the active window and destroys it.
#pragma once
#include <cstdint>
#include <string>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/parameter.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "Platform/win_types.h"

class mapped_data;
struct dll_control_s;

namespace html_tools_messages {
constexpr int NAME_NOT_FOUND = 3031;
constexpr int NO_SELECTION = 3101;
constexpr int NO_REFERENCE_ELEMENT = 3102;
constexpr int CONFLICTING_REFERENCES = 3103;
constexpr int NO_REFERENCE = 3104;
constexpr int URI_TOO_LARGE = 3105;
constexpr int ONLY_HTTP = 3106;
constexpr int FRAGMENT_NOT_FOUND = 3107;
constexpr int NO_BASIS = 3108;
constexpr int CANNOT_QUALIFY = 3109;
constexpr int NO_OPEN_OR_CLOSE = 3131;
constexpr int NO_CLOSING_TAG = 3132;
}  // namespace html_tools_messages

// The view's private message that moves the caret (mode 2: a block of
// column and line).
constexpr uint32_t HTML_TOOLS_SET_CARET = 2436;

class html_tools {
 public:
  html_tools();
  ~html_tools();
  html_tools(const html_tools&) = delete;
  html_tools& operator=(const html_tools&) = delete;

  // The application record the library reads (its own default until the
  // tools module keeps one), and the module handle of its string table.
  static dll_control_s* app();
  static void keep_app_record(dll_control_s* record);
  static HINSTANCE instance();

  // Moves the caret to the element whose ID (or, on the twelve elements
  // that carry one, NAME) equals the name; null exchange: the active window
  // of the edit manager.
  int go_to_named_position(edit_data_exchange* edx, const char* name);

  // Opens the file or page the link at the caret refers to, or moves to a
  // named position of this document ("#name").
  int open_linked_file(edit_data_exchange* edx);

  // From the open element at the caret: the caret to its closing tag, or
  // the caret after the closing tag and the open tag to there selected.
  int find_closing_tag(edit_data_exchange* edx);
  int select_tag_group(edit_data_exchange* edx);

 private:
  int setup_sgml_stuff(edit_data_exchange* given);
  int setup_sgml_stuff(mapped_data* given);
  uint32_t element_token(const char* name) const;
  uint32_t attribute_token(const char* name) const;
  std::string trimmed_value(uint32_t attribute);
  int closing_tag(edit_data_exchange* edx, bool select);
  int find_link_reference(edit_data_exchange* edx, const char* member, bool back_in_close_tag,
                          bool empty_href_is_error, std::string* value);
  void move_caret(int column, int line);

  template <typename... Args>
  int say(int string_id, Args... args) {
    return silent ? mb::IDOK : mb::ok(instance(), string_id, args...);
  }

  edit_data_exchange* exchange = nullptr;
  mapped_data* document = nullptr;
  sgml_access parser;
  char* item_text = nullptr;
  void* validator = nullptr;
  // The exchange of the active window when a member is called without one.
  edit_data_exchange active_exchange;
  parameter parameters;
  int silent = 0;
};
