// Tables behind the leader, nil and space tests.
#pragma once

namespace xString::leader_detail {

extern const char* const space_entity_names[];
extern const int space_entity_count;
extern const char* const nil_entities[];
extern const int nil_entity_count;

}  // namespace xString::leader_detail
