// The mail message: composition, the Internet message text, the mailto
// text, the mail-client hand-over and the direct SMTP dialogue.
#include "FrameWork/Comm/mail/mail.h"

#include <cstdio>
#include <cstring>

#include "FrameWork/Comm/mail/comm_strings.h"
#include "FrameWork/Comm/mail/mail_detail.h"
#include "FrameWork/Comm/mail/postmaster_settings.h"
#include "FrameWork/Comm/mail/smtp.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/sysman.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/files/internet.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/date_zone.h"
#include "FrameWork/Support/strings/encoding.h"
#include "FrameWork/Support/strings/xstring_edit.h"
#include "FrameWork/Support/strings/xstring_html.h"
#include "FrameWork/Support/strings/xstring_syntax.h"
#include "Platform/clock_seam.h"
#include "Platform/process.h"

namespace {

using mail_detail::bare_address;
using mail_detail::copy_cut;

// One set for the process. A mail object works with its own copy of the server settings, but
// send_message reads the send mode from here.
mail_parameters_s parameters{};

constexpr const char* binary_type = "application/x-binary";
// Serves as the program to start, as the first argument and as the name in the error message.
constexpr const char* mail_client = "xdg-email";

// Control characters in a header text would end the line and start
// another: From, Subject and addresses refuse them.
bool has_control(const char* text) {
  // Bytes are read unsigned; as signed characters, those of UTF-8 text above 0x7F would be
  // negative and count as control characters.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
    if (*p < 0x20 || *p == 0x7F) return true;
  return false;
}

std::string header_address(const std::string& address) {
  return address.find('<') != std::string::npos ? address : "<" + address + ">";
}

std::string header_addresses(const std::vector<std::string>& list) {
  std::string text;
  for (size_t i = 0; i < list.size(); ++i) {
    // A line that begins with blanks continues the header above it, so a long list stays one
    // header with one address on each line.
    if (i) text += ",\r\n  ";
    text += header_address(list[i]);
  }
  return text;
}

std::string computer_dns_name() {
  char name[256] = {};
  char domain[256] = {};
  char dns_name[256] = {};
  sysman::get_computer_name(name, domain, dns_name);
  // Without a DNS name the plain computer name is used.
  return dns_name[0] ? dns_name : name;
}

// The lower 32 bits of the count, which start again from zero after about 49.7 days.
uint32_t tick32() { return static_cast<uint32_t>(platform::seam_tick_count_ms()); }

// Base64 in lines of 60 characters from 45 bytes, CR LF after each.
void append_base64(std::string* out, const uint8_t* bytes, size_t count) {
  // 62 characters for each line begun: 60 of Base64 and the CR LF. 100 bytes make (100 + 44) / 45
  // = 3 lines, so 186 are reserved.
  out->reserve(out->size() + (count + 44) / 45 * 62);
  char line[64];
  for (size_t at = 0; at < count; at += encoding::BASE64_LINE_BYTES) {
    // The last line takes what is left, 10 bytes of 100 after two full lines.
    size_t take = count - at < size_t(encoding::BASE64_LINE_BYTES) ? count - at : encoding::BASE64_LINE_BYTES;
    encoding::base64_encode_line(bytes + at, line, static_cast<int>(take), 1);
    out->append(line);
  }
}

std::string encoded_component(const std::string& text) {
  // An encoded byte takes up to three characters ("%20" for a blank), so three times the length is
  // the most the text needs; the rest leaves room for the terminator.
  std::vector<char> out(text.size() * 3 + 8);
  file::encode_uri_component(text.c_str(), out.data(), 0);
  return out.data();
}

}  // namespace

mail::mail() {
  // These are plain character arrays, which start out with undefined contents and must be made
  // empty strings before anything reads them.
  smtp_alias[0] = smtp_user[0] = smtp_password[0] = smtp_from_email[0] = 0;
  result_text[0] = 0;
}

mail::~mail() {
  // The password copy does not outlive the object in memory.
  std::memset(smtp_password, 0, sizeof smtp_password);
}

