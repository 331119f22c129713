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

}  // namespace postmaster_settings
