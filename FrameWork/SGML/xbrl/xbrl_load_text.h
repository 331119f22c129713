// The messages of the XBRL instance loader, as users see them in the log
// (their spelling and spacing are part of what scripts and users match).
#pragma once

namespace xbrl_load_text {

// The loader logs this message and the next at most once per load, because it then treats the
// missing mark as seen. A document that opens with a unit gets both and is read on.
inline constexpr const char* no_declaration_yet = "Expected '<?xml .... >' prior to tags";
inline constexpr const char* no_root_yet = "Expected '<xbrl .... >' prior to tags";
inline constexpr const char* second_root = "Unexpected '<xbrl .... >'";
// Logged after the document loop, when the input ended before any opening element. An empty
// document gets this message and the next; one that holds just the declaration gets the next
// alone.
inline constexpr const char* no_declaration = "Source does not have an opening '?xml' tag";
inline constexpr const char* no_root = "Source does not have an opening 'xbrl' tag";
inline constexpr const char* schema_no_href = "SchemaRef missing href";
inline constexpr const char* schema_again = "Schema already specified: %s";
// Logged after the href has been stored cut to fit its field, so the cut text stays in the model.
inline constexpr const char* schema_too_large = "Schema 'href' too large: %s";

inline constexpr const char* unit_no_id = "Missing ID for unit declaration at line %d";
// Takes the line first and the item second, the reverse of divide_steps below. Callers must pass
// their arguments in the order of each text.
inline constexpr const char* measure_not_closed = "Expected '/measure' at line %d: '%s;";
inline constexpr const char* too_many_measures = "Too many measures in unit at line %d";
// Indexed by position: the numerator side uses entries 0 to 3, the denominator side 4 to 7, and
// the check for the closing '/divide' entry 8. A wrong item where '/unitDenominator' is due gives
// 4 + 3 = 7. Inserting or reordering entries would pair steps with the wrong message.
inline constexpr const char* divide_steps[] = {
    "Unexpected '%s' in unit-divide code, expected 'unitNumerator' at line %d",
    "Unexpected '%s' in unit-divide code, expected 'unitNumerator ... measure' at line %d",
    "Unexpected '%s' in unit-divide code, expected '/measure' at line %d",
    "Unexpected '%s' in unit-divide code, expected '/unitNumerator' at line %d",
    "Unexpected '%s' in unit-divide code, expected 'unitDenominator' at line %d",
    "Unexpected '%s' in unit-divide code, expected 'unitDenominator ... measure' at line %d",
    "Unexpected '%s' in unit-divide code, expected unitDenominator '/measure' at line %d",
    "Unexpected '%s' in unit-divide code, expected '/unitDenominator' at line %d",
    "Unexpected '%s' in unit-divide code, expected '/divide' at line %d",
};
// Logged for a second divide in one unit; the first numerator stays.
inline constexpr const char* numerator_again = "unitNumerator already expressed";

inline constexpr const char* context_no_id = "Missing ID for context declaration at line %d";
inline constexpr const char* too_many_dimensions = "Too many dimensions at line %d";
inline constexpr const char* no_dimension = "Missing 'dimension' attribute at line %d";
inline constexpr const char* member_not_closed = "Expected '/explicitMember', at line %d: %s";
inline constexpr const char* period_conflict = "Conflicting period type tagging at line %d";
inline constexpr const char* period_again = "Tag sequence already has a period set at line %d";
inline constexpr const char* start_not_closed = "Unexpected '%s' in context period code, expected '/startDate' at line %d";
inline constexpr const char* end_not_closed = "Unexpected '%s' in context period code, expected '/endDate' at line %d";
inline constexpr const char* instant_not_closed = "Unexpected '%s' in context period code, expected '/instant' at line %d";
// The period is still stored as 'forever' after this message.
inline constexpr const char* forever_content = "Tag 'forever' does not allow content at line %d";

inline constexpr const char* loc_type = "Expected 'locator' for 'footnote'  as attribute at line %d";
inline constexpr const char* loc_href = "Expected 'href' attribute for 'footnote' locator at line %d";
inline constexpr const char* loc_label = "Expected 'label' attribute for 'footnote' locator at line %d";
inline constexpr const char* loc_not_closed = "Expected '/loc' tag to close 'loc' tag at line %d";
inline constexpr const char* arc_type = "Expected 'arc' for 'footnote'  as attribute at line %d";
inline constexpr const char* arc_to = "Expected 'to' attribute for 'footnoteArc' at line %d";
inline constexpr const char* arc_from = "Expected 'label' attribute for 'footnote' arc at line %d";
inline constexpr const char* arc_arcrole = "Expected 'arcrole' attribute for 'footnote' arc at line %d";
inline constexpr const char* arc_order = "Syntax error in 'order' attribute for 'footnote' arc at line %d";
// This fault and arc_use leave the arc in the model with a flag set, while arc_type, arc_to,
// arc_from and arc_arcrole drop the arc.
inline constexpr const char* arc_priority = "Invalid value '%s' for 'priority' attribute for 'footnoteArc' at line %d";
inline constexpr const char* arc_use = "Invalid value '%s' for 'use' attribute for 'footnoteArc' at line %d";
inline constexpr const char* footnote_label = "Element 'foonote' requires 'label'  attribute at line %d";
inline constexpr const char* footnote_lang = "Element 'foonote' requires 'lang'  attribute at line %d";
inline constexpr const char* footnote_xmlns = "If present, 'xmlns' attribute must be '%s' at line %d";

inline constexpr const char* precision_syntax = "Syntax error in 'precision' value '%s' at line %d";
inline constexpr const char* decimals_syntax = "Syntax error in 'decimals' value '%s' at line %d";
// Takes the line, then the start of the content read so far.
inline constexpr const char* fact_incomplete =
    "Incomplete or badly tagged item assumed to be fact content at line %d, PARSE STOPPED: '%s'";

// Compared in full with a footnote's xmlns attribute, but searched for as a substring in the first
// item of its content.
inline constexpr const char* xhtml_namespace = "http://www.w3.org/1999/xhtml";

}  // namespace xbrl_load_text
