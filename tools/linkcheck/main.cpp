// Linked with one room's every object and the rooms below it, never run: the link itself is the
// check that the room calls nothing above it.
int main() {
    return 0;
}
