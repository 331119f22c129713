-- A disk's usage listed as a tree: each round makes 120 file paths of two
-- to five folders ("src/core/io/file17.c") with sizes, adds each size to
-- every folder above it (keyed by the folder's path, made fresh each round),
-- sorts the folders' paths by an insertion sort and writes the listing with
-- each folder's name indented by its depth, its files and its total, then
-- the five largest folders. The listings are measured and hashed.
local FILES = 120
local parts = { [0] = "src", "lib", "core", "io", "net", "docs", "test", "util", "gfx", "data", "tmp", "old" }
local exts = { [0] = ".c", ".h", ".txt", ".png" }
local folder_size, folder_files, folder_list, order = {}, {}, {}, {}
local seed = 31337

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function make_path()
  local depth = 2 + next_random(4)
  local path = ""
  for d = 0, depth - 1 do
    local k = next_random(12)
    path = path .. parts[k] .. "/"
  end
  local k = next_random(4)
  path = path .. string.format("file%d", next_random(40)) .. exts[k]
  return path
end

local function file_away(path, size)
  local slash = path:find("/", 1, true)
  while slash do
    local folder = path:sub(1, slash - 1)
    if folder_size[folder] == nil then
      folder_size[folder] = 0
      folder_files[folder] = 0
      folder_list[#folder_list + 1] = folder
    end
    folder_size[folder] = folder_size[folder] + size
    folder_files[folder] = folder_files[folder] + 1
    slash = path:find("/", slash + 1, true)
  end
end

local function sort_folders()
  local n = #folder_list
  for i = 0, n - 1 do
    local name = folder_list[i + 1]
    local j = i - 1
    while j >= 0 do
      if order[j] > name then
        order[j + 1] = order[j]
        j = j - 1
      else
        break
      end
    end
    order[j + 1] = name
  end
  return n
end

local function listing(n)
  local out = {}
  for i = 0, n - 1 do
    local path = order[i]
    local depth, last = 0, 0
    for k = 1, #path do
      if path:byte(k) == 47 then
        depth = depth + 1
        last = k
      end
    end
    local name = path:sub(last + 1)
    local pad = ""
    for k = 1, depth do pad = pad .. "  " end
    out[#out + 1] = string.format("%s%-12s %4d %9d\n", pad, name .. "/", folder_files[path], folder_size[path])
  end
  return table.concat(out)
end

local function largest(n)
  local text, taken = "", "|"
  for t = 0, 4 do
    local best, best_size = -1, -1
    for i = 0, n - 1 do
      local path = order[i]
      local size = folder_size[path]
      if size > best_size then
        if not taken:find("|" .. path .. "|", 1, true) then
          best = i
          best_size = size
        end
      end
    end
    local path = order[best]
    taken = taken .. path .. "|"
    text = text .. string.format("%10d %s\n", best_size, path)
  end
  return text
end

local length, hash, folders = 0, 0, 0
local top = ""
local round = 0
while round < 200 do
  folder_size, folder_files, folder_list = {}, {}, {}
  for f = 0, FILES - 1 do
    local path = make_path()
    local size = 100 + next_random(90000)
    file_away(path, size)
  end
  local n = sort_folders()
  folders = folders + n
  top = largest(n)
  local text = listing(n) .. top
  length = length + #text
  for i = 1, #text, 2 do
    hash = (hash * 33 + text:byte(i)) & 0xFFFFFF
  end
  round = round + 1
end
io.write(top)
print(string.format("%d %d %d %d", round, folders, length, hash))
