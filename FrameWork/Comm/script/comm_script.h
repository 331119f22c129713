// The communications library's start-up and its script group "Comm"
// (0x52): e-mail set-up and sending, serial ports as "Serial Object" and
// POP3 mailboxes as "POP Object" handles.
#pragma once
#include <cstdint>

#include "FrameWork/Support/strings/token_table.h"

struct dll_control_s;
struct sl_dll_session_s;
struct sp_call_s;
class script;
class pop3;
class serial_port;

namespace comm {

constexpr uint32_t GROUP_CODE = 0x52000000;
constexpr int SERIAL_OBJECT = 0x52000001;
constexpr int POP_OBJECT = 0x52000005;

// 0, or ERROR_PARAMETER (after the box) for a record that is not an
// application record.
int set_app_data(dll_control_s* record);
int dll_destroy();
// The record kept by the start-up; the base library's before it.
dll_control_s* app();

int script_register();
int script_destroy(sl_dll_session_s* session);
int script_object_release(sl_dll_session_s* session, int handle_index);
int script_get_object_description(sl_dll_session_s* session, int object_type, char* text);
pop3* script_find_pop3_object(script* owner, void* handle);
serial_port* script_find_serial_object(script* owner, void* handle);
int script_function_dispatch(sl_dll_session_s* session, uint32_t code, sp_call_s* call);
// The name table, ended by an empty row.
const gtm_s_entry_s* function_table();
// The same names as the image the group registers.
const gtm::sorted_image_s* function_image();

int sk_email_get_setup(script* owner, sp_call_s* call);
int sk_email_send_message(script* owner, sp_call_s* call);
int sk_email_setup_smtp(script* owner, sp_call_s* call);
int sk_is_email_setup(script* owner, sp_call_s* call);
int sk_is_email_smtp_running(script* owner, sp_call_s* call);
int sk_is_email_smtp_setup(script* owner, sp_call_s* call);
int sk_serial_enumerate_ports(script* owner, sp_call_s* call);
int sk_serial_open(script* owner, sp_call_s* call);
int sk_serial_get_rx_queue_count(script* owner, sp_call_s* call);
int sk_serial_get_link_status(script* owner, sp_call_s* call);
int sk_serial_get_properties(script* owner, sp_call_s* call);
int sk_serial_rx_line(script* owner, sp_call_s* call);
int sk_serial_rx_character(script* owner, sp_call_s* call);
int sk_serial_rx_purge(script* owner, sp_call_s* call);
int sk_serial_set_properties(script* owner, sp_call_s* call);
int sk_serial_tx_block(script* owner, sp_call_s* call);
int sk_serial_tx_string(script* owner, sp_call_s* call);
int sk_serial_tx_with_delay(script* owner, sp_call_s* call);
int sk_serial_tx_purge(script* owner, sp_call_s* call);
int sk_pop_connect(script* owner, sp_call_s* call);
int sk_pop_delete_message(script* owner, sp_call_s* call);
int sk_pop_get_message(script* owner, sp_call_s* call);
int sk_pop_get_message_count(script* owner, sp_call_s* call);
int sk_pop_get_message_header(script* owner, sp_call_s* call);
int sk_pop_get_message_id(script* owner, sp_call_s* call);
int sk_pop_get_message_id_list(script* owner, sp_call_s* call);
int sk_pop_get_message_size_list(script* owner, sp_call_s* call);

}  // namespace comm
