// The upload control record of the script upload and test command: where a
// document is published, how it is tested, and the FTP server's access. It
// is kept per document file, stored compressed as hexadecimal text in an
// ini file named after the CRC-32 of the file's full name; its layout is
// that stored form (little-endian, 45480 bytes).
#pragma once
#include <cstddef>
#include <cstdint>

constexpr uint32_t UPLOAD_CONTROL_SIZE = 45480;
constexpr int UPLOAD_TEXT_SIZE = 4096;
constexpr int UPLOAD_HISTORY_COUNT = 8;

struct upload_control_s {
  uint32_t size;
  uint32_t zero_1;
  uint64_t file_name_slot;  // the document's name while the command runs; meaningless when stored
  uint32_t method;          // 0 FTP upload, 1 copy the file
  char target_path[UPLOAD_TEXT_SIZE];
  char target_name[UPLOAD_TEXT_SIZE];
  uint32_t test_action;  // 0 upload only, 1 code view, 2 page view, 3 browser view, 4 default browser
  char test_url[UPLOAD_TEXT_SIZE];
  char history[UPLOAD_HISTORY_COUNT][UPLOAD_TEXT_SIZE];  // most recent first; an empty entry ends it
  uint32_t load_delay;  // milliseconds
  uint32_t repeat_settings;
  char server_url[256];
  char user_id[64];
  char password[64];  // kept by the per-user protection, stored empty
  uint32_t port;      // 0 means 21
  uint32_t zero_2;
};

static_assert(sizeof(upload_control_s) == UPLOAD_CONTROL_SIZE, "the stored record's layout");
static_assert(offsetof(upload_control_s, method) == 16 && offsetof(upload_control_s, test_action) == 8212 &&
                  offsetof(upload_control_s, history) == 12312 && offsetof(upload_control_s, load_delay) == 45080 &&
                  offsetof(upload_control_s, server_url) == 45088 && offsetof(upload_control_s, password) == 45408 &&
                  offsetof(upload_control_s, port) == 45472,
              "the stored record's offsets");