// Only stores the values. A mail object takes them over when set_class_mail_settings is called
// without arguments, and it does not see changes made after that.
int mail::set_global_email_parameters(int mode, const char* alias, const char* host, const char* user,
                                      const char* password, unsigned short port, const char* from_email) {
  parameters.send_mode = mode;
  copy_cut(parameters.smtp_alias, sizeof parameters.smtp_alias, alias);
  copy_cut(parameters.smtp_host, sizeof parameters.smtp_host, host);
  copy_cut(parameters.smtp_user, sizeof parameters.smtp_user, user);
  copy_cut(parameters.smtp_password, sizeof parameters.smtp_password, password);
  parameters.smtp_port = port;
  copy_cut(parameters.smtp_from_email, sizeof parameters.smtp_from_email, from_email);
  return 0;
}

const mail_parameters_s& mail::global_parameters() { return parameters; }

int mail::set_class_mail_settings() {
  return set_class_mail_settings(parameters.send_mode, parameters.smtp_alias, parameters.smtp_host,
                                 parameters.smtp_user, parameters.smtp_password, parameters.smtp_port,
                                 parameters.smtp_from_email);
}

int mail::set_class_mail_settings(int mode, const char* alias, const char* host, const char* user,
                                  const char* password, unsigned short port, const char* from_email) {
  send_mode = mode;
  copy_cut(smtp_alias, sizeof smtp_alias, alias);
  // A null host becomes an empty one, which the direct SMTP path refuses later; a longer host is
  // cut to 4095 characters.
  smtp_host = host ? std::string(host, strnlen(host, 4095)) : "";
  copy_cut(smtp_user, sizeof smtp_user, user);
  copy_cut(smtp_password, sizeof smtp_password, password);
  smtp_port = port;
  copy_cut(smtp_from_email, sizeof smtp_from_email, from_email);
  return 0;
}

// ---- composition ----

int mail::new_message() {
  // The functions that add to a message call this when none was begun, so a caller may start with
  // any of them. Called again, it drops the old message but keeps the server settings.
  started = true;
  has_from = has_subject = has_body = false;
  from.clear();
  subject.clear();
  body.clear();
  body_is_html = 0;
  to_list.clear();
  cc_list.clear();
  bcc_list.clear();
  attachments.clear();
  message_pool.clear();
  result_text[0] = 0;
  return 0;
}

int mail::add_to_list(std::vector<std::string>* list, const char* address, bool check_syntax) {
  if (!started) new_message();
  // Refused before the optional syntax check, so a list that skips that check still cannot take an
  // address that would break a header line.
  if (address == nullptr || has_control(address)) return ERROR_SYNTAX;
  if (check_syntax && !xString::is_valid_email_address_syntax(address)) return ERROR_SYNTAX;
  if (list->size() >= LIST_SIZE) return ERROR_OVERFLOW;
  list->emplace_back(address);
  return 0;
}

// Only To addresses must pass the syntax check. Cc and Bcc take any text without control
// characters.
int mail::add_email_to(const char* address) { return add_to_list(&to_list, address, true); }
int mail::add_email_cc(const char* address) { return add_to_list(&cc_list, address, false); }
int mail::add_email_bcc(const char* address) { return add_to_list(&bcc_list, address, false); }

// An empty or null list is no error and adds nothing. When one address is refused the function
// stops there, and those before it stay in the list.
int mail::add_email_to_list(const char* list) {
  if (!started) new_message();
  if (list == nullptr || *list == 0) return 0;
  const char* item = list;
  for (;;) {
    // Stops at the next comma or semicolon, or at the end of the string.
    const char* end = item + std::strcspn(item, ",;");
    size_t length = static_cast<size_t>(end - item);
    // Measured before trimming, so blanks count. The limit keeps the piece and its terminator
    // inside the buffer.
    if (length > 254) return ERROR_RANGE;
    char buffer[256];
    std::memcpy(buffer, item, length);
    buffer[length] = 0;
    xString::trim_padding(buffer);
    if (buffer[0]) {
      int result = add_email_to(buffer);
      if (result < 0) return result;
    }
    if (*end == 0) return 0;
    item = end + 1;
  }
}

