-- Roman numerals both ways: a number written by taking the largest value of
-- a table of values and symbols as often as it fits, and a numeral read
-- back a character at a time through a function that picks the character's
-- value by an if chain, a smaller value before a larger one subtracted;
-- every number up to 3999 goes both ways each round.
local values = { [0] = 1000, 900, 500, 400, 100, 90, 50, 40, 10, 9, 5, 4, 1 }
local symbols = { [0] = "M", "CM", "D", "CD", "C", "XC", "L", "XL", "X", "IX", "V", "IV", "I" }
local byte = string.byte

local function to_roman(n)
  local out = ""
  local k = 0
  while n > 0 do
    if values[k] <= n then
      out = out .. symbols[k]
      n = n - values[k]
    else
      k = k + 1
    end
  end
  return out
end

local function digit_value(c)
  if c == 73 then
    return 1
  elseif c == 86 then
    return 5
  elseif c == 88 then
    return 10
  elseif c == 76 then
    return 50
  elseif c == 67 then
    return 100
  elseif c == 68 then
    return 500
  elseif c == 77 then
    return 1000
  end
  return 0
end

local function from_roman(s)
  local n = #s
  local total = 0
  for i = 0, n - 1 do
    local v = digit_value(byte(s, i + 1))
    local after = 0
    if i + 1 < n then
      after = digit_value(byte(s, i + 2))
    end
    if v < after then
      total = total - v
    else
      total = total + v
    end
  end
  return total
end

local longest, r = "", ""
local wrong, letters = 0, 0
for round = 0, 60 - 1 do
  for n = 1, 3999 do
    r = to_roman(n)
    local back = from_roman(r)
    if back ~= n then
      wrong = wrong + 1
    end
    letters = letters + #r
    if #r > #longest then
      longest = r
    end
  end
end
print(string.format("%d %d %s %s", wrong, letters, longest, r))
