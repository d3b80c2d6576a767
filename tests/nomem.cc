// nomem.cc: an operator new that fails at its Nth call, N from the
// environment variable FAIL_AT_ALLOCATION (none: it never fails). Linked
// with a program's own main into <program>_nomem, so that a test can make
// memory run out at any allocation of a run.
#include <cstdlib>
#include <new>

namespace {

long failAt = 0;   // 0: never
long calls = 0;

// Armed when the program's own objects are set up, after the libraries:
// what they allocate before main is not counted.
bool arm() {
    const char* n = std::getenv("FAIL_AT_ALLOCATION");
    failAt = n != nullptr ? std::atol(n) : 0;
    calls = 0;
    return true;
}
const bool armed = arm();

void* allocate(std::size_t size) {
    if (armed && ++calls == failAt)
        throw std::bad_alloc();
    void* p = std::malloc(size != 0 ? size : 1);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

} // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// the library's own nothrow forms (std::stable_sort's buffer) pair with the
// delete above, so they come from here too
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept {
    return operator new(size, t);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
