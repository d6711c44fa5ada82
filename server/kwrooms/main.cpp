// kwrooms: the online room service (placeholder until the server lands).
#include <cstdio>

int main() {
    std::puts("kwrooms: not built yet");
    return 1;
}
