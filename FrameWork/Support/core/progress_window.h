// A progress window stand-in for the string and file tools below the
// user-interface layer: long operations report their percentage here.
// Until the windowed layer exists it only remembers what it was told and
// never waits; cancel() stands for the user pressing its Cancel button.
#pragma once
#include <string>

#include "FrameWork/Support/core/result_codes.h"

class progress_window {
 public:
  // Sets the bar to percent (0 to 100); ERROR_CANCEL once cancelled.
  int update(int percent) {
    position_ = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
    ++updates_;
    return cancelled_ ? ERROR_CANCEL : 0;
  }
  int set_position(int percent) { return update(percent); }
  int set_submessage(const char* text) {
    submessage_ = text ? text : "";
    return 0;
  }
  void cancel() { cancelled_ = true; }

  int position() const { return position_; }
  int updates() const { return updates_; }
  const std::string& submessage() const { return submessage_; }

 private:
  int position_ = 0;
  int updates_ = 0;
  bool cancelled_ = false;
  std::string submessage_;
};
