// mail: one e-mail message: recipients, sender, subject, body and
// attachments, sent through the user's mail client, the postmaster queue
// or directly over SMTP. For SMTP the object writes the whole Internet
// message text itself (a plain or HTML body, or multipart/mixed with
// base64 attachments).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class progress;

// The process-wide send modes; texts as the script group reports them.
enum : int32_t {
  MAIL_MODE_NONE = 0,
  MAIL_MODE_SMTP = 1,
  MAIL_MODE_OUTLOOK = 2,
  MAIL_MODE_DEFAULT = 3,
  MAIL_MODE_PORTAL = 4,
  MAIL_MODE_SCRIPT = 5,
};

// The process-wide e-mail parameters, zero at load.
struct mail_parameters_s {
  int32_t send_mode;
  char smtp_alias[64];
  char smtp_host[4096];
  char smtp_user[128];
  char smtp_password[64];  // never written to logs or messages
  uint16_t smtp_port;
  char smtp_from_email[128];
};

class mail {
 public:
  static constexpr int LIST_SIZE = 256;

  struct attachment_s {
    std::string mime_type;  // at most 63 characters
    std::string name;       // empty: none
    std::string path;       // a file attachment, read when encoded
    bool in_memory = false;
    std::string data;
  };

  mail();
  ~mail();
  mail(const mail&) = delete;
  mail& operator=(const mail&) = delete;

  static int set_global_email_parameters(int mode, const char* alias, const char* host, const char* user,
                                         const char* password, unsigned short port, const char* from_email);
  static const mail_parameters_s& global_parameters();
  int set_class_mail_settings();
  int set_class_mail_settings(int mode, const char* alias, const char* host, const char* user, const char* password,
                              unsigned short port, const char* from_email);

  int new_message();
  int add_email_to_list(const char* list);
  int add_email_to(const char* address);
  int add_email_cc(const char* address);
  int add_email_bcc(const char* address);
  int add_from(const char* text);
  int add_subject(const char* text);
  int add_body(const char* text, int kind);
  int add_attachment(const char* path);
  int add_attachment(const unsigned char* data, int length, const char* name, const char* mime_type);

  int send_message(int direct);
  int send_message_outlook();
  int build_mailto_url(char* out, int max);
  int build_mime_encoded_message(const char* queue_id);
  int send_message_smtp();
  int send_message_smtp_no_queue();
  int send_message_smtp_no_queue(const char* host, const char* user, const char* password, progress* progress,
                                 char* error_text, unsigned short port);
  // The postmaster's entry points (postmaster.cpp).
  int queue_message_smtp(const char* queue_id, int hold_ms);
  static int remove_queued_message(const char* queue_id);
  int finish_smtp_message() { return 0; }
  int send_message_url() { return 0; }

  // The encoded text (after build_mime_encoded_message).
  const std::string& get_message_text() const { return message_pool; }
  const char* get_result_text() const { return result_text; }
  // The envelope sender: the bare address of the From text, else of the
  // postmaster address.
  std::string envelope_sender() const;
  const std::vector<std::string>& to() const { return to_list; }
  const std::vector<std::string>& cc() const { return cc_list; }
  const std::vector<std::string>& bcc() const { return bcc_list; }

  // The object's copies of the SMTP parameters.
  int32_t send_mode = 0;
  char smtp_alias[64];
  std::string smtp_host;
  char smtp_user[128];
  char smtp_password[64];
  uint16_t smtp_port = 0;
  char smtp_from_email[128];

 private:
  int add_to_list(std::vector<std::string>* list, const char* address, bool check_syntax);
  std::string sender_text();
  std::string message_id(const std::string& sender, const char* queue_id);
  int append_attachments(const std::string& boundary);

  bool started = false;
  bool has_from = false;
  bool has_subject = false;
  bool has_body = false;
  std::string from;
  std::vector<std::string> to_list;
  std::vector<std::string> cc_list;
  std::vector<std::string> bcc_list;
  std::string subject;
  std::string body;
  int body_is_html = 0;
  std::vector<attachment_s> attachments;
  std::string message_pool;
  char result_text[1024];
};
