// Stands for the window layer's message box and the person answering it in
// the browse tests: every box shown is recorded by string id and text, and
// answered with the answer set beforehand.
#pragma once
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"

namespace browse_test {

struct shown_box {
  int string_id;
  std::string text;
};

inline std::vector<shown_box>& shown() {
  static std::vector<shown_box> boxes;
  return boxes;
}
inline int& next_answer() {
  static int answer = mb::IDOK;
  return answer;
}

inline int answer_box(mb::mb_control_s* box) {
  shown().push_back({box->string_id, box->text});
  return next_answer();
}

// Installs the recorder for one test; the record's box flags are cleared
// so that every box reaches it, and restored afterwards.
class box_recorder {
 public:
  box_recorder() : flags_(support::app()->flags) {
    support::app()->flags &= ~(mb::FLAG_CONSOLE | mb::FLAG_SILENT | mb::FLAG_SILENT_CANCEL | mb::FLAG_RESULT_FILE |
                               mb::FLAG_PLAIN_BOX);
    shown().clear();
    next_answer() = mb::IDOK;
    mb::set_dialog_runner(answer_box);
  }
  ~box_recorder() {
    mb::set_dialog_runner(nullptr);
    support::app()->flags = flags_;
  }
  box_recorder(const box_recorder&) = delete;
  box_recorder& operator=(const box_recorder&) = delete;

  // The ids of the boxes shown, in order.
  std::vector<int> ids() const {
    std::vector<int> out;
    for (const auto& box : shown()) out.push_back(box.string_id);
    return out;
  }

 private:
  uint64_t flags_;
};

}  // namespace browse_test
