// The page layout's fuzz harness: a document of text mapped, its compose
// object made and set up, and the document composed whole as one section.
// After the compose the object thread must check clean, and the work done
// must stay in proportion to the document.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/layout/compose_view.h"
#include "FrameWork/PageControl/layout/table_records.h"
#include "FrameWork/PageControl/layout/tests/whole_document.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"
#include "fuzz_require.h"

namespace fuzz_page_layout {

constexpr int32_t PAGE_WIDTH = 9000;  // 600 px

class quiet_view : public compose_view {
 public:
  bool is_valid_view() const override { return true; }
  int32_t visible_top() const override { return 0; }
  int32_t visible_height() const override { return 1000; }
  void mrt_reset() override {}
  void mrt_remove_object(int32_t) override {}
  void ruler_invalidate() override {}
  void set_default_background(uint32_t, int32_t, int32_t, int32_t, uint32_t, uint8_t) override {}
};

class harness {
 public:
  // Fonts are measured through the toolkit back end, on its offscreen
  // platform.
  harness() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui_set_quiet(true);
  }
  ~harness() { close(); }

  // Maps the text and composes it; the compose's result, or -1 when the
  // document could not be set up (not a fault of the layout).
  int compose_document(const std::string& text) {
    close();
    // Replayed without libFuzzer, the input a fault stops on is kept here.
    if (const char* keep = std::getenv("FUZZ_PAGE_LAYOUT_LAST")) {
      if (std::FILE* out = std::fopen(keep, "wb")) {
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
      }
    }
    // A document of its own for each input: its working file, where the
    // stamps of the boxes are written, goes with it.
    document = std::make_unique<mapped_data>();
    uint64_t flags = MD_MAP_KEEP_TABS;
    if (document->map_string(text.c_str(), &flags, nullptr) < 0) return -1;
    document->set_path("/nonexistent/fuzz/page.htm");
    if (compose::acquire(document.get(), &view, &object) < 0 || !object) return -1;
    object->template_folder = "/nonexistent/fuzz/templates";
    object->compose_width = PAGE_WIDTH;
    object->message_output = [](int, const std::string&) {};
    if (object->setup_document(nullptr) < 0) return -1;
    return composed = compose_test::compose_whole_document(object, document.get());
  }

  // The object thread checks clean. The check follows a box's parents
  // for 100 steps only, so a box nested deeper is reported as a loop: such
  // a report passes when the box's chain does reach the root, without a
  // loop, after more steps than that.
  bool thread_checks_clean() {
    report.clear();
    root_steps.clear();
    std::vector<int32_t> deep;
    size_t unstamped = 0;
    object->debug_output = [&](const std::string& line) {
      int32_t ox = 0;
      if (std::sscanf(line.c_str(), "\tParent Thread Loop Error bo.ox=%d", &ox) == 1) {
        deep.push_back(ox);
        return;
      }
      // A document without a character has nowhere to stamp the one
      // empty block the end of the section makes.
      if (line.rfind("\tNo File Reference", 0) == 0 && !holds_a_character()) {
        ++unstamped;
        return;
      }
      report += line + "\n";
    };
    const int result = object->check_object_thread();
    bool clean = result == 0 ||
                 (result == static_cast<int>(0x81000000u) && report_counts_only(deep.size() + unstamped));
    for (int32_t ox : deep) clean = clean && reaches_root_deeply(ox);
    if (!clean && std::getenv("FUZZ_PAGE_LAYOUT_REPORT")) {
      std::fprintf(stderr, "compose result %08X\n", static_cast<unsigned>(composed));
      std::fputs(report.c_str(), stderr);
    }
    return clean;
  }

  // The failures the compose answers on purpose: a box-stack or table
  // overflow (0xC8000102), and a cell start past the discrete columns a
  // table can hold (0xC8000000, with a table at its limit).
  bool stopped_on_purpose() {
    if (composed == static_cast<int>(0xC8000102u)) return true;
    if (composed != static_cast<int>(0xC8000000u)) return false;
    for (const table_data_s& table : object->tdm)
      if (table.columns.size() >= static_cast<size_t>(TABLE_MAX_COLUMNS)) return true;
    return false;
  }

  void close() {
    if (object) compose::release(object, &view);
    object = nullptr;
    document.reset();
  }

  std::unique_ptr<mapped_data> document;
  quiet_view view;
  compose* object = nullptr;
  int composed = 0;
  std::string report;

 private:
  bool holds_a_character() {
    for (int32_t line = 0; line < document->get_total_lines(); ++line) {
      int size = 0, attribute_count = 0;
      if (document->get_native_data_size(line, &size, &attribute_count) >= 0 && size > 0) return true;
    }
    return false;
  }
  // The report holds nothing but its heading and its error count, which
  // is the count of the faults let pass.
  bool report_counts_only(size_t deep) const {
    const std::string closing = "\tcheck_object_thread - END, " + std::to_string(deep) + " errors\n";
    return report.size() >= closing.size() &&
           report.compare(report.size() - closing.size(), closing.size(), closing) == 0 &&
           std::count(report.begin(), report.end(), '\n') == 2;
  }
  // The box's parent chain reaches the root after 100 steps or more. The
  // steps of the boxes met on the way are kept, so that a deep thread is
  // walked once, not once a box.
  bool reaches_root_deeply(int32_t ox) {
    std::vector<int32_t> path;
    int32_t at = ox, steps = -1;
    while (steps < 0) {
      if (at == 1) {
        steps = 0;
        break;
      }
      if (auto known = root_steps.find(at); known != root_steps.end()) {
        steps = known->second;
        break;
      }
      if (at < 1 || static_cast<int32_t>(path.size()) > object->object_count()) return false;
      box_state_s box{};
      box.size = BOX_STATE_SIZE;
      if (object->get_object(at, &box) < 0) return false;
      path.push_back(at);
      at = box.p_ox;
    }
    for (auto it = path.rbegin(); it != path.rend(); ++it) root_steps[*it] = ++steps;
    return root_steps[ox] > 100;
  }
  std::unordered_map<int32_t, int32_t> root_steps;
};

}  // namespace fuzz_page_layout
