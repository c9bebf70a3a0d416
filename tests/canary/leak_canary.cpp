// Leaks one block on purpose. Run under the suite's sanitizers, it shows that a leak is
// seen and fails the run: its test passes only when LeakSanitizer reports this block.
#include <cstdio>

int main() {
    auto* kept = new int[16];
    kept[0] = 1;
    std::printf("leaking %d block\n", kept[0]);
    kept = nullptr;
    return 0;
}
