// The EDGAR session manager as far as the settings and the EDGAR Next API
// client need it: its existence (full start-up only), the EDGAR Next mode,
// the forced logout, the EDGAR Next periods and the token-expiry check.
#pragma once
#include <cstdint>

namespace sec_man {

// Creates the manager unless it exists; 0.
int create();
// Ends the manager when it exists; 0.
int shutdown();
// True while a manager exists (mode 0 start-up only).
bool exists();

// The EDGAR Next mode: 0 legacy, 1 transitional, 2 EDGAR Next; 0 without
// a manager. Setting it is a no-op without a manager.
int get_en_beta_mode();
void set_en_beta_mode(int mode);

// Logs the EDGAR web login off and clears the login state.
int force_logout();
// How often force_logout ran in this process (for the settings' tests).
int logout_count();

// 1 during the EDGAR Next beta or transitional period, else 0; section
// "EDGAR Next" entry "EDGAR Next Transition Override" of the application
// settings may name "beta" or "transitional" to force one on.
int is_edgar_next_system_beta();
int is_edgar_next_system_transitional();

// A token's expiry text against now: 4095 once it has passed, the remaining
// days plus 1 while fewer than `limit_days` remain, else 0; `out` (256
// bytes) gets the text that says so.
int check_expire_api(const char* expiry, const char* name, char* out, int limit_days);

}  // namespace sec_man
