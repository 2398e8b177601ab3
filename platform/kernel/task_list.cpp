#include "kernel/task_list.h"

#include "automation/transcript.h"
#include "kernel/handles.h"

namespace pix {

TaskList& TaskList::instance() {
    static TaskList list;
    return list;
}

// The tasks write their last console lines while they are destroyed at the
// end of the process, so the transcript has to outlive this list: made
// first, it is destroyed last.
TaskList::TaskList() {
    Transcript::instance();
}

TaskList::~TaskList() {
    std::map<HTASK, std::shared_ptr<Task>> left;
    {
        std::lock_guard lock(mutex_);
        left.swap(tasks_);
    }
    for (auto& [handle, task] : left)
        task->kill();
    left.clear(); // waits for each program's end
}

HTASK TaskList::add(std::unique_ptr<Task> task) {
    std::lock_guard lock(mutex_);
    HTASK h = HandleTable::instance().allocate(HandleKind::Task, task.get());
    if (h != 0)
        tasks_.emplace(h, std::move(task));
    return h;
}

std::shared_ptr<Task> TaskList::find(HTASK handle) const {
    std::lock_guard lock(mutex_);
    auto it = tasks_.find(handle);
    return it == tasks_.end() ? nullptr : it->second;
}

void TaskList::remove(HTASK handle) {
    std::shared_ptr<Task> task;
    {
        std::lock_guard lock(mutex_);
        auto it = tasks_.find(handle);
        if (it == tasks_.end())
            return;
        task = std::move(it->second);
        tasks_.erase(it);
        HandleTable::instance().release(handle);
    }
    // task is destroyed here, outside the lock, once no waiter holds it
}

} // namespace pix
