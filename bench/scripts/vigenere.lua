-- Vigenère ciphers broken: each round writes a message of 60 words in
-- capitals, enciphers it with a key of 3 to 7 letters, then finds the key's
-- length by the index of coincidence of every column (floats), and each of
-- its letters by the chi-squared distance of the column's letter counts
-- from English frequencies (read from a text of per mille figures). The
-- message is deciphered with the key found and compared.
local words = { [0] = "THE", "OF", "AND", "TO", "IN", "IS", "THAT", "WAS", "HE", "FOR", "IT", "WITH",
  "AS", "HIS", "ON", "BE", "AT", "MORNING", "HARBOUR", "LETTERS", "SECRET", "TRAVELLER", "NORTHERN", "GARDEN" }
local english, counts = {}, {}
local seed = 2718
local A = 65

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function read_english(table_text)
  local pos = 1
  for k = 0, 25 do
    local space = table_text:find(" ", pos, true)
    english[k] = tonumber(table_text:sub(pos, space - 1)) / 1000.0
    pos = space + 1
  end
end

local function encipher(text, key, sign)
  local out = {}
  local length = #key
  for i = 0, #text - 1 do
    local shift = key:byte(i % length + 1) - A
    local c = text:byte(i + 1) - A
    c = (c + sign * shift + 26) % 26
    out[#out + 1] = string.char(c + A)
  end
  return table.concat(out)
end

local function coincidence(text, period)
  local n = #text
  local all = 0.0
  for column = 0, period - 1 do
    for k = 0, 25 do counts[k] = 0 end
    local total = 0
    for i = column, n - 1, period do
      local k = text:byte(i + 1) - A
      counts[k] = counts[k] + 1
      total = total + 1
    end
    local sum = 0.0
    for k = 0, 25 do sum = sum + counts[k] * (counts[k] - 1) end
    all = all + sum / (total * (total - 1))
  end
  return all / period
end

local function best_shift(text, period, column)
  local n = #text
  for k = 0, 25 do counts[k] = 0 end
  local total = 0
  for i = column, n - 1, period do
    local k = text:byte(i + 1) - A
    counts[k] = counts[k] + 1
    total = total + 1
  end
  local best, best_chi = 0, 1000000.0
  for shift = 0, 25 do
    local chi = 0.0
    for k = 0, 25 do
      local expected = english[k] * total
      local d = counts[(k + shift) % 26] - expected
      chi = chi + d * d / expected
    end
    if chi < best_chi then
      best_chi = chi
      best = shift
    end
  end
  return best
end

read_english("82 15 28 43 127 22 20 61 70 2 8 40 24 67 75 19 1 60 63 91 28 10 24 2 20 1 ")
local found, right, hash = 0, 0, 0
local key, guess, best_score = "", "", 0.0
local round = 0
while round < 500 do
  local parts = {}
  for i = 0, 59 do
    local k = next_random(24)
    parts[#parts + 1] = words[k]
  end
  local text = table.concat(parts)
  local length = 3 + next_random(5)
  key = ""
  for i = 0, length - 1 do key = key .. string.char(A + next_random(26)) end
  local secret = encipher(text, key, 1)
  local best_period = 1
  best_score = 0.0
  for period = 1, 10 do
    local score = coincidence(secret, period)
    if score > best_score + 0.01 then
      best_score = score
      best_period = period
    end
  end
  guess = ""
  for i = 0, best_period - 1 do guess = guess .. string.char(A + best_shift(secret, best_period, i)) end
  if guess == key then found = found + 1 end
  local back = encipher(secret, guess, -1)
  if back == text then right = right + 1 end
  for i = 1, #back, 5 do hash = (hash * 29 + back:byte(i)) & 0xFFFFFF end
  round = round + 1
end
print(string.format("%s %s %.4f", key, guess, best_score))
print(string.format("%d %d %d %d", round, found, right, hash))
