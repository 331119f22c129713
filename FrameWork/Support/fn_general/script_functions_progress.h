// Progress window functions of the scripts: the script's own progress (or the
// application's, attached) and the last percentage it was sent.
#pragma once
#include <memory>

class progress;

// Destroys a progress the script opened; defined where progress is complete.
struct sl_progress_release {
  void operator()(progress* object) const;
};

struct sl_progress_state_s {
  // The progress in use: owned's object, or the application's when attached
  // (the script flag RF_APPLICATION_PROGRESS marks that case).
  progress* object = nullptr;
  std::unique_ptr<progress, sl_progress_release> owned;
  int last_percentage = -1;
};
