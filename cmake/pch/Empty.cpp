// The precompiled header owners compile nothing of their own.
