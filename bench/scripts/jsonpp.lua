-- A JSON-ish tokenizer and pretty printer: documents read a character at a
-- time, strings found with string.find and cut out, numbers and the words
-- true, false and null read while their characters last, and the output
-- built by joins with an indent made by a small function; objects and
-- arrays left empty are written as they are.
local function pad(depth)
  local s = ""
  for i = 1, depth do
    s = s .. "  "
  end
  return s
end

local docs = {
  [0] = "{\"name\":\"Acme Corp\",\"cik\":320193,\"filings\":[{\"form\":\"10-K\",\"year\":2024},{\"form\":\"10-Q\",\"year\":2025}],\"active\":true}",
  "[1, -22, 333, {\"a\": null, \"b\": [false, true, \"x y\"]}, 4444, [], {}]",
  "{\"rows\":[[1,2,3],[4,5,6],[7,8,9]],\"note\":\"a short note\",\"total\":45,\"empty\":{}}",
}
local byte, sub, find = string.byte, string.sub, string.find
local deepest, strings, numbers, words, sum, size = 0, 0, 0, 0, 0, 0
local out = ""
for round = 0, 30000 - 1 do
  local src = docs[round % 3]
  local n = #src
  out = ""
  local depth = 0
  local pos = 1
  while pos <= n do
    local c = byte(src, pos)
    if c == 123 or c == 91 then
      if byte(src, pos + 1) == c + 2 then
        out = out .. sub(src, pos, pos + 1)
        pos = pos + 2
      else
        depth = depth + 1
        if depth > deepest then deepest = depth end
        out = out .. sub(src, pos, pos) .. "\n" .. pad(depth)
        pos = pos + 1
      end
    elseif c == 125 or c == 93 then
      depth = depth - 1
      out = out .. "\n" .. pad(depth) .. sub(src, pos, pos)
      pos = pos + 1
    elseif c == 44 then
      out = out .. ",\n" .. pad(depth)
      pos = pos + 1
    elseif c == 58 then
      out = out .. ": "
      pos = pos + 1
    elseif c == 34 then
      local start = pos
      pos = find(src, "\"", pos + 1, true) + 1
      out = out .. sub(src, start, pos - 1)
      strings = strings + 1
    elseif c == 45 or (c >= 48 and c <= 57) then
      local start = pos
      pos = pos + 1
      local value = 0
      if c ~= 45 then value = c - 48 end
      while pos <= n do
        c = byte(src, pos)
        if c < 48 or c > 57 then break end
        value = value * 10 + c - 48
        pos = pos + 1
      end
      if byte(src, start) == 45 then value = -value end
      sum = sum + value
      out = out .. sub(src, start, pos - 1)
      numbers = numbers + 1
    elseif c >= 97 and c <= 122 then
      local start = pos
      while pos <= n do
        c = byte(src, pos)
        if c < 97 or c > 122 then break end
        pos = pos + 1
      end
      out = out .. sub(src, start, pos - 1)
      words = words + 1
    else
      pos = pos + 1
    end
  end
  size = size + #out
end
local hash = 0
for i = 1, #out do
  hash = (hash * 131 + byte(out, i)) % 281474976710597
end
print(string.format("%d %d %d %d %d %d %d", size, deepest, strings, numbers, words, sum, hash % 1000000007))
