-- A string function returning its parameter with a text joined on: a user
-- call whose result is a new text.
local function marked(s)
  return s .. "x"
end

local s, r = "a line of text", nil
local total = 0
for i = 0, 5000000 - 1 do
  r = marked(s)
  total = total + #r
end
io.write(string.format("%d %s\n", total, r))
