-- A tokenizer: lines of program text read a character at a time, an
-- if/elseif chain on the character's code sorting it into spaces,
-- brackets, operators and the first digit of a number; names are read in
-- the last branch. Numbers are worked out and summed, names and operators
-- counted.
local lines = {
  [0] = "total = price * (count + 12) - discount / 3;",
  "if (x1 >= 100) { y = x1 % 7 + z_2; } else { y = 0; }",
  "call(alpha, beta, 42) + list[9] * 256 - offset_8;",
}
local byte = string.byte
local SP, ZERO, NINE, A, Z, US, EQ = 32, 48, 57, 97, 122, 95, 61
local brackets_set = { [40] = true, [41] = true, [91] = true, [93] = true, [123] = true, [125] = true }
local ops_set = { [43] = true, [45] = true, [42] = true, [47] = true, [37] = true, [61] = true, [60] = true, [62] = true }
local names, numbers, ops, brackets, spaces, sum, longest = 0, 0, 0, 0, 0, 0, 0
for round = 0, 40000 - 1 do
  local src = lines[round % 3]
  local n = #src
  local pos = 1
  while pos <= n do
    local c = byte(src, pos)
    if c == SP then
      spaces = spaces + 1
      pos = pos + 1
    elseif brackets_set[c] then
      brackets = brackets + 1
      pos = pos + 1
    elseif ops_set[c] then
      ops = ops + 1
      pos = pos + 1
      if pos <= n and byte(src, pos) == EQ then
        pos = pos + 1
      end
    elseif c >= ZERO and c <= NINE then
      local value = 0
      while pos <= n do
        c = byte(src, pos)
        if c < ZERO or c > NINE then break end
        value = value * 10 + c - ZERO
        pos = pos + 1
      end
      numbers = numbers + 1
      sum = (sum + value) % 1000003
    elseif (c >= A and c <= Z) or c == US then
      local size = 0
      while pos <= n do
        c = byte(src, pos)
        if (c >= A and c <= Z) or (c >= ZERO and c <= NINE) or c == US then
          size = size + 1
          pos = pos + 1
        else
          break
        end
      end
      names = names + 1
      if size > longest then longest = size end
    else
      pos = pos + 1
    end
  end
end
print(string.format("%d %d %d %d %d %d %d", names, numbers, ops, brackets, spaces, sum, longest))
