// The frame's services as the frame installed them, each answering as a
// frame without bars while nothing is installed.
#include "FrameWork/Frame/frame/frame_services.h"

#include <cstring>

#include "FrameWork/Support/core/result_codes.h"

namespace {

frame_services_s installed{};

}  // namespace

void frame::set_services(const frame_services_s& services) { installed = services; }

const frame_services_s& frame::installed_services() { return installed; }

void frame::set_active_mdi_view(HWND window) {
  if (installed.set_active_mdi_view) installed.set_active_mdi_view(window);
}

int frame::status_bar_height() { return installed.status_bar_height ? installed.status_bar_height() : 0; }

int frame::get_status_message(char* text, int size) {
  if (text && size > 0) text[0] = 0;
  if (!installed.get_status_message) return ERROR_SOFT;
  return installed.get_status_message(text, size);
}

void frame::set_status_message(const char* text, COLORREF text_colour, COLORREF background, COLORREF accent) {
  if (installed.set_status_message) installed.set_status_message(text, text_colour, background, accent);
}

void frame::set_file_info(const char* text) {
  if (installed.set_file_info) installed.set_file_info(text);
}

void frame::set_key_info(const char* text) {
  if (installed.set_key_info) installed.set_key_info(text);
}

void frame::update_status_bar() {
  if (installed.update_status_bar) installed.update_status_bar();
}

int frame::toolbar_band(int edge) { return installed.toolbar_band ? installed.toolbar_band(edge) : 0; }

int frame::ribbon_height() { return installed.ribbon_height ? installed.ribbon_height() : 0; }
