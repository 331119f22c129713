-- URLs taken apart and put back together: the scheme, user, host, port,
-- path, query and fragment found with string.find, the query split at '&'
-- and '=' into a table of names in the order first seen (a name given
-- twice keeps both values, joined by a comma), names and values
-- percent-decoded, then the URL rebuilt with its names in sorted order
-- and its values encoded.
local byte, sub, find, char, format = string.byte, string.sub, string.find, string.char, string.format
local hexdigits = "0123456789ABCDEF"
local params, order, count = {}, {}, 0
local decoded, encoded = 0, 0
local B0, B9, BA, BF, Ba, Bf, Bz, BZ = byte("0"), byte("9"), byte("A"), byte("F"), byte("a"), byte("f"), byte("z"), byte("Z")
local PLUS, PERCENT, SPACE = byte("+"), byte("%"), byte(" ")
local MINUS, UNDER, DOT, TILDE, COMMA = byte("-"), byte("_"), byte("."), byte("~"), byte(",")

local function hex_value(c)
  if c >= B0 and c <= B9 then
    return c - B0
  end
  if c >= BA and c <= BF then
    return c - BA + 10
  end
  if c >= Ba and c <= Bf then
    return c - Ba + 10
  end
  return -1
end

local function decode(s)
  local n = #s
  local out = ""
  local i = 0
  while i < n do
    local c = byte(s, i + 1)
    if c == PLUS then
      out = out .. " "
    elseif c == PERCENT and i + 2 < n then
      local hi = hex_value(byte(s, i + 2))
      local lo = hex_value(byte(s, i + 3))
      if hi < 0 or lo < 0 then
        out = out .. "%"
      else
        out = out .. char(hi * 16 + lo)
        decoded = decoded + 1
        i = i + 2
      end
    else
      out = out .. sub(s, i + 1, i + 1)
    end
    i = i + 1
  end
  return out
end

local function encode(s)
  local out = ""
  for i = 1, #s do
    local c = byte(s, i)
    if (c >= Ba and c <= Bz) or (c >= BA and c <= BZ) or (c >= B0 and c <= B9)
        or c == MINUS or c == UNDER or c == DOT or c == TILDE or c == COMMA then
      out = out .. sub(s, i, i)
    elseif c == SPACE then
      out = out .. "+"
    else
      out = out .. "%" .. sub(hexdigits, (c >> 4) + 1, (c >> 4) + 1) .. sub(hexdigits, (c & 15) + 1, (c & 15) + 1)
      encoded = encoded + 1
    end
  end
  return out
end

-- Splits the query into params; returns the number of pairs read.
local function read_query(query)
  local n = #query
  local pairs = 0
  local start = 0
  while start <= n do
    local e = find(query, "&", start + 1, true)
    if e == nil then
      e = n
    else
      e = e - 1
    end
    local pair = sub(query, start + 1, e)
    start = e + 1
    if pair ~= "" then
      local eq = find(pair, "=", 1, true)
      local name, value
      if eq == nil then
        name = decode(pair)
        value = ""
      else
        name = decode(sub(pair, 1, eq - 1))
        value = decode(sub(pair, eq + 1))
      end
      if params[name] == nil then
        params[name] = value
        order[count] = name
        count = count + 1
      else
        params[name] = params[name] .. "," .. value
      end
      pairs = pairs + 1
    end
  end
  return pairs
end

local function rebuild(scheme, user, host, port, path, fragment)
  local names = {}
  for i = 0, count - 1 do
    local key = order[i]
    local j = i
    while j > 0 and names[j - 1] > key do
      names[j] = names[j - 1]
      j = j - 1
    end
    names[j] = key
  end
  local out = scheme .. "://"
  if user ~= "" then
    out = out .. user .. "@"
  end
  out = out .. host
  if port > 0 then
    out = out .. format(":%d", port)
  end
  out = out .. path
  for i = 0, count - 1 do
    if i == 0 then
      out = out .. "?"
    else
      out = out .. "&"
    end
    local key = names[i]
    out = out .. encode(key) .. "=" .. encode(params[key])
  end
  if fragment ~= "" then
    out = out .. "#" .. fragment
  end
  return out
end

local urls = {
  [0] = "https://example.com:8443/search/docs?q=annual+report&year=%d&page=%d&sort=date%%20desc#results",
  "http://filings.example.org/cgi-bin/browse?action=getcompany&CIK=%010d&type=10-K&dateb=&owner=include&count=40",
  "ftp://anonymous@files.example.net/pub/data%%2Fraw/list%d.txt",
  "https://shop.example/cart?item=caf%%C3%%A9&qty=%d&item=tea&qty=5&coupon=SAVE%%2510&&gift",
  "http://localhost:%d/api/v2/items?filter=price%%3E%d&fields=id,name,price&lang=en-GB#top",
}
local total, ports, length, out = 0, 0, 0, ""
for round = 0, 7000 - 1 do
  for k = 0, 4 do
    local url
    if k == 0 then
      url = format(urls[0], 1990 + round % 35, 1 + round % 9)
    elseif k == 1 then
      url = format(urls[1], 320193 + round)
    elseif k == 2 then
      url = format(urls[2], round % 100)
    elseif k == 3 then
      url = format(urls[3], round % 12 + 1)
    else
      url = format(urls[4], 8000 + round % 1000, round % 500)
    end
    local at = find(url, "://", 1, true) - 1
    local scheme = sub(url, 1, at)
    local rest = sub(url, at + 4)
    local fragment = ""
    at = find(rest, "#", 1, true)
    if at ~= nil then
      fragment = sub(rest, at + 1)
      rest = sub(rest, 1, at - 1)
    end
    local query = ""
    at = find(rest, "?", 1, true)
    if at ~= nil then
      query = sub(rest, at + 1)
      rest = sub(rest, 1, at - 1)
    end
    local slash = find(rest, "/", 1, true)
    if slash == nil then
      slash = #rest + 1
    end
    local authority = sub(rest, 1, slash - 1)
    local path = sub(rest, slash)
    local user = ""
    at = find(authority, "@", 1, true)
    if at ~= nil then
      user = sub(authority, 1, at - 1)
      authority = sub(authority, at + 1)
    end
    local port, host = 0
    local colon = find(authority, ":", 1, true)
    if colon ~= nil then
      port = tonumber(sub(authority, colon + 1))
      host = sub(authority, 1, colon - 1)
      ports = ports + 1
    else
      host = authority
    end
    params, order, count = {}, {}, 0
    local pairs = read_query(query)
    out = rebuild(scheme, user, host, port, decode(path), fragment)
    total = total + pairs
    length = length + #out
  end
end
print(format("%d %d %d %d %d %s", total, ports, decoded, encoded, length, out))
