-- Word frequencies in a hash table made by hand: words cut out of a text a
-- character at a time, each looked up in parallel tables (keys, counts) at
-- a slot from a multiplicative hash of its character codes, colliding words
-- moved on to the next free slot; the table is emptied and filled again
-- each round and the most frequent word found.
local SLOTS = 64
local keys, counts = {}, {}
local used, probes = 0, 0
local byte = string.byte

local function slot_of(w)
  local n = #w
  local h = 0
  for i = 1, n do
    h = (h * 31 + byte(w, i)) % 65521
  end
  h = h % SLOTS
  while keys[h] ~= "" do
    if keys[h] == w then
      return h
    end
    probes = probes + 1
    h = (h + 1) % SLOTS
  end
  return h
end

local function add_word(w)
  local h = slot_of(w)
  if counts[h] == 0 then
    keys[h] = w
    used = used + 1
  end
  counts[h] = counts[h] + 1
end

local function clear_table()
  for i = 0, SLOTS - 1 do
    keys[i] = ""
    counts[i] = 0
  end
  used = 0
end

local para = "the company sells its products to retailers and to the public through its own stores and the stores of others the company also licenses its brands to partners who make and sell products under them revenue from the stores grew while revenue from partners fell the board proposes a dividend and the company will buy back shares over the year"
local n = #para
local words = 0
for round = 0, 8000 - 1 do
  clear_table()
  local start = -1
  for i = 0, n do
    local c = 32
    if i < n then
      c = byte(para, i + 1)
    end
    if c >= 97 and c <= 122 then
      if start < 0 then
        start = i
      end
    else
      if start >= 0 then
        add_word(string.sub(para, start + 1, i))
        words = words + 1
        start = -1
      end
    end
  end
end
local top, best = 0, ""
for i = 0, SLOTS - 1 do
  if counts[i] > top then
    top = counts[i]
    best = keys[i]
  end
end
print(string.format("%d %d %d %s %d", words, used, probes, best, top))
