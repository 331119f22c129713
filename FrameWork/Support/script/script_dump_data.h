// The texts of the diagnostic dumps: term type names, end-term texts and
// statement kinds.
#pragma once

constexpr int SL_DUMP_TYPE_COUNT = 16;
extern const char* const sl_dump_type_names[SL_DUMP_TYPE_COUNT];
extern const char* const sl_dump_short_type_names[SL_DUMP_TYPE_COUNT];
extern const char* const sl_dump_operand_texts[SL_DUMP_TYPE_COUNT];
extern const char* const sl_dump_end_texts[6];
extern const char* const sl_dump_declaration_kinds[4];
extern const char* const sl_dump_condition_kinds[6];
