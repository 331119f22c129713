-- Recursive descent over a string: arithmetic expressions with brackets
-- parsed and worked out character by character, the reading position kept
-- in a variable of the whole chunk.
local src, pos = "", 1
local byte = string.byte
local expression

local function number()
  local v = 0
  local c = byte(src, pos)
  while c and c >= 48 and c <= 57 do
    v = v * 10 + c - 48
    pos = pos + 1
    c = byte(src, pos)
  end
  return v
end

local function factor()
  local c = byte(src, pos)
  if c == 40 then -- (
    pos = pos + 1
    local v = expression()
    pos = pos + 1
    return v
  end
  if c == 45 then -- -
    pos = pos + 1
    return -factor()
  end
  return number()
end

local function term()
  local v = factor()
  local c = byte(src, pos)
  while c == 42 or c == 47 do -- * /
    pos = pos + 1
    if c == 42 then
      v = v * factor()
    else
      -- integer division that cuts toward zero, as C does
      local d = factor()
      local q = v // d
      if q < 0 and q * d ~= v then q = q + 1 end
      v = q
    end
    c = byte(src, pos)
  end
  return v
end

expression = function()
  local v = term()
  local c = byte(src, pos)
  while c == 43 or c == 45 do -- + -
    pos = pos + 1
    if c == 43 then
      v = v + term()
    else
      v = v - term()
    end
    c = byte(src, pos)
  end
  return v
end

local sums = {"12+34*(5-2)/3-(7*(8+9))", "((1+2)*(3+4)*(5+6))-100/7+-3", "2*3*4*5-6/2+(((9)))-40*(2-3)"}
local total = 0
for i = 0, 120000 - 1 do
  src = sums[i % 3 + 1]
  pos = 1
  total = total + expression()
end
print(total)
