// The entry of the link checks of the game's layers: each links one layer whole
// over the layers below it, and runs nothing.
int main() { return 0; }
