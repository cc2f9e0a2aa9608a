// The program's arguments when Node runs it: files named from the shell's
// working folder become paths from the root, which the game reads as they are
// (a relative path of the game's is one of the player's files in the page's
// storage, kit_files_web.cpp).
Module.arguments = process.argv.slice(2).map(argument => argument.startsWith("--") ? argument
                                                                                 : require("path").resolve(argument));
