-- A void function given a text it only reads, counting into a global: a
-- user call with a string parameter and no result.
total = 0

local function tally(s)
  total = total + #s
end

local s = "a line of text"
for i = 0, 10000000 - 1 do
  tally(s)
end
io.write(string.format("%d\n", total))
