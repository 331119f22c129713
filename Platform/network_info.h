// Host-name resolution and adapter hardware addresses for the internet
// helpers, over getaddrinfo and getifaddrs.
#pragma once
#include <cstdint>
#include <vector>

namespace platform {

// The first IPv4 address of host in host order; 0 or the Winsock error
// number (11001 host not found, 11002 try again, 11003 other failure).
uint32_t resolve_ipv4(const char* host, uint32_t* address);

// The hardware addresses of the machine's network adapters (loopback
// excluded), each in an eight-byte field padded with zeros.
struct adapter_address_s {
  uint8_t bytes[8];
};
bool adapter_addresses(std::vector<adapter_address_s>* adapters);

}  // namespace platform
