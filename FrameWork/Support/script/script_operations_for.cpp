// The three parts of a for statement (initialiser, condition, increment):
// their operations are built part by part and their rule runs recorded in
// the for keyword's term, so the executor can run each part on its own.
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_operations.h"

using namespace script_operation;

namespace {

constexpr int PART_COUNT = 3;
constexpr int PART_CONDITION = 1;
constexpr int PART_OUTSIDE = -1;

// The parts of the for group's inside: where each begins and ends (the ";"
// or end term after it).
struct for_parts {
  int start[PART_COUNT];
  int stop[PART_COUNT];
};

bool is_for_statement(const sl_program_s& p) {
  return p.terms[1].type == SL_TERM_KEYWORD && p.terms[1].value == KEYWORD_FOR && p.terms[2].type == SL_TERM_GROUP &&
         descriptors_fit(p);
}

int inside_end(const sl_program_s& p, int first, int count) {
  int end = first;
  while (end < first + count && end < SL_MAX_TERMS && p.terms[end].type != SL_TERM_EOS &&
         p.terms[end].type != SL_TERM_END)
    ++end;
  return end;
}

// Splits the for group's inside at its semicolons; a missing part starts
// and stops where the inside ends.
for_parts split_parts(const sl_program_s& p) {
  const sl_term_s& group = p.terms[2];
  int first = group.kind_bytes[SL_GROUP_FIRST_TERM];
  int end = inside_end(p, first, group.kind_bytes[SL_GROUP_TERM_COUNT]);
  for_parts parts;
  int part = 0;
  parts.start[0] = first;
  for (int index = first; index < end && part < PART_COUNT - 1; ++index) {
    const sl_term_s& term = p.terms[index];
    if (term.type != SL_TERM_NEXT || term.value != SL_NEXT_SEMICOLON) continue;
    parts.stop[part] = index;
    parts.start[++part] = index + 1;
  }
  parts.stop[part] = end;
  for (++part; part < PART_COUNT; ++part) parts.start[part] = parts.stop[part] = end;
  return parts;
}

int part_of(const for_parts& parts, int index) {
  for (int part = 0; part < PART_COUNT; ++part)
    if (index >= parts.start[part] && index < parts.stop[part]) return part;
  return PART_OUTSIDE;
}

// The owner term and inside of descriptor n.
const sl_term_s& descriptor_owner(const sl_program_s& p, int n) {
  int first = p.terms[0].kind_bytes[SL_CONTROL_FIRST_DESCRIPTOR];
  return p.terms[p.terms[first + n].kind_bytes[SL_DESCRIPTOR_OWNER]];
}

int descriptor_owner_index(const sl_program_s& p, int n) {
  int first = p.terms[0].kind_bytes[SL_CONTROL_FIRST_DESCRIPTOR];
  return p.terms[first + n].kind_bytes[SL_DESCRIPTOR_OWNER];
}

// The part each group belongs to: by the place of its owner term in the for
// group, or through the group that holds it (descriptors of inner groups
// come after those of the groups around them).
void assign_parts(const sl_program_s& p, const for_parts& parts, int* part) {
  int count = p.terms[0].kind_bytes[SL_CONTROL_DESCRIPTOR_COUNT];
  for (int n = 0; n < count; ++n) {
    int owner = descriptor_owner_index(p, n);
    part[n] = part_of(parts, owner);
    if (part[n] != PART_OUTSIDE) continue;
    for (int outer = 0; outer < n; ++outer) {
      const sl_term_s& holder = descriptor_owner(p, outer);
      int first = holder.kind_bytes[SL_GROUP_FIRST_TERM];
      if (owner >= first && owner < first + holder.kind_bytes[SL_GROUP_TERM_COUNT]) {
        part[n] = part[outer];
        break;
      }
    }
  }
}

// A condition that is a lone value still needs a rule to be tested.
int condition_value(script& object, const for_parts& parts) {
  int start = parts.start[PART_CONDITION], stop = parts.stop[PART_CONDITION];
  if (start >= stop) return 0;
  return process_value_singles(object, start, stop - start);
}

}  // namespace

int script_operation::process_for_groups(script& object) {
  sl_program_s& p = object.program;
  if (!is_for_statement(p)) return 0;
  for_parts parts = split_parts(p);
  int part[SL_MAX_TERMS];
  assign_parts(p, parts, part);
  int count = p.terms[0].kind_bytes[SL_CONTROL_DESCRIPTOR_COUNT];
  for (int current = 0; current < PART_COUNT; ++current) {
    for (int n = count - 1; n >= 0; --n) {
      if (part[n] != current) continue;
      const sl_term_s& owner = descriptor_owner(p, n);
      int result = object.process_group(owner.kind_bytes[SL_GROUP_FIRST_TERM], owner.kind_bytes[SL_GROUP_TERM_COUNT]);
      if (result < 0) return result;
    }
    int result = object.process_group(parts.start[current], parts.stop[current] - parts.start[current]);
    if (result >= 0 && current == PART_CONDITION) result = condition_value(object, parts);
    if (result < 0) return result;
  }
  return 0;
}

// ---- Rule runs of the parts ----

int script::setup_for_segments() {
  sl_program_s& p = program;
  if (!is_for_statement(p)) return 0;
  for_parts parts = split_parts(p);
  int rules = p.rule_count > 255 ? 255 : p.rule_count;
  sl_term_s* keyword = &p.terms[1];
  for (int current = 0; current < PART_COUNT; ++current) {
    int low = SL_MAX_TERMS, high = -1;
    for (int index = parts.start[current]; index < parts.stop[current]; ++index) {
      const sl_term_s& term = p.terms[index];
      if (sl_term_folded(term)) {
        if (term.w_orx < low) low = term.w_orx;
        if (term.w_orx > high) high = term.w_orx;
      }
      if (term.type == SL_TERM_GROUP || term.type == SL_TERM_SUBSCRIPT)
        setup_for_segment_group(term.group, &low, &high);
    }
    bool present = parts.start[current] < parts.stop[current];
    sl_for_set(keyword, SL_FOR_FIRST_TERM + current, static_cast<uint8_t>(parts.start[current]));
    sl_for_set(keyword, SL_FOR_FIRST_RULE + current, static_cast<uint8_t>(high < 0 ? rules : low));
    sl_for_set(keyword, SL_FOR_END_RULE + current, static_cast<uint8_t>(high < 0 ? 1 : high + 1));
    sl_for_set(keyword, SL_FOR_PRESENT + current, present ? 1 : 0);
  }
  return 0;
}

int script::setup_for_segment_group(int descriptor, int* low, int* high) {
  sl_program_s& p = program;
  int count = p.terms[0].kind_bytes[SL_CONTROL_DESCRIPTOR_COUNT];
  if (descriptor < 0 || descriptor >= count) return ERROR_RANGE;
  const sl_term_s& owner = descriptor_owner(p, descriptor);
  int first = owner.kind_bytes[SL_GROUP_FIRST_TERM];
  int end = inside_end(p, first, owner.kind_bytes[SL_GROUP_TERM_COUNT]);
  for (int index = first; index < end; ++index) {
    const sl_term_s& term = p.terms[index];
    if (sl_term_folded(term)) {
      if (term.w_orx < *low) *low = term.w_orx;
      if (term.w_orx > *high) *high = term.w_orx;
    }
    // Inner groups have later descriptors, so the walk always ends.
    if ((term.type == SL_TERM_GROUP || term.type == SL_TERM_SUBSCRIPT) && term.group > descriptor)
      setup_for_segment_group(term.group, low, high);
  }
  return 0;
}
