// Placeholder until the SDL kit lands.
