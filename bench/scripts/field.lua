-- A float function called from a loop over a grid (field.cx).
local function field(x, y)
  return x * x - y * y + 0.5 * x * y
end

local total = 0.0
for sweep = 0, 150 - 1 do
  for i = 0, 200 - 1 do
    local x = i * 0.01
    for j = 0, 200 - 1 do
      local y = j * 0.01
      total = total + field(x, y)
    end
  end
end
print(string.format("%.6f", total))
