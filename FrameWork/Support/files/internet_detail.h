// Inside the internet session: the user-agent template table.
#pragma once
#include <cstdint>

namespace internet::detail {

struct agent_template {
  uint8_t win_major;  // 0 ends the table and serves every other version
  const char* masquerade;
  const char* default_agent;
};
extern const agent_template agent_templates[];

}  // namespace internet::detail

namespace internet::detail {

// The platform code of the build ("x64" for 64-bit builds); tests change it.
extern const char* platform_code;

}  // namespace internet::detail
