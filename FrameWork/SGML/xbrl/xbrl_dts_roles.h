// Link roles the relationship builder treats apart: the standard
// extensible-enumeration-list roles (links that need no role reference and
// never form definition-only tables) and the CommonDomainMembers role.
#pragma once

namespace xbrl_dts_roles {

bool is_enumeration_list_role(const char* role);
bool is_common_domain_members_role(const char* role);

}  // namespace xbrl_dts_roles
