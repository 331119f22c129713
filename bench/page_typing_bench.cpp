// Typing into a paragraph of the Clorox 10-K (2.4 MB of Inline XBRL) on an
// offscreen page view: 1,000 characters through WM_CHAR as the user types
// them, against a character followed by a full compose of the document
// (invalidate_all), the cost a view pays that composes everything on each
// key. Runs offscreen (QT_QPA_PLATFORM is set to offscreen unless given).
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "FrameWork/PageControl/paint/tests/offscreen_view.h"

namespace {

constexpr int VIEW_WIDTH = 1024, VIEW_HEIGHT = 600;
constexpr int TYPED = 1000;
constexpr int FULL_COMPOSES = 5;
constexpr unsigned CARET_CENTRED = 2;
constexpr uint32_t PARAGRAPH = 0x10000023u, ANONYMOUS_BOX = 0x10008000u;
constexpr char WORDS[] = "net sales grew in every segment ";

std::string clorox() {
  std::ifstream in(std::string(CADREL_TEST_DATA) + "/ixbrl/clorox-2022-10-K/clx-20220630_d2.htm", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A page view of the 10-K mapped with undo, as the editor maps it.
struct typing_view {
  HWND parent = nullptr, window = nullptr;
  page_control* view = nullptr;
  std::unique_ptr<mapped_data> document;

  typing_view() {
    if (!paint_offscreen::start()) return;
    parent = win::CreateWindowExA(0, "pc_offscreen_parent", "parent", win::WS_VISIBLE, 0, 0, VIEW_WIDTH,
                                  VIEW_HEIGHT, nullptr, nullptr, nullptr, nullptr);
    window = parent ? win::CreateWindowExA(0, "page_control", "", win::WS_CHILD | win::WS_VISIBLE, 0, 0, VIEW_WIDTH,
                                           VIEW_HEIGHT, parent, nullptr, nullptr, nullptr)
                    : nullptr;
    view = window ? page_control::from_window(window) : nullptr;
  }
  ~typing_view() {
    close();
    if (window && win::IsWindow(window)) win::DestroyWindow(window);
    if (parent && win::IsWindow(parent)) win::DestroyWindow(parent);
  }
  bool open(const std::string& text) {
    close();
    document = std::make_unique<mapped_data>();
    uint64_t flags = MD_MAP_KEEP_TABS | MD_MAP_UNDO;
    if (document->map_string(text.c_str(), &flags, nullptr) < 0) return false;
    document->state |= MD_MAP_UNDO;
    if (win::SendMessageA(window, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(document.get())) != 0) return false;
    return view->compose_object != nullptr;
  }
  void close() {
    if (document && window && win::IsWindow(window)) win::SendMessageA(window, WM_SET_MAP_CLASS, 1, 0);
    document.reset();
  }
  // The caret inside the first run of plain letters a third of the way down
  // whose block is a paragraph; false when there is none.
  bool caret_in_paragraph() {
    compose* object = view->compose_object;
    const int32_t from = object->object_count() / 3;
    for (int32_t ox = from; ox <= object->object_count(); ++ox) {
      ro_box_s run{};
      run.size = RO_BOX_SIZE;
      if (object->get_object(ox, &run) < 0 || (run.type & RO_KIND_MASK) != RO_TEXT_RUN) continue;
      if (run.s_line != run.e_line || run.e_pos - run.s_pos < 12) continue;
      bool paragraph = false;
      for (int32_t at = run.p_ox, depth = 0; at >= 1 && depth < 64; ++depth) {
        box_state_s box{};
        box.size = BOX_STATE_SIZE;
        if (object->get_object(at, &box) < 0) break;
        if (box.element == PARAGRAPH) paragraph = true;
        if (paragraph || box.element != ANONYMOUS_BOX) break;
        at = box.p_ox;
      }
      if (!paragraph) continue;
      const int x = run.s_pos + 6, y = run.s_line;
      view->status.caret_x = x, view->status.caret_y = y;
      if (view->set_caret_position(x, y, CARET_CENTRED) >= 0 && view->status.caret_x == x) return true;
    }
    return false;
  }
  void type(char c) { win::SendMessageA(window, win::WM_CHAR, static_cast<unsigned char>(c), 1); }
};

typing_view& shared_view() {
  static typing_view* shot = new typing_view;
  return *shot;
}

// Opens the 10-K afresh with the caret in a paragraph; false with the
// benchmark's error set.
bool prepare(benchmark::State& state, const std::string& text) {
  typing_view& shot = shared_view();
  if (!shot.view || !shot.open(text)) {
    state.SkipWithError("the 10-K did not compose");
    return false;
  }
  if (!shot.caret_in_paragraph()) {
    state.SkipWithError("no paragraph took the caret");
    return false;
  }
  return true;
}

// 1,000 characters typed, with what each key recomposes and repaints.
void BM_TypeIntoParagraph(benchmark::State& state) {
  static const std::string text = clorox();
  typing_view& shot = shared_view();
  int64_t before = 0, after = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!prepare(state, text)) break;
    before = shot.document->change_counter;
    state.ResumeTiming();
    for (int i = 0; i < TYPED; ++i) shot.type(WORDS[i % (sizeof WORDS - 1)]);
    after = shot.document->change_counter;
  }
  state.counters["chars"] = TYPED;
  state.counters["changes"] = static_cast<double>(after - before);
  // Seconds a character, printed with its SI prefix.
  state.counters["per_char"] = benchmark::Counter(static_cast<double>(TYPED) * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  shot.close();
}
BENCHMARK(BM_TypeIntoParagraph)->Unit(benchmark::kMillisecond)->Iterations(1);

// A character typed, then the whole document composed again, a few times:
// the time a character of a view that composed everything on each key.
void BM_FullComposePerCharacter(benchmark::State& state) {
  static const std::string text = clorox();
  typing_view& shot = shared_view();
  if (!prepare(state, text)) return;
  int i = 0;
  for (auto _ : state) {
    shot.type(WORDS[i++ % (sizeof WORDS - 1)]);
    shot.view->invalidate_all(1);
  }
  state.counters["objects"] = shot.view->compose_object ? shot.view->compose_object->object_count() : 0;
  shot.close();
}
BENCHMARK(BM_FullComposePerCharacter)->Unit(benchmark::kMillisecond)->Iterations(FULL_COMPOSES);

}  // namespace

BENCHMARK_MAIN();
