#include <cstdio>

int main() {
    std::puts("gunworks " GUNWORKS_VERSION);
    return 0;
}
