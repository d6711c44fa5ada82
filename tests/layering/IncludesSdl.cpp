// Built only by the layering test, which expects this file to be refused.
#include <SDL2/SDL.h>

int main() { return 0; }
