-- Bit twiddling on 64-bit integers: a xorshift stream, each value's bits
-- counted by clearing the lowest set bit, reversed by swapping ever larger
-- groups under masks, turned to Gray code and rotated; the results are
-- folded into one integer (Lua's right shift is logical).
local x = 0x2545F4914F6CDD1D
local fold, ones, most = 0, 0, 0
for i = 0, 250000 - 1 do
  x = x ~ (x << 13)
  x = x ~ (x >> 7)
  x = x ~ (x << 17)
  local v = x
  local bits = 0
  while v ~= 0 do
    v = v & (v - 1)
    bits = bits + 1
  end
  ones = ones + bits
  if bits > most then most = bits end
  local r = x
  r = ((r >> 1) & 0x5555555555555555) | ((r & 0x5555555555555555) << 1)
  r = ((r >> 2) & 0x3333333333333333) | ((r & 0x3333333333333333) << 2)
  r = ((r >> 4) & 0x0F0F0F0F0F0F0F0F) | ((r & 0x0F0F0F0F0F0F0F0F) << 4)
  r = ((r >> 8) & 0x00FF00FF00FF00FF) | ((r & 0x00FF00FF00FF00FF) << 8)
  r = ((r >> 16) & 0x0000FFFF0000FFFF) | ((r & 0x0000FFFF0000FFFF) << 16)
  r = (r >> 32) | (r << 32)
  local gray = x ~ (x >> 1)
  fold = fold ~ r ~ ((gray << 9) | (gray >> 55))
  fold = fold * 31 + bits
end
print(string.format("%d %d %X", ones, most, fold))
