// A document in an edit exchange for the revision tools, their dialogs
// worked offscreen by steps posted into the modal loops (with a watchdog),
// and the message boxes recorded instead of shown.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "FrameWork/Review/revision/html_revision.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/window.h"

namespace revision_testing {

using dialog_step = modal_steps::step_s;

// The boxes the tools showed, in order.
inline std::vector<std::string>& shown_boxes() {
  // A static in an inline function is one object for the whole program, so test files linked
  // together share this list and each test must start by clearing it.
  static std::vector<std::string> boxes;
  return boxes;
}

// Answers every box with OK, so a tool carries on as if the user had confirmed it.
inline int record_box(mb::mb_control_s* box) {
  shown_boxes().push_back(box->text);
  return mb::IDOK;
}

// Runs `open` while the steps work its dialogs.
inline int with_steps(std::vector<dialog_step> steps, const std::function<int()>& open) {
  return modal_steps::run(std::move(steps), open, {"Translate EDGAR Revision Tags", "iXBRL Redline Blocks and Tags"});
}

// Posted, not sent: the call returns at once and the dialog handles the command later, from its
// own loop. The notification goes in the high word and the control id in the low word, so
// notification 1 from control 201 is 65536 + 201 = 65737.
inline void command(HWND window, int id, UINT notification = 0) {
  win::PostMessageA(window, win::WM_COMMAND, static_cast<WPARAM>((notification << 16) | static_cast<UINT>(id)),
                    reinterpret_cast<LPARAM>(win::GetDlgItem(window, id)));
}

inline std::string item_text(HWND window, int id) {
  char text[512] = {};
  win::GetDlgItemTextA(window, id, text, sizeof text);
  return text;
}

class RevisionTools : public ::testing::Test {
 protected:
  // The last argument 0 keeps a platform already chosen in the environment. It runs before the
  // first test of the suite, ahead of any dialog.
  static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
  void SetUp() override {
    platform::ui_set_quiet(true);
    shown_boxes().clear();
    mb::set_dialog_runner(record_box);
  }
  // The recorder is taken out again so that it doesn't outlive the test.
  void TearDown() override {
    mb::set_dialog_runner(nullptr);
    document.map_close();
  }
  // May be called repeatedly in a test, hence the close at the start. The exchange is set up only
  // once the text is in the document, and the caret is placed last.
  void load(const std::string& text) {
    document.map_close();
    ASSERT_EQ(document.map_new(MD_MAP_SILENT | MD_MAP_UNDO, 6401, 0), 0);
    document.file_type = 6401;
    ASSERT_EQ(insert_text_lines(document, text), 0);
    ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);
    caret(0, 0);
  }
  // Moves caret and edit position together and drops any selection, since both tools refuse to
  // work with one.
  void caret(int column, int line) {
    exchange.caret_column = exchange.edit_column = column;
    exchange.caret_line = exchange.edit_line = line;
    exchange.select_mode = 0;
    exchange.select_count = 0;
  }
  std::string text() {
    std::string out;
    for (int line = 0; line < document.get_total_lines(); ++line) {
      char buffer[4096] = {};
      // Capacity on the way in, length of the line on the way out, so it is set afresh for each
      // line.
      int size = static_cast<int>(sizeof buffer);
      document.read_line(line, buffer, &size);
      // Line breaks go between lines only; the text has none after its last line.
      if (line > 0) out += '\n';
      out.append(buffer, static_cast<size_t>(size > 0 ? size : 0));
    }
    return out;
  }
  std::vector<std::string>& boxes() { return shown_boxes(); }

  // Declared before the exchange that is set up from its address, so it is destroyed after it.
  mapped_data document;
  edit_data_exchange exchange;
};

}  // namespace revision_testing
