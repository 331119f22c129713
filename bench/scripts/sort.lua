-- Sorting the 100,000 rows of the CSV file that sort_rows.py writes (a word
-- with a number, a number, a random eight-letter word) on the third column
-- with table.sort; only the sort is timed, best of five, each from the rows
-- as read. Prints seconds.
-- Usage: lua5.4 sort.lua FILE
local rows = {}
for line in io.lines(arg[1]) do
  line = line:gsub("\r$", "")
  local a, b, c = line:match("^([^,]*),([^,]*),([^,]*)$")
  rows[#rows + 1] = {a, b, c}
end
local best
for run = 1, 5 do
  local copy = table.move(rows, 1, #rows, 1, {})
  local start = os.clock()
  table.sort(copy, function(x, y) return x[3] < y[3] end)
  local took = os.clock() - start
  if not best or took < best then best = took end
end
print(string.format("%.6f", best))
