/*
 * Forks the test process and has the child kill itself from the rename hook, while the parent
 * checks how it died.
 */
#include "support/KilledWrite.h"

#include "engine/Files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

void write_and_die(const std::function<void()>& write) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Set after the fork, so the parent's renames stay unhooked.
        Files::set_rename_hook([](const QString&) { ::raise(SIGKILL); });
        write();
        ::_exit(0);  // reached only when the write never got to its rename
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the write did not reach its rename";
}
