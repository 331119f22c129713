// The routing table behind vic::menu_function_dispatch: one row per function
// id or id range, naming the operation, how its arguments are formed, what
// the call does to the repeat memory and whether the row is special.
#pragma once
#include <climits>
#include <cstdint>

#include "FrameWork/Frame/views/vic.h"

namespace vic_routes {

// How a row's operation is called (a0 and a1 are the row's two values).
enum form : uint8_t {
  form_none,          // ()
  form_i,             // (a0)
  form_p,             // (point)
  form_ip,            // (a0, point)
  form_i_null_point,  // (a0, null)
  form_s,             // (null)
  form_sp,            // (null, point)
  form_ss,            // (null, null)
  form_ii,            // (a0, a1)
  form_is,            // (a0, null)
  form_si,            // (null, a1)
  form_q_point,       // (the point as a 64-bit value)
  form_u,             // (a0)
  form_not_complete,  // no call: the "Function not complete" box
};

// The no-record mark a call sets; MARK_RECORD leaves it as it is.
enum mark : uint8_t { MARK_RECORD = 0, MARK_UNDO = 1, MARK_NO_RECORD = 2 };

enum special : uint8_t {
  SPECIAL_NONE,
  SPECIAL_REPEAT,     // the result is returned at once
  SPECIAL_QUICK_KEY,  // a positive result asks for that function to be dispatched
};

// A value that stands for the function id itself.
constexpr int32_t ARG_ID = INT32_MIN;

union operation {
  int (vic::*op_none)();
  int (vic::*op_i)(int);
  int (vic::*op_p)(win::POINT*);
  int (vic::*op_ip)(int, win::POINT*);
  int (vic::*op_s)(char*);
  int (vic::*op_sp)(char*, win::POINT*);
  int (vic::*op_ss)(char*, char*);
  int (vic::*op_ii)(int, int);
  int (vic::*op_is)(int, char*);
  int (vic::*op_si)(char*, int);
  int (vic::*op_q)(int64_t);
  int (vic::*op_u)(uint32_t);
};

struct route_s {
  int32_t first;
  int32_t last;
  form how;
  mark record;
  special kind;
  operation op;
  int32_t a0;
  int32_t a1;
};

// The row that holds the id, or null.
const route_s* find(int id);
// The whole table, in its written order.
const route_s* rows();
int row_count();

// Calls the row's operation on the view for the id and the caller's point.
int call(vic& view, const route_s& row, int id, win::POINT* point);

}  // namespace vic_routes
