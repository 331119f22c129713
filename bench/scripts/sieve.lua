-- For loops stepped by j += i: a sieve run a number of rounds (sieve.cx).
local marks = {}
local n, count = 200000, 0
for round = 0, 30 - 1 do
  for i = 0, n - 1 do
    marks[i] = 0
  end
  local i = 2
  while i * i < n do
    if marks[i] == 0 then
      for j = i * i, n - 1, i do
        marks[j] = 1
      end
    end
    i = i + 1
  end
  count = 0
  for i = 2, n - 1 do
    if marks[i] == 0 then
      count = count + 1
    end
  end
end
print(string.format("%d", count))
