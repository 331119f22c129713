// The "Comm" script functions for e-mail and POP3 mailboxes, and the
// group's name table and dispatcher.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/Comm/mail/mail.h"
#include "FrameWork/Comm/mail/pop3.h"
#include "FrameWork/Comm/mail/postmaster.h"
#include "FrameWork/Comm/mail/postmaster_settings.h"
#include "FrameWork/Comm/script/comm_script.h"
#include "FrameWork/Comm/script/attachment_element.h"
#include "FrameWork/Comm/script/comm_script_detail.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_names.h"
#include "FrameWork/Support/strings/xstring_html.h"

namespace {

using comm::detail::code_result;
using comm::detail::empty_list;
using comm::detail::INVALID_HANDLE;

constexpr int ZERO_MESSAGE_NUMBER = static_cast<int>(0x84000FEEu);
constexpr int RECIPIENT_ERROR = ERROR_RANGE | 1;
constexpr int CONTENT_ERROR = ERROR_RANGE | 2;
constexpr int UNKNOWN_DATA_HANDLE = ERROR_CONTEXT | 6;
constexpr int MAX_ATTACHMENT_ELEMENTS = 255;

enum : uint32_t {
  EmailAddAttachment = 0x52000011,
  EmailAddRecipients = 0x52000012,
  EmailCreateMessage = 0x52000013,
  EmailGetSendMode = 0x52000014,
  EmailGetSetup = 0x52000026,
  EmailSendMessage = 0x52000016,
  EmailSetFrom = 0x52000015,
  EmailSetMessage = 0x52000017,
  EmailSetSubject = 0x52000018,
  EmailSetupSMTP = 0x52000019,
  IsEmailOutlookSetup = 0x52000021,
  IsEmailScriptSetup = 0x52000022,
  IsEmailSetup = 0x52000023,
  IsEmailSMTPRunning = 0x52000024,
  IsEmailSMTPSetup = 0x52000025,
  SerialEnumeratePorts = 0x52000051,
  SerialOpen = 0x52000052,
  SerialGetRxQueueCount = 0x52000053,
  SerialGetLinkStatus = 0x52000054,
  SerialGetProperties = 0x52000055,
  SerialRxLine = 0x52000062,
  SerialRxCharacter = 0x52000061,
  SerialRxPurge = 0x52000063,
  SerialSetProperties = 0x52000071,
  SerialTxBlock = 0x52000072,
  SerialTxString = 0x52000073,
  SerialTxWithDelay = 0x52000074,
  SerialTxPurge = 0x52000075,
  POPConnect = 0x52000101,
  POPDeleteMessage = 0x52000102,
  POPGetMessage = 0x52000103,
  POPGetMessageCount = 0x52000104,
  POPGetMessageHeader = 0x52000105,
  POPGetMessageID = 0x52000106,
  POPGetMessageIDList = 0x52000107,
  POPGetMessageSizeList = 0x52000108,
};

constexpr gtm_s_entry_s function_rows[] = {
    {"EmailAddAttachment", EmailAddAttachment},
    {"EmailAddRecipients", EmailAddRecipients},
    {"EmailCreateMessage", EmailCreateMessage},
    {"EmailGetSendMode", EmailGetSendMode},
    {"EmailGetSetup", EmailGetSetup},
    {"EmailSendMessage", EmailSendMessage},
    {"EmailSetFrom", EmailSetFrom},
    {"EmailSetMessage", EmailSetMessage},
    {"EmailSetSubject", EmailSetSubject},
    {"EmailSetupSMTP", EmailSetupSMTP},
    {"IsEmailOutlookSetup", IsEmailOutlookSetup},
    {"IsEmailScriptSetup", IsEmailScriptSetup},
    {"IsEmailSetup", IsEmailSetup},
    {"IsEmailSMTPRunning", IsEmailSMTPRunning},
    {"IsEmailSMTPSetup", IsEmailSMTPSetup},
    {"SerialEnumeratePorts", SerialEnumeratePorts},
    {"SerialOpen", SerialOpen},
    {"SerialGetRxQueueCount", SerialGetRxQueueCount},
    {"SerialGetLinkStatus", SerialGetLinkStatus},
    {"SerialGetProperties", SerialGetProperties},
    {"SerialRxLine", SerialRxLine},
    {"SerialRxCharacter", SerialRxCharacter},
    {"SerialRxPurge", SerialRxPurge},
    {"SerialSetProperties", SerialSetProperties},
    {"SerialTxBlock", SerialTxBlock},
    {"SerialTxString", SerialTxString},
    {"SerialTxWithDelay", SerialTxWithDelay},
    {"SerialTxPurge", SerialTxPurge},
    {"POPConnect", POPConnect},
    {"POPDeleteMessage", POPDeleteMessage},
    {"POPGetMessage", POPGetMessage},
    {"POPGetMessageCount", POPGetMessageCount},
    {"POPGetMessageHeader", POPGetMessageHeader},
    {"POPGetMessageID", POPGetMessageID},
    {"POPGetMessageIDList", POPGetMessageIDList},
    {"POPGetMessageSizeList", POPGetMessageSizeList},
    {"", 0},
};

// The list in name order, as the script engine's name table takes it
// without a sort at start-up.
using rows_by_name = gtm_compiled_names<function_rows>;

const char* send_mode_text(int mode) {
  static const char* const texts[] = {"None", "SMTP", "Outlook", "Default", "Portal", "Script"};
  return mode >= 0 && mode <= 5 ? texts[mode] : "Error";
}



// ---- e-mail ----

// One element of the attachment array: a rooted path, a "0x" handle word
// with name and type, or an inline text part.
int add_attachment_element(script* owner, mail* message, const char* element) {
  const comm::attachment_element_s words = comm::parse_attachment_element(element);
  switch (words.kind) {
    case comm::attachment_element_s::FILE_PATH: return message->add_attachment(element);
    case comm::attachment_element_s::BAD_HANDLE_WORD: return UNKNOWN_DATA_HANDLE;
    case comm::attachment_element_s::DATA_HANDLE: break;
    case comm::attachment_element_s::INLINE_TEXT: {
      const char* type = xString::is_html(element) > 0 ? "text/html" : "text/plain";
      int length = static_cast<int>(std::strlen(element));
      return message->add_attachment(reinterpret_cast<const unsigned char*>(element), length, "", type);
    }
  }
  void* handle = reinterpret_cast<void*>(static_cast<uintptr_t>(words.handle));
  if (xStringPool* pool = owner->find_pool_object(handle)) {
    const char* text = pool->get_pool_size() > 0 ? pool->get_string_pointer(0) : "";
    if (text == nullptr) text = "";
    return message->add_attachment(reinterpret_cast<const unsigned char*>(text), static_cast<int>(std::strlen(text)),
                                   words.name.c_str(), words.type.c_str());
  }
  // A Data Object (DataObjectCreate, DataObjectLoadFile) gives its bytes;
  // one that holds none yet gives an empty attachment, not a failure.
  if (mem_acd_s* block = owner->find_mem_object(handle)) {
    const int64_t length = int64_t(block->used) * (block->element_size > 0 ? block->element_size : 1);
    if (length > INT32_MAX || length < 0) return ERROR_OVERFLOW;
    static const unsigned char no_bytes[1] = {0};
    const bool empty = block->pointer == nullptr || length == 0;
    return message->add_attachment(empty ? no_bytes : static_cast<const unsigned char*>(block->pointer),
                                   empty ? 0 : static_cast<int>(length), words.name.c_str(),
                                   empty && words.type.empty() ? "application/octet-stream" : words.type.c_str());
  }
  return UNKNOWN_DATA_HANDLE;
}

}  // namespace