int mail::add_from(const char* text) {
  if (!started) new_message();
  if (text == nullptr || has_control(text)) return ERROR_SYNTAX;
  from = text;
  has_from = true;
  return 0;
}

int mail::add_subject(const char* text) {
  if (!started) new_message();
  if (text == nullptr || has_control(text)) return ERROR_SYNTAX;
  subject = text;
  has_subject = true;
  return 0;
}

int mail::add_body(const char* text, int kind) {
  if (!started) new_message();
  if (text == nullptr) text = "";
  body = text;
  has_body = true;
  // Kind 2 is HTML as told, kind 0 lets the text decide, and any other value means plain text.
  body_is_html = kind == 2 || (kind == 0 && xString::is_html(text) > 0) ? 1 : 0;
  return 0;
}

// Keeps the path, not the contents. append_attachments reads the file when the message is built,
// so it must still be there then.
int mail::add_attachment(const char* path) {
  if (!started) new_message();
  if (attachments.size() >= LIST_SIZE) return ERROR_OVERFLOW;
  if (path == nullptr || *path == 0) return ERROR_PARAMETER;
  attachment_s slot;
  char name[512] = {};
  file::get_filename(path, name, sizeof name);
  // The name goes into a header line.
  if (has_control(name)) return ERROR_SYNTAX;
  slot.name = name;
  char type[256] = {};
  file_types::get_mime_type_by_file_type(path, type);
  // The type is cut to 63 characters; without a known type the attachment is sent as plain binary
  // data.
  slot.mime_type = type[0] ? std::string(type, strnlen(type, 63)) : binary_type;
  slot.path = path;
  attachments.push_back(std::move(slot));
  return 0;
}

