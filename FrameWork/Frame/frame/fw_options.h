// The frame's settings object "Frame": for now the e-mail settings that the
// start of services reads, with their defaults, taken from and given back as
// settings text (lines of a name, a colon and a value).
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/dll_settings.h"

class fw_options : public dll_settings {
 public:
  fw_options();

  int set_defaults() override;
  int set_parameters(const char* text) override;
  int get_parameters(xStringPool* pool) override;

  // The library's one settings object.
  static fw_options& settings();

  int32_t email_send_mode;  // 1: SMTP
  char smtp_alias[256];
  char smtp_hostname[256];
  char smtp_user[256];
  char smtp_password[256];
  int32_t smtp_port;
  char smtp_from_email[256];
};
