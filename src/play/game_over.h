#pragma once

#include "app/text_button.h"
#include "play/scene_play.h"
#include "saves/hiscores.h"

constexpr int kRankTitleBytes = 16;

// The end of a game: the jingle with its banner for as long as the jingle
// lasts, then the score, the rank title and the best score of the mode, and
// a line saying so when the save file could not take it.
class GameOver : public ProcessThenDraw<ScenePlay> {
public:
    explicit GameOver(PlayState* playState);
    ~GameOver() override;
    bool setsNewBest() const { return isNewBest; }
    void quit() override;

private:
    void process() override;
    void draw() const override;
    void drawResult() const;
    void computeRankTitle();
    void keepBests();
    int jingle() const;  // sndGameclear for a cleared game, else sndGameover

    Hiscores hiscores;
    TextButton retryButton;
    TextButton titleButton;
    int bannerFrames;        // frames the banner shows: the jingle's length
    int framesShown = 0;     // frames of this screen so far
    bool isNewBest = false;  // this game's score became the best of its mode
    bool isSaved = false;    // the bests went into the save file when the game ended
    char rankTitle[kRankTitleBytes];
};
