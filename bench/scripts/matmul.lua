-- Multiplies two 70 by 70 int matrices again and again, written as a new
-- user would (the twin of matmul.cx: the matrices are tables of tables).
local n = 70
local a, b, c = {}, {}, {}
for i = 0, n - 1 do a[i] = {}; b[i] = {}; c[i] = {} end
local seed = 42
for i = 0, n - 1 do
  for j = 0, n - 1 do
    seed = (seed * 1103515245 + 12345) % 2147483648
    a[i][j] = (seed >> 16) % 100
    seed = (seed * 1103515245 + 12345) % 2147483648
    b[i][j] = (seed >> 16) % 100
  end
end
local check = 0
for rep = 1, 40 do
  for i = 0, n - 1 do
    for j = 0, n - 1 do
      local sum = 0
      for k = 0, n - 1 do
        sum = sum + a[i][k] * b[k][j]
      end
      c[i][j] = sum
    end
  end
  for i = 0, n - 1 do
    for j = 0, n - 1 do
      check = (check * 7 + c[i][j]) % 1000003
      a[i][j] = c[i][j] % 1000
    end
  end
end
print(string.format("%d %d %d", c[0][0], c[n - 1][n - 1], check))
