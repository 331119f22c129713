// The state of QJK transaction log loading that outlives one load: the
// custom prefix and what post-processing reads of the last load.
#pragma once

struct xm_qjk_state_s {
  char custom_prefix[256] = {};
};
