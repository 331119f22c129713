// The routing table's rows (vic_routes.inc) and the dense index over the
// function ids 10000 to 19999 that finds a row with one load.
#include "FrameWork/Frame/views/vic_route_table.h"

#include <array>

#include "FrameWork/Support/core/result_codes.h"

namespace vic_routes {

namespace {

// The member named here selects the union field that is filled, and the form selects the field
// that call reads. The two must agree in every row, or call would use a pointer of the wrong type.
#define VIC_ROUTE(first, last, how, member, name, a0, a1, record, kind) \
  {first, last, form_##how, record, kind, {.op_##member = &vic::name}, a0, a1},
// Such a row has no operation to call, so only its form and its id range matter to find and call.
#define VIC_NOT_COMPLETE(first, last) {first, last, form_not_complete, MARK_RECORD, SPECIAL_NONE, {}, 0, 0},

const route_s table[] = {
#include "FrameWork/Frame/views/vic_routes.inc"
};

#undef VIC_ROUTE
#undef VIC_NOT_COMPLETE

constexpr int FIRST_ID = 10000;
constexpr int ID_COUNT = 10000;
constexpr int ROW_COUNT = static_cast<int>(sizeof table / sizeof table[0]);
static_assert(ROW_COUNT < 0xFFFF, "row numbers fit the index");

// Row number + 1 per id; 0 for an id no row holds.
struct dense_index {
  std::array<uint16_t, ID_COUNT> slot{};
  // Ids index the slots directly, so every row must stay within 10000 to 19999. Where two rows
  // share an id, the later row wins.
  dense_index() {
    for (int row = 0; row < ROW_COUNT; row++)
      for (int id = table[row].first; id <= table[row].last; id++) slot[id - FIRST_ID] = static_cast<uint16_t>(row + 1);
  }
};

const dense_index index;

int argument(int32_t value, int id) { return value == ARG_ID ? id : value; }

}  // namespace

// For 10005 the offset is 5 and slot 5 is read. For 9999 the offset wraps to the largest unsigned
// value and fails the range test, so one comparison covers both ends.
const route_s* find(int id) {
  // Unsigned, so that ids far below the range wrap instead of overflowing.
  const unsigned offset = static_cast<unsigned>(id) - static_cast<unsigned>(FIRST_ID);
  if (offset >= static_cast<unsigned>(ID_COUNT)) return nullptr;
  const uint16_t row = index.slot[offset];
  // Takes back the 1 added when the index was filled, which kept 0 free to mean no row.
  return row ? &table[row - 1] : nullptr;
}

const route_s* rows() { return table; }

int row_count() { return ROW_COUNT; }

int call(vic& view, const route_s& row, int id, win::POINT* point) {
  // A row that covers a range can pass on which id was chosen: with ARG_ID in a0 and id 10350, the
  // operation receives 10350.
  const int a0 = argument(row.a0, id);
  const int a1 = argument(row.a1, id);
  switch (row.how) {
    case form_none: return (view.*row.op.op_none)();
    case form_i: return (view.*row.op.op_i)(a0);
    case form_p: return (view.*row.op.op_p)(point);
    case form_ip: return (view.*row.op.op_ip)(a0, point);
    case form_i_null_point: return (view.*row.op.op_ip)(a0, nullptr);
    case form_s: return (view.*row.op.op_s)(nullptr);
    case form_sp: return (view.*row.op.op_sp)(nullptr, point);
    case form_ss: return (view.*row.op.op_ss)(nullptr, nullptr);
    case form_ii: return (view.*row.op.op_ii)(a0, a1);
    case form_is: return (view.*row.op.op_is)(a0, nullptr);
    case form_si: return (view.*row.op.op_si)(nullptr, a1);
    case form_q_point: return (view.*row.op.op_q)(static_cast<int64_t>(reinterpret_cast<intptr_t>(point)));
    case form_u: return (view.*row.op.op_u)(static_cast<uint32_t>(a0));
    // Leaves the switch without touching the empty operation and answers
    // ERROR_FUNCTION_NOT_SUPPORTED.
    case form_not_complete: break;
  }
  return ERROR_FUNCTION_NOT_SUPPORTED;
}

}  // namespace vic_routes
