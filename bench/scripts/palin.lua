-- Palindromes: words reversed a character at a time by a for loop counting
-- down with string.sub and compared with themselves, a phrase's letters
-- checked from both ends by a while loop skipping what is not a letter,
-- and the longest palindrome inside a line found by growing out from every
-- centre.
local byte, sub = string.byte, string.sub

local function reverse(s)
  local r = ""
  for i = #s - 1, 0, -1 do
    r = r .. sub(s, i + 1, i + 1)
  end
  return r
end

local function lower(c)
  if c >= 65 and c <= 90 then
    return c + 32
  end
  return c
end

local function is_letter(c)
  return (c >= 97 and c <= 122) or (c >= 65 and c <= 90)
end

local function phrase_ok(s)
  local lo, hi = 0, #s - 1
  while lo < hi do
    if not is_letter(byte(s, lo + 1)) then
      lo = lo + 1
    elseif not is_letter(byte(s, hi + 1)) then
      hi = hi - 1
    else
      if lower(byte(s, lo + 1)) ~= lower(byte(s, hi + 1)) then
        return false
      end
      lo = lo + 1
      hi = hi - 1
    end
  end
  return true
end

local function longest_inside(s)
  local n = #s
  local best = 0
  for centre = 0, 2 * n - 2 do
    local lo = centre // 2
    local hi = lo + centre % 2
    while lo >= 0 and hi < n do
      if byte(s, lo + 1) ~= byte(s, hi + 1) then
        break
      end
      lo = lo - 1
      hi = hi + 1
    end
    local size = hi - lo - 1
    if size > best then
      best = size
    end
  end
  return best
end

local words = { [0] = "level", "ledger", "racecar", "balance", "refer", "deposit", "rotator", "statement" }
local phrases = { [0] = "A man, a plan, a canal: Panama", "Was it a car or a cat I saw?",
  "Net income rose, as forecast.", "Never odd or even" }
local mirrored, phrases_ok, longest, letters, r = 0, 0, 0, 0, ""
for round = 0, 40000 - 1 do
  for k = 0, 7 do
    local w = words[(k + round) % 8]
    r = reverse(w)
    if r == w then
      mirrored = mirrored + 1
    end
    letters = letters + #r
  end
  if phrase_ok(phrases[round % 4]) then
    phrases_ok = phrases_ok + 1
  end
  longest = longest + longest_inside("xabacdcabyzracecarz" .. words[round % 8])
end
print(string.format("%d %d %d %d %s", mirrored, phrases_ok, longest, letters, r))
