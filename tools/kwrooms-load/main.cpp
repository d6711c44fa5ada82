// kwrooms-load (placeholder until the load generator lands).
#include <cstdio>

int main() {
    std::puts("kwrooms-load: not built yet");
    return 1;
}