namespace comm {

const gtm_s_entry_s* function_table() { return rows_by_name::rows(); }

const gtm::sorted_image_s* function_image() { return &rows_by_name::view; }

int sk_email_get_setup(script* owner, sp_call_s* call) {
  int result = owner->check_last_parameter(call, 0);
  if (result < 0) return result;
  const mail_parameters_s& p = mail::global_parameters();
  char port[16];
  std::snprintf(port, sizeof port, "%u", static_cast<unsigned>(p.smtp_port));
  const struct {
    const char* name;
    const char* value;
  } pairs[] = {
      {"Send Mode", send_mode_text(p.send_mode)},
      {"SMTP Alias", p.smtp_alias},
      {"SMTP Hostname", p.smtp_host},
      {"SMTP Username", p.smtp_user},
      // The password itself is never shown.
      {"SMTP Password", p.smtp_password[0] ? "**********" : ""},
      {"SMTP Port", port},
      {"SMTP From Email", p.smtp_from_email},
  };
  for (const auto& pair : pairs)
    if ((result = owner->set_return_cluster_pair(call, pair.name, pair.value, 0)) < 0) return result;
  return 0;
}

int sk_email_setup_smtp(script* owner, sp_call_s* call) {
  static char host[4096];
  char from[128], user[128], password[64], alias[64] = "";
  int port = 25;
  int n = 0;
  int result = owner->get_parameter(call, &n, host, sizeof host);
  if (result >= 0) result = owner->get_parameter(call, &n, from, sizeof from);
  if (result >= 0) result = owner->get_parameter(call, &n, user, sizeof user);
  if (result >= 0) result = owner->get_parameter(call, &n, password, sizeof password);
  if (result >= 0 && (result = owner->get_optional_parameter(call, &n, &port)) == 0)
    result = owner->get_optional_parameter(call, &n, alias, sizeof alias);
  if (result >= 0) result = owner->check_last_parameter(call, n);
  if (result < 0) {
    std::memset(password, 0, sizeof password);
    return result;
  }
  const mail_parameters_s& current = mail::global_parameters();
  std::string from_email = current.smtp_from_email;
  comm::set_postmaster_address(from);
  unsigned short smtp_port = static_cast<unsigned short>(port);
  if (comm::postmaster_exists())
    comm::reconfigure_postmaster(host, user, password, smtp_port);
  else
    comm::start_postmaster(host, user, password, smtp_port);
  mail::set_global_email_parameters(MAIL_MODE_SMTP, alias, host, user, password, smtp_port, from_email.c_str());
  std::memset(password, 0, sizeof password);
  return owner->set_return_value(call, 0);
}

int sk_email_send_message(script* owner, sp_call_s* call) {
  int n = 0;
  int error = 0;
  char* recipients = owner->get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  std::string to_list = recipients ? recipients : "";
  char* subject_text = owner->get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  std::string subject = subject_text ? subject_text : "";
  bool has_array = owner->is_base_type_astring_array(call, 1, n);
  int array_slot = n;
  std::string body;
  if (has_array) {
    ++n;
  } else {
    char* text = owner->get_parameter_as_astring(call, &n, &error);
    if (error < 0) return error;
    body = text ? text : "";
  }
  int direct = 0;
  int result = owner->get_optional_parameter(call, &n, &direct);
  if (result < 0) return result;
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;

  auto message = std::make_unique<mail>();
  message->set_class_mail_settings();
  if (message->add_email_to_list(to_list.c_str()) < 0) return code_result(owner, call, RECIPIENT_ERROR);
  if (message->add_subject(subject.c_str()) < 0) return code_result(owner, call, CONTENT_ERROR);
  if (!has_array) {
    if (message->add_body(body.c_str(), 0) < 0) return code_result(owner, call, CONTENT_ERROR);
  } else {
    int count = owner->get_array_elements(call, array_slot, 0);
    if (count > MAX_ATTACHMENT_ELEMENTS) count = MAX_ATTACHMENT_ELEMENTS;
    for (int index = 0; index < count; ++index) {
      const char* element = owner->get_array_parameter_as_astring(call, array_slot, index, -1, -1);
      if (element == nullptr) break;
      if (add_attachment_element(owner, message.get(), element) < 0) {
        owner->set_last_error("Error in attachment index %d", index);
        owner->set_last_error(CONTENT_ERROR);
        return owner->set_return_code_value(call, CONTENT_ERROR);
      }
    }
  }
  switch (mail::global_parameters().send_mode) {
    case MAIL_MODE_SMTP:
      result = direct ? message->send_message_smtp_no_queue() : message->send_message_smtp();
      break;
    case MAIL_MODE_OUTLOOK: result = message->send_message_outlook(); break;
    default: result = ERROR_FUNCTION_NOT_SUPPORTED; break;
  }
  if (message->get_result_text()[0]) owner->set_last_error("%s", message->get_result_text());
  return code_result(owner, call, result);
}

int sk_is_email_setup(script* owner, sp_call_s* call) {
  int result = owner->check_last_parameter(call, 0);
  if (result < 0) return result;
  return owner->set_return_value(call, mail::global_parameters().send_mode != 0 ? 1 : 0);
}

int sk_is_email_smtp_setup(script* owner, sp_call_s* call) {
  int result = owner->check_last_parameter(call, 0);
  if (result < 0) return result;
  return owner->set_return_value(call, mail::global_parameters().send_mode == MAIL_MODE_SMTP ? 1 : 0);
}

int sk_is_email_smtp_running(script* owner, sp_call_s* call) {
  int result = owner->check_last_parameter(call, 0);
  if (result < 0) return result;
  return owner->set_return_value(call, comm::postmaster_has_messages());
}

// ---- POP3 ----

namespace {

// The POP handle parameter: the object, or null (a stale or foreign
// handle).
int pop_parameter(script* owner, sp_call_s* call, int* n, pop3** client) {
  void* handle = nullptr;
  int result = owner->get_parameter(call, n, &handle);
  if (result < 0) return result;
  *client = script_find_pop3_object(owner, handle);
  return 0;
}

// Handle and message number, the number checked first.
int pop_and_number(script* owner, sp_call_s* call, int* n, pop3** client, int* number) {
  void* handle = nullptr;
  int result = owner->get_parameter(call, n, &handle);
  if (result >= 0) result = owner->get_parameter(call, n, number);
  if (result < 0) return result;
  if (*number == 0) return ZERO_MESSAGE_NUMBER;
  *client = script_find_pop3_object(owner, handle);
  return 0;
}

// The list lines as elements: index the message number, value the second
// word (text or number).
int list_elements(script* owner, sp_call_s* call, const std::string& lines, bool numbers) {
  int added = 0;
  size_t at = 0;
  while (at < lines.size()) {
    size_t end = lines.find("\r\n", at);
    if (end == std::string::npos) end = lines.size();
    std::string line = lines.substr(at, end - at);
    at = end + 2;
    size_t blank = line.find(' ');
    std::string first = line.substr(0, blank == std::string::npos ? line.size() : blank).substr(0, 31);
    std::string rest = blank == std::string::npos ? "" : line.substr(line.find_first_not_of(' ', blank) == std::string::npos ? line.size() : line.find_first_not_of(' ', blank));
    int number = std::atoi(first.c_str());
    if (number == 0 || rest.empty()) continue;
    int result;
    if (numbers) {
      int size = std::atoi(rest.c_str());
      if (size == 0) continue;
      result = owner->set_return_cluster_pair(call, std::to_string(number).c_str(), size);
    } else {
      result = owner->set_return_cluster_pair(call, std::to_string(number).c_str(), rest.c_str(), 0);
    }
    if (result < 0) return result;
    ++added;
  }
  if (added == 0) return empty_list(owner, call, ERROR_EOD);
  return 0;
}

}  // namespace

int sk_pop_connect(script* owner, sp_call_s* call) {
  char server[4096], user[512], password[512];
  int port = 110;
  int n = 0;
  int result = owner->get_parameter(call, &n, server, sizeof server);
  if (result >= 0) result = owner->get_parameter(call, &n, user, sizeof user);
  if (result >= 0) result = owner->get_parameter(call, &n, password, sizeof password);
  if (result >= 0) result = owner->get_optional_parameter(call, &n, &port);
  if (result >= 0) result = owner->check_last_parameter(call, n);
  if (result < 0) {
    std::memset(password, 0, sizeof password);
    return result;
  }
  auto client = std::make_unique<pop3>();
  client->ca_file = postmaster_settings::ca_file();
  client->allow_plain_authentication = postmaster_settings::allow_plain_authentication();
  client->implicit_tls = postmaster_settings::implicit_tls();
  result = client->connect(server, user, password, static_cast<unsigned short>(port));
  std::memset(password, 0, sizeof password);
  if (result < 0) {
    owner->set_last_error(result);
    return owner->set_return_value(call, static_cast<void*>(nullptr));
  }
  pop3* made = client.get();
  if ((result = owner->register_object(made, POP_OBJECT, 0, 0)) < 0) return result;
  client.release();
  return owner->set_return_value(call, static_cast<void*>(made));
}

int sk_pop_delete_message(script* owner, sp_call_s* call) {
  int n = 0, number = 0;
  pop3* client = nullptr;
  int result = pop_and_number(owner, call, &n, &client, &number);
  if (result >= 0) result = owner->check_last_parameter(call, n);
  if (result < 0) return result;
  if (client == nullptr) return code_result(owner, call, INVALID_HANDLE);
  return code_result(owner, call, client->delete_message(number));
}

int sk_pop_get_message(script* owner, sp_call_s* call) {
  int n = 0, number = 0;
  pop3* client = nullptr;
  int result = pop_and_number(owner, call, &n, &client, &number);
  if (result >= 0) result = owner->check_last_parameter(call, n);
  if (result < 0) return result;
  if (client == nullptr) {
    owner->set_last_error(INVALID_HANDLE);
    return owner->set_return_value(call, "");
  }
  std::string text;
  result = client->get_message(number, &text);
  owner->set_last_error(result);
  return owner->set_return_value(call, result < 0 ? "" : text.c_str(), result < 0 ? 0 : static_cast<int>(text.size()));
}

int sk_pop_get_message_count(script* owner, sp_call_s* call) {
  int n = 0;
  pop3* client = nullptr;
  int result = pop_parameter(owner, call, &n, &client);
  if (result >= 0) result = owner->check_last_parameter(call, n);
  if (result < 0) return result;
  if (client == nullptr) return code_result(owner, call, INVALID_HANDLE);
  return code_result(owner, call, client->get_message_count(nullptr));
}

int sk_pop_get_message_header(script* owner, sp_call_s* call) {
  int n = 0, number = 0, lines = -1;
  pop3* client = nullptr;
  int result = pop_and_number(owner, call, &n, &client, &number);
  if (result >= 0) result = owner->get_optional_parameter(call, &n, &lines);
  if (result >= 0) result = owner->check_last_parameter(call, n);
  if (result < 0) return result;
  if (client == nullptr) {
    owner->set_last_error(INVALID_HANDLE);
    return owner->set_return_value(call, "");
  }
  std::string text;
  result = client->get_message_headers(number, &text, lines);
  owner->set_last_error(result);
  return owner->set_return_value(call, result < 0 ? "" : text.c_str(), result < 0 ? 0 : static_cast<int>(text.size()));
}

int sk_pop_get_message_id(script* owner, sp_call_s* call) {
  int n = 0, number = 0;
  pop3* client = nullptr;
  int result = pop_and_number(owner, call, &n, &client, &number);
  if (result >= 0) result = owner->check_last_parameter(call, n);
  if (result < 0) return result;
  if (client == nullptr) {
    owner->set_last_error(INVALID_HANDLE);
    return owner->set_return_value(call, "");
  }
  char id[pop3::ID_SIZE] = {};
  result = client->get_message_id(number, id);
  owner->set_last_error(result);
  return owner->set_return_value(call, result < 0 ? "" : id);
}

// The id and size lists differ only in what they ask the client for and
// which word of each line they keep.
static int pop_list(script* owner, sp_call_s* call, int (pop3::*read_list)(std::string*), bool sizes) {
  int n = 0;
  pop3* client = nullptr;
  int result = pop_parameter(owner, call, &n, &client);
  if (result >= 0) result = owner->check_last_parameter(call, n);
  if (result < 0) return result;
  if (client == nullptr) return empty_list(owner, call, INVALID_HANDLE);
  std::string lines;
  result = (client->*read_list)(&lines);
  if (result < 0) return empty_list(owner, call, result);
  return list_elements(owner, call, lines, sizes);
}

int sk_pop_get_message_id_list(script* owner, sp_call_s* call) {
  return pop_list(owner, call, &pop3::get_message_ids, false);
}

int sk_pop_get_message_size_list(script* owner, sp_call_s* call) {
  return pop_list(owner, call, &pop3::get_message_list, true);
}

int script_function_dispatch(sl_dll_session_s* session, uint32_t code, sp_call_s* call) {
  if (session == nullptr || session->owner == nullptr) return 0;
  script* owner = session->owner;
  switch (code) {
    // The functions that read nothing answer 0 whatever they are given.
    case EmailAddAttachment:
    case EmailAddRecipients:
    case EmailCreateMessage:
    case EmailGetSendMode:
    case EmailSetFrom:
    case EmailSetSubject:
    case IsEmailOutlookSetup:
    case IsEmailScriptSetup: return owner->set_return_value(call, 0);
    case EmailSetMessage: return owner->set_return_code_value(call, 0);
    case EmailGetSetup: return sk_email_get_setup(owner, call);
    case EmailSendMessage: return sk_email_send_message(owner, call);
    case EmailSetupSMTP: return sk_email_setup_smtp(owner, call);
    case IsEmailSetup: return sk_is_email_setup(owner, call);
    case IsEmailSMTPRunning: return sk_is_email_smtp_running(owner, call);
    case IsEmailSMTPSetup: return sk_is_email_smtp_setup(owner, call);
    case SerialEnumeratePorts: return sk_serial_enumerate_ports(owner, call);
    case SerialOpen: return sk_serial_open(owner, call);
    case SerialGetRxQueueCount: return sk_serial_get_rx_queue_count(owner, call);
    case SerialGetLinkStatus: return sk_serial_get_link_status(owner, call);
    case SerialGetProperties: return sk_serial_get_properties(owner, call);
    case SerialRxLine: return sk_serial_rx_line(owner, call);
    case SerialRxCharacter: return sk_serial_rx_character(owner, call);
    case SerialRxPurge: return sk_serial_rx_purge(owner, call);
    case SerialSetProperties: return sk_serial_set_properties(owner, call);
    case SerialTxBlock: return sk_serial_tx_block(owner, call);
    case SerialTxString: return sk_serial_tx_string(owner, call);
    case SerialTxWithDelay: return sk_serial_tx_with_delay(owner, call);
    case SerialTxPurge: return sk_serial_tx_purge(owner, call);
    case POPConnect: return sk_pop_connect(owner, call);
    case POPDeleteMessage: return sk_pop_delete_message(owner, call);
    case POPGetMessage: return sk_pop_get_message(owner, call);
    case POPGetMessageCount: return sk_pop_get_message_count(owner, call);
    case POPGetMessageHeader: return sk_pop_get_message_header(owner, call);
    case POPGetMessageID: return sk_pop_get_message_id(owner, call);
    case POPGetMessageIDList: return sk_pop_get_message_id_list(owner, call);
    case POPGetMessageSizeList: return sk_pop_get_message_size_list(owner, call);
    default: return 0;
  }
}

}  // namespace comm
