// The tweening and motion library.
