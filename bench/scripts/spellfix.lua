-- A spelling corrector: a dictionary of made-up words with their counts is
-- drawn from a list of syllables (a few words far more often than the
-- rest); queries are dictionary words given one slip (a letter dropped,
-- doubled, changed or two swapped), and each is put right by trying every
-- text one edit away (deletes, swaps, changes, inserts) and keeping the
-- known one seen most often, the first in byte order on a tie.
local alphabet = "abcdefghijklmnopqrstuvwxyz"
local syllables = { [0] = "ka", "ro", "men", "ti", "su", "lan", "dor", "e", "vi", "qua", "no", "bel",
  "ze", "ha", "jox", "pi", "gru", "wy", "fe", "os" }
local words, freq = {}, {}
local known, seed, tried = 0, 0, 0

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function make_word()
  local term = ""
  local parts = 2 + next_random(2)
  for s = 1, parts do
    term = term .. syllables[next_random(20)]
  end
  return term
end

local function add_word(term)
  if freq[term] == nil then
    freq[term] = 1
    words[known] = term
    known = known + 1
  else
    freq[term] = freq[term] + 1
  end
end

local function slip(term)
  local n = #term
  local at = next_random(n - 1)
  local kind = next_random(4)
  if kind == 0 then
    return term:sub(1, at) .. term:sub(at + 2)
  elseif kind == 1 then
    return term:sub(1, at + 1) .. term:sub(at + 1)
  elseif kind == 2 then
    local k = next_random(26) + 1
    return term:sub(1, at) .. alphabet:sub(k, k) .. term:sub(at + 2)
  end
  return term:sub(1, at) .. term:sub(at + 2, at + 2) .. term:sub(at + 1, at + 1) .. term:sub(at + 3)
end

local best_word, best_count = "", 0

local function consider(text)
  if #text == 0 then return end
  tried = tried + 1
  local count = freq[text] or 0
  if count > best_count or (count == best_count and count > 0 and text < best_word) then
    best_count = count
    best_word = text
  end
end

local function correct(term)
  if (freq[term] or 0) > 0 then return term end
  best_word, best_count = "", 0
  local n = #term
  for i = 0, n - 1 do
    local head, tail = term:sub(1, i), term:sub(i + 2)
    consider(head .. tail)
    if i + 1 < n then
      consider(head .. term:sub(i + 2, i + 2) .. term:sub(i + 1, i + 1) .. term:sub(i + 3))
    end
    for k = 1, 26 do
      consider(head .. alphabet:sub(k, k) .. tail)
    end
  end
  for i = 0, n do
    local head, tail = term:sub(1, i), term:sub(i + 1)
    for k = 1, 26 do
      consider(head .. alphabet:sub(k, k) .. tail)
    end
  end
  if best_count == 0 then return term end
  return best_word
end

seed = 31337
for i = 0, 6000 - 1 do
  add_word(make_word())
  if next_random(3) == 0 then
    add_word(words[next_random(known) // 4])
  end
end
local right, kept, other, unknown = 0, 0, 0, 0
local term, wrong, fixed
for q = 0, 8000 - 1 do
  term = words[next_random(known)]
  wrong = slip(term)
  fixed = correct(wrong)
  if fixed == term then
    right = right + 1
  elseif fixed == wrong then
    kept = kept + 1
  else
    other = other + 1
  end
  if (freq[wrong] or 0) == 0 then unknown = unknown + 1 end
end
print(string.format("%d %d %d %d %d %d %s %s %s", known, right, kept, other, unknown, tried, term, wrong, fixed))
