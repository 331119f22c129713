// Button, check box, date and time picker, hypertext link and IP address
// control functions of script dialogs: each passes the guard with its
// control's window class, then sends the control its messages.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_windows/script_controls.h"
#include "FrameWork/Support/fn_windows/script_dialogs.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_handles.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "FrameWork/Support/strings/date_parse.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;
using namespace sl_controls;

namespace {

// The window classes the guard is run with. A check box is a button with another style in Windows,
// so the check box functions pass BUTTON too.
constexpr char BUTTON[] = "button";
constexpr char DATE_PICKER[] = "SysDateTimePick32";
constexpr char LINK[] = "syslink";
constexpr char IP_ADDRESS[] = "SysIPAddress32";

// The two refusals of current_notification: no notification from the wanted control is being
// handled, or one is but with another code. Both have the top bit set, so they are negative as
// ints like the other error codes.
constexpr int NO_NOTIFICATION = static_cast<int>(0x8A000001u);
constexpr int OTHER_NOTIFICATION = static_cast<int>(0x8A000002u);
// Room for a button's caption when it is read and for the text given to a picker, terminator
// included. GetWindowTextA cuts a longer caption to 255 characters.
constexpr int TEXT_SIZE = 256;

// Wide text as bytes: a character below 256 is its own byte, others "?".
std::string narrow(const char16_t* text, size_t limit) {
  // The limit bounds the scan because the source is a fixed array, and a zero ends it earlier.
  // 0x00E9 becomes the byte E9, 0x20AC becomes "?", and a surrogate pair gives two "?", one for
  // each half.
  std::string out;
  for (size_t i = 0; i < limit && text[i] != 0; ++i) out += text[i] < 256 ? static_cast<char>(text[i]) : '?';
  return out;
}

// The text of a control, any length.
std::string window_text(HWND window) {
  // A null window has length 0 and so gives an empty string. The reported length can be larger
  // than the real text, which is why the result is built up to the terminator and not from the
  // length.
  int length = GetWindowTextLengthA(window);
  if (length <= 0) return std::string();
  std::vector<char> buffer(static_cast<size_t>(length) + 1, 0);
  GetWindowTextA(window, buffer.data(), length + 1);
  return buffer.data();
}

}  // namespace

// ---- Buttons and check boxes ----

int script::button_get_text(sp_call_s* call) {
  // A parameter error ends the call at once. A guard refusal still answers with a string, an empty
  // one, so the script gets the same type of value either way.
  int id = 0, guard = 0;
  int result = only_id(this, call, &id, BUTTON, &guard);
  if (result < 0) return result;
  if (guard < 0) return set_return_value(call, "");
  char text[TEXT_SIZE] = "";
  GetWindowTextA(control(this, id), text, sizeof text);
  return set_return_value(call, text);
}

// The order here is shared by the setters below: id and guard, the remaining parameters, the check
// that none follow, and only then the guard's code. A call with wrong parameters is therefore
// reported as such even when the guard refuses it.
int script::button_set_text(sp_call_s* call) {
  int n = 0, id = 0, guard = 0, error = 0;
  int result = id_and_guard(this, call, &n, &id, BUTTON, 1, &guard);
  if (result < 0) return result;
  char* text = get_parameter_as_astring(call, &n, &error);
  // A null without a negative code is turned into SP_ERROR_TYPE, so that a missing text cannot
  // leave with a result that reads as success.
  if (text == nullptr) return error < 0 ? error : SP_ERROR_TYPE;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (guard < 0) return set_return_code_value(call, guard);
  SetWindowTextA(control(this, id), text);
  return set_return_value(call, 0);
}

int script::button_set_image(sp_call_s* call) {
  // Only a result of 1 leaves the call without a value, which is then set to 0 here. Anything else
  // has been answered already or is a parameter error, and setting a value again would hide it.
  int set = set_image(this, call, BUTTON, BM_SETIMAGE);
  return set == 1 ? set_return_value(call, 0) : set;
}

