// The fixture of the print and proof dialog tests: the toolkit offscreen
// with the controls' parent (the controls' fixture), message boxes counted
// quietly instead of answered by a console or silent mode, no menu-function
// parameters, and the record's frame and active dialog forgotten after.
#pragma once
#include "FrameWork/Dialog/controls/tests/control_fixture.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"

class DialogTest : public control_testing::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    saved_flags = support::app()->flags;
    support::app()->flags &= ~(mb::FLAG_CONSOLE | mb::FLAG_SILENT | mb::FLAG_SILENT_CANCEL | mb::FLAG_RESULT_FILE |
                               mb::FLAG_PLAIN_BOX);
    saved_parameters = support::app()->c_function_params;
    support::app()->c_function_params = nullptr;
  }
  void TearDown() override {
    support::app()->hwFrame = nullptr;
    support::app()->hw_active_dialog = nullptr;
    support::app()->flags = saved_flags;
    support::app()->c_function_params = saved_parameters;
    ControlTest::TearDown();
  }

  uint64_t saved_flags = 0;
  char* saved_parameters = nullptr;
};
