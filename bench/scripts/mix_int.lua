-- An int function of two int parameters with an int local (mix_int.cx).
local function mix(a, b)
  local m = (a * 3 + b) // 4
  return m
end

local v, w = 0, 0
for i = 0, 4000000 - 1 do
  v = mix(v, w)
  w = w + 3
  if w > 400 then
    w = 0
  end
end
print(string.format("%d", v))
