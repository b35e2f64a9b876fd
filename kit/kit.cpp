// The in-house kit's sources live beside this file.
