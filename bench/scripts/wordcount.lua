-- A word count in a keyed table: a text split at its spaces with
-- string.find and string.sub, each word counted under its own key, then the
-- most frequent word looked up.
local counts = {}
local text = "the report shows the sales of the year and the costs of the year "
          .. "with a note on the sales of each region and a table of the costs "
local n = #text
for k = 1, 50000 do
  local start = 1
  while start <= n do
    local at = text:find(" ", start, true)
    if not at then
      at = n + 1
    end
    if at > start then
      local w = text:sub(start, at - 1)
      counts[w] = (counts[w] or 0) + 1
    end
    start = at + 1
  end
end
local keys, most, best = 0, 0, nil
for w, c in pairs(counts) do
  keys = keys + 1
  if c > most then
    most = c
    best = w
  end
end
print(string.format("%d %s %d %d", keys, best, most, counts["sales"]))
