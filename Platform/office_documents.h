// Office documents through LibreOffice: one headless office process per
// session, started with a private profile and reached over its UNO bridge
// by the office back end module (libqvxoffice.so, opened on first use).
// Where LibreOffice or the module is missing, `available` is false and
// nothing is started.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

struct qvxoffice_session;
struct qvxoffice_document;
struct qvxoffice_calls;

namespace platform::office {

// Automation codes of the office's failures.
constexpr int32_t SERVER_EXEC_FAILURE = static_cast<int32_t>(0x80080005u);  // the office did not start
constexpr int32_t DISCONNECTED = static_cast<int32_t>(0x80010108u);         // the office has ended
constexpr int32_t FILE_NOT_FOUND = static_cast<int32_t>(0x80030002u);       // no such document

// LibreOffice and the back end module are both installed. Nothing is
// started.
bool available();

using document = qvxoffice_document;

class session {
 public:
  // Starts an office and connects to it: 0, or a code with the reason in
  // *why.
  static int32_t start(std::unique_ptr<session>* out, std::string* why);
  // Ends the office (asked first, killed when it does not go), waits for it
  // and removes its profile.
  ~session();
  session(const session&) = delete;
  session& operator=(const session&) = delete;

  // The reason of the last failure.
  std::string message() const;

  // Documents by file name (relative names from the current folder).
  int32_t open(const std::string& path, document** out);
  int32_t close(document* doc);
  int32_t store(document* doc, const std::string& path, const char* filter, const char* options = nullptr);

  int32_t page_count(document* doc, int32_t* pages);
  int32_t go_to_page(document* doc, int32_t page);
  int32_t type_text(document* doc, const std::string& utf8);
  int32_t split_table(document* doc);
  int32_t replace_all(document* doc, const std::string& find, const std::string& replacement, int32_t* replaced);
  int32_t get_flag(document* doc, bool view, const char* name, int32_t* value);
  int32_t set_flag(document* doc, bool view, const char* name, int32_t value);

  int32_t slide_count(document* doc, int32_t* slides);
  int32_t export_slide(document* doc, int32_t index, const std::string& path, const char* media_type);

 private:
  session() = default;
  int32_t ended();

  const qvxoffice_calls* calls = nullptr;
  qvxoffice_session* link = nullptr;
  uint32_t process = 0;
  std::string profile;
  std::string failure;
};

// A file URL of a local file name.
std::string file_url(const std::string& path);

}  // namespace platform::office
