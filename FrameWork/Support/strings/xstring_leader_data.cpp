// The entity names that stand for a space, and the entities that stand for
// a nil dash, as tables for the leader and nil tests.
#include "FrameWork/Support/strings/xstring_leader_data.h"

namespace xString::leader_detail {

const char* const space_entity_names[] = {
    "nbsp",          "#160",    "#xa0",         "ensp",           "#8194",
    "#x2002",        "emsp",    "#8195",        "#x2003",         "emsp13",
    "#8196",         "#x2004",  "emsp14",       "#8197",          "#x2005",
    "numsp",         "#8199",   "#x2007",       "puncsp",         "#8200",
    "#x2008",        "thinsp",  "#8201",        "#x2009",         "ThinSpace",
    "hairsp",        "#8202",   "#x200a",       "VeryThinSpace",  "ZeroWidthSpace",
    "#8203",         "#x200b",  "NegativeVeryThinSpace",          "NegativeThinSpace",
    "NegativeMediumSpace",      "NegativeThickSpace",             "NonBreakingSpace",
    "#8239",         "#x202f",  "MediumSpace",  "#8287",          "#x205f",
};
const int space_entity_count = sizeof(space_entity_names) / sizeof(space_entity_names[0]);

const char* const nil_entities[] = {
    "&ndash;", "&#150;", "&#8211;", "&#x2013;", "&mdash;", "&#151;", "&#8212;", "&#x2014;",
};
const int nil_entity_count = sizeof(nil_entities) / sizeof(nil_entities[0]);

}  // namespace xString::leader_detail
