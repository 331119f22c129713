-- A while loop whose body is an if/else that moves string array elements
-- and ends with break (shuffle.cx).
local names = {}
for i = 0, 63 do
  names[i] = string.format("w%d", i)
end
for r = 0, 200000 - 1 do
  local i = 0
  while true do
    if (i * 7 + r) % 3 == 0 then
      local t = names[i]
      names[i] = names[i + 1]
      names[i + 1] = t
      i = i + 2
    else
      i = i + 1
    end
    if i >= 63 then
      break
    end
  end
end
print(string.format("%s %s %s %s", names[0], names[1], names[31], names[63]))
