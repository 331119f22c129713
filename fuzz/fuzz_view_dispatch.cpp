// Function ids, points, repeat and preprocessed flags, and the answers of a
// test view's operations, into menu_function_dispatch. Each step takes 12
// bytes: an id (near the routed range or anywhere), flags, the answer the
// view's operations and preprocess give, and sometimes a last function to
// repeat. Dispatch must end without a fault, leave no repeat running, answer
// an unrouted id with 0x86000000 without calling anything, and keep the
// repeat memory by its rules.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FrameWork/Frame/views/vic.h"
#include "FrameWork/Frame/views/vic_route_table.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/user_interface.h"
#include "fuzz_require.h"

namespace {

int answer = 0;
int preprocess_answer = ERROR_FUNCTION_NOT_SUPPORTED;
int calls = 0;

// Serves the popups and a handful of functions with the fuzzed answer, so
// that no menu loop runs; the rest keep the base class's bodies.
class fuzz_view : public vic {
 public:
  int menu_function_preprocess(int, int64_t, int) override { return preprocess_answer; }
  int edit_case_change(int, win::POINT*) override { return calls++, answer; }
  int data_cell_align(int) override { return calls++, answer; }
  int quick_key(int) override { return calls++, answer; }
  int edit_undo() override { return calls++, answer; }
  int font_style_bold(int) override { return calls++, answer; }
  int file_versions_wrapup(int64_t) override { return calls++, answer; }
  int edit_clipboard_paste(win::POINT*) override { return calls++, answer; }
  int edit_clipboard_paste_popup(win::POINT*) override { return calls++, answer; }
  int edit_find(char*, win::POINT*) override { return calls++, answer; }
  int edit_find_popup(win::POINT*) override { return calls++, answer; }
  int file_import_popup(win::POINT*) override { return calls++, answer; }
  int cadrel_popup(int, win::POINT*) override { return calls++, answer; }
};

uint32_t word(const uint8_t* data) {
  uint32_t value;
  std::memcpy(&value, data, 4);
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (platform::ui_set_quiet(true), true);
  (void)quiet;
  dll_control_s* record = support::app();
  record->l_m_id = 0;
  record->rmc_flag = 0;
  record->dev_flag = 0;
  fuzz_view view;
  win::POINT point{10, 20};
  for (size_t at = 0; at + 12 <= size; at += 12) {
    const uint32_t raw = word(data + at);
    const uint8_t flags = data[at + 4];
    const int id = (flags & 0x80) ? static_cast<int>(raw) : 10000 + static_cast<int>(raw % 7000);
    answer = static_cast<int>(word(data + at + 5));
    preprocess_answer = (flags & 0x08) ? answer : ERROR_FUNCTION_NOT_SUPPORTED;
    if (flags & 0x10) record->l_m_id = word(data + at + 8) % 20000;
    const int repeat = flags & 0x01;
    const int preprocessed = (flags >> 1) & 0x01;
    win::POINT* given = (flags & 0x04) ? &point : nullptr;
    const uint32_t before = record->l_m_id;
    const bool routed = vic_routes::find(id) != nullptr;
    const bool offered = id >= 10000 && id <= 19999 && preprocessed == 0;
    calls = 0;
    const int result = view.menu_function_dispatch(id, given, repeat, preprocessed);
    require(record->rmc_flag == 0);
    if (!routed && !(offered && preprocess_answer != ERROR_FUNCTION_NOT_SUPPORTED)) {
      require(result == ERROR_FUNCTION_NOT_SUPPORTED);
      require(calls == 0);
      require(record->l_m_id == 0);
    }
    // A cancelled function keeps what was to be repeated.
    if (result == ERROR_CANCEL && !offered) require(record->l_m_id == before);
  }
  return 0;
}
