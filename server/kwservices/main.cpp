// kwservices: the game services (accounts, saved games, leaderboards) over HTTP + JSON.
#include <cstdio>

int main() {
    std::fputs("kwservices: not built yet\n", stderr);
    return 1;
}
