/* Linked into the test programs that run under Node. emscripten's getpid() answers 42 in every
 * process; tests name their temporary folders after the process id and ctest runs them side by
 * side, so here it is Node's real process id. This definition comes before libc's in the link. */
#include <emscripten.h>
#include <unistd.h>

EM_JS(int, fw_node_process_id, (void), { return process.pid; });

pid_t getpid(void) {
    return fw_node_process_id();
}
