-- An INI file read into tables, written as a new user would: the text's
-- lines cut out with string.find, blanks trimmed by a character scan,
-- comments and blank lines skipped, "[section]" headers and "key = value"
-- pairs split by hand; each value kept in a table under "section.key"
-- (with a list of the keys in the order they came), each section's count
-- of keys in another table, and the values read back as numbers and
-- yes/no flags.
local conf, order, section_keys = {}, {}, {}
local bad_lines = 0

local function is_blank(c)
  return c == 32 or c == 9 or c == 13
end

local function trim(s)
  local a, b = 1, #s
  while a <= b do
    if not is_blank(string.byte(s, a)) then
      break
    end
    a = a + 1
  end
  while b >= a do
    if not is_blank(string.byte(s, b)) then
      break
    end
    b = b - 1
  end
  return string.sub(s, a, b)
end

local function set_value(section, key, value)
  local full = section .. "." .. key
  if conf[full] == nil then
    order[#order + 1] = full
    section_keys[section] = (section_keys[section] or 0) + 1
  end
  conf[full] = value
end

local function parse_ini(text)
  local section = "global"
  local n = #text
  local pos = 1
  while pos <= n do
    local at = string.find(text, "\n", pos, true) or n + 1
    local line = trim(string.sub(text, pos, at - 1))
    pos = at + 1
    if line ~= "" then
      local c = string.sub(line, 1, 1)
      if c == ";" or c == "#" then
        -- a comment
      elseif c == "[" then
        section = trim(string.sub(line, 2, #line - 1))
      else
        local eq = string.find(line, "=", 1, true)
        if eq == nil or eq == 1 then
          bad_lines = bad_lines + 1
        else
          set_value(section, string.lower(trim(string.sub(line, 1, eq - 1))),
                    trim(string.sub(line, eq + 1)))
        end
      end
    end
  end
end

local function get_int(key, fallback)
  local v = conf[key]
  if v == nil then
    return fallback
  end
  return tonumber(v)
end

local function get_flag(key)
  local v = conf[key]
  if v == nil then
    return 0
  end
  v = string.lower(v)
  if v == "yes" or v == "true" or v == "on" or v == "1" then
    return 1
  end
  return 0
end

local total, flags, check = 0, 0, 0
for round = 0, 30000 - 1 do
  local u = round % 40
  local doc = "; settings of the print service\n"
    .. "[server]\n"
    .. "  host = print01.example.com\n"
    .. "Port = " .. string.format("%d", 8000 + round % 100) .. "\n"
    .. "timeout=30\n"
    .. "secure = Yes\n"
    .. "\n"
    .. "[paths]\n"
    .. "spool = /var/spool/cadrel\n"
    .. "# the old log went to /tmp\n"
    .. "log = /var/log/cadrel.log\n"
    .. "[limits]\n"
    .. "pages = 500\n"
    .. "copies = " .. string.format("%d", round % 7 + 1) .. "\n"
    .. "duplex = off\n"
    .. "colour = TRUE\n"
    .. "a line without an equals sign\n"
    .. string.format("[user%d]\n", u)
    .. "name = User Number " .. string.format("%d", u) .. "\n"
    .. "quota = " .. string.format("%d", u * 25 + round % 3) .. "\n"
    .. "admin = " .. string.format("%d", u % 5 == 0 and 1 or 0) .. "\n"
  parse_ini(doc)
  local user = string.format("user%d.", (round * 7) % 40)
  total = total + get_int("server.port", 0) + get_int("server.timeout", 0) + get_int("limits.pages", 0)
    + get_int("limits.copies", 1) * get_int("limits.missing", 2) + get_int(user .. "quota", -1)
  flags = flags + get_flag("server.secure") + get_flag("limits.duplex") * 2 + get_flag("limits.colour") * 4
    + get_flag(user .. "admin") * 8
end
for i = 1, #order do
  check = (check * 31 + #conf[order[i]]) % 1000003
end
print(string.format("%d %d %d %d %d %d %s", #order, section_keys["server"], bad_lines,
  total, flags, check, conf["user13.name"]))
