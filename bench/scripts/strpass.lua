-- A string function handing back the text it was given: the cost of a user
-- call that takes a text and an int and returns a text.
local function same(s, k)
  return s
end

local s, r = "a line of text", nil
local i = 0
while i < 10000000 do
  r = same(s, i)
  i = i + 1
end
io.write(string.format("%d %s\n", i, r))
