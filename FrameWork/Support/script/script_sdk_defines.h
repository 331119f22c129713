// The SDK defines that the engine brings to every script: the named
// constants of the whole system, kept as one text of "NAME TEXT" lines in
// byte order of the names, as the define table imports it.
#pragma once

struct sl_sdk_define_row_s {
  const char* name;
  const char* text;  // null while the row's value is not settled
};

namespace script_sdk_defines {

// Every name in byte order.
const sl_sdk_define_row_s* rows(int* count);
// The defines text: one line per row with a text, each ended by CR LF.
const char* text(int* size);

}  // namespace script_sdk_defines
