// The process-wide internet session that HTTP and FTP share, with the user
// agent it announces, and small address helpers (host names, IPv4 texts,
// adapter hardware addresses, error texts).
#pragma once
#include <cstdint>

namespace internet {

// Session handle: null until open_internet succeeds.
extern void* hInternet;
extern char agent_string[256];
extern char masquerade_string[256];
extern char default_agent_string[256];
extern int IEuseragent;

int open_internet();
int close_internet();
int set_agent_string(const char* agent);
int translate_internet_error(int code, char* text);

int init_winsock();
int cleanup_winsock();
int resolve_host_name(const char* host, uint32_t* address);
int ip_to_string(uint32_t address, char* text);
int string_to_ip(const char* text, uint32_t* address);
int get_mac_address(int adapter, char* text);
int load_ip_helper();
int unload_ip_helper();
int is_valid_email_syntax(const char* address);

// An extra CA bundle trusted besides the system's; open_internet reads it
// from "Extra CA Bundle" of the settings' "Application Control" section.
int set_extra_ca_bundle(const char* path);

// The last response line a server sent, for the extended error text.
void set_last_response_info(const char* text);

}  // namespace internet
