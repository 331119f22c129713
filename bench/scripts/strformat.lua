-- A string function of an int returning a built-in's text: a user call
-- whose result is made by FormatString.
local function decimal(n)
  return string.format("%d", n)
end

local r
local total = 0
for i = 0, 3000000 - 1 do
  r = decimal(i)
  total = total + #r
end
io.write(string.format("%d %s\n", total, r))
