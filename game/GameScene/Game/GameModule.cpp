// The game library.
