// Edits an arbitrary HTML document in an offscreen page view: letters
// typed, characters deleted and lines broken (Enter) at places the input
// chooses, each through a pc_edit as the view's own typing does, so that
// each edit recomposes its section and shifts what follows. Nothing may
// crash or hang; after the edits the object thread is as sound as that of
// a fresh full compose of the edited text, and where the document has no
// floats every display object equals the fresh compose's.
// Input: byte 0 the number of edits (1 to 8), then 4 bytes an edit (the
// kind, the line, the column, the letter), then the document (NUL bytes
// read as spaces, as a mapped text keeps no NUL).
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/paint/tests/offscreen_view.h"
#include "FrameWork/PageControl/view/pc_edit.h"
#include "fuzz_require.h"

namespace {

constexpr int FUZZ_WIDTH = 320, FUZZ_HEIGHT = 240;
constexpr int MOST_EDITS = 8, EDIT_BYTES = 4;

std::string line_text(mapped_data& document, int line) {
  int size = 0, attributes = 0, length = 0;
  if (document.get_native_data_size(line, &size, &attributes) < 0 || size < 0) return {};
  std::string text(static_cast<size_t>(size) + 16, '\0');
  if (document.read_line(line, text.data(), &length) < 0) return {};
  text.resize(static_cast<size_t>(std::max(length, 0)));
  return text;
}

// One object's place and source range, along the box thread.
std::vector<int32_t> display_objects(compose* object) {
  std::vector<int32_t> facts;
  for (int32_t ox = object->first_box_ox, steps = 0; ox >= 1 && steps < 200000; ++steps) {
    box_state_s box{};
    box.size = BOX_STATE_SIZE;
    if (object->get_object(ox, &box) < 0) break;
    facts.insert(facts.end(), {static_cast<int32_t>(box.element), box.margin.y, box.margin.x, box.margin.width,
                               box.margin.height, box.s_x, box.s_y, box.e_x, box.e_y});
    for (int32_t r = box.r_ox, n = 0; r >= 1 && n < 200000; ++n) {
      ro_box_s run{};
      run.size = RO_BOX_SIZE;
      if (object->get_object(r, &run) < 0) break;
      facts.insert(facts.end(), {static_cast<int32_t>(run.type), run.a_y, run.a_x, run.width, run.height, run.s_pos,
                                 run.s_line, run.e_pos, run.e_line});
      r = run.n_ox;
    }
    ox = box.n_ox;
  }
  return facts;
}

int thread_errors(compose* object) {
  int errors = 0;
  object->debug_output = [&errors](const std::string& line) { errors += line.rfind("\t", 0) == 0 ? 1 : 0; };
  object->check_object_thread();
  object->debug_output = nullptr;
  return errors;
}

bool has_floats(const std::string& text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.find("float") != std::string::npos || lower.find("align") != std::string::npos ||
         lower.find("<img") != std::string::npos;
}

int edit_input(const uint8_t* data, size_t size) {
  if (size < 1 + EDIT_BYTES) return 0;
  static paint_offscreen::view_window* edited = new paint_offscreen::view_window(FUZZ_WIDTH, FUZZ_HEIGHT);
  static paint_offscreen::view_window* fresh = new paint_offscreen::view_window(FUZZ_WIDTH, FUZZ_HEIGHT);
  if (!edited->view || !fresh->view) return 0;
  const int edits = std::min<int>(1 + data[0] % MOST_EDITS, static_cast<int>((size - 1) / EDIT_BYTES));
  const size_t header = 1 + static_cast<size_t>(edits) * EDIT_BYTES;
  std::string text(reinterpret_cast<const char*>(data + header), size - header);
  std::replace(text.begin(), text.end(), '\0', ' ');
  if (edited->attach(text) != 0) {
    edited->detach();
    return 0;
  }
  page_control* view = edited->view;
  mapped_data& document = *edited->document;
  require(view->compose_object != nullptr);
  for (int e = 0; e < edits; ++e) {
    const uint8_t* edit = data + 1 + e * EDIT_BYTES;
    const int lines = document.get_total_lines();
    if (lines <= 0) break;
    const int line = edit[1] % lines;
    const int length = static_cast<int>(line_text(document, line).size());
    const int column = edit[2] % (length + 1);
    char letter[2] = {static_cast<char>('a' + edit[3] % 26), 0};
    pc_edit change(view, &document);
    change.segment.region.start_x = column, change.segment.region.start_y = line;
    change.segment.region.end_x = column, change.segment.region.end_y = line;
    switch (edit[0] % 3) {
      case 0: change.segment.text = letter; break;
      case 1:
        change.segment.region.end_x = std::min(column + 1, length);
        change.segment.text = const_cast<char*>("");
        break;
      default: change.segment.text = const_cast<char*>("\r\n"); break;
    }
    change.write_segment(1);
  }
  view->compose_object->dop_shift_task_wait();
  // The edited text composed whole in the second view.
  std::string now;
  for (int line = 0; line < document.get_total_lines(); ++line) now += (line > 0 ? "\r\n" : "") + line_text(document, line);
  if (fresh->attach(now) == 0 && fresh->document->get_total_lines() == document.get_total_lines()) {
    require(thread_errors(view->compose_object) == thread_errors(fresh->view->compose_object));
    if (!has_floats(now)) require(display_objects(view->compose_object) == display_objects(fresh->view->compose_object));
  }
  fresh->detach();
  view->error_mode = 0;
  edited->detach();
  return 0;
}

}  // namespace

// One small edit first, so that what the libraries make once a thread (the
// toolkit, per-thread buffers) is not taken for a leak of the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static const char warm_up[] = "\x00\x00\x00\x03\x01<HTML><BODY><P>a <B>b</B></P><UL><LI>c</UL></BODY></HTML>";
  edit_input(reinterpret_cast<const uint8_t*>(warm_up), sizeof warm_up - 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return edit_input(data, size); }
