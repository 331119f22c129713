-- A float function of a float parameter called in a loop (half_float.cx).
local function half(a)
  return a * 0.5
end

local v, total = 0.0, 0.0
for i = 0, 5000000 - 1 do
  total = total + half(v)
  v = v + 1.0
  if v >= 1000.0 then
    v = 0.0
  end
end
print(string.format("%.1f", total))
