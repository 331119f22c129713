-- LZ77 packing of text lines and their unpacking, written as a new user
-- would: each position looks back over a window of 90 characters for its
-- longest match by comparing characters in a while loop left by break, a
-- match of 3 or more written as '~' and two characters made by
-- string.format("%c"), anything else copied; the code is read back by a
-- position that steps over literals and references, a reference that
-- overlaps its own output copied a character at a time. Every line must
-- come back as it was; the code lengths are summed.
local words = { [0] = "the", "report", "of", "sales", "and", "costs", "region", "north",
  "south", "total", "a", "year", "the", "of the", "lalala", "in" }
local seed = 12345
local matched_chars = 0

local function next_value(range)
  seed = (seed * 1664525 + 1013904223) & 0xFFFFFFFF
  return (seed >> 16) % range
end

local function make_line(count)
  local line = ""
  for i = 0, count - 1 do
    if i > 0 then
      line = line .. " "
    end
    line = line .. words[next_value(16)]
    if next_value(10) == 0 then
      line = line .. ","
    end
  end
  return line
end

local function pack(text)
  local n = #text
  local out = ""
  local i = 1
  while i <= n do
    local best, best_at = 0, 0
    local from = i - 90
    if from < 1 then
      from = 1
    end
    for j = from, i - 1 do
      local k = 0
      while k < 18 and i + k <= n do
        if string.byte(text, j + k) ~= string.byte(text, i + k) then
          break
        end
        k = k + 1
      end
      if k > best then
        best = k
        best_at = j
      end
    end
    if best >= 3 then
      out = out .. string.format("~%c%c", 32 + i - best_at, 32 + best)
      matched_chars = matched_chars + best
      i = i + best
    else
      out = out .. string.sub(text, i, i)
      i = i + 1
    end
  end
  return out
end

local function unpack(code)
  local n = #code
  local out = ""
  local p = 1
  while p <= n do
    if string.byte(code, p) ~= 126 then
      out = out .. string.sub(code, p, p)
      p = p + 1
    else
      local back = string.byte(code, p + 1) - 32
      local len = string.byte(code, p + 2) - 32
      local start = #out - back + 1
      if back >= len then
        out = out .. string.sub(out, start, start + len - 1)
      else
        for k = 0, len - 1 do
          out = out .. string.sub(out, start + k, start + k)
        end
      end
      p = p + 3
    end
  end
  return out
end

local same, packed, plain = 0, 0, 0
local code
for round = 0, 1000 - 1 do
  local line = make_line(30 + round % 40)
  code = pack(line)
  if unpack(code) == line then
    same = same + 1
  end
  packed = packed + #code
  plain = plain + #line
end
print(string.format("%d %d %d %d %s", same, plain, packed, matched_chars, string.sub(code, 1, 24)))
