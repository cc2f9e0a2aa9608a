#pragma once

#include <memory>
#include <string>

#include "app/kept_picture.h"
#include "app/name_entry.h"
#include "app/text_button.h"
#include "play/scene_play.h"
#include "replays/replay_file.h"
#include "saves/hiscores.h"

// The end of a game: the jingle with its banner for as long as the jingle
// lasts, then the score, the rank title and the best score of the mode, and
// a line saying so when the save file could not take it. Where a board is
// set, a game played here can be sent to it, and its place there is shown.
class GameOver : public ProcessThenDraw<ScenePlay> {
public:
    // `played`: the replay of a game played here, which may be sent to the
    // board; null for a game watched or too long to keep.
    GameOver(PlayState* playState, const Replay* played);
    ~GameOver() override;
    bool setsNewBest() const { return isNewBest; }
    void quit() override;

private:
    // What the picture shows over the still field. While it stays the same
    // the whole picture is drawn once, into the screen image, and shown from
    // there; while a game is being sent, its line follows the board's answer
    // and is drawn every frame.
    struct Look {
        bool bannerShown;
        bool hovered[3];
        bool sendingOffered;
        bool operator==(const Look& other) const;
    };

    void process() override;
    void answerPlayer();
    void draw() const override;
    Look look() const;
    void freezePicture();
    void drawOnField() const;
    void drawResult() const;
    void keepBests();
    // The send entry chosen: the game goes to the outbox under the player's
    // name, asked for first when there is none yet.
    void sendToBoard();
    // The board is set, the game was played here, and is not sent yet.
    bool offersSending() const;
    void drawSending() const;
    int jingle() const;  // sndGameclear for a cleared game, else sndGameover

    Hiscores hiscores;
    TextButton retryButton;
    TextButton titleButton;
    TextButton sendButton;
    const Replay* played;               // not owned
    std::unique_ptr<NameEntry> naming;  // the name asked for, over this screen; null when not
    bool sent = false;                  // the send entry was chosen
    std::string outboxPath;             // where the game waits to be sent; empty when nowhere
    int bannerFrames;                   // frames the banner shows: the jingle's length
    int framesShown = 0;                // frames of this screen so far
    bool isNewBest = false;             // this game's score became the best of its mode
    bool isSaved = false;               // the bests went into the save file when the game ended
    const char* rankTitle;              // for the score, in the language in use
    KeptPicture<Look> picture;          // the veiled field with the lines and entries on it
};
