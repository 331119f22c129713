-- An int function of an int parameter called in a loop (half_int.cx).
local function half(a)
  return a // 2
end

local v, total = 0, 0
for i = 0, 5000000 - 1 do
  total = total + half(v)
  v = v + 1
  if v >= 1000 then
    v = 0
  end
end
print(string.format("%d", total))
