// The engine's counters and their report at exit (see script_engine_stats.h).
#include "FrameWork/Support/script/script_engine_stats.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_model.h"

namespace {

// A statement left to the executor (or to a bound form), by the script
// object and its statement: its kind and place, found at its first count.
struct stats_left_statement_s {
  // Zero also means that kind and place are not filled in yet; stats_note_left tests it for that.
  uint64_t count = 0;
  // Kept as text, so the report at exit does not have to reach into a script object that may be
  // gone by then.
  std::string kind;
  std::string place;
};

// The lock covers both the totals and the map, and each public counting function holds it for its
// whole update.
struct stats_state_s {
  std::mutex lock;
  sl_engine_stats::totals_s totals;
  std::unordered_map<uint64_t, stats_left_statement_s> left;
};

// Made at the first call and never deleted, so no destructor run at exit can take the map away
// before stats_report reads it.
stats_state_s& stats_state() {
  static stats_state_s* state = new stats_state_s;  // lives until the report at exit
  return *state;
}

uint64_t stats_key(const script& object, int statement) {
  // The shift clears the low 20 bits for the statement number: an object at 0x1000 with statement
  // 5 gives 0x100000005.
  return (reinterpret_cast<uintptr_t>(&object) << 20) ^ uint64_t(uint32_t(statement));
}

// Null for any other keyword; stats_kind_of then falls back to "condition".
const char* stats_keyword_name(uint32_t keyword) {
  switch (keyword) {
    case SL_KEYWORD_BREAK: return "break";
    case SL_KEYWORD_CASE: return "case";
    case SL_KEYWORD_CONTINUE: return "continue";
    case SL_KEYWORD_DEFAULT: return "default";
    case SL_KEYWORD_DO: return "do";
    case SL_KEYWORD_ELSE: return "else";
    case SL_KEYWORD_ELSEIF: return "elseif";
    case SL_KEYWORD_EXIT: return "exit";
    case SL_KEYWORD_FOR: return "for";
    case SL_KEYWORD_IF: return "if";
    case SL_KEYWORD_RETURN: return "return";
    case SL_KEYWORD_SWITCH: return "switch";
    case SL_KEYWORD_WHILE: return "while";
    default: return nullptr;
  }
}

// The statement's kind as the report names it.
std::string stats_kind_of(script& object, int statement) {
  const sl_statement_s* entry = object.program.epm.at(statement);
  if (entry == nullptr) return "statement";
  const uint32_t word = entry->word;
  // Tested before the kind, so a statement that closes a block is counted as a closing brace
  // whatever else its word says.
  if (word & SEP_CLOSE_BLOCK) return "closing brace";
  const uint32_t kind = word & SEP_KIND_MASK;
  if (kind == SEP_CONDITION) {
    const char* name = stats_keyword_name(object.execute_keyword_of(statement));
    return name != nullptr ? name : "condition";
  }
  if (kind == SEP_EXPRESSION || kind == SEP_EXPRESSION_LVALUE) return "expression";
  if (kind == SEP_JUMP) return "jump";
  if (kind == SEP_BRACE) return "brace";
  return "statement";
}

std::string stats_place_of(script& object, int statement) {
  const sl_statement_s* entry = object.program.epm.at(statement);
  if (entry == nullptr) return "?";
  std::string file;
  if (!(entry->word & SEP_RUN_SOURCE)) {
    if (const sl_file_s* record = object.program.efm.at(entry->file)) {
      file = record->path;
      const size_t slash = file.find_last_of("/\\");
      if (slash != std::string::npos) file.erase(0, slash + 1);
    }
  }
  if (file.empty()) file = "(source)";
  return file + ":" + std::to_string(entry->line + 1);
}

// The caller must already hold the lock: std::mutex cannot be taken twice by one thread, so none
// is taken here. The kind and place are worked out at the first count only, which keeps later
// counts to a map lookup and an addition.
void stats_note_left(script& object, int statement) {
  stats_state_s& state = stats_state();
  stats_left_statement_s& left = state.left[stats_key(object, statement)];
  if (left.count++ == 0) {
    left.kind = stats_kind_of(object, statement);
    left.place = stats_place_of(object, statement);
  }
}

double stats_share(uint64_t part, uint64_t whole) {
  // Guards the division when nothing ran; 6 of 10 gives 60.0.
  return whole == 0 ? 0.0 : 100.0 * double(part) / double(whole);
}

void stats_report() {
  stats_state_s& state = stats_state();
  std::lock_guard<std::mutex> guard(state.lock);
  const sl_engine_stats::totals_s& t = state.totals;
  // Bound evaluations are counted one by one and not per statement, so they could outnumber the
  // statements. The cap keeps the unsigned subtraction below from wrapping: 5 evaluations over 3
  // statements count as 3, leaving 0.
  const uint64_t bound = std::min(t.executor_bound, t.executor);
  std::fprintf(stderr, "statements: %llu run, %llu on register code (%.1f%%)\n", (unsigned long long)t.run,
               (unsigned long long)t.registers, stats_share(t.registers, t.run));
  std::fprintf(stderr, "  on bound forms: %llu (%llu from register code, %llu from the executor)\n",
               (unsigned long long)(t.register_forms + bound), (unsigned long long)t.register_forms,
               (unsigned long long)bound);
  std::fprintf(stderr, "  on the executor's operation lists: %llu\n", (unsigned long long)(t.executor - bound));
  // The kinds left most often, each with its lines (most run first).
  struct kind_s {
    uint64_t count = 0;
    std::vector<std::pair<uint64_t, std::string>> places;
  };
  // Gathers the statements by kind first; the map cannot be ordered by count, so its entries are
  // then copied to a vector and sorted.
  std::map<std::string, kind_s> kinds;
  for (const auto& [key, left] : state.left) {
    kind_s& kind = kinds[left.kind];
    kind.count += left.count;
    kind.places.emplace_back(left.count, left.place);
  }
  std::vector<std::pair<std::string, kind_s>> order(kinds.begin(), kinds.end());
  // Highest count first, with the name deciding between equals, so the same figures print in the
  // same order.
  std::sort(order.begin(), order.end(),
            [](const auto& a, const auto& b) { return a.second.count != b.second.count ? a.second.count > b.second.count : a.first < b.first; });
  if (!order.empty()) std::fprintf(stderr, "  left to the executor most often:\n");
  // (CADREL_ENGINE_STATS=2 lists every kind with every line.)
  const char* value = std::getenv("CADREL_ENGINE_STATS");
  const bool every = value != nullptr && value[0] == '2' && value[1] == 0;
  // The short report stops after 5 kinds with 6 lines each; the dots mark a kind with more lines
  // than that.
  for (size_t k = 0; k < order.size() && (every || k < 5); ++k) {
    auto& [name, kind] = order[k];
    std::sort(kind.places.begin(), kind.places.end(),
              [](const auto& a, const auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
    std::string lines;
    for (size_t p = 0; p < kind.places.size() && (every || p < 6); ++p) {
      if (p > 0) lines += ", ";
      lines += kind.places[p].second + " (" + std::to_string(kind.places[p].first) + ")";
    }
    if (!every && kind.places.size() > 6) lines += ", ...";
    std::fprintf(stderr, "    %-14s %llu: %s\n", name.c_str(), (unsigned long long)kind.count, lines.c_str());
  }
}

bool stats_switch() {
  const char* value = std::getenv("CADREL_ENGINE_STATS");
  // Only an unset, empty or exactly "0" value means off; "00" counts as set.
  const bool set = value != nullptr && value[0] != 0 && !(value[0] == '0' && value[1] == 0);
  if (set) std::atexit(stats_report);
  return set;
}

}  // namespace

bool sl_engine_stats::on() {
  // A function-local static is initialised once even when threads race here, so stats_report is
  // registered with atexit only once.
  static const bool switched = stats_switch();
  return switched;
}

// Each call adds one to run and one to either registers or register_forms. Only the bound form is
// noted as a left statement, so plain register code never appears in the list of kinds.
void sl_engine_stats::count_register(script& object, int statement, bool form) {
  stats_state_s& state = stats_state();
  std::lock_guard<std::mutex> guard(state.lock);
  ++state.totals.run;
  if (form) {
    ++state.totals.register_forms;
    stats_note_left(object, statement);
  } else {
    ++state.totals.registers;
  }
}

// The statement is noted as left even if a bound form later answers its evaluation;
// count_bound_evaluation does not take it off the list.
void sl_engine_stats::count_executor(script& object, int statement) {
  stats_state_s& state = stats_state();
  std::lock_guard<std::mutex> guard(state.lock);
  ++state.totals.run;
  ++state.totals.executor;
  stats_note_left(object, statement);
}

void sl_engine_stats::count_bound_evaluation() {
  stats_state_s& state = stats_state();
  std::lock_guard<std::mutex> guard(state.lock);
  // Does not raise run: the statement was already counted when the executor started it.
  ++state.totals.executor_bound;
}

sl_engine_stats::totals_s sl_engine_stats::totals() {
  stats_state_s& state = stats_state();
  std::lock_guard<std::mutex> guard(state.lock);
  // The copy is made before the guard releases the lock, so the figures belong together.
  return state.totals;
}
