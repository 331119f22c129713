-- Checksums over generated blocks of bytes, as a file tool would check
-- them: Adler-32, Fletcher-16, Fletcher-32 over little-endian words, the
-- BSD rotating sum and the Internet one's-complement sum, each a function
-- over a shared list of bytes picked by kind. Every block gets one byte
-- flipped and summed again, to count the sums that missed the change; each
-- sum's values are folded into a table by name.
local SIZE = 600
local bytes = {}
for i = 0, SIZE - 1 do
  bytes[i] = 0
end
local seed = 2027

local function fill(n)
  for i = 0, n - 1 do
    seed = (seed * 1664525 + 1013904223) & 0xFFFFFFFF
    bytes[i] = (seed >> 24) & 0xFF
  end
end

local function adler32(n)
  local a, b = 1, 0
  for i = 0, n - 1 do
    a = (a + bytes[i]) % 65521
    b = (b + a) % 65521
  end
  return (b << 16) | a
end

local function fletcher16(n)
  local s1, s2 = 0, 0
  for i = 0, n - 1 do
    s1 = (s1 + bytes[i]) % 255
    s2 = (s2 + s1) % 255
  end
  return (s2 << 8) | s1
end

-- Words are two bytes, low byte first; an odd last byte stands alone.
local function fletcher32(n)
  local s1, s2 = 0, 0
  local i = 0
  while i < n do
    local w = bytes[i]
    if i + 1 < n then
      w = w | (bytes[i + 1] << 8)
    end
    s1 = (s1 + w) % 65535
    s2 = (s2 + s1) % 65535
    i = i + 2
  end
  return (s2 << 16) | s1
end

local function bsdsum(n)
  local sum = 0
  for i = 0, n - 1 do
    sum = (sum >> 1) + ((sum & 1) << 15)
    sum = (sum + bytes[i]) & 0xFFFF
  end
  return sum
end

-- Big-endian words added with their carries folded back in.
local function inetsum(n)
  local sum = 0
  local i = 0
  while i + 1 < n do
    sum = sum + ((bytes[i] << 8) | bytes[i + 1])
    i = i + 2
  end
  if n % 2 == 1 then
    sum = sum + (bytes[n - 1] << 8)
  end
  while sum > 0xFFFF do
    sum = (sum & 0xFFFF) + (sum >> 16)
  end
  return 0xFFFF - sum
end

local function checksum(kind, n)
  if kind == 0 then
    return adler32(n)
  elseif kind == 1 then
    return fletcher16(n)
  elseif kind == 2 then
    return fletcher32(n)
  elseif kind == 3 then
    return bsdsum(n)
  end
  return inetsum(n)
end

local names = { [0] = "adler32", "fletcher16", "fletcher32", "bsd", "inet" }
local folded, missed = {}, {}
for k = 0, 4 do
  folded[names[k]] = 0
  missed[k] = 0
end
local round = 0
for r = 0, 12000 - 1 do
  round = r
  local n = 64 + (round * 37) % (SIZE - 64)
  fill(n)
  local at = (round * 13) % n
  for k = 0, 4 do
    local name = names[k]
    local before = checksum(k, n)
    local old = bytes[at]
    bytes[at] = old ~ (1 + round % 255)
    local after = checksum(k, n)
    bytes[at] = old
    if after == before then
      missed[k] = missed[k] + 1
    end
    local f = folded[name]
    folded[name] = (((f << 5) | (f >> 27)) & 0xFFFFFFFF) ~ before
  end
end
local line = ""
for k = 0, 4 do
  line = line .. string.format(" %s=%08X/%d", names[k], folded[names[k]], missed[k])
end
print(string.format("%d%s", round + 1, line))
