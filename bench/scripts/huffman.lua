-- Huffman coding: a line's characters counted into a table, the tree
-- built by joining the two lightest live nodes found by a linear search,
-- each character's code (a text of 0s and 1s) given by a recursive
-- function passing the code so far into a table of codes; the line coded
-- by joining the codes, read back by walking the tree over the bits, and
-- the two compared.
local freq, weight, left, right, symbol, live, code_of = {}, {}, {}, {}, {}, {}, {}
local nodes = 0
local byte, char = string.byte, string.char

local function assign(node, code)
  if left[node] < 0 then
    if code == "" then
      code = "0"
    end
    code_of[symbol[node]] = code
    return
  end
  assign(left[node], code .. "0")
  assign(right[node], code .. "1")
end

local function lightest()
  local best = -1
  for i = 0, nodes - 1 do
    if live[i] ~= 0 then
      if best < 0 then
        best = i
      elseif weight[i] < weight[best] then
        best = i
      end
    end
  end
  live[best] = 0
  return best
end

local lines = {
  [0] = "the quick brown fox jumps over the lazy dog while the cat sleeps",
  "aaaaaaaabbbbccd",
  "Revenue increased 12% to $4.1 billion; operating income rose 9%.",
  "mississippi river banks",
}
local total, wrong, longest = 0, 0, 0
local bits = ""
for round = 0, 4000 - 1 do
  local line = lines[round % 4]
  local n = #line
  for i = 0, 127 do
    freq[i] = 0
  end
  for i = 1, n do
    local c = byte(line, i)
    freq[c] = freq[c] + 1
  end
  nodes = 0
  for i = 0, 127 do
    if freq[i] > 0 then
      weight[nodes] = freq[i]
      symbol[nodes] = i
      left[nodes] = -1
      right[nodes] = -1
      live[nodes] = 1
      nodes = nodes + 1
    end
  end
  local count = nodes
  while count > 1 do
    local a = lightest()
    local b = lightest()
    weight[nodes] = weight[a] + weight[b]
    left[nodes] = a
    right[nodes] = b
    symbol[nodes] = 0
    live[nodes] = 1
    nodes = nodes + 1
    count = count - 1
  end
  assign(nodes - 1, "")
  bits = ""
  for i = 1, n do
    bits = bits .. code_of[byte(line, i)]
  end
  total = total + #bits
  local back = ""
  local node = nodes - 1
  for i = 1, #bits do
    if left[node] >= 0 then
      if byte(bits, i) == 48 then
        node = left[node]
      else
        node = right[node]
      end
    end
    if left[node] < 0 then
      back = back .. char(symbol[node])
      node = nodes - 1
    end
  end
  if back ~= line then
    wrong = wrong + 1
  end
  local s = #(code_of[101] or "")
  if s > longest then
    longest = s
  end
end
print(string.format("%d %d %d %s %s", total, wrong, longest, code_of[101] or "", bits))
