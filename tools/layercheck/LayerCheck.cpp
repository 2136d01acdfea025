// Linked with one engine module and the modules it declares: the program does nothing, but it
// links only if the module calls nothing outside what it declares.
int main() { return 0; }
