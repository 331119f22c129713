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
// A CA file trusted besides the system's for mail servers' certificates
// ("" for none).
std::string ca_file();
void set_ca_file(const char* path);

}  // namespace postmaster_settings
