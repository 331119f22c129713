// A document composed whole, its object thread read back and checked: the
// peer and table tests' base.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/PageControl/layout/tests/compose_fixture.h"
#include "FrameWork/PageControl/layout/tests/whole_document.h"

namespace compose_test {

class DocumentCompose : public LayoutFixture {
 protected:
  // Opens the document and composes it whole, in the fixture's compose
  // width (9000 twips, 600 px).
  int compose_document(const std::string& html) {
    const int result = open(html);
    return result < 0 ? result : compose_whole_document(object, &document);
  }
  // The composed boxes along the object thread, from the root.
  std::vector<box_state_s> thread() {
    std::vector<box_state_s> boxes;
    for (int32_t ox = object->first_box_ox; ox >= 1 && boxes.size() < 100000;) {
      box_state_s box{};
      box.size = BOX_STATE_SIZE;
      if (object->get_object(ox, &box) < 0) break;
      boxes.push_back(box);
      ox = box.n_ox;
    }
    return boxes;
  }
  // The object thread's check, its report kept for the failure message.
  int check_thread() {
    check_report.clear();
    object->debug_output = [this](const std::string& line) { check_report.push_back(line); };
    return object->check_object_thread();
  }
  std::vector<std::string> check_report;
};

}  // namespace compose_test
