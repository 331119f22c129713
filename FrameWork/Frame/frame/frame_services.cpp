// The frame's services as the frame installed them, each answering as a
// frame without bars while nothing is installed.
#include "FrameWork/Frame/frame/frame_services.h"

#include <cstring>

#include "FrameWork/Support/core/result_codes.h"

namespace {

frame_services_s current_services{};

}  // namespace

void frame::set_services(const frame_services_s& services) { current_services = services; }

const frame_services_s& frame::installed_services() { return current_services; }

void frame::set_active_mdi_view(HWND window) {
  if (current_services.set_active_mdi_view) current_services.set_active_mdi_view(window);
}

int frame::status_bar_height() { return current_services.status_bar_height ? current_services.status_bar_height() : 0; }

int frame::get_status_message(char* text, int size) {
  if (text && size > 0) text[0] = 0;
  if (!current_services.get_status_message) return ERROR_SOFT;
  return current_services.get_status_message(text, size);
}

void frame::set_status_message(const char* text, COLORREF text_colour, COLORREF background, COLORREF accent) {
  if (current_services.set_status_message) current_services.set_status_message(text, text_colour, background, accent);
}

void frame::set_file_info(const char* text) {
  if (current_services.set_file_info) current_services.set_file_info(text);
}

void frame::set_key_info(const char* text) {
  if (current_services.set_key_info) current_services.set_key_info(text);
}

void frame::update_status_bar() {
  if (current_services.update_status_bar) current_services.update_status_bar();
}

int frame::toolbar_band(int edge) { return current_services.toolbar_band ? current_services.toolbar_band(edge) : 0; }

int frame::ribbon_height() { return current_services.ribbon_height ? current_services.ribbon_height() : 0; }
