// The board's answers, read from their JSON. The board writes flat objects
// and one list of them; only the fields the game shows are read, and what is
// missing reads as empty or 0.
#pragma once

#include <string>
#include <vector>

// The text of a "key": "..." field, UTF-8.
std::string jsonText(const std::string& json, const std::string& key);
// The number of a "key": 123 field.
int jsonNumber(const std::string& json, const std::string& key);

// One line of a board.
struct BoardEntry {
    int rank;
    std::string name;  // UTF-8, as the player gave it
    int score;
    std::string id;  // of its replay
};

// The entries of a board's answer, best first.
std::vector<BoardEntry> readBoardEntries(const std::string& json);
