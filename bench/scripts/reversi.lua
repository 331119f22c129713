-- Reversi played to the end by two searching players: the board is a
-- bordered table of 100 squares, a move flips the lines it closes and
-- notes each flipped square on a stack so that the search can take it back.
-- Black looks three plies ahead and white two, by a recursive negamax with
-- alpha-beta cut-offs over a table of square weights read from a text; the
-- first four moves of a game are random. Each game's discs are counted and
-- the last board is printed a row at a time.
local board, weight = {}, {}
local dirs = { [0] = -11, -10, -9, -1, 1, 9, 10, 11 }
local flipped, flip_top = {}, 0
local nodes, seed = 0, 1965

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function place(sq, color)
  if board[sq] ~= 0 then return 0 end
  local other = 0 - color
  local total = 0
  for d = 0, 7 do
    local step = dirs[d]
    local s = sq + step
    local count = 0
    while board[s] == other do
      s = s + step
      count = count + 1
    end
    if count > 0 and board[s] == color then
      s = sq + step
      for k = 1, count do
        board[s] = color
        flipped[flip_top] = s
        flip_top = flip_top + 1
        s = s + step
      end
      total = total + count
    end
  end
  if total > 0 then board[sq] = color end
  return total
end

local function undo(mark, sq)
  while flip_top > mark do
    flip_top = flip_top - 1
    local s = flipped[flip_top]
    board[s] = 0 - board[s]
  end
  board[sq] = 0
end

local function evaluate(color)
  local total = 0
  for sq = 11, 88 do
    local v = board[sq]
    if v == 1 or v == -1 then total = total + weight[sq] * v end
  end
  return total * color
end

local function negamax(color, depth, alpha, beta)
  nodes = nodes + 1
  if depth == 0 then return evaluate(color) end
  local best, moved = -1000000, false
  for sq = 11, 88 do
    local mark = flip_top
    if place(sq, color) > 0 then
      moved = true
      local score = 0 - negamax(0 - color, depth - 1, 0 - beta, 0 - alpha)
      undo(mark, sq)
      if score > best then best = score end
      if best > alpha then alpha = best end
      if alpha >= beta then return best end
    end
  end
  if not moved then return evaluate(color) end
  return best
end

local function choose(color, depth, random_move)
  local legal = 0
  for sq = 11, 88 do
    local mark = flip_top
    if place(sq, color) > 0 then
      undo(mark, sq)
      legal = legal + 1
    end
  end
  if legal == 0 then return 0 end
  if random_move then
    local pick = next_random(legal)
    for sq = 11, 88 do
      local mark = flip_top
      if place(sq, color) > 0 then
        undo(mark, sq)
        if pick == 0 then return sq end
        pick = pick - 1
      end
    end
  end
  local best, best_sq = -10000000, 0
  for sq = 11, 88 do
    local mark = flip_top
    if place(sq, color) > 0 then
      local score = 0 - negamax(0 - color, depth - 1, -1000000, 1000000)
      undo(mark, sq)
      if score > best then
        best = score
        best_sq = sq
      end
    end
  end
  return best_sq
end

local function read_weights(text)
  for sq = 0, 99 do weight[sq] = 0 end
  local row, col = 1, 1
  for w in text:gmatch("(%S+) ") do
    weight[row * 10 + col] = tonumber(w)
    col = col + 1
    if col > 8 then col = 1; row = row + 1 end
  end
end

local text = "120 -20 20 5 5 20 -20 120 -20 -40 -5 -5 -5 -5 -40 -20 "
text = text .. "20 -5 15 3 3 15 -5 20 5 -5 3 3 3 3 -5 5 "
text = text .. "5 -5 3 3 3 3 -5 5 20 -5 15 3 3 15 -5 20 "
text = text .. "-20 -40 -5 -5 -5 -5 -40 -20 120 -20 20 5 5 20 -20 120 "
read_weights(text)
local black_wins, white_wins, draws = 0, 0, 0
local black, white = 0, 0
local game = 0
while game < 12 do
  for sq = 0, 99 do
    local row, col = sq // 10, sq % 10
    if row == 0 or row == 9 or col == 0 or col == 9 then board[sq] = 2 else board[sq] = 0 end
  end
  board[44] = -1; board[55] = -1; board[45] = 1; board[54] = 1
  flip_top = 0
  local color, passes, moves = 1, 0, 0
  while passes < 2 do
    local depth = (color == 1) and 3 or 2
    local move = choose(color, depth, moves < 4)
    if move == 0 then
      passes = passes + 1
    else
      passes = 0
      place(move, color)
      flip_top = 0
      moves = moves + 1
    end
    color = 0 - color
  end
  black, white = 0, 0
  for sq = 11, 88 do
    if board[sq] == 1 then black = black + 1 end
    if board[sq] == -1 then white = white + 1 end
  end
  if black > white then
    black_wins = black_wins + 1
  elseif white > black then
    white_wins = white_wins + 1
  else
    draws = draws + 1
  end
  game = game + 1
end
local shown = ""
for row = 1, 8 do
  local line = ""
  for col = 1, 8 do
    local v = board[row * 10 + col]
    if v == 1 then line = line .. "X" elseif v == -1 then line = line .. "O" else line = line .. "." end
  end
  shown = shown .. line .. "/"
end
print(string.format("%d %d %d %d %d %d %d %s", game, black_wins, white_wins, draws, black, white, nodes, shown))
