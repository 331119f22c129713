-- An LRU cache of 64 entries in front of a slow computation: the slot of
-- each cached name kept in a table by name (-1 once evicted), the entries
-- in a doubly linked list of tables ordered by last use, unlinked and put
-- at the front by functions; names drawn from a skewed generator and made
-- with string.format.
local slot_of, key_at, value_at, prev, next = {}, {}, {}, {}, {}
local head, tail, used, hits, misses, evictions = -1, -1, 0, 0, 0, 0

local function unlink(s)
  if prev[s] >= 0 then
    next[prev[s]] = next[s]
  else
    head = next[s]
  end
  if next[s] >= 0 then
    prev[next[s]] = prev[s]
  else
    tail = prev[s]
  end
end

local function push_front(s)
  prev[s] = -1
  next[s] = head
  if head >= 0 then
    prev[head] = s
  end
  head = s
  if tail < 0 then
    tail = s
  end
end

local function compute(n)
  local v = n
  for i = 0, 19 do
    v = (v * 7 + i) % 10007
  end
  return v
end

local function lookup(key, n)
  local s = slot_of[key] or -1
  if s >= 0 then
    hits = hits + 1
    if s ~= head then
      unlink(s)
      push_front(s)
    end
    return value_at[s]
  end
  misses = misses + 1
  if used < 64 then
    s = used
    used = used + 1
  else
    s = tail
    unlink(s)
    slot_of[key_at[s]] = -1
    evictions = evictions + 1
  end
  key_at[s] = key
  value_at[s] = compute(n)
  slot_of[key] = s
  push_front(s)
  return value_at[s]
end

local seed, total = 99, 0
for i = 0, 300000 - 1 do
  seed = (seed * 1103515245 + 12345) % 2147483648
  local n = (seed >> 16) % 100
  if n < 75 then
    n = n % 48
  else
    n = 48 + (seed >> 4) % 400
  end
  total = (total + lookup(string.format("item%d", n), n)) % 1000003
end
print(string.format("%d %d %d %d %s %s", hits, misses, evictions, total, key_at[head], key_at[tail]))
