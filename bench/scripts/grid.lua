-- A float grid: heat spread over a 100 by 100 plate whose left edge is held
-- hot, each step every inner point set to the mean of its four neighbours,
-- two grids used in turn.
local n = 100
local a, b = {}, {}
for i = 0, n - 1 do
  a[i], b[i] = {}, {}
  for j = 0, n - 1 do
    a[i][j], b[i][j] = 0.0, 0.0
  end
  a[i][0], b[i][0] = 100.0, 100.0
end
for step = 1, 350 do
  for i = 1, n - 2 do
    for j = 1, n - 2 do
      b[i][j] = (a[i - 1][j] + a[i + 1][j] + a[i][j - 1] + a[i][j + 1]) * 0.25
    end
  end
  for i = 1, n - 2 do
    for j = 1, n - 2 do
      a[i][j] = (b[i - 1][j] + b[i + 1][j] + b[i][j - 1] + b[i][j + 1]) * 0.25
    end
  end
end
local total = 0.0
for i = 0, n - 1 do
  for j = 0, n - 1 do
    total = total + a[i][j]
  end
end
print(string.format("%.6f %.6f", total, a[50][1]))
