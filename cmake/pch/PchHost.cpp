// Compiles nothing of its own: the target that holds this file builds the
// precompiled headers that the other targets reuse.
