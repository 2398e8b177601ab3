// The started programs by task handle. Programs still running when the
// process ends are killed, so none is left behind.
#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "kernel/task.h"
#include "pixplat/types.h"

namespace pix {

class TaskList {
  public:
    static TaskList& instance();

    // Returns the task's handle, or 0 when no handle is free (the task is
    // then dropped, which kills its program).
    HTASK add(std::unique_ptr<Task> task);
    std::shared_ptr<Task> find(HTASK handle) const;
    // Releases the handle.
    void remove(HTASK handle);

    ~TaskList();
    TaskList(const TaskList&) = delete;
    TaskList& operator=(const TaskList&) = delete;

  private:
    TaskList();

    mutable std::mutex mutex_;
    std::map<HTASK, std::shared_ptr<Task>> tasks_;
};

} // namespace pix
