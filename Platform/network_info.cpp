// Host-name resolution and adapter hardware addresses over the C library.
#include "Platform/network_info.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netdb.h>
#include <sys/socket.h>

#include <cstring>

namespace platform {

uint32_t resolve_ipv4(const char* host, uint32_t* address) {
  if (host == nullptr || *host == 0) return 11001;
  addrinfo hints{};
  // Restricts the answers to IPv4, which the cast to sockaddr_in below depends on.
  hints.ai_family = AF_INET;
  addrinfo* list = nullptr;
  int code = getaddrinfo(host, nullptr, &hints, &list);
  if (code != 0 || list == nullptr) {
    if (list) freeaddrinfo(list);
    if (code == EAI_NONAME || code == EAI_NODATA) return 11001;
    if (code == EAI_AGAIN) return 11002;
    // Also reached when the lookup reports success but gives no list.
    return 11003;
  }
  const auto* in = reinterpret_cast<const sockaddr_in*>(list->ai_addr);
  if (address) *address = ntohl(in->sin_addr.s_addr);
  freeaddrinfo(list);
  return 0;
}

bool adapter_addresses(std::vector<adapter_address_s>* adapters) {
  adapters->clear();
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  for (ifaddrs* item = list; item; item = item->ifa_next) {
    // An interface is listed once per address it has; its AF_PACKET entry carries the hardware
    // address, so IPv4 and IPv6 entries add no duplicates.
    if (!item->ifa_addr || item->ifa_addr->sa_family != AF_PACKET) continue;
    if (item->ifa_flags & IFF_LOOPBACK) continue;
    const auto* link = reinterpret_cast<const sockaddr_ll*>(item->ifa_addr);
    adapter_address_s entry{};
    // An Ethernet address has 6 bytes, leaving bytes 6 and 7 zero; longer ones are cut at 8.
    std::memcpy(entry.bytes, link->sll_addr, link->sll_halen < 8 ? link->sll_halen : 8);
    adapters->push_back(entry);
  }
  freeifaddrs(list);
  return true;
}

}  // namespace platform
