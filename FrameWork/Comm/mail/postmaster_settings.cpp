// The send queue's process-wide texts, under one lock: the frame sets them
// while the send thread and scripts read them.
#include "FrameWork/Comm/mail/postmaster_settings.h"

#include <mutex>

namespace postmaster_settings {

namespace {
std::mutex lock;
std::string address;
std::string id_format;
std::string ca_path;
}  // namespace

std::string postmaster_address() {
  std::lock_guard<std::mutex> hold(lock);
  return address;
}

void set_postmaster_address(const char* text) {
  std::lock_guard<std::mutex> hold(lock);
  address = text ? std::string(text).substr(0, 127) : "";
}

std::string message_id_format() {
  std::lock_guard<std::mutex> hold(lock);
  return id_format;
}

void set_message_id_format(const char* format) {
  std::lock_guard<std::mutex> hold(lock);
  id_format = format ? format : "";
}

std::string ca_file() {
  std::lock_guard<std::mutex> hold(lock);
  return ca_path;
}

void set_ca_file(const char* path) {
  std::lock_guard<std::mutex> hold(lock);
  ca_path = path ? path : "";
}

}  // namespace postmaster_settings
