// Starts and joins a thread, then crashes with an access violation. Its test
// expects a failing exit; a harness that turns crashes into passes fails it.
#include <cstdio>
#include <thread>

int main() {
    std::thread([] { std::puts("thread ran"); }).join();
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    std::puts("still alive after the access violation");
    return 0;
}
