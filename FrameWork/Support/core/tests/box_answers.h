// A stand-in for the user at message boxes, for tests that set it with
// mb::set_dialog_runner: it keeps each box's text and answers from a queue
// the test fills, then with the answer its jig chose.
#pragma once
#include <string>
#include <vector>

#include "FrameWork/Support/core/mb.h"

namespace test_boxes {

inline std::vector<std::string>& box_texts() {
  static std::vector<std::string> texts;
  return texts;
}
inline std::vector<int>& box_answers() {
  static std::vector<int> answers;
  return answers;
}

// Answers as a user who leaves "Do not show this message again" unticked,
// so that no box is remembered past the test that showed it.
template <int when_none>
int answer_box(mb::mb_control_s* box) {
  box_texts().push_back(box->text);
  box->remember = 0;
  if (box_answers().empty()) return when_none;
  const int answer = box_answers().front();
  box_answers().erase(box_answers().begin());
  return answer;
}

}  // namespace test_boxes
