#include <cstdio>
int main() { std::puts("tarvik"); return 0; }
