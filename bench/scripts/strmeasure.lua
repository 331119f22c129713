-- An int function measuring the text it is given: a user call that takes a
-- text and returns an int.
local function measure(s)
  return #s
end

local s = "a line of text"
local total = 0
for i = 0, 10000000 - 1 do
  total = total + measure(s)
end
io.write(string.format("%d\n", total))
