-- A name cache in front of a slow resolver, with expiry: names drawn by a
-- generator ("host12.zone5.example", a few far more often than the rest)
-- are found in a table of slots by name; a slot holds the name, its
-- address, its expiry on a clock in milliseconds and its hits. A name
-- asked for before its expiry is answered from the cache; a stale or
-- missing one goes to the resolver, an FNV hash of its characters that
-- gives the address and the time to live, and a ninth of the names have no
-- address, an answer kept for a shorter time. A full cache gives up the
-- slot that expires first, found by a scan, and every 1,000 queries the
-- stale slots are swept.
local SLOTS, NAMES = 256, 700
local slot_name, slot_addr, slot_expiry, slot_hits, slot_negative = {}, {}, {}, {}, {}
for i = 0, SLOTS - 1 do
  slot_name[i], slot_addr[i], slot_expiry[i], slot_hits[i], slot_negative[i] = "", 0, 0, 0, 0
end
local slot_of = {}
local used = 0
local now = 0
local seed = 0
local hits, misses, stale, evicted, negatives, swept = 0, 0, 0, 0, 0, 0

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function fnv(name)
  local h = 2166136261
  for i = 1, #name do
    h = ((h ~ name:byte(i)) * 16777619) & 0xFFFFFFFF
  end
  return h
end

local function dotted(a)
  return string.format("%d.%d.%d.%d", (a >> 24) & 255, (a >> 16) & 255, (a >> 8) & 255, a & 255)
end

-- A free slot while there is one, else the one that expires first.
local function take_slot()
  if used < SLOTS then
    used = used + 1
    return used - 1
  end
  local best = 0
  for i = 1, SLOTS - 1 do
    if slot_expiry[i] < slot_expiry[best] then
      best = i
    end
  end
  if slot_expiry[best] > now then
    evicted = evicted + 1
  end
  slot_of[slot_name[best]] = -1
  return best
end

local function resolve(name)
  local slot = slot_of[name] or -1
  if slot >= 0 then
    if slot_expiry[slot] > now then
      hits = hits + 1
      slot_hits[slot] = slot_hits[slot] + 1
      if slot_negative[slot] ~= 0 then
        return "NXDOMAIN"
      end
      return dotted(slot_addr[slot])
    end
    stale = stale + 1
  else
    slot = take_slot()
    slot_name[slot] = name
    slot_of[name] = slot
    slot_hits[slot] = 0
  end
  misses = misses + 1
  local h = fnv(name)
  local ttl = 20000 + h % 60000
  if h % 9 == 0 then
    slot_negative[slot] = 1
    slot_expiry[slot] = now + ttl // 8
    negatives = negatives + 1
    return "NXDOMAIN"
  end
  slot_negative[slot] = 0
  slot_addr[slot] = (h & 0x00FFFFFF) | 0x0A000000
  slot_expiry[slot] = now + ttl
  return dotted(slot_addr[slot])
end

local function sweep()
  for i = 0, used - 1 do
    if slot_expiry[i] > 0 and slot_expiry[i] <= now then
      slot_of[slot_name[i]] = -1
      slot_expiry[i] = 0
      swept = swept + 1
    end
  end
end

seed = 2027
now = 1767225600000
local size = 0
local name, answer
for q = 0, 300000 - 1 do
  local id = next_random(NAMES)
  if next_random(4) ~= 0 then
    id = id % 60
  end
  name = string.format("host%d.zone%d.example", id, id % 7)
  answer = resolve(name)
  size = size + #answer
  now = now + 1 + next_random(40)
  if q % 1000 == 999 then
    sweep()
  end
end
local top = 0
for i = 1, used - 1 do
  if slot_hits[i] > slot_hits[top] then
    top = i
  end
end
print(string.format("%d %d %d %d %d %d %d %d %s %d %s %s", hits, misses, stale, evicted, negatives, swept, size, used,
  slot_name[top], slot_hits[top], answer, name))
