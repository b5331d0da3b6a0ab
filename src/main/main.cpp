#include <cstdio>

#include "platform/core/Engine.h"

int main() {
    sf::Engine engine;
    std::printf("Stillfire\n");
    return 0;
}