int mail::add_attachment(const unsigned char* data, int length, const char* name, const char* mime_type) {
  if (!started) new_message();
  if (attachments.size() >= LIST_SIZE) return ERROR_OVERFLOW;
  if ((name && has_control(name)) || (mime_type && has_control(mime_type))) return ERROR_SYNTAX;
  attachment_s slot;
  slot.in_memory = true;
  // Without a length the data is a terminated text, null counting as empty, and its type is
  // guessed from its contents. A type given by the caller replaces the guess below.
  if (length < 1) {
    const char* text = data ? reinterpret_cast<const char*>(data) : "";
    slot.data = text;
    slot.mime_type = xString::is_html(text) > 0 ? "text/html" : "text/plain";
  } else {
    if (data == nullptr) return ERROR_PARAMETER;
    // Copied by length, so zero bytes inside the data are kept and the caller may release its
    // buffer.
    slot.data.assign(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
  }
  if (name && *name) slot.name = name;
  if (mime_type && *mime_type) slot.mime_type = std::string(mime_type, strnlen(mime_type, 63));
  if (slot.mime_type.empty()) slot.mime_type = binary_type;
  attachments.push_back(std::move(slot));
  return 0;
}

// ---- the message text ----

std::string mail::sender_text() {
  // The message's own From comes first, then the configured postmaster. With neither, an address
  // at this computer is made up and stored as the From, so that envelope_sender finds the same one
  // afterwards.
  std::string postmaster = postmaster_settings::postmaster_address();
  if (!has_from && postmaster.empty()) {
    from = "<postmaster@" + computer_dns_name() + ">";
    has_from = true;
  }
  return has_from ? from : postmaster;
}

std::string mail::envelope_sender() const {
  // Does not make up an address itself, so it relies on sender_text having run, which
  // build_mime_encoded_message sees to.
  return bare_address(has_from ? from : postmaster_settings::postmaster_address());
}

std::string mail::message_id(const std::string& sender, const char* queue_id) {
  char id_part[160];
  if (queue_id && *queue_id)
    std::snprintf(id_part, sizeof id_part, "%d-%.120s", static_cast<int32_t>(tick32()), queue_id);
  else
    std::snprintf(id_part, sizeof id_part, "%d", static_cast<int32_t>(tick32()));
  std::string format = postmaster_settings::message_id_format();
  if (!format.empty()) {
    // Only the first "%s" is replaced, as plain text, so other percent signs in the setting stay
    // as they are. A setting without it is used unchanged.
    size_t at = format.find("%s");
    return at == std::string::npos ? format : format.replace(at, 2, id_part);
  }
  std::string local;
  for (const char* p = support::app()->app_name; *p; ++p)
    if (*p != ' ') local += *p;
  std::string domain;
  size_t at = sender.find('@');
  if (at == std::string::npos) {
    domain = computer_dns_name();
  } else {
    // The sender may be in brackets, and the closing one must not end up in the domain.
    for (char c : sender.substr(at + 1))
      if (c != '>') domain += c;
  }
  return local + "-" + id_part + "@" + domain;
}

// Each part has its own boundary line and headers, and the last line ends in "--" to close the
// message. When a file cannot be read the text stays half built in message_pool, so the result
// must be checked before it is used.
int mail::append_attachments(const std::string& boundary) {
  for (attachment_s& slot : attachments) {
    if (slot.mime_type.empty()) {
      char type[256] = {};
      file_types::get_mime_type_by_file_type(slot.path.c_str(), type);
      slot.mime_type = type;
    }
    message_pool += "--" + boundary + "\r\n";
    message_pool += "Content-Type: " + slot.mime_type;
    if (!slot.name.empty()) message_pool += "; name=\"" + slot.name + "\"";
    message_pool += "\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    // In-memory data is encoded directly; a file is read into a block that is freed at the end of
    // its turn, so only one is held at a time.
    if (slot.in_memory) {
      append_base64(&message_pool, reinterpret_cast<const uint8_t*>(slot.data.data()), slot.data.size());
    } else {
      mem_object block;
      int result = mem::read_data_from_file(block, slot.path.c_str());
      if (result < 0) return result;
      append_base64(&message_pool, static_cast<const uint8_t*>(block.get_pointer()),
                    static_cast<size_t>(block.acd.used));
    }
    message_pool += "\r\n";
  }
  message_pool += "\r\n--" + boundary + "--\r\n";
  return 0;
}

// Adds to message_pool without clearing it first; send_message_smtp_no_queue empties it before the
// call so that no earlier message stays in front.
int mail::build_mime_encoded_message(const char* queue_id) {
  if (!started) new_message();
  char boundary[40];
  // The tick count makes the boundary differ from one message to the next.
  std::snprintf(boundary, sizeof boundary, "QVS_778AF654B7A91_%08X", tick32());
  if (to_list.empty() && cc_list.empty() && bcc_list.empty() && !has_subject && !has_body) return ERROR_EOD;
  // Must come before the headers, as it may set the From that the message id and the From line are
  // based on.
  std::string sender = sender_text();

  SYSTEMTIME now{};
  // The clock seam is asked first, and the system's local time is used only when it has none to
  // give.
  if (!platform::seam_local_time(&now)) date::wapi_get_local_time(&now, 0);
  char date_text[96] = {};
  date::date_to_string(now, "D, j M Y H:i:s O", date_text);

  std::string& out = message_pool;
  out += "Date: ";
  out += date_text;
  out += "\r\nMessage-ID: <" + message_id(sender, queue_id) + ">\r\n";
  out += "From: " + header_address(sender) + "\r\n";
  out += "To: " + header_addresses(to_list) + "\r\n";
  // There is no such line for Bcc: its addresses are given to the server in the SMTP dialogue and
  // do not appear in the text.
  if (!cc_list.empty()) out += "CC: " + header_addresses(cc_list) + "\r\n";
  if (has_subject) out += "Subject: " + subject + "\r\n";
  out += "MIME-Version: 1.0\r\n";
  if (has_body) {
    out += body_is_html ? "Content-type: text/html; charset=utf-8\r\n" : "Content-type: text/plain; charset=utf-8\r\n";
  } else if (!attachments.empty()) {
    out += "Content-Type: multipart/mixed;\r\n\tboundary=\"";
    out += boundary;
    out += "\"\r\n";
  }
  // The empty line that ends the headers; whatever follows it is content.
  out += "\r\n";
  if (has_body) {
    out += body + "\r\n";
    return 0;
  }
  if (attachments.empty()) return 0;
  return append_attachments(boundary);
}

// ---- the mailto text and the mail client ----

int mail::build_mailto_url(char* out, int max) {
  if (out == nullptr) return ERROR_PARAMETER;
  *out = 0;
  if (!started) new_message();
  if (to_list.empty() && cc_list.empty() && bcc_list.empty() && !has_subject && !has_body) return ERROR_EOD;
  // Zero or a negative size does not mean an empty buffer: the limit is then 0xFFFFF, and the
  // caller must have room for the text.
  size_t limit = max > 0 ? static_cast<size_t>(max) : 0xFFFFF;
  std::string text = "mailto:";
  auto join = [](const std::vector<std::string>& list) {
    std::string joined;
    for (size_t i = 0; i < list.size(); ++i) {
      // Each address is encoded on its own, so the separator between them stays a plain semicolon.
      if (i) joined += ';';
      joined += encoded_component(list[i]);
    }
    return joined;
  };
  text += join(to_list);
  if (!cc_list.empty()) text += "&cc=" + join(cc_list);
  if (!bcc_list.empty()) text += "&bcc=" + join(bcc_list);
  if (has_subject) text += "&subject=" + encoded_component(subject);
  if (has_body) text += "&body=" + encoded_component(body);
  // The terminator counts: a text of 99 characters needs a limit of at least 100.
  if (text.size() + 1 > limit) return ERROR_OVERFLOW;
  std::memcpy(out, text.c_str(), text.size() + 1);
  return 0;
}

// The desktop's mail client through xdg-email, with an argument vector
// (no shell): Cc, Bcc, subject, body, each file attachment and the To
// addresses.
int mail::send_message_outlook() {
  if (!started) new_message();
  // Each value is an argument of its own, so blanks and quotes in a subject or path need no
  // escaping.
  std::vector<std::string> arguments = {mail_client};
  for (const std::string& address : cc_list) arguments.insert(arguments.end(), {"--cc", address});
  for (const std::string& address : bcc_list) arguments.insert(arguments.end(), {"--bcc", address});
  if (has_subject) arguments.insert(arguments.end(), {"--subject", subject});
  if (has_body) arguments.insert(arguments.end(), {"--body", body});
  for (const attachment_s& slot : attachments)
    if (!slot.in_memory) arguments.insert(arguments.end(), {"--attach", slot.path});
  for (const std::string& address : to_list) arguments.push_back(address);
  uint32_t id = 0;
  int code = 0;
  bool started_client = platform::start_process(mail_client, arguments, INVALID_HANDLE_VALUE, &id);
  if (!started_client) {
    code = 2;  // the program is not there
  } else {
    // xdg-email hands the message to the client and ends; one that is still
    // busy after a while has done its part.
    for (int i = 0; i < 200; ++i) {
      int exit_code = 0;
      int state = platform::wait_process(id, false, &exit_code);
      if (state == 1) {
        code = exit_code;
        break;
      }
      if (state < 0) break;
      platform::sleep_milliseconds(50);
    }
  }
  if (code == 0) return 0;
  // The table has to be registered before the box is shown, as message 1001 is looked up in it.
  comm_strings::register_table();
  mb::ok(comm_strings::module(), 1001, mail_client, code);
  return ERROR_WINDOWS_API;
}

// ---- sending ----

int mail::send_message(int direct) {
  result_text[0] = 0;
  // The mode comes from the global parameters, not from this object's own copy. The direct flag
  // matters only for SMTP, and a mode outside the two is refused.
  switch (parameters.send_mode) {
    case MAIL_MODE_SMTP: return direct ? send_message_smtp_no_queue() : send_message_smtp();
    case MAIL_MODE_OUTLOOK: return send_message_outlook();
    default: return ERROR_FUNCTION_NOT_SUPPORTED;
  }
}

// Queued for the postmaster under a new id ("%08X-%04X" of the tick count
// and a pseudo-random number), held 10 seconds before its first attempt.
int mail::send_message_smtp() {
  char queue_id[32];
  std::snprintf(queue_id, sizeof queue_id, "%08X-%04X", tick32(), static_cast<unsigned>(platform::seam_rand()));
  int result = queue_message_smtp(queue_id, 10000);
  if (result < 0) return result;
  // After success result_text holds the queue id, by which the caller can name the queued message.
  copy_cut(result_text, sizeof result_text, queue_id);
  return result;
}

// Uses this object's own settings. Host and user must be set, while the password may be empty;
// result_text takes the reason for a refusal or the error text of the dialogue.
int mail::send_message_smtp_no_queue() {
  if (smtp_host.empty()) {
    copy_cut(result_text, sizeof result_text, "SMTP Hostname required");
    return ERROR_PARAMETER;
  }
  if (smtp_user[0] == 0) {
    copy_cut(result_text, sizeof result_text, "SMTP User ID required");
    return ERROR_PARAMETER;
  }
  return send_message_smtp_no_queue(smtp_host.c_str(), smtp_user, smtp_password, nullptr, result_text, smtp_port);
}

// Runs the whole dialogue: sender, every recipient, then the text. A command is sent only while
// the connection is ready, and its reply is read before the next one. A given error_text must have
// room for 1024 bytes.
int mail::send_message_smtp_no_queue(const char* host, const char* user, const char* password, progress* progress,
                                     char* error_text, unsigned short port) {
  smtp client;
  client.progress_window = progress;
  client.ca_file = postmaster_settings::ca_file();
  client.allow_plain_authentication = postmaster_settings::allow_plain_authentication();
  client.implicit_tls = postmaster_settings::implicit_tls();
  if (error_text) *error_text = 0;
  // Puts the failed step in front of the client's error text and passes the result through, so a
  // caller can return it in one line.
  auto fail = [&](const char* label, int result) {
    if (error_text) copy_cut(error_text, 1024, (std::string(label) + client.get_error_text()).c_str());
    return result;
  };
  message_pool.clear();
  // Built before connecting, so a message that cannot be made, for example because an attachment
  // is unreadable, does not open a connection.
  int result = build_mime_encoded_message(nullptr);
  if (result < 0) return result;
  internet::init_winsock();
  result = client.connect(host, user, password, port);
  if (result < 0) return fail("Connection failed - ", result);
  auto ready = [&] { return (client.get_protocol_state() & smtp::STATE_MASK) == smtp::STATE_READY; };
  // The envelope carries the bare address, whatever the From text holds.
  std::string sender = envelope_sender();
  if (!ready()) return fail("From error - ", ERROR_CONDITION);
  char reply[smtp::REPLY_SIZE];
  result = client.command_mail(sender.c_str());
  // A reply is awaited only when the command went out.
  if (result >= 0) result = client.read_and_check(reply);
  if (result < 0) {
    // The error text is taken before the reset and the disconnect, so it describes the step that
    // failed.
    fail("From error - ", result);
    if (ready()) client.reset();
    client.disconnect();
    return result;
  }
  struct list_label {
    const std::vector<std::string>* list;
    const char* label;
  } lists[] = {{&to_list, "Recipient error - "}, {&cc_list, "CC error - "}, {&bcc_list, "BCC error - "}};
  for (const list_label& entry : lists) {
    for (const std::string& address : *entry.list) {
      result = ready() ? client.command_rcpt(bare_address(address).c_str()) : ERROR_CONDITION;
      if (result >= 0) result = client.read_and_check(reply);
      // One refused recipient ends the sending for everyone: the text has not gone out yet, so
      // nobody receives the message.
      if (result < 0) {
        fail(entry.label, result);
        client.reset();
        client.disconnect();
        return result;
      }
    }
  }
  // Reached only when the server has accepted the sender and each recipient.
  result = ready() ? client.command_data(message_pool.c_str()) : ERROR_CONDITION;
  if (result >= 0) result = client.read_and_check(reply);
  if (result < 0) {
    fail("Data error - ", result);
    client.reset();
    client.disconnect();
    return result;
  }
  client.disconnect();
  return 0;
}
