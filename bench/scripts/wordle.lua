-- A guessing game of five-letter words played by the program against
-- itself. A list of 400 words is drawn from twelve letters, each kept once.
-- Each game picks a secret word; the player guesses a word still possible,
-- the guess is scored as a pattern ("G" right place, "Y" elsewhere in the
-- word, "." not there, with letters counted so a repeated letter is marked
-- only as often as the secret has it), and the words that would not give
-- the same pattern are struck out. Guess counts go into a histogram,
-- patterns are tallied by text, and the mean share of words struck out per
-- guess is kept.
local WORDS, LETTERS, MAXGUESS = 400, 12, 10
local words, alive, taken, pattern_seen, histogram = {}, {}, {}, {}, {}
for i = 1, MAXGUESS do histogram[i] = 0 end
local letters = "aeioustrlnpc"
local seed = 2027
local pattern_hash = 0
local cut_sum, cuts = 0.0, 0

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function make_word()
  local text = ""
  for k = 1, 5 do
    local at = next_random(LETTERS) + 1
    text = text .. letters:sub(at, at)
  end
  return text
end

local function score(guess, secret)
  local left, marks = {}, {}
  for i = 0, 25 do left[i] = 0 end
  for i = 1, 5 do
    if guess:byte(i) == secret:byte(i) then
      marks[i] = 2
    else
      marks[i] = 0
      local c = secret:byte(i) - 97
      left[c] = left[c] + 1
    end
  end
  for i = 1, 5 do
    if marks[i] ~= 2 then
      local c = guess:byte(i) - 97
      if left[c] > 0 then
        marks[i] = 1
        left[c] = left[c] - 1
      end
    end
  end
  local out = ""
  for i = 1, 5 do
    local m = marks[i]
    if m == 2 then out = out .. "G"
    elseif m == 1 then out = out .. "Y"
    else out = out .. "." end
  end
  return out
end

local function tally(pattern)
  pattern_seen[pattern] = (pattern_seen[pattern] or 0) + 1
  for i = 1, #pattern do
    pattern_hash = (pattern_hash * 31 + pattern:byte(i)) & 0xFFFFFFFF
  end
end

local function strike(guess, pattern)
  local left = 0
  for i = 1, WORDS do
    if alive[i] ~= 0 then
      if score(guess, words[i]) ~= pattern then
        alive[i] = 0
      else
        left = left + 1
      end
    end
  end
  return left
end

local function play(secret)
  for i = 1, WORDS do alive[i] = 1 end
  local before, guesses = WORDS, 0
  repeat
    guesses = guesses + 1
    local pick = next_random(before)
    local i = 1
    while true do
      if alive[i] ~= 0 then
        if pick == 0 then break end
        pick = pick - 1
      end
      i = i + 1
    end
    local guess = words[i]
    local pattern = score(guess, secret)
    tally(pattern)
    if pattern == "GGGGG" then break end
    local left = strike(guess, pattern)
    cut_sum = cut_sum + (before - left) / (before * 1.0)
    cuts = cuts + 1
    before = left
  until guesses >= MAXGUESS
  return guesses
end

local n = 0
while n < WORDS do
  local w = make_word()
  if not taken[w] then
    taken[w] = n
    n = n + 1
    words[n] = w
  end
end
local solved, total, last, rounds = 0, 0, "", 0
for round = 0, 600 - 1 do
  local w = words[next_random(WORDS) + 1]
  local g = play(w)
  histogram[g] = histogram[g] + 1
  total = total + g
  if g < MAXGUESS then solved = solved + 1 end
  last = w
  rounds = round + 1
end
local h = ""
for i = 1, MAXGUESS do h = h .. string.format("%d,", histogram[i]) end
print(string.format("%d %d %d %X %.6f %d %s %s", rounds, solved, total, pattern_hash, cut_sum / cuts, pattern_seen["....."] or 0, h, last))
