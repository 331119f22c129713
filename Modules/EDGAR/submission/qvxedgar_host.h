// The host the model asks for settings and answers (library-internal).
#pragma once
#include "Modules/EDGAR/submission/qvxedgar.h"

// The host set with qvxedgar::set_host, or the defaults.
const qvxedgar_host_s& qvxedgar_model_host();
