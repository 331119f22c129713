// A progress window stand-in: long operations report their percentage here.
// Until the windowed layer exists it only remembers the last value and never waits.
#pragma once

class progress_window {
 public:
  // Sets the bar to percent (0 to 100); answers at once.
  int set_position(int percent) {
    position_ = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
    ++updates_;
    return 0;
  }
  int position() const { return position_; }
  int updates() const { return updates_; }

 private:
  int position_ = 0;
  int updates_ = 0;
};