// The value is the button's own check state: 0 cleared, 1 checked, 2 undetermined. A guard refusal
// also answers 0.
int script::checkbox_get_state(sp_call_s* call) {
  int id = 0, guard = 0;
  int result = only_id(this, call, &id, BUTTON, &guard);
  if (result < 0) return result;
  if (guard < 0) return set_return_value(call, 0);
  return set_return_value(call, static_cast<int>(SendDlgItemMessageA(current_dialog_window, id, BM_GETCHECK, 0, 0)));
}

// The state is required here, unlike in checkbox_set_state, and goes to bc::highlight as given.
// code_value makes a negative answer the last error as well.
int script::checkbox_highlight(sp_call_s* call) {
  int n = 0, id = 0, guard = 0, state = 0;
  int result = id_and_guard(this, call, &n, &id, BUTTON, 1, &guard);
  if (result < 0) return result;
  if ((result = get_parameter(call, &n, &state)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (guard < 0) return set_return_code_value(call, guard);
  return code_value(this, call, bc::highlight(current_dialog_window, id, state));
}

int script::checkbox_set_state(sp_call_s* call) {
  // The state starts at 1, so a call with the id alone checks the box.
  int n = 0, id = 0, guard = 0, state = 1;
  int result = id_and_guard(this, call, &n, &id, BUTTON, 1, &guard);
  if (result < 0) return result;
  if ((result = optional_int(this, call, &n, &state, 1)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (guard < 0) return set_return_code_value(call, guard);
  // The unsigned comparison catches negative values too: -1 becomes 4294967295 and is refused,
  // while 0, 1 and 2 pass. The test comes after the guard, so a refused control is reported before
  // a bad state.
  if (static_cast<uint32_t>(state) > 2) return code_value(this, call, RANGE_2);
  SendDlgItemMessageA(current_dialog_window, id, BM_SETCHECK, static_cast<WPARAM>(state), 0);
  return set_return_value(call, 0);
}

// ---- Date and time pickers ----

namespace {

// The picker's value, or ERROR_EOD when it holds no date.
int picker_value(script* s, int id, SYSTEMTIME* value) {
  // The message fills *value only when it answers GDT_VALID. A picker whose date is switched off
  // and a message that failed both end as ERROR_EOD, and the caller must not use *value then.
  LRESULT kind = SendDlgItemMessageA(s->current_dialog_window, id, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(value));
  return kind == GDT_VALID ? 0 : ERROR_EOD;
}

// One body for both getters. A picker holding 5 March 2024, 14:07:09 gives "2024-03-05" when time
// is false and "14:07:09" when it is true.
int picker_text(script* s, sp_call_s* call, bool time) {
  int id = 0, guard = 0;
  int result = only_id(s, call, &id, DATE_PICKER, &guard);
  if (result < 0) return result;
  if (guard < 0) return s->set_return_value(call, "");
  SYSTEMTIME value{};
  // An empty picker gives an empty string, just as a guard refusal does. Here the last error is
  // set to ERROR_EOD, which marks the case for the script.
  if (picker_value(s, id, &value) < 0) {
    s->set_last_error(ERROR_EOD);
    return s->set_return_value(call, "");
  }
  // The widths in the formats are minimums. Even with five digits in each of the three 16-bit
  // fields the text needs 15 digits, 2 separators and a terminator, 18 bytes in all.
  char text[32];
  if (time)
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", value.wHour, value.wMinute, value.wSecond);
  else
    std::snprintf(text, sizeof text, "%04u-%02u-%02u", value.wYear, value.wMonth, value.wDay);
  return s->set_return_value(call, text);
}

// One body for both setters, with three outcomes: an empty date switches the picker's date off, a
// date or a full date with time is parsed as a whole, and a time alone gets a fixed date. Text
// that does not parse is answered with the parser's code and the picker stays as it was.
int set_picker(script* s, sp_call_s* call, bool time) {
  int n = 0, id = 0, guard = 0;
  char text[TEXT_SIZE];
  int result = id_and_guard(s, call, &n, &id, DATE_PICKER, 1, &guard);
  if (result < 0) return result;
  if ((result = s->get_parameter(call, &n, text, sizeof text)) < 0) return result;
  if ((result = s->check_last_parameter(call, n)) < 0) return result;
  if (guard < 0) return s->set_return_code_value(call, guard);
  SYSTEMTIME value{};
  WORD zone = 0;
  WPARAM kind = GDT_VALID;
  // Looks for the T between date and time, starting at the second character because a time alone
  // may begin with one. "T14:30" gives null and is a time, "2024-03-05T14:30" is found at index 10
  // and is a full date. Empty text is searched from its terminator, so the search does not start
  // beyond it.
  const char* t = time ? std::strpbrk(text + (text[0] ? 1 : 0), "Tt") : nullptr;
  // Only the date setter takes empty text as "no date". An empty text for the time setter goes to
  // the time parser below.
  if (!time && text[0] == 0) {
    kind = GDT_NONE;
  } else if (!time || t != nullptr) {
    int parsed = date::iso_string_to_date_time(text, &value, &zone);
    if (parsed < 0) return code_value(s, call, parsed);
  } else {
    int parsed = date::iso_string_to_time(text, &value, &zone);
    if (parsed < 0) return code_value(s, call, parsed);
    // The picker takes a whole SYSTEMTIME, and a month or day of 0 is no valid date, so a time
    // alone is given a fixed one. It is filled in after the parse and replaces whatever the parser
    // left in these fields.
    value.wYear = 2015;
    value.wMonth = 1;
    value.wDay = 1;
  }
  // With GDT_NONE the message carries no time, so the pointer is 0.
  SendDlgItemMessageA(s->current_dialog_window, id, DTM_SETSYSTEMTIME, kind,
                      kind == GDT_NONE ? 0 : reinterpret_cast<LPARAM>(&value));
  return s->set_return_value(call, 0);
}

}  // namespace

// The flag picks the half of the SYSTEMTIME: false for the date, true for the time.
int script::date_control_get(sp_call_s* call) { return picker_text(this, call, false); }
int script::time_control_get(sp_call_s* call) { return picker_text(this, call, true); }
int script::date_control_set(sp_call_s* call) { return set_picker(this, call, false); }
int script::time_control_set(sp_call_s* call) { return set_picker(this, call, true); }

// It has no range to set: it checks its control and changes nothing (it
// no longer sends the picker a combo box's drop-down message).
int script::date_control_set_range(sp_call_s* call) {
  int n = 0, id = 0, guard = 0, unused = 1;
  int result = id_and_guard(this, call, &n, &id, DATE_PICKER, 1, &guard);
  if (result < 0) return result;
  // The optional int is read only so that a call that passes one gets through
  // check_last_parameter.
  if ((result = optional_int(this, call, &n, &unused, 1)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (guard < 0) return set_return_code_value(call, guard);
  return set_return_value(call, 0);
}

// ---- Hypertext links ----

namespace {

// The notification the running event handles, when it comes from the id
// and has one of the codes; else the code that says why not.
const NMHDR* current_notification(script* s, int id, int code_a, int code_b, int* refusal) {
  // Outside an event there may be no page or no header, and a header may belong to another
  // control. Both cases give the same refusal, and *refusal stays untouched when a header is
  // returned.
  const NMHDR* header = s->current_page ? s->current_page->c_hdr : nullptr;
  if (header == nullptr || static_cast<int>(header->idFrom) != id) {
    *refusal = NO_NOTIFICATION;
    return nullptr;
  }
  // The system's notification codes are small negative numbers kept in an unsigned field: NM_CLICK
  // is -2, stored as 0xFFFFFFFE. Casting both sides to int makes them comparable.
  int code = static_cast<int>(header->code);
  if (code != code_a && code != code_b) {
    *refusal = OTHER_NOTIFICATION;
    return nullptr;
  }
  // The header belongs to the message being handled, so callers must read what they need before
  // the event returns and must not keep the pointer.
  return header;
}

}  // namespace

// This has an answer only while the script handles a click or the Return key on this link control.
// At other times the cluster is empty and the last error tells which condition failed.
int script::hypertext_control_get_state(sp_call_s* call) {
  int id = 0, guard = 0, refusal = 0;
  int result = only_id(this, call, &id, LINK, &guard);
  if (result < 0) return result;
  if (guard < 0) return empty_cluster(this, call);
  const NMHDR* header =
      current_notification(this, id, static_cast<int>(NM_CLICK), static_cast<int>(NM_RETURN), &refusal);
  if (header == nullptr) {
    set_last_error(refusal);
    return empty_cluster(this, call);
  }
  // The cast depends on the code check before it: a link control sends NM_CLICK and NM_RETURN with
  // an NMLINK, whose first member is the header. With a further code in that check, the structure
  // behind it would have to be the same.
  const auto* link = reinterpret_cast<const NMLINK*>(header);
  char state[16];
  // The state is a set of bit flags, so it is handed over as hex text. "0x", eight digits and the
  // terminator take 11 of the 16 bytes.
  std::snprintf(state, sizeof state, "0x%08X", link->item.state);
  if ((result = set_return_cluster_pair(call, "Index", link->item.iLink)) < 0) return result;
  if ((result = set_return_cluster_pair(call, "State", state, 0)) < 0) return result;
  // The id and the address are fixed wide arrays inside the notification. Their sizes go along as
  // limits, so narrow stays inside them even when one is filled to the end.
  if ((result = set_return_cluster_pair(call, "ID", narrow(link->item.szID, MAX_LINKID_TEXT).c_str(), 0)) < 0) return result;
  return set_return_cluster_pair(call, "URL", narrow(link->item.szUrl, L_MAX_URL_LENGTH).c_str(), 0);
}

int script::hypertext_control_get_text(sp_call_s* call) {
  int id = 0, guard = 0;
  int result = only_id(this, call, &id, LINK, &guard);
  if (result < 0) return result;
  if (guard < 0) return set_return_value(call, "");
  std::string text = window_text(control(this, id));
  // The cut comes before the trim, so blanks that end up last because of the cut are removed too.
  if (text.size() > 1048574) text.resize(1048574);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return set_return_value(call, text.c_str());
}

// Takes the same steps as button_set_text with the link class. The text replaces the whole content
// of the control, link markup included.
int script::hypertext_control_set_text(sp_call_s* call) {
  int n = 0, id = 0, guard = 0, error = 0;
  int result = id_and_guard(this, call, &n, &id, LINK, 1, &guard);
  if (result < 0) return result;
  char* text = get_parameter_as_astring(call, &n, &error);
  if (text == nullptr) return error < 0 ? error : SP_ERROR_TYPE;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (guard < 0) return set_return_code_value(call, guard);
  SetWindowTextA(control(this, id), text);
  return set_return_value(call, 0);
}

// ---- IP address controls ----

namespace {

// Sends a message that needs no parameters. With answer true the result is reduced to 0 or 1 for
// the script; with answer false it is dropped and the call gives 0.
int ip_message(script* s, sp_call_s* call, UINT message, bool answer) {
  int id = 0, guard = 0;
  int result = only_id(s, call, &id, IP_ADDRESS, &guard);
  if (result < 0) return result;
  if (guard < 0) return s->set_return_code_value(call, guard);
  LRESULT value = SendDlgItemMessageA(s->current_dialog_window, id, message, 0, 0);
  return s->set_return_value(call, answer ? (value != 0 ? 1 : 0) : 0);
}

}  // namespace

int script::ip_address_control_clear(sp_call_s* call) { return ip_message(this, call, IPM_CLEARADDRESS, false); }
int script::ip_address_control_is_empty(sp_call_s* call) { return ip_message(this, call, IPM_ISBLANK, true); }

int script::ip_address_control_get_address(sp_call_s* call) {
  int id = 0, guard = 0;
  int result = only_id(this, call, &id, IP_ADDRESS, &guard);
  if (result < 0) return result;
  if (guard < 0) return set_return_value(call, 0);
  DWORD address = 0;
  LRESULT fields = SendDlgItemMessageA(current_dialog_window, id, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address));
  // The message answers with the number of fields that are not blank, 0 to 4. The last error
  // carries that count and not a failure, and it lets a script tell an empty control from 0.0.0.0.
  set_last_error(static_cast<int>(fields));
  return set_return_value(call, static_cast<uint32_t>(address));
}

int script::ip_address_control_get_state(sp_call_s* call) {
  int id = 0, guard = 0, refusal = 0;
  int result = only_id(this, call, &id, IP_ADDRESS, &guard);
  if (result < 0) return result;
  if (guard < 0) return empty_cluster(this, call);
  // Only one code is wanted, so it fills both code parameters. The cast to NMIPADDRESS further
  // down relies on this check, because other notifications carry other structures.
  int code = static_cast<int>(IPN_FIELDCHANGED);
  const NMHDR* header = current_notification(this, id, code, code, &refusal);
  if (header == nullptr) {
    set_last_error(refusal);
    return empty_cluster(this, call);
  }
  const auto* change = reinterpret_cast<const NMIPADDRESS*>(header);
  // The field is counted from 0 at the left.
  if ((result = set_return_cluster_pair(call, "Field", change->iField)) < 0) return result;
  return set_return_cluster_pair(call, "Value", change->iValue);
}

int script::ip_address_control_set_address(sp_call_s* call) {
  int n = 0, id = 0, guard = 0;
  // Read as unsigned and packed as ip_address_control_get_address returns it, so a value read from
  // one control can be set in another.
  uint32_t address = 0;
  int result = id_and_guard(this, call, &n, &id, IP_ADDRESS, 1, &guard);
  if (result < 0) return result;
  if ((result = get_parameter(call, &n, &address)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (guard < 0) return set_return_code_value(call, guard);
  SendDlgItemMessageA(current_dialog_window, id, IPM_SETADDRESS, 0, static_cast<LPARAM>(address));
  return set_return_value(call, 0);
}

int script::ip_address_control_set_focus(sp_call_s* call) {
  int n = 0, id = 0, guard = 0, field = 0;
  int result = id_and_guard(this, call, &n, &id, IP_ADDRESS, 1, &guard);
  if (result < 0) return result;
  if ((result = get_parameter(call, &n, &field)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (guard < 0) return set_return_code_value(call, guard);
  // Fields count from 0 at the left. The number goes to the control as given, without a range
  // check here.
  SendDlgItemMessageA(current_dialog_window, id, IPM_SETFOCUS, static_cast<WPARAM>(field), 0);
  return set_return_value(call, 0);
}

int script::ip_address_control_set_range(sp_call_s* call) {
  // The defaults 0 and 255 are the widest range a field can have, so a call with the id alone
  // lifts an earlier limit.
  int n = 0, id = 0, guard = 0, low = 0, high = 255;
  int result = id_and_guard(this, call, &n, &id, IP_ADDRESS, 1, &guard);
  if (result < 0) return result;
  if ((result = optional_int(this, call, &n, &low, 0)) < 0) return result;
  if ((result = optional_int(this, call, &n, &high, 255)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (guard < 0) return set_return_code_value(call, guard);
  const char* refusal = nullptr;
  int code = 0;
  // The unsigned comparison refuses negative numbers as well. The tests run in order and the first
  // failure wins: with 300 for both values only 'lo' is reported. The codes name the place in the
  // call, where 'lo' is the second parameter and 'hi' the third.
  if (static_cast<uint32_t>(low) > 255) {
    refusal = "'lo' range error (0 to 255)";
    code = RANGE_2;
  } else if (static_cast<uint32_t>(high) > 255) {
    refusal = "'hi' range error (0 to 255)";
    code = RANGE_3;
  } else if (low >= high) {
    // Equal bounds are refused too, so 10 and 10 fail while 10 and 11 pass.
    refusal = "'lo' must be less than 'hi'";
    code = RANGE_2;
  }
  if (refusal != nullptr) {
    // The refusal reaches the script three ways: the code as last error, the text as its message
    // and the code as the value. The text goes through "%s" so that it is not itself read as a
    // format.
    set_last_error(code);
    set_last_error("%s", refusal);
    return set_return_code_value(call, code);
  }
  // The range travels as one word with the upper bound in the high byte: 10 to 200 becomes 200 *
  // 256 + 10 = 51210. The checks above keep each bound within its byte.
  SendDlgItemMessageA(current_dialog_window, id, IPM_SETRANGE, 0, static_cast<LPARAM>(high * 256 + low));
  return set_return_value(call, 0);
}
