// The link roles the relationship builder treats apart, as their owners
// publish them (exact comparison).
#include "FrameWork/SGML/xbrl/xbrl_dts_roles.h"

#include <cstring>

namespace {

// Extensible-enumeration-list roles: links in these roles need no role
// reference and never form definition-only tables. Sources: the US GAAP role
// as filers' definition linkbases reference it (the eedm role type of the
// FASB's us-roles schema); the FASB's SRT and employee-benefit-plan
// taxonomies name the same role under their own prefixes. The SEC's country,
// subnational, resource-extraction (rxp) and the Florida uas roles, and the
// IFRS dimension role 995000, are not listed: no file of those taxonomies was
// at hand to take their exact URIs from.
const char* const enumeration_list_roles[] = {
    "http://fasb.org/us-gaap/role/eedm/ExtensibleEnumerationLists",
    "http://fasb.org/srt/role/eedm/ExtensibleEnumerationLists",
    "http://fasb.org/us-gaap-ebp/role/eedm/ExtensibleEnumerationLists",
};

// The US GAAP statement role of that name in the XBRL US role space; its
// fasb.org twin is not matched.
const char* const common_domain_members_role = "http://xbrl.us/us-gaap/role/statement/CommonDomainMembers";

}  // namespace

bool xbrl_dts_roles::is_enumeration_list_role(const char* role) {
  if (!role) return false;
  for (const char* known : enumeration_list_roles)
    if (std::strcmp(role, known) == 0) return true;
  return false;
}

bool xbrl_dts_roles::is_common_domain_members_role(const char* role) {
  return role && std::strcmp(role, common_domain_members_role) == 0;
}
