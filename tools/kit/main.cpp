// qv-kit --data DIR --out DIR: builds every data file the game reads.
int main() { return 0; }
