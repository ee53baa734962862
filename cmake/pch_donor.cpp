// Empty: the target that builds the precompiled header the others reuse.
