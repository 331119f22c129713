-- Sorting a table of 100,000 rows (a word with a number, a number, a random
-- eight-letter word) on its third column with table.sort; only the sort is
-- timed, best of five, each from the same shuffled rows. Prints seconds.
math.randomseed(2026)
local rows = {}
for r = 1, 100000 do
  local w = {}
  for n = 1, 8 do w[n] = string.char(97 + math.random(0, 25)) end
  rows[r] = {"item" .. math.random(0, 999999), tostring(math.random(0, 999999)), table.concat(w)}
end
local best
for run = 1, 5 do
  local copy = table.move(rows, 1, #rows, 1, {})
  local start = os.clock()
  table.sort(copy, function(a, b) return a[3] < b[3] end)
  local took = os.clock() - start
  if not best or took < best then best = took end
end
print(string.format("%.6f", best))
