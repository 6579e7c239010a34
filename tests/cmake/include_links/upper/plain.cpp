// Returns 2 without including or calling anything else.
int upper() { return 2; }
