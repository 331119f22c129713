// Inline XBRL speed: map_ixbrl_data of the Clorox 10-K (one parser pass
// with every fact's content read) and load_ixbrl of the same file into the
// XBRL model. bench/ixbrl_map_vs_lxml.sh times lxml's iterparse collecting
// the same elements and prints the ratio. The commit of 1k, 5k and 20k
// facts added over words of the filing, and remove_ixbrl of the filing,
// are timed without the mapping before them; bench/ixbrl_edit_vs_lxml.sh
// times lxml wrapping as many words and serialising, and stripping the
// layer.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/ixbrl/ixbrl_support.h"
#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

// CADREL_IXBRL_FILE replaces the default filing whenever it is set, even to an empty value.
// CADREL_TEST_DATA must be a string literal, as it is joined to the path at compile time.
std::string filing() {
  const char* path = std::getenv("CADREL_IXBRL_FILE");
  return path ? path : CADREL_TEST_DATA "/ixbrl/clorox-2022-10-K/clx-20220630_d2.htm";
}

// The document is mapped once, before the loop, so the times hold no file reading; each turn
// builds and destroys its own map.
void BM_MapIxbrlData(benchmark::State& state) {
  platform::ui_set_quiet(true);
  mapped_data document;
  if (document.map_file(filing().c_str(), 0) < 0) {
    state.SkipWithError("the filing cannot be read");
    return;
  }
  int entries = 0;
  for (auto _ : state) {
    ixbrl_support map;
    map.set_silent(1);
    if (map.map_ixbrl_data(&document) < 0) {
      state.SkipWithError("mapping failed");
      return;
    }
    entries = map.map_get_count();
    benchmark::DoNotOptimize(entries);
  }
  state.counters["entries"] = entries;
}
BENCHMARK(BM_MapIxbrlData)->Unit(benchmark::kMillisecond);

// Here the model opens the file by name in every turn, so reading it is part of the time, unlike
// in BM_MapIxbrlData.
void BM_LoadIxbrl(benchmark::State& state) {
  platform::ui_set_quiet(true);
  int facts = 0;
  for (auto _ : state) {
    xbrl_model model;
    if (model.load_ixbrl(filing().c_str(), 0, nullptr, nullptr, 0, nullptr) < 0) {
      state.SkipWithError("loading failed");
      return;
    }
    facts = model.get_fact_count();
  }
  state.counters["facts"] = facts;
}
BENCHMARK(BM_LoadIxbrl)->Unit(benchmark::kMillisecond);

// The filing's text, and the first words of its text items (areas on one line).
const std::string& filing_text() {
  // Read once and shared: words() takes its positions from this text and open_mapped() maps the
  // same text, so the positions fit each new document.
  static const std::string text = [] {
    std::ifstream file(filing(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  }();
  return text;
}

const std::vector<edit_area_s>& words() {
  static const std::vector<edit_area_s> found = [] {
    std::vector<edit_area_s> out;
    sgml_access access;
    // The empty list is cached as well; BM_CommitAddedFacts then finds too few words and skips.
    if (access.set_string(filing_text().c_str()) < 0) return out;
    sgml_parse& p = access.parse;
    while (p.next_item() >= 0) {
      // An item that spans lines is passed over, because the sums below turn an offset in the item
      // into a column of its first line.
      if (p.item_type != SPI_TYPE_TEXT || p.item_start_y != p.item_end_y) continue;
      const char* text = access.get_item_buffer();
      // No step in the loop header: the two inner loops move i on, past spaces and then past a
      // word. Only the space character separates words.
      for (int i = 0; i < p.item_length;) {
        while (i < p.item_length && text[i] == ' ') ++i;
        const int start = i;
        while (i < p.item_length && text[i] != ' ') ++i;
        // Columns are start inclusive, end exclusive: "Net sales" starting at column 10 gives 10
        // to 13 and 14 to 19. Trailing spaces leave i equal to start and add nothing.
        if (i > start) out.push_back({p.item_start_x + start, p.item_start_y, p.item_start_x + i, p.item_start_y});
      }
    }
    return out;
  }();
  return found;
}

// Returns a negative value if either the text or its facts cannot be mapped, so callers need a
// single test. The document must stay alive while the map is in use.
int open_mapped(mapped_data* document, ixbrl_support* map) {
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document->map_string(filing_text().c_str(), &flags, nullptr) < 0) return -1;
  map->set_silent(1);
  return map->map_ixbrl_data(document);
}

void BM_CommitAddedFacts(benchmark::State& state) {
  platform::ui_set_quiet(true);
  const size_t count = static_cast<size_t>(state.range(0));
  // Guards the unchecked words()[i] below, and makes the first call to words() here, so that
  // reading and parsing the filing stay out of the timing.
  if (words().size() < count) {
    state.SkipWithError("the filing has too few words");
    return;
  }
  for (auto _ : state) {
    // A commit changes the document, so every turn starts from a newly mapped one, prepared with
    // the clock stopped.
    state.PauseTiming();
    auto document = std::make_unique<mapped_data>();
    auto map_object = std::make_unique<ixbrl_support>();
    ixbrl_support& map = *map_object;
    if (open_mapped(document.get(), &map) < 0) {
      state.SkipWithError("mapping failed");
      return;
    }
    int name = 0, context = 0;
    // The name and the context are registered once, and all added facts share the two numbers
    // returned.
    map.set_map_string("dei:Word", &name);
    map.set_map_string("c", &context);
    state.ResumeTiming();
    for (size_t i = 0; i < count; ++i) {
      ix_non_numeric_s fact;
      // The structure is declared without initial values, so it is cleared before the few fields
      // used here are filled in.
      ixbrl_support::clear_fact_structure(&fact);
      fact.name = name, fact.context_ref = context;
      fact.position.content = words()[i];
      map.add_fact_to_map(fact);
    }
    // The time covers both adding the facts to the map and this commit, which writes them all in
    // one go.
    if (map.commit_changes(nullptr, nullptr, nullptr) < 0) {
      state.SkipWithError("commit failed");
      return;
    }
    state.PauseTiming();
    // The map goes before the document it was built on. The clock is started again afterwards
    // because the loop expects it running at the end of a turn.
    map_object.reset();
    document.reset();
    state.ResumeTiming();
  }
  state.counters["facts"] = static_cast<double>(count);
}
// The iteration count is fixed: left to itself the library repeats until enough timed work has
// gathered, and each turn also costs an untimed mapping of the whole filing.
BENCHMARK(BM_CommitAddedFacts)->Arg(1000)->Arg(5000)->Arg(20000)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_RemoveIxbrl(benchmark::State& state) {
  platform::ui_set_quiet(true);
  for (auto _ : state) {
    // Removal takes the layer out of the document, so a second turn on the same one would have
    // nothing left to remove; each gets a fresh document and map.
    state.PauseTiming();
    auto document = std::make_unique<mapped_data>();
    auto map = std::make_unique<ixbrl_support>();
    if (open_mapped(document.get(), map.get()) < 0) {
      state.SkipWithError("mapping failed");
      return;
    }
    state.ResumeTiming();
    if (map->remove_ixbrl(nullptr, nullptr) < 0) {
      state.SkipWithError("removal failed");
      return;
    }
    state.PauseTiming();
    map.reset();
    document.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RemoveIxbrl)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

// Stands outside the unnamed namespace because it defines main, which must be at global scope.
BENCHMARK_MAIN();
