-- Run-length coding of text: each line of a small report is encoded as
-- runs, a count from 1 to 9 and then the character, and the code decoded
-- back by a loop whose state says whether a count or a character comes
-- next; the decoded text is compared with the line, the codes' lengths
-- summed.
local byte, sub = string.byte, string.sub

local function encode(s)
  local n = #s
  local out = ""
  local i = 0
  while i < n do
    local run = 1
    while i + run < n do
      if byte(s, i + run + 1) ~= byte(s, i + 1) or run == 9 then
        break
      end
      run = run + 1
    end
    out = out .. tostring(run) .. sub(s, i + 1, i + 1)
    i = i + run
  end
  return out
end

local function decode(code)
  local n = #code
  local out = ""
  local state, count = 0, 0
  for i = 0, n - 1 do
    if state == 0 then
      count = byte(code, i + 1) - 48
      state = 1
    else
      local ch = sub(code, i + 1, i + 1)
      for k = 1, count do
        out = out .. ch
      end
      state = 0
    end
  end
  return out
end

local lines = {
  [0] = "Revenue............................     1,204,000",
  "=================================================",
  "    Cost of sales          (880,000)      (912,500)",
  "----------------------------  ---------  ---------",
  "Net income                    324,000    291,500**",
  "aaaaaaaaaaaabbbbbbbbbbbbbbbbbbbbbbbbcddddddddddeeee",
}
local same, total, check, code = 0, 0, 0, ""
for round = 0, 30000 - 1 do
  local line = lines[round % 6]
  code = encode(line)
  local back = decode(code)
  if back == line then
    same = same + 1
  end
  total = total + #code
  check = (check * 31 + #code + round % 7) % 1000003
end
print(string.format("%d %d %d %s", same, total, check, code))
