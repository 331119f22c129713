-- Base64 both ways: a line's bytes taken three at a time into an integer,
-- cut into four six-bit codes by shifts and masks and written as letters of
-- the alphabet, '=' filling a short last group; the code read back through
-- a table of the letters' values, the bytes compared with the line's and a
-- 32-bit checksum kept.
local byte, sub = string.byte, string.sub

local function encode(alphabet, s)
  local n = #s
  local out = ""
  for i = 0, n - 1, 3 do
    local left = n - i
    local group = byte(s, i + 1) << 16
    if left > 1 then
      group = group | (byte(s, i + 2) << 8)
    end
    if left > 2 then
      group = group | byte(s, i + 3)
    end
    local a, b = ((group >> 18) & 63) + 1, ((group >> 12) & 63) + 1
    out = out .. sub(alphabet, a, a) .. sub(alphabet, b, b)
    if left > 1 then
      local c = ((group >> 6) & 63) + 1
      out = out .. sub(alphabet, c, c)
    else
      out = out .. "="
    end
    if left > 2 then
      local d = (group & 63) + 1
      out = out .. sub(alphabet, d, d)
    else
      out = out .. "="
    end
  end
  return out
end

local alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
local values = {}
for i = 0, 63 do
  values[byte(alphabet, i + 1)] = i
end
local lines = { [0] = "Net revenue for the quarter was $1,204 million.",
  "Form 10-Q, Part I, Item 2: Management's Discussion",
  "<td align=\"right\">(3,512)</td>",
  "ok" }
local check, total, wrong, code = 0, 0, 0, ""
for round = 0, 40000 - 1 do
  local line = lines[round % 4]
  code = encode(alphabet, line)
  total = total + #code
  local n = #code
  local group, bits, at, same = 0, 0, 0, true
  for k = 0, n - 1 do
    local c = byte(code, k + 1)
    if c == 61 then
      break
    end
    group = ((group << 6) | values[c]) & 0xFFFFFF
    bits = bits + 6
    if bits >= 8 then
      bits = bits - 8
      if ((group >> bits) & 255) ~= byte(line, at + 1) then
        same = false
      end
      at = at + 1
    end
    check = (check * 33 + c) & 0xFFFFFFFF
  end
  if not same or at ~= #line then
    wrong = wrong + 1
  end
end
print(string.format("%d %d %d %s", total, wrong, check, code))
