-- Mixed work as document scripts do it: function calls, string comparisons
-- and array updates; 200,000 items classified and counted.
local function kind_of(n)
  if n % 3 == 0 then return "alpha" end
  if n % 3 == 1 then return "beta" end
  return "gamma"
end

local counts = {0, 0, 0}
for i = 0, 199999 do
  local k = kind_of(i)
  if k == "alpha" then counts[1] = counts[1] + 1 end
  if k == "beta" then counts[2] = counts[2] + 2 end
  if k == "gamma" then counts[3] = counts[3] + i % 5 end
end
print(string.format("%d %d %d", counts[1], counts[2], counts[3]))
