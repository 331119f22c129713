-- Mixed int and float arithmetic in one expression: a Mandelbrot picture of
-- 120 by 80 points, each point's place worked out from its int column and
-- row with floor division and float scales in the same expression, the
-- escape loop a while loop on a float test left by break; the escape counts
-- are folded into a shade histogram.
local shade = {}
for k = 0, 15 do shade[k] = 0 end
local limit, inside = 60, 0
local x, y = 0.0, 0.0
for frame = 0, 12 - 1 do
  local zoom = 1.0 + frame // 4 * 0.25 + frame % 4 * 0.05
  for row = 0, 79 do
    for col = 0, 119 do
      local x0 = (col - 80) * 3.0 / (120 * zoom) + frame % 3 * 0.01 - 0.1
      local y0 = (row * 2 - 80) / 80.0 / zoom + row // 10 * 0.0005
      x = 0.0
      y = 0.0
      local n = 0
      while n < limit do
        local xx = x * x
        local yy = y * y
        if xx + yy > 4.0 then
          break
        end
        y = 2.0 * x * y + y0
        x = xx - yy + x0
        n = n + 1
      end
      if n == limit then
        inside = inside + 1
      end
      local b = n * 15 // limit
      shade[b] = shade[b] + 1
    end
  end
end
local sum = 0
for k = 0, 15 do
  sum = (sum * 31 + shade[k]) % 1000003
end
print(string.format("%d %d %d %d %.6f", inside, shade[0], shade[7], sum, x))
