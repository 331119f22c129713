-- A hash over text: FNV-1a over the bytes of four lines kept to 32 bits,
-- each line's hash rotated and stirred into a 64-bit integer by xorshift
-- steps (Lua's right shift is logical).
local lines = {
  [0] = "Item 7. Management's Discussion and Analysis of Financial Condition",
  "Total current assets 1,204,331 1,187,902",
  "<td align=\"right\">$ 49.00</td><td>(paid in full)</td>",
  "The Company's fiscal year ends on the last Saturday of September.",
}
local byte = string.byte
local x = 88172645463325252
local h, r = 0, 0
for round = 0, 60000 - 1 do
  local line = lines[round % 4]
  h = 2166136261
  for k = 1, #line do
    h = ((h ~ byte(line, k)) * 16777619) & 0xFFFFFFFF
  end
  r = ((h << 5) | (h >> 27)) & 0xFFFFFFFF
  x = x ~ r
  x = x ~ (x << 13)
  x = x ~ (x >> 7)
  x = x ~ (x << 17)
end
print(string.format("%08X %08X %X", h, r, x))
