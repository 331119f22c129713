// Validation's internals shared inside the model (library-internal).
#pragma once

// Empties EDPCover and EDPSeries under the lock validation writes them with.
void qvxedgar_clear_named_data();
