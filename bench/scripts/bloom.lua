-- A Bloom filter over user names: 2,048 bits in 32-bit words, each name
-- setting five bits picked from two hashes of its text (FNV-1a and a
-- times-33 hash). Each round files 400 new names, both in the filter and
-- in a table that knows the truth, then asks about 800 names: ones filed,
-- near misses (a filed name with a letter added) and fresh ones. A yes
-- from the filter for a name never filed is a false positive; the rate and
-- the share of bits set are kept.
local BITS, WORDS, HASHES, NAMES, ASKS = 2048, 64, 5, 400, 800
local bits, member, filed = {}, {}, {}
local syllables = "kalomineruzativo"
local seed = 1970
local hash_one, hash_two = 0, 0
local asked, said_yes, false_yes, missed = 0, 0, 0, 0
local rate_sum, fill_sum, rounds = 0.0, 0.0, 0

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function make_name()
  local n = 2 + next_random(2)
  local text = ""
  for k = 0, n - 1 do
    local at = next_random(8) * 2 + 1
    text = text .. syllables:sub(at, at + 1)
  end
  return text .. string.format("%d", next_random(100))
end

local function hash_name(text)
  local h1, h2 = 2166136261, 5381
  for i = 1, #text do
    local c = text:byte(i)
    h1 = ((h1 ~ c) * 16777619) & 0xFFFFFFFF
    h2 = (h2 * 33 + c) & 0xFFFFFFFF
  end
  hash_one = h1
  hash_two = h2 | 1
end

local function add_name(text)
  hash_name(text)
  for k = 0, HASHES - 1 do
    local spot = (hash_one + k * hash_two) % BITS
    local at = spot >> 5
    bits[at] = bits[at] | (1 << (spot & 31))
  end
end

local function maybe_has(text)
  hash_name(text)
  for k = 0, HASHES - 1 do
    local spot = (hash_one + k * hash_two) % BITS
    if (bits[spot >> 5] >> (spot & 31)) & 1 == 0 then return false end
  end
  return true
end

local function bits_set()
  local n = 0
  for k = 0, WORDS - 1 do
    local v = bits[k]
    while v ~= 0 do
      v = v & (v - 1)
      n = n + 1
    end
  end
  return n
end

local name = ""
for round = 0, 600 - 1 do
  rounds = rounds + 1
  for k = 0, WORDS - 1 do bits[k] = 0 end
  member = {}
  for i = 0, NAMES - 1 do
    name = make_name()
    filed[i] = name
    member[name] = true
    add_name(name)
  end
  local fresh_yes, fresh_asked = 0, 0
  for i = 0, ASKS - 1 do
    local c = next_random(4)
    if c == 0 then
      name = filed[next_random(NAMES)]
    elseif c == 1 then
      local k = next_random(NAMES)
      local at = next_random(16) + 1
      name = filed[k] .. syllables:sub(at, at)
    else
      name = make_name()
    end
    local yes = maybe_has(name)
    asked = asked + 1
    if yes then said_yes = said_yes + 1 end
    if member[name] then
      if not yes then missed = missed + 1 end
    else
      fresh_asked = fresh_asked + 1
      if yes then
        false_yes = false_yes + 1
        fresh_yes = fresh_yes + 1
      end
    end
  end
  rate_sum = rate_sum + fresh_yes / (fresh_asked * 1.0)
  fill_sum = fill_sum + bits_set() / (BITS * 1.0)
end
print(string.format("%d %d %d %d %.6f %.6f %s", asked, said_yes, false_yes, missed, rate_sum / rounds, fill_sum / rounds,
  name))
