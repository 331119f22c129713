// Fuzzes the cluster text readers: any text loads into sl_cluster or fails
// with a code, every look-up stays inside the loaded cells, and the array
// converters fill fixed arrays of each kind or fail, never reading past the
// text's terminator.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/fuzz_require.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_cluster_arrays.h"
#include "FrameWork/Support/script/script_cluster_read.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "Platform/user_interface.h"

namespace {

void check_reader(const char* text) {
  sl_cluster cluster;
  cluster.set_cluster(text);
  int rows = cluster.get_rows();
  int columns = cluster.get_columns();
  for (int index = -1; index <= 8; ++index) {
    const char* item = cluster.get_list_item(index);
    if (item) require(std::strlen(item) < (1u << 23));
    int number = 0;
    double real = 0;
    cluster.get_list_item(index, &number);
    cluster.get_list_item(index, &real);
    for (int column = -1; column <= 4; ++column) {
      long long wide = 0;
      cluster.get_table_cell(index, column, &wide);
      const char* cell = cluster.get_table_cell(index, column);
      if (cell) require(index >= 0 && index < rows && column >= 0 && column < columns);
    }
  }
  char buffer[16];
  cluster.get_list_item("a", buffer, sizeof buffer);
  cluster.get_table_cell(0, "a", buffer, sizeof buffer);
}

int fixed_array(variable_pool& pool, const char* name, int type, int axes) {
  int entry = pool.add(name, static_cast<uint32_t>(type));
  vp_subscript_s shape{};
  for (int n = 0; n < axes; ++n) {
    shape.axis_flags[n] = VP_AXIS_SIZED;
    shape.index[shape.count++] = 6;
  }
  require(pool.create_array(pool.get_record(entry), &shape) == 0);
  return entry;
}

void check_arrays(const char* text) {
  static script* owner = new script();
  variable_pool& pool = *owner->global_pool();
  pool.reinitialize_pool();
  const int types[] = {VP_TYPE_INT, VP_TYPE_FLOAT, VP_TYPE_STRING};
  char name[16];
  for (int type : types) {
    for (int axes = 1; axes <= 3; ++axes) {
      std::snprintf(name, sizeof name, "a%d_%d", type, axes);
      int entry = fixed_array(pool, name, type, axes);
      owner->clear_last_error();
      pool.cluster_to_array(text, entry, VP_TYPE_DWORD, 1, 2);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  // An exact-size block: the readers must stop at the terminator.
  std::unique_ptr<char[]> text(new char[size + 1]);
  std::memcpy(text.get(), data, size);
  text[size] = 0;
  check_reader(text.get());
  check_arrays(text.get());
  return 0;
}
