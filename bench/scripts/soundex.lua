-- Names filed by how they sound: each round makes 500 names of two to four
-- syllables and codes each by Soundex (first letter, then the digits of the
-- consonant groups, repeats and vowels dropped, padded to four), the code
-- built a character at a time by a function that returns as soon as it has
-- four. Names are filed under their code in a table of lists keyed by code,
-- with counts in a keyed table; then 120 names are asked for, and each is
-- matched against the names filed under its code by a likeness of letters.
-- The codes are hashed; the largest group is reported.
local NAMES, ASKED = 500, 120
local syllables, syllable_count = {}, 0
local members, group_size = {}, {}
local seed = 4242

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local codes = {}
for c in ("bfpv"):gmatch(".") do codes[c:byte()] = 1 end
for c in ("cgjkqsxz"):gmatch(".") do codes[c:byte()] = 2 end
for c in ("dt"):gmatch(".") do codes[c:byte()] = 3 end
codes[("l"):byte()] = 4
codes[("m"):byte()] = 5; codes[("n"):byte()] = 5
codes[("r"):byte()] = 6
codes[("h"):byte()] = -1; codes[("w"):byte()] = -1

local function code_of(c)
  return codes[c] or 0
end

local function soundex(name)
  local n = #name
  local c = name:byte(1)
  local out = string.char(c - 32)
  local last = code_of(c)
  for i = 2, n do
    c = name:byte(i)
    local code = code_of(c)
    if code >= 0 then
      if code ~= 0 and code ~= last then
        out = out .. string.char(48 + code)
        if #out == 4 then return out end
      end
      last = code
    end
  end
  while #out < 4 do out = out .. "0" end
  return out
end

local function make_name()
  local parts = 2 + next_random(3)
  local name = ""
  for k = 0, parts - 1 do
    name = name .. syllables[next_random(syllable_count)]
  end
  return name
end

local function likeness(a, b)
  if a == b then return 100 end
  local n, m = #a, #b
  local same = 0
  if n == m then same = 10 end
  if m < n then n = m end
  for i = 1, n do
    if a:byte(i) == b:byte(i) then same = same + 1 else break end
  end
  return same
end

local list = "ka lo mi ber tan sho wil dra fen gus hal pri ro zen ma cu lev tor ash ny "
list = list .. "bra del phi quo jo ste ven ar mo kel sa thu rik ga pol dun fi we "
for w in list:gmatch("(%S+) ") do
  syllables[syllable_count] = w
  syllable_count = syllable_count + 1
end
local hash, score, misses, exact, biggest, big_code, groups = 0, 0, 0, 0, 0, "", 0
local code
local round = 0
while round < 600 do
  members, group_size = {}, {}
  local distinct = 0
  for i = 1, NAMES do
    local name = make_name()
    code = soundex(name)
    for k = 1, 4 do hash = (hash * 33 + code:byte(k)) & 0xFFFFFFFF end
    local size = group_size[code]
    if size == nil then
      size = 0
      members[code] = {}
      distinct = distinct + 1
    end
    members[code][size] = name
    group_size[code] = size + 1
    if size + 1 > biggest then
      biggest = size + 1
      big_code = code
    end
  end
  groups = groups + distinct
  for i = 1, ASKED do
    local name = make_name()
    code = soundex(name)
    local size = group_size[code]
    if size == nil then
      misses = misses + 1
    else
      local best = 0
      local list = members[code]
      for k = 0, size - 1 do
        local at = likeness(name, list[k])
        if at > best then
          best = at
          if best == 100 then exact = exact + 1; break end
        end
      end
      score = score + best
    end
  end
  round = round + 1
end
print(string.format("%d %d %d %d %d %d %s %08X %s", round, groups, misses, exact, score, biggest, big_code, hash, code))
