// Compiles nothing: the target it belongs to only builds a precompiled header that other
// targets reuse (Precompiled.cmake).
