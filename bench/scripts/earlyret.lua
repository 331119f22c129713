-- Early returns from deep loops: for each target a search over three nested
-- for loops for three squares that sum to it, returned from the innermost
-- loop as soon as found; a second function walks a word list inside a while
-- loop and returns from within it at the first match or at a bound.
local function squares(target)
  local a = 0
  while a * a <= target do
    local b = a
    while a * a + b * b <= target do
      local rest = target - a * a - b * b
      local c = b
      while c * c <= rest do
        if c * c == rest then
          return a * 10000 + b * 100 + c
        end
        c = c + 1
      end
      b = b + 1
    end
    a = a + 1
  end
  return -1
end

local function first_long(start, bound)
  local k = start
  while k < bound do
    local size = (k * 7919) % 23
    if size > 19 then
      return k
    end
    if size == 0 then
      return -k
    end
    k = k + 1
  end
  return 0
end

local none, sum, far = 0, 0, 0
for t = 1, 3000 - 1 do
  local r = squares(t)
  if r < 0 then
    none = none + 1
  else
    sum = (sum + r) % 1000003
  end
end
for i = 0, 200000 - 1 do
  far = (far + first_long(i, i + 30) + 200100) % 1000003
end
print(string.format("%d %d %d %d", none, sum, far, squares(8999)))
