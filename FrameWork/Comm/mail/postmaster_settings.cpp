// The send queue's process-wide texts, under one lock: the frame sets them
// while the send thread and scripts read them.
#include "FrameWork/Comm/mail/postmaster_settings.h"

#include <mutex>

#include "FrameWork/Support/core/ini_file.h"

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
  {
    std::lock_guard<std::mutex> hold(lock);
    if (!ca_path.empty()) return ca_path;
  }
  char bundle[4096] = {};
  if (ini::get_single_entry(nullptr, "Application Control", "Extra CA Bundle", bundle, sizeof bundle) < 0) return "";
  return bundle;
}

namespace {
bool switch_on(const char* key) {
  char value[32] = {};
  if (ini::get_single_entry(nullptr, "Communications", key, value, sizeof value) < 0) return false;
  return value[0] == '1' || value[0] == 'y' || value[0] == 'Y' || value[0] == 't' || value[0] == 'T';
}
}  // namespace

bool allow_plain_authentication() { return switch_on("Allow Plain Authentication"); }
bool implicit_tls() { return switch_on("Implicit TLS"); }

void set_ca_file(const char* path) {
  std::lock_guard<std::mutex> hold(lock);
  ca_path = path ? path : "";
}

}  // namespace postmaster_settings
