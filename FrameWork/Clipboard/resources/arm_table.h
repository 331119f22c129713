// What tests and the copy builder see of the temporary resource table
// beyond copy_paste's members: the name counter and the slot count.
#pragma once
#include <cstdint>

namespace clip_resources {

void set_name_counter(uint16_t value);
uint16_t name_counter_value();
int slot_total();
bool orphan_flag();

}  // namespace clip_resources
