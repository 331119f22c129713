-- A small regular-expression matcher: '^' and '$' anchor, '.' is any
-- character, 'c*' any run of c, and '\d' a digit; mutually recursive
-- functions over a pattern and a text with positions into each, the star
-- trying the shortest run first. Every pattern is tried against every
-- line; the matches are counted and the first line each pattern takes is
-- noted.
local byte = string.byte
local match_here

local function match_one(re, ri, text, ti)
  if ti >= #text then
    return false
  end
  local c = byte(re, ri + 1)
  local t = byte(text, ti + 1)
  if c == 92 then
    return t >= 48 and t <= 57
  end
  return c == 46 or c == t
end

local function width(re, ri)
  if byte(re, ri + 1) == 92 then
    return 2
  end
  return 1
end

local function match_star(re, ri, next, text, ti)
  while true do
    if match_here(re, next, text, ti) then
      return true
    end
    if not match_one(re, ri, text, ti) then
      return false
    end
    ti = ti + 1
  end
end

match_here = function(re, ri, text, ti)
  local n = #re
  if ri == n then
    return true
  end
  local w = width(re, ri)
  if ri + w < n then
    if byte(re, ri + w + 1) == 42 then
      return match_star(re, ri, ri + w + 1, text, ti)
    end
  end
  if byte(re, ri + 1) == 36 then
    if ri + 1 == n then
      return ti == #text
    end
  end
  if match_one(re, ri, text, ti) then
    return match_here(re, ri + w, text, ti + 1)
  end
  return false
end

local function match(re, text)
  if byte(re, 1) == 94 then
    return match_here(re, 1, text, 0)
  end
  for ti = 0, #text do
    if match_here(re, 0, text, ti) then
      return true
    end
  end
  return false
end

local patterns = { [0] = "^Item \\d\\d*", "10-K", "a.*e$", "^\\d\\d*,\\d\\d\\d$", "x*y", "Q.*Q", "^$", "s.s.*d" }
local lines = {
  [0] = "Item 7. Management's discussion and analysis",
  "Annual report on Form 10-K for the fiscal year",
  "12,345",
  "",
  "Quarterly report on Form 10-Q (Q3 2025)",
  "the assets used to secure the loans are listed in the table",
}
local first = {}
local found, check = 0, 0
for round = 0, 600 - 1 do
  for p = 0, 7 do
    first[p] = -1
    for l = 0, 5 do
      if match(patterns[p], lines[(l + round) % 6]) then
        found = found + 1
        if first[p] < 0 then
          first[p] = (l + round) % 6
        end
      end
    end
    check = (check * 7 + first[p] + 1) % 1000003
  end
end
print(string.format("%d %d %d %d %d %d", found, check, first[0], first[2], first[5], first[7]))
