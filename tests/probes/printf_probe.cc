// Program logic that writes to the console directly: must not compile under core_guard.h.
void greet() {
    printf("hello\n");
}
