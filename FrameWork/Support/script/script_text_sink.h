// A built-in's ANSI text result taken by the register machine's call site
// that stores it (into a string local, or an element inside its array),
// instead of put into the working pool only to be copied out of it again.
// While a site arms it for its call, the result setter keeps the text in
// the site's own buffer and marks it taken; the site puts it into the
// working pool after all for a way that reads it from there. Only
// built-ins whose text result is the last thing they set, and that run no
// script code, are armed for (sl_bound::sets_text_last).
#pragma once
#include <string>

struct sp_call_s;

struct sl_text_sink_s {
  // The call whose text is taken (null: none), where it is kept, and
  // whether the call set one.
  const sp_call_s* call;
  std::string* into;
  bool taken;
};

extern thread_local constinit sl_text_sink_s sl_text_sink;
