-- A priority scheduler simulated tick by tick, written as a new user
-- would: each task a record in parallel tables (name, priority, work left,
-- arrival, order of queueing), the waiting tasks a binary heap of task
-- numbers ordered by priority and then by order, both sifts functions over
-- the upvalues; tasks arrive from a 32-bit generator, the running one is
-- put back one priority lower when its slice (by an if chain on its
-- priority) is used up, and every 64 ticks the waiting tasks are aged and
-- the heap rebuilt. Turnarounds and waits summed.
local task_name, task_prio, task_left, task_work, task_arrive, task_order = {}, {}, {}, {}, {}, {}
local free_ids, heap = {}, {}
local heap_size, free_count, order_count, rejected = 0, 0, 0, 0
local seed = 2027

local function next_value(range)
  seed = (seed * 1103515245 + 12345) & 0xFFFFFFFF
  return (seed >> 8) % range
end

local function before(a, b)
  if task_prio[a] ~= task_prio[b] then
    return task_prio[a] < task_prio[b]
  end
  return task_order[a] < task_order[b]
end

local function sift_down(k)
  while true do
    local child = 2 * k + 1
    if child >= heap_size then
      break
    end
    if child + 1 < heap_size then
      if before(heap[child + 1], heap[child]) then
        child = child + 1
      end
    end
    if not before(heap[child], heap[k]) then
      break
    end
    heap[k], heap[child] = heap[child], heap[k]
    k = child
  end
end

local function push_task(id)
  task_order[id] = order_count
  order_count = order_count + 1
  local k = heap_size
  heap[k] = id
  heap_size = heap_size + 1
  while k > 0 do
    local parent = (k - 1) // 2
    if not before(heap[k], heap[parent]) then
      break
    end
    heap[k], heap[parent] = heap[parent], heap[k]
    k = parent
  end
end

local function pop_task()
  local top = heap[0]
  heap_size = heap_size - 1
  heap[0] = heap[heap_size]
  sift_down(0)
  return top
end

local function age_waiting()
  for i = 0, heap_size - 1 do
    if task_prio[heap[i]] > 0 then
      task_prio[heap[i]] = task_prio[heap[i]] - 1
    end
  end
  for i = heap_size // 2 - 1, 0, -1 do
    sift_down(i)
  end
end

local function arrive(now, serial)
  if free_count == 0 then
    rejected = rejected + 1
    return
  end
  free_count = free_count - 1
  local id = free_ids[free_count]
  local kind = next_value(4)
  if kind == 0 then
    task_name[id] = string.format("print-%d", serial)
  elseif kind == 1 then
    task_name[id] = string.format("index-%d", serial)
  elseif kind == 2 then
    task_name[id] = string.format("mail-%d", serial)
  else
    task_name[id] = string.format("backup-%d", serial)
  end
  task_prio[id] = next_value(8)
  task_work[id] = 1 + next_value(12)
  task_left[id] = task_work[id]
  task_arrive[id] = now
  push_task(id)
end

local function slice_of(prio)
  local band = prio // 3
  if band == 0 then
    return 2
  elseif band == 1 then
    return 4
  end
  return 8
end

for i = 0, 255 do
  free_ids[i] = 255 - i
end
free_count = 256
local running, used, done, idle, serial = -1, 0, 0, 0, 0
local turnaround, waits, most_wait = 0, 0.0, -1.0
local longest = ""
for now = 0, 2000000 - 1 do
  if next_value(100) < 14 then
    arrive(now, serial)
    serial = serial + 1
  end
  if now % 64 == 63 then
    age_waiting()
  end
  if running < 0 and heap_size == 0 then
    idle = idle + 1
    goto continue
  end
  if running < 0 then
    running = pop_task()
    used = 0
  end
  task_left[running] = task_left[running] - 1
  used = used + 1
  if task_left[running] == 0 then
    turnaround = turnaround + now + 1 - task_arrive[running]
    local wait = 0.0 + now + 1 - task_arrive[running] - task_work[running]
    waits = waits + wait
    if wait > most_wait then
      most_wait = wait
      longest = task_name[running]
    end
    free_ids[free_count] = running
    free_count = free_count + 1
    done = done + 1
    running = -1
  elseif used == slice_of(task_prio[running]) then
    if task_prio[running] < 9 then
      task_prio[running] = task_prio[running] + 1
    end
    push_task(running)
    running = -1
  end
  ::continue::
end
print(string.format("%d %d %d %d %d %.3f %.0f %s", done, idle, rejected, heap_size, turnaround,
  waits / done, most_wait, longest))
