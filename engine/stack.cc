// stack.cc: the thread of a run, with the stack it needs.

#include "stack.h"

#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>

namespace {

// Tried from the largest down: under a tight address-space limit a smaller
// stack still serves every input within the capacities. A run at the
// capacities (40000 levels under three formulas of 7999 nested nodes, each
// built on the one before) was measured to need 16 MiB; the smallest stack
// tried leaves four times that.
const std::size_t LARGEST_STACK = std::size_t(512) << 20;
const std::size_t SMALLEST_STACK = std::size_t(64) << 20;

void* call(void* body) {
    (*static_cast<const std::function<void()>*>(body))();
    return nullptr;
}

// The thread's attributes, released however the run ends.
struct Attributes {
    pthread_attr_t attr;
    Attributes() { pthread_attr_init(&attr); }
    ~Attributes() { pthread_attr_destroy(&attr); }
};

// A quarter of the address space that a limit leaves, or no bound.
std::size_t stackBound() {
    struct rlimit r;
    if (getrlimit(RLIMIT_AS, &r) != 0 || r.rlim_cur == RLIM_INFINITY)
        return LARGEST_STACK;
    return std::size_t(r.rlim_cur / 4);
}

}  // namespace

bool onLargeStack(const std::function<void()>& body) {
    // One thread works at a time: the heap of the main thread serves it.
    // An arena of its own would reserve 64 MiB of address space, and under
    // a tight limit the heap would fall back to a mapping per allocation.
    mallopt(M_ARENA_MAX, 1);
    void* arg = const_cast<std::function<void()>*>(&body);
    std::size_t bound = stackBound();
    for (std::size_t size = LARGEST_STACK; size >= SMALLEST_STACK;
         size /= 2) {
        if (size > bound && size > SMALLEST_STACK)
            continue;
        Attributes a;
        pthread_t thread;
        if (pthread_attr_setstacksize(&a.attr, size) != 0 ||
            pthread_create(&thread, &a.attr, call, arg) != 0)
            continue;
        pthread_join(thread, nullptr);
        return true;
    }
    return false;
}
