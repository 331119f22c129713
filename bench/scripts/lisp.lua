-- A small Lisp: each round writes a program of five definitions and a few
-- calls as text, reads it into nodes (a kind, a value, a first child and a
-- next sibling in parallel lists, symbols named by a table) and evaluates
-- the calls by walking the nodes. A user function's parameters are bound
-- on a stack of bindings, searched from the top down to the call's frame,
-- then among the globals. Every call's value is summed.
local NUMBER, SYMBOL, LIST = 0, 1, 2
local S_DEFINE, S_IF, S_PLUS, S_MINUS, S_TIMES, S_DIVIDE, S_MOD, S_LESS, S_EQUAL = 0, 1, 2, 3, 4, 5, 6, 7, 8
local src, pos, src_length = "", 1, 0
local node_kind, node_value, node_first, node_next = {}, {}, {}, {}
local node_count = 0
local symbol_id, symbol_count = {}, 0
local fn_params, fn_body, fn_defined = {}, {}, {}
local global_value, global_set = {}, {}
local bind_symbol, bind_value = {}, {}
local stack_top, frame_base, frame_end, deepest = 0, 0, 0, 0
local calls, unbound = 0, 0
local SPACE, OPEN, CLOSE, B0, B9 = string.byte(" "), string.byte("("), string.byte(")"), string.byte("0"),
  string.byte("9")

local function intern(name)
  if symbol_id[name] == nil then
    symbol_id[name] = symbol_count
    fn_defined[symbol_count] = false
    global_set[symbol_count] = false
    symbol_count = symbol_count + 1
  end
  return symbol_id[name]
end

local function new_node(kind, value)
  node_kind[node_count] = kind
  node_value[node_count] = value
  node_first[node_count] = -1
  node_next[node_count] = -1
  node_count = node_count + 1
  return node_count - 1
end

local function skip_spaces()
  while pos <= src_length and src:byte(pos) == SPACE do
    pos = pos + 1
  end
end

-- Reads one expression at pos: a number, a symbol or a list.
local function parse()
  skip_spaces()
  local c = src:byte(pos)
  if c == OPEN then
    pos = pos + 1
    local node = new_node(LIST, 0)
    local last = -1
    skip_spaces()
    while src:byte(pos) ~= CLOSE do
      local child = parse()
      if last < 0 then
        node_first[node] = child
      else
        node_next[last] = child
      end
      last = child
      skip_spaces()
    end
    pos = pos + 1
    return node
  end
  local start = pos
  while pos <= src_length do
    c = src:byte(pos)
    if c == SPACE or c == OPEN or c == CLOSE then break end
    pos = pos + 1
  end
  c = src:byte(start)
  if c >= B0 and c <= B9 then
    local value = 0
    for i = start, pos - 1 do
      value = value * 10 + src:byte(i) - B0
    end
    return new_node(NUMBER, value)
  end
  return new_node(SYMBOL, intern(src:sub(start, pos - 1)))
end

local eval
eval = function(node)
  local kind = node_kind[node]
  if kind == NUMBER then
    return node_value[node]
  elseif kind == SYMBOL then
    local sym = node_value[node]
    for i = frame_end - 1, frame_base, -1 do
      if bind_symbol[i] == sym then return bind_value[i] end
    end
    if global_set[sym] then return global_value[sym] end
    unbound = unbound + 1
    return 0
  end
  local head = node_first[node]
  local op = node_value[head]
  local arg = node_next[head]
  if op == S_DEFINE then
    if node_kind[arg] == LIST then
      local param = node_first[arg]
      local sym = node_value[param]
      fn_params[sym] = node_next[param]
      fn_body[sym] = node_next[arg]
      fn_defined[sym] = true
      return 0
    end
    local sym = node_value[arg]
    global_value[sym] = eval(node_next[arg])
    global_set[sym] = true
    return 0
  elseif op == S_IF then
    if eval(arg) ~= 0 then return eval(node_next[arg]) end
    return eval(node_next[node_next[arg]])
  elseif op == S_PLUS then
    local value = 0
    while arg >= 0 do
      value = value + eval(arg)
      arg = node_next[arg]
    end
    return value
  elseif op == S_TIMES then
    local value = 1
    while arg >= 0 do
      value = value * eval(arg)
      arg = node_next[arg]
    end
    return value
  elseif op == S_MINUS then
    local value = eval(arg)
    arg = node_next[arg]
    if arg < 0 then return -value end
    while arg >= 0 do
      value = value - eval(arg)
      arg = node_next[arg]
    end
    return value
  elseif op == S_DIVIDE then
    local value = eval(arg)
    return value // eval(node_next[arg])
  elseif op == S_MOD then
    local value = eval(arg)
    return value % eval(node_next[arg])
  elseif op == S_LESS then
    local value = eval(arg)
    return value < eval(node_next[arg]) and 1 or 0
  elseif op == S_EQUAL then
    local value = eval(arg)
    return value == eval(node_next[arg]) and 1 or 0
  end
  if not fn_defined[op] then
    unbound = unbound + 1
    return 0
  end
  calls = calls + 1
  local base = stack_top
  local param = fn_params[op]
  while param >= 0 do
    local value = eval(arg)
    bind_symbol[stack_top] = node_value[param]
    bind_value[stack_top] = value
    stack_top = stack_top + 1
    param = node_next[param]
    arg = node_next[arg]
  end
  if stack_top > deepest then deepest = stack_top end
  local save_base, save_end = frame_base, frame_end
  frame_base, frame_end = base, stack_top
  local value = eval(fn_body[op])
  frame_base, frame_end = save_base, save_end
  stack_top = base
  return value
end

src = "define if + - * / mod < ="
src_length = #src
pos = 1
while pos <= src_length do
  skip_spaces()
  parse()
end
local total, value = 0, 0
for round = 0, 600 - 1 do
  local k = round % 17 + 3
  src = "(define (fib n) (if (< n 2) n (+ (fib (- n 1)) (fib (- n 2))))) " ..
    "(define (fact n) (if (< n 2) 1 (* n (fact (- n 1))))) " ..
    "(define (gcd a b) (if (= b 0) a (gcd b (mod a b)))) " ..
    "(define (sum-to n acc) (if (= n 0) acc (sum-to (- n 1) (+ acc n)))) " ..
    "(define (digits n) (if (< n 10) 1 (+ 1 (digits (/ n 10))))) " ..
    string.format("(define limit %d) ", k) ..
    "(fib (- limit 2)) (fact (mod limit 11)) (gcd (* limit 84) (+ limit 120)) " ..
    "(sum-to (+ limit 5) 0) (digits (* (fact 9) limit)) (- (fib 8) (gcd 1071 462) limit)"
  src_length = #src
  pos = 1
  node_count = 0
  while pos <= src_length do
    local node = parse()
    value = eval(node)
    total = total + value
    skip_spaces()
  end
end
print(string.format("%d %d %d %d %d %d %d", total, calls, node_count, symbol_count, deepest, unbound, value))
