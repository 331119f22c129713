// The send queue's process-wide texts that messages read when they are
// encoded: the postmaster address (the sender of last resort) and the
// Message-ID format the queue sets up ("App-%s@domain").
#pragma once
#include <string>

namespace postmaster_settings {

std::string postmaster_address();
void set_postmaster_address(const char* address);
std::string message_id_format();
void set_message_id_format(const char* format);
// A CA file trusted besides the system's for mail servers' certificates:
// the one set here, else the settings' "Extra CA Bundle" of "Application
// Control" ("" for none).
std::string ca_file();
void set_ca_file(const char* path);

// The settings' "Communications" switches for mail clients, read when a
// client is made: "Allow Plain Authentication" (sign-in without TLS to
// hosts other than the loopback address; off by default) and "Implicit
// TLS" (TLS from the first byte whatever the port; off by default).
bool allow_plain_authentication();
bool implicit_tls();

}  // namespace postmaster_settings
