// What the handlers of the script group "Dialog" share: a parameter reader
// that keeps the first parameter error, the result kinds with their failure
// values, and the check that an id names a data grid of the running dialog.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "FrameWork/Support/core/window_message.h"
#include "Platform/win_types.h"

class script;
struct sp_call_s;

namespace dialog_script {

// How a function answers: a code (its failure is the check's code), a code
// whose failure is a fixed value, a signed value, a text or an array.
enum result_kind { CODE, VALUE, SIGNED, TEXT, ARRAY };

// Reads parameters in order; after the first error every read is skipped
// and `error` holds the engine's code.
struct reader {
  script* owner;
  sp_call_s* call;
  int n = 0;
  int error = 0;
  bool integer(int* out);
  bool dword(uint32_t* out);
  bool optional(int* out);
  bool optional(uint32_t* out);
  // A string of at most size - 1 characters (0: any length).
  bool text(std::string* out, int size);
  bool optional_text(std::string* out, int size);
  bool more() const;
  bool end();
  bool take(int result);
};

HWND dialog_of(script* owner);
int check_grid(script* owner, int id);
int code_result(script* owner, sp_call_s* call, int code);
int int_result(script* owner, sp_call_s* call, int value, int failure);
int text_result(script* owner, sp_call_s* call, const char* text);
int empty_array(script* owner, sp_call_s* call);
// The failure value of a kind, with `code` as the last error when negative.
int fail(script* owner, sp_call_s* call, result_kind kind, int code, int value);

// A message to the dialog's control `id`, its answer cut to an int.
inline int sent(HWND dialog, int id, UINT message, WPARAM wparam, LPARAM lparam) {
  return static_cast<int>(message::send_control(dialog, id, message, wparam, lparam));
}

// DataControlLoadList's items, each handed to `add` with the first word of
// its LB_ADDSTRING: a text holding a CR is read as lines (trailing blanks
// removed, the first empty line ends the list, longer lines in pieces of
// LOAD_LIST_LINE_LIMIT, CSV rows when `comma`); else one holding a comma
// is one CSV record whose non-empty fields (at most LOAD_LIST_FIELD_LIMIT
// characters) are items; else its words are.
constexpr size_t LOAD_LIST_LINE_LIMIT = 1016, LOAD_LIST_FIELD_LIMIT = 1024;
void load_list_items(const std::string& list, bool comma, const std::function<void(const std::string&, uint32_t)>& add);

// The request flags of BrowseSaveFile: the caller's own flags and folder,
// the extension added when one is given, and the script flags BSF_EDGAR_NAME
// (1) and BSF_NO_OVERWRITE_CHECK (2) as their request flags.
uint32_t save_request_flags(uint32_t script_flags, bool with_extension);

}  // namespace dialog_script
