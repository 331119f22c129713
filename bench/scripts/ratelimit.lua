-- A rate limiter in front of a web service: requests from 300 clients
-- ("user17") for 12 paths come in on a clock in milliseconds. Each client
-- has a token bucket in tables by its name (its tokens and the time it was
-- last topped up, refilled by the time passed), and every client and path
-- pair a count in a table of the current window, made anew at each
-- window's end; a request is refused when its bucket is empty or its pair
-- has had its fill in the window. The bytes sent are summed, per path in a
-- table and in all, and each window closes with a line of its busiest pair.
local CLIENTS, WINDOW, PER_WINDOW = 300, 2000, 3
local path = { [0] = "/", "/login", "/search", "/cart", "/api/items", "/api/price", "/img/logo.png",
  "/help", "/api/stock", "/account", "/news", "/feed" }
local tokens, topped, window_count, path_bytes = {}, {}, {}, {}
local now, window_end, total_bytes = 0, 0, 0
local seed = 777
local allowed, refused_bucket, refused_window, windows = 0, 0, 0, 0
local busiest, busiest_count, report = "", 0, ""

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function top_up(client)
  local level = tokens[client]
  if level == nil then
    tokens[client] = 10.0
    topped[client] = now
    return
  end
  level = level + (now - topped[client]) * 0.005
  if level > 10.0 then level = 10.0 end
  tokens[client] = level
  topped[client] = now
end

local function close_window()
  report = string.format("window %d ends at %d: %s %d", windows, window_end, busiest, busiest_count)
  windows = windows + 1
  window_count = {}
  busiest = ""
  busiest_count = 0
  window_end = window_end + WINDOW
end

local function serve(client, p, size)
  top_up(client)
  if tokens[client] < 1.0 then
    refused_bucket = refused_bucket + 1
    return 0
  end
  local pair = client .. " " .. p
  local n = window_count[pair] or 0
  if n >= PER_WINDOW then
    refused_window = refused_window + 1
    return 0
  end
  window_count[pair] = n + 1
  if n + 1 > busiest_count then
    busiest_count = n + 1
    busiest = pair
  end
  tokens[client] = tokens[client] - 1.0
  allowed = allowed + 1
  path_bytes[p] = path_bytes[p] + size
  total_bytes = total_bytes + size
  return size
end

for k = 0, 11 do path_bytes[path[k]] = 0 end
now = 1700000000000
window_end = now + WINDOW
local check = 0
for i = 0, 400000 - 1 do
  now = now + next_random(3)
  if now >= window_end then
    close_window()
    check = (check * 33 + #report) & 0xFFFFFFFF
  end
  local hot = next_random(10)
  local c
  if hot < 3 then
    c = next_random(8)
  else
    c = next_random(CLIENTS)
  end
  local client = string.format("user%d", c)
  local k = next_random(12)
  if k > 6 and hot < 5 then k = k - 6 end
  local size = 200 + next_random(5000)
  if k == 6 then size = size * 8 end
  local sent = serve(client, path[k], size)
  check = (check ~ (sent << (i & 15))) & 0xFFFFFFFF
end
print(report)
print(string.format("%d %d %d %d %d %d %d", allowed, refused_bucket, refused_window, windows, total_bytes,
  path_bytes["/img/logo.png"], check))
