// The game's sources live in the folders beside this file.
